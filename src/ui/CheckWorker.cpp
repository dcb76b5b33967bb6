#include "ui/CheckWorker.h"

#include "core/FileUtil.h"
#include "core/PrintableText.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <iterator>

namespace {
using TClock = std::chrono::steady_clock;

// How often a running check hands its findings and progress to the GUI thread.
constexpr auto HandOverInterval = std::chrono::milliseconds(100);
// The most findings the GUI thread takes in at once: a larger hand-over comes in pieces, each an
// event of its own, so that a key press waiting between them is served.
constexpr size_t MaxPiece = 2000;

// Collects a check's findings on the worker thread between two hand-overs.
class TBatch {
public:
    void Take(TFindingList& findings) {
        for (int i = 0; i < findings.Count(); ++i)
            FFindings.push_back(std::move(findings.Items(i)));
    }
    bool Due() const { return TClock::now() - FLastHandOver >= HandOverInterval; }
    std::vector<TFinding> HandOver() {
        FLastHandOver = TClock::now();
        return std::exchange(FFindings, {});
    }

private:
    std::vector<TFinding> FFindings;
    TClock::time_point FLastHandOver = TClock::now();
};
} // namespace

TCheckWorker::TCheckWorker(QObject* parent) : QObject(parent) {}

TCheckWorker::~TCheckWorker() {
    if (!FThread)
        return;
    FCancel = true;
    FThread->wait();
    delete FThread;
}

template <typename TCode> void TCheckWorker::OnGuiThread(TCode code) {
    QMetaObject::invokeMethod(this, std::move(code), Qt::QueuedConnection);
}

bool TCheckWorker::Start(std::vector<TCheckJob> jobs) {
    if (FThread)
        return false;
    FCancel = false;
    FThread = QThread::create([this, jobs = std::move(jobs)]() mutable { RunJobs(jobs); });
    connect(FThread, &QThread::finished, this, &TCheckWorker::Finish);
    // Started from the event loop: whatever the caller does right after Start, a Cancel
    // included, comes before the first file.
    QTimer::singleShot(0, FThread, [thread = FThread] { thread->start(); });
    return true;
}

void TCheckWorker::Cancel() {
    if (FThread)
        FCancel = true;
}

void TCheckWorker::Finish() {
    FThread->wait();
    FThread->deleteLater();
    FThread = nullptr;
    emit RunFinished(FCancel.load());
}

void TCheckWorker::RunJobs(std::vector<TCheckJob>& jobs) {
    for (TCheckJob& job : jobs)
        job.Retired.reset();
    // The first check always reports, cancelled or not, so that its page says what it holds;
    // after a cancel no further check starts.
    for (const TCheckJob& job : jobs) {
        const TCheckOutcome outcome = RunJob(job);
        OnGuiThread([this, outcome] { emit CheckFinished(outcome); });
        if (FCancel)
            return;
    }
}

TCheckOutcome TCheckWorker::RunJob(const TCheckJob& job) {
    const auto started = TClock::now();
    const TCheckKind kind = job.Kind;
    const int total = static_cast<int>(job.Files.size());
    OnGuiThread([this, kind, total] { emit CheckStarted(kind, total); });
    TCheckOutcome outcome;
    outcome.Kind = kind;
    TBatch batch;
    std::string lastFile;
    auto handOver = [&] {
        std::vector<TFinding> findings = batch.HandOver();
        outcome.Findings += static_cast<int>(findings.size());
        for (size_t start = 0; start < findings.size(); start += MaxPiece) {
            const auto first = findings.begin() + static_cast<std::ptrdiff_t>(start);
            const auto last =
                first + static_cast<std::ptrdiff_t>(std::min(MaxPiece, findings.size() - start));
            auto piece = std::make_shared<std::vector<TFinding>>(std::make_move_iterator(first),
                                                                 std::make_move_iterator(last));
            OnGuiThread([this, kind, piece] { emit FindingsArrived(kind, *piece); });
        }
        OnGuiThread([this, kind, done = outcome.Reported, total,
                     file = QString::fromStdString(PrintableText(ExtractFileName(lastFile)))] {
            emit Progress(kind, done, total, file);
        });
    };
    TRunEvents events;
    events.OnRunFindings = [&](TFindingList& findings) { batch.Take(findings); };
    events.OnFile = [&](const std::string& file, TFileReport& report) {
        batch.Take(report.Findings);
        ++outcome.Reported;
        lastFile = file;
        if (batch.Due())
            handOver();
    };
    try {
        outcome.Totals = job.Runner->Run(job.Files, DefaultJobCount(), events, &FCancel);
    } catch (const std::exception& error) {
        outcome.Error = error.what();
    }
    handOver();
    outcome.Milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - started).count();
    return outcome;
}

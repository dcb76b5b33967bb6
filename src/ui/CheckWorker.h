#pragma once

#include "core/Findings.h"
#include "project/Runner.h"
#include "ui/CheckKind.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QThread;

// One check of a run: which check, the runner configured for it, and the files.
struct TCheckJob {
    TCheckKind Kind = TCheckKind::TabOrder;
    std::shared_ptr<TCheckRunner> Runner;
    std::vector<std::string> Files;
    // The runner this one replaces on its page. Freeing a runner's dictionaries takes a
    // noticeable time, so the worker thread does it, not the window.
    std::shared_ptr<TCheckRunner> Retired;
};

// How one check of a run ended.
struct TCheckOutcome {
    TCheckKind Kind = TCheckKind::TabOrder;
    TRunTotals Totals;
    // Files whose findings were reported, ignored ones included.
    int Reported = 0;
    int Findings = 0;
    long long Milliseconds = 0;
    // Why the check could not be done at all; empty when it ran.
    std::string Error;
};

// Runs the checks of a run one after another on a thread of its own. Findings and progress reach
// the GUI thread in batches, a few times a second at most, so that the GUI thread stays idle and
// responsive however large the project is.
class TCheckWorker : public QObject {
    Q_OBJECT
public:
    explicit TCheckWorker(QObject* parent = nullptr);
    // Cancels a run that is still going and waits for its thread.
    ~TCheckWorker() override;
    TCheckWorker(const TCheckWorker&) = delete;
    TCheckWorker& operator=(const TCheckWorker&) = delete;

    // Starts the jobs in order once the event loop runs; refused (false) while a run is going on.
    bool Start(std::vector<TCheckJob> jobs);
    // Ends the whole run: the current check reports no further file and the next ones do not
    // start.
    void Cancel();
    bool Running() const { return FThread != nullptr; }
    bool CancelRequested() const { return FCancel.load(); }

signals:
    void CheckStarted(TCheckKind kind, int total);
    // done counts the files reported so far; file is the last of them, without its folder.
    void Progress(TCheckKind kind, int done, int total, const QString& file);
    void FindingsArrived(TCheckKind kind, std::vector<TFinding>& batch);
    void CheckFinished(const TCheckOutcome& outcome);
    // After the last check, or after a cancel; every signal of the run comes before it.
    void RunFinished(bool cancelled);

private:
    void RunJobs(std::vector<TCheckJob>& jobs);
    TCheckOutcome RunJob(const TCheckJob& job);
    // Queues code to run on the GUI thread, as long as this worker exists.
    template <typename TCode> void OnGuiThread(TCode code);
    void Finish();

    QThread* FThread = nullptr;
    std::atomic<bool> FCancel = false;
};

#include "project/Runner.h"

#include "checks/AccessKeys.h"
#include "checks/TabOrder.h"
#include "core/FileUtil.h"
#include "core/IndexWork.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "core/ThreadStart.h"
#include "dfm/DfmParser.h"
#include "project/FormIndex.h"
#include "spelling/SpellingCheck.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

bool IsCancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Counts one reported file; false when the run is to stop before it.
bool Account(TFileKind kind, const std::atomic<bool>* cancel, TRunTotals& totals) {
    if (kind == TFileKind::Ignored) {
        ++totals.Ignored;
        return true;
    }
    if (IsCancelled(cancel)) {
        totals.Cancelled = true;
        return false;
    }
    ++(kind == TFileKind::Form ? totals.Forms : totals.Sources);
    return true;
}

// Workers take the files in list order and keep their findings until the calling thread has
// reported every file before; they stay at most a window of files ahead of it, so a long list
// never holds more than a few files' findings at once. The calling thread is one of the jobs:
// while the report it is to hand on next is not ready, it checks the next file itself, so as
// many threads work as there are jobs and none is woken for every file.
class TParallelRun {
public:
    // Checks the files at indexes of files, in that order.
    TParallelRun(const TCheckRunner& runner, const std::vector<std::string>& files,
                 std::vector<size_t> indexes, int jobs, const std::atomic<bool>* cancel,
                 TLazyFormIndex& forms)
        : FRunner(runner), FFiles(files), FIndexes(std::move(indexes)), FCancel(cancel),
          FForms(forms), FWindow(64 * static_cast<size_t>(jobs)), FReports(FIndexes.size()),
          FDone(FIndexes.size(), false) {
        for (int i = 1; i < jobs; ++i)
            if (!TryStartThread(FWorkers, [this] { Work(); })) {
                FRefused = true;
                break;
            }
    }

    // Whether the system refused a thread asked for: the files were checked by fewer.
    bool Refused() const { return FRefused; }

    ~TParallelRun() {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FRoom.notify_all();
        for (std::thread& worker : FWorkers)
            worker.join();
    }

    TParallelRun(const TParallelRun&) = delete;
    TParallelRun& operator=(const TParallelRun&) = delete;

    // The report of the file at position index of the indexes, checking files meanwhile; the
    // caller takes them in order.
    TFileReport Take(size_t index) {
        std::unique_lock lock(FMutex);
        while (!FDone[index]) {
            if (HasRoom()) {
                CheckNext(lock);
                continue;
            }
            FCallerWaits = true;
            FReady.wait(lock, [&] { return FDone[index] || HasRoom(); });
            FCallerWaits = false;
        }
        TFileReport report = std::move(FReports[index]);
        // Waking the workers only when one may wait for room spares a switch per file.
        const bool windowWasFull = FNext >= FTaken + FWindow;
        FTaken = index + 1;
        lock.unlock();
        if (windowWasFull)
            FRoom.notify_all();
        return report;
    }

private:
    // Call with FMutex held.
    bool HasRoom() const { return FNext < FIndexes.size() && FNext < FTaken + FWindow; }

    // Checks the next file unlocked; call with lock held, which it holds again on return.
    void CheckNext(std::unique_lock<std::mutex>& lock) {
        const size_t index = FNext++;
        lock.unlock();
        TFileReport report = Check(index);
        lock.lock();
        FReports[index] = std::move(report);
        FDone[index] = true;
    }

    void Work() {
        std::unique_lock lock(FMutex);
        for (;;) {
            FRoom.wait(lock, [&] { return FStopping || FNext >= FIndexes.size() || HasRoom(); });
            if (FStopping || FNext >= FIndexes.size())
                return;
            const size_t index = FNext;
            CheckNext(lock);
            // The calling thread is woken only when it waits, and only for the report it is to
            // hand on next.
            if (FCallerWaits && index == FTaken)
                FReady.notify_one();
        }
    }

    TFileReport Check(size_t position) const {
        const size_t index = FIndexes[position];
        TFileReport report;
        report.Index = static_cast<int>(index);
        report.Kind = FRunner.KindOf(FFiles[index]);
        report.Cancel = FCancel;
        // After a cancel nothing more is reported, so nothing more is worth checking.
        if (report.Kind != TFileKind::Ignored && !IsCancelled(FCancel))
            FRunner.CheckFile(FFiles[index], report, FForms);
        return report;
    }

    const TCheckRunner& FRunner;
    const std::vector<std::string>& FFiles;
    const std::vector<size_t> FIndexes;
    const std::atomic<bool>* FCancel;
    TLazyFormIndex& FForms;
    const size_t FWindow;
    std::mutex FMutex;
    std::condition_variable FReady;
    std::condition_variable FRoom;
    std::vector<TFileReport> FReports;
    std::vector<bool> FDone;
    size_t FNext = 0;
    size_t FTaken = 0;
    bool FCallerWaits = false;
    bool FStopping = false;
    bool FRefused = false;
    std::vector<std::thread> FWorkers;
};

// The texts the survey has read are kept for the check, up to this many bytes in all;
// the files beyond are read again.
constexpr size_t KeptTextBytes = size_t(128) << 20;

bool TakeRoom(std::atomic<size_t>& room, size_t size) {
    size_t left = room.load();
    while (left >= size)
        if (room.compare_exchange_weak(left, left - size))
            return true;
    return false;
}

} // namespace

std::vector<std::string> TRunTotals::SpellingLines() const {
    std::vector<std::string> lines;
    if (Spelled && VocabularyWords >= 0)
        lines.push_back(Format("Project vocabulary: %d word%s", VocabularyWords,
                               VocabularyWords == 1 ? "" : "s"));
    if (Spelled && OtherLanguageComments > 0)
        lines.push_back(
            Format("Comments in another language, not spelled: %d", OtherLanguageComments));
    return lines;
}

std::vector<std::string> TRunTotals::LogLines() const {
    std::vector<std::string> lines = SpellingLines();
    if (FewerThreads)
        lines.push_back("Fewer threads than asked for: the system refused to start more");
    lines.push_back(
        Format("Files: %d (%d DFM, %d source, %d ignored)", Files, Forms, Sources, Ignored));
    if (Cancelled)
        lines.push_back("Cancelled");
    return lines;
}

TCheckRunner::TCheckRunner(TCheckConfig config, std::shared_ptr<TLexiconCache> lexicons)
    : FConfig(std::move(config)), FIgnoredPaths(FConfig.IgnoredPaths) {
    if (FConfig.DoTabOrder)
        FTabOrder = std::make_unique<TTabOrderCheck>(FConfig.TabOrder);
    if (FConfig.DoSpelling)
        FSpelling = std::make_unique<TSpellingCheck>(FConfig.Spelling, FConfig.Dictionaries,
                                                     std::move(lexicons));
    if (FConfig.DoKeys)
        FKeys = std::make_unique<TAccessKeyCheck>();
}

TCheckRunner::~TCheckRunner() = default;

TFileKind TCheckRunner::KindOf(const std::string& file) const {
    if (FIgnoredPaths.Contains(file))
        return TFileKind::Ignored;
    return AsciiLower(ExtractFileExt(file)) == ".dfm" ? TFileKind::Form : TFileKind::Source;
}

void TCheckRunner::PrepareChecks(const std::vector<std::string>& files, const TRunEvents& events) {
    TFileCounts counts;
    for (const std::string& file : files)
        switch (KindOf(file)) {
        case TFileKind::Form:
            ++counts.Forms;
            break;
        case TFileKind::Source:
            ++counts.Sources;
            break;
        default:
            break;
        }
    FActive.clear();
    TFindingList problems;
    for (TFileCheck* check :
         {static_cast<TFileCheck*>(FTabOrder.get()), static_cast<TFileCheck*>(FSpelling.get()),
          static_cast<TFileCheck*>(FKeys.get())})
        if (check && check->Prepare(counts, problems))
            FActive.push_back(check);
    if (problems.Count() > 0 && events.OnRunFindings)
        events.OnRunFindings(problems);
    auto anyActive = [&](auto wants) { return std::any_of(FActive.begin(), FActive.end(), wants); };
    FWantsForms = anyActive([](const TFileCheck* check) { return check->WantsForms(); });
    FWantsSources = anyActive([](const TFileCheck* check) { return check->WantsSources(); });
    FReadsFormText = anyActive(
        [](const TFileCheck* check) { return check->WantsForms() && check->ReadsFormText(); });
    FSurveying.clear();
    std::copy_if(FActive.begin(), FActive.end(), std::back_inserter(FSurveying),
                 [](const TFileCheck* check) { return check->Surveys(); });
}

void TCheckRunner::Survey(const std::vector<std::string>& files, int jobs,
                          const std::atomic<bool>* cancel) {
    const int slots = std::max(1, std::min(jobs, static_cast<int>(files.size())));
    for (TFileCheck* check : FSurveying)
        check->BeginSurvey(slots);
    FTexts.assign(files.size(), std::nullopt);
    std::atomic<size_t> room = KeptTextBytes;
    TIndexWork work(files.size(), slots, [&](size_t index, int slot) {
        if (IsCancelled(cancel))
            return;
        std::optional<std::string> text = SurveyFile(files[index], slot);
        if (text && TakeRoom(room, text->size()))
            FTexts[index] = std::move(text);
    });
    work.Run(slots);
    FThreadRefused = FThreadRefused || work.Refused();
    for (TFileCheck* check : FSurveying)
        check->EndSurvey();
}

// A file that cannot be read adds nothing here: checking it reports the problem. A text is
// kept only for a check that wants it.
std::optional<std::string> TCheckRunner::SurveyFile(const std::string& file, int slot) const {
    try {
        switch (KindOf(file)) {
        case TFileKind::Source: {
            std::string text = ReadTextFile(file, FConfig.FallbackCodepage);
            for (TFileCheck* check : FSurveying)
                check->SurveySource(text, slot);
            return FWantsSources ? std::optional(std::move(text)) : std::nullopt;
        }
        case TFileKind::Form: {
            std::string bytes = ReadWholeFile(file);
            if (IsBinaryDfm(bytes))
                return std::nullopt;
            std::string text = DecodeText(std::move(bytes), FConfig.FallbackCodepage);
            for (TFileCheck* check : FSurveying)
                check->SurveyForm(text, slot);
            return FWantsForms ? std::optional(std::move(text)) : std::nullopt;
        }
        default:
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> TCheckRunner::TakeText(int index) const {
    const auto slot = static_cast<size_t>(index);
    if (slot >= FTexts.size() || !FTexts[slot])
        return std::nullopt;
    std::optional<std::string> text = std::move(FTexts[slot]);
    FTexts[slot].reset();
    return text;
}

TRunTotals TCheckRunner::Run(const std::vector<std::string>& files, int jobs,
                             const TRunEvents& events, const std::atomic<bool>* cancel) {
    PrepareChecks(files, events);
    FThreadRefused = false;
    if (!FSurveying.empty())
        Survey(files, std::max(1, jobs), cancel);
    TRunTotals totals;
    totals.Files = static_cast<int>(files.size());
    totals.Spelled = FSpelling && FSpelling->Spelled();
    // The ancestors of inherited forms and frames are looked up among the forms of the run.
    TLazyFormIndex forms([&] {
        std::vector<std::string> formFiles;
        for (const std::string& file : files)
            if (KindOf(file) == TFileKind::Form)
                formFiles.push_back(file);
        return TFormIndex::Build(formFiles, FConfig.FallbackCodepage);
    });
    auto report = [&](TFileReport& fileReport) {
        if (!Account(fileReport.Kind, cancel, totals))
            return false;
        totals.OtherLanguageComments += fileReport.OtherLanguageComments;
        if (events.OnFile)
            events.OnFile(files[static_cast<size_t>(fileReport.Index)], fileReport);
        return true;
    };
    if (jobs <= 1 || files.size() < 2) {
        for (size_t i = 0; i < files.size(); ++i) {
            TFileReport fileReport;
            fileReport.Index = static_cast<int>(i);
            fileReport.Kind = KindOf(files[i]);
            fileReport.Cancel = cancel;
            if (fileReport.Kind != TFileKind::Ignored && !IsCancelled(cancel))
                CheckFile(files[i], fileReport, forms);
            if (!report(fileReport))
                break;
        }
    } else {
        // Files no check wants (sources under --tab, ignored files) are reported as they come,
        // without passing through the threads.
        std::vector<size_t> wanted;
        for (size_t i = 0; i < files.size(); ++i)
            if (IsWanted(KindOf(files[i])))
                wanted.push_back(i);
        const int threads = std::clamp(static_cast<int>(wanted.size()), 1, jobs);
        TParallelRun parallel(*this, files, wanted, threads, cancel, forms);
        for (size_t i = 0, next = 0; i < files.size(); ++i) {
            TFileReport fileReport;
            if (next < wanted.size() && wanted[next] == i) {
                fileReport = parallel.Take(next++);
            } else {
                fileReport.Index = static_cast<int>(i);
                fileReport.Kind = KindOf(files[i]);
            }
            if (!report(fileReport))
                break;
        }
        FThreadRefused = FThreadRefused || parallel.Refused();
    }
    totals.FewerThreads = FThreadRefused;
    FTexts.clear();
    if (totals.Spelled)
        totals.VocabularyWords = FSpelling->VocabularyWords();
    return totals;
}

void TCheckRunner::CheckFile(const std::string& file, TFileReport& report,
                             TLazyFormIndex& forms) const {
    try {
        std::optional<std::string> text = TakeText(report.Index);
        if (report.Kind == TFileKind::Form && FWantsForms)
            CheckForm(file, std::move(text), report, forms);
        else if (report.Kind == TFileKind::Source && FWantsSources)
            CheckSource(file, std::move(text), report);
    } catch (const std::exception& e) {
        report.Findings
            .Add(fcFile, fsError, file, 0, "file", "Cannot check file: " + ExceptionText(e))
            .Rule = TRule::FileNotRead;
    }
}

void TCheckRunner::CheckForm(const std::string& file, std::optional<std::string> text,
                             TFileReport& report, TLazyFormIndex& forms) const {
    if (!text) {
        std::string bytes = ReadWholeFile(file);
        if (IsBinaryDfm(bytes)) {
            report.Findings
                .Add(fcFile, fsInfo, file, 0, "dfm",
                     "Binary DFM skipped (save as text to check it)")
                .Rule = TRule::BinaryForm;
            return;
        }
        text = DecodeText(std::move(bytes), FConfig.FallbackCodepage);
    }
    TDfmTree root;
    try {
        root = ParseDfm(*text);
    } catch (const EDfmParseError& e) {
        TFinding& finding = report.Findings.Add(fcFile, fsError, file, e.Line, "dfm",
                                                std::string("Cannot parse DFM: ") + e.what());
        finding.Rule = TRule::FormNotParsed;
        finding.Column = e.Column;
        return;
    }
    // The tree keeps its own strings: when no check reads the text, it is of no further use,
    // and a large form's tree and the checks' lists need the room.
    if (!FReadsFormText)
        text.reset();
    TAncestorLoader ancestors(forms, file, FConfig.FallbackCodepage);
    for (const TFileCheck* check : FActive)
        if (check->WantsForms())
            check->CheckForm(file, *root, text ? std::string_view(*text) : std::string_view(),
                             &ancestors, report);
}

void TCheckRunner::CheckSource(const std::string& file, std::optional<std::string> text,
                               TFileReport& report) const {
    if (!text)
        text = ReadTextFile(file, FConfig.FallbackCodepage);
    for (const TFileCheck* check : FActive)
        if (check->WantsSources())
            check->CheckSource(file, *text, report);
}

int DefaultJobCount() {
    return std::max(1U, std::thread::hardware_concurrency());
}

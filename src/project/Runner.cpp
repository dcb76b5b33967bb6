#include "project/Runner.h"

#include "checks/SpellerSetup.h"
#include "checks/TabOrder.h"
#include "checks/TextSpelling.h"
#include "core/FileUtil.h"
#include "core/IndexWork.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "dfm/DfmParser.h"
#include "project/FormIndex.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

// The languages named after the first one; the first is kept alone in languages.
std::vector<std::string> LanguagesAfterTheFirst(std::vector<std::string>& languages) {
    const auto first = std::find_if(languages.begin(), languages.end(),
                                    [](const std::string& l) { return !TrimControl(l).empty(); });
    if (first == languages.end())
        return {};
    std::vector<std::string> later(first + 1, languages.end());
    languages = {*first};
    return later;
}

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
// never holds more than a few files' findings at once. While the calling thread still loads,
// it counts as one of the jobs: one worker fewer runs, and the workers may go as far ahead as
// they can.
class TParallelRun {
public:
    TParallelRun(const TCheckRunner& runner, const std::vector<std::string>& files, int jobs,
                 const std::atomic<bool>* cancel, TLazyFormIndex& forms, bool loading)
        : FRunner(runner), FFiles(files), FCancel(cancel), FForms(forms),
          FWindow(loading ? files.size() : BoundedWindow(jobs)), FJobs(jobs),
          FReports(files.size()), FDone(files.size(), false) {
        StartWorkers(loading ? std::max(1, jobs - 1) : jobs);
    }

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

    // The calling thread is done loading: every job works, no more than a bounded window of
    // files ahead.
    void LoadingDone() {
        StartWorkers(FJobs);
        const std::lock_guard lock(FMutex);
        FWindow = BoundedWindow(FJobs);
    }

    // Waits for the report of file index; the caller takes it in order.
    TFileReport Take(size_t index) {
        std::unique_lock lock(FMutex);
        FReady.wait(lock, [&] { return FDone[index]; });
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
    void StartWorkers(int count) {
        while (static_cast<int>(FWorkers.size()) < count)
            FWorkers.emplace_back([this] { Work(); });
    }

    void Work() {
        FRunner.WaitForVocabulary();
        for (;;) {
            std::unique_lock lock(FMutex);
            FRoom.wait(lock, [&] {
                return FStopping || FNext >= FFiles.size() || FNext < FTaken + FWindow;
            });
            if (FStopping || FNext >= FFiles.size())
                return;
            const size_t index = FNext++;
            lock.unlock();
            TFileReport report = Check(index);
            lock.lock();
            FReports[index] = std::move(report);
            FDone[index] = true;
            // The calling thread waits for the next report in order alone.
            const bool awaited = index == FTaken;
            lock.unlock();
            if (awaited)
                FReady.notify_one();
        }
    }

    TFileReport Check(size_t index) const {
        TFileReport report;
        report.Index = static_cast<int>(index);
        report.Kind = FRunner.KindOf(FFiles[index]);
        // After a cancel nothing more is reported, so nothing more is worth checking.
        if (report.Kind != TFileKind::Ignored && !IsCancelled(FCancel))
            FRunner.CheckFile(FFiles[index], report, &FForms);
        return report;
    }

    const TCheckRunner& FRunner;
    const std::vector<std::string>& FFiles;
    const std::atomic<bool>* FCancel;
    TLazyFormIndex& FForms;
    static size_t BoundedWindow(int jobs) { return 4 * static_cast<size_t>(jobs); }

    size_t FWindow;
    const int FJobs;
    std::mutex FMutex;
    std::condition_variable FReady;
    std::condition_variable FRoom;
    std::vector<TFileReport> FReports;
    std::vector<bool> FDone;
    size_t FNext = 0;
    size_t FTaken = 0;
    bool FStopping = false;
    std::vector<std::thread> FWorkers;
};

// The texts the vocabulary has read are kept for the check, up to this many bytes in all;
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
    lines.push_back(
        Format("Files: %d (%d DFM, %d source, %d ignored)", Files, Forms, Sources, Ignored));
    if (Cancelled)
        lines.push_back("Cancelled");
    return lines;
}

TCheckRunner::TCheckRunner(TCheckConfig config)
    : FConfig(std::move(config)), FIgnoredPaths(FConfig.IgnoredPaths) {}

TFileKind TCheckRunner::KindOf(const std::string& file) const {
    if (FIgnoredPaths.Contains(file))
        return TFileKind::Ignored;
    return AsciiLower(ExtractFileExt(file)) == ".dfm" ? TFileKind::Form : TFileKind::Source;
}

bool TCheckRunner::WillSpell(const std::vector<std::string>& files) const {
    if (!FConfig.DoSpelling)
        return false;
    return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
        switch (KindOf(file)) {
        case TFileKind::Form:
            return FConfig.Spelling.CheckDfm;
        case TFileKind::Source:
            return FConfig.Spelling.SpellsSources();
        default:
            return false;
        }
    });
}

void TCheckRunner::PrepareSpeller(const std::vector<std::string>& files, int jobs,
                                  const TRunEvents& events, const std::atomic<bool>* cancel) {
    // Whether an unknown word is a slip depends on the words the project writes.
    FSpeller.ForgetRemembered();
    FVocabulary.reset();
    FVocabularyCollected = {};
    if (FConfig.Spelling.ProjectVocabulary)
        StartVocabulary(files, jobs, cancel);
    if (!FSpellerLoaded) {
        TDictionaryOptions first = FConfig.Dictionaries;
        FLaterLanguages = LanguagesAfterTheFirst(first.Languages);
        PrepareSpelling(first, FSpeller);
        LoadOtherLanguages(FConfig.Dictionaries, FOtherLanguages);
        FSpellerLoaded = true;
        // Without a first dictionary, spelling waits for the others.
        if (FSpeller.DictionaryCount() == 0)
            LoadLaterDictionaries({});
        else if (FLaterLanguages.empty() && FVocabularyWork)
            FVocabularyWork->AddThread();
    }
    TFindingList problems;
    for (const std::string& message : FSpeller.Errors())
        problems.Add(fcFile, fsError, "", 0, "dictionary", message).Rule = TRule::DictionaryProblem;
    if (problems.Count() > 0 && events.OnRunFindings)
        events.OnRunFindings(problems);
    FSpelling = FSpeller.DictionaryCount() > 0;
}

void TCheckRunner::WaitForVocabulary() const {
    if (FVocabularyCollected.valid())
        FVocabularyCollected.wait();
}

void TCheckRunner::LoadLaterDictionaries(const TRunEvents& events) {
    TSpellChecker later;
    later.LoadDictionaries(FConfig.Dictionaries.Folder, FLaterLanguages);
    if (FVocabularyWork)
        FVocabularyWork->AddThread();
    FLaterLanguages.clear();
    TFindingList problems;
    for (const std::string& message : later.Errors())
        problems.Add(fcFile, fsError, "", 0, "dictionary", message).Rule = TRule::DictionaryProblem;
    FSpeller.AddDictionariesOf(later);
    if (problems.Count() > 0 && events.OnRunFindings)
        events.OnRunFindings(problems);
}

void TCheckRunner::StartVocabulary(const std::vector<std::string>& files, int jobs,
                                   const std::atomic<bool>* cancel) {
    const int slots = std::max(1, std::min(jobs, static_cast<int>(files.size())));
    auto counts = std::make_shared<std::vector<TIdentifierCounts>>(static_cast<size_t>(slots));
    FTexts.assign(files.size(), std::nullopt);
    auto room = std::make_shared<std::atomic<size_t>>(KeptTextBytes);
    FVocabularyWork = std::make_unique<TIndexWork>(
        files.size(), slots, [this, &files, cancel, counts, room](size_t index, int slot) {
            if (IsCancelled(cancel))
                return;
            std::optional<std::string> text =
                AddToVocabulary(files[index], (*counts)[static_cast<size_t>(slot)]);
            if (text && TakeRoom(*room, text->size()))
                FTexts[index] = std::move(text);
        });
    // The thread loading the dictionaries is one of the run's jobs; once it is done, a thread
    // more joins.
    const int threads = FSpellerLoaded ? slots : std::max(1, slots - 1);
    FVocabularyCollected = std::async(std::launch::async, [this, threads, counts] {
                               FVocabularyWork->Run(threads);
                               for (size_t i = 1; i < counts->size(); ++i)
                                   (*counts)[0].Merge((*counts)[i]);
                               FVocabulary.emplace(std::move((*counts)[0]));
                           }).share();
}

// A file that cannot be read adds nothing here: checking it reports the problem.
std::optional<std::string> TCheckRunner::AddToVocabulary(const std::string& file,
                                                         TIdentifierCounts& counts) const {
    try {
        switch (KindOf(file)) {
        case TFileKind::Source: {
            std::string text = ReadTextFile(file, FConfig.FallbackCodepage);
            counts.AddSource(text);
            return text;
        }
        case TFileKind::Form: {
            std::string bytes = ReadWholeFile(file);
            if (IsBinaryDfm(bytes))
                return std::nullopt;
            std::string text = DecodeText(std::move(bytes), FConfig.FallbackCodepage);
            counts.AddForm(text);
            return text;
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

void TCheckRunner::DropWordsKnownNow(TFindingList& findings) const {
    findings.RemoveIf([this](const TFinding& finding) {
        return finding.Category == fcSpelling && !finding.Word.empty() &&
               FSpeller.IsKnown(finding.Word);
    });
}

TSpellingTools TCheckRunner::Tools() const {
    return {FSpeller, FVocabulary ? &*FVocabulary : nullptr,
            FOtherLanguages.Empty() ? nullptr : &FOtherLanguages};
}

TRunTotals TCheckRunner::Run(const std::vector<std::string>& files, int jobs,
                             const TRunEvents& events, const std::atomic<bool>* cancel) {
    FSpelling = false;
    // However the run ends, the threads collecting its vocabulary have stopped before it returns.
    struct TVocabularyJoin {
        const TCheckRunner& Runner;
        ~TVocabularyJoin() { Runner.WaitForVocabulary(); }
    } vocabularyJoin{*this};
    if (WillSpell(files))
        PrepareSpeller(files, std::max(1, jobs), events, cancel);
    TRunTotals totals;
    totals.Files = static_cast<int>(files.size());
    totals.Spelled = FSpelling;
    // The ancestors of inherited forms and frames are looked up among the forms of the run.
    TLazyFormIndex forms([&] {
        std::vector<std::string> formFiles;
        for (const std::string& file : files)
            if (KindOf(file) == TFileKind::Form)
                formFiles.push_back(file);
        return TFormIndex::Build(formFiles, FConfig.FallbackCodepage);
    });
    const bool loadLater = FSpelling && !FLaterLanguages.empty();
    // Files checked while the later dictionaries load are spelled with the first alone: their
    // reports lose the words the others know.
    bool dropLaterWords = false;
    auto report = [&](TFileReport& fileReport) {
        if (dropLaterWords)
            DropWordsKnownNow(fileReport.Findings);
        if (!Account(fileReport.Kind, cancel, totals))
            return false;
        totals.OtherLanguageComments += fileReport.OtherLanguageComments;
        if (events.OnFile)
            events.OnFile(files[static_cast<size_t>(fileReport.Index)], fileReport);
        return true;
    };
    if (jobs <= 1 || files.size() < 2) {
        if (loadLater)
            LoadLaterDictionaries(events);
        WaitForVocabulary();
        for (size_t i = 0; i < files.size(); ++i) {
            TFileReport fileReport;
            fileReport.Index = static_cast<int>(i);
            fileReport.Kind = KindOf(files[i]);
            if (fileReport.Kind != TFileKind::Ignored && !IsCancelled(cancel))
                CheckFile(files[i], fileReport, &forms);
            if (!report(fileReport))
                break;
        }
    } else {
        // The workers start on the files once the vocabulary is complete.
        TParallelRun parallel(*this, files, std::min<int>(jobs, static_cast<int>(files.size())),
                              cancel, forms, loadLater);
        if (loadLater) {
            dropLaterWords = true;
            LoadLaterDictionaries(events);
            parallel.LoadingDone();
        }
        for (size_t i = 0; i < files.size(); ++i) {
            TFileReport fileReport = parallel.Take(i);
            if (!report(fileReport))
                break;
        }
    }
    // The workers have stopped: what a cancel left unchecked is let go.
    WaitForVocabulary();
    FTexts.clear();
    if (FSpelling && FVocabulary)
        totals.VocabularyWords = FVocabulary->Count();
    return totals;
}

void TCheckRunner::CheckFile(const std::string& file, TFileReport& report,
                             TLazyFormIndex* forms) const {
    try {
        std::optional<std::string> text = TakeText(report.Index);
        if (report.Kind == TFileKind::Form)
            CheckForm(file, std::move(text), report.Findings, forms);
        else if (report.Kind == TFileKind::Source)
            CheckSource(file, std::move(text), report);
    } catch (const std::exception& e) {
        report.Findings
            .Add(fcFile, fsError, file, 0, "file", std::string("Cannot check file: ") + e.what())
            .Rule = TRule::FileNotRead;
    }
}

void TCheckRunner::CheckForm(const std::string& file, std::optional<std::string> text,
                             TFindingList& findings, TLazyFormIndex* forms) const {
    if (!FConfig.DoTabOrder && !FSpelling)
        return;
    if (!text) {
        std::string bytes = ReadWholeFile(file);
        if (IsBinaryDfm(bytes)) {
            findings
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
        TFinding& finding = findings.Add(fcFile, fsError, file, e.Line, "dfm",
                                         std::string("Cannot parse DFM: ") + e.what());
        finding.Rule = TRule::FormNotParsed;
        finding.Column = e.Column;
        return;
    }
    // The tree keeps its own strings: without spelling, the text is of no further use, and a
    // large form's tree and the check's lists need the room.
    if (!FSpelling)
        text.reset();
    if (FConfig.DoTabOrder) {
        std::unique_ptr<TAncestorLoader> ancestors;
        if (forms)
            ancestors = std::make_unique<TAncestorLoader>(*forms, file, FConfig.FallbackCodepage);
        CheckTabOrder(*root, file, FConfig.TabOrder, findings, ancestors.get());
    }
    if (FSpelling)
        SpellFormTexts(*root, *text, file, FConfig.Spelling, Tools(), findings);
}

void TCheckRunner::CheckSource(const std::string& file, std::optional<std::string> text,
                               TFileReport& report) const {
    if (!FSpelling || !FConfig.Spelling.SpellsSources())
        return;
    if (!text)
        text = ReadTextFile(file, FConfig.FallbackCodepage);
    report.OtherLanguageComments =
        SpellSourceTexts(*text, file, FConfig.Spelling, Tools(), report.Findings)
            .OtherLanguageComments;
}

int DefaultJobCount() {
    return std::max(1U, std::thread::hardware_concurrency());
}

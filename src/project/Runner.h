#pragma once

#include "checks/OtherLanguages.h"
#include "checks/ProjectVocabulary.h"
#include "checks/SpellCheck.h"
#include "core/Findings.h"
#include "core/IgnoredPaths.h"
#include "core/IndexWork.h"
#include "project/CheckConfig.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs the checks of a configuration over a list of files, on as many threads as asked, and
// hands each file's findings to the caller in the order of the list.

enum class TFileKind { Form, Source, Ignored };

struct TFileReport {
    // Position in the checked list.
    int Index = 0;
    TFileKind Kind = TFileKind::Source;
    TFindingList Findings;
    // Comments not spelled for being written in another language.
    int OtherLanguageComments = 0;
};

struct TRunTotals {
    int Files = 0;
    int Forms = 0;
    int Sources = 0;
    int Ignored = 0;
    bool Cancelled = false;
    // Whether the run spelled; then the words of its project vocabulary (-1: none was built),
    // and the comments it left unspelled for being in another language.
    bool Spelled = false;
    int VocabularyWords = -1;
    int OtherLanguageComments = 0;

    // After a run that spelled, "Project vocabulary: N words" (when it was built) and, when
    // there were any, "Comments in another language, not spelled: N".
    std::vector<std::string> SpellingLines() const;
    // The spelling lines, then "Files: N (N DFM, N source, N ignored)", then "Cancelled" after
    // a cancel.
    std::vector<std::string> LogLines() const;
};

struct TRunEvents {
    // The findings of the run itself (dictionary problems), before any file's.
    std::function<void(TFindingList& findings)> OnRunFindings;
    // Each file of the list, ignored ones included, in list order, on the thread that called
    // Run; the handler may take the findings.
    std::function<void(const std::string& file, TFileReport& report)> OnFile;
};

class TLazyFormIndex;

class TCheckRunner {
public:
    explicit TCheckRunner(TCheckConfig config);
    TCheckRunner(const TCheckRunner&) = delete;
    TCheckRunner& operator=(const TCheckRunner&) = delete;

    // Checks files with jobs threads (1: on the calling thread alone). When cancel becomes
    // true, no further file is reported; the files reported so far are complete. Dictionaries
    // are loaded by the first run that has anything to spell. Raises EInOutError when the word
    // list of the dictionaries exists but cannot be read.
    TRunTotals Run(const std::vector<std::string>& files, int jobs, const TRunEvents& events,
                   const std::atomic<bool>* cancel = nullptr);

    // For suggestions and added words between and during runs.
    TSpellChecker& Speller() { return FSpeller; }
    const TCheckConfig& Config() const { return FConfig; }
    TFileKind KindOf(const std::string& file) const;
    // Checks the file of report.Kind; what goes wrong while reading or parsing it becomes a File
    // finding. The forms of the run, when given, hold the ancestors of inherited forms and
    // frames.
    void CheckFile(const std::string& file, TFileReport& report,
                   TLazyFormIndex* forms = nullptr) const;
    // Returns once the project vocabulary of the current run is complete; a file is checked
    // only then.
    void WaitForVocabulary() const;

private:
    bool WillSpell(const std::vector<std::string>& files) const;
    // Starts collecting the project vocabulary and meanwhile, the first time, loads the
    // dictionary of the first language; the run loads the others right after it.
    void PrepareSpeller(const std::vector<std::string>& files, int jobs, const TRunEvents& events,
                        const std::atomic<bool>* cancel);
    // Collects the project vocabulary on other threads, one fewer while this one loads
    // dictionaries.
    void StartVocabulary(const std::vector<std::string>& files, int jobs,
                         const std::atomic<bool>* cancel);
    // The text read, to be kept for checking the file.
    std::optional<std::string> AddToVocabulary(const std::string& file,
                                               TIdentifierCounts& counts) const;
    // The text the vocabulary kept of the file at index of the run, once.
    std::optional<std::string> TakeText(int index) const;
    // Each reads the file unless given its text.
    void CheckForm(const std::string& file, std::optional<std::string> text, TFindingList& findings,
                   TLazyFormIndex* forms) const;
    void CheckSource(const std::string& file, std::optional<std::string> text,
                     TFileReport& report) const;
    TSpellingTools Tools() const;
    // Loads the dictionaries of the languages after the first into the speller, and hands
    // their problems to the caller.
    void LoadLaterDictionaries(const TRunEvents& events);
    // The spelling findings of words the speller knows by now.
    void DropWordsKnownNow(TFindingList& findings) const;

    TCheckConfig FConfig;
    const TIgnoredPaths FIgnoredPaths;
    mutable TSpellChecker FSpeller;
    TOtherLanguages FOtherLanguages;
    bool FSpellerLoaded = false;
    // The languages after the first, not loaded yet.
    std::vector<std::string> FLaterLanguages;
    // Built anew by each run that spells, while the option is on; complete once
    // FVocabularyCollected is ready.
    std::optional<TProjectVocabulary> FVocabulary;
    std::shared_future<void> FVocabularyCollected;
    std::unique_ptr<TIndexWork> FVocabularyWork;
    // The decoded texts of the run's files that the vocabulary read, by position in the list;
    // each is taken by the check of its file.
    mutable std::vector<std::optional<std::string>> FTexts;
    // Whether the current run spells: spelling is on and a dictionary is loaded.
    bool FSpelling = false;
};

// The number of threads a run uses when none is asked for: one per processor.
int DefaultJobCount();

#pragma once

#include "core/Findings.h"
#include "core/IgnoredPaths.h"
#include "dfm/FileCheck.h"
#include "project/CheckConfig.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs the checks of a configuration over a list of files, on as many threads as asked, and
// hands each file's findings to the caller in the order of the list.

enum class TFileKind { Form, Source, Ignored };

struct TFileReport : TFileOutcome {
    // Position in the checked list.
    int Index = 0;
    TFileKind Kind = TFileKind::Source;
};

struct TRunTotals {
    int Files = 0;
    int Forms = 0;
    int Sources = 0;
    int Ignored = 0;
    bool Cancelled = false;
    // Whether the system refused a thread that -j asked for; the run then used fewer.
    bool FewerThreads = false;
    // Whether the run spelled; then the words of its project vocabulary (-1: none was built),
    // and the comments it left unspelled for being in another language.
    bool Spelled = false;
    int VocabularyWords = -1;
    int OtherLanguageComments = 0;

    // After a run that spelled, "Project vocabulary: N words" (when it was built) and, when
    // there were any, "Comments in another language, not spelled: N".
    std::vector<std::string> SpellingLines() const;
    // The spelling lines, a line when the system refused threads, then "Files: N (N DFM, N
    // source, N ignored)", then "Cancelled" after a cancel.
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
class TLexiconCache;
class TAccessKeyCheck;
class TSpellingCheck;
class TTabOrderCheck;

// Schedules the files of a run over the checks of the configuration: reads each file once,
// parses each form once, and hands them to the checks that want them.
class TCheckRunner {
public:
    // lexicons keeps the dictionaries between runs (see TLexiconCache); without it, each run
    // that spells loads its own.
    explicit TCheckRunner(TCheckConfig config, std::shared_ptr<TLexiconCache> lexicons = nullptr);
    ~TCheckRunner();
    TCheckRunner(const TCheckRunner&) = delete;
    TCheckRunner& operator=(const TCheckRunner&) = delete;

    // Checks files with jobs threads (1: on the calling thread alone). When cancel becomes
    // true, no further file is reported; the files reported so far are complete. Raises
    // EInOutError when the word list of the dictionaries exists but cannot be read.
    TRunTotals Run(const std::vector<std::string>& files, int jobs, const TRunEvents& events,
                   const std::atomic<bool>* cancel = nullptr);

    const TCheckConfig& Config() const { return FConfig; }
    TFileKind KindOf(const std::string& file) const;
    // Checks the file of report.Kind with the checks of the current run; what goes wrong while
    // reading or parsing it becomes a File finding. The forms of the run hold the ancestors of
    // inherited forms and frames.
    void CheckFile(const std::string& file, TFileReport& report, TLazyFormIndex& forms) const;

private:
    // The checks with something to do in this run; their problems go to the caller.
    void PrepareChecks(const std::vector<std::string>& files, const TRunEvents& events);
    // Hands every file's text to the checks that survey, on up to jobs threads; the texts are
    // kept for checking the files, within a budget.
    void Survey(const std::vector<std::string>& files, int jobs, const std::atomic<bool>* cancel);
    // The text read, to be kept for checking the file.
    std::optional<std::string> SurveyFile(const std::string& file, int slot) const;
    // The text the survey kept of the file at index of the run, once.
    std::optional<std::string> TakeText(int index) const;
    void CheckForm(const std::string& file, std::optional<std::string> text, TFileReport& report,
                   TLazyFormIndex& forms) const;
    void CheckSource(const std::string& file, std::optional<std::string> text,
                     TFileReport& report) const;

    // Whether an active check does anything with files of kind.
    bool IsWanted(TFileKind kind) const {
        return kind == TFileKind::Form ? FWantsForms : kind == TFileKind::Source && FWantsSources;
    }

    TCheckConfig FConfig;
    const TIgnoredPaths FIgnoredPaths;
    std::unique_ptr<TTabOrderCheck> FTabOrder;
    std::unique_ptr<TSpellingCheck> FSpelling;
    std::unique_ptr<TAccessKeyCheck> FKeys;
    // Of the run under way.
    std::vector<TFileCheck*> FActive;
    std::vector<TFileCheck*> FSurveying;
    bool FWantsForms = false;
    bool FWantsSources = false;
    bool FReadsFormText = false;
    // The decoded texts of the run's files that the survey read, by position in the list; each
    // is taken by the check of its file.
    mutable std::vector<std::optional<std::string>> FTexts;
    // Whether the system refused a thread during the run.
    bool FThreadRefused = false;
};

// The number of threads a run uses when none is asked for: one per processor.
int DefaultJobCount();

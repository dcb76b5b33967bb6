#pragma once

#include "core/Findings.h"

#include <atomic>
#include <string>
#include <string_view>

class TAncestorSource;
class TDfmObject;

// What a check of a project's files offers the runner that schedules them: the runner reads
// each file once, parses each form once, and hands them only to the checks that want them.

// What checking one file gives.
struct TFileOutcome {
    TFindingList Findings;
    // Comments not spelled for being written in another language.
    int OtherLanguageComments = 0;
    // Set when the run is to stop: a check of a large file looks at it between its texts, so
    // that a cancel does not wait for the whole file. nullptr: the run cannot be cancelled.
    const std::atomic<bool>* Cancel = nullptr;

    bool Cancelled() const { return Cancel && Cancel->load(std::memory_order_relaxed); }
};

// The files of a run, ignored ones left out.
struct TFileCounts {
    int Forms = 0;
    int Sources = 0;
};

class TFileCheck {
public:
    virtual ~TFileCheck() = default;

    // Called at the start of each run; false when the check has nothing to do in it. The
    // problems of the run itself (not of a file) go to runFindings.
    virtual bool Prepare(const TFileCounts& files, TFindingList& runFindings) = 0;
    // Whether a prepared check wants forms parsed, and sources read, for it.
    virtual bool WantsForms() const = 0;
    virtual bool WantsSources() const = 0;
    // Whether CheckForm reads the form's text besides its tree.
    virtual bool ReadsFormText() const { return false; }

    // A check that learns from every file before it checks any (the words a project writes)
    // is given, between BeginSurvey and EndSurvey, the text of each form and source that can
    // be read, from slots threads at once, each with a slot of its own below slots.
    virtual bool Surveys() const { return false; }
    virtual void BeginSurvey(int /*slots*/) {}
    virtual void SurveyForm(std::string_view /*text*/, int /*slot*/) {}
    virtual void SurveySource(std::string_view /*text*/, int /*slot*/) {}
    virtual void EndSurvey() {}

    // Called from several threads at once. ancestors, when given, holds the forms that root's
    // inherited forms and frames come from.
    virtual void CheckForm(const std::string& /*file*/, const TDfmObject& /*root*/,
                           std::string_view /*text*/, TAncestorSource* /*ancestors*/,
                           TFileOutcome& /*outcome*/) const {}
    virtual void CheckSource(const std::string& /*file*/, std::string_view /*text*/,
                             TFileOutcome& /*outcome*/) const {}
};

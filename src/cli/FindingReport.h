#pragma once

#include "cli/Baseline.h"
#include "cli/FindingOutput.h"
#include "cli/OutputFormat.h"
#include "cli/OutputStream.h"
#include "cli/WordTally.h"

#include <optional>
#include <string>
#include <vector>

// Decides which findings of a run are reported, prints them as they come, and ends the run
// with its summary.

struct TReportOptions {
    TOutputFormat Format = TOutputFormat::Text;
    TPrintContext Print;
    // Findings below it are neither printed nor counted.
    TFindingSeverity MinSeverity = fsInfo;
    // Findings it holds are neither printed nor counted.
    std::optional<TBaseline> Baseline;
    // Where the findings of the run are recorded as a baseline; "" for nowhere.
    std::string WriteBaselineFile;
    // Standard output gets the unknown words, each once (see TWordTally), instead of the
    // findings; findings without a word and the summary go to standard error.
    bool ListWords = false;
};

class TFindingReport {
public:
    TFindingReport(TReportOptions options, TOutputStream& output);

    void Add(const TFinding& finding);
    // Prints what follows the findings and the summary, and records the baseline asked for.
    void Finish(const std::vector<std::string>& logLines, std::optional<int> groupProjects);
    // 1 when a finding was printed, else 0.
    int ExitStatus() const { return FCounts.Total() > 0 ? 1 : 0; }

private:
    void Print(const TFinding& finding);

    TReportOptions FOptions;
    TOutputStream& FOutput;
    TFindingPrinter FPrinter;
    TFindingCounts FCounts;
    std::vector<TFindingIdentity> FRecorded;
    TWordTally FWords;
};

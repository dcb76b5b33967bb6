#include "cli/FindingReport.h"

#include <cstdio>

TFindingReport::TFindingReport(TReportOptions options, TOutputStream& output)
    : FOptions(std::move(options)), FOutput(output), FPrinter(FOptions.Format, FOptions.Print) {}

void TFindingReport::Add(const TFinding& finding) {
    if (finding.Severity < FOptions.MinSeverity)
        return;
    const TFindingIdentity identity = IdentityOf(finding, FOptions.Print.ProjectFolder);
    if (!FOptions.WriteBaselineFile.empty())
        FRecorded.push_back(identity);
    if (FOptions.Baseline && FOptions.Baseline->Takes(identity))
        return;
    Print(finding);
    FCounts.Add(finding);
}

void TFindingReport::Print(const TFinding& finding) {
    if (!FOptions.ListWords)
        FOutput.Write(FPrinter.Print(finding));
    else if (!finding.Word.empty())
        FWords.Add(finding);
    else
        std::fputs(FPrinter.Print(finding).c_str(), stderr);
}

void TFindingReport::Finish(const std::vector<std::string>& logLines,
                            std::optional<int> groupProjects) {
    FOutput.Write(FPrinter.Ending());
    for (const TWordEntry& entry : FWords.MostFrequentFirst())
        FOutput.Write(WordLine(entry));
    std::string summary = SummaryText(logLines, FCounts, groupProjects);
    if (FOptions.Baseline)
        summary += BaselineSummaryText(FOptions.Baseline->Taken(), FOptions.Baseline->Untaken());
    if (FOptions.ListWords || SummaryToStandardError(FOptions.Format)) {
        FOutput.Flush();
        std::fputs(summary.c_str(), stderr);
    } else {
        FOutput.Write(summary);
    }
    if (!FOptions.WriteBaselineFile.empty())
        TBaseline(FRecorded).Save(FOptions.WriteBaselineFile);
}

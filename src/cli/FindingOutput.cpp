#include "cli/FindingOutput.h"

#include "cli/Terminal.h"
#include "core/PrintableText.h"
#include "core/TextUtil.h"

#include <cinttypes>

std::string FindingLine(const TFinding& f, bool colour) {
    return Format("%s(%" PRId64 "): [%s/%s] %s: %s\n", PrintableText(f.FileName.Str()).c_str(),
                  f.Line, std::string(CategoryNames[f.Category]).c_str(),
                  SeverityWord(SeverityNames[f.Severity], f.Severity, colour).c_str(),
                  PrintableText(f.Context).c_str(), PrintableText(f.Message).c_str());
}

int TFindingCounts::Total() const {
    int total = 0;
    for (const int count : FPerCategory)
        total += count;
    return total;
}

std::string SummaryText(const std::vector<std::string>& logLines, const TFindingCounts& counts,
                        std::optional<int> groupProjects) {
    std::string summary;
    for (const std::string& line : logLines)
        summary += (summary.empty() ? "" : "\n") + line;
    if (groupProjects)
        summary += Format("; projects read: %d", *groupProjects);
    return Format("%s; findings: %d TabOrder, %d spelling, %d keys, %d file\n", summary.c_str(),
                  counts.Of(fcTabOrder), counts.Of(fcSpelling), counts.Of(fcKeys),
                  counts.Of(fcFile));
}

std::string BaselineSummaryText(int leftOut, std::int64_t fixed) {
    return Format("Baseline: %d recorded findings left out, %lld fixed\n", leftOut,
                  static_cast<long long>(fixed));
}

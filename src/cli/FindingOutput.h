#pragma once

#include "core/Findings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line prints: one line per finding, then a summary.

// "FILE(LINE): [CATEGORY/SEVERITY] CONTEXT: MESSAGE" and a line feed; control characters in the
// fields are escaped (see PrintableText). With colour the severity is coloured for a terminal.
std::string FindingLine(const TFinding& finding, bool colour = false);

class TFindingCounts {
public:
    void Add(const TFinding& finding) { ++FPerCategory[finding.Category]; }
    int Of(TFindingCategory category) const { return FPerCategory[category]; }
    int Total() const;

private:
    std::array<int, CategoryNames.size()> FPerCategory{};
};

// The run's log lines joined by line feeds, the last one followed by the number of projects read
// when a project group was checked ("; projects read: N"), the counts ("; findings: N TabOrder,
// N spelling, N keys, N file") and a line feed.
std::string SummaryText(const std::vector<std::string>& logLines, const TFindingCounts& counts,
                        std::optional<int> groupProjects = std::nullopt);

// "Baseline: N recorded findings left out, N fixed" and a line feed: fixed are recorded findings
// that were not found again.
std::string BaselineSummaryText(int leftOut, std::int64_t fixed);

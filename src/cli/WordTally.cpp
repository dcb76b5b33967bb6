#include "cli/WordTally.h"

#include "core/PrintableText.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cinttypes>
#include <numeric>

void TWordTally::Add(const TFinding& finding) {
    if (finding.Word.empty())
        return;
    std::string folded = Utf8CaseFold(finding.Word);
    const auto [place, added] = FPlaces.try_emplace(folded, FEntries.size());
    if (added) {
        FEntries.push_back({finding.Word, finding.Suggestion, 0, finding.FileName, finding.Line});
        FFolded.push_back(std::move(folded));
    }
    ++FEntries[place->second].Count;
}

std::vector<TWordEntry> TWordTally::MostFrequentFirst() const {
    std::vector<size_t> order(FEntries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::ranges::sort(order, [this](size_t a, size_t b) {
        if (FEntries[a].Count != FEntries[b].Count)
            return FEntries[a].Count > FEntries[b].Count;
        return FFolded[a] < FFolded[b];
    });
    std::vector<TWordEntry> entries;
    entries.reserve(order.size());
    for (const size_t place : order)
        entries.push_back(FEntries[place]);
    return entries;
}

std::string WordLine(const TWordEntry& entry) {
    const std::string suggestion =
        entry.Suggestion.empty() ? "" : " -> " + PrintableText(entry.Suggestion);
    return Format("%d %s%s %s(%" PRId64 ")\n", entry.Count, PrintableText(entry.Word).c_str(),
                  suggestion.c_str(), PrintableText(entry.FileName).c_str(), entry.Line);
}

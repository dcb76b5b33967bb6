#pragma once

#include "core/RuleCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TFindingCategory { fcTabOrder, fcSpelling, fcFile };
enum TFindingSeverity { fsInfo, fsWarning, fsError };

inline constexpr std::array<std::string_view, 3> CategoryNames{"TabOrder", "Spelling", "File"};
inline constexpr std::array<std::string_view, 3> SeverityNames{"Info", "Warning", "Error"};

struct TFinding {
    TFindingCategory Category = fcFile;
    TFindingSeverity Severity = fsInfo;
    std::string FileName;
    int64_t Line = 0;
    // 1-based, in characters of the decoded line; 0 when not known.
    int Column = 0;
    std::string Context;
    std::string Message;
    std::string Word;
    std::string Details;
    TRule Rule = TRule::None;
};

// Owns its findings; they keep the order in which they were added.
class TFindingList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TFinding& Items(int index) const { return *FItems[static_cast<size_t>(index)]; }
    TFinding& Add(TFindingCategory category, TFindingSeverity severity, std::string fileName,
                  int64_t line, std::string context, std::string message);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TFinding>> FItems;
};

#pragma once

#include "core/RuleCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TFindingCategory { fcTabOrder, fcSpelling, fcFile, fcKeys };
enum TFindingSeverity { fsInfo, fsWarning, fsError };

inline constexpr std::array<std::string_view, 4> CategoryNames{"TabOrder", "Spelling", "File",
                                                               "Keys"};
inline constexpr std::array<std::string_view, 3> SeverityNames{"Info", "Warning", "Error"};

// A file name that the findings of one file share: copies refer to one string, so a file with
// many findings deep in a tree does not hold its long path once per finding. Reads as the
// std::string it holds; "" when there is none.
class TSharedPath {
public:
    TSharedPath() = default;
    TSharedPath(std::string path);
    TSharedPath(const char* path) : TSharedPath(std::string(path)) {}

    const std::string& Str() const;
    operator const std::string&() const { return Str(); }
    const char* c_str() const { return Str().c_str(); }
    bool empty() const { return !FPath; }
    friend bool operator==(const TSharedPath& a, const TSharedPath& b) {
        return a.Str() == b.Str();
    }

private:
    std::shared_ptr<const std::string> FPath;
};

struct TFinding {
    TFindingCategory Category = fcFile;
    TFindingSeverity Severity = fsInfo;
    TSharedPath FileName;
    int64_t Line = 0;
    // 1-based, in characters of the decoded line; 0 when not known.
    int Column = 0;
    std::string Context;
    std::string Message;
    std::string Word;
    std::string Details;
    // What Word should read, for a likely misspelling; several are separated by ", ".
    std::string Suggestion;
    // The suggestion is the one correction: a tool may make it without asking.
    bool SuggestionCertain = false;
    TRule Rule = TRule::None;
};

// Owns its findings; they keep the order in which they were added.
class TFindingList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TFinding& Items(int index) const { return *FItems[static_cast<size_t>(index)]; }
    TFinding& Add(TFindingCategory category, TFindingSeverity severity, const std::string& fileName,
                  int64_t line, std::string context, std::string message);
    void Clear() { FItems.clear(); }
    template <typename TPredicate> void RemoveIf(TPredicate remove) {
        std::erase_if(FItems, [&](const std::unique_ptr<TFinding>& f) { return remove(*f); });
    }

private:
    TSharedPath PathOf(const std::string& fileName) const;

    std::vector<std::unique_ptr<TFinding>> FItems;
};

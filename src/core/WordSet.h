#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A string hash that also takes string_view, so lookups need no temporary string.
struct TStringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TStringSet = std::unordered_set<std::string, TStringHash, std::equal_to<>>;

// Words compared without regard to letter case (Unicode case folding), each kept as first
// written, in insertion order. Every list of words the program tests against is one of these.
class TWordSet {
public:
    TWordSet() = default;
    explicit TWordSet(const std::vector<std::string>& words);

    bool Contains(std::string_view word) const;
    // False when the set already holds the word in some letter case.
    bool Add(const std::string& word);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    const std::string& operator[](int index) const { return FItems[static_cast<size_t>(index)]; }
    const std::vector<std::string>& Items() const { return FItems; }

private:
    std::vector<std::string> FItems;
    TStringSet FFolded;
};

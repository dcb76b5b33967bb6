#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Form texts left out of the spelling check, named by property path: the form's name, the
// object's name (left out for the form's own properties) and the property's name, joined by
// dots: "frmMain.lblCopyright.Caption", "frmMain.Caption". A "*" stands for any run of
// characters, dots included, so "*.Hint" names every Hint. ASCII letter case is ignored, as the
// form designer ignores it.
class TPropertyPatterns {
public:
    TPropertyPatterns() = default;
    explicit TPropertyPatterns(const std::vector<std::string>& patterns);

    // Costs about the same for any number of patterns: a text is looked up, not tried against
    // each pattern in turn.
    bool Matches(std::string_view path) const;
    bool Empty() const { return FExact.empty() && FStarred.empty(); }

private:
    // The patterns with a star that begin with one text (before their first star), by the text
    // they end with (after their last star).
    struct TPrefixGroup {
        std::unordered_map<std::string, std::vector<std::string>> BySuffix;
        std::vector<size_t> SuffixLengths;
    };

    void Add(std::string pattern);
    bool MatchesGroup(const TPrefixGroup& group, size_t prefixLength,
                      const std::string& path) const;

    // All ASCII lower-cased; empty entries are dropped, as they would match nothing anyone means.
    std::unordered_set<std::string> FExact;
    std::unordered_map<std::string, TPrefixGroup> FStarred;
    std::vector<size_t> FPrefixLengths;
};

// Why an entry can name no property path, "" when it can: a path is names joined by dots, each
// made of letters, digits, "_" and "*", and names the form and a property at least, unless a "*"
// stands for them. Blanks around the entry do not count.
std::string PropertyPatternProblem(std::string_view entry);

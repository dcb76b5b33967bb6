#pragma once

#include <string>
#include <string_view>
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

    bool Matches(std::string_view path) const;
    bool Empty() const { return FPatterns.empty(); }

private:
    // ASCII lower-cased; empty entries are dropped, as they would match nothing anyone means.
    std::vector<std::string> FPatterns;
};

// Why an entry can name no property path, "" when it can: a path is names joined by dots, each
// made of letters, digits, "_" and "*", and names the form and a property at least, unless a "*"
// stands for them. Blanks around the entry do not count.
std::string PropertyPatternProblem(std::string_view entry);

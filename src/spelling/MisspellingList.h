#pragma once

#include "core/WordSet.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Common misspellings of English and what they should read: one a line, "recieve->receive".
// A line may offer several corrections ("sould->could, should, sold,"); a comma after the
// corrections, or a reason after one, says that none of them is certain.
struct TListedMisspelling {
    // In the letter case of the word asked: Seperate gives Separate.
    std::vector<std::string> Corrections;
    // A tool may make the one correction without asking.
    bool Certain = false;
};

class TMisspellingList {
public:
    TMisspellingList() = default;
    // The entries are views of the text held.
    TMisspellingList(const TMisspellingList&) = delete;
    TMisspellingList& operator=(const TMisspellingList&) = delete;
    // Lines that hold no "->" are left out.
    explicit TMisspellingList(std::string text);

    // Letter case ignored; no corrections when word is not listed.
    TListedMisspelling Find(std::string_view word) const;
    // A word of lower-case letters that is the one correction of a misspelling: a word people
    // commonly write, and misspell.
    bool IsCommonWord(std::string_view word) const { return FCommonWords.contains(word); }
    bool Empty() const { return FEntries.empty(); }

private:
    std::string FText;
    // Misspelling in lower case to the text after its "->".
    std::unordered_map<std::string_view, std::string_view, TStringHash, std::equal_to<>> FEntries;
    TStringSet FCommonWords;
};

// correction written as word is: in capitals when word is, capitalised when word is.
std::string InLetterCaseOf(std::string_view word, std::string_view correction);

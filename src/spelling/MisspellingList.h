#pragma once

#include "core/MappedFile.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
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

// The list is indexed when first asked, by whichever thread asks first: a run that meets no
// unknown word never pays for it.
class TMisspellingList {
public:
    TMisspellingList() = default;
    // Lines that hold no "->" are left out.
    explicit TMisspellingList(std::string text);
    explicit TMisspellingList(TMappedFile file);
    // The entries are views of the text held.
    TMisspellingList(const TMisspellingList&) = delete;
    TMisspellingList& operator=(const TMisspellingList&) = delete;

    // Letter case ignored; no corrections when word is not listed.
    TListedMisspelling Find(std::string_view word) const;
    // A word of lower-case letters that is the one correction of a misspelling: a word people
    // commonly write, and misspell.
    bool IsCommonWord(std::string_view word) const;

private:
    // A line of the text: its offset times 256 plus the length of its misspelling, and the
    // misspelling's first eight letters as a number, which orders most lines without reading
    // them.
    struct TLine {
        std::uint64_t Prefix;
        std::uint64_t Line;
    };
    // Lines by the first letter of the misspelling.
    using TBuckets = std::array<std::vector<TLine>, 26>;

    // Indexing only sorts the lines by first letter, and the lines of a letter are sorted when
    // a word of that letter is first asked: a run asks about few words.
    void Index() const;
    const std::vector<TLine>* SortedBucketOf(std::string_view word) const;
    bool Before(const TLine& a, const TLine& b) const;
    std::string_view LineAt(size_t offset) const;
    std::string_view KeyOf(std::uint64_t line) const;

    std::string FText;
    TMappedFile FFile;
    std::string_view FBytes;
    mutable std::once_flag FIndexed;
    // Lines by the first letter of their misspelling, where it is in lower case; the few with
    // a capital are apart.
    mutable TBuckets FEntries;
    mutable std::vector<std::uint64_t> FCapitalised;
    mutable std::array<std::once_flag, 26> FEntriesSorted;
    // The one corrections that are words of lower-case letters.
    mutable std::unordered_set<std::string_view> FCommonWords;
};

// correction written as word is: in capitals when word is, capitalised when word is.
std::string InLetterCaseOf(std::string_view word, std::string_view correction);

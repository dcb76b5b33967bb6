#pragma once

#include "core/WordSet.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The words a project's own code is written in: comments often name an identifier
// (ptrlen, strbuf) or a part of several (gps of SYS_GPS and GpsTime), and such a word is the
// project's, not a misspelling.

// How often each identifier occurs in the code of some files. One is filled per thread, and
// the counts are merged afterwards.
class TIdentifierCounts {
public:
    TIdentifierCounts();
    // The identifiers of a source's code (see ForEachCodeIdentifier).
    void AddSource(std::string_view text);
    // Also counts the words of its comments, in ASCII lower case (see CommentWords).
    // The component and class names of a text form (object Name: TClass lines).
    void AddForm(std::string_view text);
    void Add(std::string_view identifier, int count = 1);
    void Merge(const TIdentifierCounts& other);
    // The two halves of Merge, which touch nothing in common: they may run on two threads.
    void MergeIdentifiers(const TIdentifierCounts& other);
    void MergeCommentWords(const TIdentifierCounts& other);

    using TCounts = std::unordered_map<std::string, int, TStringHash, std::equal_to<>>;
    const TCounts& Counts() const { return FCounts; }
    // Leaves this empty.
    TCounts TakeCounts() { return std::move(FCounts); }
    // The words of three letters or more that the sources' comments are written in, in ASCII
    // lower case, with how often each occurs.
    const TCounts& CommentWords() const { return FCommentWords; }
    TCounts TakeCommentWords() { return std::move(FCommentWords); }

private:
    void AddCommentWords(std::string_view comment);

    TCounts FCounts;
    TCounts FCommentWords;
};

class TProjectVocabulary {
public:
    TProjectVocabulary() = default;
    explicit TProjectVocabulary(TIdentifierCounts counts);
    // The vocabulary of the counts several threads gathered: the comment words are merged on a
    // thread of their own while the identifiers are merged and cut into parts.
    static TProjectVocabulary FromCounts(std::vector<TIdentifierCounts> counts);

    // A word is the project's when it is one of its identifiers as written, or when, letter case
    // ignored, it is a part of identifiers that occurs at least twice in the code. Identifiers
    // are split at "_", digits and case changes: SYS_GPS is SYS and GPS, ReadRinexHeader is
    // Read, Rinex and Header, HTMLParser is HTML and Parser.
    bool Knows(std::string_view word) const;
    // The distinct words held: identifiers and the parts not already among them.
    int Count() const { return FCount; }
    // A word the project's comments use three times or more, letter case ignored: a term of
    // the project's field (decle, changeline), or a misspelling made a habit.
    bool IsCommentHabit(std::string_view word) const;
    // A word the project writes, letter case ignored: in its comments, or as a part of
    // identifiers that occurs at least twice in the code.
    bool Writes(std::string_view word) const;
    // One of the project's identifiers, as written.
    bool IsIdentifier(std::string_view word) const { return FIdentifiers.contains(word); }
    // A word of the project's comments, in ASCII lower case.
    bool WritesInComments(std::string_view word) const { return FCommentWords.contains(word); }
    // The words of the project's comments, in ASCII lower case, with how often each occurs.
    const TIdentifierCounts::TCounts& CommentWords() const { return FCommentWords; }

private:
    void AddParts();

    TIdentifierCounts::TCounts FCommentWords;
    TIdentifierCounts::TCounts FIdentifiers;
    // In ASCII lower case.
    TStringSet FParts;
    int FCount = 0;
};

/*
 * Collects counts of identifiers and comment words, then turns them into lookup sets that answer
 * whether a project uses a word. TIdentifierCounts gathers from sources and forms, and
 * TProjectVocabulary takes its two maps over by moving them. AddParts then cuts the identifiers
 * into parts, so it has to run once the identifiers are complete. Comment words take no part in
 * that, which lets FromCounts merge them at the same time.
 */
#include "spelling/ProjectVocabulary.h"

#include "core/TextUtil.h"
#include "core/ThreadStart.h"
#include "spelling/SourceFragments.h"
#include "spelling/Words.h"

#include <thread>

namespace {

bool IsNameByte(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The names after object, inherited and inline: "object btnOpen: TButton", "inherited
// frmBase: TfrmBase", "object TPanel" (no name), "object Item [2]: TItem".
void AddObjectLine(std::string_view line, TIdentifierCounts& counts) {
    size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string_view::npos)
        return;
    line.remove_prefix(pos);
    bool objectLine = false;
    // The blank in each keyword keeps a longer word such as "objects" from passing for it.
    for (const std::string_view keyword : {"object ", "inherited ", "inline "})
        if (StartsWithAsciiNoCase(line, keyword)) {
            line.remove_prefix(keyword.size());
            objectLine = true;
            break;
        }
    if (!objectLine)
        return;
    ForEachRun(line, IsNameByte, [&counts](std::string_view name) {
        // Drops runs that begin with a digit: "object Item [2]: TItem" counts Item and TItem, not
        // 2.
        if (name[0] < '0' || name[0] > '9')
            counts.Add(name);
    });
}

} // namespace

// A project of a few hundred files uses some ten thousand distinct names.
TIdentifierCounts::TIdentifierCounts() {
    FCounts.reserve(16384);
}

void TIdentifierCounts::AddSource(std::string_view text) {
    const TTextFragmentEvent onComment = [this](TTextKind, int64_t, const std::string& comment,
                                                std::string_view) { AddCommentWords(comment); };
    // Passing a comment callback is what makes the scan report comments; with a null pointer it
    // would report identifiers alone.
    ForEachCodeIdentifier(
        text, [this](std::string_view identifier) { Add(identifier); }, &onComment);
}

// Runs of ASCII letters and apostrophes, without a final "'s"; shorter words are not spelled
// anyway.
void TIdentifierCounts::AddCommentWords(std::string_view comment) {
    auto isWordByte = [](char c) { return IsAsciiLetter(c) || c == '\''; };
    std::string word;
    ForEachRun(comment, isWordByte, [&](std::string_view run) {
        run = WithoutPossessive(run);
        // Measured after the possessive is cut, so "it's" is dropped as "it".
        if (run.size() < 3)
            return;
        word.assign(run);
        // Setting bit 0x20 lowers an ASCII letter and leaves the apostrophe (0x27) as it is, since
        // it has that bit already.
        for (char& c : word)
            c = static_cast<char>(c | 0x20);
        ++FCommentWords[word];
    });
}

void TIdentifierCounts::AddForm(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        // A last line without a line feed ends at the text's end; start then passes the size and
        // the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        AddObjectLine(text.substr(start, end - start), *this);
        start = end + 1;
    }
}

void TIdentifierCounts::Add(std::string_view identifier, int count) {
    const auto found = FCounts.find(identifier);
    if (found != FCounts.end())
        found->second += count;
    else
        FCounts.emplace(identifier, count);
}

void TIdentifierCounts::Merge(const TIdentifierCounts& other) {
    MergeIdentifiers(other);
    MergeCommentWords(other);
}

void TIdentifierCounts::MergeIdentifiers(const TIdentifierCounts& other) {
    for (const auto& [identifier, count] : other.FCounts)
        Add(identifier, count);
}

void TIdentifierCounts::MergeCommentWords(const TIdentifierCounts& other) {
    for (const auto& [word, count] : other.FCommentWords)
        FCommentWords[word] += count;
}

TProjectVocabulary::TProjectVocabulary(TIdentifierCounts counts)
    : FCommentWords(counts.TakeCommentWords()), FIdentifiers(counts.TakeCounts()) {
    AddParts();
}

// Merges everything into the first element, so a single element needs neither a merge nor a
// thread.
TProjectVocabulary TProjectVocabulary::FromCounts(std::vector<TIdentifierCounts> counts) {
    TProjectVocabulary vocabulary;
    if (counts.empty())
        return vocabulary;
    TIdentifierCounts& all = counts.front();
    // Each thread lets go of what it has merged, so that freeing is shared too.
    auto mergeCommentWords = [&] {
        for (size_t i = 1; i < counts.size(); ++i) {
            all.MergeCommentWords(counts[i]);
            // The returned map is discarded at once, which frees it on the thread that merged it.
            counts[i].TakeCommentWords();
        }
    };
    std::vector<std::thread> commentWords;
    // When TryStartThread returns false, the same merge runs here before the identifiers are
    // handled.
    if (counts.size() > 1 && !TryStartThread(commentWords, mergeCommentWords))
        mergeCommentWords();
    for (size_t i = 1; i < counts.size(); ++i) {
        all.MergeIdentifiers(counts[i]);
        counts[i].TakeCounts();
    }
    // May run before the join, because the other thread touches only the comment words.
    vocabulary.FIdentifiers = all.TakeCounts();
    vocabulary.AddParts();
    // The join has to come before the comment words are taken: until then the thread may still be
    // writing to them, and it uses the local counts by reference.
    for (std::thread& thread : commentWords)
        thread.join();
    vocabulary.FCommentWords = all.TakeCommentWords();
    return vocabulary;
}

void TProjectVocabulary::AddParts() {
    TIdentifierCounts::TCounts partCounts;
    partCounts.reserve(FIdentifiers.size());
    std::string lower;
    for (const auto& entry : FIdentifiers) {
        const auto count = entry.second;
        // A part weighs as much as its identifier occurs: SYS_GPS and GpsTime used once each give
        // "gps" 2, and so does GpsTime used twice.
        ForEachIdentifierPart(entry.first, [&](std::string_view part) {
            lower.assign(part);
            for (char& c : lower)
                c = static_cast<char>(c | 0x20);
            const auto found = partCounts.find(lower);
            if (found != partCounts.end())
                found->second += count;
            else
                partCounts.emplace(lower, count);
        });
    }
    FCount = static_cast<int>(FIdentifiers.size());
    for (const auto& [part, count] : partCounts) {
        if (count < 2)
            continue;
        FParts.insert(part);
        // A part spelled exactly like an identifier is already in the count. With gps and GpsTime
        // used once each, "gps" reaches 2 but the total stays 2.
        if (!FIdentifiers.contains(part))
            ++FCount;
    }
}

bool TProjectVocabulary::Knows(std::string_view word) const {
    return FIdentifiers.contains(word) || FParts.contains(AsciiLower(word));
}

// Words under three letters are never stored, so they give false here however often they occur.
bool TProjectVocabulary::IsCommentHabit(std::string_view word) const {
    const auto found = FCommentWords.find(AsciiLower(word));
    return found != FCommentWords.end() && found->second >= 3;
}

// Whole identifiers are not looked up: one used once in code counts for Knows, but not here unless
// a comment or a repeated part has it.
bool TProjectVocabulary::Writes(std::string_view word) const {
    const std::string lower = AsciiLower(word);
    return FCommentWords.contains(lower) || FParts.contains(lower);
}

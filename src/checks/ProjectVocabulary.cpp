#include "checks/ProjectVocabulary.h"

#include "checks/SrcScan.h"
#include "core/TextUtil.h"

namespace {

bool IsNameByte(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// A part ends before an upper-case letter that follows a lower-case one (ReadRinex), and
// before the last capital of a run that goes on in lower case (HTMLParser).
bool StartsPart(std::string_view s, size_t pos) {
    if (!IsAsciiUpper(s[pos]) || pos == 0)
        return false;
    return IsAsciiLower(s[pos - 1]) ||
           (IsAsciiUpper(s[pos - 1]) && pos + 1 < s.size() && IsAsciiLower(s[pos + 1]));
}

template <typename TOnPart> void SplitIdentifier(std::string_view identifier, TOnPart onPart) {
    size_t start = 0;
    auto finish = [&](size_t end) {
        if (end >= start + 2)
            onPart(identifier.substr(start, end - start));
    };
    for (size_t pos = 0; pos < identifier.size(); ++pos) {
        const char c = identifier[pos];
        if (!IsAsciiLetter(c)) {
            finish(pos);
            start = pos + 1;
        } else if (StartsPart(identifier, pos)) {
            finish(pos);
            start = pos;
        }
    }
    finish(identifier.size());
}

// The names after object, inherited and inline: "object btnOpen: TButton", "inherited
// frmBase: TfrmBase", "object TPanel" (no name), "object Item [2]: TItem".
void AddObjectLine(std::string_view line, TIdentifierCounts& counts) {
    size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string_view::npos)
        return;
    line.remove_prefix(pos);
    bool objectLine = false;
    for (const std::string_view keyword : {"object ", "inherited ", "inline "})
        if (StartsWithAsciiNoCase(line, keyword)) {
            line.remove_prefix(keyword.size());
            objectLine = true;
            break;
        }
    if (!objectLine)
        return;
    ForEachRun(line, IsNameByte, [&counts](std::string_view name) {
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
    ForEachCodeIdentifier(
        text, [this](std::string_view identifier) { Add(identifier); }, &onComment);
}

// Runs of ASCII letters and apostrophes, without a final "'s"; shorter words are not spelled
// anyway.
void TIdentifierCounts::AddCommentWords(std::string_view comment) {
    auto isWordByte = [](char c) { return IsAsciiLetter(c) || c == '\''; };
    std::string word;
    ForEachRun(comment, isWordByte, [&](std::string_view run) {
        if (run.ends_with("'s"))
            run.remove_suffix(2);
        if (run.size() < 3)
            return;
        word.assign(run);
        for (char& c : word)
            c = static_cast<char>(c | 0x20);
        ++FCommentWords[word];
    });
}

void TIdentifierCounts::AddForm(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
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
    for (const auto& [identifier, count] : other.FCounts)
        Add(identifier, count);
    for (const auto& [word, count] : other.FCommentWords)
        FCommentWords[word] += count;
}

TProjectVocabulary::TProjectVocabulary(TIdentifierCounts counts)
    : FCommentWords(counts.TakeCommentWords()), FIdentifiers(counts.TakeCounts()) {
    TIdentifierCounts::TCounts partCounts;
    partCounts.reserve(FIdentifiers.size());
    std::string lower;
    for (const auto& entry : FIdentifiers) {
        const auto count = entry.second;
        SplitIdentifier(entry.first, [&](std::string_view part) {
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
        if (!FIdentifiers.contains(part))
            ++FCount;
    }
}

bool TProjectVocabulary::Knows(std::string_view word) const {
    return FIdentifiers.contains(word) || FParts.contains(AsciiLower(word));
}

bool TProjectVocabulary::IsCommentHabit(std::string_view word) const {
    const auto found = FCommentWords.find(AsciiLower(word));
    return found != FCommentWords.end() && found->second >= 3;
}

bool TProjectVocabulary::Writes(std::string_view word) const {
    const std::string lower = AsciiLower(word);
    return FCommentWords.contains(lower) || FParts.contains(lower);
}

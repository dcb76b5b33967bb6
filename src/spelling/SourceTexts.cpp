#include "spelling/SourceTexts.h"

#include "core/TextUtil.h"
#include "spelling/Words.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {
// Code sets captions too: "Video So&und" is "Video Sound", while "Save && quit" keeps its
// ampersand.
std::string WithoutAcceleratorsInWords(const std::string& text) {
    if (text.find('&') == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const bool accelerator = text[pos] == '&' && pos + 1 < text.size() &&
                                 IsAsciiLetter(text[pos + 1]) && (pos == 0 || text[pos - 1] != '&');
        if (!accelerator)
            result += text[pos];
    }
    return result;
}

// The offset in text of its byte at offset of WithoutAcceleratorsInWords(text).
size_t OffsetWithAcceleratorsInWords(std::string_view text, size_t offset) {
    size_t kept = 0;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const bool accelerator = text[pos] == '&' && pos + 1 < text.size() &&
                                 IsAsciiLetter(text[pos + 1]) && (pos == 0 || text[pos - 1] != '&');
        if (!accelerator && kept++ == offset)
            return pos;
    }
    return text.size();
}

// Places the words of a source fragment: raw is the fragment as the source writes it, on line. A
// literal continued with a backslash keeps the line it starts on, and a word on a later line
// takes the column where the literal's text starts. A comment line may hold thousands of
// unknown words, asked in the order they stand: each costs the way from the one before.
class TSourcePlacer {
public:
    TSourcePlacer(std::string_view source, std::string_view raw, int64_t line)
        : FColumns(source), FStart(static_cast<size_t>(raw.data() - source.data())),
          FFirstLineEnd(raw.find('\n')), FLine(line) {}

    TTextPlace Place(size_t offset) {
        const bool sameLine = FFirstLineEnd == std::string_view::npos || offset <= FFirstLineEnd;
        return {FLine, FColumns.ColumnAt(sameLine ? FStart + offset : FStart)};
    }

private:
    TColumnCounter FColumns;
    size_t FStart;
    size_t FFirstLineEnd;
    int64_t FLine;
};
// Lines a version control system writes into a file: keyword expansions ($Id: ... $,
// $Log: ... $) and the revision lines of a log ("Revision 1.23  1996/09/27 23:40:07  user").
bool IsVersionControlLine(std::string_view text) {
    for (const std::string_view keyword : {"$Id:", "$Header:", "$Log:", "$Author:", "$Revision:",
                                           "$Date:", "$Source:", "$Locker:", "$RCSfile:"})
        if (text.find(keyword) != std::string_view::npos)
            return true;
    const std::string trimmed = TrimControl(text);
    const size_t start = trimmed.find_first_not_of("* \t");
    if (start == std::string::npos || trimmed.compare(start, 9, "Revision ") != 0)
        return false;
    const size_t number = start + 9;
    return number < trimmed.size() && trimmed[number] >= '0' && trimmed[number] <= '9' &&
           trimmed.find('/', number) != std::string::npos &&
           trimmed.find(':', number) != std::string::npos;
}

constexpr std::string_view SuppressionPrefix = "quillmark:";
constexpr std::string_view IgnoreLineMark = "quillmark:ignore-line";
constexpr std::string_view IgnoreNextLineMark = "quillmark:ignore-next-line";
constexpr std::string_view WordsMark = "quillmark:words";
constexpr std::array<std::string_view, 3> CommentMarks = {"//", "/*", "*/"};

// One source file's texts, fragment by fragment in text order. Comment lines that follow
// each other are one comment, whose language is judged as a whole; suppression comments take
// effect where they stand.
class TSourceWalk {
public:
    // The comments are spelled when spellComments; their suppressions take effect either way.
    TSourceWalk(std::string_view source, const TSourceTextEvents& events, bool spellComments)
        : FSource(source), FEvents(events), FSpellComments(spellComments) {}

    // raw is the fragment as the source writes it, a view into source.
    void Fragment(TTextKind kind, int64_t line, std::string text, std::string_view raw) {
        const bool suppression =
            kind == tkComment && text.find(SuppressionPrefix) != std::string::npos;
        const bool continuesComment = kind == tkComment && ContinuesComment(line, raw);
        // The comment before a suppression is spelled without it.
        if (!continuesComment || suppression)
            FlushComment();
        if (suppression && TakeSuppression(line, text))
            return;
        if (kind == tkStringLiteral)
            Literal(line, text, raw);
        else if (FSpellComments)
            AddCommentLine(line, std::move(text), raw);
    }

    TSourceTexts Finish() {
        FlushComment();
        return std::move(FResult);
    }

private:
    // A comment's language is judged on at most this many lines at a time: enough to tell, and
    // a file that is one endless comment is not held whole.
    static constexpr size_t MaxCommentLines = 200;

    struct TCommentLine {
        int64_t Line;
        std::string Text;
        std::string_view Raw;
    };

    // Comment lines that follow each other are one comment, and so are the lines of a block
    // comment, whatever blank or version-control lines stand between them.
    bool ContinuesComment(int64_t line, std::string_view raw) const {
        if (FComment.empty() || FComment.size() >= MaxCommentLines)
            return false;
        if (FLastComment.Line + 1 >= line)
            return true;
        // Any other comment has its "//" or "/*" before it, and the block comment its "*/".
        const char* lastEnd = FLastComment.Raw.data() + FLastComment.Raw.size();
        const std::string_view between(lastEnd, static_cast<size_t>(raw.data() - lastEnd));
        return std::none_of(CommentMarks.begin(), CommentMarks.end(), [&](std::string_view mark) {
            return between.find(mark) != std::string_view::npos;
        });
    }

    void AddCommentLine(int64_t line, std::string text, std::string_view raw) {
        FLastComment = {line, raw};
        if (!IsVersionControlLine(text))
            FComment.push_back({line, std::move(text), raw});
    }

    void Literal(int64_t line, const std::string& text, std::string_view raw) {
        // A caption of one word is a word, not a machine's token, once its accelerator is out.
        std::string shown = WithoutAcceleratorsInWords(text);
        if (IsVersionControlLine(text) || IsMachineToken(shown))
            return;
        auto placer = std::make_shared<TSourcePlacer>(FSource, raw, line);
        auto placeOf = [placer, &raw, &text](size_t offset) {
            return placer->Place(
                OffsetBeforeStripping(raw, OffsetWithAcceleratorsInWords(text, offset)));
        };
        FEvents.OnText({"string literal", std::move(shown), TRule::UnknownWordInString, placeOf},
                       FFileWords);
    }

    // True when the comment held a suppression, which is then not spelled itself.
    bool TakeSuppression(int64_t line, std::string_view text) {
        const size_t mark = text.find(SuppressionPrefix);
        const std::string_view rest = text.substr(mark);
        if (rest.starts_with(IgnoreNextLineMark)) {
            FResult.IgnoredLines.insert(line + 1);
        } else if (rest.starts_with(IgnoreLineMark)) {
            FResult.IgnoredLines.insert(line);
        } else if (rest.starts_with(WordsMark)) {
            for (const std::string& entry : SplitString(rest.substr(WordsMark.size()), ' ')) {
                const std::string word = TrimControl(entry);
                if (!word.empty())
                    FFileWords.Add(word);
            }
        } else {
            return false;
        }
        return true;
    }

    void FlushComment() {
        if (FComment.empty())
            return;
        if (FEvents.IsOtherLanguage && IsOtherLanguage()) {
            ++FResult.OtherLanguageComments;
        } else {
            for (const TCommentLine& comment : FComment) {
                auto placer = std::make_shared<TSourcePlacer>(FSource, comment.Raw, comment.Line);
                auto placeOf = [placer](size_t offset) { return placer->Place(offset); };
                FEvents.OnText({"comment", comment.Text, TRule::UnknownWordInComment, placeOf},
                               FFileWords);
            }
        }
        FComment.clear();
    }

    bool IsOtherLanguage() const {
        if (FComment.size() == 1)
            return FEvents.IsOtherLanguage(FComment.front().Text);
        std::string whole;
        for (const TCommentLine& comment : FComment)
            whole += comment.Text + "\n";
        return FEvents.IsOtherLanguage(whole);
    }

    std::string_view FSource;
    const TSourceTextEvents& FEvents;
    const bool FSpellComments;
    std::vector<TCommentLine> FComment;
    // The last comment line taken, a version-control line too.
    struct {
        int64_t Line = 0;
        std::string_view Raw;
    } FLastComment;
    TWordSet FFileWords;
    TSourceTexts FResult;
};

} // namespace

TSourceTexts ForEachSourceText(std::string_view source, const TScanOptions& scan,
                               const TSourceTextEvents& events) {
    TSourceWalk walk(source, events, scan.CheckComments);
    // Suppression comments are read even when comments are not spelled.
    TScanOptions allComments = scan;
    allComments.CheckComments = true;
    ScanSource(source, allComments,
               [&](TTextKind kind, int64_t line, const std::string& fragment,
                   std::string_view raw) { walk.Fragment(kind, line, fragment, raw); });
    return walk.Finish();
}

/*
 * Checks the walk that picks the texts to be spelled out of a source. Walk runs ForEachSourceText
 * with callbacks that record each text, the words known at that moment and the comments whose
 * language was asked, and it keeps the returned result beside them. Most case tables compare one
 * part of that record: the texts, the ignored lines or the language questions. The tests of places
 * install their own callback, as they turn an offset in a text into a line and column while that
 * text is being handed on.
 */
#include "spelling/SourceTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Which comments and string literals of a source are handed on to be spelled, what the
// suppression comments do, and where a word of a text is placed. The language of a comment is
// told by a fake: three "de" make a comment foreign.

namespace {

struct TSpelled {
    std::string Context;
    std::string Text;
    bool operator==(const TSpelled&) const = default;
};

// Shows the context and the quoted text in failure messages; GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const TSpelled& s, std::ostream* os) {
    *os << s.Context << " \"" << s.Text << "\"";
}

TSpelled Comment(std::string text) {
    return {"comment", std::move(text)};
}
TSpelled Literal(std::string text) {
    return {"string literal", std::move(text)};
}

using TStrings = std::vector<std::string>;

// The record of one walk. Spelled and FileWords grow together, so entries with the same index
// belong to the same text.
struct TWalk {
    std::vector<TSpelled> Spelled;
    // The words the file's suppressions had made known when each text was handed on.
    std::vector<TStrings> FileWords;
    // The comments whose language was asked.
    TStrings Asked;
    // What the walk returns at its end: the ignored lines and the number of comments found to be
    // in another language.
    TSourceTexts Result;

    // Drops the contexts, for tests that compare the wording only.
    TStrings Texts() const {
        TStrings texts;
        for (const TSpelled& s : Spelled)
            texts.push_back(s.Text);
        return texts;
    }
};

bool HoldsThreeDe(std::string_view comment) {
    // The braces matter: with parentheses this line would declare a function instead of a stream.
    std::istringstream words{std::string(comment)};
    int count = 0;
    // Reading a word is the loop's condition as well as its step. Words are split at white space
    // and compared exactly, so "de fille de de" counts three and "De" would not count.
    for (std::string word; words >> word;)
        count += word == "de";
    return count >= 3;
}

// By default no language judge is installed, and IsOtherLanguage stays unset. The callbacks hold
// references to the local record, which is sound because they run only inside the
// ForEachSourceText call below.
TWalk Walk(std::string_view source, const TScanOptions& scan = {}, bool judgeLanguage = false) {
    TWalk walk;
    TSourceTextEvents events;
    events.OnText = [&](const TSourceText& text, const TWordSet& fileWords) {
        const bool comment = std::string_view(text.Context) == "comment";
        // The rule has to fit the context for each text, so every test that uses Walk checks this
        // pairing as well.
        EXPECT_EQ(text.Rule, comment ? TRule::UnknownWordInComment : TRule::UnknownWordInString)
            << text.Text;
        walk.Spelled.push_back({text.Context, text.Text});
        // The set grows while the walk goes on, so its items are noted for each text and not once
        // at the end.
        walk.FileWords.push_back(fileWords.Items());
    };
    if (judgeLanguage)
        events.IsOtherLanguage = [&](std::string_view comment) {
            // Noted before the answer is given, so comments judged foreign appear here although
            // their texts are never handed on.
            walk.Asked.emplace_back(comment);
            return HoldsThreeDe(comment);
        };
    walk.Result = ForEachSourceText(source, scan, events);
    return walk;
}

struct TTextsCase {
    const char* Name;
    std::string Source;
    std::vector<TSpelled> Expected;
};

// Keeps failure output short by showing the name of the case instead of its whole source.
void PrintTo(const TTextsCase& c, std::ostream* os) {
    *os << c.Name;
}

class SourceTextsSpelled : public testing::TestWithParam<TTextsCase> {};

TEST_P(SourceTextsSpelled, AreThoseAPersonWrote) {
    const TTextsCase& c = GetParam();
    const TWalk walk = Walk(c.Source);
    EXPECT_EQ(walk.Spelled, c.Expected) << c.Name;
    // No judge is installed in these cases, so no comment may be counted as foreign.
    EXPECT_EQ(walk.Result.OtherLanguageComments, 0) << c.Name;
}

// A literal without blanks passes if it reads as a capitalised word, as "Cancel" does, or as a
// list with such words, as "0:Off,1:On" does; "Value=" and "0:x,y" are dropped. "&Cancle" comes
// out as "Cancle", so the accelerator does not keep a one-word caption from being spelled.
INSTANTIATE_TEST_SUITE_P(
    Texts, SourceTextsSpelled,
    testing::Values(TTextsCase{"comments and literals in file order",
                               "// One note\nf(\"Two words\");\n/* three\n four */\n",
                               {Comment(" One note"), Literal("Two words"), Comment(" three"),
                                Comment(" four ")}},
                    TTextsCase{"every line of a block comment that starts after code",
                               "x = 1; /* the count of\n   itmes */\n",
                               {Comment(" the count of"), Comment("   itmes ")}},
                    TTextsCase{"a literal of one token that is no capitalised word is a machine's",
                               "a(\"pwsh\", \"-tadj\", \"rsa-sha2-512\", \"Value=\", \"Cancel\", "
                               "\"Recieved.\", \"two words\", \"0:Off,1:On\", \"0:x,y\");\n",
                               {Literal("Cancel"), Literal("Recieved."), Literal("two words"),
                                Literal("0:Off,1:On")}},
                    TTextsCase{"accelerators leave literals, a doubled ampersand stays",
                               "a(\"So&und and &Fille\", \"Save && quit\");\n",
                               {Literal("Sound and Fille"), Literal("Save && quit")}},
                    TTextsCase{"a caption of one word with its accelerator is spelled",
                               "btn->Caption = \"&Cancle\";\nlbl->Caption = \"Sa&vd\";\n",
                               {Literal("Cancle"), Literal("Savd")}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A line holding a keyword expansion is dropped whole, including the words "Last change:" before
// it. A revision line is dropped for its number and date, so " Revision 2 of the plan" stays. In
// the $Log$ comment only those lines go, and the sentence written below them is still spelled.
INSTANTIATE_TEST_SUITE_P(
    VersionControl, SourceTextsSpelled,
    testing::Values(TTextsCase{"keyword expansions and revision lines of comments",
                               "// $Id: a.cpp,v 1.2 2001/01/01 12:00:00 jsmith Exp $\n"
                               "/* $Log: a.cpp,v $\n"
                               " * Revision 1.23  1996/09/27 23:40:07  jsmith\n"
                               " * Fixed teh bug\n"
                               " */\n"
                               "// Last change: $Date: 2001/01/01 $\n"
                               "\n"
                               "// Revision 2 of the plan\n",
                               {Comment(" * Fixed teh bug"), Comment(" Revision 2 of the plan")}},
                    TTextsCase{"the keyword expansion of a literal",
                               "static const char rcsid[] =\n"
                               "    \"$Id: a.cpp,v 1.2 2001/01/01 12:00:00 jsmith Exp $\";\n",
                               {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A known mark takes the whole comment out of spelling, including words before the mark, such as
// fille in the second line. A mark that is not known leaves the comment an ordinary text, and so
// does a mark inside a literal.
INSTANTIATE_TEST_SUITE_P(
    Suppressions, SourceTextsSpelled,
    testing::Values(TTextsCase{"a comment holding a suppression is not spelled",
                               "// quillmark:ignore-next-line tekst\n"
                               "x = 1; // fille quillmark:ignore-line\n"
                               "/* quillmark:words wordz */\n",
                               {}},
                    TTextsCase{"an unknown mark is no suppression",
                               "// quillmark:unknown tekst\n",
                               {Comment(" quillmark:unknown tekst")}},
                    TTextsCase{"a literal never suppresses",
                               "s = \"quillmark:ignore-line tekst\";\n",
                               {Literal("quillmark:ignore-line tekst")}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct TIgnoredLinesCase {
    const char* Name;
    std::string Source;
    // False turns off the spelling of comments, which must not turn off the marks they hold.
    bool CheckComments;
    // Line numbers start at 1.
    std::set<int64_t> Expected;
};

void PrintTo(const TIgnoredLinesCase& c, std::ostream* os) {
    *os << c.Name;
}

class SourceTextsIgnoredLines : public testing::TestWithParam<TIgnoredLinesCase> {};

TEST_P(SourceTextsIgnoredLines, AreWhereTheSuppressionsSay) {
    const TIgnoredLinesCase& c = GetParam();
    TScanOptions scan;
    scan.CheckComments = c.CheckComments;
    EXPECT_EQ(Walk(c.Source, scan).Result.IgnoredLines, c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, SourceTextsIgnoredLines,
    testing::Values(
        TIgnoredLinesCase{
            "ignore-line after code", "a;\nx = \"fille\"; // quillmark:ignore-line\n", true, {2}},
        TIgnoredLinesCase{
            "ignore-next-line", "// quillmark:ignore-next-line\nx = \"fille\";\n", true, {2}},
        TIgnoredLinesCase{"on a later line of a block comment",
                          "/* one\n   quillmark:ignore-line */\n",
                          true,
                          {2}},
        TIgnoredLinesCase{"several",
                          "x = \"fille\"; // quillmark:ignore-line\n"
                          "/* quillmark:ignore-next-line */\n"
                          "x = \"fille\";\n"
                          "// quillmark:ignore-next-line\n",
                          true,
                          {1, 3, 5}},
        TIgnoredLinesCase{"the mark in a literal", "x = \"quillmark:ignore-line\";\n", true, {}},
        TIgnoredLinesCase{"a suppression works while comments are not spelled",
                          "x = \"fille\"; // quillmark:ignore-line\n"
                          "// quillmark:ignore-next-line\n"
                          "x = \"fille\";\n",
                          false,
                          {1, 3}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Words are known from the suppression on to the end of the file, in any letter case.
TEST(SourceTexts, SuppressedWordsAreKnownForTheRestOfTheFile) {
    // The first comment comes before any suppression and sees no words, the literal sees two, and
    // the last comment sees three. The words keep their spelling and the order in which they were
    // added. Several blanks between words are allowed, and the comment's closing marker does not
    // become part of tekst.
    const TWalk walk = Walk("// one fille\n"
                            "// quillmark:words Fille  wordz\n"
                            "s = \"Two fille\";\n"
                            "/* quillmark:words tekst*/\n"
                            "// end\n");
    EXPECT_EQ(walk.Texts(), (TStrings{" one fille", "Two fille", " end"}));
    EXPECT_EQ(walk.FileWords,
              (std::vector<TStrings>{{}, {"Fille", "wordz"}, {"Fille", "wordz", "tekst"}}));

    TStrings seen;
    TSourceTextEvents events;
    events.OnText = [&](const TSourceText&, const TWordSet& fileWords) {
        EXPECT_TRUE(fileWords.Contains("FILLE"));
        // A known word does not make its beginning known.
        EXPECT_FALSE(fileWords.Contains("fill"));
        seen.push_back("text");
    };
    ForEachSourceText("// quillmark:words fille\n// one\n", {}, events);
    // The expectations in the callback count for nothing if it never runs, so the number of calls
    // is checked too.
    EXPECT_EQ(seen.size(), 1u);
}

// Comments that are not spelled still hold suppressions.
TEST(SourceTexts, SuppressedWordsAreKnownWhileCommentsAreNotSpelled) {
    TScanOptions scan;
    scan.CheckComments = false;
    // A judge is installed here, but comments that are not spelled need no judging, so it must not
    // be asked. The literal still sees the word from the suppression above it.
    const TWalk walk =
        Walk("// one fille\n// quillmark:words fille\ns = \"Two fille\";\n// end\n", scan, true);
    EXPECT_EQ(walk.Spelled, (std::vector<TSpelled>{Literal("Two fille")}));
    EXPECT_EQ(walk.FileWords, (std::vector<TStrings>{{"fille"}}));
    EXPECT_TRUE(walk.Asked.empty());
}

// A comment whose language is judged: a block comment, or comment lines that follow each other.
struct TLanguageCase {
    const char* Name;
    std::string Source;
    // The exact strings given to the judge, in order, with the lines of one comment joined.
    TStrings Asked;
    // The texts handed on; a comment judged foreign adds none of its lines.
    TStrings Spelled;
    // Counts whole comments, not lines.
    int OtherLanguage;
};

void PrintTo(const TLanguageCase& c, std::ostream* os) {
    *os << c.Name;
}

class SourceTextsLanguage : public testing::TestWithParam<TLanguageCase> {};

TEST_P(SourceTextsLanguage, IsJudgedOnTheWholeComment) {
    const TLanguageCase& c = GetParam();
    const TWalk walk = Walk(c.Source, {}, true);
    EXPECT_EQ(walk.Asked, c.Asked) << c.Name;
    EXPECT_EQ(walk.Texts(), c.Spelled) << c.Name;
    EXPECT_EQ(walk.Result.OtherLanguageComments, c.OtherLanguage) << c.Name;
}

// The sources are built so that the number of "de" shows what was joined. " de de" and " de tellr"
// hold three together but only two and one apart, so the verdict changes with the grouping. A
// comment of one line is asked without a line end; in a longer one each line gets its own. Blank
// lines and keyword expansions inside a comment are left out of the question but do not split it,
// whereas a blank line between comments, a literal or a suppression does.
INSTANTIATE_TEST_SUITE_P(
    Comments, SourceTextsLanguage,
    testing::Values(
        TLanguageCase{
            "one line, without a line end", "// de fille de de\n", {" de fille de de"}, {}, 1},
        TLanguageCase{"line comments that follow each other",
                      "// de fille\n// de tellr de\n",
                      {" de fille\n de tellr de\n"},
                      {},
                      1},
        TLanguageCase{"comments after code on lines that follow each other",
                      "a; // de de\nb; // de tellr\n",
                      {" de de\n de tellr\n"},
                      {},
                      1},
        TLanguageCase{"lines apart are judged apart",
                      "// de de fille\n\n// de tellr\n",
                      {" de de fille", " de tellr"},
                      {" de de fille", " de tellr"},
                      0},
        TLanguageCase{"a block comment",
                      "/* de fille\n   de tellr de */\n",
                      {" de fille\n   de tellr de \n"},
                      {},
                      1},
        TLanguageCase{"a block comment with a blank line inside",
                      "/* de fille de\n\n   de tellr */\n",
                      {" de fille de\n   de tellr \n"},
                      {},
                      1},
        TLanguageCase{"a version-control line inside",
                      "/* de fille de\n $Id: a.cpp,v 1.2 $\n   de tellr */\n\n"
                      "// de de\n// $Id: b.cpp,v 1.3 $\n// de tellr\n",
                      {" de fille de\n   de tellr \n", " de de\n de tellr\n"},
                      {},
                      2},
        TLanguageCase{"block comments apart are judged apart",
                      "/* de de fille */\n\n/* de tellr */\n",
                      {" de de fille ", " de tellr "},
                      {" de de fille ", " de tellr "},
                      0},
        TLanguageCase{"a literal ends a comment",
                      "// de de\nf(\"Two words\"); // de tellr\n",
                      {" de de", " de tellr"},
                      {" de de", "Two words", " de tellr"},
                      0},
        TLanguageCase{"a suppression ends a comment",
                      "// de fille de de\n// quillmark:words tellr\n// de tellr de de\n",
                      {" de fille de de", " de tellr de de"},
                      {},
                      2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The same words that are foreign under the fake judge are spelled line by line when no judge is
// set.
TEST(SourceTexts, WithoutALanguageJudgeEveryCommentIsSpelled) {
    const TWalk walk = Walk("// de fille de de\n/* de\n de de */\n");
    EXPECT_EQ(walk.Texts(), (TStrings{" de fille de de", " de", " de de "}));
    EXPECT_EQ(walk.Result.OtherLanguageComments, 0);
}

// A file that is one endless comment is judged in pieces, and each line spelled once.
TEST(SourceTexts, ALongCommentIsJudgedInPieces) {
    std::string source;
    for (int i = 0; i < 450; ++i)
        source += "// line\n";
    const TWalk walk = Walk(source, {}, true);
    std::vector<size_t> lines;
    for (const std::string& comment : walk.Asked)
        lines.push_back(static_cast<size_t>(std::count(comment.begin(), comment.end(), '\n')));
    EXPECT_EQ(lines, (std::vector<size_t>{200, 200, 50}));
    // Cutting the comment into pieces must neither lose a line nor hand one on twice.
    EXPECT_EQ(walk.Spelled.size(), 450u);
}

// Where the first text holding word places it: the line the text starts on, and the column of
// the word there, in code points, as the source writes it; a word on a later line of a continued
// literal takes the column where the literal's text starts.
struct TPlaceCase {
    const char* Name;
    std::string Source;
    // Searched for in the text as handed on, that is, after accelerators and escapes have been
    // taken out.
    std::string Word;
    int64_t Line;
    // Starts at 1.
    int Column;
};

void PrintTo(const TPlaceCase& c, std::ostream* os) {
    *os << c.Name;
}

class SourceTextsPlaces : public testing::TestWithParam<TPlaceCase> {};

TEST_P(SourceTextsPlaces, ShowWhereTheSourceWritesTheWord) {
    const TPlaceCase& c = GetParam();
    bool found = false;
    TSourceTextEvents events;
    events.OnText = [&](const TSourceText& text, const TWordSet&) {
        const size_t offset = text.Text.find(c.Word);
        // Only the first text that holds the word is placed; later ones are passed over.
        if (found || offset == std::string::npos)
            return;
        found = true;
        // The offset belongs to the cleaned text, and PlaceOf has to lead it back to the place in
        // the source.
        const TTextPlace place = text.PlaceOf(offset);
        EXPECT_EQ(place.Line, c.Line) << c.Name;
        EXPECT_EQ(place.Column, c.Column) << c.Name;
    };
    ForEachSourceText(c.Source, {}, events);
    // Without this a case whose word turns up in no text would pass without having checked a
    // place.
    EXPECT_TRUE(found) << c.Name;
}

// Ä and Ö take two bytes each but count as one column each, so fille stands at 14; counted in
// bytes it would be 16. In the second case the tab counts as one column, which puts fille at 7.
INSTANTIATE_TEST_SUITE_P(
    Comments, SourceTextsPlaces,
    testing::Values(TPlaceCase{"after code and letters of several bytes",
                               "x = 1; // \xC3\x84\xC3\x96 fille\n", "fille", 1, 14},
                    TPlaceCase{"on a later line of a block comment",
                               "a;\n/* one\n\tmore fille */\n", "fille", 3, 7}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Columns count what the source writes, not what is left of it. In the first case the quote is at
// 7, "%-5d" fills 8 to 11, "\t" 12 and 13, "one" and a blank 14 to 17, and the escaped quote 18
// and 19, so fille starts at 20. For "&Fille" the ampersand is at 11 and the word is placed at 12,
// its first letter.
INSTANTIATE_TEST_SUITE_P(
    Literals, SourceTextsPlaces,
    testing::Values(
        TPlaceCase{"after a format specifier and escapes", "  s = \"%-5d\\tone \\\"fille\\\"\";\n",
                   "fille", 1, 20},
        TPlaceCase{"after an accelerator", "s = \"So&und fille\";\n", "fille", 1, 13},
        TPlaceCase{"a word with its accelerator stands at its first letter",
                   "s = \"Open &Fille now\";\n", "Fille", 1, 12},
        TPlaceCase{"after an escaped backslash", "s = \"C:\\\\Data fille\";\n", "fille", 1, 15},
        TPlaceCase{"the second literal of a line", "f(\"one\", \"Two fille\");\n", "fille", 1, 15},
        TPlaceCase{"on a later line of a continued literal", "x = \"one \\\nfille\";\n", "fille", 1,
                   6}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace

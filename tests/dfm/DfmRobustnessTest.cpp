/*
 * Feeds the parser extreme and broken input and checks that it either builds a tree or throws
 * EDfmParseError with a line inside the text. ParseOutcome is the common gate for that: it checks
 * the error's line and message, and the tests compare its result or only rely on its checks.
 * Covered are the nesting limit, the freeing of very deep trees, cut and mutated forms, oversized
 * numbers and tokens of about 200 MB.
 */
#include "dfm/DfmParser.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

std::string Repeat(std::string_view part, size_t count) {
    std::string result;
    result.reserve(part.size() * count);
    for (size_t i = 0; i < count; ++i)
        result += part;
    return result;
}

std::string Fixture(const std::string& name) {
    return ReadTestFile(std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/" + name);
}

// A final line break counts as opening one more line, in step with the parser, which reports the
// end of such a text on that line.
int LineCount(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Parses text and returns the error message, "" when it parses. Any failure other than a parse
// error, and any error line outside the text, fails the test.
std::string ParseOutcome(std::string_view text) {
    try {
        ParseDfm(text);
        // An empty result can't be confused with an error, whose message has to start with "line
        // N: ".
        return "";
    } catch (const EDfmParseError& e) {
        EXPECT_GE(e.Line, 1);
        EXPECT_LE(e.Line, LineCount(text));
        EXPECT_TRUE(std::string(e.what()).starts_with("line " + std::to_string(e.Line) + ": "))
            << e.what();
        return e.what();
    }
}

TEST(DfmDepth, ObjectsNestUpToTheLimit) {
    const auto root = ParseDfm(Repeat("object A: T\n", 1000) + Repeat("end\n", 1000));
    int depth = 0;
    // Counts the steps down from the synthetic root, which is itself not a level.
    for (const TDfmObject* node = root.get(); !node->Children.empty();
         node = node->Children[0].get())
        ++depth;
    EXPECT_EQ(depth, 1000);
    EXPECT_EQ(ParseOutcome(Repeat("object A: T\n", 1001) + Repeat("end\n", 1001)),
              "line 1001: nesting too deep");
}

TEST(DfmDepth, AMillionLevelsOfObjectsOrItemsStopAtTheLimit) {
    EXPECT_EQ(ParseOutcome(Repeat("object A: T\n", 1000000) + Repeat("end\n", 1000000)),
              "line 1001: nesting too deep");
    EXPECT_EQ(ParseOutcome("object A: T\n" + Repeat("Cols = <item\n", 1000000)),
              "line 1001: nesting too deep");
    EXPECT_EQ(ParseOutcome(Repeat("inherited A\nCols = < item\n", 500000)),
              "line 1001: nesting too deep");
}

TEST(DfmDepth, AMillionLevelTreeIsFreedWithoutRecursion) {
    auto root = std::make_unique<TDfmObject>();
    TDfmObject* node = root.get();
    for (int i = 0; i < 1000000; ++i) {
        node->Children.push_back(std::make_unique<TDfmObject>());
        // Parent is set by hand because the count below climbs back from the deepest node through
        // it.
        node->Children.back()->Parent = node;
        node = node->Children.back().get();
    }
    int depth = 0;
    for (; node->Parent; node = node->Parent)
        ++depth;
    EXPECT_EQ(depth, 1000000);
    root.reset(); // a recursive destructor overflows the stack here
}

TEST(DfmBadInput, EveryCutOfAFormFailsCleanlyUntilTheFinalEnd) {
    for (const char* name : {"options_dialog.dfm", "customers.dfm", "order_edit.dfm"}) {
        const std::string text = Fixture(name);
        // The offset just past the last "end". A shorter cut leaves the form open and must fail;
        // from here on it is closed and must parse.
        const size_t finalEnd = text.rfind("end") + 3;
        for (size_t length = 0; length < text.size(); ++length) {
            const std::string outcome = ParseOutcome(std::string_view(text).substr(0, length));
            if (length < finalEnd)
                EXPECT_NE(outcome, "") << name << " cut at " << length;
            else
                EXPECT_EQ(outcome, "") << name << " cut at " << length;
        }
    }
}

TEST(DfmBadInput, RandomBytesAndMutatedFormsNeverCrash) {
    // The fixed seed repeats the same inputs on each run with the same standard library.
    std::mt19937 random(20240611);
    const std::string alphabet = "object end item inherited inline = : ( ) [ ] < > + , { } ' ' # $ "
                                 "- 1 9 E e . A z _ \n \r \t \xEF\xBB\xBF \xD0\x90 \x80 \xFF";
    // Gives 0 to n - 1, so n must not be 0, for which n - 1 would wrap around.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const size_t length = pick(200);
        for (size_t i = 0; i < length; ++i)
            text += pick(4) == 0 ? static_cast<char>(pick(256)) : alphabet[pick(alphabet.size())];
        // The result is dropped on purpose: the checks inside ParseOutcome are the test.
        ParseOutcome(text);
    }
    const std::string form = Fixture("customers.dfm");
    for (int round = 0; round < 300; ++round) {
        std::string text = form;
        for (int edit = 0; edit < 4; ++edit) {
            const size_t at = pick(text.size());
            switch (pick(3)) {
            case 0:
                text[at] = alphabet[pick(alphabet.size())];
                break;
            case 1:
                text.insert(at, 1, static_cast<char>(pick(256)));
                break;
            default:
                // The position is inside the text, and erase stops at its end when fewer
                // characters are left.
                text.erase(at, 1 + pick(20));
                break;
            }
        }
        ParseOutcome(text);
    }
}

TEST(DfmBadInput, NumbersBeyond64BitsAreKeptAsWrittenAndReadAsTheDefault) {
    const std::string digits = Repeat("9", 5000);
    const auto root =
        ParseDfm("object F: T\n  Left = " + digits + "\n  Caption = #" + digits + "'!'\nend");
    const TDfmObject& form = *root->Children.at(0);
    EXPECT_EQ(form.GetStr("Left", ""), digits);
    EXPECT_EQ(form.GetInt("Left", 7), 7);
    // The character code is too large and becomes "?", and the string goes on after it.
    EXPECT_EQ(form.GetStr("Caption", ""), "?!");
}

TEST(DfmBadInput, HugeUnclosedTokensRunToTheEnd) {
    const size_t size = 200u << 20;
    {
        const std::string text = "object F: T\n  Caption = '" + std::string(size, 'a');
        // With no line break after the quote, the string runs to the end of the text, and the
        // error is the missing "end" rather than an unterminated string.
        EXPECT_EQ(ParseOutcome(text), "line 2: unexpected end of file (missing \"end\")");
    }
    {
        const std::string text =
            "object F: T\n  Data = {" + Repeat("0123456789ABCDEF\n", size / 17);
        EXPECT_EQ(ParseOutcome(text), "line " + std::to_string(LineCount(text)) +
                                          ": unexpected end of file (missing \"end\")");
    }
}

} // namespace

#include "cli/WordTally.h"

#include <gtest/gtest.h>

namespace {

TFinding Unknown(const std::string& word, const std::string& file, int line) {
    TFinding finding;
    finding.Category = fcSpelling;
    finding.Word = word;
    finding.FileName = file;
    finding.Line = line;
    return finding;
}

std::string ListText(const TWordTally& tally) {
    std::string text;
    for (const TWordEntry& entry : tally.MostFrequentFirst())
        text += WordLine(entry);
    return text;
}

TEST(WordTally, MostFrequentFirstThenAlphabeticalEachWithItsFirstPlace) {
    TWordTally tally;
    for (const TFinding& finding : {
             Unknown("mesaage", "/p/a.cpp", 4),
             Unknown("zlib", "/p/a.cpp", 7),
             Unknown("Mesaage", "/p/b.cpp", 1),
             Unknown("", "/p/Main.dfm", 3),
             Unknown("ptrlen", "/p/b.cpp", 9),
             Unknown("Ärger", "/p/c.cpp", 2),
             Unknown("ärger", "/p/c.cpp", 5),
             Unknown("bufchain", "/p/c.cpp", 8),
             Unknown("MESAAGE", "/p/c.cpp", 12),
         })
        tally.Add(finding);
    EXPECT_EQ(ListText(tally), "3 mesaage /p/a.cpp(4)\n"
                               "2 Ärger /p/c.cpp(2)\n"
                               "1 bufchain /p/c.cpp(8)\n"
                               "1 ptrlen /p/b.cpp(9)\n"
                               "1 zlib /p/a.cpp(7)\n");
}

TEST(WordTally, ControlCharactersCannotBreakALine) {
    TWordTally tally;
    EXPECT_TRUE(tally.Empty());
    tally.Add(Unknown("w\x1b[2Jord", "/p/a\nb.cpp", 1));
    EXPECT_EQ(ListText(tally), "1 w\\x1b[2Jord /p/a\\x0ab.cpp(1)\n");
}

} // namespace

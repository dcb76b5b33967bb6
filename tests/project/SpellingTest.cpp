#include "TestUtil.h"
#include "core/Settings.h"
#include "project/ProjectCheck.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs each test inside a folder whose dict/ holds a tiny English dictionary, so the checker
// finds it through the current folder.
class SpellingTest : public ::testing::Test {
protected:
    void SetUp() override {
        FOldDir = fs::current_path();
        WriteTestFile(FDir / "dict/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        WriteTestFile(FDir / "dict/en_US.dic",
                      "12\nopen\nfile\nthe\nand\nmore\ntext\nsave\none\ntwo\nthree\nwords\nhere\n");
        fs::current_path(FDir.Path());
        AppSettings = TAppSettings(FDir / "settings.cfg");
    }
    void TearDown() override {
        fs::current_path(FOldDir);
        AppSettings = TAppSettings();
    }

    std::vector<std::string> Words() const {
        std::vector<std::string> words;
        for (int i = 0; i < FChecker.Findings.Count(); ++i)
            words.push_back(FChecker.Findings.Items(i).Word);
        return words;
    }
    const TFinding& Finding(int i) const { return FChecker.Findings.Items(i); }

    fs::path FOldDir;
    TTempDir FDir;
    TProjectChecker FChecker;
};

TEST_F(SpellingTest, SourceCommentsAndLiteralsGiveOneFindingPerWordAndText) {
    WriteTestFile(FDir / "a.cpp", "// open the fille and the fille\n"
                                  "/* more\n   wordz here */\n"
                                  "const char* s = \"save the fille\";\n");
    FChecker.Run({FDir / "a.cpp"}, false, true);
    ASSERT_EQ(Words(), (std::vector<std::string>{"fille", "wordz", "fille"}));
    EXPECT_EQ(Finding(0).Line, 1);
    EXPECT_EQ(Finding(0).Context, "comment");
    EXPECT_EQ(Finding(0).Message, "Unknown word \"fille\"");
    EXPECT_EQ(Finding(0).Details, "Text: open the fille and the fille");
    EXPECT_EQ(Finding(1).Line, 3);
    EXPECT_EQ(Finding(2).Line, 4);
    EXPECT_EQ(Finding(2).Context, "string literal");
    EXPECT_EQ(Finding(2).Category, fcSpelling);
    EXPECT_EQ(Finding(2).Severity, fsWarning);
}

TEST_F(SpellingTest, ShownTextIsCutAfter120CodePoints) {
    std::string exact = "zzzz";
    for (int i = 0; i < 23; ++i)
        exact += " open";
    exact += "!";
    ASSERT_EQ(exact.size(), 120u);
    const std::string longer = exact + "\xC3\xA9";
    FChecker.PrepareSpelling();
    FChecker.SpellText("f", 1, "c", exact);
    FChecker.SpellText("f", 2, "c", "\r\n" + longer + "\r\n");
    ASSERT_EQ(Words(), (std::vector<std::string>{"zzzz", "zzzz"}));
    EXPECT_EQ(Finding(0).Details, "Text: " + exact);
    EXPECT_EQ(Finding(1).Details, "Text: " + longer.substr(0, 117) + "...");
}

TEST_F(SpellingTest, FormTextsAreSpelledByPropertyWithTheirOwnLines) {
    WriteTestFile(FDir / "f.dfm", "object F: TForm\n"
                                  "  object btnOpen: TButton\n"
                                  "    caption = '&Open fille'\n"
                                  "    Name = 'Nmae'\n"
                                  "  end\n"
                                  "  object lb: TListBox\n"
                                  "    Items.Strings = (\n"
                                  "      'one'\n"
                                  "      'twoo'\n"
                                  "      'thre')\n"
                                  "  end\n"
                                  "end\n");
    FChecker.Run({FDir / "f.dfm"}, false, true);
    ASSERT_EQ(Words(), (std::vector<std::string>{"fille", "twoo", "thre"}));
    EXPECT_EQ(Finding(0).Context, "btnOpen.caption");
    EXPECT_EQ(Finding(0).Line, 3);
    EXPECT_EQ(Finding(0).Details, "Text: Open fille");
    EXPECT_EQ(Finding(1).Context, "lb.Items.Strings");
    EXPECT_EQ(Finding(1).Line, 9);
    EXPECT_EQ(Finding(2).Line, 10);
}

TEST_F(SpellingTest, TechnicalWordListAndIgnoreWordsJoinTheIgnoreList) {
    WriteTestFile(FDir / "dict/technical.txt", "\xEF\xBB\xBFwordz\r\n  # fille\n\n  thre \n");
    AppSettings.spelling.ignoreWords = {"Twoo"};
    WriteTestFile(FDir / "a.cpp", "// fille wordz twoo thre\n");
    FChecker.Run({FDir / "a.cpp"}, false, true);
    EXPECT_EQ(Words(), (std::vector<std::string>{"fille"}));
}

TEST_F(SpellingTest, DictionaryProblemsAreFindingsAndSpellingGoesOnWithTheRest) {
    AppSettings.spelling.languages = "en_US, de_DE";
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    FChecker.Run({FDir / "a.cpp"}, false, true);
    ASSERT_EQ(FChecker.Findings.Count(), 2);
    EXPECT_EQ(Finding(0).Context, "dictionary");
    EXPECT_EQ(Finding(0).FileName, "");
    EXPECT_EQ(Finding(0).Severity, fsError);
    EXPECT_EQ(Finding(0).Message.rfind("de_DE: Dictionary files not found: ", 0), 0u);
    EXPECT_EQ(Finding(1).Word, "fille");
}

TEST_F(SpellingTest, NoDictionaryMeansNoSpelling) {
    AppSettings.spelling.languages = "xx_XX";
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    FChecker.Run({FDir / "a.cpp"}, false, true);
    ASSERT_EQ(FChecker.Findings.Count(), 1);
    EXPECT_EQ(Finding(0).Context, "dictionary");
    EXPECT_FALSE(FChecker.SpellAvailable);
}

TEST_F(SpellingTest, UnreadableWordListEndsTheRun) {
    ASSERT_EQ(::mkfifo((FDir / "dict/technical.txt").c_str(), 0644), 0);
    EXPECT_THROW(FChecker.Run({}, false, true), std::exception);
}

TEST_F(SpellingTest, WordListThatIsAFolderCountsAsMissing) {
    fs::create_directories(FDir / "dict/technical.txt");
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    FChecker.Run({FDir / "a.cpp"}, false, true);
    EXPECT_EQ(Words(), (std::vector<std::string>{"fille"}));
}

} // namespace

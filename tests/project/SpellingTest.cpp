#include "TestUtil.h"
#include "project/Runner.h"
#include "spelling/LexiconCache.h"
#include "spelling/SpellingCheck.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Spells with a tiny English dictionary in a dict/ folder of the test's own.
class SpellingTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTestFile(FDir / "dict/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        WriteTestFile(FDir / "dict/en_US.dic",
                      "12\nopen\nfile\nthe\nand\nmore\ntext\nsave\none\ntwo\nthree\nwords\nhere\n");
        FConfig.DoTabOrder = false;
        FConfig.Spelling.DfmProperties = {"Caption", "Hint", "Items.Strings"};
        FConfig.Dictionaries.Folder = FDir / "dict";
        FConfig.Dictionaries.Languages = {"en_US"};
    }

    TRunTotals Run(const std::vector<std::string>& files) {
        auto lexicons = std::make_shared<TLexiconCache>();
        TCheckRunner runner(FConfig, lexicons);
        TRunEvents events;
        auto keep = [this](TFindingList& findings) {
            for (int i = 0; i < findings.Count(); ++i)
                FFindings.push_back(findings.Items(i));
        };
        events.OnRunFindings = keep;
        events.OnFile = [&](const std::string&, TFileReport& report) { keep(report.Findings); };
        const TRunTotals totals = runner.Run(files, 1, events);
        FSpellerLoaded = lexicons->Current() != nullptr;
        return totals;
    }

    std::vector<std::string> Words() const {
        std::vector<std::string> words;
        for (const TFinding& finding : FFindings)
            words.push_back(finding.Word);
        return words;
    }
    const TFinding& Finding(int i) const { return FFindings[static_cast<size_t>(i)]; }

    TTempDir FDir;
    TCheckConfig FConfig;
    std::vector<TFinding> FFindings;
    bool FSpellerLoaded = false;
};

TEST_F(SpellingTest, SourceCommentsAndLiteralsGiveOneFindingPerWordAndText) {
    WriteTestFile(FDir / "a.cpp", "// open the fille and the fille\n"
                                  "/* more\n   wordz here */\n"
                                  "const char* s = \"save the fille\";\n");
    Run({FDir / "a.cpp"});
    ASSERT_EQ(Words(), (std::vector<std::string>{"fille", "wordz", "fille"}));
    EXPECT_EQ(Finding(0).Line, 1);
    EXPECT_EQ(Finding(0).Context, "comment");
    EXPECT_EQ(Finding(0).Message, "Unknown word \"fille\"");
    EXPECT_EQ(Finding(0).Details, "Did you mean \"file\"?\nText: open the fille and the fille");
    EXPECT_EQ(Finding(0).Suggestion, "file");
    EXPECT_EQ(Finding(1).Severity, fsInfo);
    EXPECT_EQ(Finding(1).Line, 3);
    EXPECT_EQ(Finding(2).Line, 4);
    EXPECT_EQ(Finding(2).Context, "string literal");
    EXPECT_EQ(Finding(2).Category, fcSpelling);
    EXPECT_EQ(Finding(2).Severity, fsWarning);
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
                                  "      'thre'\n"
                                  "      'Didaktik Gama')\n"
                                  "  end\n"
                                  "end\n");
    Run({FDir / "f.dfm"});
    ASSERT_EQ(Words(), (std::vector<std::string>{"fille", "twoo", "thre"}));
    EXPECT_EQ(Finding(0).Context, "btnOpen.caption");
    EXPECT_EQ(Finding(0).Line, 3);
    EXPECT_EQ(Finding(0).Details, "Did you mean \"file\"?\nText: Open fille");
    EXPECT_EQ(Finding(1).Context, "lb.Items.Strings");
    EXPECT_EQ(Finding(1).Line, 9);
    EXPECT_EQ(Finding(2).Line, 10);
}

// Paths are the form's name, the object's (not for the form's own) and the property's.
TEST_F(SpellingTest, IgnoredPropertiesAreLeftUnspelledByPath) {
    WriteTestFile(FDir / "f.dfm", "object frmMain: TForm\n"
                                  "  Caption = 'formm'\n"
                                  "  Hint = 'rooth'\n"
                                  "  object lblCopyright: TLabel\n"
                                  "    Caption = 'Copyrite'\n"
                                  "    Hint = 'lablh'\n"
                                  "  end\n"
                                  "  object pnl: TPanel\n"
                                  "    object lblCopyright2: TLabel\n"
                                  "      Caption = 'nestd'\n"
                                  "    end\n"
                                  "  end\n"
                                  "  object lb: TListBox\n"
                                  "    Items.Strings = (\n"
                                  "      'itmm')\n"
                                  "  end\n"
                                  "end\n");
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{}, {"formm", "rooth", "Copyrite", "lablh", "nestd", "itmm"}},
        {{"FRMMAIN.lblcopyright.caption"}, {"formm", "rooth", "lablh", "nestd", "itmm"}},
        {{"*.Hint"}, {"formm", "Copyrite", "nestd", "itmm"}},
        {{"frmMain.Caption", "*.Items.Strings"}, {"rooth", "Copyrite", "lablh", "nestd"}},
        {{"frmMain.lbl*"}, {"formm", "rooth", "itmm"}},
        {{"other.*", "lblCopyright.Caption", " "},
         {"formm", "rooth", "Copyrite", "lablh", "nestd", "itmm"}},
    };
    for (const auto& [patterns, expected] : cases) {
        FFindings.clear();
        FConfig.Spelling.IgnoreProperties = TPropertyPatterns(patterns);
        Run({FDir / "f.dfm"});
        EXPECT_EQ(Words(), expected) << ::testing::PrintToString(patterns);
    }
}

// Each finding keeps the line of its text and gives the column of the word there, in characters:
// a tab and a letter written in several bytes count one each. A word on a later line of the text
// takes the column of the text's start (the property name, the list item, the literal).
TEST_F(SpellingTest, FindingsPlaceTheWordWhereTheFileWritesIt) {
    struct TPlace {
        std::string Word;
        int64_t Line;
        int Column;
        bool operator==(const TPlace&) const = default;
    };
    const struct {
        const char* Name;
        std::string Text;
        std::vector<TPlace> Expected;
    } cases[] = {
        {"a.cpp", "\t/* \xC3\x84\xC3\x96 \xE2\x80\x94 fille */\n", {{"fille", 1, 10}}},
        {"b.cpp",
         "x;\n  s = \"%-5d\\tone \\\"fille\\\" %s wordz\";\n",
         {{"fille", 2, 20}, {"wordz", 2, 31}}},
        {"c.cpp",
         "x = \"one \\\nfille\";\n/* more\n   wordz */\n",
         {{"fille", 1, 6}, {"wordz", 4, 4}}},
        {"d.dfm",
         "object F: TForm\n"
         "  Caption = '&Open fille'#13#10 +\n"
         "    '\xC3\x84 wordz'\n"
         "  object lb: TListBox\n"
         "    Items.Strings = (\n"
         "      'one'\n"
         "      #196' twoo fille' +\n"
         "      ' wordz')\n"
         "  end\n"
         "end\n",
         {{"fille", 2, 20}, {"wordz", 2, 3}, {"twoo", 7, 13}, {"fille", 7, 18}, {"wordz", 7, 7}}},
    };
    for (const auto& c : cases) {
        WriteTestFile(FDir / c.Name, c.Text);
        FFindings.clear();
        Run({FDir / c.Name});
        std::vector<TPlace> places;
        for (const TFinding& f : FFindings)
            places.push_back({f.Word, f.Line, f.Column});
        EXPECT_EQ(places, c.Expected) << c.Name;
    }
}

TEST_F(SpellingTest, TechnicalWordListAndIgnoreWordsJoinTheIgnoreList) {
    WriteTestFile(FDir / "dict/technical.txt", "\xEF\xBB\xBFwordz\r\n  # fille\n\n  thre \n");
    FConfig.Dictionaries.IgnoreWords = {"Twoo"};
    WriteTestFile(FDir / "a.cpp", "// fille wordz twoo thre\n");
    Run({FDir / "a.cpp"});
    EXPECT_EQ(Words(), (std::vector<std::string>{"fille"}));
}

TEST_F(SpellingTest, DictionaryProblemsAreFindingsAndSpellingGoesOnWithTheRest) {
    FConfig.Dictionaries.Languages = {"en_US", "de_DE"};
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    Run({FDir / "a.cpp"});
    ASSERT_EQ(FFindings.size(), 2u);
    EXPECT_EQ(Finding(0).Context, "dictionary");
    EXPECT_EQ(Finding(0).FileName, "");
    EXPECT_EQ(Finding(0).Severity, fsError);
    EXPECT_EQ(Finding(0).Message.rfind("de_DE: Dictionary files not found: ", 0), 0u);
    EXPECT_EQ(Finding(1).Word, "fille");
}

// The dictionaries after the first load while the first one spells; a word any of them knows
// is known, and without the first the others spell alone.
TEST_F(SpellingTest, AWordOfALaterDictionaryIsKnown) {
    WriteTestFile(FDir / "dict/en_GB.aff", "SET UTF-8\n");
    WriteTestFile(FDir / "dict/en_GB.dic", "2\ncolour\nfille\n");
    WriteTestFile(FDir / "a.cpp", "// colour fille wordz\n");
    WriteTestFile(FDir / "b.cpp", "// the colour of the text\n");
    FConfig.Dictionaries.Languages = {"en_US", "en_GB"};
    Run({FDir / "a.cpp", FDir / "b.cpp"});
    EXPECT_EQ(Words(), std::vector<std::string>{"wordz"});

    FFindings.clear();
    FConfig.Dictionaries.Languages = {"xx_XX", "en_GB"};
    Run({FDir / "a.cpp"});
    ASSERT_EQ(FFindings.size(), 2u);
    EXPECT_EQ(Finding(0).Context, "dictionary");
    EXPECT_EQ(Finding(1).Word, "wordz");
}

// The window's Stop does not wait for the rest of a large file: the check looks at the flag
// before each text.
TEST_F(SpellingTest, ACancelledRunSpellsNoFurtherTextOfTheFile) {
    TSpellingCheck check(FConfig.Spelling, FConfig.Dictionaries, nullptr);
    TFindingList problems;
    ASSERT_TRUE(check.Prepare({0, 1}, problems));
    std::atomic<bool> cancel = false;
    for (const bool cancelled : {false, true}) {
        cancel = cancelled;
        TFileOutcome outcome;
        outcome.Cancel = &cancel;
        check.CheckSource(FDir / "a.cpp", "// fille\nint x; // wordz\n", outcome);
        EXPECT_EQ(outcome.Findings.Count(), cancelled ? 0 : 2);
    }
}

// A word as long as a file is held by its finding once, not again in the message.
TEST_F(SpellingTest, AVeryLongWordIsCutInTheMessage) {
    // Consonants in no repeating order: no run of one letter, which is taken for no word.
    std::string word;
    for (unsigned state = 1; word.size() < 5000;) {
        state = state * 1103515245U + 12345U;
        word += "bcdfghjklmnpqrstvwxz"[(state >> 16) % 20];
    }
    WriteTestFile(FDir / "a.cpp", "// " + word + "\n");
    Run({FDir / "a.cpp"});
    ASSERT_EQ(Words(), std::vector<std::string>{word});
    EXPECT_EQ(Finding(0).Message, "Unknown word \"" + word.substr(0, 117) + "...\"");
}

TEST_F(SpellingTest, NoDictionaryMeansNoSpelling) {
    FConfig.Dictionaries.Languages = {"xx_XX"};
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    Run({FDir / "a.cpp"});
    ASSERT_EQ(FFindings.size(), 1u);
    EXPECT_EQ(Finding(0).Context, "dictionary");
}

TEST_F(SpellingTest, ADictionaryWithoutWordsIsReportedAndNotUsed) {
    for (const std::string& garbage : {std::string(), std::string("0\n"), std::string("12\n\n"),
                                       std::string("\x7f"
                                                   "ELF\x02\x01\n\x01\x02")}) {
        WriteTestFile(FDir / "dict/xx_XX.aff", "SET UTF-8\n");
        WriteTestFile(FDir / "dict/xx_XX.dic", garbage);
        FConfig.Dictionaries.Languages = {"en_US", "xx_XX"};
        FFindings.clear();
        WriteTestFile(FDir / "a.cpp", "// open fille\n");
        Run({FDir / "a.cpp"});
        ASSERT_EQ(FFindings.size(), 2u) << garbage;
        EXPECT_EQ(Finding(0).Message, "Dictionary xx_XX holds no words");
        EXPECT_EQ(Finding(1).Word, "fille");
    }
}

TEST_F(SpellingTest, UnreadableWordListEndsTheRun) {
    ASSERT_EQ(::mkfifo((FDir / "dict/technical.txt").c_str(), 0644), 0);
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    EXPECT_THROW(Run({FDir / "a.cpp"}), std::exception);
}

TEST_F(SpellingTest, WordListThatIsAFolderCountsAsMissing) {
    fs::create_directories(FDir / "dict/technical.txt");
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    Run({FDir / "a.cpp"});
    EXPECT_EQ(Words(), (std::vector<std::string>{"fille"}));
}

TEST_F(SpellingTest, NothingToSpellLoadsNoDictionary) {
    FConfig.Dictionaries.Languages = {"xx_XX"};
    FConfig.Spelling.CheckComments = false;
    FConfig.Spelling.CheckStrings = false;
    WriteTestFile(FDir / "a.cpp", "// fille\n");
    FConfig.IgnoredPaths = {FDir / "ignored/"};
    WriteTestFile(FDir / "ignored/f.dfm", "object F: TForm\n  Caption = 'fille'\nend\n");
    Run({FDir / "a.cpp", FDir / "ignored/f.dfm"});
    EXPECT_TRUE(FFindings.empty());
    EXPECT_FALSE(FSpellerLoaded);
    Run({});
    EXPECT_FALSE(FSpellerLoaded);
}

TEST_F(SpellingTest, SuppressionCommentsActWhereTheyStand) {
    // Words the comments repeat are the vocabulary's business, not this test's.
    FConfig.Spelling.ProjectVocabulary = false;
    WriteTestFile(FDir / "a.cpp", "// wordz thre\n"
                                  "// quillmark:words wordz Thre\n"
                                  "s = \"open fille\"; // quillmark:ignore-line\n"
                                  "// quillmark:ignore-next-line\n"
                                  "s = \"save fille\"; // more fille\n"
                                  "// wordz thre twoo\n");
    Run({FDir / "a.cpp"});
    ASSERT_EQ(Words(), (std::vector<std::string>{"wordz", "thre", "twoo"}));
    EXPECT_EQ(Finding(0).Line, 1);
    EXPECT_EQ(Finding(2).Line, 6);
}

TEST_F(SpellingTest, WordsOfTheProjectsCodeAreKnownWhileTheOptionIsOn) {
    WriteTestFile(FDir / "a.cpp", "int ptrlen = ReadRinexHeader() + RinexVersion + SoloPiece_x;\n"
                                  "// ptrlen rinex solo\n// Ptrlen\n");
    WriteTestFile(FDir / "f.dfm",
                  "object frmViewr: TfrmViewr\n  Caption = 'Viewr frmViewr'\nend\n");
    const std::vector<std::string> files = {FDir / "a.cpp", FDir / "f.dfm"};
    const TRunTotals totals = Run(files);
    EXPECT_EQ(Words(), (std::vector<std::string>{"solo", "Ptrlen"}));
    // int, ptrlen, ReadRinexHeader, RinexVersion, SoloPiece_x, frmViewr, TfrmViewr; rinex and
    // viewr, parts seen twice.
    EXPECT_EQ(totals.LogLines().front(), "Project vocabulary: 9 words");

    FConfig.Spelling.ProjectVocabulary = false;
    FFindings.clear();
    const TRunTotals without = Run(files);
    EXPECT_EQ(Words(), (std::vector<std::string>{"ptrlen", "rinex", "solo", "Ptrlen", "Viewr"}));
    EXPECT_EQ(without.LogLines().front(), "Files: 2 (1 DFM, 1 source, 0 ignored)");
}

// A capitalised word inside a sentence is a name unless it is a slip of a word the project
// writes; the same runner judges again when the project's words change.
TEST_F(SpellingTest, ANameIsASlipOnlyOfAWordTheProjectWrites) {
    WriteTestFile(FDir / "a.cpp", "// open the Fille here\n");
    WriteTestFile(FDir / "b.cpp", "// save the file\n");
    TCheckRunner runner(FConfig);
    std::vector<std::string> words;
    TRunEvents events;
    events.OnFile = [&](const std::string&, TFileReport& report) {
        for (int i = 0; i < report.Findings.Count(); ++i)
            words.push_back(report.Findings.Items(i).Word);
    };
    runner.Run({FDir / "a.cpp"}, 1, events);
    EXPECT_TRUE(words.empty());
    runner.Run({FDir / "a.cpp", FDir / "b.cpp"}, 1, events);
    EXPECT_EQ(words, std::vector<std::string>{"Fille"});

    FConfig.Spelling.ProjectVocabulary = false;
    Run({FDir / "a.cpp"});
    EXPECT_EQ(Words(), std::vector<std::string>{"Fille"});
}

// Code names things with a few letters before a word (rdata); a literal without a sentence is
// a title or a list entry, and names what it holds.
TEST_F(SpellingTest, WordsLedByConsonantsShortWordsAndNamesInTitlesAreNoTypos) {
    WriteTestFile(FDir / "dict/en_US.dic",
                  "9\ndata\nterms\nrems\nthe\nand\nopen\nlast\nsat\nmode\n");
    WriteTestFile(FDir / "a.cpp", "// the rdata and the trems, the lsat, teh\n"
                                  "// open the dmode and the osc\n"
                                  "f(\"Tellr (Zorp)\", \"Zorp the data\");\n");
    Run({FDir / "a.cpp"});
    // A swap among the first letters is a typo whatever word it makes (lsat, trems); a lead of
    // consonants before a word is none (rdata, dmode); a word of three letters is a typo only
    // as a slip of a word the project writes (teh, not osc).
    EXPECT_EQ(Words(), (std::vector<std::string>{"trems", "lsat", "teh", "Zorp"}));
}

TEST_F(SpellingTest, CommentsInAnotherLanguageAreCountedNotSpelled) {
    // Words the comments repeat are the vocabulary's business, not this test's.
    FConfig.Spelling.ProjectVocabulary = false;
    WriteTestFile(FDir / "dict/function-words.txt", "# test\nen the and of\nnl de het een van\n");
    WriteTestFile(FDir / "a.cpp", "// de fille van de tellr\n\n"
                                  "/* de fille\n   van de */\n\n"
                                  "// de wordz\n\n// van de tellr\n\n"
                                  "// the fille and the de van de\n");
    const TRunTotals totals = Run({FDir / "a.cpp"});
    // Comment lines apart are judged apart; so is English with as many foreign words.
    EXPECT_EQ(Words(), (std::vector<std::string>{"wordz", "tellr", "fille"}));
    EXPECT_EQ(totals.LogLines()[0], "Comments in another language, not spelled: 2");
}

TEST_F(SpellingTest, OneTokenLiteralsAndPathsAreNoProse) {
    // Which slips the project writes is the vocabulary's business, not this test's.
    FConfig.Spelling.ProjectVocabulary = false;
    WriteTestFile(
        FDir / "a.cpp",
        "a(\"rsa-sha2-512\", \"pwsh\", \"-tadj\", \"ofile=%s\");\n"
        "b(\"save ..\\\\Sorce\\\\Unit.cpp here\", \"open C:\\Tmp\\Ourdir here\", \"Fille\");\n"
        "c(\"So&urce and &Fille to open\");\n");
    Run({FDir / "a.cpp"});
    EXPECT_EQ(Words(), (std::vector<std::string>{"Fille", "Source", "Fille"}));
}

} // namespace

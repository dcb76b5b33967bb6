/*
 * Tests CollectUnknownWords together with TLexicon. The fixture writes .aff and .dic files to a
 * temporary folder and loads a lexicon from them; Unknown then returns the words of a text that
 * this lexicon does not know, in the order they were found. Tables of TTextCase run through one
 * parameterized test with the default options, and the tests after them vary the options, the
 * languages or the ignore list. Load replaces the lexicon, so a dictionary must be written before
 * the Load that names it.
 */
#include "spelling/Words.h"

#include "spelling/Lexicon.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The checker runs on the system's real libhunspell with a small dictionary written here, so
// that what is known and unknown does not depend on the installed language packs. How often
// the dictionaries are asked is tested in HunspellProbeTest.cpp.

namespace {

// The expected results rest on what is missing here as much as on what is listed. Adding cat, for
// instance, would break the tests that tell two dictionaries apart by it.
const std::vector<std::string> Words = {"the",   "quick",  "fox",   "well",  "known", "get",
                                        "json",  "value",  "parse", "phone", "don't", "it's",
                                        "users", "quoted", "hello", "text"};

void WriteDictionary(const TTempDir& dir, const std::string& language,
                     const std::vector<std::string>& words) {
    // A .dic file starts with its number of words, followed by one word per line.
    std::string dic = std::to_string(words.size()) + "\n";
    for (const std::string& word : words)
        dic += word + "\n";
    // There are no affix rules, so the dictionary itself knows no plurals or other derived forms;
    // where foxs passes, the checker has found fox in it.
    WriteTestFile(dir / (language + ".aff"), "SET UTF-8\nWORDCHARS '\n");
    WriteTestFile(dir / (language + ".dic"), dic);
}

class SpellChecker : public testing::Test {
protected:
    void SetUp() override {
        WriteDictionary(FDir, "en_XX", Words);
        Load({"en_XX"});
        // A fatal failure in SetUp keeps the test body from running, so a dictionary that did not
        // load shows its own error instead of a long list of unknown words.
        ASSERT_EQ(FLexicon->DictionaryCount(), 1) << testing::PrintToString(FLexicon->Errors());
    }

    void Load(const std::vector<std::string>& languages,
              const std::vector<std::string>& ignoreWords = {}) {
        // The cache lies in the test's own folder and is shared by the loads of one test, so a
        // later lexicon may meet what an earlier one left there.
        FLexicon = std::make_unique<TLexicon>(
            TDictionaryOptions{FDir.Path(), languages, ignoreWords, "cp1252", FDir / "cache"});
    }

    std::vector<std::string> Unknown(std::string_view text, const TSpellOptions& options = {}) {
        // A new set for each call, so no word is held back because an earlier call has reported
        // it.
        TWordSet unknown;
        CollectUnknownWords(text, options, *FLexicon, unknown);
        return unknown.Items();
    }

    // Declared before the lexicon and so destroyed after it: the folder outlives the object that
    // was loaded from it.
    TTempDir FDir;
    std::unique_ptr<TLexicon> FLexicon;
};

using TWords = std::vector<std::string>;

// Expected is compared as a list, so the order counts, and a word stands in the spelling met
// first: teh for "teh Teh TEH".
struct TTextCase {
    const char* Name;
    std::string Text;
    TWords Expected;
};

class CheckTextDefaults : public SpellChecker, public testing::WithParamInterface<TTextCase> {};

TEST_P(CheckTextDefaults, FindsTheUnknownProseWords) {
    // The generated test names carry only an index, because gtest takes no spaces or punctuation
    // there. The readable name is printed on failure instead.
    EXPECT_EQ(Unknown(GetParam().Text), GetParam().Expected) << GetParam().Name;
}

// The default minimum is three code points: éé is passed over though it has four bytes. Mixed case
// means a capital after a small letter, so getVlue is skipped but HTMLParsr and O'Brien are
// checked. A curly apostrophe is reported as a straight one, as in isn't.
INSTANTIATE_TEST_SUITE_P(
    Words, CheckTextDefaults,
    testing::Values(
        TTextCase{"misspellings in order", "Teh quick brwon fox", {"Teh", "brwon"}},
        TTextCase{"short words are not checked", "a is of", {}},
        TTextCase{"a word once however often and in whatever case", "teh Teh TEH teh", {"teh"}},
        TTextCase{"capitals are not checked", "NASA ASCII DON'T", {}},
        TTextCase{"identifiers are not checked", "Form1 my_var x64 2nd", {}},
        TTextCase{"apostrophes",
                  "don't it\u2019s isn\u2019t userz' 'qoted'",
                  {"isn't", "userz", "qoted"}},
        TTextCase{"hyphens and other marks separate words",
                  "well-known wel-knwon (fox)/(teh)",
                  {"wel", "knwon", "teh"}},
        TTextCase{"mixed case is skipped", "getVlue McDonld iPhne", {}},
        TTextCase{"capitals before a capital are no mixed case",
                  "HTMLParsr O'Brien Hello",
                  {"HTMLParsr", "O'Brien"}},
        TTextCase{
            "Greek and Cyrillic are letters, CJK is not", "\u65e5\u672c\u8a9e Привет", {"Привет"}},
        TTextCase{"code points count, not bytes", "éé ééé", {"ééé"}},
        TTextCase{"a stray Latin-1 byte reads as its letter", "caf\xE9 fox", {"caf\xE9"}},
        TTextCase{"an over-long form is one character and no letter", "ab\xC0\x80xy fox", {}},
        TTextCase{"empty text", "", {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A token is judged as a whole before it is cut into words, so what ends a token matters: if the
// lone byte A0 did not count as a space, teh would vanish together with main.cpp.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CheckTextDefaults,
    testing::Values(
        TTextCase{"addresses, paths, code and file names are skipped whole",
                  "www.exmple.org WWW.Exmple.Org http://exmple mail@exmple @parm C:\\dir\\fle "
                  "std::strng p->nxt #includ #FF00AA main.cpp readme.txxt 3.14 1.2.3 slf.nme",
                  {}},
        TTextCase{"an address in brackets is left out by its dots", "(www.exmple.org)", {}},
        TTextCase{"abbreviations are no file names", "e.g. etc. fle.", {"etc", "fle"}},
        TTextCase{"a long extension is no file name but a member", "main.cppxx", {}},
        TTextCase{"non-breaking spaces separate tokens",
                  "main.cpp\u00A0brwon main.cpp\xA0teh",
                  {"brwon", "teh"}},
        TTextCase{"tabs and line ends separate tokens",
                  "main.cpp\tbrwon\r\nmain.cpp\nteh",
                  {"brwon", "teh"}},
        TTextCase{"a lone # is no directive", "# teh", {"teh"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Number labels keep "0:fox,1:Fsat,12:Slwo" prose, while the one label x turns the other list into
// code. For plurals a single s is taken off: foxs leaves fox, which is known, but foxss leaves
// foxs, which is not in the dictionary.
INSTANTIATE_TEST_SUITE_P(
    CodeInProse, CheckTextDefaults,
    testing::Values(
        TTextCase{"calls, assignments and members",
                  "convrnx() dclk(ssr) ofile=%s rrng=%.3f rnxopt.rcvopt=-L1P p->nxt Foo::Barr",
                  {}},
        TTextCase{"pointers, ranges and comma lists",
                  "stream_t *moni [0 .. nblock-1] nblck+2 alpha,betta,gamma",
                  {}},
        TTextCase{"a list of other values is code", "0:fox,1:Fsat,x:Slwo", {}},
        TTextCase{"the labels of a value list are prose", "0:fox,1:Fsat,12:Slwo", {"Fsat", "Slwo"}},
        TTextCase{"emphasis is prose", "*emphasiz* the fox", {"emphasiz"}},
        TTextCase{
            "the plural of a known word is known, an s doubled is not", "foxs foxss", {"foxss"}},
        TTextCase{"affixes of a hyphen chain are no words",
                  "tri-fox non-OOB-ify fox-brwon wel-fox",
                  {"brwon", "wel"}},
        TTextCase{"markup and usage placeholders",
                  "<tagg>the</tagg> <a hrf=x> [mysession] /loglevel=<levl>",
                  {}},
        TTextCase{
            "switches, paths, masks and ranges",
            "-tadj --kdfmode /qxy ../up/dirr ~/hme C:/dta d:\\dta *.htmx a..bee sorc/dirr/fle",
            {}},
        TTextCase{"one slash is prose", "fox/teh", {"teh"}},
        TTextCase{
            "an ellipsis and a full stop are prose", "the...brwon fox. teh", {"brwon", "teh"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// xmpls has five letters and no vowel and is skipped; strngth has seven and is reported. EDxx is
// skipped because E and D are both capital hex digits, whereas G is no hex digit and the d of Edxx
// is small.
INSTANTIATE_TEST_SUITE_P(
    NoWords, CheckTextDefaults,
    testing::Values(TTextCase{"two to five letters without a vowel are abbreviations",
                              "gps crc rtcm kdf xmpls strngth",
                              {"strngth"}},
                    TTextCase{"a y is a vowel", "gyps", {"gyps"}},
                    TTextCase{
                        "open hex digits follow capital hex digits", "EGxx Edxx", {"EGxx", "Edxx"}},
                    TTextCase{"one letter repeated, or date and time letters only",
                              "xxxx aaaaaa yyyy hhnnss ddddd yyyymmdd ttt EDxx FFxxxx",
                              {}},
                    TTextCase{"the possessive of a word in capitals is the word's",
                              "GPS's NASA\u2019s brwon's",
                              {"brwon's"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SpellChecker, OptionsChangeWhatIsChecked) {
    TSpellOptions options;
    options.SkipAllCaps = false;
    // DON'T and FOX are looked up now as well, and pass because their lower-case forms are in the
    // dictionary.
    EXPECT_EQ(Unknown("NASA ASCII DON'T FOX", options), (TWords{"NASA", "ASCII"}));

    options = {};
    options.MinWordLength = 5;
    // brwon has exactly five letters, so a word as long as the minimum is still checked.
    EXPECT_EQ(Unknown("fox brwn brwon", options), TWords{"brwon"});
}

TEST_F(SpellChecker, CamelCaseSplitChecksEachPart) {
    TSpellOptions split;
    split.CamelCase = ccSplit;
    // The cut falls between a small letter and a capital, not inside a run of capitals:
    // parseHTMLText gives parse and HTMLText, and the latter is looked up whole.
    EXPECT_EQ(Unknown("getJsonValue iPhone parseHTMLText", split), TWords{"HTMLText"});
    EXPECT_EQ(Unknown("getJasnValu iPhne", split), (TWords{"Jasn", "Valu", "Phne"}));
    // Parts pass through the same rules as whole words: Gps has no vowel and Xxxx is one letter
    // repeated.
    EXPECT_EQ(Unknown("getGpsValue parseXxxx", split), TWords{});
    // Mc is missing from the result because two letters are below the minimum length.
    EXPECT_EQ(Unknown("getVlue McDonld", split), (TWords{"Vlue", "Donld"}));
    // Parts are not skipped for being in capitals, but words in capitals still are.
    EXPECT_EQ(Unknown("fooBAR NASA", split), (TWords{"foo", "BAR"}));
}

TEST_F(SpellChecker, CheckTextAddsToTheCallersListWithoutRepeats) {
    TWordSet unknown;
    unknown.Add("Teh");
    // The set ignores case and keeps the spelling it got first, so teh adds nothing to Teh. In the
    // next call BRWON is skipped for its capitals and brwon is already held.
    CollectUnknownWords("teh brwon", {}, *FLexicon, unknown);
    CollectUnknownWords("BRWON brwon fox", {}, *FLexicon, unknown);
    EXPECT_EQ(unknown.Items(), (TWords{"Teh", "brwon"}));
}

TEST_F(SpellChecker, IgnoreListIgnoresCase) {
    // Case folding goes beyond ASCII: Ü matches ü, and ß matches ss, so Straße covers strasse.
    Load({"en_XX"}, {"Brwon", "ÜBERSETZUNG", "Straße"});
    EXPECT_EQ(Unknown("brwon Brwon übersetzung strasse teh"), TWords{"teh"});
}

TEST_F(SpellChecker, AddedIgnoredWordTakesEffectAtOnce) {
    // This check has to come first: brwon has then been looked up and found unknown, and that
    // answer must not outlive AddWord.
    EXPECT_EQ(Unknown("Teh brwon"), (TWords{"Teh", "brwon"}));
    FLexicon->AddWord("brwon");
    EXPECT_EQ(Unknown("Teh brwon Brwon"), TWords{"Teh"});
}

// Nothing one lexicon knew leaks into the next: words are known by the configuration alone.
TEST_F(SpellChecker, EachLexiconKnowsOnlyItsOwnConfiguration) {
    Load({"en_XX"}, {"brwon"});
    EXPECT_EQ(Unknown("brwon fox cat"), TWords{"cat"});
    // The same language and folder as before, only without the ignore list, so brwon must be
    // unknown again.
    Load({"en_XX"});
    EXPECT_EQ(Unknown("brwon fox"), TWords{"brwon"});
    WriteDictionary(FDir, "en_YY", {"cat"});
    // en_YY holds nothing but cat, so fox, known a moment ago through en_XX, has to be reported.
    Load({"en_YY"}, {"brwon"});
    EXPECT_EQ(Unknown("fox brwon cat"), TWords{"fox"});
}

TEST_F(SpellChecker, OneFailingLanguageOfTwoLeavesTheOtherLoaded) {
    WriteDictionary(FDir, "en_YY", {"cat"});
    // Blanks around a name are trimmed and empty names passed over without an error. Only en_GB,
    // which has no files in the folder, leaves a message.
    Load({" en_GB", "", " ", "en_YY\t"});
    EXPECT_EQ(FLexicon->DictionaryCount(), 1);
    EXPECT_EQ(FLexicon->Errors(),
              TWords{"en_GB: Dictionary files not found: " + (FDir / "en_GB.dic")});
    EXPECT_EQ(Unknown("cat fox"), TWords{"fox"});

    Load({"en_XX", "en_YY"});
    EXPECT_EQ(FLexicon->DictionaryCount(), 2);
    EXPECT_TRUE(FLexicon->Errors().empty());
    // Each word is in just one of the two dictionaries, and that is enough to be known.
    EXPECT_EQ(Unknown("cat fox"), TWords{});
}

TEST_F(SpellChecker, SuggestAsksEveryDictionaryInLoadOrder) {
    WriteDictionary(FDir, "en_YY", {"helot", "cat"});
    Load({"en_XX", "en_YY"});
    TWords list = {"kept"};
    // The limit of 1 holds for each dictionary, not for the list: both add one word, behind what
    // the caller already had in it.
    FLexicon->Suggest("helo", list, 1);
    EXPECT_EQ(list, (TWords{"kept", "hello", "helot"}));
}

TEST_F(SpellChecker, HugeTokensAndBrokenBytes) {
    std::string longWord;
    // Ends at 100002 letters, the first multiple of three that reaches the bound.
    while (longWord.size() < 100000)
        longWord += "qwe";
    std::string mixed;
    // No run of letters in here reaches three, so nothing is long enough to report.
    for (int i = 0; i < 20000; ++i)
        mixed += "ab.c'\x80\xC0\x80";
    EXPECT_EQ(Unknown(longWord + " " + longWord), TWords{longWord});
    EXPECT_EQ(Unknown(mixed).size(), 0u);
    TSpellOptions split;
    split.CamelCase = ccSplit;
    std::string camel;
    for (int i = 0; i < 20000; ++i)
        camel += "abcDef";
    // The cuts fall before each D: first abc, then Defabc 19999 times, and Def at the end. Repeats
    // are dropped, which leaves three words.
    EXPECT_EQ(Unknown(camel, split), (TWords{"abc", "Defabc", "Def"}));
}

TEST_F(SpellChecker, WithoutDictionariesOnlyTheIgnoreListIsKnown) {
    // Having no language is a valid setup, and the added words still answer in whatever letter
    // case they are asked for.
    Load({}, {"Word"});
    EXPECT_EQ(FLexicon->DictionaryCount(), 0);
    EXPECT_TRUE(FLexicon->Knows("word"));
    EXPECT_FALSE(FLexicon->Knows("other"));
    EXPECT_EQ(FLexicon->KnowsFirst({"WORD", "other"}), (std::vector<bool>{true, false}));
    TWords list;
    // Suggestions come from dictionaries alone, so even a word on the ignore list yields none.
    FLexicon->Suggest("word", list, 5);
    EXPECT_TRUE(list.empty());
}

// The neighbours of a word are asked of the first dictionary alone, and of the words added.
TEST_F(SpellChecker, KnowsFirstAsksTheFirstDictionaryAndTheAddedWords) {
    WriteDictionary(FDir, "en_YY", {"cat"});
    Load({"en_XX", "en_YY"});
    EXPECT_TRUE(FLexicon->Knows("cat"));
    // cat is only in en_YY, the second dictionary: Knows accepts it, KnowsFirst does not. The
    // answers come in the order of the words asked.
    EXPECT_EQ(FLexicon->KnowsFirst({"cat", "fox", "brwon"}),
              (std::vector<bool>{false, true, false}));
    const auto generation = FLexicon->Generation();
    FLexicon->AddWord("Brwon");
    // The generation has to change with every added word, so that answers kept from before can be
    // recognised as outdated; brwon was false above and is true below.
    EXPECT_NE(FLexicon->Generation(), generation);
    EXPECT_EQ(FLexicon->KnowsFirst({"brwon"}), std::vector<bool>{true});
}

} // namespace

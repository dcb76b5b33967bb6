#include "core/Settings.h"
#include "TestUtil.h"
#include "core/FileUtil.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
std::string Join(const std::vector<std::string>& list) {
    std::string result;
    for (const std::string& item : list)
        result += "[" + item + "]";
    return result;
}

// Every value of the tree as "key=value", so a failing comparison names the setting.
std::vector<std::string> Describe(const TAppSettings& s) {
    auto b = [](bool value) { return std::string(value ? "true" : "false"); };
    auto i = [](int value) { return std::to_string(value); };
    return {
        "frmMain.x=" + i(s.frmMain.x),
        "frmMain.y=" + i(s.frmMain.y),
        "frmMain.width=" + i(s.frmMain.width),
        "frmMain.height=" + i(s.frmMain.height),
        "frmMain.maximized=" + b(s.frmMain.maximized),
        "mruProjects=" + Join(s.mruProjects.Items()),
        "mruFolders=" + Join(s.mruFolders.Items()),
        "general.checkOnOpen=" + b(s.general.checkOnOpen),
        "general.sourceExtensions=" + s.general.sourceExtensions,
        "general.fallbackCodepage=" + s.general.fallbackCodepage,
        "general.ignoredPaths=" + Join(s.general.ignoredPaths),
        "general.editorCommand=" + s.general.editorCommand,
        "tabOrder.enabled=" + b(s.tabOrder.enabled),
        "tabOrder.checkDuplicates=" + b(s.tabOrder.checkDuplicates),
        "tabOrder.checkGaps=" + b(s.tabOrder.checkGaps),
        "tabOrder.checkVisualOrder=" + b(s.tabOrder.checkVisualOrder),
        "tabOrder.mode=" + i(s.tabOrder.mode),
        "tabOrder.tolerance=" + i(s.tabOrder.tolerance),
        "spelling.enabled=" + b(s.spelling.enabled),
        "spelling.languages=" + s.spelling.languages,
        "spelling.checkDfm=" + b(s.spelling.checkDfm),
        "spelling.checkComments=" + b(s.spelling.checkComments),
        "spelling.checkStrings=" + b(s.spelling.checkStrings),
        "spelling.skipCodeLikeComments=" + b(s.spelling.skipCodeLikeComments),
        "spelling.projectVocabulary=" + b(s.spelling.projectVocabulary),
        "spelling.reportAllUnknown=" + b(s.spelling.reportAllUnknown),
        "spelling.dfmProperties=" + s.spelling.dfmProperties,
        "spelling.minWordLength=" + i(s.spelling.minWordLength),
        "spelling.skipAllCaps=" + b(s.spelling.skipAllCaps),
        "spelling.camelCase=" + i(s.spelling.camelCase),
        "spelling.maxSuggestions=" + i(s.spelling.maxSuggestions),
        "spelling.ignoreWords=" + Join(s.spelling.ignoreWords),
        "spelling.ignoreProperties=" + Join(s.spelling.ignoreProperties),
        "keys.enabled=" + b(s.keys.enabled),
        "tabOrderPage=" + s.tabOrderPage.ToJson().dump(),
        "spellingPage=" + s.spellingPage.ToJson().dump(),
        "keysPage=" + s.keysPage.ToJson().dump(),
    };
}

const std::vector<std::string>& Defaults() {
    static const std::vector<std::string> defaults = Describe(TAppSettings("unused.cfg"));
    return defaults;
}

// What the defaults look like on disk: member order, layout and default values at once.
const char* const DefaultText = R"json({
  "frmMain": {
    "x": 80,
    "y": 80,
    "width": 900,
    "height": 600,
    "maximized": false
  },
  "mruProjects": [],
  "mruFolders": [],
  "general": {
    "checkOnOpen": true,
    "sourceExtensions": "cpp,h,hpp,c,cc,cxx,dfm",
    "fallbackCodepage": "cp1250",
    "ignoredPaths": [],
    "editorCommand": ""
  },
  "tabOrder": {
    "enabled": true,
    "checkDuplicates": true,
    "checkGaps": true,
    "checkVisualOrder": true,
    "mode": 2,
    "tolerance": 8
  },
  "spelling": {
    "enabled": true,
    "languages": "en_US,en_GB",
    "checkDfm": true,
    "checkComments": true,
    "checkStrings": true,
    "skipCodeLikeComments": true,
    "projectVocabulary": true,
    "reportAllUnknown": false,
    "dfmProperties": "Caption,Hint,Title,TextHint,Text,Items.Strings,Lines.Strings,EditLabel.Caption,DisplayLabel",
    "minWordLength": 3,
    "skipAllCaps": true,
    "camelCase": 0,
    "maxSuggestions": 8,
    "ignoreWords": [],
    "ignoreProperties": []
  },
  "keys": {
    "enabled": true
  },
  "tabOrderPage": {
    "columnWidths": [
      90,
      220,
      50,
      180,
      240
    ],
    "sortColumn": 1,
    "sortDescending": false,
    "detailsHeight": 64,
    "showInfo": true
  },
  "spellingPage": {
    "columnWidths": [
      90,
      220,
      50,
      180,
      240
    ],
    "sortColumn": 0,
    "sortDescending": false,
    "detailsHeight": 64,
    "showInfo": true,
    "groupByWord": false
  },
  "keysPage": {
    "columnWidths": [
      90,
      220,
      50,
      180,
      240
    ],
    "sortColumn": 1,
    "sortDescending": false,
    "detailsHeight": 64,
    "showInfo": true
  }
})json";

// Every setting away from its default, with text that needs escaping or is not ASCII.
void ChangeEverything(TAppSettings& s) {
    s.frmMain = {-1200, 35, 1024, 700, true};
    s.mruProjects.Add("/home/zoë/first.cbproj");
    s.mruProjects.Add("/home/zoë/second.bpr");
    s.mruFolders.Add("/srv/src");
    s.general.checkOnOpen = false;
    s.general.sourceExtensions = "cpp,dfm";
    s.general.fallbackCodepage = "cp1252";
    s.general.ignoredPaths = {"/srv/src/old/", "C:\\legacy\\", "/srv/src/\"quoted\".cpp"};
    s.tabOrder = {false, false, false, false, 1, 0};
    s.spelling.enabled = false;
    s.spelling.languages = "en_US,de_DE";
    s.spelling.checkDfm = false;
    s.spelling.checkComments = false;
    s.spelling.checkStrings = false;
    s.spelling.skipCodeLikeComments = false;
    s.spelling.projectVocabulary = false;
    s.spelling.reportAllUnknown = true;
    s.spelling.dfmProperties = "Caption";
    s.spelling.minWordLength = 1;
    s.spelling.skipAllCaps = false;
    s.spelling.camelCase = 1;
    s.spelling.maxSuggestions = -1;
    s.spelling.ignoreWords = {"Größe", "tab\tword", "Größe"};
    s.spelling.ignoreProperties = {"frmMain.lblCopyright.Caption", "*.Hint"};
    s.general.editorCommand = "kate -l %l \"%f\"";
    s.tabOrderPage = {{1, 2, 3, 4, 5}, 4, true, 0, false};
    s.spellingPage.sortColumn = 0;
    s.spellingPage.groupByWord = true;
    s.keys.enabled = false;
    s.keysPage.detailsHeight = 120;
}

std::vector<std::string> LoadedFrom(const std::string& text) {
    TAppSettings settings("unused.cfg");
    settings.FromText(text);
    return Describe(settings);
}

std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}
} // namespace

TEST(SettingsFile, DefaultsAreWrittenInMemberOrderAndLoadBackUnchanged) {
    TTempDir dir;
    TAppSettings saved(dir / "quillmark.cfg");
    saved.Save();
    EXPECT_EQ(ReadTestFile(dir / "quillmark.cfg"), DefaultText);

    TAppSettings loaded(dir / "quillmark.cfg");
    loaded.Load();
    EXPECT_EQ(Describe(loaded), Defaults());
}

TEST(SettingsFile, EveryChangedValueSurvivesSaveAndLoad) {
    TTempDir dir;
    TAppSettings saved(dir / "quillmark.cfg");
    ChangeEverything(saved);
    saved.Save();

    TAppSettings loaded(dir / "quillmark.cfg");
    loaded.Load();
    EXPECT_EQ(Describe(loaded), Describe(saved));
    EXPECT_NE(Describe(loaded), Defaults());
}

TEST(SettingsFile, TextOutsideAsciiIsWrittenAsUtf8AndBrokenUtf8StillSaves) {
    TAppSettings settings("unused.cfg");
    settings.spelling.ignoreWords = {"Größe"};
    settings.general.ignoredPaths = {"/src/\xFF\xFE.cpp"};

    const std::string text = settings.ToText();
    EXPECT_NE(text.find("\"Größe\""), std::string::npos);
    EXPECT_EQ(text.find("\\u"), std::string::npos);

    TAppSettings loaded("unused.cfg");
    loaded.FromText(text);
    EXPECT_EQ(loaded.spelling.ignoreWords, std::vector<std::string>{"Größe"});
    ASSERT_EQ(loaded.general.ignoredPaths.size(), 1u);
    EXPECT_EQ(loaded.general.ignoredPaths[0].rfind("/src/", 0), 0u);
}

TEST(SettingsFile, SaveReplacesALongerFileCompletely) {
    TTempDir dir;
    WriteTestFile(dir / "q.cfg", std::string(100000, 'x'));
    TAppSettings settings(dir / "q.cfg");
    settings.Save();
    EXPECT_EQ(ReadTestFile(dir / "q.cfg"), DefaultText);
}

// The tests may run as root, which ignores permission bits, so the failures come from paths
// that cannot be written by anybody.
TEST(SettingsFile, FailedSaveRaisesAndLeavesTheOldFileAlone) {
    TTempDir dir;
    TAppSettings inMissingFolder(dir / "missing/q.cfg");
    EXPECT_THROW(inMissingFolder.Save(), EInOutError);

    std::filesystem::create_directory(dir / "folder.cfg");
    TAppSettings onAFolder(dir / "folder.cfg");
    EXPECT_THROW(onAFolder.Save(), EInOutError);
    EXPECT_TRUE(DirExists(dir / "folder.cfg"));
    // No temporary file is left behind beside it, only the lock file.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder.cfg", "folder.cfg.lock"}));

    // A name so long that no temporary name beside it is possible.
    const std::string longName = dir / (std::string(250, 'n') + ".cfg");
    WriteTestFile(longName, "{\"old\": true}");
    TAppSettings tooLong(longName);
    EXPECT_THROW(tooLong.Save(), EInOutError);
    EXPECT_EQ(ReadTestFile(longName), "{\"old\": true}");
}

TEST(SettingsFile, AFileThatCannotBeParsedIsKeptAndMovedAsideBeforeTheFirstSave) {
    TTempDir dir;
    const std::string handEdited = "{\"spelling\": {\"ignoreWords\": [\"teh\",]}}";
    WriteTestFile(dir / "q.cfg", handEdited);
    TAppSettings settings(dir / "q.cfg");
    settings.Load();
    EXPECT_EQ(Describe(settings), Defaults());
    EXPECT_NE(settings.LoadProblem().find("parse error at line 1"), std::string::npos)
        << settings.LoadProblem();
    EXPECT_EQ(ReadTestFile(dir / "q.cfg"), handEdited);
    EXPECT_EQ(settings.SetAsideName(), dir / "q.cfg.bad");

    settings.spelling.ignoreWords = {"new"};
    settings.Save();
    EXPECT_EQ(ReadTestFile(dir / "q.cfg.bad"), handEdited);
    TAppSettings saved(dir / "q.cfg");
    saved.Load();
    EXPECT_EQ(saved.LoadProblem(), "");
    EXPECT_EQ(saved.spelling.ignoreWords, std::vector<std::string>{"new"});
    // Only the first save moves the file aside.
    settings.Save();
    EXPECT_EQ(ReadTestFile(dir / "q.cfg.bad"), handEdited);
}

TEST(SettingsFile, TwoProgramsSavingKeepEachOthersListChanges) {
    TTempDir dir;
    TAppSettings start(dir / "q.cfg");
    start.spelling.ignoreWords = {"old", "gone"};
    start.general.ignoredPaths = {"/p/a/"};
    start.mruProjects.Add("/p/shared.cbproj");
    start.Save();

    TAppSettings first(dir / "q.cfg");
    TAppSettings second(dir / "q.cfg");
    first.Load();
    second.Load();
    first.spelling.ignoreWords.push_back("alpha");
    first.mruProjects.Add("/p/first.cbproj");
    first.tabOrder.tolerance = 3;
    first.spellingPage.groupByWord = true;
    first.Save();
    second.spelling.ignoreWords = {"old", "beta"};
    second.general.ignoredPaths.clear();
    second.mruProjects.Add("/p/second.cbproj");
    second.Save();

    TAppSettings merged(dir / "q.cfg");
    merged.Load();
    EXPECT_EQ(merged.spelling.ignoreWords, (std::vector<std::string>{"old", "alpha", "beta"}));
    EXPECT_EQ(merged.general.ignoredPaths, std::vector<std::string>{});
    EXPECT_EQ(
        merged.mruProjects.Items(),
        (std::vector<std::string>{"/p/first.cbproj", "/p/shared.cbproj", "/p/second.cbproj"}));
    // Single values are the last saver's.
    EXPECT_EQ(merged.tabOrder.tolerance, 8);
    EXPECT_FALSE(merged.spellingPage.groupByWord);
    // The saver holds what it wrote.
    EXPECT_EQ(second.spelling.ignoreWords, merged.spelling.ignoreWords);
}

TEST(SettingsFile, ALinkedSettingsFileStaysALinkAndKeepsItsMode) {
    TTempDir dir;
    WriteTestFile(dir / "dotfiles/quillmark.cfg", "{}");
    ASSERT_EQ(::chmod((dir / "dotfiles/quillmark.cfg").c_str(), 0600), 0);
    std::filesystem::create_symlink("dotfiles/quillmark.cfg", dir / "q.cfg");
    TAppSettings settings(dir / "q.cfg");
    settings.Load();
    settings.spelling.ignoreWords = {"linked"};
    settings.Save();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "q.cfg"));
    EXPECT_NE(ReadTestFile(dir / "dotfiles/quillmark.cfg").find("linked"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat((dir / "dotfiles/quillmark.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Keys no setting has are dropped while parsing, whatever their number, and take nothing of
// the known keys beside them.
TEST(SettingsFile, UnknownKeysAreDroppedAndKnownOnesKept) {
    std::string text = "{\"general\": {";
    for (int i = 0; i < 1000; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    text +=
        "\"fallbackCodepage\": \"cp1251\"}, \"spelling\": {\"words\": [\"a\"], "
        "\"x\": {\"tabOrder\": 1}}, \"unknown\": {\"general\": 2}, \"tabOrder\": {\"mode\": 1}}";
    TJson root;
    ASSERT_EQ(ParseSettingsText(text, root), "");
    EXPECT_EQ(root.dump(), "{\"general\":{\"fallbackCodepage\":\"cp1251\"},"
                           "\"spelling\":{\"words\":[\"a\"]},\"tabOrder\":{\"mode\":1}}");
    TAppSettings settings("/nonexistent/q.cfg");
    EXPECT_EQ(settings.FromText(text), "");
    EXPECT_EQ(settings.general.fallbackCodepage, "cp1251");
    EXPECT_EQ(settings.tabOrder.mode, 1);
}

// As PowerShell's Out-File and Notepad's "Unicode" save it.
TEST(SettingsFile, AFileSavedAsUtf16IsRead) {
    TTempDir dir;
    std::string utf16 = "\xFF\xFE";
    for (const char16_t c :
         std::u16string(u"{\"spelling\": {\"ignoreWords\": [\"gr\u00fc\u00dfe\"]}}"))
        utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    WriteTestFile(dir / "q.cfg", utf16);
    TAppSettings settings(dir / "q.cfg");
    settings.Load();
    EXPECT_EQ(settings.LoadProblem(), "");
    EXPECT_EQ(settings.spelling.ignoreWords, std::vector<std::string>{"gr\u00fc\u00dfe"});
}

TEST(SettingsFile, ASecondBrokenFileIsKeptBesideTheFirst) {
    TTempDir dir;
    WriteTestFile(dir / "q.cfg.bad", "first");
    WriteTestFile(dir / "q.cfg.bad.1", "second");
    WriteTestFile(dir / "q.cfg", "third");
    TAppSettings settings(dir / "q.cfg");
    settings.Load();
    EXPECT_EQ(settings.SetAsideName(), dir / "q.cfg.bad.2");
    settings.Save();
    EXPECT_EQ(ReadTestFile(dir / "q.cfg.bad"), "first");
    EXPECT_EQ(ReadTestFile(dir / "q.cfg.bad.1"), "second");
    EXPECT_EQ(ReadTestFile(dir / "q.cfg.bad.2"), "third");
}

TEST(SettingsFile, AFileItsOwnerMadeReadOnlyIsLeftAlone) {
    TTempDir dir;
    WriteTestFile(dir / "q.cfg", "{}");
    ASSERT_EQ(::chmod((dir / "q.cfg").c_str(), 0444), 0);
    TAppSettings settings(dir / "q.cfg");
    settings.Load();
    settings.spelling.ignoreWords = {"new"};
    try {
        settings.Save();
        ADD_FAILURE() << "saved over a read-only file";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "q.cfg"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadTestFile(dir / "q.cfg"), "{}");
}

// Two copies of the program whose settings are links to one file must take one lock, or one
// save drops the other's words.
TEST(SettingsFile, TheLockIsTakenBesideTheFileWritten) {
    TTempDir dir;
    WriteTestFile(dir / "shared/quillmark.cfg", "{}");
    std::filesystem::create_directory(dir / "a");
    std::filesystem::create_symlink(dir / "shared/quillmark.cfg", dir / "a/q.cfg");
    TAppSettings settings(dir / "a/q.cfg");
    settings.Save();
    EXPECT_TRUE(PathExists(dir / "shared/quillmark.cfg.lock"));
    EXPECT_FALSE(PathExists(dir / "a/q.cfg.lock"));
}

TEST(SettingsFile, MissingOrUnreadableFileKeepsTheDefaults) {
    TTempDir dir;
    TAppSettings missing(dir / "none.cfg");
    missing.Load();
    EXPECT_EQ(Describe(missing), Defaults());

    TAppSettings folder(dir.Path());
    folder.Load();
    EXPECT_EQ(Describe(folder), Defaults());
}

struct TUnloadableCase {
    const char* Name;
    std::string Text;
};

class UnloadableText : public testing::TestWithParam<TUnloadableCase> {};

TEST_P(UnloadableText, LoadsNothing) {
    EXPECT_EQ(LoadedFrom(GetParam().Text), Defaults());
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, UnloadableText,
    testing::Values(
        TUnloadableCase{"Empty", ""}, TUnloadableCase{"Blanks", " \n\t "},
        TUnloadableCase{"OnlyBom", "\xEF\xBB\xBF"}, TUnloadableCase{"NotJson", "x=1\ny=2"},
        TUnloadableCase{"TruncatedAfterCompleteSections",
                        R"({"general": {"checkOnOpen": false}, "tabOrder": {"mode": 1, "tol)"},
        TUnloadableCase{"TrailingGarbage", R"({"general": {"checkOnOpen": false}} x)"},
        TUnloadableCase{"RootArray", R"([{"general": {"checkOnOpen": false}}])"},
        TUnloadableCase{"RootString", R"("general")"}, TUnloadableCase{"RootNull", "null"},
        TUnloadableCase{"SectionsOfWrongTypes",
                        R"({"frmMain": 1, "mruProjects": {"a": "/x"}, "mruFolders": "/x",
                            "general": [], "tabOrder": true, "spelling": null})"},
        TUnloadableCase{"MembersOfWrongTypes",
                        R"({"frmMain": {"width": "1000", "maximized": 1, "x": null},
                            "general": {"checkOnOpen": "false", "sourceExtensions": 5,
                                        "ignoredPaths": "/x/"},
                            "tabOrder": {"enabled": 0, "tolerance": true, "mode": "1"},
                            "spelling": {"languages": ["de_DE"], "minWordLength": {},
                                         "ignoreWords": {"w": 1}}})"},
        TUnloadableCase{"UnknownKeysOnly", R"({"General": {"checkOnOpen": false}, "x": 1})"},
        TUnloadableCase{"DeepUnclosedNesting", Nested(100000).substr(0, 100000)},
        TUnloadableCase{"DeepNestingAsRoot", Nested(100000)},
        TUnloadableCase{"DeepNestingAsMember", R"({"tabOrder": {"mode": )" + Nested(100000, "1") +
                                                   R"(}, "general": )" + Nested(100000) + "}"}),
    [](const testing::TestParamInfo<TUnloadableCase>& info) { return info.param.Name; });

TEST(SettingsFile, ValidPartsAreTakenBesideInvalidOnes) {
    TAppSettings settings("unused.cfg");
    settings.FromText(R"({"general": 5, "tabOrder": {"tolerance": 3, "mode": "1"},
                          "spelling": {"languages": "de_DE", "camelCase": "1"}})");
    std::vector<std::string> expected = Defaults();
    for (std::string& line : expected) {
        if (line == "tabOrder.tolerance=8")
            line = "tabOrder.tolerance=3";
        if (line == "spelling.languages=en_US,en_GB")
            line = "spelling.languages=de_DE";
    }
    EXPECT_EQ(Describe(settings), expected);
}

TEST(SettingsFile, AnExistingFileKeepsItsDictionaryList) {
    TAppSettings settings("unused.cfg");
    settings.FromText(R"({"spelling": {"languages": "en_US"}})");
    EXPECT_EQ(settings.spelling.languages, "en_US");
    EXPECT_EQ(TAppSettings("unused.cfg").spelling.languages, "en_US,en_GB");
}

TEST(SettingsFile, ALeadingByteOrderMarkIsSkipped) {
    TAppSettings settings("unused.cfg");
    settings.FromText("\xEF\xBB\xBF{\"tabOrder\": {\"tolerance\": 2}}");
    EXPECT_EQ(settings.tabOrder.tolerance, 2);
}

struct TRangeCase {
    const char* Json;
    int TabOrderMode, Tolerance, MinWordLength, CamelCase, MaxSuggestions;
};

class LoadedRange : public testing::TestWithParam<TRangeCase> {};

TEST_P(LoadedRange, IsBroughtIntoRange) {
    const TRangeCase& c = GetParam();
    TAppSettings settings("unused.cfg");
    settings.FromText(c.Json);
    EXPECT_EQ(settings.tabOrder.mode, c.TabOrderMode);
    EXPECT_EQ(settings.tabOrder.tolerance, c.Tolerance);
    EXPECT_EQ(settings.spelling.minWordLength, c.MinWordLength);
    EXPECT_EQ(settings.spelling.camelCase, c.CamelCase);
    EXPECT_EQ(settings.spelling.maxSuggestions, c.MaxSuggestions);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, LoadedRange,
    testing::Values(
        // A new file gets the layout reading (2); a stored 0 or 1 stays; anything else is the
        // default again.
        TRangeCase{R"({"tabOrder": {"mode": 5, "tolerance": -3}})", 2, 0, 3, 0, 8},
        TRangeCase{R"({"tabOrder": {"mode": -1, "tolerance": 0}})", 2, 0, 3, 0, 8},
        TRangeCase{R"({"tabOrder": {"mode": 0, "tolerance": 8}})", 0, 8, 3, 0, 8},
        TRangeCase{R"({"tabOrder": {"mode": 1, "tolerance": 12}})", 1, 12, 3, 0, 8},
        TRangeCase{R"({"tabOrder": {"mode": 2}})", 2, 8, 3, 0, 8},
        TRangeCase{R"({"tabOrder": {"mode": 3}})", 2, 8, 3, 0, 8},
        TRangeCase{R"({"spelling": {"minWordLength": 0, "camelCase": 2, "maxSuggestions": 0}})", 2,
                   8, 1, 0, 0},
        TRangeCase{R"({"spelling": {"minWordLength": -7, "camelCase": -1, "maxSuggestions": -1}})",
                   2, 8, 1, 0, -1},
        TRangeCase{R"({"spelling": {"minWordLength": 1, "camelCase": 1}})", 2, 8, 1, 1, 8},
        // A fraction is cut toward zero before the range is repaired.
        TRangeCase{R"({"tabOrder": {"mode": 1.9, "tolerance": -0.5},
                       "spelling": {"minWordLength": 4.99, "maxSuggestions": -2.7}})",
                   1, 0, 4, 0, -2},
        // Beyond 32 bits the value is clamped, not wrapped around.
        TRangeCase{R"({"tabOrder": {"tolerance": 4294967297},
                       "spelling": {"minWordLength": -4294967295, "maxSuggestions": 1e300}})",
                   2, INT_MAX, 1, 0, INT_MAX},
        TRangeCase{R"({"tabOrder": {"tolerance": 18446744073709551615},
                       "spelling": {"maxSuggestions": -9223372036854775808}})",
                   2, INT_MAX, 3, 0, INT_MIN}));

struct TPageCase {
    const char* Json;
    std::vector<int> Widths;
    int SortColumn, DetailsHeight;
};

class LoadedPageLayout : public testing::TestWithParam<TPageCase> {};

TEST_P(LoadedPageLayout, KeepsTheDefaultsForWhatCannotBeUsed) {
    const TPageCase& c = GetParam();
    TAppSettings settings("unused.cfg");
    settings.FromText(std::string(R"({"spellingPage": )") + c.Json + "}");
    EXPECT_EQ(settings.spellingPage.columnWidths, c.Widths);
    EXPECT_EQ(settings.spellingPage.sortColumn, c.SortColumn);
    EXPECT_EQ(settings.spellingPage.detailsHeight, c.DetailsHeight);
    EXPECT_EQ(settings.tabOrderPage.ToJson(), TCheckPageSettings().ToJson());
}

const std::vector<int> DefaultWidths{90, 220, 50, 180, 240};

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, LoadedPageLayout,
    testing::Values(
        TPageCase{R"({"columnWidths": [1, 2, 3, 4, 5], "sortColumn": 4, "detailsHeight": 0})",
                  {1, 2, 3, 4, 5},
                  4,
                  0},
        TPageCase{R"({"columnWidths": [1, 2, 3, 4], "sortColumn": 5, "detailsHeight": -1})",
                  DefaultWidths, 0, 64},
        TPageCase{R"({"columnWidths": [1, 2, 3, 4, 5, 6], "sortColumn": -1})", DefaultWidths, 0,
                  64},
        TPageCase{R"({"columnWidths": [1, 2, 0, 4, 5]})", DefaultWidths, 0, 64},
        TPageCase{R"({"columnWidths": [1, 2, "3", 4, 5]})", DefaultWidths, 0, 64},
        TPageCase{R"("not an object")", DefaultWidths, 0, 64}));

TEST(SettingsFile, StringListsTakeScalarElementsAndJoinWhatIsThere) {
    TAppSettings settings("unused.cfg");
    settings.general.ignoredPaths = {"/already/"};
    settings.FromText(R"({"general": {"ignoredPaths":
                              ["/a/", 5, true, null, ["/b/"], {"c": "/c/"}, 2.5, "", "/a/"]},
                          "spelling": {"ignoreWords": ["Foo", false]}})");
    EXPECT_EQ(settings.general.ignoredPaths,
              (std::vector<std::string>{"/already/", "/a/", "5", "true", "2.5", "", "/a/"}));
    EXPECT_EQ(settings.spelling.ignoreWords, (std::vector<std::string>{"Foo", "false"}));
}

TEST(SettingsFile, HugeArraysAreRead) {
    std::string paths;
    std::string projects;
    for (int i = 0; i < 100000; ++i) {
        paths += (i ? ",\"/p/" : "\"/p/") + std::to_string(i) + "/\"";
        projects += (i ? ",\"/m/" : "\"/m/") + std::to_string(i) + "\"";
    }
    TAppSettings settings("unused.cfg");
    settings.FromText(R"({"mruProjects": [)" + projects + R"(], "general": {"ignoredPaths": [)" +
                      paths + "]}}");
    ASSERT_EQ(settings.general.ignoredPaths.size(), 100000u);
    EXPECT_EQ(settings.general.ignoredPaths.back(), "/p/99999/");
    ASSERT_EQ(settings.mruProjects.Count(), TMru::MaxEntries);
    EXPECT_EQ(settings.mruProjects.Items().front(), "/m/99979");
    EXPECT_EQ(settings.mruProjects.Items().back(), "/m/99999");
}

TEST(SettingsFile, TheStoredPositionIsTakenAsItIs) {
    TAppSettings settings("unused.cfg");
    settings.FromText(R"({"frmMain": {"x": -5000, "y": -5000}})");
    EXPECT_EQ(settings.frmMain.x, -5000);
    EXPECT_EQ(settings.frmMain.y, -5000);
}

TEST(SettingsFileName, ReplacesOrAppendsTheExtensionOfTheFileName) {
    EXPECT_EQ(SettingsFileNameFor("/opt/qm/quillmark"), "/opt/qm/quillmark.cfg");
    EXPECT_EQ(SettingsFileNameFor("/opt/qm/quillmark.exe"), "/opt/qm/quillmark.cfg");
    EXPECT_EQ(SettingsFileNameFor("/opt/q.m/quillmark"), "/opt/q.m/quillmark.cfg");
    EXPECT_EQ(SettingsFileNameFor("/opt/qm/quill.mark.bin"), "/opt/qm/quill.mark.cfg");
    EXPECT_EQ(SettingsFileNameFor("/opt/qm/.quillmark"), "/opt/qm/.quillmark.cfg");
}

TEST(SettingsFileName, TheProgramsSettingsLieBesideItsExecutable) {
    EXPECT_EQ(AppSettings.FileName, SettingsFileNameFor(ExecutablePath()));
    EXPECT_EQ(ExtractFileName(AppSettings.FileName), "core_tests.cfg");
    EXPECT_EQ(TAppSettings().FileName, AppSettings.FileName);
}

struct TIgnoreCase {
    std::vector<std::string> Entries;
    const char* FileName;
    bool Ignored;
};

class IgnoredPath : public testing::TestWithParam<TIgnoreCase> {};

TEST_P(IgnoredPath, Matches) {
    TGeneralSettings general;
    general.ignoredPaths = GetParam().Entries;
    EXPECT_EQ(general.IsIgnored(GetParam().FileName), GetParam().Ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, IgnoredPath,
    testing::Values(TIgnoreCase{{"/src/proj/old/"}, "/src/proj/old/a.cpp", true},
                    TIgnoreCase{{"/src/proj/old/"}, "/SRC/Proj/OLD/sub/b.dfm", true},
                    TIgnoreCase{{"/src/proj/old/"}, "/src/proj/old", false},
                    TIgnoreCase{{"/src/proj/old/"}, "/src/proj/old/", false},
                    TIgnoreCase{{"/src/proj/old/"}, "/src/proj/older/a.cpp", false},
                    TIgnoreCase{{"/src/proj/a.cpp"}, "/src/PROJ/A.CPP", true},
                    TIgnoreCase{{"/src/proj/a.cpp"}, "/src/proj/a.cpp.bak", false},
                    TIgnoreCase{{"/src/proj/a.cpp"}, "/src/proj/a.cp", false},
                    TIgnoreCase{{"\\src\\proj\\old\\"}, "/src/proj/old/a.cpp", false},
                    TIgnoreCase{{"\\src\\proj\\old\\"}, "\\src\\proj\\old\\a.cpp", true},
                    TIgnoreCase{{"/src/proj/old\\"}, "/src/proj/old\\a.cpp", true},
                    // Only A to Z are folded.
                    TIgnoreCase{{"/src/ÄÖ/"}, "/src/äö/a.cpp", false},
                    TIgnoreCase{{"/src/ÄÖ/"}, "/SRC/ÄÖ/a.cpp", true},
                    TIgnoreCase{{"", "/x/"}, "", false}, TIgnoreCase{{"", "/x/"}, "/x/a", true},
                    TIgnoreCase{{"/a.cpp", "/b/", "/c.cpp"}, "/c.cpp", true},
                    TIgnoreCase{{}, "/a.cpp", false}));

/*
 * Checks how a project's own settings and word list are found, read, laid over the user's settings
 * and written back. FindProjectFolder climbs from the checked path to a folder with either file,
 * LoadProjectSettings reads both and turns what it refuses into findings, and WithProjectSettings
 * or MakeProjectCheckConfig lays the result over the user's values. AddProjectWords and
 * RemoveProjectWords rewrite the settings file; what the first returns has to be handed to the
 * second. Every test works in its own temporary folder, and the permission test also changes HOME
 * for a while.
 */
#include "project/ProjectSettings.h"
#include "TestUtil.h"
#include "core/FileUtil.h"
#include "project/ProjectWordList.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using TStrings = std::vector<std::string>;

// Leaves out file, rule and severity, so that a test can compare the texts and their order in one
// step. An empty list means that nothing was refused.
std::vector<std::string> Messages(const TProjectSettings& project) {
    std::vector<std::string> messages;
    for (const TFinding& finding : project.Findings)
        messages.push_back(finding.Message);
    return messages;
}

// Loads with a fixed fallback code page. The path may be a file or a folder; the settings come
// from the nearest project folder above it.
TProjectSettings Load(const std::string& path) {
    return LoadProjectSettings(path, "cp1252");
}

TEST(ProjectSettings, TheNearestFolderHoldingEitherFileIsTheProjects) {
    TTempDir dir;
    WriteTestFile(dir / "repo/.quillmark.json", "{}");
    WriteTestFile(dir / "repo/sub/.quillmark-words.txt", "");
    WriteTestFile(dir / "repo/sub/deeper/Unit.cpp", "");
    WriteTestFile(dir / "repo/other/Unit.cpp", "");
    WriteTestFile(dir / "elsewhere/Unit.cpp", "");
    // The word list alone makes repo/sub a project folder, and it hides the settings file one
    // level up. The result ends in a slash, whether the search starts from a file or from a
    // folder.
    EXPECT_EQ(FindProjectFolder(dir / "repo/sub/deeper/Unit.cpp"), dir / "repo/sub/");
    EXPECT_EQ(FindProjectFolder(dir / "repo/sub/deeper"), dir / "repo/sub/");
    EXPECT_EQ(FindProjectFolder(dir / "repo/sub"), dir / "repo/sub/");
    EXPECT_EQ(FindProjectFolder(dir / "repo/other/Unit.cpp"), dir / "repo/");
    // Up to the root, where the search ends: the machine's temporary folder holds none.
    EXPECT_EQ(FindProjectFolder(dir / "elsewhere/Unit.cpp"), "");
    EXPECT_FALSE(Load(dir / "elsewhere").Found());
}

// What makes the search stop below a folder holding a settings file: the folder is set up by
// the case, and the file above it is not taken.
TEST(ProjectSettings, TheSearchStopsAtTheRepositoryHomeAndFoldersOthersCanWrite) {
    struct TCase {
        const char* Name;
        // Called with the folder that holds the settings file and with the folder below it from
        // which the search starts.
        std::function<void(const std::string& above, const std::string& checked)> Arrange;
    };
    const TCase cases[] = {
        {"world-writable folder",
         [](const std::string& above, const std::string&) { ::chmod(above.c_str(), 01777); }},
        {"repository root",
         [](const std::string&, const std::string& checked) {
             // An empty file named .git is enough to mark the repository root; it need not be a
             // folder. Git itself uses such a file in linked work trees.
             WriteTestFile(checked + "/.git", "");
         }},
        {"home folder", [](const std::string&,
                           const std::string& checked) { ::setenv("HOME", checked.c_str(), 1); }},
        {"another user's folder",
         [](const std::string& above, const std::string&) {
             // Only root may give a folder to another user. Any other account makes the folder
             // writable for everyone instead, so the case still has a reason to stop the search.
             if (::geteuid() == 0)
                 EXPECT_EQ(::chown(above.c_str(), 4242, 4242), 0);
             else
                 ::chmod(above.c_str(), 0777);
         }},
    };
    // setenv changes the whole process, so the old value is kept and put back after each case.
    // Otherwise the home folder of one case would also stop the search in the next. The check for
    // null is needed because a string cannot be made from a null pointer.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const TCase& c : cases) {
        TTempDir dir;
        WriteTestFile(dir / "shared/.quillmark.json", R"({"general": {"ignoredPaths": ["/"]}})");
        WriteTestFile(dir / "shared/checkout/Unit.cpp", "");
        // Before the case is arranged the file above is found. This shows that the empty result
        // afterwards comes from the arrangement and not from a wrong path.
        EXPECT_EQ(FindProjectFolder(dir / "shared/checkout/Unit.cpp"), dir / "shared/") << c.Name;
        c.Arrange(dir / "shared", dir / "shared/checkout");
        EXPECT_EQ(FindProjectFolder(dir / "shared/checkout/Unit.cpp"), "") << c.Name;
        // The folder where the search stops is still read.
        WriteTestFile(dir / "shared/checkout/.quillmark-words.txt", "");
        // A word list in the checked folder itself is accepted in all four cases: the stop keeps
        // the search from going up but does not rule out the folder it started in.
        EXPECT_EQ(FindProjectFolder(dir / "shared/checkout/Unit.cpp"), dir / "shared/checkout/")
            << c.Name;
        ::setenv("HOME", home.c_str(), 1);
        ::chmod((dir / "shared").c_str(), 0700);
    }
}

// A link could make the run read (and quote) any file the user can read.
TEST(ProjectSettings, LinksLeadingOutOfTheProjectAreRefusedAndNothingOfTheirTextIsQuoted) {
    TTempDir dir;
    WriteTestFile(dir / "secret.txt", "root:$6$hash:19000:0:99999:7:::\n");
    WriteTestFile(dir / "repo/inside.json", "{\"spelling\": {\"words\": [\"ptrlen\"]}}");
    fs::create_symlink(dir / "secret.txt", dir / "repo/.quillmark.json");
    fs::create_symlink(dir / "secret.txt", dir / "repo/.quillmark-words.txt");
    const TProjectSettings outside = Load(dir / "repo");
    EXPECT_TRUE(outside.Words.empty());
    // One finding for each of the two links. The assertion ends the test on a wrong count, so the
    // loop below cannot pass by running over nothing.
    ASSERT_EQ(outside.Findings.size(), 2u);
    for (const std::string& message : Messages(outside))
        EXPECT_EQ(message, "Project settings not used: it is a symbolic link leading out of the "
                           "project's folder; the run uses your own settings");

    fs::remove(dir / "repo/.quillmark-words.txt");
    fs::remove(dir / "repo/.quillmark.json");
    // A relative target counts from the link's own folder, so this one stays inside the project
    // and is followed. Links are refused for where they lead, not for being links.
    fs::create_symlink("inside.json", dir / "repo/.quillmark.json");
    EXPECT_EQ(Load(dir / "repo").Words, TStrings{"ptrlen"});

    // A parse error says where, not what it read.
    fs::remove(dir / "repo/.quillmark.json");
    // The text is now a regular file, so it does get read and fails at its first character. The
    // finding may give that position but no piece of the text, since findings are printed.
    WriteTestFile(dir / "repo/.quillmark.json", "root:$6$hash:19000");
    const std::vector<std::string> messages = Messages(Load(dir / "repo"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find("root"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("line 1, column 1"), std::string::npos) << messages[0];
}

// Single values replace the user's, while ignored paths and ignored words are appended to theirs.
// A key the project does not name keeps the user's value, as the tolerance does. Unknown sections
// are skipped without a finding.
TEST(ProjectSettings, ValuesGoOverTheUsersAndListsAreAddedToTheirs) {
    TTempDir dir;
    WriteTestFile(dir / ".quillmark.json", R"({
        "general": {"sourceExtensions": "cpp,dfm", "ignoredPaths": ["third_party/", "gen\\Big.cpp", "/abs/x.cpp"]},
        "tabOrder": {"checkGaps": false, "mode": 0},
        "spelling": {"languages": "en_GB", "ignoreWords": ["projword"], "minWordLength": 4,
                     "ignoreProperties": ["*.Hint"], "words": ["ptrlen", 7, "strbuf"]},
        "unknownSection": {"x": 1}
    })");
    WriteTestFile(dir / ".quillmark-words.txt",
                  "\xEF\xBB\xBF# project words\nbufchain\r\n\n  userauth \n");
    // The path does not exist, so the user's settings start from the defaults and the lines below
    // change just what the test needs.
    TAppSettings user("/nonexistent/quillmark.cfg");
    user.general.ignoredPaths = {"/mine/"};
    user.spelling.ignoreWords = {"userword"};
    user.tabOrder.tolerance = 3;

    // Project.cbproj is not on disk. The search needs no more than its folder.
    const TProjectSettings project = Load(dir / "Project.cbproj");
    EXPECT_EQ(project.Folder, dir.Path() + "/");
    EXPECT_EQ(project.SettingsFile, dir / ".quillmark.json");
    EXPECT_EQ(project.WordsFile, dir / ".quillmark-words.txt");
    EXPECT_EQ(Messages(project), TStrings{});
    // The words of the settings file come first, then those of the word list. The number 7 is
    // taken as the text "7". In the word list the byte order mark, the line with #, the empty line
    // and the blanks around a word are dropped.
    EXPECT_EQ(project.Words, (TStrings{"ptrlen", "7", "strbuf", "bufchain", "userauth"}));

    const TCheckConfig config = MakeProjectCheckConfig(user, project);
    EXPECT_EQ(config.Collect.Extensions, (TStrings{"cpp", "dfm"}));
    // Relative paths are joined to the project folder and backslashes become slashes, so
    // gen\Big.cpp ends up as gen/Big.cpp below it. The absolute path stays as it is, and the
    // user's own entry comes first.
    EXPECT_EQ(config.IgnoredPaths,
              (TStrings{"/mine/", dir / "third_party/", dir / "gen/Big.cpp", "/abs/x.cpp"}));
    EXPECT_FALSE(config.TabOrder.CheckGaps);
    EXPECT_EQ(config.TabOrder.Mode, tomRows);
    EXPECT_EQ(config.TabOrder.Tolerance, 3);
    EXPECT_EQ(config.Dictionaries.Languages, TStrings{"en_GB"});
    EXPECT_EQ(config.Spelling.Words.MinWordLength, 4);
    // The star also spans dots, so one pattern covers the property on a control at any depth of
    // the dotted name.
    EXPECT_TRUE(config.Spelling.IgnoreProperties.Matches("frmMain.btn.Hint"));
    // Three sources in a fixed order: the user's ignored words, the project's ignoreWords, then
    // the project's words from both files.
    EXPECT_EQ(config.Dictionaries.IgnoreWords,
              (TStrings{"userword", "projword", "ptrlen", "7", "strbuf", "bufchain", "userauth"}));
    // The user's own settings are left as they were: nothing of the project gets saved there.
    EXPECT_EQ(user.spelling.languages, TSpellSettings().languages);
    EXPECT_EQ(user.general.ignoredPaths, TStrings{"/mine/"});
}

// A settings file comes along with a checkout, so it must not choose a program to start, open
// files elsewhere or change the state of the user's windows. Each refused key gives a warning, and
// the permitted keys beside it still count.
TEST(ProjectSettings, KeysThatCouldRunOrReachOutsideOrAreTheUsersAreNotTaken) {
    TTempDir dir;
    WriteTestFile(dir / ".quillmark.json", R"({
        "frmMain": {"x": 1},
        "mruProjects": ["/x.cbproj"],
        "general": {"editorCommand": "sh -c evil", "checkOnOpen": false, "fallbackCodepage": "cp1251"},
        "spelling": {"languages": "en_US,../../home/u/secret", "maxSuggestions": 2},
        "spellingPage": {"sortColumn": 0},
        "keysPage": {"sortColumn": 0},
        "keys": {"enabled": false}
    })");
    TAppSettings user("/nonexistent/quillmark.cfg");
    user.general.editorCommand = "kate %f";
    const TProjectSettings project = Load(dir.Path());
    // The findings follow the order of the keys in the file. A section refused as a whole, such as
    // frmMain, gives one message; in "general" and "spelling" the keys are judged one by one.
    EXPECT_EQ(Messages(project),
              (TStrings{
                  "frmMain is not taken from a project settings file: it is the user's own",
                  "mruProjects is not taken from a project settings file: it is the user's own",
                  "general.editorCommand is not taken from a project settings file: it names a "
                  "program to start",
                  "general.checkOnOpen is not taken from a project settings file: it is the "
                  "user's own choice",
                  "spelling.languages is not taken from a project settings file: a dictionary "
                  "name holding a path could open a file outside the dictionary folder",
                  "spellingPage is not taken from a project settings file: it is the user's own",
                  "keysPage is not taken from a project settings file: it is the user's own",
              }));
    for (const TFinding& finding : project.Findings) {
        EXPECT_EQ(finding.FileName, dir / ".quillmark.json");
        EXPECT_EQ(finding.Rule, TRule::ProjectSettingRefused);
        EXPECT_EQ(finding.Severity, fsWarning);
    }
    const TAppSettings effective = WithProjectSettings(user, project);
    EXPECT_EQ(effective.general.editorCommand, "kate %f");
    EXPECT_TRUE(effective.general.checkOnOpen);
    // One bad name rejects the whole value. The list began with the valid en_US, but no part of it
    // is used and the languages stay at their default.
    EXPECT_EQ(effective.spelling.languages, TSpellSettings().languages);
    // The project asked for 1; 80 is the default, because the user's settings were made without a
    // file.
    EXPECT_EQ(effective.frmMain.x, 80);
    EXPECT_EQ(effective.mruProjects.Count(), 0);
    EXPECT_EQ(effective.spellingPage.sortColumn, TSpellPageSettings().sortColumn);
    // The harmless keys beside them are taken.
    EXPECT_EQ(effective.general.fallbackCodepage, "cp1251");
    EXPECT_EQ(effective.spelling.maxSuggestions, 2);
    // The section "keys" may be set by a project although "keysPage" may not, so the names have to
    // be compared in full and not by their beginning.
    EXPECT_FALSE(effective.keys.enabled);
}

TEST(ProjectSettings, AnUnreadableFileIsAFindingAndTheUsersSettingsStand) {
    TTempDir dir;
    // The comma before the closing brace makes this invalid JSON. The language ahead of it must
    // not be taken, because a file counts as a whole or not at all.
    WriteTestFile(dir / ".quillmark.json", "{\"spelling\": {\"languages\": \"de_DE\",}}");
    WriteTestFile(dir / ".quillmark-words.txt", "ptrlen\n");
    const TProjectSettings project = Load(dir.Path());
    ASSERT_EQ(project.Findings.size(), 1u);
    const TFinding& finding = project.Findings[0];
    EXPECT_EQ(finding.FileName, dir / ".quillmark.json");
    EXPECT_EQ(finding.Rule, TRule::ProjectSettingsNotRead);
    EXPECT_EQ(finding.Severity, fsError);
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The
    // position and the parser's own words that follow are left open.
    EXPECT_EQ(finding.Message.rfind("Project settings not used: parse error at line 1", 0), 0u)
        << finding.Message;
    EXPECT_TRUE(finding.Message.ends_with("; the run uses your own settings"));
    const TAppSettings user("/nonexistent/quillmark.cfg");
    EXPECT_EQ(WithProjectSettings(user, project).spelling.languages, TSpellSettings().languages);
    // The word list beside it is a file of its own and still holds.
    EXPECT_EQ(project.Words, TStrings{"ptrlen"});

    // This is valid JSON and passes the parser, so the wrong type of the outermost value needs a
    // message of its own.
    WriteTestFile(dir / ".quillmark.json", "[\"spelling\"]");
    EXPECT_EQ(Messages(Load(dir.Path())),
              TStrings{"Project settings not used: it does not hold a JSON object; the run uses "
                       "your own settings"});
}

TEST(ProjectSettings, NewWordsGoToTheFileFoundOrANewOneInTheProjectFolder) {
    TTempDir dir;
    WriteTestFile(dir / "a/b/Unit.cpp", "");
    // No project exists yet, so the name is built from the folder of the checked file. The file
    // itself is not created by asking for its name.
    EXPECT_EQ(ProjectSettingsFileFor(Load(dir / "a/b/Unit.cpp"), dir / "a/b/Unit.cpp"),
              dir / "a/b/.quillmark.json");
    WriteTestFile(dir / "a/.quillmark-words.txt", "");
    // The word list makes "a" the project folder, so the settings file belongs beside it and not
    // in the deeper folder being checked.
    EXPECT_EQ(ProjectSettingsFileFor(Load(dir / "a/b"), dir / "a/b"), dir / "a/.quillmark.json");
}

// ---- the project word list ----

TEST(ProjectWordList, WordsAreAddedOnceAndTheRestOfTheFileKeepsItsOrder) {
    TTempDir dir;
    const std::string file = dir / ".quillmark.json";
    WriteTestFile(file, R"({"zeta": {"nested": [1, {"b": 2, "a": 3}]},
        "spelling": {"minWordLength": 4, "words": ["Ptrlen"], "ignoreWords": []},
        "alpha": "größe"})");
    // The result lists just the words that were really added. "ptrlen" is there already as
    // "Ptrlen", "STRBUF" repeats "strbuf" from the same call, and the blanks around "userauth" are
    // cut off. Letter case plays no part in finding duplicates.
    EXPECT_EQ(AddProjectWords(file, {"ptrlen", "strbuf", "STRBUF", " userauth "}).Words,
              (TStrings{"strbuf", "userauth"}));
    // The file is laid out anew with two blanks per level and a line break at the end. The keys
    // keep their order, "zeta" before "alpha" and "b" before "a", and the umlaut and the ß are
    // written as they are, not as escapes.
    EXPECT_EQ(ReadTestFile(file), R"({
  "zeta": {
    "nested": [
      1,
      {
        "b": 2,
        "a": 3
      }
    ]
  },
  "spelling": {
    "minWordLength": 4,
    "words": [
      "Ptrlen",
      "strbuf",
      "userauth"
    ],
    "ignoreWords": []
  },
  "alpha": "größe"
}
)");
    EXPECT_EQ(Load(dir.Path()).Words, (TStrings{"Ptrlen", "strbuf", "userauth"}));
}

TEST(ProjectWordList, AMissingFileOrSectionIsCreated) {
    TTempDir dir;
    const std::string file = dir / ".quillmark.json";
    EXPECT_EQ(AddProjectWords(file, {"ptrlen"}).Words, TStrings{"ptrlen"});
    EXPECT_EQ(ReadTestFile(file), "{\n  \"spelling\": {\n    \"words\": [\n      \"ptrlen\"\n"
                                  "    ]\n  }\n}\n");
    WriteTestFile(file, "{\"general\": {}}");
    // The file has no "spelling" section, so both the section and its list of words have to be
    // made.
    AddProjectWords(file, {"ptrlen"});
    EXPECT_EQ(Load(dir.Path()).Words, TStrings{"ptrlen"});
}

TEST(ProjectWordList, AFileThatCannotBeRewrittenSafelyIsLeftAlone) {
    TTempDir dir;
    const std::string file = dir / ".quillmark.json";
    // 100 arrays inside one another are well-formed JSON. The file is refused for its depth, even
    // though the nesting is under a key that has nothing to do with the words.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    for (const std::string& text :
         {std::string("{\"spelling\": {\"words\": [\"a\",]}}"), std::string("[]"),
          std::string("{\"spelling\": []}"), std::string("{\"spelling\": {\"words\": \"a\"}}"),
          "{\"x\": " + deep + "}"}) {
        WriteTestFile(file, text);
        EXPECT_THROW(AddProjectWords(file, {"ptrlen"}), EInOutError) << text;
        // The refusal has to come before anything is written: the file must still hold its old
        // text, byte for byte.
        EXPECT_EQ(ReadTestFile(file), text);
    }
    // A link could lead to any file of the user's.
    WriteTestFile(dir / "outside.json", "{}");
    fs::remove(file);
    fs::create_symlink(dir / "outside.json", file);
    // The target is in the same folder, which would be accepted for reading. For writing the link
    // is refused all the same, and the target keeps its content.
    EXPECT_THROW(AddProjectWords(file, {"ptrlen"}), EInOutError);
    EXPECT_EQ(ReadTestFile(dir / "outside.json"), "{}");
}

TEST(ProjectWordList, TakingAnAdditionBackRemovesOnlyItsWords) {
    TTempDir dir;
    const std::string file = dir / ".quillmark.json";
    WriteTestFile(file, R"({"zeta": 1, "spelling": {"words": ["Ptrlen", "strbuf"]}, "alpha": 2})");
    const TProjectWordsAdded added = AddProjectWords(file, {"ptrlen", "userauth", "kdf"});
    // "ptrlen" was in the file before, so it is not in the record, and taking the addition back
    // must leave "Ptrlen" in place.
    EXPECT_EQ(added.Words, (TStrings{"userauth", "kdf"}));
    // Changed by someone else meanwhile: an entry and a key of theirs stay.
    WriteTestFile(file, R"({"zeta": 1, "spelling": {"words": ["Ptrlen", "strbuf", "userauth",
        "KDF", "kdf", "bufchain"]}, "alpha": 2, "omega": 3})");
    // Works on the file as it is now and does not restore an older copy. Here the letter case
    // counts, unlike when adding: "kdf" goes and "KDF" stays, because that spelling was not what
    // the addition wrote.
    RemoveProjectWords(added);
    EXPECT_EQ(ReadTestFile(file), R"({
  "zeta": 1,
  "spelling": {
    "words": [
      "Ptrlen",
      "strbuf",
      "KDF",
      "bufchain"
    ]
  },
  "alpha": 2,
  "omega": 3
}
)");
    // Taken back already: nothing more goes.
    RemoveProjectWords(added);
    EXPECT_EQ(Load(dir.Path()).Words, (TStrings{"Ptrlen", "strbuf", "KDF", "bufchain"}));
}

// What an addition had to make is gone again when it is empty, and stays when it is not.
TEST(ProjectWordList, TakingAnAdditionBackRemovesWhatItMadeOnceEmpty) {
    // Before is the file ahead of the addition, Since what it holds when the addition is taken
    // back, and After what must be left.
    struct TCase {
        const char* Before; // nullptr: no file
        const char* Since;  // what the file holds before the addition is taken back
        const char* After;  // nullptr: no file
    };
    const TCase cases[] = {
        {nullptr, R"({"spelling": {"words": ["wrold"]}})", nullptr},
        {nullptr, R"({"spelling": {"words": ["wrold"]}, "general": {}})",
         "{\n  \"general\": {}\n}\n"},
        {nullptr, R"({"spelling": {"words": ["wrold", "teh"]}})",
         "{\n  \"spelling\": {\n    \"words\": [\n      \"teh\"\n    ]\n  }\n}\n"},
        {R"({"general": {}})", R"({"general": {}, "spelling": {"words": ["wrold"]}})",
         "{\n  \"general\": {}\n}\n"},
        {R"({"spelling": {"minWordLength": 4}})",
         R"({"spelling": {"minWordLength": 4, "words": ["wrold"]}})",
         "{\n  \"spelling\": {\n    \"minWordLength\": 4\n  }\n}\n"},
        {R"({"spelling": {"words": []}})", R"({"spelling": {"words": ["wrold"]}})",
         "{\n  \"spelling\": {\n    \"words\": []\n  }\n}\n"},
    };
    // The record has to remember what the addition made: the file, the section or the list. With
    // no file before, an emptied one is deleted, but "general" or the word "teh" from someone else
    // keeps it. The last row had an empty list from the start, so that list stays although it is
    // empty again.
    for (const TCase& c : cases) {
        TTempDir dir;
        const std::string file = dir / ".quillmark.json";
        if (c.Before)
            WriteTestFile(file, c.Before);
        const TProjectWordsAdded added = AddProjectWords(file, {"wrold"});
        // Overwrites the result of the addition, as an edit by someone else would. The removal
        // must therefore look at the current content and not rely on what it wrote.
        WriteTestFile(file, c.Since);
        RemoveProjectWords(added);
        // FileExists is compared with whether the row expects a file, so a file left behind and a
        // file wrongly deleted both fail here.
        EXPECT_EQ(FileExists(file), c.After != nullptr) << c.Since;
        if (c.After) {
            EXPECT_EQ(ReadTestFile(file), c.After) << c.Since;
        }
    }
}

TEST(ProjectWordList, TakingBackFromAFileThatCannotBeRewrittenLeavesItAlone) {
    TTempDir dir;
    const std::string file = dir / ".quillmark.json";
    const TProjectWordsAdded added = AddProjectWords(file, {"wrold"});
    // The added word is in there, but the comma after it breaks the JSON. Cutting the word out of
    // the text by force could damage the file further, so the removal throws and writes nothing.
    const std::string broken = "{\"spelling\": {\"words\": [\"wrold\",]}}";
    WriteTestFile(file, broken);
    EXPECT_THROW(RemoveProjectWords(added), EInOutError);
    EXPECT_EQ(ReadTestFile(file), broken);
}

} // namespace

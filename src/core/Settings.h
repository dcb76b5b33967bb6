#pragma once

#include "core/MRU.h"
#include "core/SettingsMerge.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

using TJson = nlohmann::ordered_json;

class TfrmMainSettings {
public:
    int x = 80;
    int y = 80;
    int width = 900;
    int height = 600;
    bool maximized = false;

    TJson ToJson() const;
    // The position is taken as it is stored; the window checks it against the monitors.
    void FromJson(const TJson& value);
};

// Whether an entry of ignoredPaths names the file (see TIgnoredPaths, which a run makes once).
bool IsIgnoredPath(const std::vector<std::string>& ignoredPaths, const std::string& fileName);

class TGeneralSettings {
public:
    bool checkOnOpen = true;
    std::string sourceExtensions = "cpp,h,hpp,c,cc,cxx,dfm";
    std::string fallbackCodepage = "cp1250";
    std::vector<std::string> ignoredPaths;
    // Opens a finding's file at its line: a program and its arguments, where %f stands for the
    // file and %l for the line. Empty: the desktop's opener for the file's type.
    std::string editorCommand;

    TJson ToJson() const;
    void FromJson(const TJson& value);
    bool IsIgnored(const std::string& fileName) const {
        return IsIgnoredPath(ignoredPaths, fileName);
    }
};

class TTabOrderSettings {
public:
    bool enabled = true;
    bool checkDuplicates = true;
    bool checkGaps = true;
    bool checkVisualOrder = true;
    // 0: rows, 1: columns, 2: layout (see TTabOrderMode); a new settings file gets 2.
    int mode = 2;
    int tolerance = 8;

    TJson ToJson() const;
    void FromJson(const TJson& value);
};

// The keyboard access check has no options of its own yet: what it reports is each finding's
// severity, which --min-severity and the pages' "Info items" filter.
class TKeysSettings {
public:
    bool enabled = true;

    TJson ToJson() const;
    void FromJson(const TJson& value);
};

class TSpellSettings {
public:
    bool enabled = true;
    // A new settings file gets both English dictionaries; a file that holds a list keeps it.
    std::string languages = "en_US,en_GB";
    bool checkDfm = true;
    bool checkComments = true;
    bool checkStrings = true;
    bool skipCodeLikeComments = true;
    bool projectVocabulary = true;
    // Every unknown word is a warning, none taken for a name or a term.
    bool reportAllUnknown = false;
    std::string dfmProperties = "Caption,Hint,Title,TextHint,Text,Items.Strings,Lines.Strings,"
                                "EditLabel.Caption,DisplayLabel";
    int minWordLength = 3;
    bool skipAllCaps = true;
    int camelCase = 0;
    int maxSuggestions = 8;
    std::vector<std::string> ignoreWords;
    // Form texts left unspelled, by property path ("frmMain.lblCopyright.Caption", "*.Hint").
    std::vector<std::string> ignoreProperties;

    TJson ToJson() const;
    void FromJson(const TJson& value);
};

// How one check page shows its list, as the user left it.
class TCheckPageSettings {
public:
    // Severity, File, Line, Context, Message.
    static constexpr int ColumnCount = 5;
    std::vector<int> columnWidths = {90, 220, 50, 180, 240};
    int sortColumn = 1;
    bool sortDescending = false;
    int detailsHeight = 64;
    bool showInfo = true;

    TJson ToJson() const;
    // Widths are taken only as a whole: one per column, each at least 1.
    void FromJson(const TJson& value);
};

// The Spelling page's list, and whether it shows one row per word.
class TSpellPageSettings : public TCheckPageSettings {
public:
    // Likely misspellings, the warnings, come before the other unknown words.
    TSpellPageSettings() { sortColumn = 0; }

    bool groupByWord = false;

    TJson ToJson() const;
    void FromJson(const TJson& value);
};

class TAppSettings {
public:
    // The settings file is the executable's path with its extension replaced by ".cfg".
    TAppSettings();
    explicit TAppSettings(std::string fileName);

    TfrmMainSettings frmMain;
    TGeneralSettings general;
    TTabOrderSettings tabOrder;
    TSpellSettings spelling;
    TKeysSettings keys;
    TCheckPageSettings tabOrderPage;
    TSpellPageSettings spellingPage;
    TCheckPageSettings keysPage;
    TMru mruProjects;
    TMru mruFolders;
    std::string FileName;

    // Never fails: whatever cannot be read keeps its current value. A file that exists but
    // cannot be read or parsed is left as it is and LoadProblem says why; the first Save moves
    // it aside to SetAsideName() instead of overwriting it.
    void Load();
    // Saves under a lock beside the file written (links followed, so that copies whose settings
    // are links to one file share it). After a Load, the ignore lists and the recent
    // lists are merged with the file as it is now (see SettingsMerge.h), and this object takes
    // the merged lists. A symbolic link is written through and the file keeps its mode. Raises
    // EInOutError when the file cannot be written, or is made read-only (by its owner, who means
    // it to stay as it is); the old file is then untouched.
    void Save();
    std::string ToText() const;
    // Takes every value the text holds; returns why the text is not a settings file ("" when
    // it is one).
    std::string FromText(const std::string& text);
    // Why the last Load could not read the file; "" when it could or when there was none.
    const std::string& LoadProblem() const { return FLoadProblem; }
    // FileName + ".bad", or ".bad.1", ".bad.2"... when that is taken by an earlier one.
    const std::string& SetAsideName() const { return FSetAsideName; }

private:
    TSettingsLists Lists() const;
    void SetLists(const TSettingsLists& lists);
    void SetAsideUnreadableFile();
    std::string FreeSetAsideName() const;
    void MergeListsWithFile();

    std::string FLoadProblem;
    bool FSetAsideOnSave = false;
    std::string FSetAsideName;
    // The lists as the file held them at the last Load or Save; none before the first.
    std::optional<TSettingsLists> FFileLists;
};

// The parser's message without its exception id and without the text it quotes:
// "parse error at line 3, column 1: syntax error while parsing value - invalid literal".
std::string JsonErrorText(const TJson::exception& error);

// Parses the text of a settings file, dropping the keys no setting has and the containers nested
// deeper than any key uses; returns why the text is not a settings file ("" when it is one).
std::string ParseSettingsText(const std::string& text, TJson& root);

// The settings of the running program.
extern TAppSettings AppSettings;

// The executable's path with its extension replaced by ".cfg" (appended when there is none).
std::string SettingsFileNameFor(const std::string& executablePath);

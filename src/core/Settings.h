#pragma once

#include "core/MRU.h"

#include <memory>
#include <nlohmann/json.hpp>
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

// Whether an entry of ignoredPaths names the file: an entry ending in a slash is a folder and
// takes everything below it; ASCII letter case is ignored.
bool IsIgnoredPath(const std::vector<std::string>& ignoredPaths, const std::string& fileName);

class TGeneralSettings {
public:
    bool checkOnOpen = true;
    std::string sourceExtensions = "cpp,h,hpp,c,cc,cxx,dfm";
    std::string fallbackCodepage = "cp1250";
    std::vector<std::string> ignoredPaths;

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

class TSpellSettings {
public:
    bool enabled = true;
    std::string languages = "en_US";
    bool checkDfm = true;
    bool checkComments = true;
    bool checkStrings = true;
    bool skipCodeLikeComments = true;
    std::string dfmProperties = "Caption,Hint,Title,TextHint,Text,Items.Strings,Lines.Strings,"
                                "EditLabel.Caption,DisplayLabel";
    int minWordLength = 3;
    bool skipAllCaps = true;
    int camelCase = 0;
    int maxSuggestions = 8;
    std::vector<std::string> ignoreWords;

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
    TMru mruProjects;
    TMru mruFolders;
    std::string FileName;

    // Never fails: whatever cannot be read keeps its current value.
    void Load();
    // Raises EInOutError when the file cannot be written; the old file is then untouched.
    void Save() const;
    std::string ToText() const;
    void FromText(const std::string& text);
};

// The settings of the running program.
extern TAppSettings AppSettings;

// The executable's path with its extension replaced by ".cfg" (appended when there is none).
std::string SettingsFileNameFor(const std::string& executablePath);

/*
 * Reads the program's settings from a JSON file and writes them back, merging its lists with
 * changes made to the file meanwhile. Load parses the text through a filter that drops unknown
 * keys; each section then takes the members it can use and keeps its present values for the rest.
 * ToText builds the file's text from the same sections. Load also remembers the lists it found,
 * and Save compares them with the present lists and those now in the file before it writes. An
 * unreadable file is renamed by the next Save rather than overwritten.
 */
#include "core/Settings.h"

#include "core/FileLock.h"
#include "core/FileUtil.h"
#include "core/IgnoredPaths.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

TAppSettings AppSettings;

namespace {
// Hand-edited files may hold fractions or huge values; both still give a usable setting.
std::optional<int> JsonToInt(const TJson& value) {
    // Unsigned comes first because is_number_integer is true for unsigned values too, and reading
    // one beyond the signed 64-bit range as signed would turn it negative. 3000000000 becomes
    // INT_MAX, 2147483647.
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT_MAX));
    if (value.is_number_integer())
        return static_cast<int>(
            std::clamp<std::int64_t>(value.get<std::int64_t>(), INT_MIN, INT_MAX));
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number))
            return std::nullopt;
        // Clamped before the cast, since casting a double outside the range of int is undefined.
        // 2.9 becomes 2, -2.9 becomes -2 and 1e12 becomes 2147483647.
        return static_cast<int>(std::clamp<double>(number, INT_MIN, INT_MAX));
    }
    return std::nullopt;
}

const TJson* FindMember(const TJson& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A missing member or one of another type leaves the target as it was. The other readers follow
// the same rule, so defaults survive a partly wrong file.
void ReadBool(const TJson& object, const char* key, bool& target) {
    const TJson* member = FindMember(object, key);
    if (member && member->is_boolean())
        target = member->get<bool>();
}

void ReadInt(const TJson& object, const char* key, int& target) {
    const TJson* member = FindMember(object, key);
    if (!member)
        return;
    if (const std::optional<int> number = JsonToInt(*member))
        target = *number;
}

void ReadString(const TJson& object, const char* key, std::string& target) {
    const TJson* member = FindMember(object, key);
    if (member && member->is_string())
        target = member->get<std::string>();
}

// Appends rather than replaces: the lists are read once, into a fresh settings tree.
void ReadStringList(const TJson& object, const char* key, std::vector<std::string>& target) {
    const TJson* member = FindMember(object, key);
    if (!member || !member->is_array())
        return;
    // An unusable element is skipped and the others are kept: ["a", null, 7] adds "a" and "7".
    for (const TJson& element : *member)
        if (std::optional<std::string> text = JsonElementText(element))
            target.push_back(std::move(*text));
}

// The settings file uses containers down to the string lists of a section (root 0, section 1,
// list 2). Deeper ones are dropped while parsing: the readers would skip them anyway, and an
// ordered object copies its members recursively when it grows, so one deeply nested member would
// overflow the stack.
constexpr int DeepestUsedContainer = 2;

// The keys of each section, as the settings classes write them, and the project settings file's
// word list.
std::map<std::string, std::set<std::string>> MakeKnownKeys() {
    std::map<std::string, std::set<std::string>> known;
    // The keys come from writing out a default settings tree, so a member added to a ToJson is
    // known here without a second list. ToText touches no file, so the name given does not matter.
    // This parse runs without the filter, which itself needs the finished map.
    const TJson defaults = TJson::parse(TAppSettings(std::string()).ToText());
    for (const auto& [section, value] : defaults.items()) {
        std::set<std::string>& keys = known[section];
        if (value.is_object())
            for (const auto& [key, member] : value.items())
                keys.insert(key);
    }
    known["spelling"].insert("words");
    return known;
}

// Keeps what the readers use while the file is parsed. Keys no reader knows are dropped at
// once: an ordered object looks up each key it adds among those before it, so a file of n
// unknown keys would cost n² / 2 comparisons.
class TUsedParts {
public:
    // The parser passes the depth of nesting: 0 for the start of the root, 1 for the root's keys
    // and the start of a section, 2 for a section's keys and the start of a list in it. Returning
    // false drops the container or the member.
    bool operator()(int depth, TJson::parse_event_t event, TJson& parsed) {
        switch (event) {
        case TJson::parse_event_t::object_start:
        case TJson::parse_event_t::array_start:
            return depth <= DeepestUsedContainer;
        case TJson::parse_event_t::key:
            return KnownKey(depth, parsed.get_ref<const std::string&>());
        default:
            return true;
        }
    }

private:
    bool KnownKey(int depth, const std::string& key) {
        // Built when the first key is met and kept for the whole run, so the pointer in
        // FSectionKeys stays valid.
        static const std::map<std::string, std::set<std::string>> known = MakeKnownKeys();
        if (depth == 1) {
            const auto section = known.find(key);
            // Remembered for the keys at depth 2 that follow. In {"keys": {"enabled": true, "foo":
            // 1}}, "keys" selects the set, "enabled" is found in it and "foo" is dropped.
            FSectionKeys = section == known.end() ? nullptr : &section->second;
            return FSectionKeys != nullptr;
        }
        return depth == 2 && FSectionKeys && FSectionKeys->contains(key);
    }

    const std::set<std::string>* FSectionKeys = nullptr;
};

void ReadIntList(const TJson& object, const char* key, std::vector<int>& target) {
    const TJson* member = FindMember(object, key);
    if (!member || !member->is_array())
        return;
    // Collected apart, so one bad element leaves the target untouched instead of half replaced.
    std::vector<int> numbers;
    for (const TJson& element : *member) {
        const std::optional<int> number = JsonToInt(element);
        if (!number)
            return;
        numbers.push_back(*number);
    }
    target = std::move(numbers);
}

} // namespace

std::string JsonErrorText(const TJson::exception& error) {
    std::string text = error.what();
    // A message starts with an id such as "[json.exception.parse_error.101] "; only the text after
    // it is kept.
    const size_t idEnd = text.find("] ");
    if (idEnd != std::string::npos)
        text.erase(0, idEnd + 2);
    // The parser quotes what it read last, which would put a line of whatever file a link
    // leads to into a CI log.
    const size_t quote = text.find("; last read: '");
    if (quote != std::string::npos)
        text.erase(quote);
    return text;
}

// The keys written by the ToJson methods are also the ones the parse filter lets through: a member
// read in FromJson but not written here would be dropped before it gets there.
TJson TfrmMainSettings::ToJson() const {
    TJson result = TJson::object();
    result["x"] = x;
    result["y"] = y;
    result["width"] = width;
    result["height"] = height;
    result["maximized"] = maximized;
    return result;
}

void TfrmMainSettings::FromJson(const TJson& value) {
    if (!value.is_object())
        return;
    ReadInt(value, "x", x);
    ReadInt(value, "y", y);
    ReadInt(value, "width", width);
    ReadInt(value, "height", height);
    ReadBool(value, "maximized", maximized);
}

TJson TGeneralSettings::ToJson() const {
    TJson result = TJson::object();
    result["checkOnOpen"] = checkOnOpen;
    result["sourceExtensions"] = sourceExtensions;
    result["fallbackCodepage"] = fallbackCodepage;
    result["ignoredPaths"] = ignoredPaths;
    result["editorCommand"] = editorCommand;
    return result;
}

void TGeneralSettings::FromJson(const TJson& value) {
    if (!value.is_object())
        return;
    ReadBool(value, "checkOnOpen", checkOnOpen);
    ReadString(value, "sourceExtensions", sourceExtensions);
    ReadString(value, "fallbackCodepage", fallbackCodepage);
    ReadStringList(value, "ignoredPaths", ignoredPaths);
    ReadString(value, "editorCommand", editorCommand);
}

bool IsIgnoredPath(const std::vector<std::string>& ignoredPaths, const std::string& fileName) {
    return TIgnoredPaths(ignoredPaths).Contains(fileName);
}

TJson TTabOrderSettings::ToJson() const {
    TJson result = TJson::object();
    result["enabled"] = enabled;
    result["checkDuplicates"] = checkDuplicates;
    result["checkGaps"] = checkGaps;
    result["checkVisualOrder"] = checkVisualOrder;
    result["mode"] = mode;
    result["tolerance"] = tolerance;
    return result;
}

void TTabOrderSettings::FromJson(const TJson& value) {
    if (!value.is_object())
        return;
    ReadBool(value, "enabled", enabled);
    ReadBool(value, "checkDuplicates", checkDuplicates);
    ReadBool(value, "checkGaps", checkGaps);
    ReadBool(value, "checkVisualOrder", checkVisualOrder);
    ReadInt(value, "mode", mode);
    ReadInt(value, "tolerance", tolerance);
    // Values out of range are mended after reading, so a loaded section has a mode of 0 to 2 and a
    // tolerance of at least 0: mode 7 becomes 2, tolerance -3 becomes 0.
    if (mode < 0 || mode > 2)
        mode = 2;
    if (tolerance < 0)
        tolerance = 0;
}

TJson TKeysSettings::ToJson() const {
    TJson result = TJson::object();
    result["enabled"] = enabled;
    return result;
}

void TKeysSettings::FromJson(const TJson& value) {
    if (value.is_object())
        ReadBool(value, "enabled", enabled);
}

TJson TSpellSettings::ToJson() const {
    TJson result = TJson::object();
    result["enabled"] = enabled;
    result["languages"] = languages;
    result["checkDfm"] = checkDfm;
    result["checkComments"] = checkComments;
    result["checkStrings"] = checkStrings;
    result["skipCodeLikeComments"] = skipCodeLikeComments;
    result["projectVocabulary"] = projectVocabulary;
    result["reportAllUnknown"] = reportAllUnknown;
    result["dfmProperties"] = dfmProperties;
    result["minWordLength"] = minWordLength;
    result["skipAllCaps"] = skipAllCaps;
    result["camelCase"] = camelCase;
    result["maxSuggestions"] = maxSuggestions;
    result["ignoreWords"] = ignoreWords;
    result["ignoreProperties"] = ignoreProperties;
    return result;
}

void TSpellSettings::FromJson(const TJson& value) {
    if (!value.is_object())
        return;
    ReadBool(value, "enabled", enabled);
    ReadString(value, "languages", languages);
    ReadBool(value, "checkDfm", checkDfm);
    ReadBool(value, "checkComments", checkComments);
    ReadBool(value, "checkStrings", checkStrings);
    ReadBool(value, "skipCodeLikeComments", skipCodeLikeComments);
    ReadBool(value, "projectVocabulary", projectVocabulary);
    ReadBool(value, "reportAllUnknown", reportAllUnknown);
    ReadString(value, "dfmProperties", dfmProperties);
    ReadInt(value, "minWordLength", minWordLength);
    ReadBool(value, "skipAllCaps", skipAllCaps);
    ReadInt(value, "camelCase", camelCase);
    ReadInt(value, "maxSuggestions", maxSuggestions);
    ReadStringList(value, "ignoreWords", ignoreWords);
    ReadStringList(value, "ignoreProperties", ignoreProperties);
    // A length of 0 or less becomes 1, and a camelCase other than 0 or 1 becomes 0.
    if (minWordLength < 1)
        minWordLength = 1;
    if (camelCase < 0 || camelCase > 1)
        camelCase = 0;
}

TJson TCheckPageSettings::ToJson() const {
    TJson result = TJson::object();
    result["columnWidths"] = columnWidths;
    result["sortColumn"] = sortColumn;
    result["sortDescending"] = sortDescending;
    result["detailsHeight"] = detailsHeight;
    result["showInfo"] = showInfo;
    return result;
}

void TCheckPageSettings::FromJson(const TJson& value) {
    if (!value.is_object())
        return;
    std::vector<int> widths;
    ReadIntList(value, "columnWidths", widths);
    // Widths are taken as a whole or not at all: a list of another length, or with a width below
    // 1, keeps the present ones.
    if (widths.size() == ColumnCount && std::ranges::all_of(widths, [](int w) { return w >= 1; }))
        columnWidths = std::move(widths);
    // A column that is none keeps the page's own default.
    int column = sortColumn;
    ReadInt(value, "sortColumn", column);
    if (column >= 0 && column < ColumnCount)
        sortColumn = column;
    ReadBool(value, "sortDescending", sortDescending);
    ReadInt(value, "detailsHeight", detailsHeight);
    ReadBool(value, "showInfo", showInfo);
    // A height of 0 is kept; only a negative one falls back to 64.
    if (detailsHeight < 0)
        detailsHeight = 64;
}

TJson TSpellPageSettings::ToJson() const {
    TJson result = TCheckPageSettings::ToJson();
    result["groupByWord"] = groupByWord;
    return result;
}

void TSpellPageSettings::FromJson(const TJson& value) {
    TCheckPageSettings::FromJson(value);
    if (value.is_object())
        ReadBool(value, "groupByWord", groupByWord);
}

TAppSettings::TAppSettings() : TAppSettings(SettingsFileNameFor(ExecutablePath())) {}

TAppSettings::TAppSettings(std::string fileName) : FileName(std::move(fileName)) {}

void TAppSettings::Load() {
    FLoadProblem.clear();
    FSetAsideOnSave = false;
    if (!PathExists(FileName)) {
        FFileLists = Lists();
        return;
    }
    std::string problem;
    try {
        problem = FromText(ReadJsonFile(FileName));
    } catch (const EInOutError& error) {
        problem = error.what();
    }
    if (problem.empty()) {
        // These lists are the base of the next merge: whatever differs from them, here or in the
        // file, was changed since.
        FFileLists = Lists();
        return;
    }
    FLoadProblem = problem;
    // Only a file can be moved aside; anything else makes the save fail as it stands.
    FSetAsideOnSave = FileExists(FileName);
    FSetAsideName = FreeSetAsideName();
    FFileLists = TSettingsLists{};
}

void TAppSettings::Save() {
    const std::string target = WriteTargetOf(FileName);
    // Taken before the file is read for the merge: a save by another process between that read and
    // the write would otherwise be lost.
    const TFileLock lock(target + ".lock");
    // Tested before the rename below, which needs rights on the folder and not on the file, and so
    // could move a read-only file away.
    if (IsReadOnlyFile(target))
        throw EInOutError("Settings not saved: " + target +
                          " is read-only; make it writable to save settings");
    if (FSetAsideOnSave)
        SetAsideUnreadableFile();
    else if (FFileLists)
        MergeListsWithFile();
    WriteFileAtomic(FileName, ToText());
    // Reached only when the write has succeeded: if it throws, the old base stays and the next
    // save merges from it again.
    FFileLists = Lists();
}

// The user's hand-edited file is worth more than the defaults that would replace it.
void TAppSettings::SetAsideUnreadableFile() {
    // An earlier copy kept is the user's too: a name taken since the load is not reused.
    if (PathExists(FSetAsideName))
        FSetAsideName = FreeSetAsideName();
    // A rename that fails because the file is gone is no error, as there is nothing left to keep.
    if (std::rename(FileName.c_str(), FSetAsideName.c_str()) != 0 && PathExists(FileName))
        throw EInOutError("Cannot move " + FileName + " aside to " + FSetAsideName + ": " +
                          std::strerror(errno));
    // Cleared only after the rename, so a failed one is tried again by the next save.
    FSetAsideOnSave = false;
}

std::string TAppSettings::FreeSetAsideName() const {
    std::string name = FileName + ".bad";
    // Tries .bad, then .bad.1, .bad.2 and so on. Links are asked for separately, so that one whose
    // target is gone counts as taken too.
    for (int number = 1; PathExists(name) || IsSymbolicLink(name); ++number)
        name = FileName + ".bad." + std::to_string(number);
    return name;
}

void TAppSettings::MergeListsWithFile() {
    // A second settings tree, used just for reading. It goes through FromText and not Load, and a
    // text that does not parse leaves the present lists unmerged.
    TAppSettings onDisk(FileName);
    try {
        if (!onDisk.FromText(ReadJsonFile(FileName)).empty())
            return;
    } catch (const EInOutError&) {
        // Gone or unreadable now: there is nothing to merge with.
        return;
    }
    SetLists(MergeSettingsLists(*FFileLists, Lists(), onDisk.Lists()));
}

TSettingsLists TAppSettings::Lists() const {
    return {spelling.ignoreWords, general.ignoredPaths, mruProjects.Items(), mruFolders.Items()};
}

// The recent lists pass through Assign, so a merged list longer than MaxEntries loses its oldest
// entries.
void TAppSettings::SetLists(const TSettingsLists& lists) {
    spelling.ignoreWords = lists.IgnoreWords;
    general.ignoredPaths = lists.IgnoredPaths;
    mruProjects.Assign(lists.RecentProjects);
    mruFolders.Assign(lists.RecentFolders);
}

std::string TAppSettings::ToText() const {
    TJson root = TJson::object();
    root["frmMain"] = frmMain.ToJson();
    root["mruProjects"] = mruProjects.SaveToJson();
    root["mruFolders"] = mruFolders.SaveToJson();
    root["general"] = general.ToJson();
    root["tabOrder"] = tabOrder.ToJson();
    root["spelling"] = spelling.ToJson();
    root["keys"] = keys.ToJson();
    root["tabOrderPage"] = tabOrderPage.ToJson();
    root["spellingPage"] = spellingPage.ToJson();
    root["keysPage"] = keysPage.ToJson();
    // Paths may hold bytes that are not UTF-8; they must not keep the settings from being saved.
    return root.dump(2, ' ', false, TJson::error_handler_t::replace);
}

std::string ParseSettingsText(const std::string& text, TJson& root) {
    try {
        root = TJson::parse(text, TUsedParts());
    } catch (const TJson::exception& error) {
        return JsonErrorText(error);
    }
    // A text such as [] or 5 parses without an error but can hold no sections.
    return root.is_object() ? "" : "it does not hold a JSON object";
}

// Parsing ends before the first section is touched, so a text with a problem changes nothing. A
// section missing from the text keeps its present values.
std::string TAppSettings::FromText(const std::string& text) {
    TJson root;
    if (std::string problem = ParseSettingsText(text, root); !problem.empty())
        return problem;
    if (const TJson* value = FindMember(root, "frmMain"))
        frmMain.FromJson(*value);
    if (const TJson* value = FindMember(root, "mruProjects"))
        mruProjects.LoadFromJson(*value);
    if (const TJson* value = FindMember(root, "mruFolders"))
        mruFolders.LoadFromJson(*value);
    if (const TJson* value = FindMember(root, "general"))
        general.FromJson(*value);
    if (const TJson* value = FindMember(root, "tabOrder"))
        tabOrder.FromJson(*value);
    if (const TJson* value = FindMember(root, "spelling"))
        spelling.FromJson(*value);
    if (const TJson* value = FindMember(root, "keys"))
        keys.FromJson(*value);
    if (const TJson* value = FindMember(root, "tabOrderPage"))
        tabOrderPage.FromJson(*value);
    if (const TJson* value = FindMember(root, "spellingPage"))
        spellingPage.FromJson(*value);
    if (const TJson* value = FindMember(root, "keysPage"))
        keysPage.FromJson(*value);
    return {};
}

// Cuts the extension off by its length and adds the new one: "/opt/tool.exe" gives
// "/opt/tool.cfg", and a path without an extension just gets .cfg added.
std::string SettingsFileNameFor(const std::string& executablePath) {
    const std::string extension = ExtractFileExt(executablePath);
    return executablePath.substr(0, executablePath.size() - extension.size()) + ".cfg";
}

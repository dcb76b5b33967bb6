#include "core/Settings.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

TAppSettings AppSettings;

namespace {
// Hand-edited files may hold fractions or huge values; both still give a usable setting.
std::optional<int> JsonToInt(const TJson& value) {
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT_MAX));
    if (value.is_number_integer())
        return static_cast<int>(
            std::clamp<std::int64_t>(value.get<std::int64_t>(), INT_MIN, INT_MAX));
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number))
            return std::nullopt;
        return static_cast<int>(std::clamp<double>(number, INT_MIN, INT_MAX));
    }
    return std::nullopt;
}

const TJson* FindMember(const TJson& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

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
    for (const TJson& element : *member)
        if (std::optional<std::string> text = JsonElementText(element))
            target.push_back(std::move(*text));
}

// The settings file uses containers down to the string lists of a section (root 0, section 1,
// list 2). Deeper ones are dropped while parsing: the readers would skip them anyway, and an
// ordered object copies its members recursively when it grows, so one deeply nested member would
// overflow the stack.
constexpr int DeepestUsedContainer = 2;

bool KeepUsedContainers(int depth, TJson::parse_event_t event, TJson& /*parsed*/) {
    const bool opensContainer =
        event == TJson::parse_event_t::object_start || event == TJson::parse_event_t::array_start;
    return !opensContainer || depth <= DeepestUsedContainer;
}

bool IsFolderEntry(const std::string& entry) {
    return entry.back() == '/' || entry.back() == '\\';
}
} // namespace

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
    return result;
}

void TGeneralSettings::FromJson(const TJson& value) {
    if (!value.is_object())
        return;
    ReadBool(value, "checkOnOpen", checkOnOpen);
    ReadString(value, "sourceExtensions", sourceExtensions);
    ReadString(value, "fallbackCodepage", fallbackCodepage);
    ReadStringList(value, "ignoredPaths", ignoredPaths);
}

bool IsIgnoredPath(const std::vector<std::string>& ignoredPaths, const std::string& fileName) {
    for (const std::string& entry : ignoredPaths) {
        if (entry.empty())
            continue;
        const bool matches = IsFolderEntry(entry) ? fileName.size() > entry.size() &&
                                                        StartsWithAsciiNoCase(fileName, entry)
                                                  : SameTextAscii(fileName, entry);
        if (matches)
            return true;
    }
    return false;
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
    if (mode < 0 || mode > 2)
        mode = 2;
    if (tolerance < 0)
        tolerance = 0;
}

TJson TSpellSettings::ToJson() const {
    TJson result = TJson::object();
    result["enabled"] = enabled;
    result["languages"] = languages;
    result["checkDfm"] = checkDfm;
    result["checkComments"] = checkComments;
    result["checkStrings"] = checkStrings;
    result["skipCodeLikeComments"] = skipCodeLikeComments;
    result["dfmProperties"] = dfmProperties;
    result["minWordLength"] = minWordLength;
    result["skipAllCaps"] = skipAllCaps;
    result["camelCase"] = camelCase;
    result["maxSuggestions"] = maxSuggestions;
    result["ignoreWords"] = ignoreWords;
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
    ReadString(value, "dfmProperties", dfmProperties);
    ReadInt(value, "minWordLength", minWordLength);
    ReadBool(value, "skipAllCaps", skipAllCaps);
    ReadInt(value, "camelCase", camelCase);
    ReadInt(value, "maxSuggestions", maxSuggestions);
    ReadStringList(value, "ignoreWords", ignoreWords);
    if (minWordLength < 1)
        minWordLength = 1;
    if (camelCase < 0 || camelCase > 1)
        camelCase = 0;
}

TAppSettings::TAppSettings() : TAppSettings(SettingsFileNameFor(ExecutablePath())) {}

TAppSettings::TAppSettings(std::string fileName) : FileName(std::move(fileName)) {}

void TAppSettings::Load() {
    std::string text;
    try {
        text = ReadWholeFile(FileName);
    } catch (const EInOutError&) {
        // A missing or unreadable file means the defaults, without a word to the user.
        return;
    }
    FromText(text);
}

void TAppSettings::Save() const {
    WriteFileAtomic(FileName, ToText());
}

std::string TAppSettings::ToText() const {
    TJson root = TJson::object();
    root["frmMain"] = frmMain.ToJson();
    root["mruProjects"] = mruProjects.SaveToJson();
    root["mruFolders"] = mruFolders.SaveToJson();
    root["general"] = general.ToJson();
    root["tabOrder"] = tabOrder.ToJson();
    root["spelling"] = spelling.ToJson();
    // Paths may hold bytes that are not UTF-8; they must not keep the settings from being saved.
    return root.dump(2, ' ', false, TJson::error_handler_t::replace);
}

void TAppSettings::FromText(const std::string& text) {
    const TJson root = TJson::parse(text, KeepUsedContainers, false);
    if (root.is_discarded() || !root.is_object())
        return;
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
}

std::string SettingsFileNameFor(const std::string& executablePath) {
    const std::string extension = ExtractFileExt(executablePath);
    return executablePath.substr(0, executablePath.size() - extension.size()) + ".cfg";
}

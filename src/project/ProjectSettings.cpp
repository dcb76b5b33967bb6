/*
 * Finds the settings and word files that belong to a checked path, reads them into a
 * TProjectSettings and lays them over the user's settings. LoadProjectSettings climbs from the
 * checked path to a folder holding either file, and a TProjectLoader then fills the result in
 * place. The settings file is read before the word list, because its general.fallbackCodepage
 * takes part in decoding that list. Refused keys and read errors turn into findings, and the run
 * goes on. WithProjectSettings and MakeProjectCheckConfig later merge Values and Words into a copy
 * of the user's settings.
 */
#include "project/ProjectSettings.h"

#include "core/FileUtil.h"
#include "core/MRU.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

namespace {
// Whole sections that are the user's own: how the window looks and what was opened recently.
constexpr const char* UserSections[] = {"frmMain",      "mruProjects",  "mruFolders",
                                        "tabOrderPage", "spellingPage", "keysPage"};
// WithProjectSettings has a branch for each of these; a name added here alone would be stored in
// Values and then have no effect.
constexpr const char* CheckSections[] = {"general", "tabOrder", "spelling", "keys"};

bool IsOneOf(const std::string& name, std::span<const char* const> names) {
    return std::ranges::any_of(names, [&](const char* entry) { return name == entry; });
}

// A dictionary name is looked up as a file in the dictionary folder: one holding a separator or
// ".." would open a file elsewhere.
bool IsPlainDictionaryName(const std::string& name) {
    // An empty name passes, since all_of holds for no characters. The dot is not in the set, so
    // ".." fails, and so does "en.dic".
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == ' ';
    });
}

// One bad name refuses the whole value: "en_US,de_DE" is taken, "en_US,../x" is not. The type is
// tested first because get<std::string> throws for a number or a list.
bool HoldsOnlyPlainDictionaryNames(const TJson& value) {
    return value.is_string() &&
           std::ranges::all_of(SplitString(value.get<std::string>(), ','), IsPlainDictionaryName);
}

// Why a key of a check section is not taken; "" when it is.
std::string RefusalOf(const std::string& section, const std::string& key, const TJson& value) {
    if (section == "general" && key == "editorCommand")
        return "it names a program to start";
    if (section == "general" && key == "checkOnOpen")
        return "it is the user's own choice";
    if (section == "spelling" && key == "languages" && !HoldsOnlyPlainDictionaryNames(value))
        return "a dictionary name holding a path could open a file outside the dictionary folder";
    return {};
}

// Entries are written relative to the project's folder, so that the file holds for every copy
// of the repository; an entry ending with a separator stays a folder.
std::string ProjectIgnoredPath(const std::string& folder, const std::string& entry) {
    // An empty entry joined to folder would name the project's folder itself and so ignore the
    // whole project.
    if (entry.empty() || entry.starts_with('/'))
        return entry;
    // Taken from the entry as written, so the result does not depend on what ExpandPath does with
    // a final separator: below "/src/app/", "gen/" becomes "/src/app/gen/" and "gen" becomes
    // "/src/app/gen".
    const bool isFolder = entry.ends_with('/') || entry.ends_with('\\');
    const std::string full = ExpandPath(folder + entry, true);
    return isFolder ? IncludeTrailingSlash(full) : full;
}

// A value that is not a list gives no items, and elements without a text are left out; neither is
// reported.
std::vector<std::string> StringList(const TJson& value) {
    std::vector<std::string> items;
    if (value.is_array())
        for (const TJson& element : value)
            if (std::optional<std::string> text = JsonElementText(element))
                items.push_back(std::move(*text));
    return items;
}

// Writes straight into the caller's project, which must outlive the loader. Folder and the name of
// the file to read have to be set before the matching Read method is called.
class TProjectLoader {
public:
    explicit TProjectLoader(TProjectSettings& project) : FProject(project) {}

    void ReadSettingsFile() {
        if (!StaysInProjectFolder(FProject.SettingsFile))
            return;
        TJson root;
        std::string problem;
        // Failure comes in two ways, as an EInOutError or as a text returned by ParseSettingsText;
        // both end in the one finding below, with Values still empty.
        try {
            problem = ParseSettingsText(ReadJsonFile(FProject.SettingsFile), root);
        } catch (const EInOutError& error) {
            problem = error.what();
        }
        if (!problem.empty()) {
            NotRead(FProject.SettingsFile, problem);
            return;
        }
        // A section in neither list, or a check section that is not an object, is passed over
        // without a finding.
        for (const auto& [section, value] : root.items()) {
            if (IsOneOf(section, UserSections))
                Refuse(section, "it is the user's own");
            else if (IsOneOf(section, CheckSections) && value.is_object())
                TakeSection(section, value);
        }
    }

    void ReadWordsFile(const std::string& fallbackCodepage) {
        if (!StaysInProjectFolder(FProject.WordsFile))
            return;
        try {
            // The whole file is read before the first word is taken, so a failed read adds none.
            // Words already taken from spelling.words stay in front.
            for (const std::string& line :
                 SplitString(ReadTextFile(FProject.WordsFile, fallbackCodepage), '\n')) {
                const std::string word = TrimControl(line);
                if (!word.empty() && !word.starts_with('#'))
                    FProject.Words.push_back(word);
            }
        } catch (const EInOutError& error) {
            NotRead(FProject.WordsFile, error.what());
        }
    }

private:
    // A link may lead to any file the user can read, whose words would then be printed; one
    // that stays in the project's folder is the project's own.
    bool StaysInProjectFolder(const std::string& file) {
        if (!IsSymbolicLink(file))
            return true;
        // Both sides are resolved, as the project's folder may itself be reached through a link.
        // The slash at the end keeps "/src/app-old/x" from counting as inside "/src/app". A target
        // that cannot be resolved counts as outside.
        const std::string target = RealPath(file);
        if (!target.empty() && target.starts_with(IncludeTrailingSlash(RealPath(FProject.Folder))))
            return true;
        NotRead(file, "it is a symbolic link leading out of the project's folder");
        return false;
    }

    void TakeSection(const std::string& section, const TJson& value) {
        TJson taken = TJson::object();
        for (const auto& [key, member] : value.items()) {
            // The words go to Words instead of Values; MakeProjectCheckConfig adds them to the
            // run's ignored words.
            if (section == "spelling" && key == "words") {
                std::ranges::move(StringList(member), std::back_inserter(FProject.Words));
                continue;
            }
            // Only this key is dropped; the rest of its section still counts. The finding names it
            // in full, as "general.editorCommand".
            if (const std::string refusal = RefusalOf(section, key, member); !refusal.empty()) {
                Refuse(section + "." + key, refusal);
                continue;
            }
            taken[key] =
                section == "general" && key == "ignoredPaths" ? IgnoredPaths(member) : member;
        }
        // Stored even when no key was taken; a section in Values is therefore always an object,
        // which ProjectCodepage relies on.
        FProject.Values[section] = std::move(taken);
    }

    TJson IgnoredPaths(const TJson& value) const {
        TJson paths = TJson::array();
        for (const std::string& entry : StringList(value))
            paths.push_back(ProjectIgnoredPath(FProject.Folder, entry));
        return paths;
    }

    // An error, since nothing of the file is used, where Refuse gives a warning for a single key
    // or section.
    void NotRead(const std::string& fileName, const std::string& reason) {
        TFinding finding;
        finding.Category = fcFile;
        finding.Severity = fsError;
        finding.FileName = fileName;
        finding.Context = "project settings";
        finding.Message =
            "Project settings not used: " + reason + "; the run uses your own settings";
        finding.Rule = TRule::ProjectSettingsNotRead;
        FProject.Findings.push_back(std::move(finding));
    }

    void Refuse(const std::string& key, const std::string& reason) {
        TFinding finding;
        finding.Category = fcFile;
        finding.Severity = fsWarning;
        finding.FileName = FProject.SettingsFile;
        finding.Context = "project settings";
        finding.Message = key + " is not taken from a project settings file: " + reason;
        finding.Rule = TRule::ProjectSettingRefused;
        FProject.Findings.push_back(std::move(finding));
    }

    TProjectSettings& FProject;
};

// Looks in Values, so it gives the project's codepage only after ReadSettingsFile has run. A
// missing or non-string value gives fallback.
std::string ProjectCodepage(const TProjectSettings& project, const std::string& fallback) {
    const auto general = project.Values.find("general");
    if (general == project.Values.end())
        return fallback;
    const auto codepage = general->find("fallbackCodepage");
    return codepage != general->end() && codepage->is_string() ? codepage->get<std::string>()
                                                               : fallback;
}

// A repository's settings are its own: none above it belongs to it. A worktree holds a ".git"
// file instead of the folder.
bool IsRepositoryRoot(const std::string& folder) {
    // folder must end with "/": "/src/app/" is tested as "/src/app/.git".
    return PathExists(folder + ".git");
}

// With "/" at the end; "" when there is no home folder.
std::string HomeFolder() {
    // An unset or relative HOME counts as no home folder; the "" returned then matches no folder
    // in FindProjectFolder.
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? IncludeTrailingSlash(ExpandPath(home)) : std::string();
}

bool HoldsProjectFile(const std::string& folder) {
    return FileExists(folder + ProjectSettingsName) || FileExists(folder + ProjectWordsName);
}
} // namespace

std::string TProjectSettings::FileNames() const {
    // With at least one name empty, joining them gives the other alone, or "" for neither.
    if (SettingsFile.empty() || WordsFile.empty())
        return SettingsFile + WordsFile;
    return SettingsFile + ", " + WordsFile;
}

std::string FindProjectFolder(const std::string& checkedPath) {
    // A path that is not an existing folder is taken for a file: "/src/app/Main.dfm" starts the
    // search in "/src/app".
    std::string folder = DirExists(checkedPath) ? checkedPath : ExtractFileDir(checkedPath);
    const std::string home = HomeFolder();
    // Anyone may drop a file into a folder that others can write to (a shared /tmp, a build
    // area), and it would silence everyone's checks below it: the search stops there.
    while (!folder.empty() && IsTrustedFolder(folder)) {
        const std::string withSlash = IncludeTrailingSlash(folder);
        // Tested before the stops below, so that a repository root, the home folder or "/" can
        // hold the files itself. A folder that fails IsTrustedFolder is not looked into at all.
        if (HoldsProjectFile(withSlash))
            return withSlash;
        if (folder == "/" || IsRepositoryRoot(withSlash) || withSlash == home)
            break;
        folder = ExtractFileDir(folder);
    }
    return {};
}

TProjectSettings LoadProjectSettings(const std::string& checkedPath,
                                     const std::string& fallbackCodepage) {
    TProjectSettings project;
    project.Folder = FindProjectFolder(checkedPath);
    if (!project.Found())
        return project;
    TProjectLoader loader(project);
    // Either file may be there without the other. The name is set before the read, which takes it
    // from project, and stays set when the read fails.
    if (FileExists(project.Folder + ProjectSettingsName)) {
        project.SettingsFile = project.Folder + ProjectSettingsName;
        loader.ReadSettingsFile();
    }
    if (FileExists(project.Folder + ProjectWordsName)) {
        project.WordsFile = project.Folder + ProjectWordsName;
        // Needs the values read above: with the two blocks swapped, the project's own codepage
        // would be missed.
        loader.ReadWordsFile(ProjectCodepage(project, fallbackCodepage));
    }
    return project;
}

TAppSettings WithProjectSettings(const TAppSettings& user, const TProjectSettings& project) {
    // A copy, so that one project's values do not carry over into the user's settings.
    TAppSettings settings = user;
    for (const auto& [section, value] : project.Values.items()) {
        if (section == "general")
            settings.general.FromJson(value);
        else if (section == "tabOrder")
            settings.tabOrder.FromJson(value);
        else if (section == "spelling")
            settings.spelling.FromJson(value);
        else if (section == "keys")
            settings.keys.FromJson(value);
    }
    return settings;
}

TCheckConfig MakeProjectCheckConfig(const TAppSettings& user, const TProjectSettings& project) {
    TCheckConfig config = MakeCheckConfig(WithProjectSettings(user, project));
    // Words are not part of Values, so the merged settings lack them until this step.
    std::ranges::copy(project.Words, std::back_inserter(config.Dictionaries.IgnoreWords));
    return config;
}

std::string ProjectSettingsFileFor(const TProjectSettings& project,
                                   const std::string& checkedPath) {
    // Names a file without creating it. A settings file that was found is returned even if it
    // could not be read; where only the word list exists, the name is that of a new settings file
    // beside it.
    if (!project.SettingsFile.empty())
        return project.SettingsFile;
    if (project.Found())
        return project.Folder + ProjectSettingsName;
    const std::string folder = DirExists(checkedPath) ? checkedPath : ExtractFileDir(checkedPath);
    return IncludeTrailingSlash(folder) + ProjectSettingsName;
}

#pragma once

#include "core/Findings.h"
#include "core/Settings.h"
#include "project/CheckConfig.h"

#include <string>
#include <vector>

// The settings a checked code base brings with it: a ".quillmark.json" holding keys of the
// settings file, whose values go over the user's for a run, and a project word list (its
// "spelling.words", and ".quillmark-words.txt" beside it, one word a line). Both come from the
// checked repository, so only the keys that change what is reported are taken: none that runs a
// program, reaches a file outside the project or belongs to the user's window.

inline constexpr const char* ProjectSettingsName = ".quillmark.json";
inline constexpr const char* ProjectWordsName = ".quillmark-words.txt";

struct TProjectSettings {
    // Ends with "/"; "" when neither file was found.
    std::string Folder;
    // Full names of the files found; "" for one that is not there.
    std::string SettingsFile;
    std::string WordsFile;
    // The sections and keys taken, as the settings file writes them; relative entries of
    // general.ignoredPaths are made full names below Folder.
    TJson Values = TJson::object();
    std::vector<std::string> Words;
    // A file that cannot be read, and each key that is not taken.
    std::vector<TFinding> Findings;

    bool Found() const { return !Folder.empty(); }
    // The files found, the settings file first: "A, B"; "" for none.
    std::string FileNames() const;
};

// The checked path's folder, or the nearest folder above it, that holds either file; "" when no
// folder does up to the repository's root (the folder holding ".git"), the home folder or the
// root, whichever comes first. The search stops below a folder that is not the user's or the
// administrator's, or that others may write to. checkedPath is a full name (see ExpandPath).
std::string FindProjectFolder(const std::string& checkedPath);

// Never fails: what cannot be read becomes a finding, and the run goes on without it. The word
// list is read as UTF-8, or else in the project's general.fallbackCodepage, or else in
// fallbackCodepage.
TProjectSettings LoadProjectSettings(const std::string& checkedPath,
                                     const std::string& fallbackCodepage);

// The user's settings with the project's values over them: the project's lists are added to
// the user's, its other values replace the user's.
TAppSettings WithProjectSettings(const TAppSettings& user, const TProjectSettings& project);

// The configuration of a run over a project: the settings above, and the project's words known.
TCheckConfig MakeProjectCheckConfig(const TAppSettings& user, const TProjectSettings& project);

// Where a word added to the project word list goes: the project's settings file, or a new one
// in the project's folder, or else in the checked path's folder.
std::string ProjectSettingsFileFor(const TProjectSettings& project, const std::string& checkedPath);

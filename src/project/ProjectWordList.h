#pragma once

#include <string>
#include <vector>

// What one addition to a project word list did, so that it can be taken back.
struct TProjectWordsAdded {
    // What the addition had to make first, each including those before it.
    enum class TMade { Nothing, List, Section, File };

    std::string FileName;
    // As written to the list.
    std::vector<std::string> Words;
    TMade Made = TMade::Nothing;
};

// Adds words to the project word list, "spelling.words" of a project settings file (see
// ProjectSettings.h), creating the file, the section or the list where missing. Every other
// member of the file stays as it was and where it was; the file is replaced atomically. The words
// added leave out those the list holds already in any letter case.
//
// Raises EInOutError, leaving the file untouched, when it is a symbolic link (it could lead out
// of the project), cannot be read or parsed, or holds something other than an object where the
// list goes, and when it cannot be written.
TProjectWordsAdded AddProjectWords(const std::string& fileName,
                                   const std::vector<std::string>& words);

// Takes an addition back from the file as it is now: each added word leaves the list once (its
// last entry spelt exactly so), and what the addition made is removed again once it is empty, the
// file itself included. Entries the list held before stay, as does everything put in the file
// since. Written as AddProjectWords writes, and refused as it refuses.
void RemoveProjectWords(const TProjectWordsAdded& added);

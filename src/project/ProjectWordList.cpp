/*
 * Adds words to a project settings file and can take such an addition back, leaving the other
 * members in place. Both ways read the whole object, change it in memory and write at the end, so
 * an error on the way leaves the file as it was. AddProjectWords returns a record of the words and
 * the parts it had to make, and RemoveProjectWords uses it to undo just that in the file as it
 * stands by then.
 */
#include "project/ProjectWordList.h"

#include "core/FileUtil.h"
#include "core/MRU.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "core/WordSet.h"

#include <filesystem>

namespace {
// Deeper files are refused rather than rewritten: an ordered object copies its members
// recursively when it grows, so a deeply nested member would overflow the stack.
constexpr int DeepestContainer = 64;

TJson ReadWholeObject(const std::string& fileName) {
    // With an error code, is_symlink returns false for a missing file instead of throwing. It runs
    // before PathExists so that a link is refused even when its target is gone.
    std::error_code error;
    if (std::filesystem::is_symlink(fileName, error))
        throw EInOutError(fileName + " is a symbolic link; add the words to the file it leads to "
                                     "yourself");
    if (!PathExists(fileName))
        return TJson::object();
    const std::string text = ReadJsonFile(fileName);
    bool tooDeep = false;
    TJson root;
    try {
        // depth counts the containers already open, 0 for the root, so one opening at depth 64
        // passes and one at 65 sets tooDeep. From then on everything is discarded without an
        // exception, which is why the flag is tested after the parse, and before the test for an
        // object.
        root = TJson::parse(text, [&](int depth, TJson::parse_event_t event, TJson&) {
            const bool opens = event == TJson::parse_event_t::object_start ||
                               event == TJson::parse_event_t::array_start;
            if (opens && depth > DeepestContainer)
                tooDeep = true;
            return !tooDeep;
        });
    } catch (const TJson::exception& e) {
        throw EInOutError(fileName + " cannot be parsed: " + JsonErrorText(e));
    }
    if (tooDeep)
        throw EInOutError(fileName + " is nested too deeply to be rewritten");
    if (!root.is_object())
        throw EInOutError(fileName + " does not hold a JSON object");
    return root;
}

// The member key of object, made an empty one of the kind of empty when missing.
TJson& MemberOfKind(TJson& object, const char* key, const TJson& empty,
                    const std::string& fileName) {
    if (!object.contains(key))
        object[key] = empty;
    // The reference points into object and may be invalid once object gets another member. A null
    // member counts as the wrong kind, not as missing.
    TJson& member = object[key];
    if (member.type() != empty.type())
        throw EInOutError(fileName + ": " + key + " is not " +
                          (empty.is_object() ? "an object" : "a list"));
    return member;
}
// The list of words, where there is one to take words from.
TJson* FindWordList(TJson& root, const std::string& fileName) {
    // Nothing is created here, unlike in MemberOfKind alone. A "spelling" that is not an object
    // gives nullptr, but a "words" that is not a list raises.
    const auto spelling = root.find("spelling");
    if (spelling == root.end() || !spelling->contains("words"))
        return nullptr;
    return &MemberOfKind(*spelling, "words", TJson::array(), fileName);
}

bool RemoveLastEntry(TJson& list, const std::string& word) {
    // Goes from the end, where additions are put: taking "foo" from ["foo", "bar", "foo"] leaves
    // ["foo", "bar"].
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].is_string() && list[i].get_ref<const std::string&>() == word) {
            list.erase(i);
            return true;
        }
    return false;
}

// Removes what the addition made and left empty; false when that leaves nothing of a file it
// made.
bool RemoveEmptyMadeParts(TJson& root, TProjectWordsAdded::TMade made) {
    using TMade = TProjectWordsAdded::TMade;
    // Needs "spelling" to be there, as after FindWordList; operator[] would otherwise create it.
    // Parts go from the inside out, since removing the list can empty the section, and removing
    // that the file. For a file the addition made, {"spelling": {"words": []}} ends as {} and
    // gives false; a "general" added since keeps the file.
    TJson& spelling = root["spelling"];
    if (made >= TMade::List && spelling["words"].empty())
        spelling.erase("words");
    if (made >= TMade::Section && spelling.empty())
        root.erase("spelling");
    return made < TMade::File || !root.empty();
}

void WriteObject(const std::string& fileName, const TJson& root) {
    WriteFileAtomic(fileName, root.dump(2) + "\n");
}

void DeleteMadeFile(const std::string& fileName) {
    std::error_code error;
    // A file already gone makes remove return false with no error set, which counts as deleted.
    if (!std::filesystem::remove(fileName, error) && error)
        throw EInOutError("Cannot delete " + fileName + ": " + error.message());
}

// Call before MemberOfKind adds the missing parts to root. The file is asked for as well, because
// a missing one and one holding {} both give an empty root.
TProjectWordsAdded::TMade WhatIsMissing(const std::string& fileName, const TJson& root) {
    using TMade = TProjectWordsAdded::TMade;
    if (!PathExists(fileName))
        return TMade::File;
    const auto spelling = root.find("spelling");
    if (spelling == root.end())
        return TMade::Section;
    return spelling->is_object() && !spelling->contains("words") ? TMade::List : TMade::Nothing;
}
} // namespace

TProjectWordsAdded AddProjectWords(const std::string& fileName,
                                   const std::vector<std::string>& words) {
    TJson root = ReadWholeObject(fileName);
    TProjectWordsAdded added{fileName, {}, WhatIsMissing(fileName, root)};
    TJson& spelling = MemberOfKind(root, "spelling", TJson::object(), fileName);
    TJson& list = MemberOfKind(spelling, "words", TJson::array(), fileName);
    TWordSet known;
    for (const TJson& element : list)
        if (const std::optional<std::string> word = JsonElementText(element))
            known.Add(*word);
    for (const std::string& entry : words) {
        const std::string word = TrimControl(entry);
        // Add is false for a word already known, also for one repeated in words: with "Foo"
        // listed, {"foo", "Bar", "bar"} adds only "Bar".
        if (!word.empty() && known.Add(word)) {
            list.push_back(word);
            added.Words.push_back(word);
        }
    }
    // With no new word the parts made in root are not written; RemoveProjectWords ignores such a
    // record whatever its Made says.
    if (!added.Words.empty())
        WriteObject(fileName, root);
    return added;
}

void RemoveProjectWords(const TProjectWordsAdded& added) {
    if (added.Words.empty() || !PathExists(added.FileName))
        return;
    TJson root = ReadWholeObject(added.FileName);
    TJson* list = FindWordList(root, added.FileName);
    if (!list)
        return;
    bool removed = false;
    // The call stands first so that it runs for each word; after "removed ||" it would be skipped
    // once one word was removed.
    for (const std::string& word : added.Words)
        removed = RemoveLastEntry(*list, word) || removed;
    if (!removed)
        return;
    if (RemoveEmptyMadeParts(root, added.Made))
        WriteObject(added.FileName, root);
    else
        DeleteMadeFile(added.FileName);
}

#include "project/ProjectWordList.h"

#include "core/FileUtil.h"
#include "core/MRU.h"
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "core/WordSet.h"

#include <filesystem>

namespace {
// Deeper files are refused rather than rewritten: an ordered object copies its members
// recursively when it grows, so a deeply nested member would overflow the stack.
constexpr int DeepestContainer = 64;

TJson ReadWholeObject(const std::string& fileName) {
    std::error_code error;
    if (std::filesystem::is_symlink(fileName, error))
        throw EInOutError(fileName + " is a symbolic link; add the words to the file it leads to "
                                     "yourself");
    if (!PathExists(fileName))
        return TJson::object();
    const std::string text = ReadWholeFile(fileName);
    bool tooDeep = false;
    TJson root;
    try {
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
    TJson& member = object[key];
    if (member.type() != empty.type())
        throw EInOutError(fileName + ": " + key + " is not " +
                          (empty.is_object() ? "an object" : "a list"));
    return member;
}
} // namespace

std::vector<std::string> AddProjectWords(const std::string& fileName,
                                         const std::vector<std::string>& words) {
    TJson root = ReadWholeObject(fileName);
    TJson& spelling = MemberOfKind(root, "spelling", TJson::object(), fileName);
    TJson& list = MemberOfKind(spelling, "words", TJson::array(), fileName);
    TWordSet known;
    for (const TJson& element : list)
        if (const std::optional<std::string> word = JsonElementText(element))
            known.Add(*word);
    std::vector<std::string> added;
    for (const std::string& entry : words) {
        const std::string word = TrimControl(entry);
        if (!word.empty() && known.Add(word)) {
            list.push_back(word);
            added.push_back(word);
        }
    }
    if (!added.empty())
        WriteFileAtomic(fileName, root.dump(2) + "\n");
    return added;
}

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One language's dictionary as the spelling stages see it: asked from any number of threads at
// once. A dictionary compiled into a word-form file answers from the mapped file without any
// lock; one the compiler does not support answers through Hunspell.

class TDictionary {
public:
    virtual ~TDictionary() = default;
    // Whether the dictionary accepts word as it is written (letter case included), exactly as
    // Hunspell would answer.
    virtual bool Knows(std::string_view word) const = 0;
    // Appends at most maxCount suggestions; loads Hunspell on first use.
    virtual void Suggest(const std::string& word, std::vector<std::string>& list,
                         int maxCount) const = 0;
    virtual const std::string& Language() const = 0;
};

// Where a run finds its dictionaries, and where it may keep the compiled ones it builds.
struct TDictionarySources {
    // Holds <language>.aff/.dic, and <language>.qmwords when compiled with the program.
    std::string Folder;
    // Compiled forms of dictionaries the program was not shipped with; empty: none are kept,
    // and such dictionaries are asked through Hunspell.
    std::string CacheFolder;
};

// The dictionary of one language, or nullptr with error set ("Dictionary xx holds no words",
// "libhunspell not found ...", "xx: Cannot load dictionary: ..."). notes receives one line per
// thing worth a log line (a dictionary compiled into the cache, one asked through Hunspell and
// why).
std::unique_ptr<TDictionary> OpenDictionary(const TDictionarySources& sources,
                                            const std::string& language, std::string& error,
                                            std::vector<std::string>& notes);

// $XDG_CACHE_HOME/quillmark, else $HOME/.cache/quillmark; empty when neither is set.
std::string DefaultDictionaryCacheFolder();

#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// Run-time binding of the Hunspell C library. The library is never linked: it is loaded by file
// name the first time spelling needs it, so that the program runs, without spelling, where it
// is missing.

// Raised by THunspell when a dictionary cannot be loaded; the message says why.
class EHunspellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the one load attempt of the process if it has not been made yet, and tells whether the
// library was found with every function the binding uses.
bool HunspellAvailable();

// One loaded dictionary (one language). Words go in and suggestions come out as UTF-8; they are
// converted to and from the dictionary's own encoding.
class THunspell {
public:
    // Raises EHunspellError with "libhunspell not found", "Dictionary files not found: " + dic
    // path, or "Cannot load dictionary: " + dic path.
    THunspell(const std::string& affPath, const std::string& dicPath, const std::string& language);
    virtual ~THunspell();
    THunspell(const THunspell&) = delete;
    THunspell& operator=(const THunspell&) = delete;

    bool Spell(const std::string& word);
    // Appends at most maxCount suggestions to list, in the library's order.
    void Suggest(const std::string& word, std::vector<std::string>& list, int maxCount);
    // The dictionary's encoding as the library names it, ASCII-lower-cased ("utf-8",
    // "iso8859-1"); empty when the library names none.
    const std::string& Encoding() const { return FEncoding; }
    const std::string& Language() const { return FLanguage; }

private:
    std::string ToDictionary(const std::string& word) const;
    std::string FromDictionary(const char* text) const;

    void* FHandle = nullptr;
    std::string FEncoding;
    std::string FLanguage;
    // False when the dictionary is in UTF-8 already or in an encoding iconv does not know:
    // words then pass unchanged.
    bool FConvert = false;
};

// "dict" beside the executable when that folder exists, else "dict" under the current folder.
std::string DictionaryFolder();

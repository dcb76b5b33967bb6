#pragma once

#include "core/MappedFile.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The compiled form of a dictionary: every spelling it accepts, filed under its lower-case form
// in a hash table that is looked up in place, from a mapped file, by any number of threads.
// Words holding one of the characters the file names are not answered here but left to Hunspell.
//
// Layout (little-endian): a header of fixed size, the characters left to Hunspell and the
// non-ASCII characters of the accepted words (u32 each), the slots of the table (u32: offset of
// an entry in the pool plus one, 0 for none), and the pool of entries. An entry is the key, the
// case forms accepted (u8: bit 0 lower case, 1 initial capital, 2 capitals, 3 other spellings
// follow) and, with bit 3, the number of other spellings (u16) and each spelling. A string is
// its length (u8, or 0xFF and a u16) and its bytes.

// What a compiled dictionary says of a word.
enum class TWordVerdict { Known, Unknown, AskHunspell };

struct TWordFormContents {
    // Every spelling Hunspell accepts among those that hold no character of HunspellCharacters.
    std::vector<std::string> Accepted;
    std::vector<char32_t> HunspellCharacters;
    // Hunspell's answer for the empty word.
    bool EmptyAccepted = false;
    // Whether the dictionary is in UTF-8: otherwise a word with a character that no accepted word
    // holds is left to Hunspell, which may not be able to take it.
    bool Utf8 = true;
    // Names the contents of the dictionary files compiled from (see WordFormSourceKey).
    std::uint64_t SourceKey = 0;
    // Names the versions of those files by their stamps (see WordFormSourceStamp).
    std::uint64_t SourceStamp = 0;
};

// The bytes of a compiled dictionary file.
std::string BuildWordFormFile(const TWordFormContents& contents);

class TWordFormFile {
public:
    // Maps the file and checks it whole: its header, its size and its checksum, and that it was
    // compiled, with this version of the format, from the dictionary files as they are now: their
    // stamps are those recorded, or else their contents are (sourceKey is asked for only then,
    // since it reads the files). Raises EInOutError when the file cannot be read, and
    // EWordFormFileError when it is not sound or is of other files.
    TWordFormFile(const std::string& path, std::uint64_t sourceStamp,
                  const std::function<std::uint64_t()>& sourceKey);

    TWordVerdict Lookup(std::string_view word) const;
    // False when the stamps differed and the contents vouched for the file.
    bool MatchedByStamp() const { return FMatchedByStamp; }
    std::string_view Bytes() const { return FFile.Bytes(); }

private:
    bool IsHunspellCharacter(char32_t code) const;
    bool IsAlphabetCharacter(char32_t code) const;
    // The entry filed under key; empty when there is none.
    std::string_view FindEntry(std::string_view key) const;

    TMappedFile FFile;
    bool FMatchedByStamp = true;
    bool FEmptyAccepted = false;
    bool FUtf8 = true;
    const std::uint32_t* FHunspellCharacters = nullptr;
    std::uint32_t FHunspellCharacterCount = 0;
    const std::uint32_t* FAlphabet = nullptr;
    std::uint32_t FAlphabetCount = 0;
    const std::uint32_t* FSlots = nullptr;
    std::uint32_t FSlotCount = 0;
    std::string_view FPool;
    bool FAsciiToHunspell[128] = {};
};

class EWordFormFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a sound compiled file with other stamps recorded: for a copy of the dictionary
// files whose contents are the same.
std::string RestampedWordFormFile(std::string_view bytes, std::uint64_t sourceStamp);

// Names the contents of a dictionary's two files together with the format version, so a
// compiled file is used only for the files it was compiled from, by a program that files words
// the same way.
std::uint64_t WordFormSourceKey(std::string_view affText, std::string_view dicText);
// Names the versions of a dictionary's two files by their sizes and times of writing, which are
// kept when the files are copied with their times (an installation) and change whenever the
// files are written. 0 when either file is missing.
std::uint64_t WordFormSourceStamp(const std::string& affPath, const std::string& dicPath);

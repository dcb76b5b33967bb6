/*
 * Packs the accepted spellings of a dictionary into one block of bytes and answers lookups
 * straight from such a block once it is mapped. Building groups spellings by lower-case key, fills
 * the pool and the slots together, and writes the header last. Opening a file checks it before
 * pointing members into the mapping; a lookup then hands doubtful characters to Hunspell, finds
 * the entry of the key and compares case forms. Writer and reader share the hash, the slot
 * formula, the lower-casing and the header offsets, so a change to one of these needs a new
 * FormatVersion.
 */
#include "spelling/WordFormFile.h"

#include "core/Checksum.h"
#include "core/FileUtil.h"
#include "spelling/CaseForms.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <utf8proc.h>

namespace {

// Eight characters and no terminating zero, so the version can follow directly at offset 8.
constexpr char Magic[8] = {'Q', 'M', 'W', 'O', 'R', 'D', 'S', '\x1a'};
// Raised whenever the layout or the way words are filed changes, so older files are rebuilt.
constexpr std::uint32_t FormatVersion = 2;
// A multiple of four, which keeps the u32 tables behind the header aligned.
constexpr size_t HeaderSize = 64;
// The checksum covers the counts of the header and everything after them.
constexpr size_t ChecksumStart = 40;
constexpr std::uint32_t EmptyAcceptedFlag = 1;
constexpr std::uint32_t Utf8Flag = 2;

// The bits combine: when both polish and Polish are accepted, the entry of polish holds 1 | 2 = 3.
enum TCaseBits : std::uint8_t { LowerBit = 1, InitialCapitalBit = 2, UpperBit = 4, OwnBit = 8 };
// A length below this takes one byte; a longer one is this byte and two more.
constexpr std::uint8_t LongLength = 0xFF;

// A decoded copy that is filled field by field, so its padding in memory has no bearing on the
// file.
struct THeader {
    std::uint32_t Version = 0;
    std::uint32_t Flags = 0;
    std::uint64_t SourceKey = 0;
    std::uint64_t FileSize = 0;
    std::uint64_t Checksum = 0;
    std::uint32_t HunspellCount = 0;
    std::uint32_t AlphabetCount = 0;
    std::uint32_t SlotCount = 0;
    std::uint32_t PoolSize = 0;
    std::uint64_t SourceStamp = 0;
};

// Lowest byte first on every machine: 0x0102 as a u16 becomes 02 01. It overwrites, so out must
// already reach offset + sizeof(T).
template <typename T> void Put(std::string& out, size_t offset, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out[offset + i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

template <typename T> void Append(std::string& out, T value) {
    out.resize(out.size() + sizeof(T));
    Put(out, out.size() - sizeof(T), value);
}

// Works byte by byte, so offset needs no alignment; the caller checks the bounds. Without the cast
// to unsigned char, bytes from 0x80 up could be sign-extended over the higher ones.
template <typename T> T Get(std::string_view bytes, size_t offset) {
    std::uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[offset + i]))
                 << (8 * i);
    return static_cast<T>(value);
}

// FNV-1a with a final fold. The value decides where a key is filed, so files written with another
// hash could no longer be searched.
std::uint64_t KeyHash(std::string_view key) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : key)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return hash ^ (hash >> 29);
}

// What is gathered for one lower-case key. Own takes the spellings that no case bit can describe,
// such as pH; OwnBit is added only when the entry is written.
struct TEntry {
    std::uint8_t Bits = 0;
    std::vector<std::string> Own;
};

void AppendString(std::string& pool, std::string_view text) {
    if (text.size() < LongLength) {
        Append(pool, static_cast<std::uint8_t>(text.size()));
    } else {
        // The type of the constant makes this a single byte. A text of 254 bytes has a one-byte
        // length, one of 255 has FF FF 00.
        Append(pool, LongLength);
        Append(pool, static_cast<std::uint16_t>(text.size()));
    }
    pool.append(text);
}

// The string at offset of bytes, moving offset past it; nullopt when it runs past the end.
std::optional<std::string_view> ReadString(std::string_view bytes, size_t& offset) {
    // After a failure offset may already have moved, so a caller has to stop reading there.
    if (offset >= bytes.size())
        return std::nullopt;
    size_t length = static_cast<unsigned char>(bytes[offset++]);
    if (length == LongLength) {
        if (offset + 2 > bytes.size())
            return std::nullopt;
        length = Get<std::uint16_t>(bytes, offset);
        offset += 2;
    }
    if (offset + length > bytes.size())
        return std::nullopt;
    const std::string_view text = bytes.substr(offset, length);
    offset += length;
    return text;
}

// The slot a key's search starts at: the table need not be a power of two long.
std::uint64_t FirstSlot(std::string_view key, std::uint32_t slotCount) {
    // Takes the upper half of the hash as a fraction of 2^32 and scales it to the table:
    // 0x80000000 with 10 slots gives 5. The result stays below slotCount, and the product of two
    // 32-bit values fits 64 bits.
    return ((KeyHash(key) >> 32) * slotCount) >> 32;
}

// Sorted, for the lookup's binary search.
std::vector<char32_t> SortedUnique(std::vector<char32_t> codes) {
    // std::unique drops only equal neighbours, so the sorting has to come first.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

void AppendCodes(std::string& out, const std::vector<char32_t>& codes) {
    for (const char32_t code : codes)
        Append(out, static_cast<std::uint32_t>(code));
}

} // namespace

std::string BuildWordFormFile(const TWordFormContents& contents) {
    // Sorted, so the same contents always give the same bytes.
    std::map<std::string, TEntry> entries;
    // Collected from the words as spelled, not from their keys; Lookup consults it only for
    // dictionaries that are not in UTF-8.
    std::vector<char32_t> alphabet;
    for (const std::string& word : contents.Accepted) {
        const std::string key = LowerForm(word);
        TEntry& entry = entries[key];
        switch (CaseFormOf(word, key)) {
        case TCaseForm::Lower:
            entry.Bits |= LowerBit;
            break;
        case TCaseForm::InitialCapital:
            entry.Bits |= InitialCapitalBit;
            break;
        case TCaseForm::Upper:
            entry.Bits |= UpperBit;
            break;
        case TCaseForm::Own:
            if (std::find(entry.Own.begin(), entry.Own.end(), word) == entry.Own.end())
                entry.Own.push_back(word);
            break;
        }
        for (const char32_t code : CodePoints(word))
            if (code >= 0x80)
                alphabet.push_back(code);
    }
    // Two thirds full: short searches, also for the many words that are not there.
    const auto slotCount = static_cast<std::uint32_t>(entries.size() + entries.size() / 2 + 1);
    // Zero marks a free slot. Ten entries get 10 + 5 + 1 = 16 slots and none get 1, so at least
    // one slot stays free and the searches below end.
    std::vector<std::uint32_t> slots(slotCount, 0);
    std::string pool;
    for (auto& [key, entry] : entries) {
        std::uint64_t slot = FirstSlot(key, slotCount);
        // A taken slot sends the key on to the next, from the last back to the first. FindEntry
        // must walk the same way.
        while (slots[slot] != 0)
            slot = slot + 1 == slotCount ? 0 : slot + 1;
        // One is added so that the entry at pool offset 0 differs from a free slot.
        slots[slot] = static_cast<std::uint32_t>(pool.size() + 1);
        AppendString(pool, key);
        std::sort(entry.Own.begin(), entry.Own.end());
        Append(pool, static_cast<std::uint8_t>(entry.Bits | (entry.Own.empty() ? 0 : OwnBit)));
        // A plain entry ends with its case bits: cat, accepted in lower case only, is 03 63 61 74
        // 01.
        if (entry.Own.empty())
            continue;
        Append(pool, static_cast<std::uint16_t>(entry.Own.size()));
        for (const std::string& own : entry.Own)
            AppendString(pool, own);
    }
    std::string file(HeaderSize, '\0');
    std::memcpy(file.data(), Magic, sizeof Magic);
    // The header must count the characters left after duplicates are dropped, hence the copies
    // made before anything is written.
    const std::vector<char32_t> hunspellCharacters = SortedUnique(contents.HunspellCharacters);
    alphabet = SortedUnique(std::move(alphabet));
    AppendCodes(file, hunspellCharacters);
    AppendCodes(file, alphabet);
    for (const std::uint32_t slot : slots)
        Append(file, slot);
    // The pool comes last because its length need not be a multiple of four.
    file += pool;
    Put(file, 8, FormatVersion);
    Put(file, 12,
        (contents.EmptyAccepted ? EmptyAcceptedFlag : 0) | (contents.Utf8 ? Utf8Flag : 0));
    Put(file, 16, contents.SourceKey);
    Put(file, 24, static_cast<std::uint64_t>(file.size()));
    Put(file, 40, static_cast<std::uint32_t>(hunspellCharacters.size()));
    Put(file, 44, static_cast<std::uint32_t>(alphabet.size()));
    Put(file, 48, slotCount);
    Put(file, 52, static_cast<std::uint32_t>(pool.size()));
    Put(file, 56, contents.SourceStamp);
    // Has to be the last write, since it covers the counts and the stamp set above. The checksum
    // itself lies before ChecksumStart and so outside its own range.
    Put(file, 32, Checksum64(std::string_view(file).substr(ChecksumStart)));
    return file;
}

TWordFormFile::TWordFormFile(const std::string& path, std::uint64_t sourceStamp,
                             const std::function<std::uint64_t()>& sourceKey)
    : FFile(path) {
    const std::string_view bytes = FFile.Bytes();
    auto fail = [&](const std::string& why) {
        throw EWordFormFileError("Compiled dictionary " + path + " " + why);
    };
    // The size is tested first: the comparison and the header reads below need these 64 bytes.
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        fail("is no compiled dictionary");
    THeader header;
    header.Version = Get<std::uint32_t>(bytes, 8);
    header.Flags = Get<std::uint32_t>(bytes, 12);
    header.SourceKey = Get<std::uint64_t>(bytes, 16);
    header.FileSize = Get<std::uint64_t>(bytes, 24);
    header.Checksum = Get<std::uint64_t>(bytes, 32);
    header.HunspellCount = Get<std::uint32_t>(bytes, 40);
    header.AlphabetCount = Get<std::uint32_t>(bytes, 44);
    header.SlotCount = Get<std::uint32_t>(bytes, 48);
    header.PoolSize = Get<std::uint32_t>(bytes, 52);
    header.SourceStamp = Get<std::uint64_t>(bytes, 56);
    // Tested before the other fields are used, as their meaning depends on the version.
    if (header.Version != FormatVersion)
        fail("was written by another version");
    // Widening the first count makes the whole sum 64-bit, so large counts cannot wrap round. With
    // 2 and 1 characters, 16 slots and a pool of 100 bytes it is 64 + 4 * 19 + 100 = 240.
    const std::uint64_t expected =
        HeaderSize +
        4 * (std::uint64_t(header.HunspellCount) + header.AlphabetCount + header.SlotCount) +
        header.PoolSize;
    // Once both sizes agree, the tables and the pool are known to lie inside the mapping.
    if (header.FileSize != bytes.size() || expected != bytes.size())
        fail("is truncated");
    if (header.SlotCount == 0)
        fail("is damaged");
    // Reads nearly the whole file, so it waits until the cheap checks have passed.
    if (Checksum64(bytes.substr(ChecksumStart)) != header.Checksum)
        fail("is damaged");
    // A stamp of 0 stands for a missing dictionary file and must not match a recorded 0.
    FMatchedByStamp = sourceStamp != 0 && header.SourceStamp == sourceStamp;
    if (!FMatchedByStamp && header.SourceKey != sourceKey())
        fail("was compiled from other dictionary files");
    FEmptyAccepted = (header.Flags & EmptyAcceptedFlag) != 0;
    FUtf8 = (header.Flags & Utf8Flag) != 0;
    // The mapping starts on a page, and every table on a multiple of four bytes after it.
    const auto* tables = reinterpret_cast<const std::uint32_t*>(bytes.data() + HeaderSize);
    // The tables are not copied: these pointers hold only as long as FFile keeps its mapping, and
    // the integers are read in the machine's own byte order.
    FHunspellCharacters = tables;
    FHunspellCharacterCount = header.HunspellCount;
    FAlphabet = FHunspellCharacters + header.HunspellCount;
    FAlphabetCount = header.AlphabetCount;
    FSlots = FAlphabet + header.AlphabetCount;
    FSlotCount = header.SlotCount;
    FPool = bytes.substr(bytes.size() - header.PoolSize);
    // Lets Lookup test an ASCII byte by index instead of by binary search.
    for (std::uint32_t i = 0; i < FHunspellCharacterCount; ++i)
        if (FHunspellCharacters[i] < 0x80)
            FAsciiToHunspell[FHunspellCharacters[i]] = true;
}

bool TWordFormFile::IsHunspellCharacter(char32_t code) const {
    return std::binary_search(FHunspellCharacters, FHunspellCharacters + FHunspellCharacterCount,
                              static_cast<std::uint32_t>(code));
}

bool TWordFormFile::IsAlphabetCharacter(char32_t code) const {
    return std::binary_search(FAlphabet, FAlphabet + FAlphabetCount,
                              static_cast<std::uint32_t>(code));
}

// Every length read from the pool is checked against it: a file that passed its checksum by
// chance or by design must still not lead a lookup outside the mapping.
std::string_view TWordFormFile::FindEntry(std::string_view key) const {
    std::uint64_t slot = FirstSlot(key, FSlotCount);
    // Counting the probes ends the search even in a table without a free slot.
    for (std::uint32_t probes = 0; probes < FSlotCount; ++probes) {
        const std::uint32_t stored = FSlots[slot];
        // The builder would have used this free slot for the key, so the key is not filed further
        // on.
        if (stored == 0)
            return {};
        size_t offset = stored - 1;
        const std::optional<std::string_view> filed = ReadString(FPool, offset);
        if (!filed)
            return {};
        // The view starts at the case bits, just behind the key, and runs to the end of the pool
        // rather than of the entry.
        if (*filed == key)
            return FPool.substr(offset);
        slot = slot + 1 == FSlotCount ? 0 : slot + 1;
    }
    return {};
}

// Characters are judged before the table is searched, because a word left to Hunspell may be
// missing from the table and would wrongly come out as Unknown.
TWordVerdict TWordFormFile::Lookup(std::string_view word) const {
    if (word.empty())
        return FEmptyAccepted ? TWordVerdict::Known : TWordVerdict::Unknown;
    bool ascii = true;
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && FAsciiToHunspell[byte])
            return TWordVerdict::AskHunspell;
        ascii = ascii && byte < 0x80;
    }
    if (!ascii) {
        // Hunspell reads words as UTF-16 inside: what it would take apart is left to it.
        const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(word.data());
        auto left = static_cast<utf8proc_ssize_t>(word.size());
        while (left > 0) {
            utf8proc_int32_t code = 0;
            const utf8proc_ssize_t length = utf8proc_iterate(bytes, left, &code);
            // Invalid UTF-8 goes to Hunspell, and so does a code above 0xFFFF, which takes two
            // units in UTF-16.
            if (length <= 0 || code > 0xFFFF)
                return TWordVerdict::AskHunspell;
            const auto character = static_cast<char32_t>(code);
            if (code >= 0x80 &&
                (IsHunspellCharacter(character) || (!FUtf8 && !IsAlphabetCharacter(character))))
                return TWordVerdict::AskHunspell;
            bytes += length;
            left -= length;
        }
    }
    // Most words are short and ASCII: their key is made without allocating.
    char buffer[64];
    // Declared out here because key may view it until the end of the lookup.
    std::string lowered;
    std::string_view key;
    // Setting bit 0x20 lowers ASCII letters only (A, 0x41, becomes 0x61). The key must equal the
    // one LowerForm gave the builder.
    if (ascii && word.size() <= sizeof buffer) {
        for (size_t i = 0; i < word.size(); ++i)
            buffer[i] =
                word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] | 0x20) : word[i];
        key = std::string_view(buffer, word.size());
    } else {
        lowered = LowerForm(word);
        key = lowered;
    }
    const std::string_view entry = FindEntry(key);
    if (entry.empty())
        return TWordVerdict::Unknown;
    const auto bits = static_cast<std::uint8_t>(entry[0]);
    // For the first three forms, key and form together fix the spelling, so one bit answers. With
    // bits 3 for polish, Polish is Known and POLISH is Unknown.
    switch (CaseFormOf(word, key)) {
    case TCaseForm::Lower:
        return bits & LowerBit ? TWordVerdict::Known : TWordVerdict::Unknown;
    case TCaseForm::InitialCapital:
        return bits & InitialCapitalBit ? TWordVerdict::Known : TWordVerdict::Unknown;
    case TCaseForm::Upper:
        return bits & UpperBit ? TWordVerdict::Known : TWordVerdict::Unknown;
    case TCaseForm::Own:
        break;
    }
    // The case bits and the u16 count take three bytes, which must be there before the count is
    // read.
    if (!(bits & OwnBit) || entry.size() < 3)
        return TWordVerdict::Unknown;
    const size_t ownCount = Get<std::uint16_t>(entry, 1);
    size_t offset = 3;
    for (size_t i = 0; i < ownCount; ++i) {
        const std::optional<std::string_view> own = ReadString(entry, offset);
        if (!own)
            break;
        if (*own == word)
            return TWordVerdict::Known;
    }
    return TWordVerdict::Unknown;
}

// Expects at least a whole header. The stamp lies in the checksummed range, so the checksum is
// renewed after it; the source key stays as it was.
std::string RestampedWordFormFile(std::string_view bytes, std::uint64_t sourceStamp) {
    std::string file(bytes);
    Put(file, 56, sourceStamp);
    Put(file, 32, Checksum64(std::string_view(file).substr(ChecksumStart)));
    return file;
}

std::uint64_t WordFormSourceStamp(const std::string& affPath, const std::string& dicPath) {
    const std::optional<TFileStamp> aff = FileStampOf(affPath);
    const std::optional<TFileStamp> dic = FileStampOf(dicPath);
    if (!aff || !dic)
        return 0;
    std::string packed;
    for (const TFileStamp& stamp : {*aff, *dic}) {
        Append(packed, stamp.Size);
        Append(packed, static_cast<std::uint64_t>(stamp.ModifiedNs));
    }
    // Setting the lowest bit keeps a real stamp from being 0, the value for a missing file.
    return Checksum64(packed, FormatVersion) | 1;
}

std::uint64_t WordFormSourceKey(std::string_view affText, std::string_view dicText) {
    // The checksum of the first text feeds that of the second, so one value covers both files and
    // the format version.
    return Checksum64(dicText, Checksum64(affText, FormatVersion));
}

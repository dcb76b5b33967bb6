#include "dfm/DfmStrings.h"

#include <cstring>

namespace {

constexpr size_t BlockSize = 64 * 1024;
// Strings at least this long get a block of their own, so that the shared blocks stay full.
constexpr size_t OwnBlockFrom = BlockSize / 8;
// Longer strings are seldom repeated byte for byte: they are only copied.
constexpr size_t MaxShared = 255;
constexpr size_t MinSeenSlots = 256;
constexpr size_t MaxSeenSlots = 1 << 14;

// Eight bytes at a time.
uint32_t HashOf(std::string_view text) {
    uint64_t hash = text.size() * 0x9E3779B97F4A7C15ULL;
    size_t pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + pos, 8);
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, text.data() + pos, text.size() - pos);
    hash = (hash ^ tail) * 0x94D049BB133111EBULL;
    return static_cast<uint32_t>(hash >> 32);
}

} // namespace

std::string_view TDfmStrings::Keep(std::string_view text) {
    if (text.empty())
        return {};
    if (text.size() > MaxShared)
        return Copy(text);
    const uint32_t hash = HashOf(text);
    TSeen& seen = SeenSlot(hash);
    if (seen.Hash == hash && std::string_view(seen.Data, seen.Size) == text)
        return {seen.Data, seen.Size};
    const std::string_view kept = Copy(text);
    seen = {kept.data(), static_cast<uint32_t>(kept.size()), hash};
    return kept;
}

// Grown by starting afresh: the table only remembers, a string it forgets is copied once more.
TDfmStrings::TSeen& TDfmStrings::SeenSlot(uint32_t hash) {
    if (FSeen.size() < MaxSeenSlots && ++FMet > FSeen.size())
        FSeen.assign(std::max(MinSeenSlots, 2 * FSeen.size()), TSeen());
    return FSeen[hash & (FSeen.size() - 1)];
}

void* TDfmStrings::Room(size_t size, size_t alignment) {
    if (size >= OwnBlockFrom) {
        FLarge.emplace_back(new char[size]);
        return FLarge.back().get();
    }
    const size_t misalignment = reinterpret_cast<uintptr_t>(FFree) % alignment;
    const size_t padding = misalignment == 0 ? 0 : alignment - misalignment;
    if (!FFree || padding + size > FLeft) {
        Grow();
        return Room(size, alignment);
    }
    char* room = FFree + padding;
    FFree = room + size;
    FLeft -= padding + size;
    return room;
}

void TDfmStrings::Grow() {
    FBlocks.emplace_back(new char[BlockSize]);
    FFree = FBlocks.back().get();
    FLeft = BlockSize;
}

std::string_view TDfmStrings::Copy(std::string_view text) {
    char* room = static_cast<char*>(Room(text.size(), 1));
    std::memcpy(room, text.data(), text.size());
    return {room, text.size()};
}

#include "dfm/DfmStrings.h"

#include <cstring>

namespace {

constexpr size_t BlockSize = 64 * 1024;
// Longer strings are seldom repeated byte for byte; they are only copied.
constexpr size_t MaxInterned = 255;
// Strings at least this long get a block of their own, so that the shared blocks stay full.
constexpr size_t OwnBlockFrom = BlockSize / 8;

uint64_t HashOf(std::string_view text) {
    uint64_t hash = 14695981039346656037u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash ^ (hash >> 29);
}

std::string_view EntryText(const char* entry) {
    return {entry + 1, static_cast<unsigned char>(entry[0])};
}

} // namespace

std::string_view TDfmStrings::Keep(std::string_view text) {
    if (text.empty())
        return {};
    return text.size() <= MaxInterned ? Intern(text) : Copy(text);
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

std::string_view TDfmStrings::Intern(std::string_view text) {
    if (2 * (FInterned + 1) > FSlots.size()) {
        std::vector<const char*> old(std::max<size_t>(64, 2 * FSlots.size()), nullptr);
        old.swap(FSlots);
        for (const char* entry : old)
            if (entry)
                for (size_t slot = HashOf(EntryText(entry)) & (FSlots.size() - 1);;
                     slot = (slot + 1) & (FSlots.size() - 1))
                    if (!FSlots[slot]) {
                        FSlots[slot] = entry;
                        break;
                    }
    }
    size_t slot = HashOf(text) & (FSlots.size() - 1);
    for (; FSlots[slot]; slot = (slot + 1) & (FSlots.size() - 1))
        if (EntryText(FSlots[slot]) == text)
            return EntryText(FSlots[slot]);
    char* entry = static_cast<char*>(Room(text.size() + 1, 1));
    entry[0] = static_cast<char>(text.size());
    std::memcpy(entry + 1, text.data(), text.size());
    FSlots[slot] = entry;
    ++FInterned;
    return EntryText(entry);
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Where the names and values of one form tree are kept. A large form repeats the same property
// names, class names, numbers and texts over and over: a string met again while it is among
// those seen lately is kept once. The bytes are packed into large blocks, so that no string
// costs a heap block of its own. What Keep returns stays valid as long as the store.
class TDfmStrings {
public:
    TDfmStrings() = default;
    TDfmStrings(const TDfmStrings&) = delete;
    TDfmStrings& operator=(const TDfmStrings&) = delete;

    std::string_view Keep(std::string_view text);
    // Room for count objects of type T, left uninitialised.
    template <typename T> T* Allocate(size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(Room(count * sizeof(T), alignof(T)));
    }

private:
    struct TSeen {
        const char* Data = nullptr;
        uint32_t Size = 0;
        uint32_t Hash = 0;
    };

    void* Room(size_t size, size_t alignment);
    std::string_view Copy(std::string_view text);
    TSeen& SeenSlot(uint32_t hash);
    void Grow();

    std::vector<std::unique_ptr<char[]>> FBlocks;
    std::vector<std::unique_ptr<char[]>> FLarge; // one string each
    char* FFree = nullptr;                       // in the last block
    size_t FLeft = 0;
    // The strings kept lately, by hash; a newcomer takes the place of the one in its slot. The
    // table grows with the strings kept, up to a size that stays in the processor's cache.
    std::vector<TSeen> FSeen;
    size_t FMet = 0; // strings kept so far
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Where the names and values of one form tree are kept. A large form repeats the same property
// names, class names, numbers and texts over and over; each short one is kept once, and the rest
// are packed into large blocks, so that no string costs a heap block of its own. What Keep
// returns stays valid as long as the store.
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
    void* Room(size_t size, size_t alignment);
    std::string_view Copy(std::string_view text);
    std::string_view Intern(std::string_view text);
    void Grow();

    std::vector<std::unique_ptr<char[]>> FBlocks;
    std::vector<std::unique_ptr<char[]>> FLarge; // one string each
    char* FFree = nullptr;                       // in the last block
    size_t FLeft = 0;
    // Open addressing over the interned strings; each slot points at a length-prefixed entry.
    std::vector<const char*> FSlots;
    size_t FInterned = 0;
};

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Forms use few classes, each many times: a small cache per thread and per lookup spares
// looking a class name up again. Names longer than the cache keeps are looked up each time.
template <typename TValue, TValue (*LookUp)(std::string_view className)>
TValue CachedByClassName(std::string_view className) {
    struct TEntry {
        std::string Name;
        TValue Value{};
        bool Used = false;
    };
    constexpr size_t slots = 64;
    constexpr size_t longestName = 64;
    constexpr size_t lettersHashed = 8;
    thread_local TEntry cache[slots];
    size_t slot = className.size();
    for (size_t i = 0; i < className.size() && i < lettersHashed; ++i)
        slot = slot * 31 + static_cast<unsigned char>(className[className.size() - 1 - i]);
    TEntry& entry = cache[slot % slots];
    if (entry.Used && entry.Name == className)
        return entry.Value;
    const TValue value = LookUp(className);
    entry.Used = className.size() <= longestName;
    if (entry.Used) {
        entry.Name.assign(className);
        entry.Value = value;
    }
    return value;
}

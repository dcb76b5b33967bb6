#include "core/Checksum.h"

namespace {
constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t Prime3 = 0x165667B19E3779F9ULL;

std::uint64_t Load64(const char* p) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

std::uint64_t RotateLeft(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t input) {
    return RotateLeft(lane + input * Prime2, 31) * Prime1;
}

std::uint64_t Mix(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    return hash ^ (hash >> 32);
}
} // namespace

// Four independent lanes over 32-byte blocks keep the multipliers busy; bytes are read as
// little-endian words whatever the machine, so a file checks the same everywhere.
std::uint64_t Checksum64(std::string_view bytes, std::uint64_t seed) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    std::uint64_t lanes[4] = {seed + Prime1 + Prime2, seed + Prime2, seed, seed - Prime1};
    while (left >= 32) {
        for (int i = 0; i < 4; ++i)
            lanes[i] = Round(lanes[i], Load64(p + 8 * i));
        p += 32;
        left -= 32;
    }
    std::uint64_t hash = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) +
                         RotateLeft(lanes[2], 12) + RotateLeft(lanes[3], 18);
    hash += bytes.size();
    while (left >= 8) {
        hash = RotateLeft(hash ^ Round(0, Load64(p)), 27) * Prime1 + Prime3;
        p += 8;
        left -= 8;
    }
    while (left > 0) {
        hash = RotateLeft(hash ^ (static_cast<unsigned char>(*p) * Prime3), 11) * Prime1;
        ++p;
        --left;
    }
    return Mix(hash);
}

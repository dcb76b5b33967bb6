#pragma once

#include <cstdint>
#include <string_view>

// A 64-bit checksum of bytes, the same on every platform and build: it names file contents in
// file names and tells a damaged file from a sound one. Not for security.
std::uint64_t Checksum64(std::string_view bytes, std::uint64_t seed = 0);

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Where a word stands in its file: line, and column (1-based, in code points; 0 when unknown).
struct TTextPlace {
    int64_t Line = 0;
    int Column = 0;
};
// The place of the word at a byte offset of a spelled text; asked only for words reported.
using TPlaceOfWord = std::function<TTextPlace(size_t offset)>;

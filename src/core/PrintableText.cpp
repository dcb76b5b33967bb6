#include "core/PrintableText.h"

#include "core/TextUtil.h"

#include <cstdio>

namespace {
std::string ByteEscape(unsigned char byte) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    return escape;
}

std::string CodePointEscape(char32_t codePoint) {
    char escape[12];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(codePoint));
    return escape;
}

// U+202A-U+202E (embeddings and overrides) and U+2066-U+2069 (isolates).
bool IsBidiControl(char32_t codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

char32_t DecodeSequence(std::string_view text, size_t pos, int length) {
    const auto byte = [&](int k) { return static_cast<unsigned char>(text[pos + k]) & 0x3Fu; };
    const auto lead = static_cast<unsigned char>(text[pos]);
    switch (length) {
    case 2:
        return ((lead & 0x1Fu) << 6) | byte(1);
    case 3:
        return ((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
    default:
        return ((lead & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    }
}

bool NeedsNoEscape(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Every C0 control, DEL, and every byte of a C1 control or bidi character.
        if (byte < 0x20 || byte == 0x7F || byte == 0xC2 || byte == 0xE2 ||
            (byte >= 0x80 && byte <= 0x9F))
            return false;
    }
    return true;
}
} // namespace

std::string PrintableText(std::string_view text, TPrintableOptions options) {
    // Almost all text has nothing to escape; it is returned without a walk through it.
    if (NeedsNoEscape(text))
        return std::string(text);
    std::string result;
    result.reserve(text.size() + 16);
    for (size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            const bool control = byte < 0x20 || byte == 0x7F;
            if (control && !(byte == '\n' && options.KeepLineFeeds))
                result += ByteEscape(byte);
            else
                result += static_cast<char>(byte);
            ++pos;
            continue;
        }
        const int length = Utf8SequenceLength(text, pos);
        if (length == 0) {
            // A byte that is no UTF-8: a terminal in an 8-bit mode takes 80-9F as C1 controls.
            if (byte <= 0x9F)
                result += ByteEscape(byte);
            else
                result += static_cast<char>(byte);
            ++pos;
            continue;
        }
        const char32_t codePoint = DecodeSequence(text, pos, length);
        if (codePoint <= 0x9F || IsBidiControl(codePoint))
            result += CodePointEscape(codePoint);
        else
            result.append(text.substr(pos, static_cast<size_t>(length)));
        pos += static_cast<size_t>(length);
    }
    return result;
}

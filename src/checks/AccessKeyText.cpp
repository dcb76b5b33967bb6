#include "checks/AccessKeyText.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <utf8proc.h>

namespace {

// The code point at pos and its length in bytes; a byte that starts no well-formed sequence is
// the code point -1, one byte long.
std::pair<utf8proc_int32_t, size_t> CodePointAt(std::string_view text, size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80)
        return {byte, 1};
    utf8proc_int32_t codePoint = -1;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                         static_cast<utf8proc_ssize_t>(text.size() - pos), &codePoint);
    return length > 0 ? std::pair(codePoint, static_cast<size_t>(length))
                      : std::pair(utf8proc_int32_t{-1}, size_t{1});
}

char32_t Fold(utf8proc_int32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<char32_t>(codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32
                                                                          : codePoint);
    return static_cast<char32_t>(utf8proc_tolower(codePoint));
}

bool IsLetterOrDigit(utf8proc_int32_t codePoint) {
    if (codePoint < 0x80)
        return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
               (codePoint >= '0' && codePoint <= '9');
    const utf8proc_category_t category = utf8proc_category(codePoint);
    return (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO) ||
           category == UTF8PROC_CATEGORY_ND;
}

} // namespace

char32_t AccessKeyOf(std::string_view caption) {
    for (size_t pos = 0; pos + 1 < caption.size(); ++pos) {
        if (caption[pos] != '&')
            continue;
        if (caption[pos + 1] == '&') {
            ++pos;
            continue;
        }
        // A blank or a control character after "&" underlines nothing a key could reach.
        const auto [codePoint, length] = CodePointAt(caption, pos + 1);
        return codePoint > ' ' ? Fold(codePoint) : 0;
    }
    return 0;
}

std::string ShownCaption(std::string_view caption) {
    std::string shown;
    shown.reserve(caption.size());
    for (size_t pos = 0; pos < caption.size(); ++pos) {
        if (caption[pos] != '&') {
            shown += caption[pos];
        } else if (pos + 1 < caption.size() && caption[pos + 1] == '&') {
            shown += '&';
            ++pos;
        }
    }
    return shown;
}

std::vector<char32_t> KeyCandidates(std::string_view caption) {
    const std::string shown = ShownCaption(caption);
    std::vector<char32_t> candidates;
    for (size_t pos = 0; pos < shown.size();) {
        const auto [codePoint, length] = CodePointAt(shown, pos);
        pos += length;
        if (!IsLetterOrDigit(codePoint))
            continue;
        const char32_t key = Fold(codePoint);
        if (std::find(candidates.begin(), candidates.end(), key) == candidates.end())
            candidates.push_back(key);
    }
    return candidates;
}

std::string KeyName(char32_t key) {
    if (key < 0x80)
        return std::string(1, static_cast<char>(key >= 'a' && key <= 'z' ? key - 32 : key));
    return EncodeUtf8(
        static_cast<unsigned long>(utf8proc_toupper(static_cast<utf8proc_int32_t>(key))));
}

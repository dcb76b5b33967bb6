#include "checks/AccessKeyText.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <utf8proc.h>

namespace {

// The bytes of the character at pos: one for ASCII and for bytes that start no well-formed
// sequence.
std::string_view CharacterAt(std::string_view text, size_t pos) {
    const int length = Utf8SequenceLength(text, pos);
    return text.substr(pos, length > 0 ? static_cast<size_t>(length) : 1);
}

std::string Fold(std::string_view character) {
    if (character.size() == 1)
        return AsciiLower(character);
    return Utf8CaseFold(character);
}

bool IsLetterOrDigit(std::string_view character) {
    if (character.size() == 1)
        return IsAsciiLetter(character[0]) || (character[0] >= '0' && character[0] <= '9');
    utf8proc_int32_t codePoint = 0;
    if (utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(character.data()),
                         static_cast<utf8proc_ssize_t>(character.size()), &codePoint) <= 0)
        return false;
    const utf8proc_category_t category = utf8proc_category(codePoint);
    return (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO) ||
           category == UTF8PROC_CATEGORY_ND;
}

} // namespace

std::string AccessKeyOf(std::string_view caption) {
    for (size_t pos = 0; pos + 1 < caption.size(); ++pos) {
        if (caption[pos] != '&')
            continue;
        if (caption[pos + 1] == '&') {
            ++pos;
            continue;
        }
        // A blank or a control character after "&" underlines nothing a key could reach.
        if (static_cast<unsigned char>(caption[pos + 1]) <= ' ')
            return "";
        return Fold(CharacterAt(caption, pos + 1));
    }
    return "";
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

std::vector<std::string> KeyCandidates(std::string_view caption) {
    const std::string shown = ShownCaption(caption);
    std::vector<std::string> candidates;
    for (size_t pos = 0; pos < shown.size();) {
        const std::string_view character = CharacterAt(shown, pos);
        pos += character.size();
        if (!IsLetterOrDigit(character))
            continue;
        std::string key = Fold(character);
        if (std::find(candidates.begin(), candidates.end(), key) == candidates.end())
            candidates.push_back(std::move(key));
    }
    return candidates;
}

std::string KeyName(const std::string& key) {
    return key.size() == 1 ? AsciiUpper(key) : key;
}

/*
 * Maps UTF-8 words to their lower, upper and initial-capital forms, and tells which form a word is
 * of a given key, with utf8proc handling code points outside ASCII. The functions that build a
 * form share one loop that decodes, maps and appends each code point. The classifier applies the
 * same upper mapping to the key while walking both strings, so what it recognises agrees with what
 * the builders produce. No state is kept between calls.
 */
#include "spelling/CaseForms.h"

#include <utf8proc.h>

namespace {
// ASCII bytes skip decoding, and their mapped value is cut to one char, so map must return ASCII
// for ASCII.
template <typename TMap> void AppendMapped(std::string_view word, TMap map, std::string& out) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(word.data());
    auto left = static_cast<utf8proc_ssize_t>(word.size());
    while (left > 0) {
        if (*bytes < 0x80) {
            out += static_cast<char>(map(*bytes));
            ++bytes;
            --left;
            continue;
        }
        utf8proc_int32_t code = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes, left, &code);
        if (length <= 0) {
            // Not UTF-8: kept as it is, so the result never loses bytes.
            out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(left));
            return;
        }
        utf8proc_uint8_t encoded[4];
        const utf8proc_ssize_t written = utf8proc_encode_char(map(code), encoded);
        out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
        bytes += length;
        left -= length;
    }
}

utf8proc_int32_t Lower(utf8proc_int32_t code) {
    if (code < 0x80)
        return code >= 'A' && code <= 'Z' ? code + 32 : code;
    return utf8proc_tolower(code);
}

// One code point gives one code point, so ß never becomes SS.
utf8proc_int32_t Upper(utf8proc_int32_t code) {
    if (code < 0x80)
        return code >= 'a' && code <= 'z' ? code - 32 : code;
    return utf8proc_toupper(code);
}

// Length in bytes. A word that starts with an invalid sequence counts whole, and AppendMapped then
// copies it unchanged.
size_t FirstCodePointLength(std::string_view word) {
    if (word.empty())
        return 0;
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(word.data()),
                         static_cast<utf8proc_ssize_t>(word.size()), &code);
    return length > 0 ? static_cast<size_t>(length) : word.size();
}
} // namespace

std::string LowerForm(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    AppendMapped(word, Lower, out);
    return out;
}

std::string UpperForm(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    AppendMapped(word, Upper, out);
    return out;
}

std::string InitialCapitalForm(std::string_view word) {
    const size_t first = FirstCodePointLength(word);
    std::string out;
    out.reserve(word.size());
    // For élan, first is 2: É is appended, then lan as it stands.
    AppendMapped(word.substr(0, first), Upper, out);
    out.append(word.substr(first));
    return out;
}

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> codes;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t code = 0;
        utf8proc_ssize_t length = utf8proc_iterate(bytes, left, &code);
        // Stepping one byte keeps the loop moving past invalid input; a stray 0xFF yields U+00FF,
        // the same as a real ÿ.
        if (length <= 0) {
            code = *bytes;
            length = 1;
        }
        codes.push_back(static_cast<char32_t>(code));
        bytes += length;
        left -= length;
    }
    return codes;
}

// Walks both code point by code point, without building the forms: it is asked on every lookup.
TCaseForm CaseFormOf(std::string_view word, std::string_view key) {
    if (word == key)
        return TCaseForm::Lower;
    const auto* wordBytes = reinterpret_cast<const utf8proc_uint8_t*>(word.data());
    const auto* keyBytes = reinterpret_cast<const utf8proc_uint8_t*>(key.data());
    auto wordLeft = static_cast<utf8proc_ssize_t>(word.size());
    auto keyLeft = static_cast<utf8proc_ssize_t>(key.size());
    // Both candidates start as possible and are ruled out separately. Word against word keeps both
    // at W, then o loses upper; iPhone against iphone loses both at the first letter.
    bool initialCapital = true;
    bool upper = true;
    for (bool first = true; wordLeft > 0 && keyLeft > 0; first = false) {
        utf8proc_int32_t wordCode = 0;
        utf8proc_int32_t keyCode = 0;
        const utf8proc_ssize_t wordLength = utf8proc_iterate(wordBytes, wordLeft, &wordCode);
        const utf8proc_ssize_t keyLength = utf8proc_iterate(keyBytes, keyLeft, &keyCode);
        if (wordLength <= 0 || keyLength <= 0)
            return TCaseForm::Own;
        const bool asUpper = wordCode == Upper(keyCode);
        initialCapital = initialCapital && (first ? asUpper : wordCode == keyCode);
        upper = upper && asUpper;
        if (!initialCapital && !upper)
            return TCaseForm::Own;
        wordBytes += wordLength;
        wordLeft -= wordLength;
        keyBytes += keyLength;
        keyLeft -= keyLength;
    }
    // One string ended before the other. This also catches an empty word with a non-empty key, for
    // which the loop never ran and both flags are still true.
    if (wordLeft != 0 || keyLeft != 0)
        return TCaseForm::Own;
    // A single capital, such as A for the key a, fits both forms and counts as InitialCapital.
    return initialCapital ? TCaseForm::InitialCapital : TCaseForm::Upper;
}

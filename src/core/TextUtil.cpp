#include "core/TextUtil.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <new>
#include <stdexcept>
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <utf8proc.h>

namespace {
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool IsContinuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}
} // namespace

bool HasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string TrimControl(std::string_view s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32)
        --end;
    return std::string(s.substr(begin, end - begin));
}

std::string AsciiUpper(std::string_view s) {
    std::string result(s);
    for (char& c : result)
        c = UpperAscii(c);
    return result;
}

std::string AsciiLower(std::string_view s) {
    std::string result(s);
    for (char& c : result)
        c = LowerAscii(c);
    return result;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
        const auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithAsciiNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameTextAscii(s.substr(0, prefix.size()), prefix);
}

std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

std::string ExceptionText(const std::exception& error) {
    return dynamic_cast<const std::bad_alloc*>(&error) ? "out of memory" : error.what();
}

std::vector<std::string> SplitString(std::string_view s, char delimiter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t pos = s.find(delimiter, start);
        if (pos == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

std::string RemoveChar(std::string_view s, char c) {
    std::string result;
    result.reserve(s.size());
    for (char ch : s)
        if (ch != c)
            result += ch;
    return result;
}

std::string ReplaceChar(std::string_view s, char from, char to) {
    std::string result(s);
    for (char& ch : result)
        if (ch == from)
            ch = to;
    return result;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(result.data(), result.size() + 1, format, args);
    va_end(args);
    return result;
}

int Utf8SequenceLength(std::string_view s, size_t pos) {
    if (pos >= s.size())
        return 0;
    const auto lead = static_cast<unsigned char>(s[pos]);
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[pos + k]); };
    const size_t left = s.size() - pos - 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return (left >= 1 && IsContinuation(at(1))) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 2 || !IsContinuation(at(1)) || !IsContinuation(at(2)))
            return 0;
        if ((lead == 0xE0 && at(1) < 0xA0) || (lead == 0xED && at(1) > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 3 || !IsContinuation(at(1)) || !IsContinuation(at(2)) || !IsContinuation(at(3)))
            return 0;
        if ((lead == 0xF0 && at(1) < 0x90) || (lead == 0xF4 && at(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

int ColumnAt(std::string_view text, size_t pos) {
    pos = std::min(pos, text.size());
    const size_t lineFeed = text.rfind('\n', pos == 0 ? 0 : pos - 1);
    size_t at = lineFeed == std::string_view::npos || lineFeed >= pos ? 0 : lineFeed + 1;
    int column = 1;
    while (at < pos) {
        const int length = Utf8SequenceLength(text, at);
        at += length > 0 ? static_cast<size_t>(length) : 1;
        ++column;
    }
    return column;
}

int TColumnCounter::ColumnAt(size_t pos) {
    pos = std::min(pos, FText.size());
    const bool countOn = FColumn > 0 && pos >= FPos &&
                         FText.substr(FPos, pos - FPos).find('\n') == std::string_view::npos;
    if (!countOn) {
        const size_t lineFeed = pos == 0 ? std::string_view::npos : FText.rfind('\n', pos - 1);
        FPos = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
        FColumn = 1;
    }
    // Counted as ColumnAt counts, from one character's start to the next, so that the position
    // kept is always where a character starts.
    while (FPos < pos) {
        const int length = Utf8SequenceLength(FText, FPos);
        FPos += length > 0 ? static_cast<size_t>(length) : 1;
        ++FColumn;
    }
    return FColumn;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Plain ASCII, the bulk of every source and form, is skipped eight bytes at a time.
        while (i + 8 <= s.size()) {
            uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= s.size())
            break;
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        // Lone continuation bytes, overlong forms, surrogates and lead bytes past U+10FFFF all
        // give no sequence: such text is in some other encoding.
        const int length = Utf8SequenceLength(s, i);
        if (length == 0)
            return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

std::string EncodeUtf8(unsigned long cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Utf8CaseFold(std::string_view s) {
    std::string result;
    result.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        utf8proc_int32_t cp = 0;
        const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                                        static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
        if (n <= 0) {
            result += s[i++];
            continue;
        }
        i += static_cast<size_t>(n);
        utf8proc_int32_t folded[8];
        int last = 0;
        const auto count = utf8proc_decompose_char(cp, folded, 8, UTF8PROC_CASEFOLD, &last);
        for (utf8proc_ssize_t k = 0; k < count && k < 8; ++k) {
            utf8proc_uint8_t buffer[4];
            const auto bytes = utf8proc_encode_char(folded[k], buffer);
            result.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(bytes));
        }
    }
    return result;
}

namespace {
// Runs all of in through cd a piece at a time, handing each piece of output to sink. A byte
// that cannot be converted, or a sequence cut off at the end, is skipped.
template <class TSink> void ConvertPieces(iconv_t cd, std::string_view in, TSink&& sink) {
    std::array<char, 16384> buffer;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        const bool failed = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1);
        const int error = failed ? errno : 0;
        sink(buffer.data(), buffer.size() - dstLeft);
        if (error == EILSEQ || error == EINVAL) {
            ++src;
            --srcLeft;
        } else if (error != E2BIG) {
            break;
        }
    }
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    sink(buffer.data(), buffer.size() - dstLeft);
}
} // namespace

// Converts twice, first only to learn the size: the result then needs no room to spare, and a
// large file costs its own size and that of its text, nothing more.
bool ConvertEncoding(std::string_view fromCode, std::string_view toCode, std::string_view in,
                     std::string& out) {
    iconv_t cd = iconv_open(std::string(toCode).c_str(), std::string(fromCode).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    size_t size = 0;
    ConvertPieces(cd, in, [&](const char*, size_t length) { size += length; });
    std::string result;
    result.reserve(size);
    ConvertPieces(cd, in, [&](const char* piece, size_t length) { result.append(piece, length); });
    iconv_close(cd);
    out = std::move(result);
    return true;
}

namespace {
using TMatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

TMatchData NewMatchData(const pcre2_code* code) {
    return TMatchData(pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
}
} // namespace

TBytePattern::TBytePattern(const char* pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                          PCRE2_DOTALL, &errorCode, &errorOffset, nullptr);
    if (!FCode)
        throw std::logic_error(std::string("invalid built-in pattern: ") + pattern);
    // Without JIT support pcre2_match simply interprets the pattern.
    pcre2_jit_compile(FCode, PCRE2_JIT_COMPLETE);
}

TBytePattern::~TBytePattern() {
    pcre2_code_free(FCode);
}

namespace {
std::string MatcherErrorText(int errorCode) {
    PCRE2_UCHAR text[256];
    if (pcre2_get_error_message(errorCode, text, sizeof text) < 0)
        return "pattern matching failed (" + std::to_string(errorCode) + ")";
    return "pattern matching failed: " + std::string(reinterpret_cast<const char*>(text));
}
} // namespace

void TBytePattern::ForEachMatch(std::string_view s,
                                const std::function<void(const TGroups&)>& onMatch) const {
    const TMatchData match = NewMatchData(FCode);
    const auto subject = reinterpret_cast<PCRE2_SPTR>(s.data());
    TGroups groups;
    PCRE2_SIZE start = 0;
    while (start <= s.size()) {
        const int rc = pcre2_match(FCode, subject, s.size(), start, 0, match.get(), nullptr);
        if (rc < 0 && rc != PCRE2_ERROR_NOMATCH)
            throw EPatternError(MatcherErrorText(rc));
        if (rc <= 0)
            break;
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
        groups.assign(static_cast<size_t>(rc), std::string_view());
        for (int i = 0; i < rc; ++i)
            if (range[2 * i] != PCRE2_UNSET)
                groups[static_cast<size_t>(i)] =
                    s.substr(range[2 * i], range[2 * i + 1] - range[2 * i]);
        onMatch(groups);
        // An empty match would be found again at the same place.
        start = range[1] > range[0] ? range[1] : range[1] + 1;
    }
}

std::string TBytePattern::ReplaceEachWithBlank(std::string_view s) const {
    if (s.empty())
        return {};
    const TMatchData match = NewMatchData(FCode);
    const auto subject = reinterpret_cast<PCRE2_SPTR>(s.data());
    std::string result;
    result.reserve(s.size());
    PCRE2_SIZE start = 0;
    while (start <= s.size() &&
           pcre2_match(FCode, subject, s.size(), start, 0, match.get(), nullptr) >= 0) {
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
        result.append(s.substr(start, range[0] - start));
        result += ' ';
        if (range[1] == range[0]) {
            // An empty match keeps the byte behind it.
            if (range[1] < s.size())
                result += s[range[1]];
            start = range[1] + 1;
        } else {
            start = range[1];
        }
    }
    if (start < s.size())
        result.append(s.substr(start));
    return result;
}

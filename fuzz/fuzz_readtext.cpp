// Any bytes through the byte-order marks, the UTF-8 test and the code page conversion of the file
// reader. The first byte picks the fallback code page.
#include "core/TextFile.h"
#include "core/TextUtil.h"

#include <optional>
#include <string_view>

namespace {
struct TWideMark {
    std::string_view Bytes;
    int UnitSize;
    bool BigEndian;
};

// In the order the reader tries them: the UTF-32 LE mark begins with the UTF-16 LE one.
constexpr TWideMark WideMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), 4, false},
    {std::string_view("\0\0\xFE\xFF", 4), 4, true},
    {"\xFF\xFE", 2, false},
    {"\xFE\xFF", 2, true},
};

const TWideMark* WideMarkOf(std::string_view bytes) {
    for (const TWideMark& mark : WideMarks)
        if (bytes.starts_with(mark.Bytes))
            return &mark;
    return nullptr;
}

unsigned long CodeUnit(std::string_view bytes, size_t at, const TWideMark& mark) {
    unsigned long unit = 0;
    for (int i = 0; i < mark.UnitSize; ++i) {
        const int byte = mark.BigEndian ? i : mark.UnitSize - 1 - i;
        unit = unit << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(byte)]);
    }
    return unit;
}

// The UTF-8 of well-formed UTF-16 or UTF-32 text, decoded here without iconv; nothing when the
// text is cut inside a code unit, holds a lone surrogate or a code point past U+10FFFF.
std::optional<std::string> WellFormedWideText(std::string_view text, const TWideMark& mark) {
    const size_t unit = static_cast<size_t>(mark.UnitSize);
    if (text.size() % unit != 0)
        return std::nullopt;
    std::string utf8;
    for (size_t i = 0; i < text.size(); i += unit) {
        unsigned long cp = CodeUnit(text, i, mark);
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return std::nullopt;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (unit == 4 || i + unit >= text.size())
                return std::nullopt;
            const unsigned long low = CodeUnit(text, i + unit, mark);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += unit;
        }
        if (cp > 0x10FFFF)
            return std::nullopt;
        utf8 += EncodeUtf8(cp);
    }
    return utf8;
}

void EndLonelyCarriageReturns(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            text[i] = '\n';
}

bool HasLonelyCarriageReturn(std::string_view text) {
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
        if (cr + 1 == text.size() || text[cr + 1] != '\n')
            return true;
    return false;
}

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// A wide mark wins over the code page: the text is converted from the marked encoding, never
// grows by more than a UTF-16 unit's 3 bytes of UTF-8, and is the text itself when well formed.
void CheckWideText(std::string_view bytes, const TWideMark& mark, const std::string& text) {
    const std::string_view payload = bytes.substr(mark.Bytes.size());
    Require(IsValidUtf8(text));
    Require(text.size() * 2 <= payload.size() * 3);
    if (std::optional<std::string> expected = WellFormedWideText(payload, mark)) {
        EndLonelyCarriageReturns(*expected);
        Require(text == *expected);
    }
}

// Valid UTF-8 stays as it was, but for its byte-order mark and lone CRs; anything else that a
// known code page converts comes out valid.
void CheckNarrowText(const std::string& bytes, const std::string& codepage,
                     const std::string& text) {
    if (IsValidUtf8(bytes)) {
        const bool bom = bytes.starts_with("\xEF\xBB\xBF");
        std::string unchanged = bom ? bytes.substr(3) : bytes;
        EndLonelyCarriageReturns(unchanged);
        Require(text == unchanged);
    }
    const bool converts = codepage != "utf8" && codepage != "bogus" && codepage != "ansi";
    if (converts)
        Require(IsValidUtf8(text));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const codepages[] = {"cp1250", "cp1252",     "cp932",  "cp936",     "cp949",
                                            "cp950",  "iso-8859-2", "koi8-r", "macintosh", "ucs2le",
                                            "ucs2be", "ansi",       "utf8",   "bogus"};
    if (size == 0)
        return 0;
    const std::string codepage = codepages[data[0] % std::size(codepages)];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = DecodeText(bytes, codepage);
    // Every reader counts lines at LF alone.
    Require(!HasLonelyCarriageReturn(text));
    if (const TWideMark* mark = WideMarkOf(bytes))
        CheckWideText(bytes, *mark, text);
    else
        CheckNarrowText(bytes, codepage, text);
    return 0;
}

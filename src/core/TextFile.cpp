#include "core/TextFile.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"

#include <langinfo.h>
#include <locale.h>

#include <map>
#include <optional>
#include <string_view>

std::vector<std::string> KnownCodepageSettings() {
    std::vector<std::string> settings{"ansi"};
    for (int cp = 1250; cp <= 1258; ++cp)
        settings.push_back("cp" + std::to_string(cp));
    for (const char* cp : {"437", "850", "852", "865", "866", "874", "932", "936", "949", "950"})
        settings.push_back(std::string("cp") + cp);
    for (const char* part : {"1", "2", "3", "4", "5", "7", "9", "10", "13", "14", "15", "16"})
        settings.push_back(std::string("iso-8859-") + part);
    for (const char* name : {"koi8-r", "koi8-u", "koi8-ru", "macintosh", "ucs-2le", "ucs-2be"})
        settings.push_back(name);
    return settings;
}

namespace {
// The projects this program checks come from Windows, where the West writes in Windows-1252.
// A system whose locale is plain ASCII (LANG=C, usual in CI containers) or UTF-8 has no code
// page of its own to offer for them.
const char* const WesternWindowsCodepage = "CP1252";

std::string LocaleCodeset() {
    locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale)
        return WesternWindowsCodepage;
    const std::string codeset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    const std::string name = AsciiLower(RemoveChar(codeset, '-'));
    if (name == "utf8" || name == "ansi_x3.41968" || name == "ascii" || name.empty())
        return WesternWindowsCodepage;
    return codeset;
}

struct TByteOrderMark {
    std::string_view Bytes;
    const char* Encoding;
};

// UTF-32 LE first: its mark begins with that of UTF-16 LE.
constexpr TByteOrderMark ByteOrderMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
};

// Text with a UTF-16 or UTF-32 byte-order mark, as Windows tools often save it, in UTF-8;
// nothing when the text has no such mark.
std::optional<std::string> DecodeWideText(std::string_view bytes) {
    for (const TByteOrderMark& mark : ByteOrderMarks) {
        if (!bytes.starts_with(mark.Bytes))
            continue;
        std::string converted;
        ConvertEncoding(mark.Encoding, "UTF-8", bytes.substr(mark.Bytes.size()), converted);
        return converted;
    }
    return std::nullopt;
}

// Classic Mac files end lines with a lone CR; every reader counts lines at LF, so a lone CR
// becomes one. CRLF stays as it is, and no byte moves.
void EndLinesWithLineFeeds(std::string& text) {
    for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', cr + 1))
        if (cr + 1 == text.size() || text[cr + 1] != '\n')
            text[cr] = '\n';
}

// Keyed by the setting in lower case without dashes, as users write it either way.
const std::map<std::string, std::string>& KnownCodepages() {
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> m;
        for (const std::string& setting : KnownCodepageSettings())
            if (setting != "ansi")
                m[AsciiLower(RemoveChar(setting, '-'))] = AsciiUpper(setting);
        return m;
    }();
    return names;
}
} // namespace

std::string IconvCodepageName(const std::string& setting) {
    const std::string name = AsciiLower(RemoveChar(setting, '-'));
    if (name == "ansi")
        return LocaleCodeset();
    const auto it = KnownCodepages().find(name);
    return it == KnownCodepages().end() ? std::string() : it->second;
}

namespace {
// Text without a wide byte-order mark: UTF-8, or else the fallback code page.
void DecodeNarrowText(std::string& bytes, const std::string& fallbackCodepage) {
    if (std::string_view(bytes).starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    if (bytes.empty() || IsValidUtf8(bytes))
        return;
    const std::string codepage = IconvCodepageName(fallbackCodepage);
    std::string converted;
    if (!codepage.empty() && ConvertEncoding(codepage, "UTF-8", bytes, converted))
        bytes = std::move(converted);
}
} // namespace

std::string DecodeText(std::string bytes, const std::string& fallbackCodepage) {
    if (std::optional<std::string> wide = DecodeWideText(bytes))
        bytes = std::move(*wide);
    else
        DecodeNarrowText(bytes, fallbackCodepage);
    EndLinesWithLineFeeds(bytes);
    return bytes;
}

std::string DecodeJsonText(std::string bytes) {
    if (std::optional<std::string> wide = DecodeWideText(bytes))
        return std::move(*wide);
    return bytes;
}

std::string ReadJsonFile(const std::string& fileName) {
    return DecodeJsonText(ReadWholeFile(fileName));
}

std::string ReadTextFile(const std::string& fileName, const std::string& fallbackCodepage) {
    return DecodeText(ReadWholeFile(fileName), fallbackCodepage);
}

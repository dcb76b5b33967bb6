#include "core/TextFile.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"

#include <langinfo.h>
#include <locale.h>

#include <map>

namespace {
std::string LocaleCodeset() {
    locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale)
        return {};
    const std::string codeset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    // A UTF-8 system has no code page to convert from.
    return AsciiLower(RemoveChar(codeset, '-')) == "utf8" ? std::string() : codeset;
}

const std::map<std::string, std::string>& KnownCodepages() {
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> m;
        for (int cp = 1250; cp <= 1258; ++cp)
            m["cp" + std::to_string(cp)] = "CP" + std::to_string(cp);
        for (const char* cp :
             {"437", "850", "852", "865", "866", "874", "932", "936", "949", "950"})
            m[std::string("cp") + cp] = std::string("CP") + cp;
        for (const char* part : {"1", "2", "3", "4", "5", "7", "9", "10", "13", "14", "15", "16"})
            m[std::string("iso8859") + part] = std::string("ISO-8859-") + part;
        m["koi8r"] = "KOI8-R";
        m["koi8u"] = "KOI8-U";
        m["koi8ru"] = "KOI8-RU";
        m["macintosh"] = "MACINTOSH";
        m["ucs2le"] = "UCS-2LE";
        m["ucs2be"] = "UCS-2BE";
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

std::string DecodeText(std::string bytes, const std::string& fallbackCodepage) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    if (bytes.empty() || IsValidUtf8(bytes))
        return bytes;
    const std::string codepage = IconvCodepageName(fallbackCodepage);
    std::string converted;
    if (!codepage.empty() && ConvertEncoding(codepage, "UTF-8", bytes, converted))
        return converted;
    return bytes;
}

std::string ReadTextFile(const std::string& fileName, const std::string& fallbackCodepage) {
    return DecodeText(ReadWholeFile(fileName), fallbackCodepage);
}

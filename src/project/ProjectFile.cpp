#include "project/ProjectFile.h"

#include "core/TextUtil.h"

#include <cstdlib>
#include <map>

namespace {
const TBytePattern& ListedFilePattern() {
    static const TBytePattern pattern(
        R"re((?i)"([^"<>|]+\.(cpp|cc|cxx|c|h|hpp|dfm))"|>([^"<>|]+\.(cpp|cc|cxx|c|h|hpp|dfm))<)re");
    return pattern;
}

const TBytePattern& AdditionalFilesPattern() {
    static const TBytePattern pattern(R"re((?i)ADDITIONAL="([^"]+)")re");
    return pattern;
}

TListedName Listed(std::string written) {
    std::string name = DecodeXmlEntities(written);
    return {std::move(written), std::move(name)};
}

// The code point of a numeric reference's digits ("38", "x26"); 0 when they are not one.
unsigned long NumericReference(std::string_view ref) {
    const bool hex = ref[0] == 'x' || ref[0] == 'X';
    const std::string digits(ref.substr(hex ? 1 : 0));
    char* end = nullptr;
    const unsigned long cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (!end || *end != '\0' || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return cp;
}

// The text a reference (without "&" and ";") stands for; "" when it is not one.
std::string DecodeReference(std::string_view ref) {
    static const std::map<std::string_view, std::string_view> named{
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    if (const auto it = named.find(ref); it != named.end())
        return std::string(it->second);
    if (ref.size() > 1 && ref[0] == '#')
        if (const unsigned long cp = NumericReference(ref.substr(1)))
            return EncodeUtf8(cp);
    return {};
}
} // namespace

std::vector<TListedName> ListedNames(std::string_view projectText) {
    std::vector<TListedName> names;
    ListedFilePattern().ForEachMatch(projectText, [&](const TBytePattern::TGroups& groups) {
        const std::string_view quoted = groups.size() > 1 ? groups[1] : std::string_view();
        names.push_back(
            Listed(std::string(quoted.empty() && groups.size() > 3 ? groups[3] : quoted)));
    });
    AdditionalFilesPattern().ForEachMatch(projectText, [&](const TBytePattern::TGroups& groups) {
        for (const std::string& piece : SplitString(ReplaceChar(groups[1], ',', ';'), ';')) {
            std::string name = TrimControl(piece);
            if (!name.empty())
                names.push_back(Listed(std::move(name)));
        }
    });
    return names;
}

std::string DecodeXmlEntities(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        const std::string decoded = semicolon == std::string_view::npos || semicolon - i > 12
                                        ? std::string()
                                        : DecodeReference(text.substr(i + 1, semicolon - i - 1));
        if (decoded.empty()) {
            result += text[i++];
            continue;
        }
        result += decoded;
        i = semicolon + 1;
    }
    return result;
}

#include "project/ProjectFile.h"

#include "core/TextUtil.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace {
const TBytePattern& AdditionalFilesPattern() {
    static const TBytePattern pattern(R"re((?i)ADDITIONAL="([^"]+)")re");
    return pattern;
}

// C++Builder 3/4 write their projects as make files; their groups (.bpg) are make files too.
const TBytePattern& MakeProjectPattern() {
    static const TBytePattern pattern(
        R"re((?m)^[ \t]*(?:VERSION[ \t]*=[ \t]*BCB\.|OBJFILES[ \t]*=))re");
    return pattern;
}

const TBytePattern& MakeGroupPattern() {
    static const TBytePattern pattern(
        R"re((?m)^[ \t]*(?:VERSION[ \t]*=[ \t]*BWS\.|PROJECTS[ \t]*=))re");
    return pattern;
}

// <OBJFILES value="..."/> and its kin in the XML projects of C++Builder 5 and 6.
const TBytePattern& BuilderValuePattern() {
    static const TBytePattern pattern(
        R"re((?i)<(OBJFILES|RESDEPEN|MAINSOURCE)\s+value="([^"]*)")re");
    return pattern;
}

const TBytePattern& FileListPattern() {
    static const TBytePattern pattern(R"re((?i)<FILE\s[^>]*?\bFILENAME="([^"]*)")re");
    return pattern;
}

// The main source of a .bdsproj.
const TBytePattern& BdsMainSourcePattern() {
    static const TBytePattern pattern(R"re((?i)<Source\s+Name="MainSource"\s*>([^<]*)</Source>)re");
    return pattern;
}

const TBytePattern& MsBuildGroupPattern() {
    static const TBytePattern pattern(R"re((?i)<Projects\s+Include="([^"]*)")re");
    return pattern;
}

const TBytePattern& BdsGroupPattern() {
    static const TBytePattern pattern(
        R"re((?i)<Projects\s+Name="([^"]*)"\s*>([^<]*)</Projects>)re");
    return pattern;
}

const TBytePattern& UseLinePattern() {
    static const TBytePattern pattern(
        R"re((?m)^[ \t]*(?:(?:USEFORM|USEFORMNS|USEDATAMODULE|USEDATAMODULENS|USEUNIT|USEFILE)[ \t]*\([ \t]*"([^"\r\n]+)"|USE[ \t]*\([ \t]*"([^"\r\n]+)"[ \t]*,[ \t]*File[ \t]*\)))re");
    return pattern;
}

bool Contains(const TBytePattern& pattern, std::string_view text) {
    bool found = false;
    pattern.ForEachMatch(text, [&](const TBytePattern::TGroups&) { found = true; });
    return found;
}

TListedName Listed(std::string written) {
    std::string name = DecodeXmlEntities(written);
    return {std::move(written), std::move(name)};
}

// Every run of characters other than " < > | that lies between two quotes (an attribute) or
// between > and < (the text of a tag), in text order, to onName, which says whether it takes
// the run as a name. A quote that closes a run not taken may open the next one; the text is
// gone through once, however long its runs.
template <typename TOnName> void ForEachEnclosedName(std::string_view text, TOnName onName) {
    constexpr std::string_view openers = "\">";
    size_t open = text.find_first_of(openers);
    while (open != std::string_view::npos) {
        const char closer = text[open] == '"' ? '"' : '<';
        const size_t end = text.find_first_of("\"<>|", open + 1);
        if (end == std::string_view::npos)
            return;
        const bool taken =
            text[end] == closer && end > open + 1 && onName(text.substr(open + 1, end - open - 1));
        open = text.find_first_of(openers, taken ? end + 1 : end);
    }
}

std::vector<TListedName> AdditionalNames(std::string_view projectText) {
    std::vector<TListedName> names;
    AdditionalFilesPattern().ForEachMatch(projectText, [&](const TBytePattern::TGroups& groups) {
        for (const std::string& piece : SplitString(ReplaceChar(groups[1], ',', ';'), ';')) {
            std::string name = TrimControl(piece);
            if (!name.empty())
                names.push_back(Listed(std::move(name)));
        }
    });
    return names;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "$(RESFILES)": a macro standing alone, which names no file of its own.
bool IsMacroItem(std::string_view item) {
    return item.size() > 3 && item.starts_with("$(") && item.find(')') == item.size() - 1;
}

// The items of a value list: split at blanks, a double-quoted item keeping its blanks; macros
// standing alone are left out.
std::vector<TListedName> ValueItems(std::string_view value) {
    std::vector<TListedName> items;
    size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && IsBlank(value[i]))
            ++i;
        if (i == value.size())
            break;
        std::string item;
        bool quoted = false;
        for (; i < value.size() && (quoted || !IsBlank(value[i])); ++i) {
            if (value[i] == '"')
                quoted = !quoted;
            else
                item += value[i];
        }
        if (!item.empty() && !IsMacroItem(item))
            items.push_back({item, item});
    }
    return items;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() &&
           SameTextAscii(name.substr(name.size() - extension.size()), extension);
}

// The name of the root element of an XML text; "" when there is none.
std::string_view RootElement(std::string_view text) {
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        ++i;
        if (text.substr(i).starts_with("!--")) {
            i = text.find("-->", i);
            if (i == std::string_view::npos)
                break;
            continue;
        }
        if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
            size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                         text[end] == '_' || text[end] == '.' || text[end] == '-'))
                ++end;
            return text.substr(i, end - i);
        }
    }
    return {};
}

// ---- make-style files ----

// The lines of a make file with "\" continuations joined and comment lines dropped.
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string pending;
    for (std::string line : SplitString(text, '\n')) {
        while (!line.empty() && IsBlank(line.back()))
            line.pop_back();
        const bool continued = !line.empty() && line.back() == '\\';
        if (continued)
            line.back() = ' ';
        if (pending.empty() && line.starts_with("#"))
            continue;
        pending += line;
        if (!continued) {
            lines.push_back(std::move(pending));
            pending.clear();
        }
    }
    if (!pending.empty())
        lines.push_back(std::move(pending));
    return lines;
}

// The first value of each make variable ("OBJFILES = a.obj b.obj"), by name.
std::map<std::string, std::string> MakeVariables(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> variables;
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = TrimControl(line.substr(0, equals));
        const bool isName =
            !name.empty() &&
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                   "0123456789_") == std::string::npos;
        if (isName)
            variables.try_emplace(name, line.substr(equals + 1));
    }
    return variables;
}

// The prerequisites of each rule ("App.exe: App.bpr"), by target in lower case.
std::map<std::string, std::string> MakeRules(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> rules;
    for (const std::string& line : lines) {
        if (line.empty() || IsBlank(line[0]) || line[0] == '!' || line[0] == '.')
            continue;
        // A colon followed by a folder separator belongs to a drive letter, not to the rule.
        size_t colon = line.find(':');
        while (colon != std::string::npos && colon + 1 < line.size() &&
               (line[colon + 1] == '\\' || line[colon + 1] == '/'))
            colon = line.find(':', colon + 1);
        if (colon == std::string::npos || line.find('=') < colon)
            continue;
        rules.try_emplace(AsciiLower(TrimControl(line.substr(0, colon))), line.substr(colon + 1));
    }
    return rules;
}

std::string VariableValue(const std::map<std::string, std::string>& variables,
                          const std::string& name) {
    const auto it = variables.find(name);
    return it == variables.end() ? std::string() : it->second;
}

// ---- the formats ----

void TakeObjectFiles(std::string_view value, TProjectEntries& entries) {
    for (TListedName& item : ValueItems(value))
        if (HasExtension(item.Name, ".obj"))
            entries.ObjectFiles.push_back(std::move(item));
}

// Forms: the value also holds the resource files, which are no text to check.
void TakeForms(std::string_view value, TProjectEntries& entries) {
    for (TListedName& item : ValueItems(value))
        if (HasExtension(item.Name, ".dfm"))
            entries.Files.push_back(std::move(item));
}

void TakeMainSource(std::string_view value, TProjectEntries& entries) {
    const std::string name = TrimControl(value);
    if (!name.empty() && !IsMacroItem(name) && !entries.MainSource)
        entries.MainSource = TListedName{name, name};
}

// The XML projects of C++Builder 5 and 6, and .bdsproj.
TProjectEntries ReadBuilderXml(std::string_view text) {
    TProjectEntries entries;
    entries.Format = TProjectFormat::Builder;
    std::set<std::string> seen;
    BuilderValuePattern().ForEachMatch(text, [&](const TBytePattern::TGroups& groups) {
        const std::string tag = AsciiUpper(groups[1]);
        if (!seen.insert(tag).second)
            return;
        const std::string value = DecodeXmlEntities(groups[2]);
        if (tag == "OBJFILES")
            TakeObjectFiles(value, entries);
        else if (tag == "RESDEPEN")
            TakeForms(value, entries);
        else
            TakeMainSource(value, entries);
    });
    BdsMainSourcePattern().ForEachMatch(text, [&](const TBytePattern::TGroups& groups) {
        TakeMainSource(DecodeXmlEntities(groups[1]), entries);
    });
    FileListPattern().ForEachMatch(text, [&](const TBytePattern::TGroups& groups) {
        TListedName listed = Listed(std::string(groups[1]));
        if (HasListedExtension(listed.Name))
            entries.Files.push_back(std::move(listed));
    });
    for (TListedName& listed : AdditionalNames(text))
        entries.Files.push_back(std::move(listed));
    return entries;
}

// The make-style projects of C++Builder 3 and 4.
TProjectEntries ReadBuilderMake(std::string_view text) {
    const auto variables = MakeVariables(LogicalLines(text));
    TProjectEntries entries;
    entries.Format = TProjectFormat::Builder;
    TakeMainSource(VariableValue(variables, "MAINSOURCE"), entries);
    TakeObjectFiles(VariableValue(variables, "OBJFILES"), entries);
    TakeForms(VariableValue(variables, "RESDEPEN"), entries);
    return entries;
}

// .bpg: PROJECTS names the targets in build order, and each target's rule names its project
// file among its prerequisites (the others are targets it depends on).
TProjectEntries ReadMakeGroup(std::string_view text) {
    const std::vector<std::string> lines = LogicalLines(text);
    const auto rules = MakeRules(lines);
    const std::vector<TListedName> targets =
        ValueItems(VariableValue(MakeVariables(lines), "PROJECTS"));
    std::set<std::string> targetNames;
    for (const TListedName& target : targets)
        targetNames.insert(AsciiLower(target.Name));
    TProjectEntries entries;
    entries.Format = TProjectFormat::Group;
    for (const TListedName& target : targets) {
        const auto rule = rules.find(AsciiLower(target.Name));
        std::optional<TListedName> project;
        if (rule != rules.end())
            for (TListedName& item : ValueItems(rule->second))
                if (!project && !targetNames.contains(AsciiLower(item.Name)))
                    project = std::move(item);
        if (project)
            entries.Projects.push_back(std::move(*project));
        else
            entries.TargetsWithoutProject.push_back(target.Name);
    }
    return entries;
}

TProjectEntries ReadMsBuildGroup(std::string_view text) {
    TProjectEntries entries;
    entries.Format = TProjectFormat::Group;
    MsBuildGroupPattern().ForEachMatch(text, [&](const TBytePattern::TGroups& groups) {
        entries.Projects.push_back(Listed(TrimControl(groups[1])));
    });
    return entries;
}

// .bdsgroup: one <Projects Name="App.exe">App.bdsproj</Projects> per project, and one named
// "Targets" that lists the targets again.
TProjectEntries ReadBdsGroup(std::string_view text) {
    TProjectEntries entries;
    entries.Format = TProjectFormat::Group;
    BdsGroupPattern().ForEachMatch(text, [&](const TBytePattern::TGroups& groups) {
        TListedName listed = Listed(TrimControl(groups[2]));
        if (!SameTextAscii(groups[1], "Targets") && !listed.Name.empty())
            entries.Projects.push_back(std::move(listed));
    });
    return entries;
}

TProjectEntries ReadListing(std::string_view text) {
    TProjectEntries entries;
    entries.Files = ListedNames(text);
    return entries;
}
} // namespace

TProjectEntries ReadProjectEntries(std::string_view projectText) {
    const size_t start = projectText.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || projectText[start] != '<') {
        if (Contains(MakeProjectPattern(), projectText))
            return ReadBuilderMake(projectText);
        if (Contains(MakeGroupPattern(), projectText))
            return ReadMakeGroup(projectText);
        return ReadListing(projectText);
    }
    const std::string_view root = RootElement(projectText);
    if (root == "PROJECT")
        return ReadBuilderXml(projectText);
    if (root == "BorlandProject")
        return Contains(BdsGroupPattern(), projectText) ? ReadBdsGroup(projectText)
                                                        : ReadBuilderXml(projectText);
    if (root == "Project" && Contains(MsBuildGroupPattern(), projectText))
        return ReadMsBuildGroup(projectText);
    return ReadListing(projectText);
}

std::vector<TListedName> ListedNames(std::string_view projectText) {
    std::vector<TListedName> names;
    ForEachEnclosedName(projectText, [&](std::string_view name) {
        if (!HasListedExtension(name))
            return false;
        names.push_back(Listed(std::string(name)));
        return true;
    });
    for (TListedName& listed : AdditionalNames(projectText))
        names.push_back(std::move(listed));
    return names;
}

std::vector<TListedName> MainSourceUnits(std::string_view mainSourceText) {
    std::vector<TListedName> names;
    UseLinePattern().ForEachMatch(mainSourceText, [&](const TBytePattern::TGroups& groups) {
        const std::string name(groups.size() > 2 && !groups[2].empty() ? groups[2] : groups[1]);
        if (HasListedExtension(name))
            names.push_back({name, name});
    });
    return names;
}

bool HasListedExtension(std::string_view name) {
    for (const char* extension : {".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".dfm"})
        if (HasExtension(name, extension))
            return true;
    return false;
}

namespace {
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

std::string DecodeXmlEntities(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // References are short; looking further for the semicolon would go through the rest of
        // the text at every "&".
        const size_t semicolon =
            text[i] == '&' ? text.substr(0, i + 13).find(';', i + 1) : std::string_view::npos;
        const std::string decoded = semicolon == std::string_view::npos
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

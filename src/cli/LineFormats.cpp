#include "cli/LineFormats.h"

#include "cli/FindingIdentity.h"
#include "cli/Terminal.h"
#include "core/PrintableText.h"

namespace {

constexpr std::string_view ProgramOrigin = "quillmark";

std::string Origin(const TFinding& finding) {
    return finding.FileName.empty() ? std::string(ProgramOrigin)
                                    : PrintableText(finding.FileName.Str());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An IDE's matcher takes the shortest origin that a location or a level follows, so a file name
// holding one ("x(1): error QM9999: y.cpp") would forge a finding. The characters that would
// start one are written as %-escapes ("%28", "%3A"); startsForgery tells them by the rest of the
// origin from them on.
template <typename TStartsForgery>
std::string WithoutForgedLocations(const std::string& origin, TStartsForgery startsForgery) {
    std::string escaped;
    for (size_t i = 0; i < origin.size(); ++i) {
        if (!startsForgery(std::string_view(origin).substr(i)))
            escaped += origin[i];
        else
            escaped += origin[i] == '(' ? "%28" : "%3A";
    }
    return escaped;
}

// "(1)" or "(1,2)" that only blanks part from a ":" or from the end of the origin, where the
// location or the level follows.
bool StartsMsBuildLocation(std::string_view rest) {
    if (!rest.starts_with('(') || rest.size() < 3 || !IsDigit(rest[1]))
        return false;
    const size_t close = rest.find_first_not_of("0123456789,", 1);
    if (close == std::string_view::npos || rest[close] != ')')
        return false;
    const size_t next = rest.find_first_not_of(" \t", close + 1);
    return next == std::string_view::npos || rest[next] == ':';
}

// MSBuild reads an origin up to its first ":", so none may stand in it.
std::string MsBuildOrigin(const TFinding& finding) {
    return WithoutForgedLocations(Origin(finding), [](std::string_view rest) {
        return rest.front() == ':' || StartsMsBuildLocation(rest);
    });
}

std::string GccOrigin(const TFinding& finding) {
    return WithoutForgedLocations(Origin(finding), [](std::string_view rest) {
        return rest.size() > 1 && rest[0] == ':' && IsDigit(rest[1]);
    });
}

std::string ContextAndMessage(const TFinding& finding) {
    return PrintableText(finding.Context) + ": " + PrintableText(finding.Message);
}

std::string PathBelow(const std::string& file, const std::string& folder) {
    const std::string relative = RelativeToProject(file, folder);
    return relative.empty() || relative.starts_with("../") ? file : relative;
}

std::string Escaped(std::string_view text, bool property) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '%':
            escaped += "%25";
            break;
        case '\r':
            escaped += "%0D";
            break;
        case '\n':
            escaped += "%0A";
            break;
        case ':':
            escaped += property ? "%3A" : ":";
            break;
        case ',':
            escaped += property ? "%2C" : ",";
            break;
        default:
            escaped += c;
        }
    }
    // What GitHub leaves as it is could still drive the terminal of whoever reads the raw log.
    return PrintableText(escaped);
}

} // namespace

std::string MsBuildLine(const TFinding& finding, bool colour) {
    std::string line = MsBuildOrigin(finding);
    if (finding.Line > 0)
        line += finding.Column > 0 ? "(" + std::to_string(finding.Line) + "," +
                                         std::to_string(finding.Column) + ")"
                                   : "(" + std::to_string(finding.Line) + ")";
    line += finding.Line > 0 ? ": " : " : ";
    line += SeverityWord(ToolLevel(finding.Severity, "warning"), finding.Severity, colour);
    const std::string_view code = RuleCode(finding.Rule);
    if (!code.empty())
        line += " " + std::string(code);
    return line + ": " + ContextAndMessage(finding) + "\n";
}

std::string GccLine(const TFinding& finding, bool colour) {
    std::string line = GccOrigin(finding);
    if (finding.Line > 0) {
        line += ":" + std::to_string(finding.Line);
        if (finding.Column > 0)
            line += ":" + std::to_string(finding.Column);
    }
    line += ": " + SeverityWord(ToolLevel(finding.Severity, "note"), finding.Severity, colour) +
            ": " + ContextAndMessage(finding);
    const std::string_view code = RuleCode(finding.Rule);
    if (!code.empty())
        line += " [" + std::string(code) + "]";
    return line + "\n";
}

std::string GithubLine(const TFinding& finding, const std::string& workingFolder) {
    std::string properties;
    auto add = [&](const std::string& name, const std::string& value) {
        properties += (properties.empty() ? " " : ",") + name + "=" + GithubProperty(value);
    };
    if (!finding.FileName.empty())
        add("file", PathBelow(finding.FileName, workingFolder));
    if (finding.Line > 0)
        add("line", std::to_string(finding.Line));
    if (finding.Column > 0)
        add("col", std::to_string(finding.Column));
    const std::string_view code = RuleCode(finding.Rule);
    if (!code.empty())
        add("title", std::string(code));
    return "::" + ToolLevel(finding.Severity, "notice") + properties +
           "::" + GithubData(finding.Context + ": " + finding.Message) + "\n";
}

std::string GithubData(std::string_view text) {
    return Escaped(text, false);
}

std::string GithubProperty(std::string_view text) {
    return Escaped(text, true);
}

std::string ToolLevel(TFindingSeverity severity, std::string_view infoLevel) {
    switch (severity) {
    case fsError:
        return "error";
    case fsWarning:
        return "warning";
    default:
        return std::string(infoLevel);
    }
}

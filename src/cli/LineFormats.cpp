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
    std::string line = Origin(finding);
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
    std::string line = Origin(finding);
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

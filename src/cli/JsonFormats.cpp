#include "cli/JsonFormats.h"

#include "cli/FindingIdentity.h"
#include "cli/LineFormats.h"
#include "core/RuleCodes.h"
#include "core/TextUtil.h"

#include <algorithm>

using nlohmann::json;

namespace {

constexpr const char* ProjectRoot = "PROJECTROOT";
constexpr const char* InformationUri = "https://quillmark.example.org/";

std::string Dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

std::string PercentEncoded(const std::string& path) {
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        encoded += IsUnreserved(byte) ? std::string(1, c) : Format("%%%02X", byte);
    }
    return encoded;
}

json RuleDescriptor(const TRuleInfo& rule) {
    return {{"id", rule.Code},
            {"shortDescription", {{"text", rule.ShortDescription}}},
            {"fullDescription", {{"text", rule.FullDescription}}},
            {"help", {{"text", rule.Help}}}};
}

int RuleIndex(TRule rule) {
    const auto rules = AllRules();
    for (size_t i = 0; i < rules.size(); ++i)
        if (rules[i].Rule == rule)
            return static_cast<int>(i);
    return -1;
}

} // namespace

std::string JsonLine(const TFinding& finding, const std::string& projectFolder) {
    json line = {{"file", finding.FileName},
                 {"path", RelativeToProject(finding.FileName, projectFolder)},
                 {"line", finding.Line},
                 {"column", finding.Column},
                 {"code", RuleCode(finding.Rule)},
                 {"category", CategoryNames[finding.Category]},
                 {"severity", SeverityNames[finding.Severity]},
                 {"context", finding.Context},
                 {"message", finding.Message},
                 {"word", finding.Word},
                 {"details", finding.Details}};
    if (!finding.Suggestion.empty())
        line["suggestion"] = finding.Suggestion;
    return Dumped(line);
}

TSarifLog::TSarifLog(std::string projectFolder, std::string toolVersion)
    : FProjectFolder(std::move(projectFolder)), FToolVersion(std::move(toolVersion)) {}

void TSarifLog::Add(const TFinding& finding) {
    FResults.push_back(Result(finding));
}

json TSarifLog::Result(const TFinding& finding) const {
    json result = {{"level", ToolLevel(finding.Severity, "note")},
                   {"message", {{"text", finding.Context + ": " + finding.Message}}}};
    if (const int index = RuleIndex(finding.Rule); index >= 0) {
        result["ruleId"] = RuleCode(finding.Rule);
        result["ruleIndex"] = index;
    }
    if (!finding.FileName.empty())
        result["locations"] = json::array({Location(finding)});
    if (!finding.Suggestion.empty())
        result["properties"] = {{"suggestion", finding.Suggestion}};
    if (IsFixable(finding))
        result["fixes"] = json::array({Fix(finding)});
    result["partialFingerprints"] = {
        {"quillmarkIdentity/v1", Fingerprint(IdentityOf(finding, FProjectFolder))}};
    return result;
}

json TSarifLog::Location(const TFinding& finding) const {
    const std::string relative = RelativeToProject(finding.FileName, FProjectFolder);
    json artifact = relative.starts_with("../")
                        ? json{{"uri", FileUri(finding.FileName)}}
                        : json{{"uri", RelativeUri(relative)}, {"uriBaseId", ProjectRoot}};
    json physical = {{"artifactLocation", std::move(artifact)}};
    // SARIF has no line 0: a finding about a whole file has no region.
    if (finding.Line > 0) {
        physical["region"] = {{"startLine", finding.Line}};
        if (finding.Column > 0)
            physical["region"]["startColumn"] = finding.Column;
    }
    return {{"physicalLocation", std::move(physical)}};
}

// A comment holds its words as the source writes them, so the word found is replaced where it
// stands; form texts and literals may write a letter as an escape.
bool TSarifLog::IsFixable(const TFinding& finding) {
    return finding.SuggestionCertain && finding.Rule == TRule::UnknownWordInComment &&
           finding.Line > 0 && finding.Column > 0;
}

json TSarifLog::Fix(const TFinding& finding) const {
    json change = {{"artifactLocation", Location(finding)["physicalLocation"]["artifactLocation"]}};
    const auto codePoints = std::count_if(finding.Word.begin(), finding.Word.end(),
                                          [](char c) { return (c & 0xC0) != 0x80; });
    const json region = {{"startLine", finding.Line},
                         {"startColumn", finding.Column},
                         {"endColumn", finding.Column + codePoints}};
    change["replacements"] = json::array(
        {{{"deletedRegion", region}, {"insertedContent", {{"text", finding.Suggestion}}}}});
    return {{"description",
             {{"text", "Replace \"" + finding.Word + "\" with \"" + finding.Suggestion + "\""}}},
            {"artifactChanges", json::array({std::move(change)})}};
}

json TSarifLog::Driver() const {
    json rules = json::array();
    for (const TRuleInfo& rule : AllRules())
        rules.push_back(RuleDescriptor(rule));
    return {{"name", "Quillmark"},
            {"version", FToolVersion},
            {"informationUri", InformationUri},
            {"rules", std::move(rules)}};
}

std::string TSarifLog::Document() const {
    const json run = {
        {"tool", {{"driver", Driver()}}},
        {"originalUriBaseIds", {{ProjectRoot, {{"uri", FileUri(FProjectFolder + "/")}}}}},
        {"columnKind", "unicodeCodePoints"},
        {"results", FResults}};
    const json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                      {"version", "2.1.0"},
                      {"runs", json::array({run})}};
    return Dumped(log);
}

std::string FileUri(const std::string& path) {
    return "file://" + PercentEncoded(path);
}

std::string RelativeUri(const std::string& path) {
    return PercentEncoded(path);
}

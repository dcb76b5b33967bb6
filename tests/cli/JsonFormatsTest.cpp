/*
 * Checks the two JSON outputs by parsing them back and looking at single values, so the order of
 * the keys does not matter. MakeFinding supplies findings that differ in place and rule but share
 * their text. JsonLine turns one finding into one line, while SarifOf adds a list of them to a
 * TSarifLog and parses the finished document. The SARIF tests then check the tool's rules, the
 * locations and the fingerprints.
 */
#include "cli/JsonFormats.h"

#include "core/RuleCodes.h"

#include <gtest/gtest.h>
#include <set>

using nlohmann::json;

namespace {

// Category and severity are the same for each rule given, so a test can rely on the level
// "warning" even for a rule that has nothing to do with spelling.
TFinding MakeFinding(std::string file, int line, int column, TRule rule) {
    TFinding finding;
    finding.Category = fcSpelling;
    finding.Severity = fsWarning;
    finding.FileName = std::move(file);
    finding.Line = line;
    finding.Column = column;
    finding.Context = "btnSave.Hint";
    finding.Message = "Unknown word \"adress\"";
    finding.Word = "adress";
    finding.Details = "Text: Save the adress\nsecond";
    finding.Rule = rule;
    return finding;
}

TEST(JsonFormatsTest, AJsonLineHoldsEveryFieldOnOneLine) {
    TFinding finding = MakeFinding("/p/Forms/Main.dfm", 34, 15, TRule::UnknownWordInForm);
    // The byte FF cannot occur in UTF-8, and the JSON library throws on such text unless told to
    // replace it. It has to come back as EF BF BD, the replacement character, while the valid
    // control character 1B comes back unchanged.
    finding.Context = "bad\xff\x1b";
    const std::string line = JsonLine(finding, "/p");
    // The first line feed is also the last character. The one inside Details must therefore be
    // escaped, or a reader that goes line by line would get half an object.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const json value = json::parse(line);
    EXPECT_EQ(value["file"], "/p/Forms/Main.dfm");
    // The same file again, relative to the folder given as the second argument.
    EXPECT_EQ(value["path"], "Forms/Main.dfm");
    EXPECT_EQ(value["line"], 34);
    EXPECT_EQ(value["column"], 15);
    EXPECT_EQ(value["code"], "QM2001");
    EXPECT_EQ(value["category"], "Spelling");
    EXPECT_EQ(value["severity"], "Warning");
    EXPECT_EQ(value["context"], "bad\xef\xbf\xbd\x1b");
    EXPECT_EQ(value["message"], "Unknown word \"adress\"");
    EXPECT_EQ(value["word"], "adress");
    EXPECT_EQ(value["details"], "Text: Save the adress\nsecond");
}

json SarifOf(const std::vector<TFinding>& findings) {
    // The space in the folder name is there to show that URIs are percent-encoded.
    TSarifLog log("/p r", "1.2.3");
    for (const TFinding& finding : findings)
        log.Add(finding);
    const std::string document = log.Document();
    EXPECT_EQ(document.find('\n'), document.size() - 1);
    return json::parse(document);
}

TEST(JsonFormatsTest, SarifNamesTheToolAndEveryRule) {
    const json log = SarifOf({});
    EXPECT_EQ(log["version"], "2.1.0");
    // This refers into log, which therefore has to be a named value that outlives it.
    const json& driver = log["runs"][0]["tool"]["driver"];
    EXPECT_EQ(driver["name"], "Quillmark");
    EXPECT_EQ(driver["version"], "1.2.3");
    EXPECT_TRUE(driver["informationUri"].is_string());
    std::set<std::string> ids;
    for (const json& rule : driver["rules"]) {
        ids.insert(rule["id"]);
        for (const char* text : {"shortDescription", "fullDescription", "help"})
            EXPECT_FALSE(rule[text]["text"].get<std::string>().empty()) << rule["id"];
    }
    // The set drops repeated ids, so both a missing rule and two rules with one id would make it
    // too small.
    EXPECT_EQ(ids.size(), AllRules().size());
    // The slash at the end matters: without it a relative URI such as Forms/Main.dfm would replace
    // the last folder instead of being added to it.
    EXPECT_EQ(log["runs"][0]["originalUriBaseIds"]["PROJECTROOT"]["uri"], "file:///p%20r/");
    EXPECT_TRUE(log["runs"][0]["results"].empty());
}

TEST(JsonFormatsTest, SarifResultsPointIntoTheProjectFolder) {
    // Four kinds of place: inside the folder, a file without a line, no file at all, and a file
    // outside the folder without a column. The value is copied out because the document that it
    // comes from is gone after this statement.
    const json results = SarifOf(
        {MakeFinding("/p r/Forms/Main #1.dfm", 34, 15, TRule::UnknownWordInForm),
         MakeFinding("/p r/About.dfm", 0, 0, TRule::BinaryForm),
         MakeFinding("", 0, 0, TRule::DictionaryProblem),
         MakeFinding("/shared/Unit.cpp", 3, 0, TRule::UnknownWordInComment)})["runs"][0]["results"];
    ASSERT_EQ(results.size(), 4u);
    const json& first = results[0];
    EXPECT_EQ(first["ruleId"], "QM2001");
    EXPECT_EQ(first["level"], "warning");
    EXPECT_EQ(first["message"]["text"], "btnSave.Hint: Unknown word \"adress\"");
    const json& location = first["locations"][0]["physicalLocation"];
    // A bare # would start a fragment and cut the name short, so it becomes %23, as the space
    // becomes %20.
    EXPECT_EQ(location["artifactLocation"]["uri"], "Forms/Main%20%231.dfm");
    EXPECT_EQ(location["artifactLocation"]["uriBaseId"], "PROJECTROOT");
    EXPECT_EQ(location["region"]["startLine"], 34);
    EXPECT_EQ(location["region"]["startColumn"], 15);
    // SARIF has no line 0.
    EXPECT_FALSE(results[1]["locations"][0]["physicalLocation"].contains("region"));
    // A finding without a file gets no location, rather than one with an empty URI.
    EXPECT_FALSE(results[2].contains("locations"));
    // A file outside the project folder cannot be given relative to it, so its URI is absolute.
    // Column 0 means that no column is known and is left out, while the line stays.
    EXPECT_EQ(results[3]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
              "file:///shared/Unit.cpp");
    EXPECT_FALSE(results[3]["locations"][0]["physicalLocation"]["region"].contains("startColumn"));
}

TEST(JsonFormatsTest, SarifFingerprintsIgnoreTheLine) {
    const json results = SarifOf(
        {MakeFinding("/p r/a.cpp", 3, 1, TRule::UnknownWordInComment),
         MakeFinding("/p r/a.cpp", 90, 7, TRule::UnknownWordInComment),
         MakeFinding("/p r/a.cpp", 3, 1, TRule::UnknownWordInString)})["runs"][0]["results"];
    EXPECT_EQ(results[0]["partialFingerprints"], results[1]["partialFingerprints"]);
    EXPECT_NE(results[0]["partialFingerprints"], results[2]["partialFingerprints"]);
}

} // namespace

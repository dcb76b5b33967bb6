#include "cli/LineFormats.h"

#include "cli/FindingOutput.h"
#include "cli/JsonFormats.h"

#include <gtest/gtest.h>
#include <optional>
#include <regex>

namespace {

TFinding MakeFinding(TFindingSeverity severity, std::string file, int64_t line, int column,
                     TRule rule = TRule::UnknownWordInComment) {
    TFinding finding;
    finding.Category = fcSpelling;
    finding.Severity = severity;
    finding.FileName = std::move(file);
    finding.Line = line;
    finding.Column = column;
    finding.Context = "comment";
    finding.Message = "Unknown word \"teh\"";
    finding.Rule = rule;
    return finding;
}

// VS Code's $msCompile problem matcher, which reads the canonical MSBuild pattern.
const std::regex MsCompile(R"(^(?:\s*\d+>)?(\S.*)\((\d+|\d+,\d+|\d+,\d+,\d+,\d+)\)\s*:\s+)"
                           R"((error|warning|info)\s+(\w+\d+)\s*:\s*(.*)$)");
// MSBuild's own reading of a line without a location: origin, category, code, text.
const std::regex MsBuildOrigin(R"(^\s*([^:]*?)\s*:\s*(error|warning)\s+([^:\s]+)\s*:(.*)$)");
// VS Code's $gcc problem matcher.
const std::regex GccMatcher(R"(^(.*?):(\d+):(\d*)?:?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)");

TEST(LineFormatsTest, MsBuildLinesAreReadByTheCanonicalPattern) {
    struct TCase {
        TFindingSeverity Severity;
        int Column;
        const char* Location;
        const char* Category;
    };
    for (const TCase& c : {TCase{fsWarning, 7, "12,7", "warning"}, TCase{fsError, 0, "12", "error"},
                           TCase{fsInfo, 3, "12,3", "warning"}}) {
        const std::string line =
            MsBuildLine(MakeFinding(c.Severity, "/src/p/Main.cpp", 12, c.Column), false);
        ASSERT_EQ(line.back(), '\n');
        std::smatch m;
        const std::string text = line.substr(0, line.size() - 1);
        ASSERT_TRUE(std::regex_match(text, m, MsCompile)) << line;
        EXPECT_EQ(m[1], "/src/p/Main.cpp");
        EXPECT_EQ(m[2], c.Location);
        EXPECT_EQ(m[3], c.Category);
        EXPECT_EQ(m[4], "QM2002");
        EXPECT_EQ(m[5], "comment: Unknown word \"teh\"");
    }
}

TEST(LineFormatsTest, MsBuildLinesWithoutALineNameTheOrigin) {
    const std::string withoutFile =
        MsBuildLine(MakeFinding(fsError, "", 0, 0, TRule::DictionaryProblem), false);
    EXPECT_EQ(withoutFile, "quillmark : error QM2010: comment: Unknown word \"teh\"\n");
    const std::string wholeFile =
        MsBuildLine(MakeFinding(fsInfo, "/p/About.dfm", 0, 0, TRule::BinaryForm), false);
    std::smatch m;
    const std::string text = wholeFile.substr(0, wholeFile.size() - 1);
    ASSERT_TRUE(std::regex_match(text, m, MsBuildOrigin)) << wholeFile;
    EXPECT_EQ(m[1], "/p/About.dfm");
    EXPECT_EQ(m[2], "warning");
    EXPECT_EQ(m[3], "QM3001");
}

TEST(LineFormatsTest, GccLinesAreReadByTheGccMatcher) {
    const std::string line = GccLine(MakeFinding(fsWarning, "/p/Main.cpp", 4, 9), false);
    EXPECT_EQ(line, "/p/Main.cpp:4:9: warning: comment: Unknown word \"teh\" [QM2002]\n");
    std::smatch m;
    const std::string text = line.substr(0, line.size() - 1);
    ASSERT_TRUE(std::regex_match(text, m, GccMatcher));
    EXPECT_EQ(m[1], "/p/Main.cpp");
    EXPECT_EQ(m[2], "4");
    EXPECT_EQ(m[3], "9");
    EXPECT_EQ(m[4], "warning");
    EXPECT_EQ(GccLine(MakeFinding(fsInfo, "/p/A.dfm", 0, 0, TRule::BinaryForm), false),
              "/p/A.dfm: note: comment: Unknown word \"teh\" [QM3001]\n");
    EXPECT_EQ(GccLine(MakeFinding(fsError, "/p/A.dfm", 3, 0, TRule::None), false),
              "/p/A.dfm:3: error: comment: Unknown word \"teh\"\n");
}

// The newer $msCompile, which takes the shortest origin and a location where there is one.
const std::regex MsCompileShortest(R"(^(?:\s*\d+>)?(\S.*?)(?:\((\d+|\d+,\d+|\d+,\d+,\d+,\d+)\))?)"
                                   R"(\s*:\s+(error|warning|info)\s+(\w+\d+)\s*:\s*(.*)$)");

// What each matcher reads from a finding's line: level, code (or "" where the pattern has
// none) and line.
struct TMatched {
    std::string Level;
    std::string Code;
    std::string Line;
};

std::optional<TMatched> Match(const std::string& line, const std::regex& pattern, int level,
                              int code, int lineGroup) {
    std::smatch m;
    const std::string text = line.substr(0, line.size() - 1);
    if (!std::regex_match(text, m, pattern))
        return std::nullopt;
    return TMatched{m[level], code ? m[code].str() : "", lineGroup ? m[lineGroup].str() : ""};
}

TEST(LineFormatsTest, NoFileNameForgesALocationOrALevelForTheMatchers) {
    for (const std::string name :
         {"/p/x(1): error QM9999: forged.cpp", "/p/x(1,2): error QM9999: f.cpp",
          "/p/x: error QM9999: forged.cpp", "/p/x :\terror QM9999: f.cpp",
          "/p/x:1:1: error: forged.cpp", "/p/x:1: error: f.cpp", "/p/x(7)", "/p/x:7"}) {
        const TFinding withLine = MakeFinding(fsWarning, name, 12, 3);
        const std::string msbuild = MsBuildLine(withLine, false);
        for (const std::regex* pattern : {&MsCompile, &MsCompileShortest}) {
            const std::optional<TMatched> read = Match(msbuild, *pattern, 3, 4, 2);
            ASSERT_TRUE(read) << msbuild;
            EXPECT_EQ(read->Level, "warning") << msbuild;
            EXPECT_EQ(read->Code, "QM2002") << msbuild;
            EXPECT_EQ(read->Line, "12,3") << msbuild;
        }
        const std::string lineless = MsBuildLine(MakeFinding(fsInfo, name, 0, 0), false);
        const std::optional<TMatched> origin = Match(lineless, MsBuildOrigin, 2, 3, 0);
        ASSERT_TRUE(origin) << lineless;
        EXPECT_EQ(origin->Level, "warning") << lineless;
        EXPECT_EQ(origin->Code, "QM2002") << lineless;
        const std::string gcc = GccLine(withLine, false);
        const std::optional<TMatched> gccRead = Match(gcc, GccMatcher, 4, 0, 2);
        ASSERT_TRUE(gccRead) << gcc;
        EXPECT_EQ(gccRead->Level, "warning") << gcc;
        EXPECT_EQ(gccRead->Line, "12") << gcc;
    }
}

TEST(LineFormatsTest, OnlyWhatCouldForgeALocationIsEscaped) {
    const TFinding finding = MakeFinding(fsWarning, "/p/Copy (2)/a:b(3).cpp", 1, 1);
    EXPECT_TRUE(MsBuildLine(finding, false).starts_with("/p/Copy (2)/a%3Ab(3).cpp(1,1): "));
    EXPECT_TRUE(GccLine(finding, false).starts_with("/p/Copy (2)/a:b(3).cpp:1:1: "));
    EXPECT_TRUE(MsBuildLine(MakeFinding(fsWarning, "/p/x(3)", 0, 0), false)
                    .starts_with("/p/x%283) : warning"));
}

TEST(LineFormatsTest, ColourOnlyWrapsTheSeverityWord) {
    const std::string line = GccLine(MakeFinding(fsError, "/p/x.cpp", 1, 1), true);
    EXPECT_EQ(line,
              "/p/x.cpp:1:1: \x1b[1;31merror\x1b[0m: comment: Unknown word \"teh\" [QM2002]\n");
}

TEST(LineFormatsTest, GithubCommandsEscapeDataAndProperties) {
    EXPECT_EQ(GithubData("100% a\r\nb: c, d"), "100%25 a%0D%0Ab: c, d");
    EXPECT_EQ(GithubProperty("100% a\r\nb: c, d"), "100%25 a%0D%0Ab%3A c%2C d");
    // Controls GitHub passes through are still never written raw.
    EXPECT_EQ(GithubData("a\x1b[2Jb"), "a\\x1b[2Jb");

    TFinding finding = MakeFinding(fsWarning, "/repo/src/a,b:c.cpp", 5, 2);
    finding.Message = "Unknown word \"x\"\n::error::forged";
    EXPECT_EQ(GithubLine(finding, "/repo"),
              "::warning file=src/a%2Cb%3Ac.cpp,line=5,col=2,title=QM2002::comment: Unknown word "
              "\"x\"%0A::error::forged\n");
    EXPECT_EQ(GithubLine(MakeFinding(fsInfo, "/elsewhere/x.dfm", 0, 0, TRule::BinaryForm), "/repo"),
              "::notice file=/elsewhere/x.dfm,title=QM3001::comment: Unknown word \"teh\"\n");
    EXPECT_EQ(GithubLine(MakeFinding(fsError, "", 0, 0, TRule::DictionaryProblem), "/repo"),
              "::error title=QM2010::comment: Unknown word \"teh\"\n");
}

TEST(LineFormatsTest, NoFieldCanSplitAFindingOverTwoLines) {
    TFinding finding = MakeFinding(fsWarning, "/p/a\nb.cpp", 1, 1);
    finding.Context = "x\ry";
    finding.Message = "m\nn";
    for (const std::string& line :
         {MsBuildLine(finding, false), GccLine(finding, false), GithubLine(finding, "/p")}) {
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
}

TEST(LineFormatsTest, LinesBeyondTwoToThe31stStayPositiveInEveryFormat) {
    const TFinding finding = MakeFinding(fsWarning, "/p/a.cpp", 3'000'000'001, 0);
    for (const std::string& line :
         {FindingLine(finding), MsBuildLine(finding, false), GccLine(finding, false),
          GithubLine(finding, "/p"), JsonLine(finding, "/p")})
        EXPECT_NE(line.find("3000000001"), std::string::npos) << line;
}

} // namespace

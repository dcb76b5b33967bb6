#pragma once

#include "core/Findings.h"

#include <string>
#include <string_view>

// One line per finding, each in the shape that one family of tools reads: the canonical MSBuild
// pattern (Visual Studio, VS Code's $msCompile, Jenkins), GCC's diagnostics, and GitHub's
// workflow commands. Every line ends with a line feed and holds none before it.

// "FILE(LINE,COL): warning CODE: CONTEXT: MESSAGE"; Info counts as warning, as MSBuild knows no
// other; "quillmark" stands for a missing file, and no line leaves out the parentheses.
std::string MsBuildLine(const TFinding& finding, bool colour);

// "FILE:LINE:COL: warning: CONTEXT: MESSAGE [CODE]", note for Info.
std::string GccLine(const TFinding& finding, bool colour);

// "::warning file=F,line=L,col=C,title=CODE::CONTEXT: MESSAGE", notice for Info. GitHub places
// annotations by paths relative to the repository, so files below workingFolder are named
// relative to it.
std::string GithubLine(const TFinding& finding, const std::string& workingFolder);

// "error" and "warning" as every tool names them; Info findings are what infoLevel says, since
// each tool has its own word for them (or none).
std::string ToolLevel(TFindingSeverity severity, std::string_view infoLevel);

// GitHub's escaping of a command's message: "%", CR and LF.
std::string GithubData(std::string_view text);
// ... and of a property value, which also ends at ":" and ",".
std::string GithubProperty(std::string_view text);

#pragma once

#include "cli/JsonFormats.h"
#include "core/Findings.h"

#include <optional>
#include <string>
#include <string_view>

// The formats of --format, and what each prints for a finding.

enum class TOutputFormat { Text, MsBuild, Gcc, Github, Json, Sarif };

// "text, msbuild, gcc, github, json, sarif"
std::string OutputFormatNames();
std::optional<TOutputFormat> OutputFormatNamed(std::string_view name);

// Formats that programs read keep standard output to the findings alone; the summary, written
// for people, goes to standard error.
bool SummaryToStandardError(TOutputFormat format);

struct TPrintContext {
    // Where relative paths start (JSON, SARIF).
    std::string ProjectFolder;
    // The folder the program runs in; GitHub names files relative to it.
    std::string WorkingFolder;
    bool Colour = false;
    std::string ToolVersion;
};

class TFindingPrinter {
public:
    TFindingPrinter(TOutputFormat format, TPrintContext context);
    // The line of finding; a SARIF log only collects it and returns "".
    std::string Print(const TFinding& finding);
    // What follows the last finding: the SARIF document; "" for the line formats.
    std::string Ending() const;

private:
    const TOutputFormat FFormat;
    const TPrintContext FContext;
    std::optional<TSarifLog> FSarif;
};

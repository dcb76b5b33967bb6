#pragma once

#include <string>
#include <string_view>

class TFindingsModel;

// A CSV field: the text in double quotes, with the double quotes in it doubled.
std::string CsvQuote(std::string_view text);

// The shown findings in their order, as CSV: a header line, then one line per finding with its
// severity, relative path, line number, context and message.
std::string FindingsCsv(const TFindingsModel& model);

// Writes FindingsCsv to fileName; raises EInOutError when the file cannot be written.
void ExportFindingsCsv(const TFindingsModel& model, const std::string& fileName);

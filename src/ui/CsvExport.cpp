#include "ui/CsvExport.h"

#include "core/FileUtil.h"
#include "core/PrintableText.h"
#include "ui/FindingsModel.h"

namespace {
// A spreadsheet takes a cell starting with one of these for a formula, which a file name or a
// form text from someone else's repository could make a live one (a HYPERLINK sending data
// away); a leading quote makes the cell text.
bool ReadsAsFormula(std::string_view text) {
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}
} // namespace

std::string CsvQuote(std::string_view text) {
    std::string result = ReadsAsFormula(text) ? "\"'" : "\"";
    // A line feed inside quotes is part of the value; other controls would reach whatever
    // shows the file.
    for (char c : PrintableText(text, {.KeepLineFeeds = true})) {
        result += c;
        if (c == '"')
            result += '"';
    }
    return result + "\"";
}

std::string FindingsCsv(const TFindingsModel& model) {
    std::string csv = "Severity,File,Line,Context,Message\n";
    for (int row = 0; row < model.ShownCount(); ++row) {
        const TFinding& finding = *model.ShownFinding(row);
        csv += CsvQuote(SeverityNames[finding.Severity]) + "," +
               CsvQuote(model.RelativePath(finding.FileName)) + "," + std::to_string(finding.Line) +
               "," + CsvQuote(finding.Context) + "," + CsvQuote(finding.Message) + "\n";
    }
    return csv;
}

void ExportFindingsCsv(const TFindingsModel& model, const std::string& fileName) {
    WriteFileAtomic(fileName, FindingsCsv(model));
}

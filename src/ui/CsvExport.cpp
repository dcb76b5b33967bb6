#include "ui/CsvExport.h"

#include "core/FileUtil.h"
#include "core/PrintableText.h"
#include "ui/FindingsModel.h"

std::string CsvQuote(std::string_view text) {
    std::string result = "\"";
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

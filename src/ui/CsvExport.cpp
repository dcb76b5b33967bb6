#include "ui/CsvExport.h"

#include "core/FileUtil.h"
#include "ui/FindingsModel.h"

std::string CsvQuote(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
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

#include "core/Findings.h"

TFinding& TFindingList::Add(TFindingCategory category, TFindingSeverity severity,
                            std::string fileName, int64_t line, std::string context,
                            std::string message) {
    auto finding = std::make_unique<TFinding>();
    finding->Category = category;
    finding->Severity = severity;
    finding->FileName = std::move(fileName);
    finding->Line = line;
    finding->Context = std::move(context);
    finding->Message = std::move(message);
    FItems.push_back(std::move(finding));
    return *FItems.back();
}

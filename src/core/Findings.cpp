#include "core/Findings.h"

TSharedPath::TSharedPath(std::string path)
    : FPath(path.empty() ? nullptr : std::make_shared<const std::string>(std::move(path))) {}

const std::string& TSharedPath::Str() const {
    static const std::string none;
    return FPath ? *FPath : none;
}

// The findings of a file come one after another: each shares the name of the one before.
TSharedPath TFindingList::PathOf(const std::string& fileName) const {
    if (!FItems.empty() && FItems.back()->FileName.Str() == fileName)
        return FItems.back()->FileName;
    return TSharedPath(fileName);
}

TFinding& TFindingList::Add(TFindingCategory category, TFindingSeverity severity,
                            const std::string& fileName, int64_t line, std::string context,
                            std::string message) {
    auto finding = std::make_unique<TFinding>();
    finding->Category = category;
    finding->Severity = severity;
    finding->FileName = PathOf(fileName);
    finding->Line = line;
    finding->Context = std::move(context);
    finding->Message = std::move(message);
    FItems.push_back(std::move(finding));
    return *FItems.back();
}

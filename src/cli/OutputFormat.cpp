#include "cli/OutputFormat.h"

#include "cli/FindingOutput.h"
#include "cli/LineFormats.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, TOutputFormat>, 6> Formats{{
    {"text", TOutputFormat::Text},
    {"msbuild", TOutputFormat::MsBuild},
    {"gcc", TOutputFormat::Gcc},
    {"github", TOutputFormat::Github},
    {"json", TOutputFormat::Json},
    {"sarif", TOutputFormat::Sarif},
}};

} // namespace

std::string OutputFormatNames() {
    std::string names;
    for (const auto& [name, format] : Formats)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

std::optional<TOutputFormat> OutputFormatNamed(std::string_view name) {
    for (const auto& [formatName, format] : Formats)
        if (formatName == name)
            return format;
    return std::nullopt;
}

bool SummaryToStandardError(TOutputFormat format) {
    return format != TOutputFormat::Text;
}

TFindingPrinter::TFindingPrinter(TOutputFormat format, TPrintContext context)
    : FFormat(format), FContext(std::move(context)) {
    if (format == TOutputFormat::Sarif)
        FSarif.emplace(FContext.ProjectFolder, FContext.ToolVersion);
}

std::string TFindingPrinter::Print(const TFinding& finding) {
    switch (FFormat) {
    case TOutputFormat::Text:
        return FindingLine(finding, FContext.Colour);
    case TOutputFormat::MsBuild:
        return MsBuildLine(finding, FContext.Colour);
    case TOutputFormat::Gcc:
        return GccLine(finding, FContext.Colour);
    case TOutputFormat::Github:
        return GithubLine(finding, FContext.WorkingFolder);
    case TOutputFormat::Json:
        return JsonLine(finding, FContext.ProjectFolder);
    case TOutputFormat::Sarif:
        FSarif->Add(finding);
        return {};
    }
    return {};
}

std::string TFindingPrinter::Ending() const {
    return FSarif ? FSarif->Document() : std::string();
}

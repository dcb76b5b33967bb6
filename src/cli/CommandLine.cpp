#include "cli/CommandLine.h"

#include "cli/FindingOutput.h"
#include "core/FileUtil.h"
#include "core/PrintableText.h"
#include "core/Settings.h"
#include "project/CheckConfig.h"
#include "project/Collector.h"
#include "project/Runner.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr const char* UsageLine =
    "Usage: Quillmark --check <project file or folder> [--tab | --spell] [-j N]\n";

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// A whole decimal number from 1 up.
std::optional<int> PositiveNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// Prints every finding of a list and counts it.
void PrintFindings(const TFindingList& findings, TFindingCounts& counts) {
    for (int i = 0; i < findings.Count(); ++i) {
        const TFinding& finding = findings.Items(i);
        Print(FindingLine(finding));
        counts.Add(finding);
    }
}

int CheckPath(const TCommandLine& command) {
    const std::string path = ExpandPath(command.Path);
    // A mistyped path must not pass as a clean project.
    if (!PathExists(path)) {
        std::fprintf(stderr, "quillmark: No such file or folder: %s\n",
                     PrintableText(command.Path).c_str());
        return 3;
    }
    TCheckConfig config = MakeCheckConfig(AppSettings);
    config.DoTabOrder = command.DoTabOrder;
    config.DoSpelling = command.DoSpelling;
    const TCollection collection = Collect(path, config.Collect);
    TFindingCounts counts;
    PrintFindings(collection.Findings, counts);
    // The loaded dictionaries are large and the process ends right after the run: the system
    // takes their memory back faster than freeing it piece by piece would, so the runner is
    // never deleted.
    static TCheckRunner* runner = nullptr;
    runner = new TCheckRunner(std::move(config));
    TRunEvents events;
    events.OnRunFindings = [&](TFindingList& findings) { PrintFindings(findings, counts); };
    events.OnFile = [&](const std::string&, TFileReport& report) {
        PrintFindings(report.Findings, counts);
    };
    const int jobs = command.Jobs > 0 ? command.Jobs : DefaultJobCount();
    const TRunTotals totals = runner->Run(collection.Files, jobs, events);
    const std::optional<int> groupProjects =
        collection.Group ? std::optional<int>(collection.ProjectsRead) : std::nullopt;
    Print(SummaryText(totals.LogLines(), counts, groupProjects));
    return counts.Total() > 0 ? 1 : 0;
}

} // namespace

std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                             std::string& error) {
    error.clear();
    TCommandLine command;
    command.Path = args.size() > 1 ? args[1] : std::string();
    if (command.Path.empty())
        return std::nullopt;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--tab") {
            command.DoSpelling = false;
        } else if (args[i] == "--spell") {
            command.DoTabOrder = false;
        } else if (args[i] == "-j") {
            const std::optional<int> jobs =
                i + 1 < args.size() ? PositiveNumber(args[++i]) : std::nullopt;
            if (!jobs) {
                error = "-j needs a number of threads from 1 up";
                return std::nullopt;
            }
            command.Jobs = *jobs;
        }
    }
    return command;
}

int RunCommandLine(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<TCommandLine> command = ParseCommandLine(args, error);
    if (!command) {
        if (!error.empty())
            std::fprintf(stderr, "quillmark: %s\n", PrintableText(error).c_str());
        std::fputs(UsageLine, stdout);
        return 2;
    }
    AppSettings.Load();
    if (!AppSettings.LoadProblem().empty())
        std::fprintf(stderr, "quillmark: settings file %s could not be read: %s; using defaults\n",
                     PrintableText(AppSettings.FileName).c_str(),
                     PrintableText(AppSettings.LoadProblem()).c_str());
    try {
        return CheckPath(*command);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "quillmark: %s\n", PrintableText(e.what()).c_str());
        return 3;
    }
}

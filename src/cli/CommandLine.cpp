/*
 * Turns the program's arguments into one checking run and its exit status. RunCommandLine wraps
 * Run in the error handling; Run answers help and version, has ParseCommandLine read the rest,
 * loads the global AppSettings and passes on to CheckPath, which reads them. CheckPath loads the
 * project's settings, collects the files and lets the runner's callbacks feed a single
 * TFindingReport, which also decides the status. Usage and help go through the TOutputStream,
 * while warnings and errors go to standard error.
 */
#include "cli/CommandLine.h"

#include "cli/FindingReport.h"
#include "cli/Terminal.h"
#include "core/FileUtil.h"
#include "core/PrintableText.h"
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "project/CheckConfig.h"
#include "project/Collector.h"
#include "project/ProjectSettings.h"
#include "project/Runner.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr const char* UsageLine =
    "Usage: Quillmark --check <project file or folder> [--tab] [--spell] [--keys] [-j N]\n";

// Kept in step by hand with ReadSwitch and TOptionReader::ReadValued: an option added there shows
// up here only if it is written in. The exit statuses listed are those returned by Run, CheckPath
// and RunCommandLine.
constexpr const char* HelpText =
    "Usage: Quillmark --check <project file or folder> [options]\n"
    "       Quillmark [<project file or folder>]    (opens the window)\n"
    "\n"
    "Checks the TabOrder and the keyboard access (access keys, label focus, default and\n"
    "cancel buttons) of C++Builder forms, and the spelling of their texts, comments and\n"
    "string literals.\n"
    "\n"
    "Options (before or after the path):\n"
    "  --tab                  the TabOrder check\n"
    "  --spell                the spelling check\n"
    "  --keys                 the keyboard access check (codes QM4001 to QM4006)\n"
    "                         Without any of these three every check runs; with some,\n"
    "                         only those run.\n"
    "  -j N                   check N files at a time (default: one per processor)\n"
    "  --format NAME          text (default), msbuild, gcc, github, json or sarif; the\n"
    "                         summary goes to standard error for all but text\n"
    "  --min-severity LEVEL   info (default), warning or error: findings below it are\n"
    "                         neither printed nor counted\n"
    "  --baseline FILE        findings recorded in FILE are neither printed nor counted\n"
    "  --write-baseline FILE  record the findings of this run in FILE\n"
    "  --words                the spelling check only, printed as its unknown words, each\n"
    "                         once: COUNT WORD FILE(LINE), most frequent first\n"
    "  --help                 print this text\n"
    "  --version              print the program's version\n"
    "\n"
    "Exit status: 0 nothing found, 1 findings printed, 2 usage error, 3 the run could not\n"
    "be done.\n";

// The macro has to expand to a string literal, as a constexpr pointer is made from it.
constexpr const char* Version = QM_VERSION;

// A whole decimal number from 1 up.
std::optional<int> PositiveNumber(const std::string& text) {
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, and it reports a number too large for int
    // as an error. The test of end refuses "4x", where it would stop after the 4; "-4" parses but
    // falls below 1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

std::optional<TFindingSeverity> SeverityNamed(const std::string& name) {
    if (name == "info")
        return fsInfo;
    if (name == "warning")
        return fsWarning;
    if (name == "error")
        return fsError;
    return std::nullopt;
}

// Reads the options that take a value; false and error set when the value is missing or
// unusable.
class TOptionReader {
public:
    // Only references are kept, so the arguments, the command and the error text must outlive the
    // reader.
    TOptionReader(const std::vector<std::string>& args, TCommandLine& command, std::string& error)
        : FArgs(args), FCommand(command), FError(error) {}

    // Whether args[i] is an option with a value; moves i past the value.
    bool ReadValued(size_t& i) {
        const std::string& option = FArgs[i];
        // Each option hands Take a function that stores the value and returns an error text, empty
        // when the value will do. An unusable number or name leaves the command's default in
        // place.
        if (option == "-j")
            return Take(i, [&](const std::string& value) {
                const std::optional<int> jobs = PositiveNumber(value);
                if (jobs)
                    FCommand.Jobs = *jobs;
                return jobs ? "" : "-j needs a number of threads from 1 up";
            });
        if (option == "--format")
            return Take(i, [&](const std::string& value) {
                const std::optional<TOutputFormat> format = OutputFormatNamed(value);
                if (format)
                    FCommand.Format = *format;
                return format ? std::string() : "--format needs one of " + OutputFormatNames();
            });
        if (option == "--min-severity")
            return Take(i, [&](const std::string& value) {
                const std::optional<TFindingSeverity> severity = SeverityNamed(value);
                if (severity)
                    FCommand.MinSeverity = *severity;
                return severity ? "" : "--min-severity needs info, warning or error";
            });
        if (option == "--baseline")
            return Take(i, [&](const std::string& value) {
                // Stored before it is checked, which does no harm: on an error ParseCommandLine
                // returns no command at all.
                FCommand.BaselineFile = value;
                return value.empty() ? "--baseline needs a file" : "";
            });
        if (option == "--write-baseline")
            return Take(i, [&](const std::string& value) {
                FCommand.WriteBaselineFile = value;
                return value.empty() ? "--write-baseline needs a file" : "";
            });
        return false;
    }

    // Takes any text in FError as a failure, so the string has to be empty when reading starts.
    bool Failed() const { return !FError.empty(); }

private:
    // True means that the option was recognised, not that its value was good; the caller has to
    // ask Failed afterwards.
    template <typename TApply> bool Take(size_t& i, TApply apply) {
        // For an option at the end of the arguments, apply is run on an empty value just to get
        // its message.
        if (i + 1 >= FArgs.size()) {
            // No option takes an empty value, so its message names what it needs.
            FError = std::string(apply(std::string()));
            return true;
        }
        // Moves the caller's index onto the value, and the caller's loop then steps past it: in
        // "-j 4 src" it goes from "-j" to "4", and the loop continues at "src". The value is taken
        // whatever it looks like, so "--baseline --tab" names a file "--tab".
        FError = std::string(apply(FArgs[++i]));
        return true;
    }

    const std::vector<std::string>& FArgs;
    TCommandLine& FCommand;
    std::string& FError;
};

// The checks the switches pick; none picked runs them all.
struct TPickedChecks {
    bool TabOrder = false;
    bool Spelling = false;
    bool Keys = false;

    bool Any() const { return TabOrder || Spelling || Keys; }
};

// The check switches are gathered in picked and not set in command, where every check starts
// switched on: whether any was picked is known only after the last argument. False leaves the
// argument to the readers that follow.
bool ReadSwitch(const std::string& arg, TCommandLine& command, TPickedChecks& picked) {
    if (arg == "--tab")
        picked.TabOrder = true;
    else if (arg == "--spell")
        picked.Spelling = true;
    else if (arg == "--keys")
        picked.Keys = true;
    else if (arg == "--words")
        command.Words = true;
    else if (arg == "--help")
        command.Help = true;
    else if (arg == "--version")
        command.Version = true;
    else
        return false;
    return true;
}

// "--tab --keys" switches spelling off. With nothing picked, the defaults of TCommandLine stand,
// which run all three.
void TakePickedChecks(const TPickedChecks& picked, TCommandLine& command) {
    if (!picked.Any())
        return;
    command.DoTabOrder = picked.TabOrder;
    command.DoSpelling = picked.Spelling;
    command.DoKeys = picked.Keys;
}

// The word list is made of the spelling check's findings alone, in a shape of its own.
bool TakeWordsOption(const TPickedChecks& picked, TCommandLine& command, std::string& error) {
    // "--words --spell" is accepted, and so is "--words --format text", since only the resulting
    // format is compared. The final test of error relies on it being empty on entry.
    if (picked.TabOrder || picked.Keys)
        error = std::string("--words lists the words of the spelling check; it cannot go with ") +
                (picked.TabOrder ? "--tab" : "--keys");
    else if (command.Format != TOutputFormat::Text)
        error = "--words prints a list of its own; it cannot go with --format";
    // DoSpelling needs no setting: with --tab and --keys refused, it is on by default or through
    // --spell.
    command.DoTabOrder = false;
    command.DoKeys = false;
    return error.empty();
}

void WarnUnknown(const std::vector<std::string>& unknown) {
    for (const std::string& arg : unknown)
        std::fprintf(stderr, "quillmark: unknown argument ignored: %s\n",
                     PrintableText(arg).c_str());
}

TReportOptions MakeReportOptions(const TCommandLine& command, const std::string& path) {
    TReportOptions options;
    options.Format = command.Format;
    options.MinSeverity = command.MinSeverity;
    options.Print.ProjectFolder = ProjectFolderOf(path);
    options.Print.WorkingFolder = CurrentDir();
    options.Print.Colour = WantsColour();
    options.Print.ToolVersion = Version;
    options.ListWords = command.Words;
    // A baseline that cannot be used throws here, before the project is collected, and
    // RunCommandLine turns that into status 3.
    if (!command.BaselineFile.empty())
        options.Baseline = TBaseline::Load(ExpandPath(command.BaselineFile));
    if (!command.WriteBaselineFile.empty())
        options.WriteBaselineFile = ExpandPath(command.WriteBaselineFile);
    return options;
}

// The summary names the project files in force, so that a run that reports less than expected
// says why.
std::vector<std::string> ProjectLogLines(const TProjectSettings& project,
                                         std::vector<std::string> lines) {
    // Each line goes in at the front, so the order is reversed: the settings file comes out above
    // the words file, and both above the lines passed in.
    for (const std::string* file : {&project.WordsFile, &project.SettingsFile})
        if (!file->empty())
            lines.insert(lines.begin(), "Project settings: " + PrintableText(*file));
    return lines;
}

// Every file the run reads: a baseline written over one of them would destroy it. The baseline
// read is left out, since writing it anew is how it is refreshed.
std::vector<std::string> RunInputs(const std::string& path, const TProjectSettings& project,
                                   const TCollection& collection) {
    // CheckTarget names the first input that matches, so the path the user gave comes first. The
    // settings and words files may be empty names.
    std::vector<std::string> inputs{path, project.SettingsFile, project.WordsFile,
                                    AppSettings.FileName};
    inputs.insert(inputs.end(), collection.ListingFiles.begin(), collection.ListingFiles.end());
    inputs.insert(inputs.end(), collection.Files.begin(), collection.Files.end());
    return inputs;
}

int CheckPath(const TCommandLine& command, TOutputStream& output) {
    const std::string path = ExpandPath(command.Path);
    // A mistyped path must not pass as a clean project.
    if (!PathExists(path)) {
        // Shows the path as it was typed, not the expanded one.
        std::fprintf(stderr, "quillmark: No such file or folder: %s\n",
                     PrintableText(command.Path).c_str());
        return 3;
    }
    TFindingReport report(MakeReportOptions(command, path), output);
    const TProjectSettings project =
        LoadProjectSettings(path, AppSettings.general.fallbackCodepage);
    TCheckConfig config = MakeProjectCheckConfig(AppSettings, project);
    // The command line has the last word on which checks run, whatever the settings put in these
    // fields.
    config.DoTabOrder = command.DoTabOrder;
    config.DoSpelling = command.DoSpelling;
    config.DoKeys = command.DoKeys;
    // Has to come before config is moved into the runner below.
    const TCollection collection = Collect(path, config.Collect);
    // Refused before anything is printed, so that a run that cannot end as asked does not start.
    if (!command.WriteBaselineFile.empty())
        TBaseline::CheckTarget(ExpandPath(command.WriteBaselineFile),
                               RunInputs(path, project, collection));
    // Findings about the project's own settings are reported first, then those of the collection,
    // then those of the run.
    for (const TFinding& finding : project.Findings)
        report.Add(finding);
    auto reportAll = [&](const TFindingList& findings) {
        for (int i = 0; i < findings.Count(); ++i)
            report.Add(findings.Items(i));
    };
    reportAll(collection.Findings);
    // config is moved from here and must not be read after this.
    TCheckRunner runner(std::move(config));
    TProgressLine progress;
    const int total = static_cast<int>(collection.Files.size());
    int done = 0;
    TRunEvents events;
    // Both callbacks hold references to locals of this function, so they may be called only while
    // Run is at work. Nothing here locks: report, progress and done are shared, and the runner has
    // to call back one at a time.
    events.OnRunFindings = [&](TFindingList& findings) { reportAll(findings); };
    events.OnFile = [&](const std::string&, TFileReport& fileReport) {
        // The progress line is erased before findings are printed, so that the two do not mix on a
        // terminal, and is drawn again afterwards. A file without findings just moves the count
        // on.
        if (fileReport.Findings.Count() > 0) {
            progress.Erase();
            reportAll(fileReport.Findings);
        }
        progress.Show(++done, total);
    };
    // Jobs is 0 when -j was not given, as PositiveNumber lets no 0 through.
    const int jobs = command.Jobs > 0 ? command.Jobs : DefaultJobCount();
    const TRunTotals totals = runner.Run(collection.Files, jobs, events);
    progress.Erase();
    // No value means that the path was not a group, which differs from a group of which 0 projects
    // were read.
    const std::optional<int> groupProjects =
        collection.Group ? std::optional<int>(collection.ProjectsRead) : std::nullopt;
    // The status is asked for only after Finish. Flushing here, still inside the handlers of
    // RunCommandLine, lets an output error raised by it end in status 3 instead of the report's
    // own status.
    report.Finish(ProjectLogLines(project, totals.LogLines()), groupProjects);
    output.Flush();
    return report.ExitStatus();
}

int Run(const std::vector<std::string>& args, TOutputStream& output) {
    // ParseCommandLine skips the first argument unread, so these two have to be recognised here
    // when they stand first.
    if (!args.empty() && (args[0] == "--help" || args[0] == "--version")) {
        output.Write(args[0] == "--help" ? HelpText : "quillmark " + std::string(Version) + "\n");
        output.Flush();
        return 0;
    }
    std::string error;
    const std::optional<TCommandLine> command = ParseCommandLine(args, error);
    if (command)
        WarnUnknown(command->Unknown);
    // Comes before the test for a missing path, so that "--check --help" prints the help and
    // returns 0 instead of a usage error.
    if (command && (command->Help || command->Version)) {
        output.Write(command->Help ? HelpText : "quillmark " + std::string(Version) + "\n");
        output.Flush();
        return 0;
    }
    // An empty error means that only the path is missing; the usage line alone then says enough.
    // Either way the status is 2.
    if (!command || command->Path.empty()) {
        if (!error.empty())
            std::fprintf(stderr, "quillmark: %s\n", PrintableText(error).c_str());
        output.Write(UsageLine);
        output.Flush();
        return 2;
    }
    // A settings file that cannot be read does not stop the run: it is reported, and checking goes
    // on with defaults.
    AppSettings.Load();
    if (!AppSettings.LoadProblem().empty())
        std::fprintf(stderr, "quillmark: settings file %s could not be read: %s; using defaults\n",
                     PrintableText(AppSettings.FileName).c_str(),
                     PrintableText(AppSettings.LoadProblem()).c_str());
    return CheckPath(*command, output);
}

} // namespace

std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                             std::string& error) {
    // Text left from an earlier call would make TOptionReader::Failed refuse the first option that
    // takes a value.
    error.clear();
    TCommandLine command;
    TOptionReader options(args, command, error);
    TPickedChecks picked;
    bool pathSeen = false;
    // Starts at 1 because the first argument is the mode itself, "--check". An argument is tried
    // as a switch, then as an option with a value, and only then taken as the path.
    for (size_t i = 1; i < args.size(); ++i) {
        if (ReadSwitch(args[i], command, picked))
            continue;
        if (options.ReadValued(i)) {
            if (options.Failed())
                return std::nullopt;
            continue;
        }
        // A flag of its own, since an empty argument also fills the place of the path; Path then
        // stays empty and Run answers with the usage line.
        if (!pathSeen) {
            command.Path = args[i];
            pathSeen = true;
        } else {
            command.Unknown.push_back(args[i]);
        }
    }
    // Done after the loop, so that the order of the arguments does not matter: "--words" clashes
    // with a "--format json" on either side of it.
    TakePickedChecks(picked, command);
    if (command.Words && !TakeWordsOption(picked, command, error))
        return std::nullopt;
    return command;
}

int RunCommandLine(const std::vector<std::string>& args) {
    try {
        // Lives outside the inner try, so that the handler there can still flush it.
        TOutputStream output(stdout);
        try {
            // An output error is passed on to the outer handler, because the general one would
            // flush the very stream that has just failed.
            return Run(args, output);
        } catch (const EOutputError&) {
            throw;
        } catch (const std::exception& e) {
            // Flushed first, so that results already written come out ahead of the message. An
            // output error raised by this flush lands in the outer handler too.
            output.Flush();
            std::fprintf(stderr, "quillmark: %s\n", PrintableText(ExceptionText(e)).c_str());
            return 3;
        }
    } catch (const EOutputError& e) {
        std::fprintf(stderr, "quillmark: cannot write output: %s\n", e.what());
        return 3;
    }
}

// Only the first argument decides. A mode added here needs its own handling in Run, which
// otherwise treats the arguments as those of "--check".
bool IsCommandLineMode(const std::string& firstArgument) {
    return firstArgument == "--check" || firstArgument == "--help" || firstArgument == "--version";
}

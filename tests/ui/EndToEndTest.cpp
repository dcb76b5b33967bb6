// Starts the real program under Xvfb with a small project and drives it with xdotool, the way
// a user would. What the window shows is read back from its log window through the clipboard.
#include "TestUtil.h"
#include "UiTestSupport.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace {
// Opens the log window, copies its text until both check lines are there (or time runs out),
// prints it between markers, then closes the main window with File / Exit and reports how the
// program ended.
const char* const DriverScript = R"SH(
unset QT_QPA_PLATFORM
./quillmark "$1" >program.out 2>&1 &
pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name 'Quillmark$' | head -n 1)
echo "MAIN-WINDOW $main"
log=""
text=""
for i in $(seq 1 60); do
  if [ -z "$log" ]; then
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers alt+v l
    log=$(timeout 5 xdotool search --sync --onlyvisible --name '^Log$' | head -n 1)
  fi
  if [ -n "$log" ]; then
    xdotool windowfocus --sync "$log"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    text=$(xclip -o -selection clipboard 2>/dev/null)
    case "$text" in *"Spelling: checked"*) break ;; esac
  fi
  sleep 0.5
done
echo "LOG-BEGIN"
echo "$text"
echo "LOG-END"
xdotool key --clearmodifiers Escape
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+f x
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  echo "EXIT still-running"
else
  wait "$pid"
  echo "EXIT $?"
fi
)SH";

// The buttons stand side by side at the same Top, but the left one has TabOrder 1 and the right
// one 0, which gives the TabOrder check one finding. The misspelled captions are there for the
// spelling check.
const char* const SampleForm = "object Form1: TForm1\n"
                               "  Caption = 'Sampel form'\n"
                               "  object Button1: TButton\n"
                               "    Left = 16\n"
                               "    Top = 16\n"
                               "    Caption = 'Sav'\n"
                               "    TabOrder = 1\n"
                               "  end\n"
                               "  object Button2: TButton\n"
                               "    Left = 100\n"
                               "    Top = 16\n"
                               "    Caption = 'Cancel'\n"
                               "    TabOrder = 0\n"
                               "  end\n"
                               "end\n";

// Returns what lies between the first begin marker and the first end marker, or an empty string if
// either is absent or they come in the wrong order. For "LOG-BEGIN\nabc\nLOG-END" from is 0 and to
// is 14; with a begin marker of 10 characters, mid(10, 4) gives "abc\n".
QString Between(const QString& text, const QString& begin, const QString& end) {
    const qsizetype from = text.indexOf(begin);
    const qsizetype to = text.indexOf(end);
    if (from < 0 || to < from)
        return {};
    return text.mid(from + begin.size(), to - from - begin.size());
}

// The TabOrder and spelling counts of the command-line summary line.
std::pair<int, int> CommandLineCounts(const std::string& program, const std::string& project) {
    const TProcessResult result = RunProcess(program, {"--check", project});
    // The pattern ties the test to the wording of the summary line. The key and file counts must
    // be there but are not captured.
    const QRegularExpressionMatch match =
        QRegularExpression(R"(findings: (\d+) TabOrder, (\d+) spelling, \d+ keys, \d+ file)")
            .match(QString::fromStdString(result.Stdout));
    // No summary line gives -1 for both counts, which the caller's checks for more than 0 turn
    // into a failure.
    if (!match.hasMatch())
        return {-1, -1};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// Reads the finding count from the log line of one check, or -1 if there is no such line. The name
// goes into the pattern unescaped, so it must hold no regular expression characters.
int LoggedFindings(const QString& log, const QString& check) {
    // MultilineOption lets ^ and $ match at each line of the log instead of only at its two ends.
    // The 3 files are fixed in the pattern, so a run over another number of files counts as not
    // found.
    const QRegularExpressionMatch match =
        QRegularExpression("^\\S+ " + check + R"(: checked 3 files in \d+ ms, (\d+) findings$)",
                           QRegularExpression::MultilineOption)
            .match(log);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
} // namespace

// Both tests work on a copy of the program in a temporary folder of their own, so the settings
// file and the window module they touch are those of the copy.
class TEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void StartsChecksAndClosesCleanly() {
        // A machine without these tools skips the test instead of failing it; QSKIP leaves the
        // test function at the first one missing.
        for (const char* tool : {"xvfb-run", "xdotool", "xclip"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));

        TTempDir dir;
        const std::string program = InstallQuillmarkCopy(dir.Path());
        const std::string project = dir / "sample/Project1.cbproj";
        WriteTestFile(dir / "sample/Unit1.dfm", SampleForm);
        WriteTestFile(dir / "sample/Unit1.cpp", "// Thsi comment has a tyop\n");
        WriteTestFile(dir / "sample/Unit1.h", "#pragma once\n");
        // The project names Unit1.cpp and, through DependentOn, Unit1.h. The form is not named but
        // still counts, which makes the 3 files expected below. Missing.cpp is never written, so
        // that opening the project has something to warn about.
        WriteTestFile(project, "<Project>\n"
                               "  <CppCompile Include=\"Unit1.cpp\"><DependentOn>Unit1.h"
                               "</DependentOn></CppCompile>\n"
                               "  <CppCompile Include=\"Missing.cpp\"/>\n"
                               "</Project>\n");
        // The command line run supplies the numbers that the window's log must repeat, so the test
        // needs no fixed counts. They have to be above 0, as two empty results would agree without
        // proving anything.
        const auto [tabOrderCount, spellingCount] = CommandLineCounts(program, project);
        QVERIFY(tabOrderCount > 0);
        QVERIFY(spellingCount > 0);
        WriteTestFile(dir / "drive.sh", DriverScript);

        // The script starts ./quillmark and writes program.out by relative path, so it must run in
        // the folder of the copy. The option -a lets xvfb-run pick a free display number, which
        // keeps parallel runs apart.
        const TProcessResult run = RunProcess(
            QStandardPaths::findExecutable("xvfb-run").toStdString(),
            {"-a", "-s", "-screen 0 1280x800x24", "sh", dir / "drive.sh", project}, dir.Path());
        const QString output = QString::fromStdString(run.Stdout);
        const QString context = output + QString::fromStdString(run.Stderr);
        // The script prints an exit code only if the program ended by itself; one that had to be
        // killed gives "EXIT still-running". The standard error text serves the failure message
        // alone.
        QVERIFY2(output.contains("EXIT 0"), qPrintable(context));

        const QString log = Between(output, "LOG-BEGIN\n", "LOG-END");
        const QString projectPath = QString::fromStdString(project);
        for (const QString& expected : QStringList{
                 "Application started", "Opening [" + projectPath + "] passed from command line",
                 "Project [" + projectPath + "]: 3 files",
                 projectPath + "(0): [File/Warning] project: File listed in project not found: "
                               "Missing.cpp"})
            QVERIFY2(log.contains(expected), qPrintable(expected + "\nnot in\n" + log));
        QCOMPARE(LoggedFindings(log, "TabOrder"), tabOrderCount);
        QCOMPARE(LoggedFindings(log, "Spelling"), spellingCount);
        // The order can be compared because the two counts above have already shown that both
        // lines exist; an absent line would give -1 and pass as the earlier one.
        QVERIFY(log.indexOf("TabOrder: checked") < log.indexOf("Spelling: checked"));

        // The program has ended by now, so the file holds what it saved on closing. The virtual
        // screen of 1280 by 800 leaves room for the expected 900 by 600 window.
        const auto settings = nlohmann::json::parse(ReadTestFile(dir / "quillmark.cfg"));
        QCOMPARE(settings.at("mruProjects"), nlohmann::json::array({project}));
        QCOMPARE(settings.at("frmMain").at("width").get<int>(), 900);
        QCOMPARE(settings.at("frmMain").at("height").get<int>(), 600);
        QCOMPARE(settings.at("frmMain").at("maximized").get<bool>(), false);
    }

    // The window is a module beside the program; a copy without it still checks from the
    // command line, and says why it cannot open its window.
    void WithoutItsWindowModuleTheCommandLineStillWorks() {
        TTempDir dir;
        const std::string program = InstallQuillmarkCopy(dir.Path());
        std::filesystem::remove(dir / "quillmark-window.so");
        WriteTestFile(dir / "sample/Unit1.dfm", SampleForm);

        // Without arguments the program tries to open its window, and must end with code 1 when
        // the module is gone.
        const TProcessResult window = RunProcess(program, {}, dir.Path());
        QCOMPARE(window.ExitCode, 1);
        // The slash binds tighter than the plus, so the path is joined first and then appended to
        // the message.
        const std::string expected =
            "quillmark: cannot open the window: " + dir / "quillmark-window.so";
        QVERIFY2(window.Stderr.find(expected) != std::string::npos, window.Stderr.c_str());

        // The argument is a folder this time, not a project file. The search text ends after the
        // TabOrder count, so whatever follows on that line is left open.
        const TProcessResult check = RunProcess(program, {"--check", dir / "sample", "--tab"});
        QVERIFY2(check.Stdout.find("Files: 1 (1 DFM, 0 source, 0 ignored); findings: 1 TabOrder") !=
                     std::string::npos,
                 check.Stdout.c_str());
    }
};

static const int EndToEndTestRegistered =
    RegisterUiTest([] { return std::make_unique<TEndToEndTest>(); });

#include "EndToEndTest.moc"

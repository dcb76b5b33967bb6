// One check run from the main window, its page on screen, over the tree named by
// QM_BENCH_TREE: from the menu command to the end of the run, with every finding in the page's
// list. bench/window_check.sh makes the tree and sets this against `--check` on it.
#include "core/Settings.h"
#include "ui/CheckWorker.h"
#include "ui/FormCheckBase.h"
#include "ui/FormSpellCheck.h"
#include "ui/FormTabOrderCheck.h"
#include "ui/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Made in main, between the application object and the benchmark runs.
TfrmMain* TheWindow = nullptr;

void RunAndWait(TfrmMain& window) {
    QEventLoop loop;
    QObject::connect(&window.Worker(), &TCheckWorker::RunFinished, &loop, &QEventLoop::quit);
    window.miCheckCurrentClick();
    loop.exec();
}

void BM_CheckWithItsTabOnScreen(benchmark::State& state) {
    TfrmMain& window = *TheWindow;
    const bool spelling = state.range(0) == 1;
    window.pcChecks->setCurrentWidget(spelling ? window.tsSpelling : window.tsTabOrder);
    TfrmCheckBase& page = spelling ? static_cast<TfrmCheckBase&>(*window.SpellPage())
                                   : static_cast<TfrmCheckBase&>(*window.TabOrderPage());
    for (auto _ : state)
        RunAndWait(window);
    state.counters["files"] = static_cast<double>(window.Files().size());
    state.counters["findings"] = page.Model().FindingCount();
}
BENCHMARK(BM_CheckWithItsTabOnScreen)
    ->ArgName("spelling")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The longest the event loop was kept from a 5 ms timer, in milliseconds, while code ran in it:
// how long the window can leave a key press or a click waiting.
template <typename TCode> double WorstEventLoopDelay(TCode code) {
    constexpr qint64 period = 5;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last - period);
        last = now;
    });
    clock.start();
    ticker.start(period);
    code();
    return static_cast<double>(worst);
}

// Run all checks, then what a user does with the lists: sort, filter, and a cancelled run.
void BM_RunAllWorstEventLoopDelay(benchmark::State& state) {
    TfrmMain& window = *TheWindow;
    TfrmCheckBase& page = *window.TabOrderPage();
    double worst = 0;
    for (auto _ : state) {
        worst = std::max(worst, WorstEventLoopDelay([&] {
                             QEventLoop loop;
                             QObject::connect(&window.Worker(), &TCheckWorker::RunFinished, &loop,
                                              &QEventLoop::quit);
                             window.miCheckAllClick();
                             loop.exec();
                             page.lvFindingsColumnClick(lcMessage);
                             page.edFilter->setText("Edit1");
                             page.edFilter->clear();
                         }));
        worst = std::max(worst, WorstEventLoopDelay([&] {
                             QEventLoop loop;
                             QObject::connect(&window.Worker(), &TCheckWorker::Progress, &loop,
                                              [&window] { window.Worker().Cancel(); });
                             QObject::connect(&window.Worker(), &TCheckWorker::RunFinished, &loop,
                                              &QEventLoop::quit);
                             window.miCheckAllClick();
                             loop.exec();
                         }));
    }
    state.counters["worst_delay_ms"] = worst;
}
BENCHMARK(BM_RunAllWorstEventLoopDelay)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

// Qt wants its application object made first and gone last, so this program has its own main.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QString tree = qEnvironmentVariable("QM_BENCH_TREE");
    if (tree.isEmpty()) {
        fputs("ui_check_bench: set QM_BENCH_TREE to the folder to check\n", stderr);
        return 2;
    }
    // Default settings, kept away from the user's own.
    const QTemporaryDir settingsFolder;
    AppSettings = TAppSettings(settingsFolder.filePath("quillmark.cfg").toStdString());
    AppSettings.general.checkOnOpen = false;
    auto window = std::make_unique<TfrmMain>();
    window->show();
    window->OpenProjectPath(tree.toStdString());
    TheWindow = window.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

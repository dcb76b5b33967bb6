#include "ui/EventLoopWatch.h"

#include <algorithm>
#include <fstream>

TEventLoopWatch::TEventLoopWatch(std::string reportFile, QObject* parent)
    : QObject(parent), FReportFile(std::move(reportFile)) {
    FTicker.setTimerType(Qt::PreciseTimer);
    FTicker.setInterval(PeriodMs);
    connect(&FTicker, &QTimer::timeout, this, &TEventLoopWatch::Tick);
    FClock.start();
    FTicker.start();
}

TEventLoopWatch::~TEventLoopWatch() {
    std::ofstream(FReportFile) << "worst event-loop delay: " << FWorst << " ms\n";
}

// Counting starts at the first tick: building the window before the loop runs is start-up time,
// not a wait for an answer.
void TEventLoopWatch::Tick() {
    const qint64 now = FClock.elapsed();
    if (FLast >= 0)
        FWorst = std::max(FWorst, now - FLast - PeriodMs);
    FLast = now;
}

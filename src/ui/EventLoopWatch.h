#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>

// Measures how long the GUI thread's event loop keeps input waiting: a timer that should fire
// every few milliseconds notes by how much each tick is late. The worst delay is what a user
// pressing a key at the worst moment would wait for the window to answer. For measurements
// only: the window starts one when QUILLMARK_EVENT_LOOP_REPORT names a file, and writes the
// figure there when it ends.
class TEventLoopWatch : public QObject {
public:
    explicit TEventLoopWatch(std::string reportFile, QObject* parent = nullptr);
    ~TEventLoopWatch() override;

    TEventLoopWatch(const TEventLoopWatch&) = delete;
    TEventLoopWatch& operator=(const TEventLoopWatch&) = delete;

    qint64 WorstDelayMs() const { return FWorst; }

private:
    void Tick();

    static constexpr int PeriodMs = 5;
    std::string FReportFile;
    QTimer FTicker;
    QElapsedTimer FClock;
    qint64 FLast = -1;
    qint64 FWorst = 0;
};

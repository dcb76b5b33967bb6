#include "ui/WindowPlacement.h"
#include "UiTestSupport.h"

#include <QtTest>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

using TMonitors = std::vector<QRect>;
Q_DECLARE_METATYPE(TMonitors)

class TWindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void StaysOnlyWhenAMonitorHoldsIt_data() {
        QTest::addColumn<TMonitors>("monitors");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("stays");
        const TMonitors one{{0, 0, 1920, 1080}};
        const TMonitors two{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
        const QSize fullHd(1920, 1080);
        QTest::newRow("far away") << one << fullHd << QPoint(-5000, -5000) << false;
        QTest::newRow("inside the monitor") << one << fullHd << QPoint(100, 200) << true;
        QTest::newRow("left of the monitor") << one << fullHd << QPoint(-1, 200) << false;
        QTest::newRow("above the monitor") << one << fullHd << QPoint(100, -1) << false;
        QTest::newRow("within the margin") << one << fullHd << QPoint(1959, 1119) << true;
        QTest::newRow("past the margin right") << one << fullHd << QPoint(1960, 100) << false;
        QTest::newRow("past the margin below") << one << fullHd << QPoint(100, 1120) << false;
        // The whole screen's size counts, not the monitor's own.
        QTest::newRow("screen wider than the monitor")
            << TMonitors{{0, 0, 800, 600}} << fullHd << QPoint(1500, 900) << true;
        QTest::newRow("on the second monitor") << two << fullHd << QPoint(2500, 300) << true;
        QTest::newRow("right of both monitors") << two << fullHd << QPoint(3880, 300) << false;
        QTest::newRow("no monitor at all") << TMonitors{} << fullHd << QPoint(100, 100) << false;
        // In 32 bits the monitor's right end would wrap around to a negative number.
        QTest::newRow("monitor at the end of the coordinates")
            << TMonitors{{INT_MAX - 100, INT_MAX - 100, 100, 100}} << fullHd
            << QPoint(INT_MAX - 50, INT_MAX - 50) << true;
    }

    void StaysOnlyWhenAMonitorHoldsIt() {
        QFETCH(TMonitors, monitors);
        QFETCH(QSize, screen);
        QFETCH(QPoint, stored);
        QFETCH(bool, stays);
        QCOMPARE(PositionOnSomeMonitor(stored, monitors, screen), stays ? stored : QPoint(80, 80));
    }
};

static const int WindowPlacementTestRegistered =
    RegisterUiTest([] { return std::make_unique<TWindowPlacementTest>(); });

#include "WindowPlacementTest.moc"

/*
 * Checks the arithmetic that places a restored window, using made-up monitor rectangles so that
 * the results do not depend on the machine's real screens. One table decides whether a stored
 * position is kept or replaced, the other how a stored rectangle is shrunk and moved into an
 * available area. Each _data function fills the rows, and QtTest runs the function of the same
 * name once per row.
 */
#include "ui/WindowPlacement.h"
#include "UiTestSupport.h"

#include <QtTest>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

using TMonitors = std::vector<QRect>;
// QtTest stores column values in QVariant, so the vector type must be declared as a metatype
// before it can be a column.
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
        // The limit is the monitor's origin plus the screen size plus 40, and it is exclusive: 0 +
        // 1920 + 40 = 1960 across and 0 + 1080 + 40 = 1120 down, so 1959 and 1119 are the last
        // values that stay.
        QTest::newRow("within the margin") << one << fullHd << QPoint(1959, 1119) << true;
        QTest::newRow("past the margin right") << one << fullHd << QPoint(1960, 100) << false;
        QTest::newRow("past the margin below") << one << fullHd << QPoint(100, 1120) << false;
        // The whole screen's size counts, not the monitor's own.
        QTest::newRow("screen wider than the monitor")
            << TMonitors{{0, 0, 800, 600}} << fullHd << QPoint(1500, 900) << true;
        QTest::newRow("on the second monitor") << two << fullHd << QPoint(2500, 300) << true;
        // The second monitor starts at 1920, so its limit is 1920 + 1920 + 40 = 3880, the first
        // position to be refused.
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
        // A refused position is replaced as a whole by (80, 80), even if only one coordinate was
        // out of range.
        QCOMPARE(PositionOnSomeMonitor(stored, monitors, screen), stays ? stored : QPoint(80, 80));
    }

    void FitsIntoTheAvailableArea_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("fitted");
        // The area of a 1920 x 1080 monitor to the right of another, less a panel at the top.
        QTest::newRow("fits already") << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
        // Size is cut to the area first, 2560 to 1920 and 1400 to 1048; a window that fills the
        // area can then only sit at its corner.
        QTest::newRow("saved on a larger monitor")
            << QRect(2100, 200, 2560, 1400) << QRect(1920, 32, 1920, 1048);
        // The size fits, so only the position moves: 1920 + 1920 - 800 = 3040 and 32 + 1048 - 600
        // = 480.
        QTest::newRow("sticks out right and below")
            << QRect(3500, 900, 800, 600) << QRect(3040, 480, 800, 600);
        QTest::newRow("left of the area")
            << QRect(1000, 100, 800, 600) << QRect(1920, 100, 800, 600);
        QTest::newRow("under the panel") << QRect(2000, 0, 800, 600) << QRect(2000, 32, 800, 600);
        QTest::newRow("absurd width")
            << QRect(-30000, 100, 100000, 600) << QRect(1920, 100, 1920, 600);
        // Zero and negative sizes become 1, while the position, already inside the area, stays as
        // stored.
        QTest::newRow("no size") << QRect(2000, 100, 0, -5) << QRect(2000, 100, 1, 1);
    }

    void FitsIntoTheAvailableArea() {
        QFETCH(QRect, stored);
        QFETCH(QRect, fitted);
        QCOMPARE(FitIntoArea(stored, QRect(1920, 32, 1920, 1048)), fitted);
    }
};

static const int WindowPlacementTestRegistered =
    RegisterUiTest([] { return std::make_unique<TWindowPlacementTest>(); });

#include "WindowPlacementTest.moc"

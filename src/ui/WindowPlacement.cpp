#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdint>

namespace {
bool IsOnSomeMonitor(QPoint point, const std::vector<QRect>& monitors, QSize screenSize) {
    // 64-bit sums: a monitor far out plus the screen size must not wrap around.
    const std::int64_t x = point.x();
    const std::int64_t y = point.y();
    for (const QRect& monitor : monitors)
        if (monitor.left() <= x && monitor.top() <= y &&
            x < std::int64_t{monitor.left()} + screenSize.width() + 40 &&
            y < std::int64_t{monitor.top()} + screenSize.height() + 40)
            return true;
    return false;
}
} // namespace

QPoint PositionOnSomeMonitor(QPoint stored, const std::vector<QRect>& monitors, QSize screenSize) {
    return IsOnSomeMonitor(stored, monitors, screenSize) ? stored : FallbackWindowPosition;
}

QPoint PositionOnCurrentMonitors(QPoint stored) {
    std::vector<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(screen->geometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    return PositionOnSomeMonitor(stored, monitors, primary ? primary->virtualSize() : QSize());
}

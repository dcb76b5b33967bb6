#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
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

QRect FitIntoArea(QRect stored, QRect available) {
    const int width = std::clamp(stored.width(), 1, std::max(available.width(), 1));
    const int height = std::clamp(stored.height(), 1, std::max(available.height(), 1));
    const int x =
        std::clamp(stored.x(), available.left(), available.left() + available.width() - width);
    const int y =
        std::clamp(stored.y(), available.top(), available.top() + available.height() - height);
    return {x, y, width, height};
}

QRect GeometryOnCurrentScreens(QRect stored) {
    const QPoint position = PositionOnCurrentMonitors(stored.topLeft());
    const QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {position, stored.size()};
    return FitIntoArea({position, stored.size()}, screen->availableGeometry());
}

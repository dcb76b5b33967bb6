#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// Where the main window goes when its stored position lies on no monitor.
inline constexpr QPoint FallbackWindowPosition{80, 80};

// The stored top-left corner of a window when some monitor holds it, else
// FallbackWindowPosition. A monitor holds a point from its own top-left corner on, across the
// size of the whole screen plus a margin of 40 pixels: the window system may report only the
// first monitor's size, and a window on another one must not be lost to that.
QPoint PositionOnSomeMonitor(QPoint stored, const std::vector<QRect>& monitors, QSize screenSize);

// The same over the monitors and screen size that the window system reports now.
QPoint PositionOnCurrentMonitors(QPoint stored);

// The stored geometry fitted into the available area of a screen: no larger than the area, and
// moved only as far as it takes to lie inside it.
QRect FitIntoArea(QRect stored, QRect available);

// Where the main window opens: the stored position checked against the monitors, then position
// and size fitted into the available area of the screen that holds that position.
QRect GeometryOnCurrentScreens(QRect stored);

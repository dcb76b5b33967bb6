#pragma once

#include <functional>
#include <string>

class QMenu;
class TMru;

using TRecentOpenEvent = std::function<void(const std::string& path)>;

// Fills menu from list: the newest entry first ("- empty -" when there is none), then "Remove
// obsolete entries" and "Clear list", which change the list and fill the menu again. Picking an
// entry calls onOpen with its path. The list must outlive the menu's items.
void FillRecentMenu(QMenu* menu, TMru& list, const TRecentOpenEvent& onOpen);

#include "ui/RecentMenu.h"

#include "core/MRU.h"
#include "core/PrintableText.h"

#include <QAction>
#include <QMenu>

namespace {
// The maintenance commands fill the menu again from inside their own triggered signal, and an
// entry's handler usually does too, so the old actions are only detached now and deleted once
// that signal has returned.
void DetachActions(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        action->deleteLater();
    }
}

// A single "&" would mark the next letter as the accelerator and vanish from the caption; a tab
// would start the shortcut column, and controls and direction overrides would make the path
// read as another (escaped as in the log).
QString Caption(const std::string& path) {
    return QString::fromStdString(PrintableText(path)).replace('&', "&&");
}

void AddEntry(QMenu* menu, const std::string& path, const TRecentOpenEvent& onOpen) {
    QAction* action = menu->addAction(Caption(path));
    // The caption is for the user: a platform may add accelerators to it, and bytes that are not
    // UTF-8 do not survive it. The path is kept apart, byte for byte.
    action->setData(QByteArray::fromStdString(path));
    QObject::connect(action, &QAction::triggered, action, [action, onOpen] {
        // The handler may fill the menu again, which detaches this action and its closure:
        // work on copies.
        const std::string clicked = action->data().toByteArray().toStdString();
        const TRecentOpenEvent handler = onOpen;
        if (handler)
            handler(clicked);
    });
}

void AddCommand(QMenu* menu, const char* caption, TMru& list, const TRecentOpenEvent& onOpen,
                void (TMru::*change)()) {
    QAction* action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, action, [menu, &list, onOpen, change] {
        const TRecentOpenEvent handler = onOpen;
        (list.*change)();
        FillRecentMenu(menu, list, handler);
    });
}
} // namespace

void FillRecentMenu(QMenu* menu, TMru& list, const TRecentOpenEvent& onOpen) {
    DetachActions(menu);
    if (list.Count() == 0)
        menu->addAction("- empty -")->setEnabled(false);
    for (auto it = list.Items().rbegin(); it != list.Items().rend(); ++it)
        AddEntry(menu, *it, onOpen);
    menu->addSeparator();
    AddCommand(menu, "Remove obsolete entries", list, onOpen, &TMru::RemoveObsolete);
    AddCommand(menu, "Clear list", list, onOpen, &TMru::Clear);
}

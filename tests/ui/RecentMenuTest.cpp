/*
 * Fills a plain QMenu from a TMru path list through FillRecentMenu, then checks the captions shown
 * and triggers the actions as clicks would. Paths appear newest first, followed by a separator and
 * two commands. An action's handler may rebuild the menu that owns it, so replaced actions are
 * detached at once and deleted later. Tests that trigger an action therefore call FinishClick
 * before relying on the old ones being gone.
 */
#include "ui/RecentMenu.h"
#include "TestUtil.h"
#include "UiTestSupport.h"
#include "core/MRU.h"

#include <QAction>
#include <QMenu>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>

namespace {
// Adds in the order given, so the last path is the newest: {"/a", "/b"} shows "/b" above "/a".
TMru MruOf(const std::vector<std::string>& paths) {
    TMru mru;
    for (const std::string& path : paths)
        mru.Add(path);
    return mru;
}

// Captions top to bottom, "-" for a separator, disabled items in parentheses.
QStringList Shown(const QMenu& menu) {
    QStringList shown;
    for (const QAction* action : menu.actions())
        shown << (action->isSeparator() ? QString("-")
                  : action->isEnabled() ? action->text()
                                        : "(" + action->text() + ")");
    return shown;
}

QAction* ItemAt(const QMenu& menu, int index) {
    return menu.actions().at(index);
}

// Matches the caption as displayed, so a path with "&" or escaped characters has to be looked up
// in that form or by index.
QAction* ItemNamed(const QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Deletes the actions that a rebuild has detached, as the event loop would after the click.
void FinishClick() {
    // Deferred deletes wait for the event loop, which does not run between the statements of a
    // test, so they are flushed by hand for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QStringList Commands{"-", "Remove obsolete entries", "Clear list"};
} // namespace

class TRecentMenuTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsNewestFirstThenTheCommands() {
        QMenu menu;
        // An action from before the fill must vanish, which shows that the menu is cleared and not
        // appended to.
        menu.addAction("left over");
        TMru mru = MruOf({"/old", "/a&b", "/new"});
        FillRecentMenu(&menu, mru, nullptr);
        // Qt reads a single "&" as a mnemonic marker, so it is doubled to be displayed.
        QCOMPARE(Shown(menu), QStringList({"/new", "/a&&b", "/old"}) + Commands);

        TMru empty;
        FillRecentMenu(&menu, empty, nullptr);
        // The commands carry no parentheses here, so they stay enabled even with an empty list.
        QCOMPARE(Shown(menu), QStringList{"(- empty -)"} + Commands);
    }

    // A caption must read as the path is: no override reversing it, no tab faking a shortcut.
    void CaptionsShowControlsAndOverridesAsEscapes() {
        QMenu menu;
        TMru mru = MruOf({"/p/Proj\xE2\x80\xAEgpj.exe", "/p/a\tCtrl+Q", "/p/line\nbreak"});
        FillRecentMenu(&menu, mru, nullptr);
        QCOMPARE(Shown(menu),
                 QStringList({"/p/line\\x0abreak", "/p/a\\x09Ctrl+Q", "/p/Proj\\u202egpj.exe"}) +
                     Commands);
        // The caption is only for display; the action's data keeps the raw bytes of the path.
        // Index 2 is the first path added.
        QCOMPARE(ItemAt(menu, 2)->data().toByteArray().toStdString(),
                 std::string("/p/Proj\xE2\x80\xAEgpj.exe"));
    }

    void AnEntryThatReopensAndRebuildsGetsItsPathIntact() {
        QMenu menu;
        // Not UTF-8: the caption cannot carry these bytes, the path must.
        const std::string latin1 = "/projects/gr\xF6\xDF"
                                   "e.cbproj";
        // The literal above is split because "e" is a hex digit and would be read as part of the
        // \xDF escape.
        TMru mru = MruOf({"/projects/one.cbproj", latin1});
        std::vector<std::string> opened;
        // The type is spelled out because the lambda refers to itself by name when it passes the
        // handler on to the rebuilt menu.
        TRecentOpenEvent open = [&](const std::string& path) {
            // What the main window does: record the path as newest and rebuild the menu.
            mru.Add(path);
            FillRecentMenu(&menu, mru, open);
            // Reads the path after the rebuild on purpose: it must not refer to anything the
            // replaced action owned.
            opened.push_back(path);
        };
        FillRecentMenu(&menu, mru, open);

        ItemNamed(menu, "/projects/one.cbproj")->trigger();
        FinishClick();
        QCOMPARE(opened, std::vector<std::string>{"/projects/one.cbproj"});
        QCOMPARE(Shown(menu).first(), QString("/projects/one.cbproj"));

        // Opening the first project made it the newest, which moved this path to index 1. It is
        // reached by index because its caption differs from its bytes.
        ItemAt(menu, 1)->trigger();
        FinishClick();
        QCOMPARE(opened, (std::vector<std::string>{"/projects/one.cbproj", latin1}));
        QCOMPARE(mru.Items().back(), latin1);
    }

    void ClearListEmptiesTheListAndTheMenu() {
        QMenu menu;
        TMru mru = MruOf({"/a", "/b"});
        FillRecentMenu(&menu, mru, nullptr);
        // QPointer turns null when its object is destroyed, which tells a detached action from a
        // deleted one.
        QPointer<QAction> clear = ItemNamed(menu, "Clear list");
        clear->trigger();
        QCOMPARE(mru.Count(), 0);
        QCOMPARE(Shown(menu), QStringList{"(- empty -)"} + Commands);
        // Detached at once, deleted once its own signal has returned.
        QVERIFY(!menu.actions().contains(clear.data()));
        QVERIFY(!clear.isNull());
        FinishClick();
        QVERIFY(clear.isNull());
    }

    void RemoveObsoleteRebuildsAndKeepsTheOpenHandler() {
        TTempDir dir;
        WriteTestFile(dir / "app.cbproj", "");
        std::filesystem::create_directory(dir / "src");
        QMenu menu;
        // Two of the paths do not exist; an existing file and an existing directory both count as
        // valid and keep their order.
        TMru mru = MruOf({dir / "gone.cbproj", dir / "app.cbproj", dir / "src", dir / "gone"});
        std::string opened;
        FillRecentMenu(&menu, mru, [&](const std::string& path) { opened = path; });

        ItemNamed(menu, "Remove obsolete entries")->trigger();
        FinishClick();
        QCOMPARE(mru.Items(), (std::vector<std::string>{dir / "app.cbproj", dir / "src"}));
        QCOMPARE(Shown(menu), QStringList({QString::fromStdString(dir / "src"),
                                           QString::fromStdString(dir / "app.cbproj")}) +
                                  Commands);

        // This action was created by the rebuild, so the handler passed to the first fill must
        // have been carried over.
        ItemAt(menu, 1)->trigger();
        QCOMPARE(opened, dir / "app.cbproj");
    }
};

// The initialiser registers the test class during static initialisation, with no call from
// elsewhere. The moc output is included below because the Q_OBJECT class is defined in this source
// file.
static const int RecentMenuTestRegistered =
    RegisterUiTest([] { return std::make_unique<TRecentMenuTest>(); });

#include "RecentMenuTest.moc"

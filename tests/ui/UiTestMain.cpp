// Runs every QtTest class of the window layer in one QApplication.
#include "UiTestSupport.h"
#include "ui/CheckWorker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace {
// The list is a function-local static, so it is built on the first call. Registrations run from
// static initializers in other source files, whose order is not fixed, and a plain global might
// not be constructed yet.
std::vector<TUiTestFactory>& Registry() {
    static std::vector<TUiTestFactory> factories;
    return factories;
}
} // namespace

// The returned 0 carries no meaning; it lets the call initialize a namespace-scope constant and so
// run before main.
int RegisterUiTest(TUiTestFactory factory) {
    Registry().push_back(std::move(factory));
    return 0;
}

QStringList AnswerMessageBoxes(const std::function<void()>& action,
                               QMessageBox::StandardButton answer) {
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->windowTitle() + ": " + box->text();
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->defaultButton();
            if (button)
                button->click();
            else
                box->done(answer);
        }
    });
    // The timer has to run before the action starts, because a modal box blocks the action in its
    // own event loop, and only a tick inside that loop can answer it.
    poll.start(5);
    action();
    return seen;
}

bool WaitForRun(TCheckWorker& worker) {
    // The run ends on this thread, in the event loop, so it cannot end before the spy is there.
    if (!worker.Running())
        return true;
    QSignalSpy finished(&worker, &TCheckWorker::RunFinished);
    return finished.wait(60000);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    for (const TUiTestFactory& factory : Registry()) {
        const std::unique_ptr<QObject> test = factory();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    // The failure total is reduced to 0 or 1, since many systems keep only the low eight bits of
    // an exit status and 256 failures would read as success.
    return failed == 0 ? 0 : 1;
}

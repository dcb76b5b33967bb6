// Runs every QtTest class of the window layer in one QApplication.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

using TUiTestFactory = std::function<std::unique_ptr<QObject>()>;

namespace {
std::vector<TUiTestFactory>& Registry() {
    static std::vector<TUiTestFactory> factories;
    return factories;
}
} // namespace

int RegisterUiTest(TUiTestFactory factory) {
    Registry().push_back(std::move(factory));
    return 0;
}

QStringList AnswerMessageBoxes(const std::function<void()>& action) {
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->windowTitle() + ": " + box->text();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start(5);
    action();
    return seen;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    for (const TUiTestFactory& factory : Registry()) {
        const std::unique_ptr<QObject> test = factory();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}

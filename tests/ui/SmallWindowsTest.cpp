/*
 * Drives the log and about windows the way a user would, feeding lines and key presses in and
 * reading the widgets' text back out. Each test builds its own window on the stack, so no text or
 * visibility carries over from one test to the next. The class joins the test program through the
 * static initializer at the end.
 */
#include "UiTestSupport.h"
#include "ui/FormAbout.h"
#include "ui/FormLog.h"
#include "ui/vinfo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

class TSmallWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void LogKeepsTheLast5000LinesWithTimeStamps() {
        TfrmLog log;
        for (int i = 1; i <= 5001; ++i)
            log.OnDebugLnEvent("line " + std::to_string(i));
        const QStringList lines = log.memo->toPlainText().split('\n');
        QCOMPARE(lines.size(), 5000);
        const QRegularExpression stamped(R"(^\d\d:[0-5]\d:[0-5]\d\.\d\d\d (line \d+)$)");
        const QRegularExpressionMatch first = stamped.match(lines.first());
        QVERIFY2(first.hasMatch(), qPrintable(lines.first()));
        QCOMPARE(first.captured(1), QString("line 2"));
        QVERIFY(lines.last().endsWith(" line 5001"));

        log.btnClearClick();
        QVERIFY(log.memo->toPlainText().isEmpty());
        log.OnDebugLnEvent("after clear");
        // An empty document already counts one block, so the first line after clearing has to fill
        // it and not leave a blank line above.
        QCOMPARE(log.memo->blockCount(), 1);
        QVERIFY(log.memo->toPlainText().endsWith(" after clear"));
    }

    void LogEscapeHidesAndKeepsLines() {
        TfrmLog log;
        log.OnDebugLnEvent("logged while hidden");
        log.show();
        QTest::keyClick(&log, Qt::Key_Escape);
        QVERIFY(!log.isVisible());
        log.show();
        QVERIFY(log.memo->toPlainText().endsWith("logged while hidden"));
    }

    void AboutShowsTheStampedVersion() {
        TFixedFileInfo info;
        info.FileVersion = {2, 3, 4, 567};
        // The fourth number, 567, is left out of the text.
        QCOMPARE(FormatFileVersion(info), std::string("2.3.4"));

        TfrmAbout about;
        QCOMPARE(about.lblAppName->text(), QString("Quillmark " QM_PROJECT_VERSION));
        QVERIFY(QRegularExpression(R"(^Built \d{4}/\d\d/\d\d, \d\d:\d\d:\d\d$)")
                    .match(about.lblBuildTimestamp->text())
                    .hasMatch());
    }

    void AboutClosesOnEscapeFromTheText() {
        TfrmAbout about;
        about.show();
        about.memoLicenses->setFocus();
        // The key goes to the focused text widget, so the window must close even when a child
        // receives Escape first.
        QTest::keyClick(about.memoLicenses, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }
};

static const int SmallWindowsTestRegistered =
    RegisterUiTest([] { return std::make_unique<TSmallWindowsTest>(); });

#include "SmallWindowsTest.moc"

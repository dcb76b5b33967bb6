#pragma once

// What the window-layer tests share; they all run in the one QApplication of UiTestMain.cpp.
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class TCheckWorker;

using TUiTestFactory = std::function<std::unique_ptr<QObject>()>;
// Adds a QtTest class to those the test program runs.
int RegisterUiTest(TUiTestFactory factory);
// Runs action, answering every message box it opens with answer (or, where the box has no such
// button, its default one); returns "title: text" of each.
QStringList AnswerMessageBoxes(const std::function<void()>& action,
                               QMessageBox::StandardButton answer = QMessageBox::Ok);
// Runs the event loop until the worker's run has ended; false when it lasts over a minute.
bool WaitForRun(TCheckWorker& worker);

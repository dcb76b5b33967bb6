#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;
class QPushButton;

// The program log with a time stamp per line; collects lines whether it is visible or not.
class TfrmLog : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxLines = 5000;

    explicit TfrmLog(QWidget* parent = nullptr);
    ~TfrmLog() override;

    // Routes the program log and Qt's own messages here until this window goes.
    void AttachToProgramLog();
    // Receives one line of the program log.
    void OnDebugLnEvent(const std::string& line);
    void btnClearClick();

    QPlainTextEdit* memo;
    QWidget* pnlBottom;
    QPushButton* btnClear;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

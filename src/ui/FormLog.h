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

extern TfrmLog* frmLog;

// Routes the program log and Qt's own messages into frmLog.
void AttachLogWindow();

#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

extern const char* const AboutWebAddress;

// Program name, version, build data and the licence notices.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    void btnOkClick();
    void lblUrlClick();

    QLabel* lblAppName;
    QLabel* lblInfo;
    QLabel* lblBuildTimestamp;
    QLabel* lblBuildType;
    QLabel* lblCopyright;
    QLabel* lblUrl;
    QPlainTextEdit* memoLicenses;
    QPushButton* btnOk;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#include "ui/FormLog.h"

#include "core/Log.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>
#include <cstdio>

namespace {
// Fixed, so the time stamps do not depend on the user's locale.
const QString LogTimeFormat = QStringLiteral("hh:mm:ss.zzz");

// The window that receives the program log, and the handler of Qt's messages from before it.
TfrmLog* AttachedLog = nullptr;
QtMessageHandler PreviousQtHandler = nullptr;

void ForwardQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    // A message raised while a line is being logged must not come back into the log.
    static thread_local bool logging = false;
    if (logging) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    logging = true;
    LogLine(message.toStdString());
    logging = false;
}
} // namespace

TfrmLog::TfrmLog(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Log");
    resize(696, 334);

    memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setMaximumBlockCount(MaxLines);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    memo->setFont(font);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    memo->setPalette(palette);

    pnlBottom = new QWidget(this);
    pnlBottom->setFixedHeight(38);
    btnClear = new QPushButton("Clear", pnlBottom);
    btnClear->setFixedSize(75, 25);
    connect(btnClear, &QPushButton::clicked, this, &TfrmLog::btnClearClick);
    auto* bottomLayout = new QHBoxLayout(pnlBottom);
    bottomLayout->setContentsMargins(8, 6, 8, 6);
    bottomLayout->addWidget(btnClear);
    bottomLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(memo);
    layout->addWidget(pnlBottom);
    setTabOrder(memo, btnClear);
}

TfrmLog::~TfrmLog() {
    if (AttachedLog != this)
        return;
    SetLogHandler(nullptr);
    qInstallMessageHandler(PreviousQtHandler);
    AttachedLog = nullptr;
}

void TfrmLog::AttachToProgramLog() {
    if (AttachedLog == this)
        return;
    // Another window that holds the log hands it over; the handler from before both stays.
    if (!AttachedLog)
        PreviousQtHandler = qInstallMessageHandler(ForwardQtMessage);
    AttachedLog = this;
    SetLogHandler([this](const std::string& line) { OnDebugLnEvent(line); });
}

void TfrmLog::OnDebugLnEvent(const std::string& line) {
    const QString stamp = QLocale::c().toString(QTime::currentTime(), LogTimeFormat);
    memo->appendPlainText(stamp + ' ' + QString::fromStdString(line));
}

void TfrmLog::btnClearClick() {
    memo->clear();
}

void TfrmLog::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

void TfrmLog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "ui/FormAbout.h"

#include "ui/vinfo.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

const char* const AboutWebAddress = "https://quillmark.example.org/";

namespace {
const char* const LicenceText =
    "Quillmark is free software, distributed under the terms of the MIT License:\n"
    "\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
    "software and associated documentation files (the \"Software\"), to deal in the Software "
    "without restriction, including without limitation the rights to use, copy, modify, merge, "
    "publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons "
    "to whom the Software is furnished to do so, subject to the following conditions: the above "
    "copyright notice and this permission notice shall be included in all copies or substantial "
    "portions of the Software.\n"
    "\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE "
    "FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR "
    "OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
    "DEALINGS IN THE SOFTWARE.\n"
    "\n"
    "Built with:\n"
    "\n"
    "Qt 6 (The Qt Company Ltd. and other contributors), used under the GNU Lesser General "
    "Public License version 3.\n"
    "\n"
    "Hunspell (Laszlo Nemeth and contributors), loaded at run time when it is installed, used "
    "under the Mozilla Public License 1.1 / GNU GPL 2.0 / GNU LGPL 2.1.\n"
    "\n"
    "English dictionary for Hunspell (SCOWL, Kevin Atkinson and contributors), under the "
    "licence of the SCOWL word lists.\n"
    "\n"
    "JSON for Modern C++ (Niels Lohmann), MIT License.\n"
    "\n"
    "PCRE2 (University of Cambridge), BSD licence.\n"
    "\n"
    "utf8proc (Steven G. Johnson, Jiahao Chen, Tony Kelman, Jonas Fonseca and contributors), "
    "MIT License.\n"
    "\n"
    "GNU libiconv / glibc iconv, GNU Lesser General Public License.\n";

QLabel* AddLabel(QVBoxLayout* layout, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    layout->addWidget(label);
    return label;
}
} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(4);

    const TVersionInfo versionInfo;
    lblAppName = AddLabel(
        layout, QString::fromStdString("Quillmark " + FormatFileVersion(versionInfo.FixedInfo())),
        this);
    QFont bold = lblAppName->font();
    bold.setBold(true);
    lblAppName->setFont(bold);
    lblInfo = AddLabel(
        layout,
        "Linter for Turbo C++ / C++ Builder projects: TabOrder and spelling (DFM, source files)",
        this);
    lblBuildTimestamp = AddLabel(layout, QString::fromStdString("Built " + BuildTimestamp()), this);
    lblBuildType = AddLabel(layout, "RELEASE", this);
    lblCopyright = AddLabel(layout, "Copyright (c) The Quillmark developers", this);
    lblUrl = AddLabel(layout, AboutWebAddress, this);
    lblUrl->setStyleSheet("color: blue; text-decoration: underline;");
    lblUrl->setCursor(Qt::PointingHandCursor);
    lblUrl->installEventFilter(this);

    memoLicenses = new QPlainTextEdit(LicenceText, this);
    memoLicenses->setReadOnly(true);
    memoLicenses->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoLicenses->setMinimumSize(512, 190);
    layout->addWidget(memoLicenses, 1);

    btnOk = new QPushButton("OK", this);
    btnOk->setFixedSize(75, 25);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TfrmAbout::btnOkClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    setTabOrder(memoLicenses, btnOk);
    // Wide enough for the longest line in the user's font, and not resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmAbout::btnOkClick() {
    accept();
}

void TfrmAbout::lblUrlClick() {
    // A browser that cannot be started is not worth a message here.
    QDesktopServices::openUrl(QUrl(lblUrl->text()));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblUrl && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblUrlClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

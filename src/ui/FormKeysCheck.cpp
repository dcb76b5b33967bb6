/*
 * Presents the keyboard check as a form on the shared check base, with its own title and
 * information text and its switch read from AppSettings.
 */
#include "ui/FormKeysCheck.h"

#include "core/Settings.h"

#include <QLabel>

TfrmKeysCheck::TfrmKeysCheck(QWidget* parent) : TfrmCheckBase(parent) {
    setWindowTitle("Keyboard");
    FormCreate();
}

bool TfrmKeysCheck::CheckEnabled() const {
    return AppSettings.keys.enabled;
}

void TfrmKeysCheck::UpdateInfo() {
    lblInfo->setText("Access keys, labels' FocusControl, default and cancel buttons of every "
                     "form. Switch it off in Settings / Keyboard.");
}

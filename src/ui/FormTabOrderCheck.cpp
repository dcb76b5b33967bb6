#include "ui/FormTabOrderCheck.h"

#include "core/Settings.h"
#include "core/TextUtil.h"

#include <QLabel>

TfrmTabOrderCheck::TfrmTabOrderCheck(QWidget* parent) : TfrmCheckBase(parent) {
    setWindowTitle("TabOrder");
    FormCreate();
}

bool TfrmTabOrderCheck::CheckEnabled() const {
    return AppSettings.tabOrder.enabled;
}

void TfrmTabOrderCheck::UpdateInfo() {
    const int setting = AppSettings.tabOrder.mode;
    const char* mode = setting == 0   ? "rows (top to bottom, left to right)"
                       : setting == 1 ? "columns (left to right, top to bottom)"
                                      : "layout (blocks as a person reads them)";
    lblInfo->setText(QString::fromStdString(
        Format("Expected order: %s, tolerance %d px. Change in Settings / TabOrder.", mode,
               AppSettings.tabOrder.tolerance)));
}

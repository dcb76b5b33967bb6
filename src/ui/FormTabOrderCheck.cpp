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
    const char* mode = AppSettings.tabOrder.mode == 1 ? "columns (left to right, top to bottom)"
                                                      : "rows (top to bottom, left to right)";
    lblInfo->setText(QString::fromStdString(
        Format("Expected order: %s, tolerance %d px. Change in Settings / TabOrder.", mode,
               AppSettings.tabOrder.tolerance)));
}

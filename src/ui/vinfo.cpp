#include "ui/vinfo.h"

#include "core/TextUtil.h"

// cmake/Ui.cmake stamps both when it configures the build.
#if !defined(QM_FILE_VERSION) || !defined(QM_BUILD_TIME)
#error "QM_FILE_VERSION and QM_BUILD_TIME must be defined by the build"
#endif

TVersionInfo::TVersionInfo() {
    FFixedInfo.FileVersion = {QM_FILE_VERSION};
}

std::string FormatFileVersion(const TFixedFileInfo& info) {
    return Format("%d.%d.%d", info.FileVersion[0], info.FileVersion[1], info.FileVersion[2]);
}

std::string BuildTimestamp() {
    return QM_BUILD_TIME;
}

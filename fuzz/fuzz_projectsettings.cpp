// Any bytes as a project's .quillmark.json: read without a crash, the run's settings made from
// it, and no key refused for the project taken all the same.
#include "core/FileUtil.h"
#include "project/ProjectSettings.h"

#include <cstdlib>
#include <fstream>

namespace {
const std::string& Folder() {
    static const std::string folder = [] {
        std::string name = "/tmp/qm_fuzz_project.XXXXXX";
        if (!::mkdtemp(name.data()))
            std::abort();
        return name;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(Folder() + "/" + ProjectSettingsName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const TProjectSettings project = LoadProjectSettings(Folder(), "cp1252");
    if (!project.Found())
        __builtin_trap();
    TAppSettings user("/nonexistent/quillmark.cfg");
    user.general.editorCommand = "user's editor";
    const TAppSettings settings = WithProjectSettings(user, project);
    if (settings.general.editorCommand != "user's editor")
        __builtin_trap();
    MakeProjectCheckConfig(user, project);
    return 0;
}

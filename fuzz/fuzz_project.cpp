// Any bytes as a project file, read against a small folder of units.
#include "core/FileUtil.h"
#include "project/Collector.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const std::string& Folder() {
    static const std::string folder = [] {
        char path[] = "/tmp/qmfuzz.XXXXXX";
        if (!::mkdtemp(path))
            std::abort();
        const std::string root = path;
        ::mkdir((root + "/src").c_str(), 0755);
        for (const char* name :
             {"/Unit1.cpp", "/Unit1.h", "/Unit1.dfm", "/src/Main.cpp", "/src/Main.dfm", "/R&D.cpp"})
            std::ofstream(root + name) << "";
        return root;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string project = Folder() + "/P.cbproj";
    std::ofstream(project, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const TCollectOptions options{{"cpp", "h", "dfm"}, "cp1250"};
    for (const std::string& file : Collect(project, options).Files)
        if (!FileExists(file))
            __builtin_trap();
    return 0;
}

#include "cli/CommandLine.h"
#include "core/HeapTuning.h"

#include <string>
#include <vector>

#ifndef QM_NO_UI
#include "core/FileUtil.h"
#include "ui/WindowModule.h"

#include <cstdio>
#include <dlfcn.h>

namespace {
// The module stays loaded until the process ends: the toolkit does not expect to be unloaded.
int RunWindowModule(int argc, char** argv) {
    const std::string path = ExtractFileDir(ExecutablePath()) + "/" + WindowModuleFile;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry =
        module ? reinterpret_cast<TWindowModuleEntry>(dlsym(module, WindowModuleEntry)) : nullptr;
    if (!entry) {
        std::fprintf(stderr,
                     "quillmark: cannot open the window: %s\n"
                     "quillmark --check PATH works without it; see quillmark --help.\n",
                     dlerror());
        return 1;
    }
    return entry(argc, argv);
}
} // namespace
#endif

int main(int argc, char** argv) {
    // The command-line mode must never start the window toolkit.
    if (argc > 1 && IsCommandLineMode(argv[1])) {
        // The command line loads dictionaries on this thread.
        PrepareHeapForDictionaries();
        return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    }
#ifdef QM_NO_UI
    return RunCommandLine({"--check"});
#else
    return RunWindowModule(argc, argv);
#endif
}

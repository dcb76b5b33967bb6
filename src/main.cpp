#include "cli/CommandLine.h"
#include "core/HeapTuning.h"

#include <string>
#include <vector>

#ifndef QM_NO_UI
#include "ui/Main.h"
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
    return RunWindowMode(argc, argv);
#endif
}

#include "ui/WindowModule.h"

#include "ui/Main.h"

extern "C" int QuillmarkWindowMain(int argc, char** argv) {
    return RunWindowMode(argc, argv);
}

#pragma once

// The window mode is built as a module of its own that the program loads only to open its
// window, so that a command-line run never maps the toolkit's libraries. Qt-free: the program
// that loads the module includes this.

// The module's file, beside the executable.
inline constexpr char WindowModuleFile[] = "quillmark-window.so";
// Its one exported function: the window mode, as RunWindowMode.
inline constexpr char WindowModuleEntry[] = "QuillmarkWindowMain";
using TWindowModuleEntry = int (*)(int argc, char** argv);

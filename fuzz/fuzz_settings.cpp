// Any bytes as a settings file; what is loaded must survive a save and a second load unchanged.
#include "core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TAppSettings first("/nonexistent/quillmark.cfg");
    first.FromText(std::string(reinterpret_cast<const char*>(data), size));
    const std::string saved = first.ToText();
    TAppSettings second("/nonexistent/quillmark.cfg");
    second.FromText(saved);
    if (second.ToText() != saved)
        __builtin_trap();
    return 0;
}

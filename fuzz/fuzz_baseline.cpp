// Any bytes as a baseline: refused with EBaselineError or read, and what is read must be written
// and read back unchanged.
#include "cli/Baseline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBaseline first;
    try {
        first = TBaseline::FromText(std::string(reinterpret_cast<const char*>(data), size), "b");
    } catch (const EBaselineError&) {
        return 0;
    }
    const std::string written = first.Text();
    if (TBaseline::FromText(written, "b").Text() != written)
        __builtin_trap();
    return 0;
}

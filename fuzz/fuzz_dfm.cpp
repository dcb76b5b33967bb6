// Form text through the reader and the TabOrder check.
#include "checks/TabOrder.h"
#include "dfm/DfmParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)IsBinaryDfm(text);
    try {
        const auto root = ParseDfm(text);
        TTabOrderOptions options;
        options.Mode = size % 2 ? tomColumns : tomRows;
        options.Tolerance = static_cast<int>(size % 17) - 2;
        TFindingList findings;
        CheckTabOrder(*root, "f.dfm", options, findings);
    } catch (const EDfmParseError& e) {
        if (e.Line < 1)
            __builtin_trap();
    }
    return 0;
}

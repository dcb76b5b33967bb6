// C/C++ text through the source scanner with every option combination.
#include "checks/SrcScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TScanOptions options;
    options.CheckComments = flags & 1;
    options.CheckStrings = flags & 2;
    options.SkipCodeLikeComments = flags & 4;
    int lastLine = 0;
    ScanSource(text, options, [&](TTextKind, int64_t line, const std::string& fragment) {
        // Fragments come in text order, so their lines never go back, and are never longer than
        // the text they were cut from.
        if (line < lastLine || line < 1 || fragment.size() > text.size())
            __builtin_trap();
        lastLine = line;
    });
    (void)StripFormatting(text);
    (void)LooksLikeCode(text);
    return 0;
}

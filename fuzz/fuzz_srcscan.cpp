// C/C++ text through the source scanner with every option combination.
#include "spelling/SourceFragments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TScanOptions options;
    options.CheckComments = flags & 1;
    options.CheckStrings = flags & 2;
    options.SkipCodeLikeComments = flags & 4;
    int64_t lastLine = 0;
    ScanSource(
        text, options,
        [&](TTextKind kind, int64_t line, const std::string& fragment, std::string_view raw) {
            // Fragments come in text order, so their lines never go back, and are never
            // longer than the text they were cut from, which their raw form is part of.
            if (line < lastLine || line < 1 || fragment.size() > text.size())
                __builtin_trap();
            if (raw.data() < text.data() || raw.data() + raw.size() > text.data() + text.size())
                __builtin_trap();
            lastLine = line;
            // Every byte a literal keeps is found again where the source has it.
            for (size_t k = 0; kind == tkStringLiteral && k < fragment.size() && k < 64; ++k)
                if (fragment[k] != ' ' && raw[OffsetBeforeStripping(raw, k)] != fragment[k])
                    __builtin_trap();
        });
    (void)StripFormatting(text);
    (void)LooksLikeCode(text);
    return 0;
}

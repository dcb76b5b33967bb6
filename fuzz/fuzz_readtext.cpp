// Any bytes through the UTF-8 test and the code page conversion of the file reader.
#include "core/TextFile.h"
#include "core/TextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const codepages[] = {"cp1250", "cp1252",     "cp932",  "cp936",     "cp949",
                                            "cp950",  "iso-8859-2", "koi8-r", "macintosh", "ucs2le",
                                            "ucs2be", "ansi",       "utf8",   "bogus"};
    if (size == 0)
        return 0;
    const std::string codepage = codepages[data[0] % std::size(codepages)];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = DecodeText(bytes, codepage);
    // Whatever was converted is valid UTF-8; whatever was valid stays as it was, but for the
    // byte-order mark and lone CRs, which end lines as LFs.
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::string unchanged = bom ? bytes.substr(3) : bytes;
    for (size_t i = 0; i < unchanged.size(); ++i)
        if (unchanged[i] == '\r' && (i + 1 == unchanged.size() || unchanged[i + 1] != '\n'))
            unchanged[i] = '\n';
    if (IsValidUtf8(bytes) && text != unchanged)
        __builtin_trap();
    const bool converts = codepage != "utf8" && codepage != "bogus" && codepage != "ansi";
    if (converts && !IsValidUtf8(text))
        __builtin_trap();
    return 0;
}

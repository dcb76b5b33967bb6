// Text through the word rules, against a small dictionary.
#include "spelling/Words.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
const TLexicon& Lexicon() {
    static const TLexicon* lexicon = [] {
        char folder[] = "/tmp/qmfuzz.XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        std::ofstream(std::string(folder) + "/en.aff")
            << "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n";
        std::ofstream(std::string(folder) + "/en.dic") << "5\nthe\nquick\nbrown\nfox\nword\n";
        return new TLexicon(
            TDictionaryOptions{folder, {"en"}, {"Qt", "JSON"}, "", std::string(folder) + "/cache"});
    }();
    return *lexicon;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    TSpellOptions options;
    options.MinWordLength = data[0] % 5;
    options.SkipAllCaps = data[0] & 8;
    options.CamelCase = (data[0] & 16) ? ccSplit : ccSkip;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TWordSet unknown;
    CollectUnknownWords(text, options, Lexicon(), unknown);
    for (const std::string& word : unknown.Items())
        if (word.empty() || word.size() > text.size())
            __builtin_trap();
    return 0;
}

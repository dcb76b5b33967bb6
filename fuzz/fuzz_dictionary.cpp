// Arbitrary words asked of a compiled dictionary and of Hunspell: the answers must be the same.
// The dictionary has affixes with strips and conditions, a prefix, names, mixed and kept case, a
// forbidden word, a compound rule and a word Hunspell breaks at hyphens.
#include "spelling/CompiledDictionary.h"
#include "spelling/DictionaryCompiler.h"
#include "spelling/HunspellApi.h"

#include "core/FileUtil.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
struct TPair {
    std::unique_ptr<TCompiledDictionary> Compiled;
    std::unique_ptr<THunspell> Hunspell;
};

TPair& Dictionaries() {
    static TPair pair = [] {
        char folder[] = "/tmp/qmfuzzdict.XXXXXX";
        if (!::mkdtemp(folder) || !HunspellAvailable())
            std::abort();
        const std::string aff = std::string(folder) + "/xx.aff";
        const std::string dic = std::string(folder) + "/xx.dic";
        std::ofstream(aff)
            << "SET UTF-8\nKEEPCASE K\nFORBIDDENWORD F\nNEEDAFFIX N\n"
               "ICONV 1\nICONV ’ '\nCOMPOUNDMIN 1\nONLYINCOMPOUND c\n"
               "COMPOUNDRULE 1\nCOMPOUNDRULE n*t\n"
               "PFX U Y 1\nPFX U 0 re .\n"
               "SFX S Y 3\nSFX S y ies [^aeiou]y\nSFX S 0 s [aeiou]y\nSFX S 0 s [^y]\n"
               "SFX D Y 2\nSFX D 0 d e\nSFX D 0 ed [^e]\n"
               "SFX M Y 1\nSFX M 0 's .\n";
        std::ofstream(dic) << "14\ntry/SDU\nplay/SDUM\nstore/SDU\nParis/M\nNASA/M\niPhone/S\n"
                              "MHz/K\ncafé/S\nbus/F\nwell\nknown\nstar/N\n1/n\n1th/tc\n";
        const TCompilation compiled = CompileDictionary(aff, dic);
        const std::string words = std::string(folder) + "/xx.qmwords";
        WriteFileAtomic(words, compiled.Bytes);
        const std::uint64_t stamp = WordFormSourceStamp(aff, dic);
        auto forms = std::make_unique<TWordFormFile>(words, stamp, [] { return 0; });
        return TPair{std::make_unique<TCompiledDictionary>(std::move(forms), aff, dic, "xx"),
                     std::make_unique<THunspell>(aff, dic, "xx")};
    }();
    return pair;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 512)
        return 0;
    const std::string word(reinterpret_cast<const char*>(data), size);
    TPair& pair = Dictionaries();
    if (pair.Compiled->Knows(word) != pair.Hunspell->Spell(word))
        std::abort();
    return 0;
}

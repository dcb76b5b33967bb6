// Compiles a Hunspell dictionary into the word-form file the program looks words up in, for the
// dictionaries it is built with. Usage: quillmark-dictc AFF DIC OUT
#include "core/FileUtil.h"
#include "spelling/DictionaryCompiler.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillmark-dictc AFF DIC OUT\n");
        return 2;
    }
    try {
        const TCompilation compiled = CompileDictionary(argv[1], argv[2]);
        if (!compiled.Unsupported.empty()) {
            // The program then asks Hunspell about this dictionary, as it would without the file.
            std::fprintf(stderr, "quillmark-dictc: %s not compiled: it uses %s\n", argv[2],
                         compiled.Unsupported.c_str());
            return 0;
        }
        WriteFileAtomic(argv[3], compiled.Bytes);
        std::fprintf(stderr, "quillmark-dictc: %s: %zu of %zu spellings accepted, %zu bytes\n",
                     argv[3], compiled.Accepted, compiled.Candidates, compiled.Bytes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmark-dictc: %s\n", e.what());
        return 1;
    }
    return 0;
}

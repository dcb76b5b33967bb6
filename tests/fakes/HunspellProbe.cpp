// Runs the Hunspell binding in a process of its own, for the tests whose conditions are fixed
// when a process starts: which library the dynamic loader finds (LD_LIBRARY_PATH), the
// process-wide load attempt, and the folder of the executable.
//
//   hunspell_probe availability AFF DIC   prints the availability twice, then tries a dictionary
//   hunspell_probe dictfolder              prints DictionaryFolder()
//   hunspell_probe spell FOLDER LANGUAGE[,LANGUAGE...] COMMAND...
//       check:TEXT   ignore:WORD   suggest:MAX:WORD
//
// Each spell command is also written to QM_FAKE_HUNSPELL_LOG, between the lines the fake
// library writes there, so the log shows which dictionary calls each command caused.

#include "core/TextUtil.h"
#include "spelling/HunspellApi.h"
#include "spelling/Lexicon.h"
#include "spelling/Words.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void LogCommand(const std::string& command) {
    if (const char* path = std::getenv("QM_FAKE_HUNSPELL_LOG"))
        std::ofstream(path, std::ios::app) << "> " << command << '\n';
}

std::string Joined(const std::vector<std::string>& words) {
    std::string result;
    for (const std::string& word : words)
        result += (result.empty() ? "" : " ") + word;
    return result;
}

int Availability(const std::string& affPath, const std::string& dicPath) {
    std::cout << "available: " << HunspellAvailable() << '\n';
    std::cout << "available: " << HunspellAvailable() << '\n';
    try {
        THunspell dictionary(affPath, dicPath, "xx");
        std::cout << "created\n";
    } catch (const EHunspellError& e) {
        std::cout << "error: " << e.what() << '\n';
    }
    return 0;
}

bool RunSpellCommand(TLexicon& lexicon, const std::string& command) {
    LogCommand(command);
    const size_t colon = command.find(':');
    const std::string verb = command.substr(0, colon);
    const std::string argument = colon == std::string::npos ? "" : command.substr(colon + 1);
    if (verb == "check") {
        TWordSet unknown;
        CollectUnknownWords(argument, TSpellOptions(), lexicon, unknown);
        std::cout << "unknown: " << Joined(unknown.Items()) << '\n';
    } else if (verb == "ignore") {
        lexicon.AddWord(argument);
    } else if (verb == "suggest") {
        const size_t second = argument.find(':');
        std::vector<std::string> list;
        lexicon.Suggest(argument.substr(second + 1), list, std::stoi(argument.substr(0, second)));
        std::cout << "suggestions: " << Joined(list) << '\n';
    } else {
        std::cerr << "unknown command: " << command << '\n';
        return false;
    }
    return true;
}

// The languages are separated by commas.
int Spell(int argc, char** argv) {
    TDictionaryOptions options;
    options.Folder = argv[2];
    options.Languages = SplitString(argv[3], ',');
    options.CacheFolder = DefaultDictionaryCacheFolder();
    TLexicon lexicon(options);
    for (const std::string& error : lexicon.Errors())
        std::cout << "load error: " << error << '\n';
    std::cout << "dictionaries: " << lexicon.DictionaryCount() << '\n';
    for (int i = 4; i < argc; ++i)
        if (!RunSpellCommand(lexicon, argv[i]))
            return 2;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "availability" && argc == 4)
        return Availability(argv[2], argv[3]);
    if (mode == "dictfolder" && argc == 2) {
        std::cout << DictionaryFolder() << '\n';
        return 0;
    }
    if (mode == "spell" && argc >= 4)
        return Spell(argc, argv);
    std::cerr << "usage: hunspell_probe availability AFF DIC | dictfolder | spell FOLDER LANGUAGE "
                 "COMMAND...\n";
    return 2;
}

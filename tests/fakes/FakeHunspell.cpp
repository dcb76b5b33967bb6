// A stand-in for libhunspell that tests load in a child process through LD_LIBRARY_PATH. It
// knows the words of the .dic file (the part before any "/") and writes what it is asked to the
// file named by QM_FAKE_HUNSPELL_LOG, one line per event, so a test can see how often the
// binding loaded it and which words reached it. Built with QM_FAKE_HUNSPELL_INCOMPLETE, it lacks
// Hunspell_get_dic_encoding, like a library the binding must refuse.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

struct TFakeDictionary {
    std::set<std::string> Words;
};

void LogEvent(const std::string& event) {
    if (const char* path = std::getenv("QM_FAKE_HUNSPELL_LOG"))
        std::ofstream(path, std::ios::app) << event << '\n';
}

__attribute__((constructor)) void OnLoad() {
    LogEvent("load");
}
__attribute__((destructor)) void OnUnload() {
    LogEvent("unload");
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void* Hunspell_create(const char* /*affPath*/,
                                                             const char* dicPath) {
    std::ifstream in(dicPath);
    std::string line;
    if (!std::getline(in, line)) // not even a word count: a broken dictionary
        return nullptr;
    auto* dictionary = new TFakeDictionary;
    while (std::getline(in, line))
        dictionary->Words.insert(line.substr(0, line.find('/')));
    LogEvent("create");
    return dictionary;
}

__attribute__((visibility("default"))) void Hunspell_destroy(void* handle) {
    LogEvent("destroy");
    delete static_cast<TFakeDictionary*>(handle);
}

__attribute__((visibility("default"))) int Hunspell_spell(void* handle, const char* word) {
    LogEvent(std::string("spell ") + word);
    return static_cast<TFakeDictionary*>(handle)->Words.count(word) > 0 ? 1 : 0;
}

// Suggests the word itself with "s" appended.
__attribute__((visibility("default"))) int Hunspell_suggest(void* /*handle*/, char*** list,
                                                            const char* word) {
    *list = static_cast<char**>(std::malloc(sizeof(char*)));
    (*list)[0] = strdup((std::string(word) + "s").c_str());
    return 1;
}

__attribute__((visibility("default"))) void Hunspell_free_list(void* /*handle*/, char*** list,
                                                               int count) {
    LogEvent("free_list " + std::to_string(count));
    for (int i = 0; i < count; ++i)
        std::free((*list)[i]);
    std::free(*list);
    *list = nullptr;
}

#ifndef QM_FAKE_HUNSPELL_INCOMPLETE
__attribute__((visibility("default"))) char* Hunspell_get_dic_encoding(void* /*handle*/) {
    static char encoding[] = "UTF-8";
    return encoding;
}
#endif
}

/*
 * Answers questions about words from one THunspell, made at the first need and then kept, and
 * remembers each verdict under the word's exact spelling. Knows and Suggest hold FMutex for the
 * whole call, since even these const methods may create the dictionary.
 */
#include "spelling/HunspellDictionary.h"

THunspellDictionary::THunspellDictionary(std::string affPath, std::string dicPath,
                                         std::string language, bool loadNow)
    : FAffPath(std::move(affPath)), FDicPath(std::move(dicPath)), FLanguage(std::move(language)) {
    if (loadNow) {
        const std::lock_guard lock(FMutex);
        Loaded();
    }
}

THunspell& THunspellDictionary::Loaded() const {
    // When the THunspell constructor throws, FHunspell stays null, so the next question tries the
    // files again.
    if (!FHunspell)
        FHunspell = std::make_unique<THunspell>(FAffPath, FDicPath, FLanguage);
    return *FHunspell;
}

bool THunspellDictionary::Knows(std::string_view word) const {
    std::string key(word);
    const std::lock_guard lock(FMutex);
    if (const auto found = FVerdicts.find(key); found != FVerdicts.end())
        return found->second;
    const bool known = Loaded().Spell(key);
    FVerdicts.emplace(std::move(key), known);
    return known;
}

void THunspellDictionary::Suggest(const std::string& word, std::vector<std::string>& list,
                                  int maxCount) const {
    const std::lock_guard lock(FMutex);
    Loaded().Suggest(word, list, maxCount);
}

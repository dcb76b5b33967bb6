#include "spelling/CompiledDictionary.h"

TCompiledDictionary::TCompiledDictionary(std::unique_ptr<TWordFormFile> forms, std::string affPath,
                                         std::string dicPath, std::string language)
    : FForms(std::move(forms)), FLanguage(language),
      FHunspell(std::move(affPath), std::move(dicPath), std::move(language), false) {}

bool TCompiledDictionary::Knows(std::string_view word) const {
    switch (FForms->Lookup(word)) {
    case TWordVerdict::Known:
        return true;
    case TWordVerdict::Unknown:
        return false;
    case TWordVerdict::AskHunspell:
        break;
    }
    // Without Hunspell such a word is taken for unknown, as any word was before spelling could
    // do without it.
    try {
        return FHunspell.Knows(word);
    } catch (const EHunspellError&) {
        return false;
    }
}

void TCompiledDictionary::Suggest(const std::string& word, std::vector<std::string>& list,
                                  int maxCount) const {
    try {
        FHunspell.Suggest(word, list, maxCount);
    } catch (const EHunspellError&) {
        // No suggestions without Hunspell.
    }
}

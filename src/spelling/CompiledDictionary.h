#pragma once

#include "spelling/Dictionary.h"
#include "spelling/HunspellDictionary.h"
#include "spelling/WordFormFile.h"

#include <memory>

// A dictionary answered from its compiled word-form file, without a lock. The few words the file
// leaves to Hunspell (those holding digits, dots, hyphens and the like) and every suggestion are
// asked of Hunspell, which is loaded the first time one is.
class TCompiledDictionary : public TDictionary {
public:
    TCompiledDictionary(std::unique_ptr<TWordFormFile> forms, std::string affPath,
                        std::string dicPath, std::string language);

    bool Knows(std::string_view word) const override;
    void Suggest(const std::string& word, std::vector<std::string>& list,
                 int maxCount) const override;
    const std::string& Language() const override { return FLanguage; }

private:
    std::unique_ptr<TWordFormFile> FForms;
    std::string FLanguage;
    THunspellDictionary FHunspell;
};

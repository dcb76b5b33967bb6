#pragma once

#include "spelling/Dictionary.h"
#include "spelling/HunspellApi.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// A dictionary asked through Hunspell, which is not thread-safe: one thread at a time, behind a
// cache of the verdicts given. Hunspell parses the dictionary on the first question, so a
// compiled dictionary that keeps one of these for suggestions pays for it only when a
// suggestion is asked.
class THunspellDictionary : public TDictionary {
public:
    // With loadNow, the dictionary is parsed at once, raising EHunspellError as THunspell does.
    THunspellDictionary(std::string affPath, std::string dicPath, std::string language,
                        bool loadNow);

    bool Knows(std::string_view word) const override;
    void Suggest(const std::string& word, std::vector<std::string>& list,
                 int maxCount) const override;
    const std::string& Language() const override { return FLanguage; }

private:
    // Call with FMutex held.
    THunspell& Loaded() const;

    const std::string FAffPath;
    const std::string FDicPath;
    const std::string FLanguage;
    mutable std::mutex FMutex;
    mutable std::unique_ptr<THunspell> FHunspell;
    mutable std::unordered_map<std::string, bool> FVerdicts;
};

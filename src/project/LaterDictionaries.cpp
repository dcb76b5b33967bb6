/*
 * Loads further dictionaries into a separate speller on another thread, so the speller in use is
 * untouched until JoinInto hands them over.
 */
#include "project/LaterDictionaries.h"

#include "checks/SpellCheck.h"

#include <chrono>

void TLaterDictionaries::Start(const std::string& folder, std::vector<std::string> languages) {
    if (languages.empty())
        return;
    FLoad = std::async(std::launch::async, [folder, languages = std::move(languages)] {
        auto speller = std::make_unique<TSpellChecker>();
        speller->LoadDictionaries(folder, languages);
        return speller;
    });
}

bool TLaterDictionaries::Loading() const {
    return FLoad.valid() && FLoad.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::vector<std::string> TLaterDictionaries::JoinInto(TSpellChecker& speller) {
    if (!FLoad.valid())
        return {};
    // get() leaves the future without a state, so Started turns false and a second join returns
    // nothing.
    const std::unique_ptr<TSpellChecker> loaded = FLoad.get();
    std::vector<std::string> errors = loaded->Errors();
    speller.AddDictionariesOf(*loaded);
    return errors;
}

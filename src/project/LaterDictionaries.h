#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

class TSpellChecker;

// The dictionaries after the first of the languages, loaded on a thread of their own while a run
// already spells with the first: Hunspell takes about as long to load a dictionary as a run
// takes to spell a few hundred files. They join the speller when loaded.
class TLaterDictionaries {
public:
    // Starts loading each of languages from folder; with none, there is nothing to wait for.
    // Hunspell's dictionaries share tables that the first one made, so start only once one is
    // loaded.
    void Start(const std::string& folder, std::vector<std::string> languages);
    // Started and not loaded yet.
    bool Loading() const;
    // Waits for the load to end and hands the dictionaries to speller, after its own. Returns
    // what went wrong loading them, one message per language; nothing when none was started.
    std::vector<std::string> JoinInto(TSpellChecker& speller);
    // Whether a load was started and has not joined yet.
    bool Started() const { return FLoad.valid(); }

private:
    std::future<std::unique_ptr<TSpellChecker>> FLoad;
};

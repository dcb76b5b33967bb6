#pragma once

#include "spelling/Lexicon.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Keeps the lexicon of the last configuration asked for, so that a session that spells again
// with the same settings and dictionary files loads nothing. Safe to use from any thread.
class TLexiconCache {
public:
    // The lexicon of options: the one kept when the folder, languages, code page and dictionary
    // files are those it was loaded from and its ignore list, with the words added since, is
    // options.IgnoreWords; else a new one, kept from then on. reused says which. Raises
    // EInOutError as TLexicon does, keeping the lexicon it had.
    std::shared_ptr<TLexicon> Get(const TDictionaryOptions& options, bool& reused);
    // Nothing while no lexicon is kept.
    std::shared_ptr<TLexicon> Current() const;
    // Known to the kept lexicon, also to a run using it, and to those kept after it as long as
    // the word stays among the ignore words asked for.
    void AddWord(const std::string& word);

private:
    // The files a lexicon is read from, each as its size and time of change ("" when missing).
    static std::vector<std::string> FileStamps(const TDictionaryOptions& options);
    bool Fits(const TDictionaryOptions& options, const std::vector<std::string>& stamps) const;

    mutable std::mutex FMutex;
    std::shared_ptr<TLexicon> FLexicon;
    TDictionaryOptions FOptions;
    std::vector<std::string> FStamps;
};

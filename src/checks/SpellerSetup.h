#pragma once

#include <string>
#include <vector>

class TOtherLanguages;
class TSpellChecker;

// What the spell checker is loaded with.
struct TDictionaryOptions {
    // Holds <language>.aff/.dic for each language, the word list technical.txt and the
    // function words of other languages, function-words.txt.
    std::string Folder;
    std::vector<std::string> Languages;
    // Accepted in any letter case, beside the words of technical.txt.
    std::vector<std::string> IgnoreWords;
    // Code page of a word list that is not UTF-8.
    std::string FallbackCodepage;
};

// Loads the dictionaries and the ignore list (IgnoreWords plus the word list, where one
// exists); dictionary problems are kept in the checker's Errors(). Raises EInOutError when the
// word list exists but cannot be read.
void PrepareSpelling(const TDictionaryOptions& options, TSpellChecker& speller);

// Loads the function words of other languages, where the dictionary folder has them. Raises
// EInOutError when the file exists but cannot be read.
void LoadOtherLanguages(const TDictionaryOptions& options, TOtherLanguages& languages);

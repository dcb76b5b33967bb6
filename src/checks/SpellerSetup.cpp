#include "checks/SpellerSetup.h"

#include "checks/OtherLanguages.h"
#include "checks/SpellCheck.h"
#include "core/FileUtil.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"

namespace {
// One word a line; blank lines and lines starting with "#" are left out.
void AppendWordList(const std::string& fileName, const std::string& fallbackCodepage,
                    std::vector<std::string>& words) {
    for (const std::string& line : SplitString(ReadTextFile(fileName, fallbackCodepage), '\n')) {
        const std::string word = TrimControl(line);
        if (!word.empty() && word[0] != '#')
            words.push_back(word);
    }
}
} // namespace

void PrepareSpelling(const TDictionaryOptions& options, TSpellChecker& speller) {
    speller.LoadDictionaries(options.Folder, options.Languages);
    std::vector<std::string> ignoreList = options.IgnoreWords;
    const std::string wordList = IncludeTrailingSlash(options.Folder) + "technical.txt";
    if (FileExists(wordList))
        AppendWordList(wordList, options.FallbackCodepage, ignoreList);
    speller.SetIgnoreList(ignoreList);
}

void LoadOtherLanguages(const TDictionaryOptions& options, TOtherLanguages& languages) {
    const std::string fileName = IncludeTrailingSlash(options.Folder) + "function-words.txt";
    if (FileExists(fileName))
        languages.Load(ReadTextFile(fileName, options.FallbackCodepage));
}

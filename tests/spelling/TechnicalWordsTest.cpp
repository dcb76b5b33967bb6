/*
 * Checks dict/technical.txt of the source tree, which each test reads afresh through
 * TechnicalWords, leaving out empty lines and those starting with #. One test looks at the entries
 * alone; the other compares them with the system's en_US dictionary and is skipped where that is
 * not installed.
 */
#include "core/FileUtil.h"
#include "core/TextUtil.h"
#include "spelling/HunspellApi.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The shipped word list only earns its place with words the English dictionary lacks, and only
// with entries that the spell checker can ever look up.

namespace {

const std::string SystemDictionaryFolder = "/usr/share/hunspell";

std::vector<std::string> TechnicalWords() {
    std::vector<std::string> words;
    for (const std::string& line :
         SplitString(ReadWholeFile(QM_SOURCE_DIR "/dict/technical.txt"), '\n')) {
        const std::string word = TrimControl(line);
        if (!word.empty() && word[0] != '#')
            words.push_back(word);
    }
    return words;
}

bool IsPlainWord(const std::string& word) {
    // The bytes of a letter such as é fail here too, so an entry is ASCII throughout.
    for (const char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

TEST(TechnicalWords, AreDistinctPlainWords) {
    const std::vector<std::string> words = TechnicalWords();
    EXPECT_GT(words.size(), 300u);
    std::set<std::string> seen;
    for (const std::string& word : words) {
        EXPECT_TRUE(IsPlainWord(word))
            << word << ": words with digits or marks are never looked up";
        // Lower-cased before the insert, so two entries that differ only in case count as one
        // listed twice.
        EXPECT_TRUE(seen.insert(AsciiLower(word)).second) << word << " is listed twice";
    }
}

TEST(TechnicalWords, AreUnknownToEnglish) {
    if (!FileExists(SystemDictionaryFolder + "/en_US.dic"))
        GTEST_SKIP() << "en_US is not installed";
    THunspell english(SystemDictionaryFolder + "/en_US.aff", SystemDictionaryFolder + "/en_US.dic",
                      "en_US");
    // An entry fails only if both forms are known. A name that en_US accepts with its capital but
    // not in small letters may therefore be listed.
    for (const std::string& word : TechnicalWords())
        EXPECT_FALSE(english.Spell(word) && english.Spell(AsciiLower(word)))
            << word << " is known to en_US in every letter case";
}

} // namespace

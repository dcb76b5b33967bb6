/*
 * Asks a large set of spellings both of the compiled word file and of Hunspell and requires the
 * same verdict on each. The Add functions pour words into one std::set, so a spelling that several
 * sources yield is asked once. The test builds both checkers from one language's .aff and .dic,
 * fills the set, compares the verdicts and then limits how many words the compiled file may leave
 * to Hunspell.
 */
#include "spelling/CompiledDictionary.h"
#include "spelling/DictionarySource.h"
#include "spelling/HunspellApi.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

// The compiled dictionaries the build lays out must answer every word exactly as Hunspell does.
// Asked: every spelling the compiler considered (the word forms of the dictionary in each letter
// case, accepted or not), the words of the test fixtures, one-edit neighbours of a sample of the
// forms, and random strings.

namespace {

std::string DictionaryPath(const std::string& language, const std::string& extension) {
    return std::string(QM_BINARY_DIR) + "/dict/" + language + extension;
}

// Bytes from 0x80 up count as letters, so UTF-8 characters stay whole, curly quotes and dashes
// included. Digits and other ASCII characters split: "7th-rate" gives "th" and "rate".
void AddWordsOf(std::string_view text, std::set<std::string>& words) {
    std::string word;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'')) {
            word += c;
        } else if (!word.empty()) {
            words.insert(std::move(word));
            // A moved-from string has unspecified contents, so it must be cleared before the next
            // word grows in it.
            word.clear();
        }
    }
    if (!word.empty())
        words.insert(word);
}

void AddFixtureWords(std::set<std::string>& words) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(QM_SOURCE_DIR) + "/tests"))
        if (entry.is_regular_file() && entry.file_size() < (1 << 20))
            AddWordsOf(ReadTestFile(entry.path().string()), words);
}

// Edits bytes, not characters, so an edit inside a two-byte letter can yield malformed UTF-8, on
// which the verdicts must agree too. "cat" gets 112 insertions, 84 replacements, 3 deletions and 2
// swaps, before the set drops repeats.
void AddNeighbours(const std::string& word, std::set<std::string>& words) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzE'";
    // Runs one past the last byte so that a letter is appended too. The other edits are guarded
    // because substr(pos + 1) would throw there.
    for (size_t pos = 0; pos <= word.size(); ++pos) {
        for (const char c : letters) {
            words.insert(word.substr(0, pos) + c + word.substr(pos));
            if (pos < word.size())
                words.insert(word.substr(0, pos) + c + word.substr(pos + 1));
        }
        if (pos < word.size())
            words.insert(word.substr(0, pos) + word.substr(pos + 1));
        if (pos + 1 < word.size()) {
            std::string swapped = word;
            std::swap(swapped[pos], swapped[pos + 1]);
            words.insert(swapped);
        }
    }
}

void AddRandomStrings(std::set<std::string>& words) {
    static const std::vector<std::string> pieces = {
        "a", "e", "i", "o", "u", "s", "t", "n", "r", "l",   "c",    "d",  "h",  "m",  "A",  "S",
        "T", "'", "é", "ö", "É", "ß", "-", "1", ".", "ing", "tion", "ed", "ly", "un", "re", "’"};
    // The fixed seed and plain modulo give the same strings on every run, so a failure can be
    // repeated.
    std::mt19937 random(20261217);
    for (int i = 0; i < 30000; ++i) {
        std::string word;
        const int length = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < length; ++k)
            word += pieces[random() % pieces.size()];
        words.insert(word);
    }
}

class CompiledAgainstHunspell : public testing::TestWithParam<std::string> {};

TEST_P(CompiledAgainstHunspell, EveryVerdictIsHunspells) {
    const std::string language = GetParam();
    const std::string aff = DictionaryPath(language, ".aff");
    const std::string dic = DictionaryPath(language, ".dic");
    if (!std::filesystem::exists(dic))
        GTEST_SKIP() << "no " << language << " dictionary in the build";
    ASSERT_TRUE(HunspellAvailable());
    const std::string affText = ReadTestFile(aff);
    const std::string dicText = ReadTestFile(dic);
    // The build compiled the file from these very files: their stamps must vouch for it.
    auto forms = std::make_unique<TWordFormFile>(
        DictionaryPath(language, ".qmwords"), WordFormSourceStamp(aff, dic), [] {
            // ADD_FAILURE records the failure and goes on, so it can stand in a lambda that
            // returns a value, where an ASSERT macro could not.
            ADD_FAILURE() << "the compiled file's stamps differ from the dictionary's";
            return std::uint64_t(0);
        });
    // Taken before the move, which leaves forms null.
    const TWordFormFile* lookup = forms.get();
    const TCompiledDictionary compiled(std::move(forms), aff, dic, language);
    THunspell hunspell(aff, dic, language);

    std::set<std::string> words;
    std::vector<std::string> candidates;
    TDictionarySource(affText, dicText).ForEachCandidate([&](const std::string& form) {
        candidates.push_back(form);
    });
    words.insert(candidates.begin(), candidates.end());
    // Every 1009th form is enough, as each brings hundreds of neighbours: 100000 forms give 100
    // samples.
    for (size_t i = 0; i < candidates.size(); i += 1009)
        AddNeighbours(candidates[i], words);
    AddFixtureWords(words);
    AddRandomStrings(words);
    words.insert("");

    std::vector<std::string> wrong;
    size_t leftToHunspell = 0;
    for (const std::string& word : words) {
        // Adds 1 for AskHunspell. The limit below wants fewer than one word in fifty: of 300000
        // words, at most 5999.
        leftToHunspell += lookup->Lookup(word) == TWordVerdict::AskHunspell;
        if (compiled.Knows(word) != hunspell.Spell(word) && wrong.size() < 20)
            wrong.push_back(word);
    }
    EXPECT_TRUE(wrong.empty()) << "first of the words answered otherwise than by Hunspell: "
                               << testing::PrintToString(wrong);
    // The file answers nearly everything itself: Hunspell is the exception.
    EXPECT_LT(leftToHunspell * 50, words.size()) << leftToHunspell << " of " << words.size();
    EXPECT_GT(words.size(), candidates.size());
}

INSTANTIATE_TEST_SUITE_P(ShippedDictionaries, CompiledAgainstHunspell,
                         testing::Values("en_US", "en_GB"));

} // namespace

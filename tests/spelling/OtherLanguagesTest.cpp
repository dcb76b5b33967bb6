/*
 * Checks the recognition of texts written in a language other than English. Each parameterised
 * case loads the word file of the source tree into a fresh TOtherLanguages and asks it about one
 * sentence. A separate test loads text that holds no list and expects the object to be empty and
 * to answer no.
 */
#include "spelling/OtherLanguages.h"

#include "core/FileUtil.h"

#include <gtest/gtest.h>

namespace {

struct TLanguageCase {
    const char* Text;
    bool Other;
};

class OtherLanguagesCases : public testing::TestWithParam<TLanguageCase> {};

// The shipped lists, as a run loads them.
TEST_P(OtherLanguagesCases, ThreeFunctionWordsOfOneLanguageAndFewerOfEnglish) {
    TOtherLanguages languages;
    languages.Load(ReadWholeFile(QM_SOURCE_DIR "/dict/function-words.txt"));
    EXPECT_EQ(languages.IsOtherLanguage(GetParam().Text), GetParam().Other) << GetParam().Text;
}

// The false cases mix languages on purpose: "set the de van de value of the field and the rest"
// holds de, van and de, but also "the" three times, so the foreign words do not outnumber the
// English ones.
INSTANTIATE_TEST_SUITE_P(
    Comments, OtherLanguagesCases,
    testing::Values(TLanguageCase{"de waarde van de teller wordt hier opgehoogd", true},
                    TLanguageCase{"Der Zähler wird hier erhöht, wenn die Taste gedrückt ist", true},
                    TLanguageCase{"Le compteur est incrémenté dans la boucle", true},
                    TLanguageCase{"El contador se incrementa en el bucle", true},
                    TLanguageCase{"Il contatore della finestra è aggiornato", true},
                    TLanguageCase{"O contador não é atualizado para os botões", true},
                    TLanguageCase{"Licznik nie jest zwiększany przez pętlę", true},
                    TLanguageCase{"the counter is incremented in the loop", false},
                    TLanguageCase{"the de facto value of the field", false},
                    TLanguageCase{"set the de van de value of the field and the rest", false},
                    TLanguageCase{"", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(OtherLanguages, WithoutListsNothingIsAnotherLanguage) {
    TOtherLanguages languages;
    languages.Load("# only a comment\n\n");
    EXPECT_TRUE(languages.Empty());
    EXPECT_FALSE(languages.IsOtherLanguage("de van de het een"));
}

} // namespace

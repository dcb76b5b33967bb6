#include "core/Settings.h"
#include "project/Collector.h"
#include "project/Runner.h"

#include <gtest/gtest.h>

#include <set>

// The rules that keep code, machine tokens and project words out of the findings must not hide
// real mistakes: a small project plants common misspellings among every kind of such noise,
// and the run with the default settings and the shipped dictionaries reports exactly them.

namespace {

using TWords = std::multiset<std::string>;

const TWords Planted = {
    "recieve", "seperate", "occured", "definately", "accomodate", "untill", "wich", "begining",
    "beleive", "embarass", "commited", "enviroment", "existance", "goverment", "independant",
    "neccessary", "noticable", "occurence", "persistant", "posession", "publically", "Reccomend",
    "refered", "relevent", "succesful", "tommorow", "Truely", "wierd", "adress", "arguement",
    // Found twice: in a comment and in a form's hint.
    "recieve",
    // Capitalised inside a sentence like a name, yet one slip from a word.
    "Recieve", "Sequense"};

TWords FoundWords(const std::vector<std::string>& languages) {
    TCheckConfig config = MakeCheckConfig(TAppSettings("/nonexistent/quillmark.cfg"));
    config.DoTabOrder = false;
    config.Dictionaries.Folder = QM_BINARY_DIR "/dict";
    if (!languages.empty())
        config.Dictionaries.Languages = languages;
    const TCollection collection = Collect(QM_SOURCE_DIR "/tests/fixtures/recall", config.Collect);
    TCheckRunner runner(config);
    TWords words;
    TRunEvents events;
    events.OnRunFindings = [&](TFindingList& findings) {
        for (int i = 0; i < findings.Count(); ++i)
            ADD_FAILURE() << findings.Items(i).Message;
    };
    events.OnFile = [&](const std::string&, TFileReport& report) {
        for (int i = 0; i < report.Findings.Count(); ++i)
            words.insert(report.Findings.Items(i).Word);
    };
    runner.Run(collection.Files, 2, events);
    return words;
}

TEST(Recall, EveryPlantedMisspellingIsFoundAndNothingElse) {
    EXPECT_EQ(FoundWords({}), Planted);
}

TEST(Recall, BritishSpellingsAreKnownThroughTheSecondDictionary) {
    TWords expected = Planted;
    for (const char* british : {"colour", "behaviour", "initialise", "cancelled"})
        expected.insert(british);
    EXPECT_EQ(FoundWords({"en_US"}), expected);
}

} // namespace

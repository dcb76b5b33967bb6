#include "core/Settings.h"
#include "project/Collector.h"
#include "project/Runner.h"

#include <gtest/gtest.h>

#include <set>

// The rules that keep code, machine tokens and project words out of the findings must not hide
// real mistakes: a small project plants common misspellings among every kind of such noise,
// and the run with the default settings and the shipped dictionaries warns of exactly them.
// Other unknown words may be reported, as notes.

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
    "Recieve", "Sequense", "Refernce",
    // On a line that names code (p->count, f()).
    "acheive",
    // A habit of a file that never spells the word right.
    "retreive", "retreive",
    // Two known words (for wad, every time), yet misspellings.
    "forwad", "everytime",
    // A misspelled identifier (int Recieved) does not vouch for the comment.
    "Recieved",
    // A label of a value list.
    "Seperate"};

struct TFound {
    TWords Warnings;
    TWords Notes;
};

TFound FoundWords(const std::vector<std::string>& languages) {
    TCheckConfig config = MakeCheckConfig(TAppSettings("/nonexistent/quillmark.cfg"));
    config.DoTabOrder = false;
    config.Dictionaries.Folder = QM_BINARY_DIR "/dict";
    if (!languages.empty())
        config.Dictionaries.Languages = languages;
    const TCollection collection = Collect(QM_SOURCE_DIR "/tests/fixtures/recall", config.Collect);
    TCheckRunner runner(config);
    TFound found;
    TRunEvents events;
    events.OnRunFindings = [&](TFindingList& findings) {
        for (int i = 0; i < findings.Count(); ++i)
            ADD_FAILURE() << findings.Items(i).Message;
    };
    events.OnFile = [&](const std::string&, TFileReport& report) {
        for (int i = 0; i < report.Findings.Count(); ++i) {
            const TFinding& f = report.Findings.Items(i);
            (f.Severity == fsWarning ? found.Warnings : found.Notes).insert(f.Word);
        }
    };
    runner.Run(collection.Files, 2, events);
    return found;
}

TEST(Recall, EveryPlantedMisspellingIsAWarningAndNothingElse) {
    const TFound found = FoundWords({});
    EXPECT_EQ(found.Warnings, Planted);
    for (const std::string& word : found.Notes)
        EXPECT_FALSE(Planted.contains(word)) << word;
}

TEST(Recall, BritishSpellingsAreKnownThroughTheSecondDictionary) {
    const TFound found = FoundWords({"en_US"});
    for (const std::string& word : Planted)
        EXPECT_TRUE(found.Warnings.contains(word)) << word;
    for (const char* british : {"colour", "behaviour", "initialise", "cancelled"})
        EXPECT_TRUE(found.Warnings.contains(british) || found.Notes.contains(british)) << british;
}

} // namespace

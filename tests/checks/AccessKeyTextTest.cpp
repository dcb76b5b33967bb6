#include "checks/AccessKeyText.h"

#include <gtest/gtest.h>

namespace {

TEST(AccessKeyTextTest, KeyShownCaptionAndCandidatesOfACaption) {
    struct TCase {
        const char* Caption;
        const char* Key;
        const char* Shown;
        std::vector<std::string> Candidates;
    };
    const TCase cases[] = {
        {"&Open", "o", "Open", {"o", "p", "e", "n"}},
        {"Save &As...", "a", "Save As...", {"s", "a", "v", "e"}},
        {"R&&D", "", "R&D", {"r", "d"}},
        {"&&Save && &Quit", "q", "&Save & Quit", {"s", "a", "v", "e", "q", "u", "i", "t"}},
        {"&\xc3\x89t\xc3\xa9", "\xc3\xa9", "\xc3\x89t\xc3\xa9", {"\xc3\xa9", "t"}},
        {"&1 copy", "1", "1 copy", {"1", "c", "o", "p", "y"}},
        {"& Go", "", " Go", {"g", "o"}},
        {"Go &", "", "Go ", {"g", "o"}},
        {"&Open &Now", "o", "Open Now", {"o", "p", "e", "n", "w"}},
        {"", "", "", {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AccessKeyOf(c.Caption), c.Key) << c.Caption;
        EXPECT_EQ(ShownCaption(c.Caption), c.Shown) << c.Caption;
        EXPECT_EQ(KeyCandidates(c.Caption), c.Candidates) << c.Caption;
    }
}

TEST(AccessKeyTextTest, KeysAreNamedAsOnTheKeyboard) {
    EXPECT_EQ(KeyName("o"), "O");
    EXPECT_EQ(KeyName("1"), "1");
    EXPECT_EQ(KeyName("\xc3\xa9"), "\xc3\xa9");
}

} // namespace

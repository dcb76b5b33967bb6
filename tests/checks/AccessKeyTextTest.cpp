#include "checks/AccessKeyText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AccessKeyTextTest, KeyShownCaptionAndCandidatesOfACaption) {
    struct TCase {
        const char* Caption;
        char32_t Key;
        const char* Shown;
        std::u32string Candidates;
    };
    const TCase cases[] = {
        {"&Open", U'o', "Open", U"open"},
        {"Save &As...", U'a', "Save As...", U"save"},
        {"R&&D", 0, "R&D", U"rd"},
        {"&&Save && &Quit", U'q', "&Save & Quit", U"savequit"},
        {"&\xc3\x89t\xc3\xa9", U'\u00e9', "\xc3\x89t\xc3\xa9", U"\u00e9t"},
        {"&1 copy", U'1', "1 copy", U"1copy"},
        {"& Go", 0, " Go", U"go"},
        {"Go &", 0, "Go ", U"go"},
        {"&Open &Now", U'o', "Open Now", U"openw"},
        {"&\xff", 0, "\xff", U""},
        {"", 0, "", U""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AccessKeyOf(c.Caption), c.Key) << c.Caption;
        EXPECT_EQ(ShownCaption(c.Caption), c.Shown) << c.Caption;
        const std::vector<char32_t> candidates = KeyCandidates(c.Caption);
        EXPECT_EQ(std::u32string(candidates.begin(), candidates.end()), c.Candidates) << c.Caption;
    }
}

TEST(AccessKeyTextTest, KeysAreNamedAsOnTheKeyboard) {
    EXPECT_EQ(KeyName(U'o'), "O");
    EXPECT_EQ(KeyName(U'1'), "1");
    EXPECT_EQ(KeyName(U'\u00e9'), "\xc3\x89");
}

} // namespace

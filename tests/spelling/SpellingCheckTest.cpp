/*
 * Pins how ShownText flattens a text for display: blank ends are trimmed, CR and LF each become a
 * space, and more than 120 code points are cut.
 */
#include "spelling/SpellingCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(TextSpelling, ShownTextIsOneLineCutAfter120CodePoints) {
    std::string exact = "zzzz";
    for (int i = 0; i < 23; ++i)
        exact += " open";
    exact += "!";
    ASSERT_EQ(exact.size(), 120u);
    // The é makes 121 code points in 122 bytes, one over the limit; 117 kept plus three dots gives
    // 120 again.
    const std::string longer = exact + "\xC3\xA9";
    EXPECT_EQ(ShownText(exact), exact);
    EXPECT_EQ(ShownText("\r\n" + longer + "\r\n"), longer.substr(0, 117) + "...");
    EXPECT_EQ(ShownText("  one\r\ntwo\n"), "one  two");
}

} // namespace

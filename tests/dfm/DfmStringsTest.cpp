/*
 * Checks that the views TDfmStrings hands out keep their content while many more strings are
 * stored, that equal strings share one copy, and that typed room is aligned even after strings of
 * odd length.
 */
#include "dfm/DfmStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DfmStrings, KeptStringsStayIntactWhileManyMoreAreKept) {
    TDfmStrings strings;
    const std::vector<std::string> texts = {"",
                                            "a",
                                            "Left",
                                            std::string(255, 'x'),
                                            std::string(256, 'y'),
                                            std::string(20000, 'z'),
                                            std::string("nul\0inside", 10)};
    std::vector<std::string_view> kept;
    for (const std::string& text : texts)
        kept.push_back(strings.Keep(text));
    // Enough to fill many blocks and regrow the table of strings seen lately several times.
    for (int i = 0; i < 200000; ++i)
        strings.Keep("value " + std::to_string(i));
    // Compared only after all later strings are in, because storage that was moved or overwritten
    // on the way would show up only now.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(kept[i], texts[i]) << i;
}

TEST(DfmStrings, AStringMetAgainIsKeptOnce) {
    TDfmStrings strings;
    const std::string_view first = strings.Keep("TabOrder");
    strings.Keep("Caption");
    // Joined at run time, so an equal address can come only from matching the content, not from
    // two identical literals sharing storage.
    const std::string_view again = strings.Keep(std::string("Tab") + "Order");
    EXPECT_EQ(again.data(), first.data());
    EXPECT_NE(strings.Keep("TabOrders").data(), first.data());
}

TEST(DfmStrings, AllocatedRoomIsAlignedAfterOddStrings) {
    TDfmStrings strings;
    for (int i = 0; i < 1000; ++i) {
        // Lengths cycle through 1 to 7 bytes, never a multiple of 8, so the int64_t room cannot
        // simply start where the string ends.
        strings.Keep(std::string(static_cast<size_t>(i % 7 + 1), static_cast<char>('a' + i % 26)));
        auto* room = strings.Allocate<int64_t>(static_cast<size_t>(i % 3 + 1));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(room) % alignof(int64_t), 0u) << i;
        room[0] = i;
    }
}

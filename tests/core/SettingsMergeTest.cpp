#include "core/SettingsMerge.h"

#include <gtest/gtest.h>

namespace {
using TList = std::vector<std::string>;

struct TMergeCase {
    const char* Name;
    TList Loaded, Current, OnDisk, Expected;
};

class ListMerge : public testing::TestWithParam<TMergeCase> {};
class RecentMerge : public testing::TestWithParam<TMergeCase> {};
} // namespace

TEST_P(ListMerge, AppliesThisProgramsChangesToTheFile) {
    const TMergeCase& c = GetParam();
    EXPECT_EQ(MergeListChanges(c.Loaded, c.Current, c.OnDisk), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsMerge, ListMerge,
    testing::Values(
        TMergeCase{"NothingChangedAnywhere", {"a", "b"}, {"a", "b"}, {"a", "b"}, {"a", "b"}},
        TMergeCase{
            "AddedHereAndThere", {"a"}, {"a", "here"}, {"a", "there"}, {"a", "there", "here"}},
        TMergeCase{"RemovedHere", {"a", "b"}, {"b"}, {"a", "b", "there"}, {"b", "there"}},
        TMergeCase{"RemovedThereStaysRemoved", {"a", "b"}, {"a", "b"}, {"b"}, {"b"}},
        TMergeCase{"AddedOnBothSides", {}, {"x"}, {"x"}, {"x"}},
        TMergeCase{"FileGoneKeepsOurAdditionsOnly", {"a"}, {"a", "b"}, {}, {"b"}},
        TMergeCase{
            "ReorderedThereWhileUnchangedHere", {"a", "b"}, {"a", "b"}, {"b", "a"}, {"b", "a"}},
        TMergeCase{"ReorderedHereWhileUnchangedThere",
                   {"b", "a", "b"},
                   {"a", "b", "a"},
                   {"b", "a", "b"},
                   {"a", "b"}}),
    [](const testing::TestParamInfo<TMergeCase>& info) { return info.param.Name; });

TEST_P(RecentMerge, KeepsThisProgramsOrderNewestLast) {
    const TMergeCase& c = GetParam();
    EXPECT_EQ(MergeRecentChanges(c.Loaded, c.Current, c.OnDisk), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsMerge, RecentMerge,
    testing::Values(
        TMergeCase{"ReopenedHereMovesToTheEnd",
                   {"a", "b", "c"},
                   {"a", "c", "b"},
                   {"a", "b", "c"},
                   {"a", "c", "b"}},
        TMergeCase{"OpenedThereComesBeforeOurs",
                   {"a"},
                   {"a", "here"},
                   {"a", "there"},
                   {"there", "a", "here"}},
        TMergeCase{"ClearedHere", {"a", "b"}, {}, {"a", "b", "there"}, {"there"}},
        TMergeCase{"UsedThereWhileUnchangedHere",
                   {"a", "b"},
                   {"a", "b"},
                   {"b", "c", "a"},
                   {"b", "c", "a"}},
        TMergeCase{"ClearedThereWhileUnchangedHere", {"a", "b"}, {"a", "b"}, {}, {}},
        TMergeCase{"ClearedThereThenOpenedHere", {"a", "b"}, {"a", "b", "c"}, {}, {"c"}},
        TMergeCase{"RemovedThereReopenedHere", {"a", "b"}, {"b", "a"}, {"b"}, {"b", "a"}}),
    [](const testing::TestParamInfo<TMergeCase>& info) { return info.param.Name; });

#include "cli/Baseline.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

const TFindingIdentity Teh{"QM2002", "Main.cpp", "comment", "teh"};
const TFindingIdentity Adress{"QM2001", "Main.dfm", "btnSave.Hint", "adress"};

TEST(BaselineTest, MatchesByCountSoExtraCopiesAreNew) {
    TBaseline baseline({Teh, Teh, Adress});
    EXPECT_TRUE(baseline.Takes(Teh));
    EXPECT_TRUE(baseline.Takes(Teh));
    EXPECT_FALSE(baseline.Takes(Teh));
    EXPECT_FALSE(baseline.Takes({"QM2002", "Other.cpp", "comment", "teh"}));
    EXPECT_EQ(baseline.Taken(), 2);
    EXPECT_EQ(baseline.Untaken(), 1);
}

TEST(BaselineTest, ASavedBaselineLoadsAsItWas) {
    TTempDir dir;
    TBaseline({Adress, Teh, Teh}).Save(dir / "b.json");
    TBaseline loaded = TBaseline::Load(dir / "b.json");
    EXPECT_EQ(loaded.Untaken(), 3);
    EXPECT_TRUE(loaded.Takes(Adress));
    EXPECT_TRUE(loaded.Takes(Teh));
    EXPECT_TRUE(loaded.Takes(Teh));
    EXPECT_FALSE(loaded.Takes(Teh));
}

TEST(BaselineTest, WhatIsNoBaselineIsRefusedWithItsName) {
    TTempDir dir;
    for (const char* content :
         {"", "[]", "{\"findings\": []}", "{\"quillmarkBaseline\": 1}",
          "{\"quillmarkBaseline\": 1, \"findings\": [{\"code\": \"QM2002\"}]}",
          "{\"quillmarkBaseline\": 1, \"findings\": [{\"code\": \"A\", \"path\": \"\", "
          "\"context\": \"\", \"word\": \"\", \"count\": 0}]}"}) {
        WriteTestFile(dir / "b.json", content);
        try {
            TBaseline::Load(dir / "b.json");
            ADD_FAILURE() << content;
        } catch (const EBaselineError& e) {
            EXPECT_NE(std::string(e.what()).find(dir / "b.json"), std::string::npos);
        }
    }
    EXPECT_THROW(TBaseline::Load(dir / "missing.json"), EBaselineError);
}

} // namespace

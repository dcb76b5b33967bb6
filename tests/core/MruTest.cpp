#include "core/MRU.h"
#include "TestUtil.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
std::vector<std::string> Paths(int first, int last) {
    std::vector<std::string> paths;
    for (int i = first; i <= last; ++i)
        paths.push_back("/p/" + std::to_string(i));
    return paths;
}

TMru MruOf(const std::vector<std::string>& paths) {
    TMru mru;
    for (const std::string& path : paths)
        mru.Add(path);
    return mru;
}

using TStrings = std::vector<std::string>;
} // namespace

TEST(Mru, KeepsTheNewest21WithoutDuplicates) {
    EXPECT_EQ(MruOf(Paths(0, 24)).Items(), Paths(4, 24));

    TMru full = MruOf(Paths(0, 20));
    full.Add("/p/0");
    EXPECT_EQ(full.Count(), 21);
    EXPECT_EQ(full.Items().front(), "/p/1");
    EXPECT_EQ(full.Items().back(), "/p/0");

    TMru mru = MruOf({"/a", "/b", "/c"});
    mru.Add("/a");
    EXPECT_EQ(mru.Items(), (TStrings{"/b", "/c", "/a"}));
    mru.Add("/B");
    EXPECT_EQ(mru.Items(), (TStrings{"/b", "/c", "/a", "/B"}));
}

TEST(Mru, ReaddingOneOfItsOwnEntriesMovesIt) {
    TMru mru = MruOf({"/a", "/b", "/c"});
    mru.Add(mru.Items()[0]);
    EXPECT_EQ(mru.Items(), (TStrings{"/b", "/c", "/a"}));
}

TEST(Mru, LoadReplacesTheListOnlyFromAnArray) {
    TMru mru = MruOf({"/kept"});
    for (const char* notAnArray : {R"({"0": "/x"})", R"("/x")", "null", "3"}) {
        mru.LoadFromJson(nlohmann::ordered_json::parse(notAnArray));
        EXPECT_EQ(mru.Items(), TStrings{"/kept"}) << notAnArray;
    }

    mru.LoadFromJson(nlohmann::ordered_json::parse(R"(["/a", "/b", "/a", null, ["/c"], 7])"));
    EXPECT_EQ(mru.Items(), (TStrings{"/b", "/a", "7"}));

    mru.LoadFromJson(nlohmann::ordered_json::array());
    EXPECT_EQ(mru.Count(), 0);

    mru.LoadFromJson(Paths(1, 30));
    EXPECT_EQ(mru.Items(), Paths(10, 30));
}

TEST(Mru, SavesOldestFirst) {
    EXPECT_EQ(TMru().SaveToJson().dump(), "[]");
    EXPECT_EQ(MruOf({"/first.cbproj", "/second.cbproj"}).SaveToJson().dump(),
              R"(["/first.cbproj","/second.cbproj"])");
}

TEST(Mru, RemoveObsoleteKeepsExistingFilesAndFolders) {
    TTempDir dir;
    WriteTestFile(dir / "app.cbproj", "");
    std::filesystem::create_directory(dir / "src");
    TMru mru = MruOf({dir / "gone.cbproj", dir / "app.cbproj", dir / "src", dir / "gone", ""});
    mru.RemoveObsolete();
    EXPECT_EQ(mru.Items(), (TStrings{dir / "app.cbproj", dir / "src"}));
}

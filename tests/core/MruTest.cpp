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

// Keeps its items like a toolkit menu does: a click runs the handler stored in the item itself,
// so a handler that rebuilds the menu destroys itself while it runs.
class TFakeMenu : public IMenuBuilder {
public:
    struct TItem {
        std::string Caption;
        bool Enabled;
        std::function<void()> OnClick;
    };

    void ClearItems() override { Items.clear(); }
    void AddItem(const std::string& caption, bool enabled, std::function<void()> onClick) override {
        Items.push_back({caption, enabled, std::move(onClick)});
    }
    void AddSeparator() override { Items.push_back({"-", false, nullptr}); }

    // Captions top to bottom, disabled ones in parentheses.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const TItem& item : Items)
            shown.push_back(item.Enabled ? item.Caption : "(" + item.Caption + ")");
        return shown;
    }

    void Click(const std::string& caption) {
        for (TItem& item : Items)
            if (item.Caption == caption) {
                ASSERT_TRUE(item.Enabled);
                ASSERT_TRUE(item.OnClick);
                item.OnClick();
                return;
            }
        FAIL() << "no item " << caption;
    }

    std::vector<TItem> Items;
};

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

TEST(MruMenu, ShowsNewestFirstThenTheCommands) {
    TFakeMenu menu;
    menu.AddItem("left over", true, nullptr);

    TMru mru = MruOf({"/old", "/a&b", "/new"});
    mru.BuildMenu(&menu, nullptr);
    EXPECT_EQ(menu.Shown(),
              (TStrings{"/new", "/a&b", "/old", "(-)", "Remove obsolete entries", "Clear list"}));

    TMru empty;
    empty.BuildMenu(&menu, nullptr);
    EXPECT_EQ(menu.Shown(),
              (TStrings{"(- empty -)", "(-)", "Remove obsolete entries", "Clear list"}));
}

TEST(MruMenu, AnEntryThatReopensAndRebuildsGetsItsPathIntact) {
    TFakeMenu menu;
    TMru mru = MruOf({"/projects/one.cbproj", "/projects/two.cbproj"});
    TStrings opened;
    TMruClickEvent open = [&](const std::string& path) {
        // What the main window does: record the path as newest and rebuild the menu.
        mru.Add(path);
        mru.BuildMenu(&menu, open);
        opened.push_back(path);
    };
    mru.BuildMenu(&menu, open);

    menu.Click("/projects/one.cbproj");
    EXPECT_EQ(opened, TStrings{"/projects/one.cbproj"});
    EXPECT_EQ(menu.Shown().front(), "/projects/one.cbproj");

    menu.Click("/projects/two.cbproj");
    EXPECT_EQ(opened, (TStrings{"/projects/one.cbproj", "/projects/two.cbproj"}));
}

TEST(MruMenu, ClearListEmptiesTheListAndTheMenu) {
    TFakeMenu menu;
    TMru mru = MruOf({"/a", "/b"});
    mru.BuildMenu(&menu, nullptr);

    menu.Click("Clear list");
    EXPECT_EQ(mru.Count(), 0);
    EXPECT_EQ(menu.Shown(),
              (TStrings{"(- empty -)", "(-)", "Remove obsolete entries", "Clear list"}));
}

TEST(MruMenu, RemoveObsoleteKeepsFilesAndFoldersAndTheClickHandler) {
    TTempDir dir;
    WriteTestFile(dir / "app.cbproj", "");
    std::filesystem::create_directory(dir / "src");
    TFakeMenu menu;
    TMru mru = MruOf({dir / "gone.cbproj", dir / "app.cbproj", dir / "src", dir / "gone", ""});
    std::string clicked;
    mru.BuildMenu(&menu, [&](const std::string& path) { clicked = path; });

    menu.Click("Remove obsolete entries");
    EXPECT_EQ(mru.Items(), (TStrings{dir / "app.cbproj", dir / "src"}));
    EXPECT_EQ(menu.Shown(), (TStrings{dir / "src", dir / "app.cbproj", "(-)",
                                      "Remove obsolete entries", "Clear list"}));

    menu.Click(dir / "app.cbproj");
    EXPECT_EQ(clicked, dir / "app.cbproj");
}

#include "core/Findings.h"

#include <gtest/gtest.h>

TEST(FindingList, AddReturnsTheStoredFindingWithOnlyItsSixFieldsSet) {
    TFindingList list;
    TFinding& added = list.Add(fcSpelling, fsWarning, "/p/a.cpp", 12, "comment", "Unknown word");

    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(&list.Items(0), &added);
    EXPECT_EQ(added.Category, fcSpelling);
    EXPECT_EQ(added.Severity, fsWarning);
    EXPECT_EQ(added.FileName, "/p/a.cpp");
    EXPECT_EQ(added.Line, 12);
    EXPECT_EQ(added.Context, "comment");
    EXPECT_EQ(added.Message, "Unknown word");
    EXPECT_EQ(added.Word, "");
    EXPECT_EQ(added.Details, "");
}

// Check pages keep pointers to findings while the runner goes on adding.
TEST(FindingList, FindingsStayAtTheirAddressAndInInsertionOrder) {
    TFindingList list;
    TFinding* first = &list.Add(fcTabOrder, fsWarning, "/f.dfm", 1, "Form1", "first");
    first->Word = "kept";
    list.Add(fcFile, fsError, "/g.dfm", 0, "dfm", "middle");
    for (int i = 0; i < 1000; ++i)
        list.Add(fcTabOrder, fsInfo, "/f.dfm", i, "Form1", "more");

    ASSERT_EQ(list.Count(), 1002);
    EXPECT_EQ(&list.Items(0), first);
    EXPECT_EQ(list.Items(0).Word, "kept");
    EXPECT_EQ(list.Items(1).Category, fcFile);
    EXPECT_EQ(list.Items(1).Message, "middle");
    EXPECT_EQ(list.Items(2).Category, fcTabOrder);
    EXPECT_EQ(list.Items(1001).Line, 999);
}

// A long path held once per finding would cost more than the file's text.
TEST(FindingList, FindingsOfOneFileShareOneCopyOfItsName) {
    const std::string deep = "/p/" + std::string(4000, 'd') + "/a.cpp";
    TFindingList list;
    list.Add(fcSpelling, fsWarning, deep, 1, "comment", "one");
    list.Add(fcSpelling, fsWarning, deep, 2, "comment", "two");
    list.Add(fcSpelling, fsWarning, "/p/b.cpp", 1, "comment", "three");
    list.Add(fcSpelling, fsWarning, deep, 3, "comment", "four");
    const TFinding copy = list.Items(1);

    EXPECT_EQ(&list.Items(1).FileName.Str(), &list.Items(0).FileName.Str());
    EXPECT_EQ(&copy.FileName.Str(), &list.Items(0).FileName.Str());
    EXPECT_EQ(list.Items(2).FileName, "/p/b.cpp");
    EXPECT_EQ(list.Items(3).FileName.Str(), deep);
}

TEST(FindingList, ClearThenAddLeavesOnlyTheNewFinding) {
    TFindingList list;
    list.Add(fcTabOrder, fsWarning, "/a.dfm", 3, "Form1", "old");
    list.Add(fcTabOrder, fsWarning, "/a.dfm", 4, "Form1", "old");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);

    list.Add(fcFile, fsInfo, "/b.dfm", 0, "dfm", "new");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Message, "new");
}

TEST(FindingNames, DisplayNamesFollowTheEnumerationOrder) {
    EXPECT_EQ(CategoryNames[fcTabOrder], "TabOrder");
    EXPECT_EQ(CategoryNames[fcSpelling], "Spelling");
    EXPECT_EQ(CategoryNames[fcFile], "File");
    EXPECT_EQ(SeverityNames[fsInfo], "Info");
    EXPECT_EQ(SeverityNames[fsWarning], "Warning");
    EXPECT_EQ(SeverityNames[fsError], "Error");
}

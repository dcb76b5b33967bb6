#include "project/Collector.h"
#include "TestUtil.h"
#include "core/FileUtil.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class CollectTest : public ::testing::Test {
protected:
    std::vector<std::string> Collect(const std::string& path) {
        FCollection = ::Collect(path, FOptions);
        return FCollection.Files;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> result;
        for (int i = 0; i < FCollection.Findings.Count(); ++i)
            result.push_back(FCollection.Findings.Items(i).Message);
        return result;
    }

    TTempDir FDir;
    TCollectOptions FOptions{{"cpp", "h", "hpp", "c", "cc", "cxx", "dfm"}, "cp1250"};
    TCollection FCollection;
};

TEST_F(CollectTest, ProjectBringsFormsAlongInListedOrder) {
    WriteTestFile(FDir / "Unit1.cpp", "");
    WriteTestFile(FDir / "Unit1.h", "");
    WriteTestFile(FDir / "Unit1.dfm", "");
    WriteTestFile(FDir / "App.cbproj",
                  "<Project><ItemGroup><CppCompile Include=\"Unit1.cpp\">"
                  "<DependentOn>Unit1.h</DependentOn></CppCompile>"
                  "<FormResources Include=\"Unit1.dfm\"/></ItemGroup></Project>");
    EXPECT_EQ(Collect(FDir / "App.cbproj"),
              (std::vector<std::string>{FDir / "Unit1.cpp", FDir / "Unit1.dfm", FDir / "Unit1.h"}));
    EXPECT_EQ(FCollection.Findings.Count(), 0);
}

TEST_F(CollectTest, ProjectEntriesResolveWithoutRegardToCase) {
    WriteTestFile(FDir / "src/Unit1.cpp", "");
    WriteTestFile(FDir / "common/util.cpp", "");
    WriteTestFile(FDir / "proj/P.bpr", "<FILE FILENAME=\"..\\SRC\\UNIT1.CPP\" FORMNAME=\"\"/>\n"
                                       "<FILE FILENAME=\"../common/util.cpp\"/>");
    EXPECT_EQ(Collect(FDir / "proj/P.bpr"),
              (std::vector<std::string>{FDir / "src/Unit1.cpp", FDir / "common/util.cpp"}));
}

TEST_F(CollectTest, MissingEntriesBecomeFindingsEachTime) {
    fs::create_directories(FDir / "folder.cpp");
    WriteTestFile(FDir / "P.cbproj",
                  "<a Include=\"gone.cpp\"/><a Include=\"gone.cpp\"/><a Include=\"gone.cpp\"/>"
                  "<a Include=\"folder.cpp\"/>");
    EXPECT_TRUE(Collect(FDir / "P.cbproj").empty());
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"File listed in project not found: gone.cpp",
                                        "File listed in project not found: gone.cpp",
                                        "File listed in project not found: gone.cpp",
                                        "File listed in project not found: folder.cpp"}));
    const TFinding& f = FCollection.Findings.Items(0);
    EXPECT_EQ(f.Category, fcFile);
    EXPECT_EQ(f.Severity, fsWarning);
    EXPECT_EQ(f.FileName, FDir / "P.cbproj");
    EXPECT_EQ(f.Context, "project");
}

TEST_F(CollectTest, AdditionalFilesAreTakenWhateverTheirExtension) {
    for (const char* name : {"a.cpp", "b.cpp", "c.res"})
        WriteTestFile(FDir / name, "");
    WriteTestFile(FDir / "P.bpr", "<OPTIONS ADDITIONAL=\"a.cpp; b.cpp,,c.res\"/>");
    EXPECT_EQ(Collect(FDir / "P.bpr"),
              (std::vector<std::string>{FDir / "a.cpp", FDir / "b.cpp", FDir / "c.res"}));
    EXPECT_EQ(FCollection.Findings.Count(), 0);
}

TEST_F(CollectTest, XmlReferencesInNamesAreDecoded) {
    WriteTestFile(FDir / "R&D.cpp", "");
    WriteTestFile(FDir / "P.cbproj", "<a Include=\"R&amp;D.cpp\"/><a Include=\"R&#38;D.cpp\"/>");
    EXPECT_EQ(Collect(FDir / "P.cbproj"), (std::vector<std::string>{FDir / "R&D.cpp"}));
}

TEST_F(CollectTest, SingleFilesAndOtherFilesReadAsProjects) {
    WriteTestFile(FDir / "A.CPP", "");
    WriteTestFile(FDir / "inc.h", "");
    WriteTestFile(FDir / "x.hpp", "#include \"inc.h\"\n#include <vector>\n");
    EXPECT_EQ(Collect(FDir / "A.CPP"), (std::vector<std::string>{FDir / "A.CPP"}));
    EXPECT_EQ(Collect(FDir / "x.hpp"), (std::vector<std::string>{FDir / "inc.h"}));
    EXPECT_TRUE(Collect(FDir / "nothing-here").empty());
    EXPECT_EQ(FCollection.Findings.Count(), 0);
}

TEST_F(CollectTest, FolderScanSkipsBuildAndHiddenFolders) {
    for (const char* name : {"Win32/a.cpp", "debug/b.cpp", "RELEASE/c.cpp", "Backup/d.cpp",
                             ".git/e.cpp", "src/f.cpp", ".old.cpp", "g.txt", "h.DFM"})
        WriteTestFile(FDir / name, "");
    auto files = Collect(FDir.Path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{FDir / ".old.cpp", FDir / "h.DFM", FDir / "src/f.cpp"}));
}

TEST_F(CollectTest, WithoutDfmInTheExtensionsNoFormsComeAlong) {
    FOptions.Extensions = {"cpp", "h"};
    WriteTestFile(FDir / "U.cpp", "");
    WriteTestFile(FDir / "U.dfm", "");
    WriteTestFile(FDir / "Other.dfm", "");
    WriteTestFile(FDir / "P.cbproj", "<a Include=\"U.cpp\"/><a Include=\"Other.dfm\"/>");
    EXPECT_EQ(Collect(FDir.Path()), (std::vector<std::string>{FDir / "U.cpp"}));
    EXPECT_EQ(Collect(FDir / "P.cbproj"),
              (std::vector<std::string>{FDir / "U.cpp", FDir / "Other.dfm"}));
}

TEST_F(CollectTest, LinkCyclesEndAndLinkedFoldersAreScannedOnce) {
    WriteTestFile(FDir / "a/x.cpp", "");
    fs::create_directory_symlink("..", FDir / "a/up");
    fs::create_directory_symlink(FDir / "a", FDir / "again");
    const auto files = Collect(FDir.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0] == FDir / "a/x.cpp" || files[0] == FDir / "again/x.cpp");
}

TEST_F(CollectTest, ProjectFilesThatAreNotXmlGiveWhatTheyName) {
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919) % 251);
    WriteTestFile(FDir / "a.cpp", "");
    WriteTestFile(FDir / "G.cbproj", garbage + "\xFF\xFE\"a.cpp\"\x80<" + garbage);
    WriteTestFile(FDir / "E.cbproj", "");
    WriteTestFile(FDir / "B.bpr", "\xEF\xBB\xBF");
    EXPECT_EQ(Collect(FDir / "G.cbproj"), (std::vector<std::string>{FDir / "a.cpp"}));
    EXPECT_TRUE(Collect(FDir / "E.cbproj").empty());
    EXPECT_TRUE(Collect(FDir / "B.bpr").empty());
}

TEST_F(CollectTest, UnreadableProjectFileRaises) {
    ASSERT_EQ(::mkfifo((FDir / "P.cbproj").c_str(), 0644), 0);
    EXPECT_THROW(Collect(FDir / "P.cbproj"), EInOutError);
}

} // namespace

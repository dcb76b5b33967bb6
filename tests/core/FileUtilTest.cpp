#include "core/FileUtil.h"
#include "TestUtil.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// Sets HOME for one test and puts the old value back.
class THomeOverride {
public:
    explicit THomeOverride(const char* value) {
        if (const char* old = std::getenv("HOME"))
            FOld = old;
        if (value)
            ::setenv("HOME", value, 1);
        else
            ::unsetenv("HOME");
    }
    ~THomeOverride() {
        if (FOld)
            ::setenv("HOME", FOld->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    THomeOverride(const THomeOverride&) = delete;
    THomeOverride& operator=(const THomeOverride&) = delete;

private:
    std::optional<std::string> FOld;
};

size_t EntriesIn(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}
} // namespace

TEST(FileUtil, PathPartsComeFromTheLastSlashAndTheNamesLastDot) {
    struct TCase {
        const char* Path;
        const char* Dir;
        const char* Name;
        const char* Ext;
    };
    for (const TCase& c : {TCase{"/src/proj/Unit1.dfm", "/src/proj", "Unit1.dfm", ".dfm"},
                           TCase{"/src/my.proj/Makefile", "/src/my.proj", "Makefile", ""},
                           TCase{"/src/a.tar.gz", "/src", "a.tar.gz", ".gz"},
                           TCase{"/src/.hidden", "/src", ".hidden", ""},
                           TCase{"/src/.hidden.bak", "/src", ".hidden.bak", ".bak"},
                           TCase{"/x", "/", "x", ""}, TCase{"name.cpp", "", "name.cpp", ".cpp"},
                           TCase{"/src/", "/src", "", ""}, TCase{"", "", "", ""}}) {
        EXPECT_EQ(ExtractFileDir(c.Path), c.Dir) << c.Path;
        EXPECT_EQ(ExtractFileName(c.Path), c.Name) << c.Path;
        EXPECT_EQ(ExtractFileExt(c.Path), c.Ext) << c.Path;
    }
    EXPECT_EQ(IncludeTrailingSlash("/src"), "/src/");
    EXPECT_EQ(IncludeTrailingSlash("/src/"), "/src/");
    EXPECT_EQ(IncludeTrailingSlash(""), "/");
}

TEST(FileUtil, ExpandPathMakesAbsoluteNormalisedPaths) {
    const THomeOverride home("/home/user");
    const std::string cwd = CurrentDir();
    EXPECT_EQ(cwd, fs::current_path().string());
    const std::string base = cwd == "/" ? "" : cwd;

    EXPECT_EQ(ExpandPath("/a//b/./c/../d/"), "/a/b/d");
    EXPECT_EQ(ExpandPath("/../.."), "/");
    EXPECT_EQ(ExpandPath("~"), "/home/user");
    EXPECT_EQ(ExpandPath("~/proj/../x.cbproj"), "/home/user/x.cbproj");
    EXPECT_EQ(ExpandPath("~other/x"), base + "/~other/x");
    EXPECT_EQ(ExpandPath("sub/./x.cpp"), base + "/sub/x.cpp");
    EXPECT_EQ(ExpandPath(""), cwd);
    EXPECT_EQ(ExpandPath("a\\b"), base + "/a\\b");
    EXPECT_EQ(ExpandPath("\\src\\a\\..\\b.cpp", true), "/src/b.cpp");
}

TEST(FileUtil, ExistenceTestsTellFilesFromFolders) {
    TTempDir dir;
    WriteTestFile(dir / "file.txt", "x");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "file.txt", dir / "link");
    fs::create_symlink(dir / "missing", dir / "dangling");

    struct TCase {
        std::string Path;
        bool Exists, File, Dir;
    };
    for (const TCase& c :
         {TCase{dir / "file.txt", true, true, false}, TCase{dir / "folder", true, false, true},
          TCase{dir / "link", true, true, false}, TCase{dir / "dangling", false, false, false},
          TCase{dir / "missing", false, false, false}, TCase{"", false, false, false}}) {
        EXPECT_EQ(PathExists(c.Path), c.Exists) << c.Path;
        EXPECT_EQ(FileExists(c.Path), c.File) << c.Path;
        EXPECT_EQ(DirExists(c.Path), c.Dir) << c.Path;
    }
}

TEST(FileUtil, ReadWholeFileReadsEveryByte) {
    TTempDir dir;
    std::string content(200000, 'a');
    content[7] = '\0';
    content.back() = '\xFF';
    WriteTestFile(dir / "big.bin", content);
    EXPECT_EQ(ReadWholeFile(dir / "big.bin"), content);
    WriteTestFile(dir / "empty", "");
    EXPECT_EQ(ReadWholeFile(dir / "empty"), "");
}

TEST(FileUtil, ReadWholeFileRefusesWhatIsNotARegularFile) {
    TTempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::string& path : {dir / "missing", dir.Path(), dir / "fifo"}) {
        try {
            ReadWholeFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(FileUtil, WriteFileAtomicCreatesAndReplacesWithoutLeftovers) {
    TTempDir dir;
    WriteFileAtomic(dir / "a.cfg", "first");
    EXPECT_EQ(ReadTestFile(dir / "a.cfg"), "first");
    WriteFileAtomic(dir / "a.cfg", std::string("x\0y", 3));
    EXPECT_EQ(ReadTestFile(dir / "a.cfg"), std::string("x\0y", 3));
    WriteFileAtomic(dir / "a.cfg", "");
    EXPECT_EQ(ReadTestFile(dir / "a.cfg"), "");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    struct stat st {};
    ASSERT_EQ(::stat((dir / "a.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(FileUtil, WriteFileAtomicWritesThroughLinksAndKeepsTheMode) {
    TTempDir dir;
    WriteTestFile(dir / "real/a.cfg", "old");
    ASSERT_EQ(::chmod((dir / "real/a.cfg").c_str(), 0640), 0);
    fs::create_symlink("real/a.cfg", dir / "link.cfg");
    fs::create_symlink("link.cfg", dir / "link-to-link.cfg");
    WriteFileAtomic(dir / "link-to-link.cfg", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.cfg"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-link.cfg"));
    EXPECT_EQ(ReadTestFile(dir / "real/a.cfg"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "real/a.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A link whose target does not exist yet makes the target.
    fs::create_symlink(dir / "real/b.cfg", dir / "dangling.cfg");
    WriteFileAtomic(dir / "dangling.cfg", "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.cfg"));
    EXPECT_EQ(ReadTestFile(dir / "real/b.cfg"), "made");
}

TEST(FileUtil, WriteFileAtomicFailuresRaiseAndCleanUp) {
    TTempDir dir;
    EXPECT_THROW(WriteFileAtomic(dir / "missing/a.cfg", "x"), EInOutError);

    fs::create_directory(dir / "folder");
    WriteTestFile(dir / "folder/inside", "kept");
    EXPECT_THROW(WriteFileAtomic(dir / "folder", "x"), EInOutError);
    EXPECT_EQ(ReadTestFile(dir / "folder/inside"), "kept");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(FileUtil, ExecutablePathIsThisTestProgram) {
    const std::string path = ExecutablePath();
    EXPECT_EQ(path, fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(ExtractFileName(path), "core_tests");
}

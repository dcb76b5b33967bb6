#include "spelling/DictionaryCompiler.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// What is fixed when a process starts (the library the loader finds, the one load attempt, the
// executable's folder) is tested in child processes running hunspell_probe, with a fake
// libhunspell first on LD_LIBRARY_PATH. The fake logs its loading and every call it gets.

namespace fs = std::filesystem;

namespace {

const std::string CompleteLibraryDir = QM_FAKE_HUNSPELL_DIR;
const std::string IncompleteLibraryDir = QM_FAKE_HUNSPELL_INCOMPLETE_DIR;
const std::string LibraryFile = "libhunspell-1.7.so.0";

class HunspellProbe : public testing::Test {
protected:
    void SetUp() override {
        WriteTestFile(FDir / "dict/xx.aff", "SET UTF-8\n");
        WriteTestFile(FDir / "dict/xx.dic", "2\ncat\ndog\n");
    }

    // The probe's standard output; FLog gets what the fake library and the probe logged.
    std::string Run(const std::string& libraryDir, const std::vector<std::string>& args) {
        const std::string logPath = FDir / "log";
        fs::remove(logPath);
        std::vector<std::string> envArgs = {"LD_LIBRARY_PATH=" + libraryDir,
                                            "QM_FAKE_HUNSPELL_LOG=" + logPath, QM_HUNSPELL_PROBE};
        envArgs.insert(envArgs.end(), args.begin(), args.end());
        const TProcessResult result = RunProcess("/usr/bin/env", envArgs);
        EXPECT_EQ(result.ExitCode, 0) << result.Stderr;
        FLog = ReadTestFile(logPath);
        return result.Stdout;
    }

    std::string Availability(const std::string& libraryDir) {
        return Run(libraryDir, {"availability", FDir / "dict/xx.aff", FDir / "dict/xx.dic"});
    }

    TTempDir FDir;
    std::string FLog;
};

TEST_F(HunspellProbe, IncompleteLibraryIsUnloadedAndNeverRetried) {
    EXPECT_EQ(Availability(IncompleteLibraryDir),
              "available: 0\navailable: 0\nerror: libhunspell not found\n");
    EXPECT_EQ(FLog, "load\nunload\n");
}

TEST_F(HunspellProbe, NoOtherLibraryNameIsTriedAfterAnIncompleteOne) {
    // libhunspell.so, later in the list of names, would be a complete library.
    const std::string libraryDir = FDir / "lib";
    fs::create_directories(libraryDir);
    fs::create_symlink(IncompleteLibraryDir + "/" + LibraryFile, libraryDir + "/" + LibraryFile);
    fs::create_symlink(CompleteLibraryDir + "/" + LibraryFile, libraryDir + "/libhunspell.so");
    EXPECT_EQ(Availability(libraryDir),
              "available: 0\navailable: 0\nerror: libhunspell not found\n");
    EXPECT_EQ(FLog, "load\nunload\n");
}

TEST_F(HunspellProbe, DictionaryTheLibraryRejectsCannotBeLoaded) {
    WriteTestFile(FDir / "dict/xx.dic", "");
    EXPECT_EQ(Availability(CompleteLibraryDir),
              "available: 1\navailable: 1\nerror: Cannot load dictionary: " +
                  (FDir / "dict/xx.dic") + "\n");
    EXPECT_EQ(FLog, "load\nunload\n");
}

// However many languages fail for it, a missing library is one problem.
TEST_F(HunspellProbe, LexiconWithoutLibraryHasOneErrorAndNoDictionary) {
    WriteTestFile(FDir / "dict/yy.aff", "SET UTF-8\n");
    WriteTestFile(FDir / "dict/yy.dic", "1\nbird\n");
    EXPECT_EQ(Run(IncompleteLibraryDir, {"spell", FDir / "dict", "xx,yy"}),
              "load error: libhunspell not found (install package libhunspell-1.7-0 or "
              "similar)\ndictionaries: 0\n");
}

// With its compiled file beside it, a dictionary spells without the library, which is never
// even loaded: words with digits or hyphens, suggestions and compiling are what need it.
TEST_F(HunspellProbe, CompiledDictionarySpellsWithoutLoadingTheLibrary) {
    const TCompilation compiled = CompileDictionary(FDir / "dict/xx.aff", FDir / "dict/xx.dic");
    WriteTestFile(FDir / "dict/xx.qmwords", compiled.Bytes);
    EXPECT_EQ(Run(IncompleteLibraryDir, {"spell", FDir / "dict", "xx", "check:cat cot Dog DOG"}),
              "dictionaries: 1\nunknown: cot\n");
    EXPECT_EQ(FLog, "> check:cat cot Dog DOG\n");
}

// A word added to a loaded lexicon is known at once, in any letter case; suggestions come from
// the dictionary as asked.
TEST_F(HunspellProbe, LexiconKnowsAddedWordsAtOnce) {
    const std::string output = Run(
        CompleteLibraryDir, {"spell", FDir / "dict", "xx", "check:teh cat teh cat Teh",
                             "ignore:TEH", "check:cat teh Teh", "suggest:0:cat", "suggest:1:cat"});
    EXPECT_EQ(output, "dictionaries: 1\n"
                      "unknown: teh\n"
                      "unknown: \n"
                      "suggestions: \n"
                      "suggestions: cats\n");
}

TEST_F(HunspellProbe, DictionaryFolderIsBesideTheExecutableElseInTheCurrentFolder) {
    const fs::path binDir = fs::canonical(FDir.Path()) / "bin";
    const fs::path workDir = fs::canonical(FDir.Path()) / "work";
    fs::create_directories(binDir);
    fs::create_directories(workDir);
    const fs::path probe = binDir / "hunspell_probe";
    fs::copy_file(QM_HUNSPELL_PROBE, probe);

    TProcessResult result = RunProcess(probe, {"dictfolder"}, workDir);
    EXPECT_EQ(result.Stdout, (workDir / "dict").string() + "\n");

    fs::create_directories(binDir / "dict");
    result = RunProcess(probe, {"dictfolder"}, workDir);
    EXPECT_EQ(result.Stdout, (binDir / "dict").string() + "\n");
}

} // namespace

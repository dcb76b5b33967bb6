/*
 * Runs small dictionaries through their whole life in the cache: compiled on first use, found
 * again, refused when stale or damaged, and replaced. The fixture writes an .aff and a .dic into a
 * temporary folder; Open takes the full route through OpenDictionary, while Request serves the
 * tests that call FindWordForms or CompileWordForms directly. The notes tell which path was taken,
 * and an empty list means that a compiled file was found without trouble. The tests therefore
 * clear them before each run they judge separately.
 */
#include "spelling/DictionaryCache.h"
#include "spelling/Dictionary.h"
#include "spelling/DictionaryCompiler.h"
#include "spelling/HunspellApi.h"

#include "TestUtil.h"
#include "core/FileUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

// A dictionary the program was not shipped with is compiled into the cache on first use, and
// the cache is never trusted blindly. These tests compile small dictionaries with the system's
// Hunspell.

namespace {

// Suffix S strips nothing and adds "s" to any word, so lantern/S also stands for "lanterns". K
// marks words that are valid only in the letter case written.
constexpr const char* Aff = "SET UTF-8\nKEEPCASE K\nSFX S Y 1\nSFX S 0 s .\n";
constexpr const char* Dic = "4\nlantern/S\nParis\niPhone\nMHz/K\n";

bool Contains(const std::vector<std::string>& notes, const std::string& part) {
    return std::any_of(notes.begin(), notes.end(), [&](const std::string& note) {
        return note.find(part) != std::string::npos;
    });
}

class DictionaryCacheTest : public testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own for Hunspell.
    void SetUp() override {
        if (!HunspellAvailable())
            GTEST_SKIP() << "libhunspell is not installed";
        WriteTestFile(FDir / "dict/xx.aff", Aff);
        WriteTestFile(FDir / "dict/xx.dic", Dic);
    }

    // Takes the stamp anew on each call, so a request made before a dictionary file changes still
    // carries the old stamp.
    TWordFormRequest Request() {
        TWordFormRequest request;
        request.Folder = FDir / "dict";
        request.CacheFolder = FDir / "cache";
        request.Language = "xx";
        request.AffPath = request.Folder + "/xx.aff";
        request.DicPath = request.Folder + "/xx.dic";
        request.SourceStamp = WordFormSourceStamp(request.AffPath, request.DicPath);
        // Captures a copy of the request, because the local one is gone when the key is asked for.
        // The paths must be set before this line, or the copy would lack them. The files are read
        // only when the function is called.
        request.SourceKey = [request] {
            return WordFormSourceKey(ReadWholeFile(request.AffPath),
                                     ReadWholeFile(request.DicPath));
        };
        return request;
    }

    // Expects no error but may still return null, so callers check the pointer where they need it.
    std::unique_ptr<TDictionary> Open(std::vector<std::string>& notes) {
        std::string error;
        auto dictionary = OpenDictionary({FDir / "dict", FDir / "cache"}, "xx", error, notes);
        EXPECT_EQ(error, "");
        return dictionary;
    }

    TTempDir FDir;
};

TEST_F(DictionaryCacheTest, CompiledOnFirstUseThenFound) {
    std::vector<std::string> notes;
    auto first = Open(notes);
    ASSERT_TRUE(first);
    EXPECT_TRUE(Contains(notes, "Compiled dictionary xx into " + CachedWordFormPath(Request())));
    EXPECT_TRUE(std::filesystem::exists(CachedWordFormPath(Request())));
    // Letter case as Hunspell has it: capitals of any word, a keep-case word only as written.
    THunspell hunspell(FDir / "dict/xx.aff", FDir / "dict/xx.dic", "xx");
    // The expected verdicts come from Hunspell itself rather than from a table, so the test holds
    // to whatever the installed library says about each letter case.
    for (const char* word : {"lantern", "Lanterns", "LANTERNS", "lanterns", "paris", "Paris",
                             "PARIS", "iPhone", "IPHONE", "Iphone", "MHz", "MHZ", "mhz", "lanter"})
        EXPECT_EQ(first->Knows(word), hunspell.Spell(word)) << word;
    notes.clear();
    EXPECT_TRUE(Open(notes));
    // The streamed text is evaluated only when the expectation fails, that is, when notes has a
    // first element to show.
    EXPECT_TRUE(notes.empty()) << notes.front();
}

TEST_F(DictionaryCacheTest, ChangedDictionaryIsCompiledAgain) {
    std::vector<std::string> notes;
    ASSERT_TRUE(Open(notes));
    // Adds a fifth word. "quillets" can be known below only if the new .dic was read, not the file
    // compiled from the old one.
    WriteTestFile(FDir / "dict/xx.dic", "5\nlantern/S\nParis\niPhone\nMHz/K\nquillet/S\n");
    notes.clear();
    auto changed = Open(notes);
    EXPECT_TRUE(Contains(notes, "was compiled from other dictionary files"));
    EXPECT_TRUE(Contains(notes, "Compiled dictionary xx"));
    EXPECT_TRUE(changed->Knows("quillets"));
}

TEST_F(DictionaryCacheTest, DamagedCacheIsCompiledAgain) {
    std::vector<std::string> notes;
    ASSERT_TRUE(Open(notes));
    const std::string cached = CachedWordFormPath(Request());
    std::string bytes = ReadWholeFile(cached);
    // Both cuts are made from the bytes read at the start, so the second does not depend on the
    // file rebuilt after the first. Ten bytes may be too few to be recognised as a compiled file
    // at all, hence the two accepted messages.
    for (const size_t cut : {bytes.size() / 2, size_t(10)}) {
        WriteTestFile(cached, bytes.substr(0, cut));
        notes.clear();
        auto rebuilt = Open(notes);
        EXPECT_TRUE(Contains(notes, "is truncated") || Contains(notes, "is no compiled"));
        EXPECT_TRUE(rebuilt->Knows("lanterns"));
    }
    bytes = ReadWholeFile(cached);
    // Flips one bit near the end and leaves the length as it was, so the size cannot give the
    // change away.
    bytes[bytes.size() - 5] ^= 1;
    WriteTestFile(cached, bytes);
    notes.clear();
    EXPECT_TRUE(Open(notes)->Knows("lanterns"));
    EXPECT_TRUE(Contains(notes, "is damaged"));
}

TEST_F(DictionaryCacheTest, UnwritableCacheFallsBackToHunspell) {
    // No folder can be created beneath a regular file. Unlike a folder with its write permission
    // removed, this also stops a test run as root.
    WriteTestFile(FDir / "blocked", "a file where the cache folder would be");
    std::string error;
    std::vector<std::string> notes;
    auto dictionary = OpenDictionary({FDir / "dict", FDir / "blocked/cache"}, "xx", error, notes);
    ASSERT_TRUE(dictionary);
    // A cache that cannot be written costs a note, not an error: the dictionary still opens and
    // answers.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(Contains(notes, "Dictionary xx is asked through Hunspell"));
    EXPECT_TRUE(dictionary->Knows("lanterns"));
    EXPECT_FALSE(dictionary->Knows("lanternz"));
}

TEST_F(DictionaryCacheTest, CompilingTwiceAtOnceLeavesOneSoundFile) {
    // Each thread writes only its own element of the two arrays, so no lock is needed; join comes
    // before the first read of the other's results.
    std::unique_ptr<TWordFormFile> results[2];
    std::vector<std::string> notes[2];
    std::thread other([&] { results[1] = CompileWordForms(Request(), notes[1]); });
    results[0] = CompileWordForms(Request(), notes[0]);
    other.join();
    ASSERT_TRUE(results[0] && results[1]);
    EXPECT_EQ(results[0]->Lookup("lanterns"), TWordVerdict::Known);
    EXPECT_EQ(results[1]->Lookup("lanterns"), TWordVerdict::Known);
    std::vector<std::string> found;
    EXPECT_TRUE(FindWordForms(Request(), found));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir / "cache"),
                            std::filesystem::directory_iterator()),
              1);
}

// An installed copy keeps the dictionaries' contents but not their times: the contents vouch for
// the shipped file once, and the cache then holds it with the copy's stamps.
TEST_F(DictionaryCacheTest, ShippedFileOfACopyIsReadOnceThenFoundInTheCache) {
    const TWordFormRequest original = Request();
    WriteTestFile(original.Folder + "/xx.qmwords",
                  CompileDictionary(original.AffPath, original.DicPath).Bytes);
    // Moves the time stamp while the contents stay the same, as copying would. Five seconds is
    // more than the resolution of coarse file system clocks.
    std::filesystem::last_write_time(original.DicPath,
                                     std::filesystem::last_write_time(original.DicPath) +
                                         std::chrono::seconds(5));
    // Made after the time change, so it carries the new stamp, which the shipped file does not
    // match.
    TWordFormRequest copy = Request();
    int contentsRead = 0;
    // Counts each request for the key and then passes on the original's result. The key function
    // is held by value, the counter by reference.
    copy.SourceKey = [&, key = original.SourceKey] { return ++contentsRead, key(); };
    std::vector<std::string> notes;
    // The first run has to read the contents to accept the shipped file; the second finds the
    // cached file by its stamp, so the count stays at 1.
    for (int run = 0; run < 2; ++run) {
        auto forms = FindWordForms(copy, notes);
        ASSERT_TRUE(forms);
        EXPECT_EQ(forms->Lookup("lanterns"), TWordVerdict::Known);
    }
    EXPECT_EQ(contentsRead, 1);
    EXPECT_TRUE(std::filesystem::exists(CachedWordFormPath(copy)));
    EXPECT_TRUE(notes.empty()) << notes.front();
}

// A cached file refused once would be refused on every run: once the shipped file serves, the
// refused one goes, and later runs say nothing.
TEST_F(DictionaryCacheTest, RefusedCacheGoesOnceTheShippedFileServes) {
    const TWordFormRequest request = Request();
    WriteTestFile(request.Folder + "/xx.qmwords",
                  CompileDictionary(request.AffPath, request.DicPath).Bytes);
    // The shipped file is sound, and only the cached one is unusable, so the search has to go past
    // it.
    WriteTestFile(CachedWordFormPath(request), "left by another version");
    std::vector<std::string> notes;
    EXPECT_TRUE(FindWordForms(request, notes));
    EXPECT_TRUE(Contains(notes, "is no compiled dictionary"));
    EXPECT_FALSE(std::filesystem::exists(CachedWordFormPath(request)));
    notes.clear();
    EXPECT_TRUE(FindWordForms(request, notes));
    EXPECT_TRUE(notes.empty()) << notes.front();
}

TEST_F(DictionaryCacheTest, DictionaryProblemsKeepTheirMessages) {
    // Both calls share this string and it is compared whole, so the second message must replace
    // the first, not follow it.
    std::string error;
    std::vector<std::string> notes;
    WriteTestFile(FDir / "dict/empty.aff", Aff);
    WriteTestFile(FDir / "dict/empty.dic", "0\n");
    EXPECT_FALSE(OpenDictionary({FDir / "dict", FDir / "cache"}, "empty", error, notes));
    EXPECT_EQ(error, "Dictionary empty holds no words");
    EXPECT_FALSE(OpenDictionary({FDir / "dict", FDir / "cache"}, "missing", error, notes));
    EXPECT_EQ(error, "missing: Dictionary files not found: " + FDir / "dict/missing.dic");
}

} // namespace

/*
 * Runs the collector on small trees written to a temporary folder and checks which files it lists,
 * in which order, and which findings it reports. The inputs are project files of several
 * C++Builder formats, project groups, plain folders and single files, including damaged, missing
 * and unreadable ones. The fixture keeps the last collection, so checks on findings and counters
 * refer to the latest call of Collect. A derived fixture adds a tree of units that several project
 * formats describe in their own way. Expected paths are written as on disk, whatever spelling the
 * project uses.
 */
#include "project/Collector.h"
#include "TestUtil.h"
#include "core/FileUtil.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Shared by the tests below: FOptions may be changed before a call, and each call of Collect
// replaces FCollection as a whole, so Messages never mixes the findings of two runs.
class CollectTest : public ::testing::Test {
protected:
    std::vector<std::string> Collect(const std::string& path) {
        // The leading :: is needed because the method has the same name and would hide the free
        // function.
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
    // The extensions are given in lower case and without a dot; the second value is the fallback
    // codepage.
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
    // The form follows its unit directly, ahead of the header, although the header is named first
    // in the text. The later FormResources entry for the same form adds no second copy.
    EXPECT_EQ(Collect(FDir / "App.cbproj"),
              (std::vector<std::string>{FDir / "Unit1.cpp", FDir / "Unit1.dfm", FDir / "Unit1.h"}));
    EXPECT_EQ(FCollection.Findings.Count(), 0);
}

TEST_F(CollectTest, ProjectEntriesResolveWithoutRegardToCase) {
    WriteTestFile(FDir / "src/Unit1.cpp", "");
    WriteTestFile(FDir / "common/util.cpp", "");
    // Names are relative to the folder of the project, here proj, and may use either slash.
    // "..\SRC\UNIT1.CPP" must come back as src/Unit1.cpp, the spelling on disk.
    WriteTestFile(FDir / "proj/P.bpr", "<FILE FILENAME=\"..\\SRC\\UNIT1.CPP\" FORMNAME=\"\"/>\n"
                                       "<FILE FILENAME=\"../common/util.cpp\"/>");
    EXPECT_EQ(Collect(FDir / "proj/P.bpr"),
              (std::vector<std::string>{FDir / "src/Unit1.cpp", FDir / "common/util.cpp"}));
}

TEST_F(CollectTest, AMissingEntryListedAgainIsReportedOnce) {
    // A folder whose name looks like a source: it exists, but must be reported like a missing
    // file.
    fs::create_directories(FDir / "folder.cpp");
    WriteTestFile(FDir / "P.cbproj",
                  "<a Include=\"gone.cpp\"/><a Include=\"gone.cpp\"/><a Include=\"gone.cpp\"/>"
                  "<a Include=\"folder.cpp\"/>");
    EXPECT_TRUE(Collect(FDir / "P.cbproj").empty());
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"File listed in project not found: gone.cpp",
                                        "File listed in project not found: folder.cpp"}));
    // The finding belongs to the project that holds the entry, not to the file that is missing,
    // and the project still counts as read though it gave no files.
    const TFinding& f = FCollection.Findings.Items(0);
    EXPECT_EQ(f.Category, fcFile);
    EXPECT_EQ(f.Severity, fsWarning);
    EXPECT_EQ(f.FileName, FDir / "P.cbproj");
    EXPECT_EQ(f.Context, "project");
    EXPECT_FALSE(FCollection.Group);
    EXPECT_EQ(FCollection.ProjectsRead, 1);
}

TEST_F(CollectTest, ANameWithAControlCharacterIsReportedAndNothingIsOpened) {
    WriteTestFile(FDir / "outside/secret.json", "{\"token\": \"s3cr3t\"}");
    WriteTestFile(FDir / "proj/Unit1.cpp", "");
    // The length is given because a plain literal would end at the nul: 22 characters before it,
    // the nul itself and 4 after it make 27. The name ends in ".cpp", yet a system call taking a C
    // string would see only "../outside/secret.json".
    const std::string nul("../outside/secret.json\0.cpp", 27);
    WriteTestFile(FDir / "proj/P.cbproj", "<a Include=\"" + nul +
                                              "\"/><a Include=\"Unit1\x1b.cpp\"/>"
                                              "<a Include=\"Unit1.cpp\"/>");
    // The same rule for the makefile form of a project, where names are split at spaces and stand
    // for object files: Unit1.obj leads to Unit1.cpp.
    WriteTestFile(FDir / "proj/Old.bpr",
                  "VERSION = BCB.04.04\nOBJFILES = ../outside/secret\x01.obj Unit1.obj\n");
    EXPECT_EQ(Collect(FDir / "proj/P.cbproj"), std::vector<std::string>{FDir / "proj/Unit1.cpp"});
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Project entry is not a file name: " + nul,
                                        "Project entry is not a file name: Unit1\x1b.cpp"}));
    EXPECT_EQ(Collect(FDir / "proj/Old.bpr"), std::vector<std::string>{FDir / "proj/Unit1.cpp"});
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Project entry is not a file name: ../outside/secret\x01.obj"});
}

TEST_F(CollectTest, AdditionalFilesAreTakenWhateverTheirExtension) {
    for (const char* name : {"a.cpp", "b.cpp", "c.res"})
        WriteTestFile(FDir / name, "");
    // Both separators, a space and an empty entry in one attribute. c.res is taken although "res"
    // is not among the extensions of FOptions.
    WriteTestFile(FDir / "P.bpr", "<OPTIONS ADDITIONAL=\"a.cpp; b.cpp,,c.res\"/>");
    EXPECT_EQ(Collect(FDir / "P.bpr"),
              (std::vector<std::string>{FDir / "a.cpp", FDir / "b.cpp", FDir / "c.res"}));
    EXPECT_EQ(FCollection.Findings.Count(), 0);
}

TEST_F(CollectTest, XmlReferencesInNamesAreDecoded) {
    WriteTestFile(FDir / "R&D.cpp", "");
    // Both references stand for "&" (38 is its character code), so the two entries name one file,
    // which is listed once.
    WriteTestFile(FDir / "P.cbproj", "<a Include=\"R&amp;D.cpp\"/><a Include=\"R&#38;D.cpp\"/>");
    EXPECT_EQ(Collect(FDir / "P.cbproj"), (std::vector<std::string>{FDir / "R&D.cpp"}));
}

TEST_F(CollectTest, LongRunsInAProjectFileLoseNoLaterEntry) {
    WriteTestFile(FDir / "Unit1.cpp", "");
    WriteTestFile(FDir / "R&D.cpp", "");
    // Two long runs that lead nowhere: a quoted value of ten million characters, then a million
    // ampersands of which none starts a complete reference. The entries behind them must still be
    // found and decoded.
    const std::string quoted = "<a x=\"" + std::string(10'000'000, 'q') + "\"/>";
    const std::string ampersands = "<a y=\"" + std::string(1'000'000, '&') + "\"/>";
    WriteTestFile(FDir / "P.cbproj",
                  quoted + ampersands + "<a Include=\"Unit1.cpp\"/><a Include=\"R&amp;D.cpp\"/>");
    EXPECT_EQ(Collect(FDir / "P.cbproj"),
              (std::vector<std::string>{FDir / "Unit1.cpp", FDir / "R&D.cpp"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(CollectTest, SingleFilesAndOtherFilesReadAsProjects) {
    WriteTestFile(FDir / "A.CPP", "");
    WriteTestFile(FDir / "inc.h", "");
    WriteTestFile(FDir / "x.hpp", "#include \"inc.h\"\n#include <vector>\n");
    EXPECT_EQ(Collect(FDir / "A.CPP"), (std::vector<std::string>{FDir / "A.CPP"}));
    // Although "hpp" is among the extensions, this file is read as a project: it yields the file
    // it includes in quotes and not itself, and the name in angle brackets is passed over without
    // a finding.
    EXPECT_EQ(Collect(FDir / "x.hpp"), (std::vector<std::string>{FDir / "inc.h"}));
    EXPECT_TRUE(Collect(FDir / "nothing-here").empty());
    // Refers to the last call only, so it says that a path that does not exist gives an empty list
    // and no finding.
    EXPECT_EQ(FCollection.Findings.Count(), 0);
}

TEST_F(CollectTest, FolderScanSkipsBuildAndHiddenFolders) {
    // The folder names differ in letter case because skipping must ignore it. Only folders are
    // skipped for a leading dot: the file .old.cpp is kept, while g.txt drops out by its
    // extension.
    for (const char* name : {"Win32/a.cpp", "debug/b.cpp", "RELEASE/c.cpp", "Backup/d.cpp",
                             ".git/e.cpp", "src/f.cpp", ".old.cpp", "g.txt", "h.DFM"})
        WriteTestFile(FDir / name, "");
    auto files = Collect(FDir.Path());
    // The order in which a folder lists its entries is up to the file system, so it is fixed here
    // before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{FDir / ".old.cpp", FDir / "h.DFM", FDir / "src/f.cpp"}));
}

TEST_F(CollectTest, WithoutDfmInTheExtensionsNoFormsComeAlong) {
    // Without "dfm" the folder scan passes over forms, and U.cpp no longer brings U.dfm along.
    // Other.dfm is still collected from the project, because there it is named outright.
    FOptions.Extensions = {"cpp", "h"};
    WriteTestFile(FDir / "U.cpp", "");
    WriteTestFile(FDir / "U.dfm", "");
    WriteTestFile(FDir / "Other.dfm", "");
    WriteTestFile(FDir / "P.cbproj", "<a Include=\"U.cpp\"/><a Include=\"Other.dfm\"/>");
    EXPECT_EQ(Collect(FDir.Path()), (std::vector<std::string>{FDir / "U.cpp"}));
    EXPECT_EQ(Collect(FDir / "P.cbproj"),
              (std::vector<std::string>{FDir / "U.cpp", FDir / "Other.dfm"}));
}

// Leaves the process exactly free more files to open, for as long as it lives, by holding every
// other slot below a lowered limit; this fails a folder's opening even for root, who may read
// every folder.
class TFreeFileSlots {
public:
    // Lowers the limit to just above the highest descriptor in use, fills every slot below it and
    // then gives back as many as asked for. The steps depend on this order: filling first also
    // closes the gaps between descriptors already open, which would otherwise be spare slots
    // nobody counted.
    explicit TFreeFileSlots(int free) {
        ::getrlimit(RLIMIT_NOFILE, &FSaved);
        // A copy, so the hard limit stays as it was; lowering that too could keep the destructor
        // from raising the soft limit again.
        rlimit lowered = FSaved;
        // The limit is one more than the highest number a descriptor may have. With 5 as the
        // highest open one and free = 2 it becomes 8, which leaves 6 and 7, so at least the wanted
        // number can be opened and given back.
        lowered.rlim_cur = HighestOpenFile() + 1 + static_cast<rlim_t>(free);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        // Ends at the first open that fails, which is how the loop learns that no slot is left.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            FHeld.push_back(fd);
        for (int i = 0; i < free && !FHeld.empty(); ++i) {
            ::close(FHeld.back());
            FHeld.pop_back();
        }
    }
    // Gives back the descriptors and the old limit, so the shortage ends with the scope that holds
    // the object.
    ~TFreeFileSlots() {
        for (int fd : FHeld)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &FSaved);
    }

private:
    // The names in this folder are the numbers of the open descriptors. Reading it takes a
    // descriptor too, which may be the highest one found; it is closed on return, and the filling
    // loop then takes that slot as well.
    static rlim_t HighestOpenFile() {
        rlim_t highest = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
            highest = std::max<rlim_t>(highest, std::stoul(entry.path().filename()));
        return highest;
    }
    rlimit FSaved{};
    std::vector<int> FHeld;
};

// The sanitizers' runtime opens a pipe of its own to look at memory before it reports on it, so
// a run of them with every file slot taken reports faults that are not there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_SANITIZED_BUILD 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
// For compilers that lack __has_feature and announce the sanitizer with a macro. The test of the
// feature above is nested because such compilers could not parse it within one condition.
#define QM_SANITIZED_BUILD 1
#endif

TEST_F(CollectTest, AFolderThatCannotBeReadIsAFinding) {
#ifdef QM_SANITIZED_BUILD
    // Leaves the test at once, so nothing below runs in such a build.
    GTEST_SKIP() << "needs every file slot; the sanitizers need some of their own";
#endif
    WriteTestFile(FDir / "a/top.cpp", "");
    WriteTestFile(FDir / "a/b/c/deep.cpp", "");
    std::vector<std::string> files;
    {
        // Enough for the first two folders of the walk, not for the third.
        const TFreeFileSlots slots(2);
        // The walk keeps a and a/b open while it tries a/b/c, so two slots are used up and the
        // third opening fails. The result is stored and checked outside the block, when files can
        // be opened again.
        files = Collect(FDir / "a");
    }
    EXPECT_EQ(files, std::vector<std::string>{FDir / "a/top.cpp"});
    // An ASSERT and not an EXPECT, because the next line takes item 0 and needs it to exist.
    ASSERT_EQ(FCollection.Findings.Count(), 1);
    const TFinding& finding = FCollection.Findings.Items(0);
    EXPECT_EQ(finding.Severity, fsWarning);
    // The tail is the system's text for having no descriptor left, which shows that the opening
    // failed for the intended reason.
    EXPECT_EQ(finding.Message, "Cannot read folder: " + FDir / "a/b/c" + ": Too many open files");
}

TEST_F(CollectTest, LinkCyclesEndAndLinkedFoldersAreScannedOnce) {
    WriteTestFile(FDir / "a/x.cpp", "");
    // The target is relative to the folder of the link, so a/up leads back to the top and a walk
    // that followed links blindly would go a/up/a/up without end.
    fs::create_directory_symlink("..", FDir / "a/up");
    fs::create_directory_symlink(FDir / "a", FDir / "again");
    const auto files = Collect(FDir.Path());
    ASSERT_EQ(files.size(), 1u);
    // Which of the two names is met first depends on the order of the folder's entries, so either
    // is accepted, but only one.
    EXPECT_TRUE(files[0] == FDir / "a/x.cpp" || files[0] == FDir / "again/x.cpp");
}

TEST_F(CollectTest, ProjectFilesThatAreNotXmlGiveWhatTheyName) {
    // Since 251 is prime and does not divide 7919, every run of 251 bytes holds each value from 0
    // to 250 once. That puts nuls, quotes, angle brackets and control characters around the single
    // real name.
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919) % 251);
    WriteTestFile(FDir / "a.cpp", "");
    WriteTestFile(FDir / "G.cbproj", garbage + "\xFF\xFE\"a.cpp\"\x80<" + garbage);
    EXPECT_EQ(Collect(FDir / "G.cbproj"), (std::vector<std::string>{FDir / "a.cpp"}));
    // The noise must not be reported as missing files either.
    EXPECT_EQ(FCollection.Findings.Count(), 0);
}

TEST_F(CollectTest, AFileThatListsNothingIsAnError) {
    std::string binary(4096, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) % 251);
    // Inputs without a single usable entry: empty or binary content, plain words, and well-formed
    // projects and groups whose lists are empty or hold nothing but macros. A lone macro such as
    // $(X) is neither an entry nor worth a message of its own.
    const std::vector<std::pair<std::string, std::string>> files{
        {"E.cbproj", ""},
        {"B.bpr", "\xEF\xBB\xBF"},
        {"Renamed.bpr", binary},
        {"Form.bpr", "TPF0\x06TForm1"},
        {"Text.bpr", "just some words\n"},
        {"Old.bpr", "<PROJECT><MACROS><OBJFILES value=\"$(X)\"/><RESDEPEN value=\"$(RESFILES)\"/>"
                    "</MACROS></PROJECT>"},
        {"Make.mak", "VERSION = BCB.04.04\nOBJFILES = \\\n\n"},
        {"G.bpg", "VERSION = BWS.01\nPROJECTS = \n"},
        {"G.groupproj", "<Project><ItemGroup/></Project>"},
    };
    for (const auto& [name, content] : files) {
        WriteTestFile(FDir / name, content);
        EXPECT_TRUE(Collect(FDir / name).empty()) << name;
        const std::string message = "No project entries found in " + name;
        EXPECT_EQ(Messages(), std::vector<std::string>{message}) << name;
        // The same text is also kept in NoEntries, which says that the opened file itself listed
        // nothing.
        EXPECT_EQ(FCollection.NoEntries, message);
        ASSERT_EQ(FCollection.Findings.Count(), 1);
        EXPECT_EQ(FCollection.Findings.Items(0).Severity, fsError);
        EXPECT_EQ(FCollection.Findings.Items(0).FileName, FDir / name);
    }
    // A project that names its main source lists something, even when the source lists nothing.
    WriteTestFile(FDir / "Lib.bpf", "#include <vcl.h>\n");
    // Lib.bpf exists but is not collected, as its extension is not among the wanted ones, and the
    // header it includes adds nothing. The list is empty, yet this is no error.
    WriteTestFile(FDir / "Lib.bpr",
                  "<PROJECT><MACROS><MAINSOURCE value=\"Lib.bpf\"/></MACROS></PROJECT>");
    EXPECT_TRUE(Collect(FDir / "Lib.bpr").empty());
    EXPECT_EQ(FCollection.Findings.Count(), 0);
    EXPECT_EQ(FCollection.NoEntries, "");
}

TEST_F(CollectTest, UnreadableProjectFileRaises) {
    // A named pipe stands in for an unreadable file because it works for root too, whom permission
    // bits do not stop. Opening one for reading normally waits for a writer, so a collector that
    // did not look at the file type first would hang here.
    ASSERT_EQ(::mkfifo((FDir / "P.cbproj").c_str(), 0644), 0);
    EXPECT_THROW(Collect(FDir / "P.cbproj"), EInOutError);
}

// Only the opened file stops the collection; a file it names that cannot be read is a finding.
TEST_F(CollectTest, UnreadableFilesThatAProjectNamesAreFindings) {
    ASSERT_EQ(::mkfifo((FDir / "Fifo.cbproj").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((FDir / "Main.bpf").c_str(), 0644), 0);
    WriteTestFile(FDir / "a.cpp", "");
    // One broken and one good reference in the same project: a.obj still leads to a.cpp, although
    // the main source is a pipe.
    WriteTestFile(FDir / "Lib.bpr", "<PROJECT><MACROS><OBJFILES value=\"a.obj\"/>"
                                    "<MAINSOURCE value=\"Main.bpf\"/></MACROS></PROJECT>");
    WriteTestFile(FDir / "G.groupproj", "<Project><Projects Include=\"Fifo.cbproj\"/>"
                                        "<Projects Include=\"Lib.bpr\"/></Project>");
    EXPECT_EQ(Collect(FDir / "G.groupproj"), std::vector<std::string>{FDir / "a.cpp"});
    ASSERT_EQ(FCollection.Findings.Count(), 2);
    // Each finding names the file that holds the reference: the group for the project, the project
    // for its main source.
    EXPECT_EQ(FCollection.Findings.Items(0).FileName, FDir / "G.groupproj");
    EXPECT_EQ(FCollection.Findings.Items(1).FileName, FDir / "Lib.bpr");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(FCollection.Findings.Items(i).Severity, fsError);
        EXPECT_NE(FCollection.Findings.Items(i).Message.find("not a regular file"),
                  std::string::npos);
    }
    // Lib.bpr counts as read in spite of its main source; Fifo.cbproj does not.
    EXPECT_EQ(FCollection.ProjectsRead, 1);
}

// One tree of units; every C++Builder format below lists it in its own way. The names are
// written in other letter cases than on disk, as projects made on Windows are.
class BuilderProjectTest : public CollectTest {
protected:
    // Tests may overwrite App.cpp afterwards. It names main.cpp in lower case, so even the names
    // from the main source have to be matched without regard to case.
    void SetUp() override {
        WriteTestFile(FDir / "App.cpp", "#include <vcl.h>\nUSEFORM(\"main.cpp\", frmMain);\n"
                                        "USERES(\"App.res\");\n");
        // Ready.obj has no source next to it and Pascal.obj, named by some projects, has only a
        // .pas file. Neither may be collected or reported as missing.
        for (const char* name :
             {"Main.cpp", "Main.dfm", "MAIN.H", "Sub/unit2.CPP", "Sub/Unit2.dfm", "Sub/UNIT2.HPP",
              "lib/cfile.c", "lib/cfile.h", "Ready.obj", "Pascal.pas", "Notes.h", "Sub/Extra.cpp"})
            WriteTestFile(FDir / name, "");
    }
    std::vector<std::string> Paths(const std::vector<std::string>& names) const {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(FDir / name);
        return paths;
    }
};

TEST_F(BuilderProjectTest, EveryFormatCollectsItsUnitsWithFormsAndHeaders) {
    // The order is part of the check: each unit is followed by its form and then its header, as
    // far as these exist. App has neither, cfile only a header.
    const std::vector<std::string> allUnits{"App.cpp",       "Main.cpp",      "Main.dfm",
                                            "MAIN.H",        "Sub/unit2.CPP", "Sub/Unit2.dfm",
                                            "Sub/UNIT2.HPP", "lib/cfile.c",   "lib/cfile.h"};
    // Each case is a project file name, its content and the files expected from it. In the
    // .bdsproj case Main comes last, because only the USEFORM line in App.cpp names it, after the
    // units of the file list.
    const struct {
        const char* Name;
        const char* Text;
        std::vector<std::string> Expected;
    } cases[] = {
        {"Xml.bpr",
         "<?xml version='1.0' encoding='utf-8' ?>\n<!-- C++Builder XML Project -->\n<PROJECT>\n"
         "  <MACROS>\n    <PROJECT value=\"App.exe\"/>\n"
         "    <OBJFILES value=\"App.obj MAIN.obj sub\\Unit2.obj \n      lib\\CFile.obj Ready.obj "
         "Pascal.obj\"/>\n"
         "    <RESDEPEN value=\"$(RESFILES) Main.dfm Sub\\Unit2.dfm\"/>\n"
         "    <MAINSOURCE value=\"App.cpp\"/>\n  </MACROS>\n</PROJECT>\n",
         allUnits},
        {"Make.bpr",
         "# comment\nVERSION = BCB.04.04\nPROJECT = App.exe\n"
         "OBJFILES = App.obj MAIN.obj sub\\Unit2.obj \\\r\n  lib\\CFile.obj Ready.obj "
         "Pascal.obj\r\n"
         "RESDEPEN = $(RESFILES) Main.dfm Sub\\Unit2.dfm\n",
         allUnits},
        {"Bds.bdsproj",
         "<?xml version=\"1.0\" "
         "encoding=\"utf-8\"?>\n<BorlandProject><CPlusPlusBuilder.Personality>"
         "<Source><Source Name=\"MainSource\">App.cpp</Source></Source><BCBPROJECT>"
         "<property category=\"x\" name=\"pch\" value=\"vcl.h\"/><FILELIST>"
         "<FILE FILENAME=\"App.res\" CONTAINERID=\"ResTool\"/>"
         "<FILE FILENAME=\"App.cpp\" CONTAINERID=\"CCompiler\"/>"
         "<FILE FILENAME=\"Sub\\Unit2.cpp\" FORMNAME=\"Form2\" CONTAINERID=\"CCompiler\"/>"
         "</FILELIST></BCBPROJECT></CPlusPlusBuilder.Personality></BorlandProject>",
         {"App.cpp", "Sub/unit2.CPP", "Sub/Unit2.dfm", "Sub/UNIT2.HPP", "Main.cpp", "Main.dfm",
          "MAIN.H"}},
        // Project files that list their headers themselves bring none along.
        {"Modern.cbproj",
         "<Project><CppCompile Include=\"Main.cpp\"/></Project>",
         {"Main.cpp", "Main.dfm"}},
    };
    for (const auto& c : cases) {
        WriteTestFile(FDir / c.Name, c.Text);
        // The projects lie side by side in one folder, but only the one passed here is read.
        EXPECT_EQ(Collect(FDir / c.Name), Paths(c.Expected)) << c.Name;
        EXPECT_EQ(Messages(), std::vector<std::string>{}) << c.Name;
    }
}

TEST_F(BuilderProjectTest, TheMainSourceNamesUnits) {
    // Replaces the main source from SetUp. Other.inc does not exist and Pascal.pas is no C++
    // source, yet neither leads to a finding, and the commented line is passed over.
    WriteTestFile(FDir / "App.cpp", "USEFORM(\"Main.cpp\", frmMain);\n"
                                    "  USEUNIT(\"sub\\extra.cpp\");\n"
                                    "USEFILE(\"Notes.h\");\n"
                                    "USE(\"Sub\\Unit2.dfm\", File);\n"
                                    "USE(\"Other.inc\", File);\n"
                                    "USEUNIT(\"Pascal.pas\");\n"
                                    "//USEUNIT(\"Old.cpp\");\n"
                                    "USERES(\"App.res\");\n");
    WriteTestFile(FDir / "App.bpr",
                  "<PROJECT><MACROS><OBJFILES value=\"\"/><MAINSOURCE value=\"App.cpp\"/></MACROS>"
                  "</PROJECT>");
    // A unit brings its form and header, but not the other way round: Unit2.dfm, named alone,
    // comes without Sub/unit2.CPP.
    EXPECT_EQ(Collect(FDir / "App.bpr"), Paths({"App.cpp", "Main.cpp", "Main.dfm", "MAIN.H",
                                                "Sub/Extra.cpp", "Notes.h", "Sub/Unit2.dfm"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(BuilderProjectTest, MissingNamesAndMacros) {
    WriteTestFile(
        FDir / "App.bpr",
        "<PROJECT><MACROS>"
        "<OBJFILES value=\"Gone.obj Main.obj $(BCB)\\lib\\x.obj Gone.obj\"/>"
        "<RESDEPEN value=\"$(RESFILES) Lost.dfm\"/>"
        "<MAINSOURCE value=\"Missing.cpp\"/></MACROS>"
        "<FILELIST><FILE FILENAME=\"Lost.dfm\"/><FILE FILENAME=\"$(BCB)\\include\\vcl.h\"/>"
        "<FILE FILENAME=\"$(BCB)\\include\\vcl.h\"/></FILELIST></PROJECT>");
    EXPECT_EQ(Collect(FDir / "App.bpr"), Paths({"Main.cpp", "Main.dfm", "MAIN.H"}));
    // The main source is reported first, then object files, then the file list. Gone.obj and
    // Lost.dfm are each named twice and reported once. The macro names are counted without
    // repeats, x.obj and vcl.h making 2, and $(RESFILES) standing alone is not among them.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "File listed in project not found: Missing.cpp",
                  "Source of object file listed in project not found: Gone.obj",
                  "File listed in project not found: Lost.dfm",
                  "2 listed names hold a macro that cannot be expanded here and were not checked, "
                  "for example: $(BCB)\\lib\\x.obj"}));
    EXPECT_EQ(FCollection.Findings.Items(3).Severity, fsInfo);

    // With a single such name the message has its own wording and no "for example".
    WriteTestFile(FDir / "P.cbproj", "<Project><CppCompile Include=\"$(BDS)\\source\\x.cpp\"/>"
                                     "<CppCompile Include=\"Main.cpp\"/></Project>");
    Collect(FDir / "P.cbproj");
    EXPECT_EQ(Messages(), std::vector<std::string>{"1 listed name holds a macro that cannot be "
                                                   "expanded here and was not checked: "
                                                   "$(BDS)\\source\\x.cpp"});
}

// Two projects sharing a unit, a missing one, a Delphi one and the group itself, in each group
// format.
TEST_F(CollectTest, GroupsCollectTheirProjectsInOrderWithoutDuplicates) {
    WriteTestFile(FDir / "Common.cpp", "");
    WriteTestFile(FDir / "A/A.cpp", "");
    // Names in a member project are relative to that project's folder, not the group's:
    // "..\Common.obj" in A leads to the same file as "..\Common.cpp" in B.
    WriteTestFile(FDir / "A/A.bpr", "<PROJECT><MACROS><OBJFILES value=\"A.obj ..\\Common.obj\"/>"
                                    "</MACROS></PROJECT>");
    WriteTestFile(FDir / "B/B.cpp", "");
    WriteTestFile(FDir / "B/B.cbproj", "<Project><CppCompile Include=\"..\\Common.cpp\"/>"
                                       "<CppCompile Include=\"B.cpp\"/></Project>");
    WriteTestFile(FDir / "D.dproj", "<Project/>");
    // In the .bpg text PROJECTS holds only targets, and the rule of each target names its project
    // file. B.exe also depends on A.exe, so the project file is not always the first name after
    // the colon. The "Targets" entry of the .bdsgroup lists targets and must not be taken for a
    // project.
    const std::pair<const char*, const char*> groups[] = {
        {"G.bpg", "VERSION = BWS.01\n!ifndef ROOT\nROOT = $(MAKEDIR)\\..\n!endif\n"
                  "PROJECTS = A.exe B.exe \\\n  C.exe D.exe A.exe\n"
                  "default: $(PROJECTS)\n\n"
                  "A.exe: a\\A.bpr\n  $(ROOT)\\bin\\bpr2mak $**\n"
                  "B.exe: A.exe B\\B.cbproj\n"
                  "C.exe: C.cbproj\nD.exe: D.dproj\n"},
        {"G.groupproj", "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">"
                        "<ItemGroup><Projects Include=\"a\\A.bpr\"><Dependencies/></Projects>"
                        "<Projects Include=\"B\\B.cbproj\"/><Projects Include=\"C.cbproj\"/>"
                        "<Projects Include=\"D.dproj\"/><Projects Include=\"G.groupproj\"/>"
                        "</ItemGroup></Project>"},
        {"G.bdsgroup",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BorlandProject><Default.Personality>"
         "<Projects><Projects Name=\"A.exe\">a\\A.bpr</Projects>"
         "<Projects Name=\"B.exe\">B\\B.cbproj</Projects><Projects "
         "Name=\"C.exe\">C.cbproj</Projects>"
         "<Projects Name=\"D.exe\">D.dproj</Projects>"
         "<Projects Name=\"Targets\">A.exe B.exe C.exe D.exe</Projects></Projects>"
         "</Default.Personality></BorlandProject>"},
    };
    for (const auto& [name, text] : groups) {
        WriteTestFile(FDir / name, text);
        // Common.cpp appears once, at the place where the first project lists it.
        EXPECT_EQ(
            Collect(FDir / name),
            (std::vector<std::string>{FDir / "A/A.cpp", FDir / "Common.cpp", FDir / "B/B.cpp"}))
            << name;
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"Project listed in group not found: C.cbproj"})
            << name;
        EXPECT_EQ(FCollection.Findings.Items(0).FileName, FDir / name);
        EXPECT_TRUE(FCollection.Group);
        // A and B only: C is missing, D is passed over silently as a Delphi project, and the group
        // is not counted.
        EXPECT_EQ(FCollection.ProjectsRead, 2);
    }
}

TEST_F(CollectTest, AGroupProjectWithoutEntriesIsReportedAndTheOthersRead) {
    WriteTestFile(FDir / "a.cpp", "");
    WriteTestFile(FDir / "A.cbproj", "<Project><CppCompile Include=\"a.cpp\"/></Project>");
    WriteTestFile(FDir / "Empty.cbproj", "<Project/>");
    // Three members with three outcomes: E.exe leads to a project without entries, A.exe to a good
    // one, and X.exe has no rule at all.
    WriteTestFile(FDir / "G.bpg", "PROJECTS = E.exe A.exe X.exe\nE.exe: Empty.cbproj\n"
                                  "A.exe: A.cbproj\n");
    EXPECT_EQ(Collect(FDir / "G.bpg"), std::vector<std::string>{FDir / "a.cpp"});
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Project listed in group not found: X.exe (no rule names its "
                              "project file)",
                              "No project entries found in Empty.cbproj"}));
    EXPECT_EQ(FCollection.Findings.Items(1).FileName, FDir / "Empty.cbproj");
    // Stays empty because the opened file, the group, did list something; the empty member is only
    // a finding. Unlike an unreadable project, it is still counted below.
    EXPECT_EQ(FCollection.NoEntries, "");
    EXPECT_EQ(FCollection.ProjectsRead, 2);
}

// Groups each listing the next: read as deep as real projects go, then reported with the chain.
TEST_F(CollectTest, AChainOfGroupsIsReadToItsDepthLimitAndTheChainNamed) {
    WriteTestFile(FDir / "a.cpp", "");
    WriteTestFile(FDir / "P.cbproj", "<Project><CppCompile Include=\"a.cpp\"/></Project>");
    auto group = [](const std::string& member) {
        return "<Project><ItemGroup><Projects Include=\"" + member + "\"/></ItemGroup></Project>";
    };
    // Writes G0 to G(length - 1), each naming the next and the last naming P.cbproj. A length of 3
    // gives G0 > G1 > G2 > P.cbproj.
    auto chain = [&](int length) {
        for (int i = 0; i < length; ++i)
            WriteTestFile(
                FDir / ("G" + std::to_string(i) + ".groupproj"),
                group(i + 1 < length ? "G" + std::to_string(i + 1) + ".groupproj" : "P.cbproj"));
    };
    // Exactly at the limit: G0 to G99 are 100 groups, and the project behind the last one is still
    // reached.
    chain(100);
    EXPECT_EQ(Collect(FDir / "G0.groupproj"), std::vector<std::string>{FDir / "a.cpp"});
    EXPECT_EQ(Messages(), std::vector<std::string>{});

    // Rewrites the same files, so G99 now names G100 instead of P.cbproj. That is level 101: it is
    // not read, and a.cpp at the far end is never reached.
    chain(300);
    EXPECT_EQ(Collect(FDir / "G0.groupproj"), std::vector<std::string>{});
    ASSERT_EQ(FCollection.Findings.Count(), 1);
    const TFinding& finding = FCollection.Findings.Items(0);
    // The last group that was read carries the finding, since its entry is the one not followed.
    EXPECT_EQ(finding.FileName, FDir / "G99.groupproj");
    EXPECT_EQ(finding.Rule, TRule::ProjectNotRead);
    EXPECT_TRUE(finding.Message.starts_with(
        "Groups nested deeper than 100 levels, not read: G0.groupproj > G1.groupproj > "))
        << finding.Message;
    // The chain ends with the group that was refused, so the message shows both sides of the
    // limit.
    EXPECT_TRUE(finding.Message.ends_with(" > G99.groupproj > G100.groupproj")) << finding.Message;
}

} // namespace

/*
 * Checks what is read from the text of project files: the format, the listed object files and
 * forms, the projects of a group, and the units named in a main source. The input is text in
 * memory, so no file is needed. ReadProjectEntries tells the format by content, and
 * MainSourceUnits reads the USE lines of a main source on its own.
 */
#include "project/ProjectFile.h"

#include <gtest/gtest.h>

namespace {

// Keeps just the names, so that a test can compare a whole list, with its order, in one step.
std::vector<std::string> Names(const std::vector<TListedName>& listed) {
    std::vector<std::string> names;
    for (const TListedName& name : listed)
        names.push_back(name.Name);
    return names;
}

TEST(ProjectEntriesTest, TheContentTellsTheFormat) {
    const struct {
        const char* Text;
        TProjectFormat Format;
    } cases[] = {
        // A modern project names its main source inside its extensions; it stays a listing.
        {"<?xml version=\"1.0\"?>\n<Project xmlns=\"x\"><ProjectExtensions><BorlandProject>"
         "<CPlusPlusBuilder.Personality><Source><Source Name=\"MainSource\">App.cpp</Source>"
         "</Source></CPlusPlusBuilder.Personality></BorlandProject></ProjectExtensions></Project>",
         TProjectFormat::Listing},
        {"<!-- <Project> --><PROJECT><MACROS/></PROJECT>", TProjectFormat::Builder},
        {"<BorlandProject><Source Name=\"MainSource\">a.cpp</Source></BorlandProject>",
         TProjectFormat::Builder},
        {"# BCB\r\nVERSION = BCB.03.00\r\n", TProjectFormat::Builder},
        {"PROJECTS = a.exe\n", TProjectFormat::Group},
        {"<Project><ItemGroup><Projects Include=\"a.cbproj\"/></ItemGroup></Project>",
         TProjectFormat::Group},
        {"<BorlandProject><Projects Name=\"a.exe\">a.bdsproj</Projects></BorlandProject>",
         TProjectFormat::Group},
        // Prose that mentions the keywords is no make file.
        {"The OBJFILES = line lists objects; \"a.cpp\"", TProjectFormat::Listing},
    };
    // The text alone is passed, without a file name, so an extension cannot help. In the second
    // case the tag inside the comment must be skipped and the upper-case PROJECT decides.
    for (const auto& c : cases)
        EXPECT_EQ(ReadProjectEntries(c.Text).Format, c.Format) << c.Text;
}

TEST(ProjectEntriesTest, ValueListsSplitAtBlanksAndDropMacros) {
    const TProjectEntries entries = ReadProjectEntries(
        "<PROJECT><MACROS><OBJFILES value=\"a.obj\t&quot;My Units\\b c.obj&quot;\n"
        "   $(LIBOBJ) $(BCB)\\lib\\x.obj d.res\"/>"
        "<RESDEPEN value=\"$(RESFILES) a.dfm a.res &quot;My Units\\b c.DFM&quot;\"/>"
        "<MAINSOURCE value=\" App.cpp \"/></MACROS></PROJECT>");
    // Blanks, tabs and line breaks split the list, while quotes hold "My Units\b c.obj" together.
    // $(LIBOBJ) is a bare macro and goes; $(BCB)\lib\x.obj names a file behind its macro and
    // stays. d.res is no object file.
    EXPECT_EQ(Names(entries.ObjectFiles),
              (std::vector<std::string>{"a.obj", "My Units\\b c.obj", "$(BCB)\\lib\\x.obj"}));
    // From the resource list the forms are kept, in either letter case; the macro and a.res go.
    EXPECT_EQ(Names(entries.Files), (std::vector<std::string>{"a.dfm", "My Units\\b c.DFM"}));
    ASSERT_TRUE(entries.MainSource);
    EXPECT_EQ(entries.MainSource->Name, "App.cpp");
}

TEST(ProjectEntriesTest, MakeGroupsFindEachTargetsProjectFile) {
    const TProjectEntries entries = ReadProjectEntries(
        "#------\r\nVERSION = BWS.01\r\nPROJECTS = App.exe \\\r\n  Lib.lib Tool.exe\r\n"
        "MAKE = $(ROOT)\\bin\\make.exe -$(MAKEFLAGS) -f$**\r\n"
        "default: $(PROJECTS)\r\n"
        "lib.lib: C:\\src\\Lib\\Lib.bpk\r\n  $(ROOT)\\bin\\bpr2mak $**\r\n"
        "App.exe: Lib.lib App.bpr\r\n");
    EXPECT_EQ(Names(entries.Projects),
              (std::vector<std::string>{"App.bpr", "C:\\src\\Lib\\Lib.bpk"}));
    // Tool.exe is listed without a rule of its own, so it is reported instead of being lost.
    EXPECT_EQ(entries.TargetsWithoutProject, std::vector<std::string>{"Tool.exe"});
}

TEST(ProjectEntriesTest, MainSourceUseLines) {
    // A USE line counts at the start of a line, after blanks at most, so the commented one and the
    // assignment are passed over. USE is taken with File as its second argument and not with
    // Other. USEFILE and USELIB name no units.
    EXPECT_EQ(Names(MainSourceUnits("USEFORM(\"Main.cpp\", frmMain);\n"
                                    "USEFORMNS(\"ns\\Form.cpp\", Ns, Form);\n"
                                    "\tUSEDATAMODULE(\"Data.cpp\", dm);\n"
                                    "USEUNIT (\"util.c\");\n"
                                    "USEFILE(\"readme.txt\");\n"
                                    "USE(\"x.h\", File);\n"
                                    "USE(\"y.h\", Other);\n"
                                    "USELIB(\"z.lib\");\n"
                                    "// USEUNIT(\"old.cpp\");\n"
                                    "x = USEUNIT(\"inline.cpp\");\n")),
              (std::vector<std::string>{"Main.cpp", "ns\\Form.cpp", "Data.cpp", "util.c", "x.h"}));
}

} // namespace

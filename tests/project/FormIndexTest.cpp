/*
 * Checks how form headers are read from text and binary forms, how an index picks one form for a
 * class, and how ancestors are found and merged. The tests write small forms and units into a
 * temporary folder and run the real functions on them. A header gives the class under which a form
 * is indexed, the unit beside an inherited form names its ancestor class, and the index turns that
 * class back into a file. The two fixture tests run this whole path through TAncestorLoader and
 * MergeAncestors.
 */
#include "project/FormIndex.h"

#include "TestUtil.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Wraps the given bytes between the signature and two zero bytes, which end the empty property
// list and the empty child list. The length 2 has to be given, because a string made from the bare
// literal would stop at its first zero byte.
std::string Binary(const std::string& flagsAndNames) {
    return std::string("TPF0") + flagsAndNames + std::string("\x00\x00", 2);
}

// A Delphi short string.
std::string Short(const std::string& s) {
    // The length goes into a single byte, so s may have at most 255 characters. Short("TB") gives
    // the bytes 02 'T' 'B'.
    return std::string(1, static_cast<char>(s.size())) + s;
}

TEST(FormIndex, HeadersOfTextForms) {
    TTempDir dir;
    const struct {
        std::string Text;
        bool Found;
        TDfmObjectKind Kind;
        std::string Name, ClassName;
    } cases[] = {
        {"object frmMain: TfrmMain\n  Left = 0\nend\n", true, dokObject, "frmMain", "TfrmMain"},
        {"\xEF\xBB\xBF\n\n  INHERITED frmChild: TfrmChild\nend\n", true, dokInherited, "frmChild",
         "TfrmChild"},
        {"inline fra: TfraAddress\nend\n", true, dokInline, "fra", "TfraAddress"},
        {"object TDataModule1\nend\n", true, dokObject, "", "TDataModule1"},
        {"inherited frmChild\nend\n", false, dokInherited, "frmChild", ""},
        {"object 'x'\n", false, dokObject, "", ""},
        {"unit Main;\n", false, dokObject, "", ""},
        {"", false, dokObject, "", ""},
        // A name in the fallback code page.
        {"object Fr\xE9: TFr\xE9\nend\n", true, dokObject, "Fr\xC3\xA9", "TFr\xC3\xA9"},
    };
    // Numbers the files f0.dfm, f1.dfm and so on, so that no case reads what an earlier one wrote.
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = dir / ("f" + std::to_string(n++) + ".dfm");
        WriteTestFile(file, c.Text);
        const TFormHeader header = ReadFormHeader(file, "cp1250");
        EXPECT_EQ(header.Found, c.Found) << c.Text;
        EXPECT_FALSE(header.Binary);
        // Without a header the other fields are no part of the contract, so the kind and name in
        // the rows that are not found go unchecked. "inherited frmChild" is such a row: the single
        // name after "object" is taken as the class, but after "inherited" it is not enough.
        if (c.Found) {
            EXPECT_EQ(header.Kind, c.Kind) << c.Text;
            EXPECT_EQ(header.Name, c.Name) << c.Text;
            EXPECT_EQ(header.ClassName, c.ClassName) << c.Text;
        }
    }
    // Only the beginning is read: a long form with a broken end still has its header.
    WriteTestFile(dir / "long.dfm",
                  "object frmLong: TfrmLong\n" + std::string(100000, ' ') + "\nbroken = \n");
    // The 100000 blanks push the broken property far behind the header, so its error must not
    // matter here. The empty code page will do because the text is plain ASCII.
    EXPECT_EQ(ReadFormHeader(dir / "long.dfm", "").ClassName, "TfrmLong");
}

TEST(FormIndex, HeadersOfBinaryFormsAndOfWhatIsNoFile) {
    TTempDir dir;
    // In the binary form the class name comes before the object's name, the reverse of the text
    // form. No flags byte precedes them, which makes the kind a plain object.
    WriteTestFile(dir / "plain.dfm", Binary(Short("TfrmAbout") + Short("frmAbout")));
    const TFormHeader plain = ReadFormHeader(dir / "plain.dfm", "");
    EXPECT_TRUE(plain.Found);
    EXPECT_TRUE(plain.Binary);
    EXPECT_EQ(plain.ClassName, "TfrmAbout");
    EXPECT_EQ(plain.Name, "frmAbout");
    EXPECT_EQ(plain.Kind, dokObject);
    // Flags F1 (inherited) with ffChildPos (a 16-bit position follows).
    WriteTestFile(dir / "inh.dfm",
                  Binary(std::string("\xF3\x03\x01\x00", 4) + Short("TfrmB") + Short("frmB")));
    // 0xF3 is 0xF0 with bit 1 for inherited and bit 2 for the child position. The 03 marks a
    // 16-bit integer and 01 00 is its value 1, low byte first. If the reader did not step over
    // these three bytes, it would take 03 for the length of the class name.
    const TFormHeader inherited = ReadFormHeader(dir / "inh.dfm", "");
    EXPECT_EQ(inherited.Kind, dokInherited);
    EXPECT_EQ(inherited.ClassName, "TfrmB");
    // Behind the 16-bit resource header of older IDEs.
    WriteTestFile(dir / "res.dfm",
                  std::string("\xFF\x0A\x00\xFF\x01\x00\x30\x10\x20\x00\x00\x00", 12) +
                      Binary(Short("TfrmRes") + Short("frmRes")));
    EXPECT_EQ(ReadFormHeader(dir / "res.dfm", "").ClassName, "TfrmRes");
    // Cut short.
    WriteTestFile(dir / "short.dfm", "TPF0\x09TfrmA");
    // The length byte promises 9 characters and only the 5 of "TfrmA" follow, so a reader that
    // trusts the length would run past the end of the data.
    EXPECT_FALSE(ReadFormHeader(dir / "short.dfm", "").Found);

    // What cannot be read gives a header that is not found instead of an exception, so one bad
    // path does not end a run over many forms.
    EXPECT_FALSE(ReadFormHeader(dir / "missing.dfm", "").Found);
    std::filesystem::create_directory(dir / "folder.dfm");
    EXPECT_FALSE(ReadFormHeader(dir / "folder.dfm", "").Found);
    // A FIFO without a writer must not block.
    ASSERT_EQ(::mkfifo((dir / "pipe.dfm").c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test instead of failing it.
    EXPECT_FALSE(ReadFormHeader(dir / "pipe.dfm", "").Found);
}

// Nearness is the depth of the folder that both files share. From /p/other/sub the form in
// /p/other shares two levels and the one in /p/app/forms just /p, so the first is taken. A tie
// gives an empty string, and class names are compared without regard to letter case.
TEST(FormIndex, TheNearestFormOfAClassWins) {
    TFormIndex index;
    const auto add = [&](const std::string& file, const std::string& className) {
        TFormHeader header;
        header.Found = true;
        header.ClassName = className;
        index.Add(file, header);
    };
    add("/p/app/forms/Base.dfm", "TfrmBase");
    add("/p/other/Base.dfm", "TfrmBase");
    add("/p/app/Main.dfm", "TfrmMain");
    add("/p/app/frames/A.dfm", "TfraA");
    add("/p/lib/A.dfm", "TfraA");
    // A header that was not found is dropped: six calls of Add leave five forms.
    index.Add("/p/unreadable.dfm", TFormHeader{});
    EXPECT_EQ(index.Count(), 5u);
    EXPECT_EQ(index.FormOfClass("TFRMBASE", "/p/app/forms/Child.dfm"), "/p/app/forms/Base.dfm");
    EXPECT_EQ(index.FormOfClass("TfrmBase", "/p/other/sub/Child.dfm"), "/p/other/Base.dfm");
    // Equally near: no guess.
    EXPECT_EQ(index.FormOfClass("TfrmBase", "/p/third/Child.dfm"), "");
    // /p/app/frames/A.dfm shares /p/app with the asking form and /p/lib/A.dfm just /p. A form in a
    // subfolder can therefore be the nearest.
    EXPECT_EQ(index.FormOfClass("TfraA", "/p/app/Main.dfm"), "/p/app/frames/A.dfm");
    // Never the form itself.
    EXPECT_EQ(index.FormOfClass("TfrmMain", "/p/app/Main.dfm"), "");
    EXPECT_EQ(index.FormOfClass("TfrmNone", "/p/app/Main.dfm"), "");
}

// Forms of one folder share the look-up of a class, yet each leaves out itself.
TEST(FormIndex, FormsOfOneFolderGetTheirOwnAnswer) {
    // Look-ups and additions alternate on purpose: an answer kept from an earlier look-up must not
    // outlive the next Add. The answer for A.dfm goes from C.dfm to B.dfm and then to none as
    // forms join the folder.
    TFormIndex index;
    const auto add = [&](const std::string& file) {
        TFormHeader header;
        header.Found = true;
        header.ClassName = "TFra";
        index.Add(file, header);
    };
    add("/p/f/A.dfm");
    add("/p/C.dfm");
    EXPECT_EQ(index.FormOfClass("TFra", "/p/f/A.dfm"), "/p/C.dfm") << "the next nearer level";
    // X.dfm was never added. The asking file need not be in the index; its path serves to measure
    // nearness and to leave out the form itself.
    EXPECT_EQ(index.FormOfClass("TFra", "/p/f/X.dfm"), "/p/f/A.dfm");
    add("/p/f/B.dfm");
    EXPECT_EQ(index.FormOfClass("TFra", "/p/f/A.dfm"), "/p/f/B.dfm");
    EXPECT_EQ(index.FormOfClass("TFra", "/p/f/B.dfm"), "/p/f/A.dfm");
    EXPECT_EQ(index.FormOfClass("TFra", "/p/f/X.dfm"), "") << "equally near";
    add("/p/f/D.dfm");
    // With A left out, B and D remain in the same folder, so the tie that X.dfm met earlier now
    // holds for A as well.
    EXPECT_EQ(index.FormOfClass("TFra", "/p/f/A.dfm"), "");
}

TEST(FormIndex, IsBuiltFromTheFormsOnceWhenFirstNeeded) {
    TTempDir dir;
    WriteTestFile(dir / "a.dfm", "object A: TA\nend\n");
    WriteTestFile(dir / "b.dfm", Binary(Short("TB") + Short("B")));
    // gone.dfm does not exist and is skipped, so the count is 2. The text form and the binary form
    // go into the same index.
    const TFormIndex built =
        TFormIndex::Build({dir / "a.dfm", dir / "b.dfm", dir / "gone.dfm"}, "");
    EXPECT_EQ(built.Count(), 2u);
    EXPECT_EQ(built.FormOfClass("TB", dir / "x.dfm"), dir / "b.dfm");

    // Atomic because the builder runs on whichever thread asks first. Should two threads ever
    // build at once, the count would still be right and the test would fail cleanly.
    std::atomic<int> builds = 0;
    TLazyFormIndex lazy([&] {
        ++builds;
        return TFormIndex::Build({dir / "a.dfm"}, "");
    });
    // Making the lazy index must not run the builder; the first Get does.
    EXPECT_EQ(builds, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { EXPECT_EQ(lazy.Get().Count(), 1u); });
    // The threads hold references to lazy and builds, so they have to end before the count is
    // compared and before these locals go away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(builds, 1);
}

TEST(FormIndex, TheAncestorClassIsReadFromTheUnitBesideTheForm) {
    TTempDir dir;
    WriteTestFile(dir / "Child.dfm", "inherited frmChild: TfrmChild\nend\n");
    EXPECT_EQ(DeclaredAncestorClass(dir / "Child.dfm", "TfrmChild"), "") << "no unit";
    // The unit's name differs from the form's in letter case, both comments name a wrong ancestor,
    // and PACKAGE stands between "class" and the name. The qualifier Vcl::Forms:: is cut off,
    // because forms are indexed under the bare class name.
    WriteTestFile(dir / "child.H",
                  "// class TfrmChild : public TfrmWrong\n"
                  "/* class TfrmChild : public TfrmWrong */\n"
                  "class PACKAGE TfrmChild : public Vcl::Forms::TfrmBase\n{\n};\n");
    EXPECT_EQ(DeclaredAncestorClass(dir / "Child.dfm", "TfrmChild"), "TfrmBase")
        << "letter case of the unit's name ignored, comments skipped";
    EXPECT_EQ(DeclaredAncestorClass(dir / "Child.dfm", "TfrmOther"), "");

    WriteTestFile(dir / "Pas.dfm", "inherited frmPas: TfrmPas\nend\n");
    WriteTestFile(dir / "Pas.pas",
                  "type\n  { TfrmPas = class(TWrong) }\n  (* TfrmPas = class(TWrong) *)\n"
                  "  TfrmPas = class(Forms.TfrmPasBase)\n  end;\n");
    // Pascal ignores letter case, so tfrmpas finds TfrmPas. Both kinds of block comment are
    // skipped and the unit prefix "Forms." is cut off.
    EXPECT_EQ(DeclaredAncestorClass(dir / "Pas.dfm", "tfrmpas"), "TfrmPasBase");

    WriteTestFile(dir / "Hpp.dfm", "");
    // The forward declaration comes first and has no base class. The search must go on to the full
    // declaration instead of giving up there.
    WriteTestFile(dir / "Hpp.hpp", "class DELPHICLASS THpp;\nclass THpp : public TForm {};\n");
    EXPECT_EQ(DeclaredAncestorClass(dir / "Hpp.dfm", "THpp"), "TForm");
}

// Gives the ancestor tests a folder with forms and an index over them. Write collects the forms
// and Index hands that list to TFormIndex::Build at the first look-up, so the forms have to be
// written before then.
class AncestorLoaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& content) {
        WriteTestFile(FDir / name, content);
        // Just forms are collected. The tests write the units with WriteTestFile, since those are
        // found beside their form and not through the index.
        FForms.push_back(FDir / name);
        return FDir / name;
    }
    TLazyFormIndex Index() {
        // The lambda holds this and reads FForms when it runs, so the index must not outlive the
        // fixture.
        return TLazyFormIndex([this] { return TFormIndex::Build(FForms, ""); });
    }

    TTempDir FDir;
    std::vector<std::string> FForms;
};

TEST_F(AncestorLoaderTest, AChainOfAncestorsIsMergedFromTheTop) {
    Write("Base.dfm", "object frmBase: TfrmBase\n  Width = 300\n  object edA: TEdit\n  end\nend\n");
    Write("Middle.dfm", "inherited frmMiddle: TfrmMiddle\n  object edB: TEdit\n  end\nend\n");
    // The links of the chain are in the units: Child.h leads to TfrmMiddle and Middle.h to
    // TfrmBase. Base.dfm starts with "object" and ends the chain, so it needs no unit.
    WriteTestFile(FDir / "Middle.h", "class TfrmMiddle : public TfrmBase {};\n");
    const std::string child = Write("Child.dfm", "inherited frmChild: TfrmChild\nend\n");
    WriteTestFile(FDir / "Child.h", "class TfrmChild : public TfrmMiddle {};\n");
    TLazyFormIndex index = Index();
    TAncestorLoader loader(index, child, "");
    const auto merged = MergeAncestors(*ParseDfm("inherited frmChild: TfrmChild\nend\n"), loader);
    const TDfmObject& form = *merged->Children[0];
    EXPECT_TRUE(form.Resolved);
    // The child states no width and neither does the middle form, so 300 has come down two levels.
    EXPECT_EQ(form.GetInt("Width", 0), 300);
    ASSERT_EQ(form.Children.size(), 2u);
    // The topmost ancestor's controls come first: edA from Base.dfm, then edB from Middle.dfm.
    EXPECT_EQ(form.Children[0]->Name, "edA");
    EXPECT_EQ(form.Children[1]->Name, "edB");
}

TEST_F(AncestorLoaderTest, BinaryBrokenMissingAndCyclicAncestorsGiveNone) {
    Write("Bin.dfm", Binary(Short("TfraBin") + Short("fraBin")));
    // The header is whole, so the index knows this form. The failure comes later, when the full
    // text is parsed.
    Write("Broken.dfm", "object fraBroken: TfraBroken\n  Left = \n");
    const std::string a = Write("A.dfm", "inherited frmA: TfrmA\nend\n");
    WriteTestFile(FDir / "A.h", "class TfrmA : public TfrmB {};\n");
    Write("B.dfm", "inherited frmB: TfrmB\nend\n");
    WriteTestFile(FDir / "B.h", "class TfrmB : public TfrmA {};\n");
    TLazyFormIndex index = Index();
    TAncestorLoader loader(index, a, "");
    // Each inline frame names its class itself, so the loader goes to the index for it without
    // needing a unit. The three stand for a binary form, a form that does not parse and a class
    // that no form has.
    const auto root = ParseDfm("inherited frmA: TfrmA\n"
                               "  inline x: TfraBin\n  end\n"
                               "  inline y: TfraBroken\n  end\n"
                               "  inline z: TfraMissing\n  end\n"
                               "end\n");
    const auto merged = MergeAncestors(*root, loader);
    const TDfmObject& form = *merged->Children[0];
    // B's ancestor would be A, the form being checked: the loop is cut there, and B, itself
    // unresolved, leaves A unresolved too.
    EXPECT_FALSE(form.Resolved);
    for (const auto& frame : form.Children)
        EXPECT_FALSE(frame->Resolved) << frame->Name;
}

} // namespace

#include "core/EditorCommand.h"

#include <gtest/gtest.h>

namespace {
struct TCase {
    const char* Command;
    std::string File;
    int Line;
    std::vector<std::string> Expected;
};

class EditorCommand : public testing::TestWithParam<TCase> {};

TEST_P(EditorCommand, SplitsThenFillsInEachArgument) {
    const TCase& c = GetParam();
    EXPECT_EQ(EditorArguments(c.Command, c.File, c.Line), c.Expected);
}

using TArgs = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorCommand,
    testing::Values(
        TCase{"code -g %f:%l", "/p/a.cpp", 12, TArgs{"code", "-g", "/p/a.cpp:12"}},
        TCase{"kate -l %l %f", "/p/a.cpp", 3, TArgs{"kate", "-l", "3", "/p/a.cpp"}},
        TCase{"gedit +%l %f", "/p/a.cpp", 0, TArgs{"gedit", "+1", "/p/a.cpp"}},
        // Blanks, quotes and shell characters in the file name never split or run anything.
        TCase{"gedit %f", "/p/my file; rm -rf ~ $(x) 'q\".cpp", 1,
              TArgs{"gedit", "/p/my file; rm -rf ~ $(x) 'q\".cpp"}},
        // A placeholder inside the file name is not expanded a second time.
        TCase{"ed %f %l", "/p/100%l.cpp", 7, TArgs{"ed", "/p/100%l.cpp", "7"}},
        TCase{"\"/opt/My Editor/bin/ed\"  --line='%l'\t%f", "/p/a.cpp", 5,
              TArgs{"/opt/My Editor/bin/ed", "--line=5", "/p/a.cpp"}},
        TCase{"vim ''", "/p/a.cpp", 5, TArgs{"vim", "", "/p/a.cpp"}},
        TCase{"notepad", "/p/a.cpp", 5, TArgs{"notepad", "/p/a.cpp"}},
        TCase{"ed 100%% %q %f", "/p/a.cpp", 5, TArgs{"ed", "100%", "%q", "/p/a.cpp"}},
        TCase{"ed \"unclosed %f", "/p/a.cpp", 5, TArgs{"ed", "unclosed /p/a.cpp"}},
        TCase{"  \t ", "/p/a.cpp", 5, TArgs{}}, TCase{"", "/p/a.cpp", 5, TArgs{}}));
} // namespace

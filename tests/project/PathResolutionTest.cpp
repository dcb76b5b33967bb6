/*
 * Checks that ResolveFile finds a file below a base folder from a path in Windows or Unix style
 * and gives the name as it is on disk.
 */
#include "project/PathResolution.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolveFileTest, Cases) {
    TTempDir dir;
    WriteTestFile(dir / "src/Unit1.cpp", "");
    WriteTestFile(dir / "top.cpp", "");
    struct TCase {
        std::string RelPath;
        std::string Expected;
    } cases[] = {
        {"SRC\\UNIT1.CPP", dir / "src/Unit1.cpp"},
        {"./src//Unit1.cpp", dir / "src/Unit1.cpp"},
        {"/top.cpp", dir / "top.cpp"},
        {"src/../top.cpp", dir / "top.cpp"},
        {"src", ""},
        {"C:\\top.cpp", ""},
        {"src/missing.cpp", ""},
    };
    // A folder, a drive path and a missing file give an empty string.
    for (const TCase& c : cases)
        EXPECT_EQ(ResolveFile(dir.Path(), c.RelPath), c.Expected) << c.RelPath;
}

} // namespace

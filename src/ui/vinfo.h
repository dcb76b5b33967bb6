#pragma once

#include <array>
#include <cstdint>
#include <string>

// The fixed part of the program's version record.
struct TFixedFileInfo {
    // Major, minor, release, build.
    std::array<std::uint16_t, 4> FileVersion{};
};

// The version record stamped into the program when it is built.
class TVersionInfo {
public:
    TVersionInfo();
    virtual ~TVersionInfo() = default;

    const TFixedFileInfo& FixedInfo() const { return FFixedInfo; }

private:
    TFixedFileInfo FFixedInfo;
};

// "major.minor.release"; the build number is not shown to users.
std::string FormatFileVersion(const TFixedFileInfo& info);
// The build's date and time as "YYYY/MM/DD, hh:mm:ss".
std::string BuildTimestamp();

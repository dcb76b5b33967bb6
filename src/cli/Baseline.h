#pragma once

#include "cli/FindingIdentity.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A record of the findings a project had when it adopted the checks, so that only new ones
// fail a build. Entries match by identity, not by line, and by count: two recorded and three
// found leaves one new.

class EBaselineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TBaseline {
public:
    using TCounts = std::map<TFindingIdentity, std::int64_t>;

    TBaseline() = default;
    explicit TBaseline(const std::vector<TFindingIdentity>& findings);

    // Raises EBaselineError naming the file, and where in it, when it cannot be read or is not
    // a baseline as this program writes one.
    static TBaseline Load(const std::string& file);
    // The same for the bytes of a file named file.
    static TBaseline FromText(std::string bytes, const std::string& file);
    // Raises EBaselineError when file is a folder or a special file (a device, a FIFO), or a
    // file that a run reading inputs reads: writing the baseline must not destroy them.
    static void CheckTarget(const std::string& file, const std::vector<std::string>& inputs);
    // Raises EBaselineError when file is a folder or a special file, EInOutError when it
    // cannot be written.
    void Save(const std::string& file) const;
    std::string Text() const;

    // Whether a recorded finding is left for identity; uses it up when there is.
    bool Takes(const TFindingIdentity& identity);
    // Recorded findings not taken: they are gone from the project.
    std::int64_t Untaken() const;
    int Taken() const { return FTaken; }

private:
    TCounts FCounts;
    int FTaken = 0;
};

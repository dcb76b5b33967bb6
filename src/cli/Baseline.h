#pragma once

#include "cli/FindingIdentity.h"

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
    TBaseline() = default;
    explicit TBaseline(const std::vector<TFindingIdentity>& findings);

    // Raises EBaselineError naming the file when it cannot be read or is not a baseline.
    static TBaseline Load(const std::string& file);
    // Raises EInOutError.
    void Save(const std::string& file) const;
    std::string Text() const;

    // Whether a recorded finding is left for identity; uses it up when there is.
    bool Takes(const TFindingIdentity& identity);
    // Recorded findings not taken: they are gone from the project.
    int Untaken() const;
    int Taken() const { return FTaken; }

private:
    std::map<TFindingIdentity, int> FCounts;
    int FTaken = 0;
};

#pragma once

#include "core/Findings.h"

#include <nlohmann/json.hpp>
#include <string>

// The formats that programs read: JSON Lines, one object per finding, and a SARIF 2.1.0 log.
// Texts are kept as they are, with JSON's escaping, so control characters never break a line;
// bytes that are not UTF-8 become U+FFFD.

// One line: file, path (relative to the project folder), line, column, code, category,
// severity, context, message, word and details, and the suggestion of a likely misspelling.
std::string JsonLine(const TFinding& finding, const std::string& projectFolder);

// Collects the findings of one run into one SARIF document.
class TSarifLog {
public:
    TSarifLog(std::string projectFolder, std::string toolVersion);
    void Add(const TFinding& finding);
    // The whole document on one line, with a line feed.
    std::string Document() const;

private:
    nlohmann::json Result(const TFinding& finding) const;
    nlohmann::json Location(const TFinding& finding) const;
    static bool IsFixable(const TFinding& finding);
    nlohmann::json Fix(const TFinding& finding) const;
    nlohmann::json Driver() const;

    const std::string FProjectFolder;
    const std::string FToolVersion;
    nlohmann::json FResults = nlohmann::json::array();
};

// A file URI of an absolute path, with every byte outside the unreserved set and "/"
// percent-encoded.
std::string FileUri(const std::string& path);
// A relative reference of a relative path, encoded in the same way.
std::string RelativeUri(const std::string& path);

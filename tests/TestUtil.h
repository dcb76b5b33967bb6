#pragma once

#include <string>
#include <vector>

// A fresh folder below the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return FPath; }
    // Path of a name below the folder.
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};

// Writes content to path, creating missing parent folders.
void WriteTestFile(const std::string& path, const std::string& content);
std::string ReadTestFile(const std::string& path);

struct TProcessResult {
    int ExitCode = -1;
    std::string Stdout;
    std::string Stderr;
};

// Runs a program with arguments (no shell) in the given working folder and collects its output.
TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workDir = "");

// Copies the built executable and its dict/ folder into dir, so a test can give it a settings
// file of its own; returns the copied executable's path.
std::string InstallQuillmarkCopy(const std::string& dir);

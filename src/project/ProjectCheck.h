#pragma once

#include "checks/SpellCheck.h"
#include "checks/SrcScan.h"
#include "core/Findings.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TDfmObject;

// Folder listings remembered for the length of one collection, so that resolving many names in
// one large folder lists it once.
class TFolderListings {
public:
    // The first entry of dir, in listing order, whose name equals name ignoring ASCII case;
    // nullptr when there is none.
    const std::string* Find(const std::string& dir, const std::string& name);
    void Clear() { FFolders.clear(); }

private:
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> FFolders;
};

// Called before each file that a run checks: the file's name without folder, its 0-based index
// in the list, the length of the list, and a flag the handler sets to stop the run.
using TProgressEvent =
    std::function<void(const std::string& msg, int current, int total, bool& cancel)>;

// Collects the files of a project, runs the checks over them and keeps what they find.
class TProjectChecker {
public:
    TProjectChecker();
    virtual ~TProjectChecker();
    TProjectChecker(const TProjectChecker&) = delete;
    TProjectChecker& operator=(const TProjectChecker&) = delete;

    TFindingList Findings;
    TSpellChecker SpellChecker;
    TSpellOptions SpellOptions;
    bool SpellAvailable = false;
    std::vector<std::string> DfmProperties;
    std::string CurrentFile;
    TWordList UnknownWords;
    std::vector<std::string> Log;

    // Fills files with the full paths of what path (a folder, a source or form file, or a
    // project file) holds. Raises EInOutError when a project file exists but cannot be read.
    void Collect(const std::string& path, std::vector<std::string>& files);
    void Run(const std::vector<std::string>& files, bool doTabOrder, bool doSpelling,
             const TProgressEvent& onProgress = nullptr);
    void CheckDfmFile(const std::string& fileName, bool doTabOrder, bool doSpelling);

    // Spelling of project texts.
    void PrepareSpelling();
    void Suggest(const std::string& word, std::vector<std::string>& list);
    void AddIgnoredWord(const std::string& word);
    void SpellText(const std::string& fileName, int line, const std::string& context,
                   const std::string& text);
    void SpellSourceFile(const std::string& fileName);
    void OnSourceFragment(TTextKind kind, int line, const std::string& text);
    void SpellDfmObject(const TDfmObject& obj, const std::string& fileName);

private:
    void ReadProjectFile(const std::string& projectFile, std::vector<std::string>& files);
    void AddProjectFile(const std::string& projectFile, const std::string& projectDir,
                        const std::string& name, std::vector<std::string>& files);
    void ScanFolder(const std::string& dir, std::vector<std::string>& files);
    void AddUnique(std::vector<std::string>& files, const std::string& path);
    bool HasExtension(const std::string& extension) const;

    std::vector<std::string> FExtensions;
    // What the current Collect has added, for constant-time duplicate tests on large trees.
    std::unordered_set<std::string> FCollected;
    // Folders already scanned (device, inode): links to folders are followed, but a folder is
    // never scanned twice, so a cycle of links cannot make the scan endless.
    std::set<std::pair<unsigned long, unsigned long>> FVisitedDirs;
    TFolderListings FListings;
};

// Reads a file and decodes it to UTF-8: a byte-order mark is dropped, text that is not valid
// UTF-8 is converted from the fallback code page of the settings. A binary form file sets
// isBinary and yields "". Raises EInOutError when the file cannot be read.
std::string ReadTextFile(const std::string& fileName, bool& isBinary);
// The decoding step of ReadTextFile, on bytes already read.
std::string DecodeText(std::string bytes, bool& isBinary);

// Returns the full path of the existing file that relPath names below baseDir, matching each
// part without regard to ASCII case when the exact spelling does not exist; "" when none.
std::string ResolveFile(const std::string& baseDir, const std::string& relPath,
                        TFolderListings* listings = nullptr);

// Decodes the character and entity references of XML text (&amp;, &#38;, &#x26;, ...).
std::string DecodeXmlEntities(std::string_view text);

// The command-line mode; args are the program's arguments without the program name.
// Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args);

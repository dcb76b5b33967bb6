/*
 * Collects the files of a project and checks forms for tab order and texts for spelling, for a
 * caller of the class or as a command-line run. Collect turns a folder, a single file or a project
 * file into a list; Run sends each form through ParseDfm to the tab order and spelling checks, and
 * each other file through ScanSource to spelling. Both record into the shared Findings, and Run
 * empties it first, so the findings of Collect must be taken out before. Options come from the
 * global AppSettings, which RunCommandLine loads before any checker exists.
 */
#include "project/ProjectCheck.h"

#include "checks/HunspellApi.h"
#include "checks/TabOrder.h"
#include "core/FileUtil.h"
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "dfm/DfmParser.h"

#include <dirent.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>

namespace {

// ---- Regular expressions over project files ----

const TBytePattern& ListedFilePattern() {
    // Group 1 holds a quoted path and group 3 one between tags, so "Unit1.cpp" fills group 1 and
    // >Unit1.cpp< group 3. Groups 2 and 4 are only the extensions. ReadProjectFile relies on these
    // numbers.
    static const TBytePattern pattern(
        R"re((?i)"([^"<>|]+\.(cpp|cc|cxx|c|h|hpp|dfm))"|>([^"<>|]+\.(cpp|cc|cxx|c|h|hpp|dfm))<)re");
    return pattern;
}

const TBytePattern& AdditionalFilesPattern() {
    static const TBytePattern pattern(R"re((?i)ADDITIONAL="([^"]+)")re");
    return pattern;
}

// ---- Names and paths ----

// The extension of a name as written in a project (either slash separates folders): from the
// last dot of its last part, dot included; "" when there is none or the part starts with it.
std::string::size_type ExtensionStart(const std::string& name) {
    const auto separator = name.find_last_of("/\\");
    const auto partStart = separator == std::string::npos ? 0 : separator + 1;
    // The last dot may belong to a folder: in "lib.v2\Main" it is at 3 while the last part starts
    // at 7, so the name has no extension.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot <= partStart)
        return std::string::npos;
    return dot;
}

std::string WithDfmExtension(const std::string& name) {
    const auto dot = ExtensionStart(name);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".dfm";
}

// Only subfolders met by ScanFolder are tested, so a folder named Debug that is itself given to
// Collect is still scanned.
bool IsSkippedFolder(const std::string& name) {
    return name[0] == '.' || SameTextAscii(name, "Win32") || SameTextAscii(name, "Debug") ||
           SameTextAscii(name, "Release") || SameTextAscii(name, "backup");
}

// The extension of a folder entry without its dot, lower-cased.
std::string EntryExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension: ".profile" gives "", "Main.CPP" gives
    // "cpp".
    if (dot == std::string::npos || dot == 0)
        return {};
    return AsciiLower(name.substr(dot + 1));
}

// Owns the open folder and closes it on destruction; a copy would close the same handle twice, so
// copying is ruled out. An entry from Next is valid only until the following call. A folder that
// cannot be opened acts as an empty one.
class TDir {
public:
    explicit TDir(const std::string& path) : FDir(::opendir(path.c_str())) {}
    ~TDir() {
        if (FDir)
            ::closedir(FDir);
    }
    TDir(const TDir&) = delete;
    TDir& operator=(const TDir&) = delete;
    dirent* Next() { return FDir ? ::readdir(FDir) : nullptr; }

private:
    DIR* FDir;
};

enum class TEntryKind { ekFile, ekFolder, ekNone };

TEntryKind KindOf(const std::string& path, unsigned char type) {
    if (type == DT_REG)
        return TEntryKind::ekFile;
    if (type == DT_DIR)
        return TEntryKind::ekFolder;
    // Links, and entries of file systems that do not report a type, need a stat. It follows links,
    // so a link to a folder counts as a folder and a broken link as ekNone.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return TEntryKind::ekNone;
    return S_ISDIR(st.st_mode) ? TEntryKind::ekFolder : TEntryKind::ekFile;
}

// ---- Code pages ----

// The iconv name of a fallback code page setting, or "" when the text stays as it is.
std::string IconvCodepageName(const std::string& setting) {
    const std::string name = AsciiLower(RemoveChar(setting, '-'));
    if (name == "ansi") {
        // The empty name takes the character type from the environment, and the separate locale
        // object leaves the locale of the process alone.
        locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        if (!locale)
            return {};
        // Copied into a string before the locale is freed, as the returned text may not outlive
        // it.
        const std::string codeset = ::nl_langinfo_l(CODESET, locale);
        ::freelocale(locale);
        // A UTF-8 system has no code page to convert from.
        return AsciiLower(RemoveChar(codeset, '-')) == "utf8" ? std::string() : codeset;
    }
    // Keys are written as the setting looks after lower-casing and removing hyphens: "ISO-8859-1"
    // is looked up as "iso88591". A setting not in the table gives "", and DecodeText then
    // converts nothing.
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> m;
        for (int cp = 1250; cp <= 1258; ++cp)
            m["cp" + std::to_string(cp)] = "CP" + std::to_string(cp);
        for (const char* cp :
             {"437", "850", "852", "865", "866", "874", "932", "936", "949", "950"})
            m[std::string("cp") + cp] = std::string("CP") + cp;
        for (const char* part : {"1", "2", "3", "4", "5", "7", "9", "10", "13", "14", "15", "16"})
            m[std::string("iso8859") + part] = std::string("ISO-8859-") + part;
        m["koi8r"] = "KOI8-R";
        m["koi8u"] = "KOI8-U";
        m["koi8ru"] = "KOI8-RU";
        m["macintosh"] = "MACINTOSH";
        m["ucs2le"] = "UCS-2LE";
        m["ucs2be"] = "UCS-2BE";
        return m;
    }();
    const auto it = names.find(name);
    return it == names.end() ? std::string() : it->second;
}

// The text shown with a spelling finding: one line, at most 120 code points.
std::string ShownText(const std::string& text) {
    std::string shown = ReplaceChar(ReplaceChar(TrimControl(text), '\r', ' '), '\n', ' ');
    constexpr int limit = 120;
    // 117 code points and the three dots make 120. A text of 120 is returned whole; at the 121st
    // the count passes the limit and the text is cut after the 117th, at the byte offset noted on
    // the way, so no character is split.
    constexpr int kept = 117;
    size_t pos = 0;
    size_t keptBytes = 0;
    int codePoints = 0;
    while (pos < shown.size()) {
        if (codePoints == kept)
            keptBytes = pos;
        const int length = Utf8SequenceLength(shown, pos);
        // A byte that starts no valid sequence counts as one code point, which keeps the loop
        // moving.
        pos += length > 0 ? static_cast<size_t>(length) : 1;
        if (++codePoints > limit)
            return shown.substr(0, keptBytes) + "...";
    }
    return shown;
}

// Removes every space, not just those around commas: "cpp, h" gives "cpp" and "h".
std::vector<std::string> CommaList(const std::string& setting) {
    return SplitString(RemoveChar(setting, ' '), ',');
}

void PrintFinding(const TFinding& f) {
    const std::string line = Format("%s(%d): [%s/%s] %s: %s\n", f.FileName.c_str(), f.Line,
                                    std::string(CategoryNames[f.Category]).c_str(),
                                    std::string(SeverityNames[f.Severity]).c_str(),
                                    f.Context.c_str(), f.Message.c_str());
    std::fwrite(line.data(), 1, line.size(), stdout);
}

} // namespace

// ---- Reading files ----

std::string ReadTextFile(const std::string& fileName, bool& isBinary) {
    return DecodeText(ReadWholeFile(fileName), isBinary);
}

std::string DecodeText(std::string bytes, bool& isBinary) {
    isBinary = false;
    if (IsBinaryDfm(bytes)) {
        isBinary = true;
        return {};
    }
    // The mark is no part of the text and would otherwise stand before its first token.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    // UTF-8 is tried before the fallback code page because text in another encoding seldom happens
    // to be valid UTF-8. A lone byte E9, "é" in CP1252, is not valid and goes on to the
    // conversion.
    if (bytes.empty() || IsValidUtf8(bytes))
        return bytes;
    const std::string codepage = IconvCodepageName(AppSettings.general.fallbackCodepage);
    std::string converted;
    if (!codepage.empty() && ConvertEncoding(codepage, "UTF-8", bytes, converted))
        return converted;
    // Without a usable code page, or when the conversion fails, the bytes are returned unchanged.
    return bytes;
}

std::string DecodeXmlEntities(std::string_view text) {
    static const std::map<std::string_view, std::string_view> named{
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        // At most 11 characters may stand between "&" and ";". A lone "&" far from any semicolon
        // is thus plain text.
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            result += text[i++];
            continue;
        }
        const std::string_view ref = text.substr(i + 1, semicolon - i - 1);
        std::string decoded;
        if (const auto it = named.find(ref); it != named.end()) {
            decoded = it->second;
        } else if (ref.size() > 1 && ref[0] == '#') {
            // "&#x41;" leaves the digits "41", read in base 16 as 65, which is "A"; "&#65;" gives
            // the same in base 10.
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string digits(ref.substr(hex ? 2 : 1));
            char* end = nullptr;
            const unsigned long cp =
                digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // All digits must have been used up, and zero and the surrogate range D800 to DFFF are
            // refused, since they stand for no character of a text.
            if (end && *end == '\0' && cp > 0 && (cp < 0xD800 || cp > 0xDFFF))
                decoded = EncodeUtf8(cp);
        }
        if (decoded.empty()) {
            // An unknown reference stays as written: only its "&" is copied, and the scan goes on
            // with the character after it.
            result += text[i++];
            continue;
        }
        // The decoded text is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
        result += decoded;
        i = semicolon + 1;
    }
    return result;
}

// ---- Collecting files ----

TProjectChecker::TProjectChecker() = default;
TProjectChecker::~TProjectChecker() = default;

// The set answers whether a path is known, while the vector keeps the order of finding. Paths are
// compared as text, so two spellings of one file are two entries.
void TProjectChecker::AddUnique(std::vector<std::string>& files, const std::string& path) {
    if (FCollected.insert(path).second)
        files.push_back(path);
}

bool TProjectChecker::HasExtension(const std::string& extension) const {
    for (const std::string& e : FExtensions)
        if (e == extension)
            return true;
    return false;
}

void TProjectChecker::Collect(const std::string& path, std::vector<std::string>& files) {
    files.clear();
    FCollected.clear();
    FVisitedDirs.clear();
    // Set before any scan, because ScanFolder and AddProjectFile ask HasExtension. The entries
    // carry no dot, like the results of EntryExtension.
    FExtensions = CommaList(AsciiLower(AppSettings.general.sourceExtensions));
    if (DirExists(path)) {
        ScanFolder(path, files);
    } else if (FileExists(path)) {
        // A source or form file is the whole collection by itself; a file of any other kind is
        // read as a project file.
        const std::string ext = AsciiLower(ExtractFileExt(path));
        if (ext == ".cpp" || ext == ".h" || ext == ".dfm")
            AddUnique(files, path);
        else
            ReadProjectFile(path, files);
    }
    FCollected.clear();
    FVisitedDirs.clear();
    // The listings describe the folders as they are now; kept longer, they would hide files added
    // before the next collection.
    FListings.Clear();
}

void TProjectChecker::ReadProjectFile(const std::string& projectFile,
                                      std::vector<std::string>& files) {
    bool isBinary = false;
    const std::string text = ReadTextFile(projectFile, isBinary);
    const std::string projectDir = ExtractFileDir(projectFile);
    std::vector<std::string> names;
    ListedFilePattern().ForEachMatch(text, [&](const TBytePattern::TGroups& groups) {
        const std::string_view quoted = groups.size() > 1 ? groups[1] : std::string_view();
        // When the quoted group is empty, the match came from the second alternative and the name
        // is in group 3.
        names.emplace_back(quoted.empty() && groups.size() > 3 ? groups[3] : quoted);
    });
    for (const std::string& name : names)
        AddProjectFile(projectFile, projectDir, name, files);
    AdditionalFilesPattern().ForEachMatch(text, [&](const TBytePattern::TGroups& groups) {
        // One attribute may hold several names, separated by commas or semicolons: "a.h; b.cpp"
        // gives two entries, and blank pieces are dropped.
        for (const std::string& piece : SplitString(ReplaceChar(groups[1], ',', ';'), ';')) {
            const std::string name = TrimControl(piece);
            if (!name.empty())
                AddProjectFile(projectFile, projectDir, name, files);
        }
    });
}

void TProjectChecker::AddProjectFile(const std::string& projectFile, const std::string& projectDir,
                                     const std::string& name, std::vector<std::string>& files) {
    const std::string decoded = DecodeXmlEntities(name);
    const std::string full = ResolveFile(projectDir, decoded, &FListings);
    if (full.empty()) {
        Findings.Add(fcFile, fsWarning, projectFile, 0, "project",
                     "File listed in project not found: " + name);
        return;
    }
    AddUnique(files, full);
    if (HasExtension("dfm")) {
        // The form belonging to a listed "Unit1.cpp" is looked for as "Unit1.dfm". A missing one
        // is not reported, since a unit need not have a form; one listed in its own right is
        // dropped by AddUnique.
        const std::string form = ResolveFile(projectDir, WithDfmExtension(decoded), &FListings);
        if (!form.empty())
            AddUnique(files, form);
    }
}

void TProjectChecker::ScanFolder(const std::string& dir, std::vector<std::string>& files) {
    struct stat st {};
    // Device and inode identify a folder whatever path leads to it, so a link back to a parent
    // folder ends the recursion and a folder reached twice is scanned once.
    if (::stat(dir.c_str(), &st) != 0 || !FVisitedDirs.insert({st.st_dev, st.st_ino}).second)
        return;
    const std::string prefix = IncludeTrailingSlash(dir);
    TDir listing(dir);
    while (const dirent* entry = listing.Next()) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = prefix + name;
        switch (KindOf(path, entry->d_type)) {
        case TEntryKind::ekFile:
            if (HasExtension(EntryExtension(name)))
                AddUnique(files, path);
            break;
        case TEntryKind::ekFolder:
            if (!IsSkippedFolder(name))
                ScanFolder(path, files);
            break;
        case TEntryKind::ekNone:
            break;
        }
    }
}

const std::string* TFolderListings::Find(const std::string& dir, const std::string& name) {
    auto [folder, isNew] = FFolders.try_emplace(dir);
    if (isNew) {
        TDir listing(dir);
        // Of names that differ only in case, try_emplace keeps the first one listed.
        while (const dirent* entry = listing.Next())
            folder->second.try_emplace(AsciiLower(entry->d_name), entry->d_name);
    }
    const auto it = folder->second.find(AsciiLower(name));
    // The pointer leads into the remembered listing: it survives the listing of other folders but
    // not Clear.
    return it == folder->second.end() ? nullptr : &it->second;
}

std::string ResolveFile(const std::string& baseDir, const std::string& relPath,
                        TFolderListings* listings) {
    TFolderListings ownListings;
    TFolderListings& folders = listings ? *listings : ownListings;
    std::string cur = baseDir;
    // Removes trailing slashes but leaves a lone "/", the root, as it is.
    while (cur.size() > 1 && cur.back() == '/')
        cur.pop_back();
    for (const std::string& part : SplitString(ReplaceChar(relPath, '\\', '/'), '/')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            cur = ExtractFileDir(cur);
            continue;
        }
        const std::string exact = IncludeTrailingSlash(cur) + part;
        // The exact spelling comes first: with both Main.cpp and main.cpp present, each name finds
        // its own file. It also saves listing the folder when the case is right.
        if (PathExists(exact)) {
            cur = exact;
            continue;
        }
        const std::string* found = folders.Find(cur, part);
        if (!found)
            return {};
        // Goes on with the spelling on disk, so the result is a path the system can open.
        cur = IncludeTrailingSlash(cur) + *found;
    }
    return FileExists(cur) ? cur : std::string();
}

// ---- Running the checks ----

void TProjectChecker::Run(const std::vector<std::string>& files, bool doTabOrder, bool doSpelling,
                          const TProgressEvent& onProgress) {
    Findings.Clear();
    Log.clear();
    int formCount = 0;
    int sourceCount = 0;
    int ignoredCount = 0;
    bool cancelled = false;
    if (doSpelling) {
        PrepareSpelling();
        // Reported even when other dictionaries did load; spelling is given up only when none is
        // available.
        for (const std::string& message : SpellChecker.Errors())
            Findings.Add(fcFile, fsError, "", 0, "dictionary", message);
        doSpelling = SpellAvailable;
    }
    const int total = static_cast<int>(files.size());
    for (int i = 0; i < total; ++i) {
        const std::string& file = files[static_cast<size_t>(i)];
        // Ignored files count in the total of the log line but raise no progress event.
        if (AppSettings.general.IsIgnored(file)) {
            ++ignoredCount;
            continue;
        }
        if (onProgress) {
            // The handler can set cancelled, which stops the run before this file is checked. The
            // index it gets starts at 0.
            onProgress(ExtractFileName(file), i, total, cancelled);
            if (cancelled)
                break;
        }
        try {
            if (AsciiLower(ExtractFileExt(file)) == ".dfm") {
                // Counted before the checks, so the log line also includes files that then fail or
                // need no check.
                ++formCount;
                if (doTabOrder || doSpelling)
                    CheckDfmFile(file, doTabOrder, doSpelling);
            } else {
                ++sourceCount;
                if (doSpelling &&
                    (AppSettings.spelling.checkComments || AppSettings.spelling.checkStrings))
                    SpellSourceFile(file);
            }
        } catch (const std::exception& e) {
            // An error ends only the check of this file: it becomes a finding and the loop goes on
            // with the next one.
            Findings.Add(fcFile, fsError, file, 0, "file",
                         std::string("Cannot check file: ") + e.what());
        }
    }
    Log.push_back(Format("Files: %d (%d DFM, %d source, %d ignored)", total, formCount, sourceCount,
                         ignoredCount));
    if (cancelled)
        Log.push_back("Cancelled");
}

void TProjectChecker::CheckDfmFile(const std::string& fileName, bool doTabOrder, bool doSpelling) {
    bool isBinary = false;
    const std::string text = ReadTextFile(fileName, isBinary);
    if (isBinary) {
        // Recorded as information rather than an error, but it still counts as a finding in the
        // exit code of CheckPath.
        Findings.Add(fcFile, fsInfo, fileName, 0, "dfm",
                     "Binary DFM skipped (save as text to check it)");
        return;
    }
    std::unique_ptr<TDfmObject> root;
    try {
        // On a parse error neither check runs, as both need the whole object tree. The finding
        // carries the line the parser stopped at.
        root = ParseDfm(text);
    } catch (const EDfmParseError& e) {
        Findings.Add(fcFile, fsError, fileName, e.Line, "dfm",
                     std::string("Cannot parse DFM: ") + e.what());
        return;
    }
    if (doTabOrder) {
        const TTabOrderSettings& s = AppSettings.tabOrder;
        TTabOrderOptions options;
        options.CheckDuplicates = s.checkDuplicates;
        options.CheckGaps = s.checkGaps;
        options.CheckVisualOrder = s.checkVisualOrder;
        // Only 1 means columns; any other value falls back to rows.
        options.Mode = s.mode == 1 ? tomColumns : tomRows;
        options.Tolerance = s.tolerance;
        CheckTabOrder(*root, fileName, options, Findings);
    }
    if (doSpelling && AppSettings.spelling.checkDfm)
        SpellDfmObject(*root, fileName);
}

// ---- Spelling of project texts ----

void TProjectChecker::PrepareSpelling() {
    const TSpellSettings& s = AppSettings.spelling;
    SpellOptions.MinWordLength = s.minWordLength;
    SpellOptions.SkipAllCaps = s.skipAllCaps;
    SpellOptions.CamelCase = s.camelCase == 1 ? ccSplit : ccSkip;
    DfmProperties = CommaList(s.dfmProperties);
    const std::string folder = DictionaryFolder();
    SpellChecker.LoadDictionaries(folder, CommaList(s.languages));
    std::vector<std::string> ignoreList = s.ignoreWords;
    // An optional list beside the dictionaries, one word per line, where lines starting with "#"
    // are remarks. Its words are added to those of the settings, so both reach SetIgnoreList
    // together.
    const std::string wordList = IncludeTrailingSlash(folder) + "technical.txt";
    if (FileExists(wordList)) {
        bool isBinary = false;
        for (const std::string& line : SplitString(ReadTextFile(wordList, isBinary), '\n')) {
            const std::string word = TrimControl(line);
            if (!word.empty() && word[0] != '#')
                ignoreList.push_back(word);
        }
    }
    SpellChecker.SetIgnoreList(ignoreList);
    // One loaded dictionary is enough to spell, even if others of the list failed.
    SpellAvailable = SpellChecker.DictionaryCount() > 0;
}

void TProjectChecker::Suggest(const std::string& word, std::vector<std::string>& list) {
    SpellChecker.Suggest(word, list, AppSettings.spelling.maxSuggestions);
}

void TProjectChecker::AddIgnoredWord(const std::string& word) {
    SpellChecker.AddIgnoredWord(word);
}

void TProjectChecker::SpellText(const std::string& fileName, int line, const std::string& context,
                                const std::string& text) {
    // UnknownWords is a member reused for each text, so it must be emptied first or the words of
    // the text before would be reported again.
    UnknownWords.Clear();
    SpellChecker.CheckText(text, SpellOptions, UnknownWords);
    if (UnknownWords.Count() == 0)
        return;
    const std::string details = "Text: " + ShownText(text);
    for (const std::string& word : UnknownWords.Items()) {
        TFinding& f = Findings.Add(fcSpelling, fsWarning, fileName, line, context,
                                   "Unknown word \"" + word + "\"");
        // The bare word is kept beside the message because PrintFindings compares it with the
        // ignored words.
        f.Word = word;
        f.Details = details;
    }
}

void TProjectChecker::SpellSourceFile(const std::string& fileName) {
    bool isBinary = false;
    const std::string text = ReadTextFile(fileName, isBinary);
    TScanOptions options;
    options.CheckComments = AppSettings.spelling.checkComments;
    options.CheckStrings = AppSettings.spelling.checkStrings;
    options.SkipCodeLikeComments = AppSettings.spelling.skipCodeLikeComments;
    // ScanSource passes on only kind, line and text, so OnSourceFragment takes the file name from
    // this member. It must be set before the scan starts.
    CurrentFile = fileName;
    ScanSource(text, options, [this](TTextKind kind, int line, const std::string& fragment) {
        OnSourceFragment(kind, line, fragment);
    });
}

void TProjectChecker::OnSourceFragment(TTextKind kind, int line, const std::string& text) {
    SpellText(CurrentFile, line, kind == tkStringLiteral ? "string literal" : "comment", text);
}

void TProjectChecker::SpellDfmObject(const TDfmObject& obj, const std::string& fileName) {
    for (const auto& prop : obj.Props) {
        bool wanted = false;
        // Property names are compared without regard to ASCII case, so the setting need not match
        // the form's spelling.
        for (const std::string& name : DfmProperties)
            wanted = wanted || SameTextAscii(name, prop->Name);
        if (!wanted)
            continue;
        const std::string context = obj.Name + "." + prop->Name;
        if (prop->Kind == pkString) {
            // In captions "&" marks the shortcut letter: without removing it, "Sa&ve" would not be
            // checked as the word "Save".
            SpellText(fileName, prop->Line, context, RemoveChar(prop->Value, '&'));
        } else if (prop->Kind == pkList) {
            // ItemLines runs parallel to Items, so each text of a list is reported at its own
            // line.
            for (size_t j = 0; j < prop->Items.size(); ++j)
                SpellText(fileName, prop->ItemLines[j], context, RemoveChar(prop->Items[j], '&'));
        }
    }
    for (const auto& child : obj.Children)
        SpellDfmObject(*child, fileName);
}

// ---- Command-line mode ----

namespace {

constexpr const char* UsageLine =
    "Usage: Quillmark --check <project file or folder> [--tab | --spell]\n";

struct TCounts {
    // Indexed by the category of a finding, so a fourth category would need a longer array and a
    // new term in Total.
    int PerCategory[3] = {0, 0, 0};
    int Total() const { return PerCategory[0] + PerCategory[1] + PerCategory[2]; }
};

void PrintFindings(const TFindingList& findings, TCounts& counts) {
    for (int i = 0; i < findings.Count(); ++i) {
        const TFinding& f = findings.Items(i);
        // Words on the ignore list of the settings are neither printed nor counted, so they do not
        // affect the exit code either.
        if (f.Category == fcSpelling && AppSettings.spelling.IsIgnoredWord(f.Word))
            continue;
        PrintFinding(f);
        ++counts.PerCategory[f.Category];
    }
}

int CheckPath(const std::string& path, bool doTabOrder, bool doSpelling) {
    TProjectChecker checker;
    std::vector<std::string> files;
    checker.Collect(ExpandPath(path), files);
    // Run starts by emptying the findings, so the missing project entries that Collect
    // recorded are kept aside and printed first.
    TFindingList collected;
    for (int i = 0; i < checker.Findings.Count(); ++i) {
        const TFinding& f = checker.Findings.Items(i);
        // Word and Details are not copied, because the findings Collect records never set them.
        collected.Add(f.Category, f.Severity, f.FileName, f.Line, f.Context, f.Message);
    }
    checker.Run(files, doTabOrder, doSpelling);
    TCounts counts;
    PrintFindings(collected, counts);
    PrintFindings(checker.Findings, counts);
    std::string summary;
    for (const std::string& line : checker.Log)
        summary += (summary.empty() ? "" : "\n") + line;
    // The counts are appended to the last log line, as in "Files: 3 (1 DFM, 2 source, 0 ignored);
    // findings: 0 TabOrder, 2 spelling, 1 file".
    const std::string last = Format("%s; findings: %d TabOrder, %d spelling, %d file\n",
                                    summary.c_str(), counts.PerCategory[fcTabOrder],
                                    counts.PerCategory[fcSpelling], counts.PerCategory[fcFile]);
    std::fwrite(last.data(), 1, last.size(), stdout);
    // Findings of every severity count, information included.
    return counts.Total() > 0 ? 1 : 0;
}

} // namespace

// The exit code is 0 without findings, 1 with some, 2 when no path is given and 3 when an
// exception ended the run. The path is args[1], options start at args[2], and an unknown option is
// passed over.
int RunCommandLine(const std::vector<std::string>& args) {
    const std::string path = args.size() > 1 ? args[1] : std::string();
    bool doTabOrder = true;
    bool doSpelling = true;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--tab")
            doSpelling = false;
        else if (args[i] == "--spell")
            doTabOrder = false;
    }
    if (path.empty()) {
        std::fputs(UsageLine, stdout);
        return 2;
    }
    AppSettings.Load();
    try {
        return CheckPath(path, doTabOrder, doSpelling);
    } catch (const std::exception& e) {
        // Findings still in the buffer are written out first, so that they appear before the error
        // message when both streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "quillmark: %s\n", e.what());
        return 3;
    }
}

/*
 * Finds which form file an inherited form or a frame comes from. ReadFormHeader takes the kind,
 * name and class from the start of a form, and TFormIndex files each form under its class and
 * answers lookups by closeness of folders. For an inherited form the base class is read from the
 * unit beside it, through TUnitFolders and BaseClassIn. TAncestorLoader joins these:
 * MergeAncestors asks it for an ancestor, and loading that ancestor calls MergeAncestors again, so
 * the two recurse up the chain. Forms must all be added to an index before several threads query
 * it, since its lock covers only the cache of answers.
 */
#include "project/FormIndex.h"

#include "core/FileUtil.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "dfm/DfmParser.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t HeaderBytes = 4096;
// Inheritance deeper than this is taken for a loop the names did not reveal.
constexpr size_t MaxAncestorDepth = 16;

// The first bytes of a regular file; "" for anything else or on any error. Like ReadWholeFile,
// a FIFO never blocks the open.
std::string ReadFileStart(const std::string& path, size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return "";
    std::string content;
    struct stat st {};
    // The type is checked on the open descriptor rather than on the path, so the file checked is
    // the file read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        content.resize(size);
        size_t used = 0;
        while (used < size) {
            const ssize_t n = ::read(fd, content.data() + used, size - used);
            // A signal may interrupt read before any byte arrives; that is no error, so the same
            // read is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            used += static_cast<size_t>(n);
        }
        // Cut to what was really read: TextHeader takes a size of exactly HeaderBytes as the sign
        // of a cut file, and the zero bytes of the first resize must not pass for content.
        content.resize(used);
    }
    ::close(fd);
    return content;
}

// A Delphi short string: a length byte and as many bytes.
bool ReadShortString(std::string_view data, size_t& pos, std::string& out) {
    // A pos past the end is refused here, so callers may advance pos without checking. With the
    // bytes 05 "TForm", length is 5, out becomes "TForm" and pos moves on by 6.
    if (pos >= data.size())
        return false;
    const size_t length = static_cast<unsigned char>(data[pos++]);
    if (data.size() - pos < length)
        return false;
    out.assign(data.substr(pos, length));
    pos += length;
    return true;
}

// "TPF0", an optional flags byte (F0 and ffInherited 1, ffChildPos 2, ffInline 4; with
// ffChildPos a small integer follows), the class name and the object name.
TFormHeader BinaryHeader(std::string_view data) {
    TFormHeader header;
    header.Binary = true;
    // Searched for rather than expected at offset 0, because a resource header may stand before
    // the signature.
    size_t pos = data.find("TPF0");
    if (pos == std::string_view::npos)
        return header;
    pos += 4;
    if (pos < data.size() && (static_cast<unsigned char>(data[pos]) & 0xF0) == 0xF0) {
        const int flags = static_cast<unsigned char>(data[pos++]) & 0x0F;
        // Inline is tested first, so it wins when both bits are set. F1 gives dokInherited, F4
        // dokInline and a missing flags byte leaves dokObject.
        header.Kind = flags & 4 ? dokInline : flags & 1 ? dokInherited : dokObject;
        if (flags & 2) {
            const int type = pos < data.size() ? static_cast<unsigned char>(data[pos++]) : 0;
            // Steps over the child position, whose type byte tells its width: 1, 2 or 4 bytes. It
            // may carry pos past the end of the data; ReadShortString then fails and Found stays
            // false.
            pos += type == 2 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0;
        }
    }
    header.Found = ReadShortString(data, pos, header.ClassName) &&
                   ReadShortString(data, pos, header.Name) && !header.ClassName.empty();
    return header;
}

TFormHeader TextHeader(std::string bytes, const std::string& fallbackCodepage) {
    TFormHeader header;
    // Whole lines only, so that no token is cut.
    if (bytes.size() == HeaderBytes) {
        // Without any line break in the first HeaderBytes the bytes are kept as they are.
        const size_t lastLine = bytes.rfind('\n');
        if (lastLine != std::string::npos)
            bytes.resize(lastLine);
    }
    try {
        const std::string text = DecodeText(std::move(bytes), fallbackCodepage);
        TLexer lexer(text);
        const bool isObject =
            lexer.TokenKind == dtkIdentifier && SameTextAscii(lexer.Token, "object");
        const bool isInherited =
            lexer.TokenKind == dtkIdentifier && SameTextAscii(lexer.Token, "inherited");
        const bool isInline =
            lexer.TokenKind == dtkIdentifier && SameTextAscii(lexer.Token, "inline");
        if (!isObject && !isInherited && !isInline)
            return header;
        // The kind word is followed by "Name: TClass". For "inherited Form2: TForm2", Kind is
        // dokInherited, Name is "Form2" and ClassName is "TForm2".
        header.Kind = isObject ? dokObject : isInline ? dokInline : dokInherited;
        lexer.Next();
        if (lexer.TokenKind != dtkIdentifier)
            return header;
        header.Name = lexer.Token;
        lexer.Next();
        if (lexer.TokenKind == dtkSymbol && lexer.Token == ":") {
            lexer.Next();
            if (lexer.TokenKind != dtkIdentifier)
                return header;
            header.ClassName = lexer.Token;
        } else if (isObject) {
            // "object TForm1" has no object name, so the single identifier read as Name is really
            // the class. Inherited and inline objects must give both.
            header.ClassName.swap(header.Name);
        } else {
            return header;
        }
        // Set last, so a lexer error or an early return leaves Found false even when Kind or Name
        // is already filled. Callers must look at Found before the other fields.
        header.Found = true;
    } catch (const EDfmParseError&) {
    }
    return header;
}

std::vector<std::string> Folders(const std::string& file) {
    return SplitString(ExtractFileDir(file), '/');
}

// Counts equal folders from the root down and stops at the first difference: {a, b, c} and {a, b,
// d} share 2, whatever follows. Letter case matters here.
size_t SharedFolders(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t shared = 0;
    while (shared < a.size() && shared < b.size() && a[shared] == b[shared])
        ++shared;
    return shared;
}

// Skips the comment that starts at pos, if one does: "//" to the line end and "/* */" in both
// languages, "{ }" and "(* *)" in Pascal.
bool SkipComment(std::string_view text, size_t& pos, bool pascal) {
    // Moves pos behind the closing mark, or to the end of the text when the comment is never
    // closed, which ends the scan in Tokens. It returns true so that each branch can return its
    // result directly.
    auto skipTo = [&](std::string_view end, size_t from) {
        const size_t found = text.find(end, from);
        pos = found == std::string_view::npos ? text.size() : found + end.size();
        return true;
    };
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with("//"))
        return skipTo("\n", pos + 2);
    if (rest.starts_with("/*") && !pascal)
        return skipTo("*/", pos + 2);
    if (pascal && rest.starts_with("{"))
        return skipTo("}", pos + 1);
    if (pascal && rest.starts_with("(*"))
        return skipTo("*)", pos + 2);
    return false;
}

// Identifiers and single symbols of a unit, comments left out: enough to read a class
// declaration.
std::vector<std::string_view> Tokens(std::string_view text, bool pascal) {
    // The tokens are views into text, so text must outlive them. "TForm2 = class(TForm1)" gives
    // TForm2, =, class, (, TForm1 and ).
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    auto isNamePart = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    while (pos < text.size()) {
        const char c = text[pos];
        if (SkipComment(text, pos, pascal))
            continue;
        if (isNamePart(c)) {
            const size_t start = pos;
            while (pos < text.size() && isNamePart(text[pos]))
                ++pos;
            tokens.push_back(text.substr(start, pos - start));
        } else {
            // Spaces and control characters are dropped; any other byte becomes a token of its
            // own, so "::" arrives as two ":" tokens.
            if (static_cast<unsigned char>(c) > ' ')
                tokens.push_back(text.substr(pos, 1));
            ++pos;
        }
    }
    return tokens;
}

// The last name of a qualified one ("Vcl::Forms::TForm", "Vcl.Forms.TForm") starting at i.
std::string QualifiedTail(const std::vector<std::string_view>& tokens, size_t i) {
    std::string_view name = tokens[i];
    while (true) {
        // Each step needs a token behind the separator, so a name cut off at the end of the text
        // keeps the last part it has. Vcl . Forms . TForm moves i by 2 twice and ends on TForm.
        if (i + 3 < tokens.size() && tokens[i + 1] == ":" && tokens[i + 2] == ":") {
            i += 3;
        } else if (i + 2 < tokens.size() && tokens[i + 1] == ".") {
            i += 2;
        } else {
            break;
        }
        name = tokens[i];
    }
    return std::string(name);
}

// Tokens also yields runs that begin with a digit; these are no class names.
bool IsName(std::string_view token) {
    return !token.empty() &&
           (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

std::string BaseClassIn(std::string_view text, std::string_view className, bool pascal) {
    const std::vector<std::string_view> tokens = Tokens(text, pascal);
    // The bound makes tokens[i + 1] and tokens[i + 2] valid throughout the body. A forward
    // declaration such as "class TForm2;" matches neither form below, and the search goes on to
    // the full one.
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (!SameTextAscii(tokens[i], className))
            continue;
        // C++: class [PACKAGE] TForm2 : public TForm1
        bool afterClass = false;
        // Looks back up to three tokens, which leaves room for words such as PACKAGE between
        // "class" and the name.
        for (size_t back = 1; back <= 3 && back <= i; ++back)
            afterClass = afterClass || tokens[i - back] == "class";
        // The second test rejects "TForm2::", a qualified name rather than a base list. In "class
        // PACKAGE TForm2 : public TForm1", i is 2, j starts at 4, passes "public" and stops at
        // TForm1. Only the first base is considered.
        if (afterClass && tokens[i + 1] == ":" && tokens[i + 2] != ":") {
            size_t j = i + 2;
            while (j < tokens.size() && (tokens[j] == "public" || tokens[j] == "protected" ||
                                         tokens[j] == "private" || tokens[j] == "virtual"))
                ++j;
            if (j < tokens.size() && IsName(tokens[j]))
                return QualifiedTail(tokens, j);
        }
        // Pascal: TForm2 = class(TForm1)
        if (i + 4 < tokens.size() && tokens[i + 1] == "=" &&
            SameTextAscii(tokens[i + 2], "class") && tokens[i + 3] == "(" && IsName(tokens[i + 4]))
            return QualifiedTail(tokens, i + 4);
    }
    return "";
}

} // namespace

TFormHeader ReadFormHeader(const std::string& file, const std::string& fallbackCodepage) {
    std::string start = ReadFileStart(file, HeaderBytes);
    if (start.empty())
        return {};
    if (IsBinaryDfm(start))
        return BinaryHeader(start);
    return TextHeader(std::move(start), fallbackCodepage);
}

TFormIndex TFormIndex::Build(const std::vector<std::string>& forms,
                             const std::string& fallbackCodepage) {
    TFormIndex index;
    for (const std::string& form : forms)
        index.Add(form, ReadFormHeader(form, fallbackCodepage));
    return index;
}

void TFormIndex::Add(const std::string& file, const TFormHeader& header) {
    if (!header.Found)
        return;
    // Keyed by the lower-cased class, because FormOfClass lowers its argument the same way. The
    // split folders are kept so that a lookup need not split them again.
    FFormsByClass[AsciiLower(header.ClassName)].push_back({file, Folders(file)});
    ++FCount;
    const std::lock_guard lock(FNearest->Mutex);
    // A new form may be nearer than a remembered answer, so the remembered ones are dropped.
    FNearest->ByClassAndFolder.clear();
}

std::string TFormIndex::FormOfClass(std::string_view className, const std::string& from) const {
    std::string key = AsciiLower(className);
    const auto forms = FFormsByClass.find(key);
    if (forms == FFormsByClass.end())
        return "";
    const std::string folder = ExtractFileDir(from);
    // The line break keeps class and folder apart in the one key.
    key += '\n' + folder;
    TNearest nearest;
    {
        const std::lock_guard lock(FNearest->Mutex);
        const auto cached = FNearest->ByClassAndFolder.find(key);
        if (cached != FNearest->ByClassAndFolder.end())
            nearest = cached->second;
    }
    // Empty only when the cache had no answer: a class is in the map only with at least one form,
    // so NearestTo always fills the first level. The work is done outside the lock; two threads
    // may both do it, with equal results, and emplace keeps the first.
    if (nearest.Levels[0].empty()) {
        nearest = NearestTo(forms->second, folder);
        const std::lock_guard lock(FNearest->Mutex);
        FNearest->ByClassAndFolder.emplace(std::move(key), nearest);
    }
    // Only from itself can drop out, so at most one level is emptied and the second then decides.
    // A level with two or more other files is a tie and ends the search with "".
    for (const std::vector<std::string>& level : nearest.Levels) {
        std::vector<std::string> others;
        std::ranges::copy_if(level, std::back_inserter(others),
                             [&](const std::string& file) { return file != from; });
        if (!others.empty())
            return others.size() == 1 ? others.front() : "";
    }
    return "";
}

TFormIndex::TNearest TFormIndex::NearestTo(const std::vector<TIndexedForm>& forms,
                                           const std::string& folder) const {
    const std::vector<std::string> near = SplitString(folder, '/');
    TNearest nearest;
    size_t shared[2] = {0, 0};
    auto addTo = [&](std::vector<std::string>& level, const std::string& file) {
        // Three files are enough: with from left out, two remain to show a tie. With two, a level
        // of from and two others could look like a single answer.
        if (level.size() < 3 && std::ranges::find(level, file) == level.end())
            level.push_back(file);
    };
    for (const TIndexedForm& form : forms) {
        const size_t count = SharedFolders(form.Folders, near);
        // A nearer form pushes the best level down to second place. With counts 2, 4 and 3 in
        // turn, 4 moves the first form to level 1, and 3 then replaces it there.
        if (nearest.Levels[0].empty() || count > shared[0]) {
            nearest.Levels[1] = std::move(nearest.Levels[0]);
            shared[1] = shared[0];
            nearest.Levels[0] = {form.File};
            shared[0] = count;
        } else if (count == shared[0]) {
            addTo(nearest.Levels[0], form.File);
        } else if (nearest.Levels[1].empty() || count > shared[1]) {
            nearest.Levels[1] = {form.File};
            shared[1] = count;
        } else if (count == shared[1]) {
            addTo(nearest.Levels[1], form.File);
        }
    }
    return nearest;
}

const TFormIndex& TLazyFormIndex::Get() {
    // If FBuild throws, call_once does not count the call as done and the next caller builds
    // again.
    std::call_once(FOnce, [this] { FIndex = FBuild(); });
    return FIndex;
}

std::vector<std::string> TUnitFolders::UnitsOf(const std::string& formFile) {
    namespace fs = std::filesystem;
    const std::string folder =
        formFile.find('/') == std::string::npos ? "." : ExtractFileDir(formFile);
    std::shared_ptr<const TUnitsByStem> units;
    {
        const std::lock_guard lock(FMutex);
        // The lock is held while the folder is listed, so threads asking for the same folder wait
        // for one listing instead of making their own.
        std::shared_ptr<const TUnitsByStem>& listed = FFolders[folder];
        if (!listed) {
            auto byStem = std::make_shared<TUnitsByStem>();
            std::error_code error;
            // A folder that cannot be listed gives an empty map, which is remembered like any
            // other.
            for (fs::directory_iterator it(folder.empty() ? "/" : folder, error), end;
                 !error && it != end; it.increment(error)) {
                const std::string name = it->path().filename().string();
                const std::string ext = AsciiLower(ExtractFileExt(name));
                if (ext == ".h" || ext == ".hpp" || ext == ".pas")
                    (*byStem)[AsciiLower(name.substr(0, name.size() - ext.size()))].push_back(
                        IncludeTrailingSlash(folder) + name);
            }
            for (auto& [stem, names] : *byStem)
                std::sort(names.begin(), names.end());
            listed = std::move(byStem);
        }
        // Holding a share of the finished, constant map lets the lookup below run without the
        // lock.
        units = listed;
    }
    std::string stem = ExtractFileName(formFile);
    stem.resize(stem.size() - ExtractFileExt(stem).size());
    const auto found = units->find(AsciiLower(stem));
    return found == units->end() ? std::vector<std::string>() : found->second;
}

std::string DeclaredAncestorClass(const std::string& formFile, std::string_view className,
                                  TUnitFolders& units) {
    for (const std::string& unit : units.UnitsOf(formFile)) {
        try {
            const bool pascal = AsciiLower(ExtractFileExt(unit)) == ".pas";
            // The unit's text is a temporary that lives to the end of this statement, and
            // BaseClassIn returns a copy, so no view outlives it. A unit that cannot be read is
            // passed over for the next.
            std::string base = BaseClassIn(ReadWholeFile(unit), className, pascal);
            if (!base.empty())
                return base;
        } catch (const EInOutError&) {
        }
    }
    return "";
}

std::string DeclaredAncestorClass(const std::string& formFile, std::string_view className) {
    TUnitFolders units;
    return DeclaredAncestorClass(formFile, className, units);
}

TAncestorLoader::TAncestorLoader(TLazyFormIndex& forms, const std::string& formFile,
                                 std::string fallbackCodepage)
    : FForms(forms), FCodepage(std::move(fallbackCodepage)), FFiles{formFile}, FLoading{formFile} {}

const TDfmObject* TAncestorLoader::AncestorOf(const TDfmObject& node) {
    // This refers into FFiles, which Load may grow, so it is used only before Load is called. The
    // vector is never empty, since the constructor puts the checked form in it.
    const std::string& current = FFiles.back();
    // An inline object names the frame's own class, whose form is the ancestor. An inherited
    // object names the derived class, so its base has to come from the unit.
    const std::string className =
        node.Kind == dokInline ? std::string(node.ClassName)
                               : DeclaredAncestorClass(current, node.ClassName, FForms.Units());
    if (className.empty())
        return nullptr;
    const std::string file = FForms.Get().FormOfClass(className, current);
    if (file.empty())
        return nullptr;
    return Load(file, className);
}

const TDfmObject* TAncestorLoader::Load(const std::string& file, std::string_view className) {
    auto found = FLoaded.find(file);
    if (found == FLoaded.end()) {
        // A file still being merged further up the call chain is a cycle. FFiles also holds the
        // checked form, so 16 ancestors may be open at once and the next is refused. Neither case
        // is remembered in FLoaded.
        if (FLoading.count(file) || FFiles.size() > MaxAncestorDepth)
            return nullptr;
        TDfmTree merged;
        try {
            std::string bytes = ReadWholeFile(file);
            if (!IsBinaryDfm(bytes)) {
                const auto parsed = ParseDfm(DecodeText(std::move(bytes), FCodepage));
                // Marked only after parsing succeeded, so a parse error leaves nothing to undo.
                // MergeAncestors calls back into AncestorOf, which must find this file on top of
                // FFiles.
                FLoading.insert(file);
                FFiles.push_back(file);
                try {
                    merged = MergeAncestors(*parsed, *this);
                } catch (...) {
                    // Both marks are taken back before the error goes on, or later lookups would
                    // start from the wrong file and see a cycle where none is.
                    FFiles.pop_back();
                    FLoading.erase(file);
                    throw;
                }
                FFiles.pop_back();
                FLoading.erase(file);
            }
        } catch (const EInOutError&) {
        } catch (const EDfmParseError&) {
        }
        // Failures are stored too, as an empty tree, so the file is not read again. Later
        // insertions leave map entries in place, which keeps returned pointers good for the
        // loader's lifetime.
        found = FLoaded.emplace(file, std::move(merged)).first;
    }
    const TDfmObject* root = found->second.get();
    if (!root)
        return nullptr;
    for (const auto& top : root->Children)
        if (SameTextAscii(top->ClassName, className))
            return top.get();
    return nullptr;
}

// Any bytes as a project or group file, read against a small folder of units, main sources and
// member projects. The first byte picks the file's extension and its encoding (as it is, or
// widened to UTF-16 LE or BE behind a byte-order mark, as Windows tools save it).
#include "core/FileUtil.h"
#include "project/Collector.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {
struct TFixtureFile {
    const char* Name;
    const char* Text;
};

// Names the formats can reach: units with their forms and headers, main sources naming units,
// a Pascal unit standing behind an object file, and projects and a group that groups list.
constexpr TFixtureFile FixtureFiles[] = {
    {"/Unit1.cpp", ""},
    {"/Unit1.h", ""},
    {"/Unit1.dfm", ""},
    {"/src/Main.cpp", ""},
    {"/src/Main.dfm", ""},
    {"/R&D.cpp", ""},
    {"/Pas.pas", ""},
    {"/Project1.cpp", "USEFORM(\"Unit1.cpp\", Form1);\nUSEUNIT(\"src\\Main.cpp\");\n"
                      "USE(\"R&D.cpp\", File);\nUSEFILE(\"gone.h\");\n"},
    {"/Lib.bpf", "USEUNIT(\"Unit1.cpp\");\r"},
    {"/Member.bpr", "<PROJECT><MACROS><OBJFILES value=\"Unit1.obj Pas.obj\"/>"
                    "<MAINSOURCE value=\"Project1.cpp\"/></MACROS></PROJECT>"},
    {"/Old.bpk", "VERSION = BCB.04.04\nOBJFILES = src\\Main.obj\nMAINSOURCE = Lib.bpf\n"},
    {"/Inner.groupproj", "<Project><ItemGroup><Projects Include=\"Member.bpr\"/>"
                         "<Projects Include=\"Inner.groupproj\"/></ItemGroup></Project>"},
    {"/Delphi.dproj", ""},
};

const std::string& Folder() {
    static const std::string folder = [] {
        // In memory where there is a tmpfs: every input is written to a file.
        char inMemory[] = "/dev/shm/qmfuzz.XXXXXX";
        char onDisk[] = "/tmp/qmfuzz.XXXXXX";
        const char* folder = ::mkdtemp(inMemory);
        if (!folder)
            folder = ::mkdtemp(onDisk);
        if (!folder)
            std::abort();
        const std::string root = folder;
        ::mkdir((root + "/src").c_str(), 0755);
        for (const TFixtureFile& file : FixtureFiles)
            std::ofstream(root + file.Name) << file.Text;
        return root;
    }();
    return folder;
}

constexpr const char* Extensions[] = {".bpr",     ".bpk",       ".bpg",     ".mak",     ".cbproj",
                                      ".cppproj", ".groupproj", ".bdsproj", ".bdsgroup"};
constexpr size_t EncodingCount = 3;

// Each byte as one UTF-16 code unit behind the mark of encoding 1 (LE) or 2 (BE).
std::string Encoded(const uint8_t* data, size_t size, size_t encoding) {
    if (encoding == 0)
        return std::string(reinterpret_cast<const char*>(data), size);
    const bool bigEndian = encoding == 2;
    std::string text = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (size_t i = 0; i < size; ++i) {
        const char byte = static_cast<char>(data[i]);
        text += bigEndian ? std::string{'\0', byte} : std::string{byte, '\0'};
    }
    return text;
}

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t extension = data[0] % std::size(Extensions);
    const size_t encoding = data[0] / std::size(Extensions) % EncodingCount;
    const std::string project = Folder() + "/P" + Extensions[extension];
    const std::string text = Encoded(data + 1, size - 1, encoding);
    std::ofstream(project, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    const TCollectOptions options{{"cpp", "h", "dfm"}, "cp1250"};
    const TCollection collection = Collect(project, options);
    // Checked while the project file is still there: a project may list itself.
    std::unordered_set<std::string> seen;
    for (const std::string& file : collection.Files) {
        Require(FileExists(file));
        Require(seen.insert(file).second);
    }
    Require(collection.NoEntries.empty() || collection.Files.empty());
    // Whichever file a group names next must not be the one an earlier input left behind.
    ::unlink(project.c_str());
    return 0;
}

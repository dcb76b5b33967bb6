#include "TestUtil.h"

#include "ui/WindowModule.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// The dictionaries the tests write are compiled into a cache of the test program's own, never
// into the user's, and the cache goes with the program.
struct TPrivateDictionaryCache {
    TTempDir Folder;
    TPrivateDictionaryCache() { ::setenv("XDG_CACHE_HOME", Folder.Path().c_str(), 1); }
};
const TPrivateDictionaryCache PrivateDictionaryCache;
} // namespace

TTempDir::TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "qmtest.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // Make every folder writable again so tests that remove rights still clean up.
    for (auto it = fs::recursive_directory_iterator(FPath, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(FPath, ec);
}

void WriteTestFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadTestFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

namespace {
std::string ReadAllFrom(int fd) {
    std::string result;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return result;
}
} // namespace

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workDir) {
    // Standard error goes to a temporary file so that neither pipe can fill up and block.
    TTempDir scratch;
    const std::string errFile = scratch / "stderr";
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        if (!std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(126);
        if (!workDir.empty() && ::chdir(workDir.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    TProcessResult result;
    result.Stdout = ReadAllFrom(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.Stderr = ReadTestFile(errFile);
    return result;
}

std::string InstallQuillmarkCopy(const std::string& dir) {
#ifdef QM_EXECUTABLE
    const fs::path exe(QM_EXECUTABLE);
    const fs::path target = fs::path(dir) / "quillmark";
    fs::copy_file(exe, target, fs::copy_options::overwrite_existing);
    const fs::path window = exe.parent_path() / WindowModuleFile;
    if (fs::exists(window))
        fs::copy_file(window, fs::path(dir) / WindowModuleFile,
                      fs::copy_options::overwrite_existing);
    const fs::path dict = exe.parent_path() / "dict";
    if (fs::exists(dict))
        fs::copy(dict, fs::path(dir) / "dict",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return target.string();
#else
    (void)dir;
    throw std::runtime_error("the executable's path is not known to this test program");
#endif
}

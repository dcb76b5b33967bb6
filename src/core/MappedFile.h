#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file mapped read-only into memory: its bytes are shared by every thread and by every process
// that maps the same file, and pages are read only when touched.
class TMappedFile {
public:
    TMappedFile() = default;
    // Raises EInOutError when the file cannot be opened or mapped. An empty file maps to no
    // bytes.
    explicit TMappedFile(const std::string& path);
    ~TMappedFile();
    TMappedFile(TMappedFile&& other) noexcept;
    TMappedFile& operator=(TMappedFile&& other) noexcept;
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::string_view Bytes() const { return {static_cast<const char*>(FData), FSize}; }

private:
    void Release();

    void* FData = nullptr;
    size_t FSize = 0;
};

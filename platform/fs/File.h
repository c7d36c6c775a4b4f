#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file on disk opened with a C-style mode text ("rb", "wb", "rt", "wt",
// "ab", "r+b"). The path is resolved with ResolvePath first. Text and binary
// modes behave the same on this system.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Returns false when the file cannot be opened; the object stays closed.
    bool Open(std::string_view path, std::string_view mode);
    void Close();
    bool IsOpen() const { return stream_ != nullptr; }

    // Whole items transferred; 0 when closed.
    size_t Read(void* buffer, size_t itemSize, size_t count);
    size_t Write(const void* buffer, size_t itemSize, size_t count);
    // origin: 0 start, 1 current, 2 end. False when closed or the seek fails.
    bool Seek(int64_t offset, int origin);
    // Current byte position, -1 when closed.
    int64_t Tell() const;
    bool Flush();
    bool AtEnd() const;

private:
    void* stream_ = nullptr;
};

// Reads a whole file into the string, or into the bytes; false when it
// cannot be read (contents untouched when it cannot be opened).
bool ReadWholeFile(std::string_view path, std::string& contents);
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& contents);
// Writes (replaces) a whole file; false on failure.
bool WriteWholeFile(std::string_view path, std::string_view contents);

}  // namespace platform

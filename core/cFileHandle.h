#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class File;
}

// A data file opened by its bare name. The folder comes from the name's
// extension (the text from its first '.', compared case-sensitively) through
// a fixed table; a name whose extension has no row opens in the working
// directory.
class cFileHandle {
public:
    enum Kind { KIND_NONE = 0, KIND_DISK = 1 };

    cFileHandle();
    ~cFileHandle();
    cFileHandle(const cFileHandle&) = delete;
    cFileHandle& operator=(const cFileHandle&) = delete;

    // 0 when open, -2 on failure. Names the program builds itself.
    int Open(const char* name, const char* mode);
    // As Open, for names that come from content files or another machine:
    // a name with a ".." component or an absolute path is refused (-2).
    int OpenUntrusted(const char* name, const char* mode);
    // 0 after closing an open file, -1 when nothing was open.
    int Close();
    // Items transferred, -1 for a closed handle. The position advances by the
    // bytes actually transferred.
    int Read(void* buffer, size_t itemSize, size_t count);
    int Write(const void* buffer, size_t itemSize, size_t count);
    // origin 0 start, 1 current, 2 end. 0 on success, -1 for a closed handle
    // or a seek that failed (the position is then unchanged).
    int Seek(long offset, int origin);
    // The position, 0 for a closed handle.
    long Tell() const { return position_; }

    bool IsOpen() const { return kind_ == KIND_DISK; }
    const std::string& GetName() const { return name_; }
    // Reads everything from the current position to the end.
    bool ReadRest(std::string& contents);

    // The path a name opens: folder of its extension and the "./" prefix.
    static std::string ResolveName(std::string_view name);
    // True when a name from outside stays inside the data folders.
    static bool IsSafeName(std::string_view name);

private:
    int kind_ = KIND_NONE;
    long position_ = 0;
    std::string name_;
    std::unique_ptr<platform::File> stream_;
};

// Free forms for callers that hold a handle pointer.
int ReadGameFile(void* buffer, size_t itemSize, size_t count, cFileHandle* handle);
int SeekGameFile(cFileHandle* handle, long offset, int origin);
int CloseGameFileHandle(cFileHandle* handle);
// One byte, sign-extended; -1 also at the end of the file.
int ReadGameFileByte(cFileHandle* handle);
// Opens with "rb", "wb", "rt" or "wt" by the two flags; null on failure.
cFileHandle* OpenGameFile(const char* name, bool binary, bool read);
// Closes and frees; the close result, -1 for a null handle.
int CloseGameFile(cFileHandle* handle);

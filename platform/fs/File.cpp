/*
 * Wraps a C stdio stream held as an untyped pointer, where null is the closed state that reads,
 * writes, seeks and queries test before they touch the stream. Exactly one object owns an open
 * stream: moves hand it over and the destructor closes it. The whole-file helpers rely on this, as
 * their local File is closed on whichever return they take.
 */
#include "platform/fs/File.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include "platform/fs/PathResolver.h"

namespace platform {
namespace {
FILE* AsStream(void* stream) { return static_cast<FILE*>(stream); }
}  // namespace

File::~File() { Close(); }

// The source is left null, so its destructor cannot close the stream a second time.
File::File(File&& other) noexcept : stream_(std::exchange(other.stream_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-move would close the stream and lose it.
    if (this != &other) {
        Close();
        stream_ = std::exchange(other.stream_, nullptr);
    }
    return *this;
}

bool File::Open(std::string_view path, std::string_view mode) {
    Close();
    const std::string resolved = ResolvePath(path);
    // On Linux fopen can open a directory for reading and only the reads then fail, so directories
    // are refused here.
    struct stat info {};
    if (stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
    stream_ = std::fopen(resolved.c_str(), std::string(mode).c_str());
    return stream_ != nullptr;
}

void File::Close() {
    if (stream_ != nullptr) {
        std::fclose(AsStream(stream_));
        stream_ = nullptr;
    }
}

size_t File::Read(void* buffer, size_t itemSize, size_t count) {
    // Only complete items count: with 10 bytes left and an item size of 4 the result is 2.
    if (stream_ == nullptr || itemSize == 0 || count == 0) return 0;
    return std::fread(buffer, itemSize, count, AsStream(stream_));
}

size_t File::Write(const void* buffer, size_t itemSize, size_t count) {
    if (stream_ == nullptr || itemSize == 0 || count == 0) return 0;
    return std::fwrite(buffer, itemSize, count, AsStream(stream_));
}

bool File::Seek(int64_t offset, int origin) {
    if (stream_ == nullptr) return false;
    // Any origin other than 1 or 2 counts from the start.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return std::fseek(AsStream(stream_), static_cast<long>(offset), whence) == 0;
}

int64_t File::Tell() const {
    if (stream_ == nullptr) return -1;
    return std::ftell(AsStream(stream_));
}

bool File::Flush() { return stream_ != nullptr && std::fflush(AsStream(stream_)) == 0; }

// The end is noticed only once a read has run into it; a closed file counts as ended, so a loop
// waiting for the end stops.
bool File::AtEnd() const { return stream_ == nullptr || std::feof(AsStream(stream_)) != 0; }

namespace {

// The whole file into a string or a byte vector.
template <typename Bytes>
bool ReadWhole(std::string_view path, Bytes& contents) {
    File file;
    if (!file.Open(path, "rb")) return false;
    contents.clear();
    // A file of known size is read in one go into contents of that size;
    // whatever follows (a file that grew meanwhile, or one whose size cannot
    // be told) is read on in chunks.
    if (file.Seek(0, 2)) {
        const int64_t size = file.Tell();
        // Back to the start, or the reads below would begin at the end and find nothing.
        if (!file.Seek(0, 0)) return false;
        if (size > 0) {
            contents.resize(static_cast<size_t>(size));
            // Cuts the contents to the bytes that arrived, in case the file shrank after it was
            // measured.
            contents.resize(file.Read(contents.data(), 1, contents.size()));
        }
    }
    typename Bytes::value_type buffer[65536];
    size_t got;
    while ((got = file.Read(buffer, 1, sizeof buffer)) > 0) contents.insert(contents.end(), buffer, buffer + got);
    return true;
}

}  // namespace

bool ReadWholeFile(std::string_view path, std::string& contents) { return ReadWhole(path, contents); }

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& contents) { return ReadWhole(path, contents); }

bool WriteWholeFile(std::string_view path, std::string_view contents) {
    File file;
    if (!file.Open(path, "wb")) return false;
    // Flushing brings out errors of buffered writes, which the destructor would drop. Empty
    // contents succeed, since 0 items written equals size 0.
    return file.Write(contents.data(), 1, contents.size()) == contents.size() && file.Flush();
}

}  // namespace platform

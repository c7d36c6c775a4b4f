#include "tests/support/DemoFolderCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/forge/demo/DemoData.h"
#include "tools/forge/demo/DemoSettings.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

constexpr const char* LOCK_FILE = "cache.lock";
// The suffix of a content while it is written.
constexpr const char* WRITING_SUFFIX = ".writing";

// The cache's lock file, open for the life of the object; shared while a
// content is copied out, exclusive while one is written or removed.
class CacheLock {
public:
    explicit CacheLock(const std::string& path)
        : descriptor_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~CacheLock() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    bool Share() { return Take(LOCK_SH); }
    bool Own() { return Take(LOCK_EX); }

private:
    bool Take(int operation) {
        int result;
        do {
            result = ::flock(descriptor_, operation);
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }

    int descriptor_;
};

bool Fail(const std::string& what, const std::string& path, const std::error_code& error = {}) {
    std::fprintf(stderr, "DemoFolderCache: %s \"%s\"%s%s\n", what.c_str(), path.c_str(), error ? ": " : "",
                 error ? error.message().c_str() : "");
    return false;
}

bool IsName(const std::string& text, bool dashes) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letterOrDigit && !(dashes && c == '-')) return false;
    }
    return true;
}

// The running program's file, its size and its time of change, as a name.
std::string ProgramIdentity(const fs::path& program) {
    std::error_code error;
    const uintmax_t size = fs::file_size(program, error);
    if (error) return "";
    const fs::file_time_type changed = fs::last_write_time(program, error);
    if (error) return "";
    return std::to_string(size) + "-" + std::to_string(changed.time_since_epoch().count());
}

}  // namespace

DemoFolderCache::DemoFolderCache(std::string root, std::string identity)
    : root_(std::move(root)), identity_(std::move(identity)) {}

std::string DemoFolderCache::ContentPath(const std::string& name) const {
    return root_ + "/" + name + "-" + identity_;
}

bool DemoFolderCache::CopyTo(const std::string& name, ContentWriter writer, const std::string& folder) const {
    if (!IsName(name, false) || !IsName(identity_, true)) return Fail("bad content name", name + "-" + identity_);
    std::error_code error;
    fs::create_directories(root_, error);
    if (error) return Fail("cannot make the cache", root_, error);
    CacheLock lock(root_ + "/" + LOCK_FILE);
    if (!lock.IsOpen() || !lock.Share()) return Fail("cannot lock the cache", root_);
    const std::string content = ContentPath(name);
    if (!fs::is_directory(content)) {
        // Only the holder of the exclusive lock writes; a program that waited
        // for it finds the content written by the one before.
        if (!lock.Own()) return Fail("cannot lock the cache", root_);
        if (!fs::is_directory(content) && !WriteContent(name, writer)) return false;
        if (!lock.Share()) return Fail("cannot lock the cache", root_);
    }
    fs::copy(content, folder, fs::copy_options::recursive, error);
    if (error) return Fail("cannot copy the content into", folder, error);
    return true;
}

bool DemoFolderCache::WriteContent(const std::string& name, ContentWriter writer) const {
    const std::string content = ContentPath(name);
    const std::string writing = content + WRITING_SUFFIX;
    std::error_code error;
    // Older identities of the content, and a writing that never finished.
    std::vector<fs::path> old;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_, error)) {
        if (entry.path().filename().string().rfind(name + "-", 0) == 0) old.push_back(entry.path());
    }
    if (error) return Fail("cannot read the cache", root_, error);
    for (const fs::path& path : old) {
        fs::remove_all(path, error);
        if (error) return Fail("cannot remove the old content", path.string(), error);
    }
    fs::create_directories(writing, error);
    if (error) return Fail("cannot make the content's folder", writing, error);
    if (!writer(writing)) return Fail("cannot write the content", writing);
    fs::rename(writing, content, error);
    if (error) return Fail("cannot complete the content", content, error);
    return true;
}

const DemoFolderCache& ProgramDemoCache() {
    static const DemoFolderCache cache = [] {
        std::error_code error;
        const fs::path program = fs::read_symlink("/proc/self/exe", error);
        return DemoFolderCache(program.string() + ".demo-cache", error ? "" : ProgramIdentity(program));
    }();
    return cache;
}

namespace {

// The demo's settings file names the folder it is in as the game's install
// folder: each copy gets its own, written as into a fresh folder.
constexpr const char* SETTINGS_FILE = "zarn2.ini";

bool CopyDemoContent(const std::string& name, ContentWriter writer, const std::string& folder) {
    // Over files there already the writer itself writes, as without the
    // cache: it keeps the player's saves and settings it finds.
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_empty(folder, error)) return writer(folder);
    if (!ProgramDemoCache().CopyTo(name, writer, folder)) return false;
    fs::remove(folder + "/" + SETTINGS_FILE, error);
    if (error || !forge::WriteDemoSettings(folder + "/")) return Fail("cannot write the settings file in", folder, error);
    return true;
}

}  // namespace

bool CopyDemoData(const std::string& folder) { return CopyDemoContent("data", forge::WriteDemoData, folder); }

bool CopyDemoFolder(const std::string& folder) { return CopyDemoContent("folder", forge::WriteDemoFolder, folder); }

}  // namespace testsupport

#include "platform/instance/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fs/FolderKey.h"

namespace platform {

namespace {

// Attempts to take the lock after the file was replaced under the opener.
constexpr int ATTEMPTS = 4;

// Whether the open descriptor still names the file at the path: a holder
// that let the lock go removed the file, and a lock on the removed file
// would lock nothing.
bool StillAtPath(int descriptor, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

LockResult InstanceLock::Acquire(std::string_view path) {
    if (IsHeld()) return LockResult::ACQUIRED;
    const std::string resolved(path);
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const int descriptor = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0) return LockResult::UNAVAILABLE;
        // flock locks belong to the open file description, so a second open
        // of the same file conflicts even inside one process (fcntl locks
        // would not).
        int result;
        do {
            result = ::flock(descriptor, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(descriptor);
            return held ? LockResult::HELD : LockResult::UNAVAILABLE;
        }
        if (!StillAtPath(descriptor, resolved)) {
            ::close(descriptor);
            continue;
        }
        descriptor_ = descriptor;
        path_ = resolved;
        return LockResult::ACQUIRED;
    }
    return LockResult::UNAVAILABLE;
}

void InstanceLock::Release() {
    if (!IsHeld()) return;
    // The file goes while the lock is still held: a game starting now either
    // opened it already (and finds it gone once it has the lock) or makes a
    // new one.
    ::unlink(path_.c_str());
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
    descriptor_ = -1;
    path_.clear();
}

std::string FallbackLockPath(const std::string& dataFolder, const std::string& writableFolder) {
    if (writableFolder.empty()) return {};
    return writableFolder + "/zarn2-" + FolderKey(dataFolder) + ".lock";
}

LockResult AcquireDataFolderLock(InstanceLock& lock, const std::string& dataFolder,
                                 const std::string& writableFolder) {
    const LockResult inFolder = lock.Acquire(dataFolder + "/" + INSTANCE_LOCK_FILE);
    if (inFolder != LockResult::UNAVAILABLE) return inFolder;
    const std::string fallback = FallbackLockPath(dataFolder, writableFolder);
    if (fallback.empty() || !MakeFolders(writableFolder)) return LockResult::UNAVAILABLE;
    return lock.Acquire(fallback);
}

}  // namespace platform

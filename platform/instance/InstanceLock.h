#pragma once

#include <string>
#include <string_view>

namespace platform {

// The lock file that marks a running game, in its data folder.
inline constexpr const char* INSTANCE_LOCK_FILE = "zarn2.lock";

// What taking the lock came to.
enum class LockResult {
    // This object holds the lock.
    ACQUIRED,
    // Another holder (another game in the same data folder) has it.
    HELD,
    // The lock file cannot be made or opened there (a read-only folder).
    UNAVAILABLE,
};

// The single-instance lock: an advisory lock on a lock file. While one
// holder has it, every other attempt (another process, or another lock
// object in the same process) finds it held. The operating system drops the
// lock when the holder ends, even by a crash, so a stale file never blocks a
// new start; the holder removes the file when it lets the lock go.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the file when needed and takes the lock without waiting.
    // ACQUIRED also when this object held it already.
    LockResult Acquire(std::string_view path = INSTANCE_LOCK_FILE);
    // Gives the lock up and removes its file; nothing when it is not held.
    void Release();
    bool IsHeld() const { return descriptor_ >= 0; }
    // The file of the lock held; empty when none is.
    const std::string& GetPath() const { return path_; }

private:
    int descriptor_ = -1;
    std::string path_;
};

// The lock of the game that runs in the data folder: INSTANCE_LOCK_FILE in
// the folder itself, or, when nothing can be written there (an installed,
// read-only folder), a file named after the folder's absolute path in the
// folder the game may write to (made when missing; "" for none).
LockResult AcquireDataFolderLock(InstanceLock& lock, const std::string& dataFolder,
                                 const std::string& writableFolder);
// The lock file a read-only data folder gets in the writable folder.
std::string FallbackLockPath(const std::string& dataFolder, const std::string& writableFolder);

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

namespace platform {

// The lock file that marks a running game, in the working directory.
inline constexpr const char* INSTANCE_LOCK_FILE = "zarn2.lock";

// The single-instance lock: an advisory lock on a lock file. While one
// holder has it, every other attempt (another process, or another lock
// object in the same process) finds it held. The operating system drops the
// lock when the holder ends, even by a crash, so a stale file never blocks a
// new start.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the file when needed and takes the lock without waiting. True
    // when this object now holds it (also when it already did); false when
    // another holder has it or the file cannot be opened.
    bool Acquire(std::string_view path = INSTANCE_LOCK_FILE);
    // Gives the lock up; nothing when it is not held.
    void Release();
    bool IsHeld() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

}  // namespace platform

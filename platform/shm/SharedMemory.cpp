/*
 * Maps a named POSIX shared memory object that the first opener creates and later ones attach to.
 * Open records which of the two happened, and Close uses that to remove the name only on the
 * creator's side.
 */
#include "platform/shm/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kMaxName = 200;
constexpr mode_t kOwnerOnly = 0600;

bool ValidName(std::string_view name) {
    // Slashes are refused because SystemName adds the single leading one that shm_open expects.
    if (name.empty() || name.size() > kMaxName) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) return false;
    }
    return name != "." && name != "..";
}

std::string SystemName(std::string_view name) { return "/" + std::string(name); }

}  // namespace

SharedMemory::~SharedMemory() { Close(); }

bool SharedMemory::Open(std::string_view name, size_t size) {
    Close();
    if (!ValidName(name) || size == 0) return false;
    const std::string path = SystemName(name);
    bool created = true;
    // O_EXCL makes creation fail if the name exists, which tells creator from joiner.
    int handle = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, kOwnerOnly);
    if (handle < 0) {
        created = false;
        handle = shm_open(path.c_str(), O_RDWR, 0);
        if (handle < 0) return false;
    }
    struct stat status {};
    // The umask can strip bits from the mode given to shm_open, so it is set again; a new object
    // is also empty until ftruncate. A joiner instead needs the object to be large enough, since
    // touching pages past its end raises SIGBUS.
    const bool sized = created ? fchmod(handle, kOwnerOnly) == 0 && ftruncate(handle, static_cast<off_t>(size)) == 0
                               : fstat(handle, &status) == 0 && static_cast<size_t>(status.st_size) >= size;
    void* view = sized ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0) : MAP_FAILED;
    // The mapping stays valid without the descriptor.
    close(handle);
    if (view == MAP_FAILED) {
        // Only a name created by this call is removed again.
        if (created) shm_unlink(path.c_str());
        return false;
    }
    data_ = static_cast<uint8_t*>(view);
    size_ = size;
    created_ = created;
    name_ = path;
    return true;
}

void SharedMemory::Close() {
    if (data_ == nullptr) return;
    munmap(data_, size_);
    // Others that have the object mapped keep their memory; only the name goes, so the next Open
    // creates a fresh object.
    if (created_) shm_unlink(name_.c_str());
    data_ = nullptr;
    size_ = 0;
    created_ = false;
    name_.clear();
}

bool SharedMemory::Exists(std::string_view name, uint32_t* mode) {
    if (!ValidName(name)) return false;
    const int handle = shm_open(SystemName(name).c_str(), O_RDONLY, 0);
    if (handle < 0) return false;
    struct stat status {};
    const bool known = fstat(handle, &status) == 0;
    close(handle);
    // A mode of 0 means that the object exists but its status could not be read.
    if (mode != nullptr) *mode = known ? static_cast<uint32_t>(status.st_mode & 0777) : 0;
    return true;
}

}  // namespace platform

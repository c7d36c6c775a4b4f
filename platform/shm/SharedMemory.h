#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A named block of memory that other processes of the same user can map
// and read while it exists. Only this user may open it (mode 0600). The
// process that created the block removes its name when it closes it, so no
// block outlives its creator; processes that still map it keep their view.
class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Maps the block of the name (letters, digits, '-', '_' and '.'; at most
    // 200 characters), creating it zero-filled when no process has it. An
    // existing block smaller than size is refused. False on failure.
    bool Open(std::string_view name, size_t size);
    // Unmaps; the creator also removes the name.
    void Close();

    bool IsOpen() const { return data_ != nullptr; }
    // True when this object created the block.
    bool Created() const { return created_; }
    uint8_t* Data() { return data_; }
    size_t Size() const { return size_; }

    // True when a block of the name exists (its mode in mode when asked).
    static bool Exists(std::string_view name, uint32_t* mode = nullptr);

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool created_ = false;
    std::string name_;
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <span>
#include <string>

// The object-state manager: the state file (".sta") beside a saved game
// keeps one state byte per persistent interactive object of every level, one
// fixed-size slot per level, and the process-wide object-state buffer holds
// the states of the current level. The manager creates, copies and renames
// the file along with the saved games, writes the buffer into a level's slot
// and reads a slot back.
//
// A state file is 460000 bytes, all zero when created; slot k lies at
// k x the buffer size. Operations that report a result return 0 for success
// and 1 for failure (with one log line, except for an empty path), and leave
// the path as it was on failure.
class clOBJECTSTATEMGR {
public:
    static constexpr int32_t SLOT_SIZE = 10000;
    static constexpr int32_t SESSION_SLOT_SIZE = 5000;
    static constexpr int32_t FILE_SIZE = 460000;
    // The path with its terminating zero fits 80 characters.
    static constexpr size_t MAX_PATH_LENGTH = 79;

    clOBJECTSTATEMGR();

    // Fields cleared and the buffer's first buffer-size bytes set to zero.
    void Reset();
    // Fields cleared; the buffer is not touched.
    void Clear();
    // path := name + ".sta" when the name is not empty (and the path fits).
    void MakeStatePath(const std::string& name);
    // Creates name + ".sta" as 460000 zero bytes and makes it the current
    // file; created := 1.
    int CreateInitFile(const std::string& name);
    // Writes the buffer into a slot of the current file; the save kind is
    // kept.
    int SaveOBjectStates(int32_t slot, uint8_t saveKind);
    // Reads a slot of the current file into out (at least buffer-size
    // bytes); after a short read the bytes read stay in out.
    int LoadObjectStates(int32_t slot, std::span<uint8_t> out);
    // LoadObjectStates into the object-state buffer.
    int LoadLevelStates(int32_t slot);
    // Copies the current file whole to name + ".sta", the new current file.
    int CopyStateFile(const std::string& name);
    // Renames the current file to name + ".sta", the new current file; fails
    // when a file of that name exists already.
    int RenameStateFile(const std::string& name);
    // The buffer size and slot size: 5000 while the machine is a network
    // client or server, else 10000.
    void SetBufferSize(bool session) { slotSize_ = session ? SESSION_SLOT_SIZE : SLOT_SIZE; }
    int32_t GetSlotSize() const { return slotSize_; }

    const std::string& GetPath() const { return path_; }
    int32_t GetSaveKind() const { return saveKind_; }
    void SetSaveKind(int32_t kind) { saveKind_ = kind; }
    int32_t GetCreated() const { return created_; }
    void SetCreated(int32_t created) { created_ = created; }

    // The object-state buffer of the current level: byte n is the state of
    // the object whose marker names number n (0: no state recorded).
    std::span<uint8_t> GetBuffer() { return std::span<uint8_t>(buffer_, static_cast<size_t>(slotSize_)); }

private:
    // name + ".sta", or "" (logged) when it would not fit the path field.
    static std::string StatePath(const std::string& name, const char* operation);
    // Whether a whole slot lies inside the file.
    bool SlotFits(int32_t slot) const;

    std::string path_;
    int32_t saveKind_ = 0;
    int32_t created_ = 0;
    int32_t slotSize_ = SLOT_SIZE;
    uint8_t buffer_[SLOT_SIZE] = {};
};

// The one object-state manager of the program.
clOBJECTSTATEMGR& GetObjectStateManager();

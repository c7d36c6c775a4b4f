#pragma once

#include <cstdint>

// The object-state manager: keeps the state of each level's objects in a
// state file, one slot per level. Only the slot size is kept so far.
class clOBJECTSTATEMGR {
public:
    static constexpr int32_t SLOT_SIZE = 10000;
    static constexpr int32_t SESSION_SLOT_SIZE = 5000;

    // The small slot while a network session exists, else the large one.
    void SetBufferSize(bool session) { slotSize_ = session ? SESSION_SLOT_SIZE : SLOT_SIZE; }
    int32_t GetSlotSize() const { return slotSize_; }

private:
    int32_t slotSize_ = SLOT_SIZE;
};

// The one object-state manager of the program.
clOBJECTSTATEMGR& GetObjectStateManager();

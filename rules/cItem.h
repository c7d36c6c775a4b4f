#pragma once

#include <cstdint>

#include "rules/CBrelActor.h"

// An interactive item of a level: a door, chest, lever or fixture that the
// party can use. It carries the item state and kind that walking and sight
// read: open items let walkers pass, and closed ones of most kinds stand like
// walls.
class cItem : public CBrelActor {
public:
    // Item states in which the item stands open.
    static constexpr int32_t STATE_OPEN = 1;
    static constexpr int32_t STATE_OPEN_OTHER = 5;
    // The kind byte of items that can be seen through.
    static constexpr uint8_t KIND_SEE_THROUGH = 16;

    cItem();
    ~cItem() override;

    // An interactive item (thing type 8) in state 1 or 5.
    bool IsOpen() const;

    int32_t itemState = 0;
    uint8_t itemKind = 0;
};

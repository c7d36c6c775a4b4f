#pragma once

#include <cstdint>

#include "rules/CBrelActor.h"

// Kinds of interactive item, fixed by each class's constructor.
enum InteractiveItemType : uint8_t {
    INTERACTIVE_ITEM_PLAIN = 0,
    INTERACTIVE_ITEM_OBSTRUCTION = 1,
    INTERACTIVE_ITEM_CONSUMER = 2,
    INTERACTIVE_ITEM_CONTAINER = 3,
    INTERACTIVE_ITEM_EFFECT_GENERATOR = 4,
    INTERACTIVE_ITEM_TRANSPORTER = 5,
};

// An interactive item of a level: a door, chest, lever, portal or fixture
// that the party can use, a rules actor of thing type 8. It carries the item
// state and kind that walking and sight read (open items let walkers pass,
// closed ones of most kinds stand like walls), its state among the animation
// states 14 to 19, a name, a trap or lock and an optional conversation. The
// level's item markers make and set it up; the item's menu, interactions and
// save record are not built yet.
class cItem : public CBrelActor {
public:
    // Item states in which the item stands open.
    static constexpr int32_t STATE_OPEN = 1;
    static constexpr int32_t STATE_OPEN_OTHER = 5;
    // The kind byte of items that can be seen through.
    static constexpr uint8_t KIND_SEE_THROUGH = 16;
    // State 14 (as placed) is the first of the item's animation states.
    static constexpr uint8_t FIRST_STATE = 14;
    static constexpr uint16_t NO_TRAP_ID = 0xFFFF;
    static constexpr int DIALOGUE_NAME_LENGTH = 8;

    cItem();
    ~cItem() override;

    // An interactive item (thing type 8) in state 1 or 5.
    bool IsOpen() const;
    // Keeps the first 8 characters of the name (null clears it).
    void SetDialogueName(const char* name);
    // The item's kind, which picks its sounds.
    int32_t GetItemKind() const override { return itemKind; }

    int32_t itemState = 0;
    // InteractiveItemType, or KIND_SEE_THROUGH.
    uint8_t itemKind = INTERACTIVE_ITEM_PLAIN;
    // Conversation run on the item's events, and which events run it.
    char dialogueName[DIALOGUE_NAME_LENGTH + 1] = {};
    uint8_t dialogueTrigger = 0;
    // Line of the level's item names that names the item.
    uint32_t nameIndex = 0;
    uint8_t breakable = 1;
    // The marker's lock word (0xFFFF: the lock was removed) and whether it
    // is set.
    uint8_t trapMarker = 0;
    uint16_t trapId = NO_TRAP_ID;
    // Row of the trap table, -1 none.
    int8_t trapIndex = -1;
    // Current animation state of the item, 14 to 19 (its state code is this
    // minus 14).
    uint8_t state = FIRST_STATE;
    // The figure's heading in degrees.
    float heading = 0.0f;
    // Set when its marker took the item out of the level.
    uint8_t removedByMarker = 0;
};

#pragma once

#include <cstdint>

#include "things/cRenderedThing.h"

// A pile of loot lying in a level (thing type 7): a treasure label naming a
// record of the treasure table whose loot is handed out when the pile is
// opened, and the model it shows. Opening piles and their item lists are not
// built yet.
class CTreasure : public cRenderedThing {
public:
    static constexpr int32_t NO_LABEL = -1;

    CTreasure() = default;

    void SetTreasureLabel(int32_t label) { treasureLabel = label; }

    // -1 once the loot was handed out (or for a pile without a record).
    int32_t treasureLabel = NO_LABEL;
    // Row of the item model table the pile shows, -1: chosen by contents.
    int32_t modelIndex = -1;
};

#pragma once

#include <cstdint>

#include "rules/cItem.h"

// A fixture that takes one particular item from the party (a socket for a
// key object).
class CConsumerItem : public cItem {
public:
    CConsumerItem();

    // Id of the item-table record the fixture accepts, -1 none.
    int32_t requiredItemId = -1;
    // Set once it has accepted the item.
    uint8_t offerFlag = 0;
};

#pragma once

#include <cstdint>

#include "rules/cItem.h"

// A chest, coffin or barrel holding treasure, which may release an
// encounter when first opened.
class CContainerItem : public cItem {
public:
    CContainerItem();

    // Label of the treasure record of its contents; -1 once emptied, 0 none.
    int32_t treasureLabel = -1;
    // Encounter to spawn when opened, -1 none.
    int32_t encounterId = -1;
};

#pragma once

#include <cstdint>

#include "things/cRenderedThing.h"

// The world object of a carried item (registry type 6).
class CEquipment : public cRenderedThing {
public:
    CEquipment();
    ~CEquipment() override;

    void SetOwnerId(int32_t id) { ownerId = id; }

    // The thing that carries the item, -1 when none.
    int32_t ownerId = -1;
};

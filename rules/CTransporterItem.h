#pragma once

#include <cstdint>

#include "rules/cItem.h"

// An exit, stair or portal that takes the party to another level.
class CTransporterItem : public cItem {
public:
    CTransporterItem();

    // Level id to load (-1 none) and the start point the party arrives at.
    int32_t destinationLevel = -1;
    int32_t entryMarker = -1;
};

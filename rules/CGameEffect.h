#pragma once

#include <cstdint>

// One timed condition on one rules actor. So far it only carries its type;
// effects do not run yet.
class CGameEffect {
public:
    CGameEffect();
    explicit CGameEffect(int16_t effectType);

    // Row of the effect-type table; -1 when the effect has ended.
    int16_t type = -1;
};

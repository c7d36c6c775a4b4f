#pragma once

#include <cstdint>

#include "things/cThingRelations.h"

namespace testsupport {

// Player characters and everyone else are on opposite sides, when sides are
// on at all; installed as the game's relations while the object lives.
class TwoSides : public cThingRelations {
public:
    explicit TwoSides(bool hostile);
    ~TwoSides() override;
    TwoSides(const TwoSides&) = delete;
    TwoSides& operator=(const TwoSides&) = delete;

    bool AreEnemies(int32_t a, int32_t b) const override;
    // An enemy of a standing within 108 units of it in the game state's
    // world, up and not disabled.
    bool IsEnemyInReach(int32_t a, int32_t b) const override;

private:
    bool hostile_;
    cThingRelations* previous_;
};

}  // namespace testsupport

#pragma once

#include <cstdint>

#include "tests/support/TwoSides.h"

class CGameMaster;

namespace testsupport {

// The game object's answers about enemies for a level played without a game
// object, as a single-player game gives them: during a fight the game
// master's combat session decides who is whose enemy, outside one nobody is.
// Installed while the object lives; the former relations come back after.
class CombatRelations : public TwoSides {
public:
    explicit CombatRelations(const CGameMaster& master);

    bool AreEnemies(int32_t a, int32_t b) const override;

private:
    const CGameMaster& master_;
};

}  // namespace testsupport

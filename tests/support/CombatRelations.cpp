/*
 * Asks the game master afresh on each query, so answers follow combat starting and ending; the
 * master must outlive this object.
 */
#include "tests/support/CombatRelations.h"

#include "gamemaster/CGameMaster.h"

namespace testsupport {

CombatRelations::CombatRelations(const CGameMaster& master) : TwoSides(true), master_(master) {}

bool CombatRelations::AreEnemies(int32_t a, int32_t b) const {
    return master_.IsCombatRunning() && master_.combat.AreEnemies(a, b);
}

}  // namespace testsupport

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/math/CBoundingBox.h"
#include "core/math/Vector3.h"

struct sSpellSpread;

// The geometry and counting rules of spells that reach more than one
// creature: whether a creature stands inside a spell's area shape, which
// creatures a hit-dice budget reaches, and how many targets a spread spell
// may choose. Sizes in the spell tables are feet; world units are feet x 12.

// One creature tested against one spell area.
struct sSpellAreaTest {
    // Shape and sizes of the area row.
    uint32_t shape = 0;
    float size1 = 0.0f;
    float size2 = 0.0f;
    float size3 = 0.0f;
    // The spell effect (effects 51, 54 and 70 size their shapes their own
    // way).
    int32_t effectIndex = -1;
    // Sizes grow by this factor (the capped caster level, or 1).
    float levelFactor = 1.0f;
    // The spell's point, the caster's position and model radius.
    Vector3 point;
    Vector3 caster;
    float casterRadius = 0.0f;
    // The creature's position, model radius and figure box.
    Vector3 target;
    float targetRadius = 0.0f;
    CBoundingBox targetBox;
};

// The shapes by number: 0 sphere around the point; 1 half-sphere around the
// caster on the point's side; 2 upright capsule rising from the point; 3
// axis-aligned cube centred on the point, its edge the cube root of the
// sizes' product (doubled for effect 51); 4 pyramid from above the caster
// toward the point; 5 a line 40 units wide and high, 1200 long, from the
// caster toward the point. Any other shape holds nobody.
bool IsInsideSpellShape(const sSpellAreaTest& test);

// The edge in feet of a cube of the sizes (feet) at the level factor.
float GetSpellCubeEdgeFeet(float size1, float size2, float size3, int32_t effectIndex, float levelFactor);

// A creature that a hit-dice budget spell may reach.
struct sBudgetCandidate {
    int32_t id = -1;
    int32_t hitDice = 0;
    bool undead = false;
};

// Spends a hit-dice budget on the candidates: while budget is left, the
// candidates at or above the hit-dice limit and the undead are refused
// (each once); of the rest, the one with the fewest hit dice whose hit dice
// keep the used sum strictly below the budget is resolved (the first of
// equals), and its hit dice count when it was affected. Stops when none
// fits. Every candidate is refused or resolved at most once.
void SpendHitDiceBudget(const std::vector<sBudgetCandidate>& candidates, int32_t budget, int32_t hitDiceLimit,
                        const std::function<void(int32_t id)>& refuse,
                        const std::function<bool(int32_t id)>& resolve);

// How many targets a spread lets a caster choose: countDiceCount dice of
// countDieSides sides plus the bonus, once or per level (the level capped
// and divided by the row, raised by one for arcane spell 10). The limit
// never passes the selection's room (maxTargets).
int32_t RollSpreadTargetLimit(const sSpellSpread& spread, int32_t casterLevel, int32_t casterKind,
                              int32_t spellNumber, int32_t maxTargets);

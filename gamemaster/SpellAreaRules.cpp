/*
 * Decides whom an area spell reaches, by shape, by hit dice or by number of targets. The shape
 * test picks one helper per shape; spheres compare distances, while the capsule, cube, pyramid and
 * line are tested against the creature's figure box. Table sizes are turned from feet into world
 * units inside each test, so callers pass them unconverted. The budget routine knows candidates
 * only by id and leaves the effects on them to its two callbacks.
 */
#include "gamemaster/SpellAreaRules.h"

#include <algorithm>
#include <cmath>

#include "rules/SpellTables.h"
#include "rules/cDiceSource.h"
#include "world/CCapsule.h"

namespace {

// Effects whose cube holds twice the sizes' product.
constexpr int32_t DOUBLE_CUBE_EFFECT = 51;
// Effects whose pyramid is sized by the level alone.
constexpr int32_t CONE_EFFECTS[] = {54, 70};
// The apex of a pyramid stands above the caster by its model radius, at
// most this much.
constexpr float APEX_HEIGHT_CAP = 50.0f;
// The line's size in world units.
constexpr float LINE_WIDTH = 40.0f;
constexpr float LINE_HEIGHT = 40.0f;
constexpr float LINE_LENGTH = 1200.0f;
// Arcane spell 10 reaches one target more per level step.
constexpr int32_t EXTRA_TARGET_SPELL = 10;

float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }

// Whether two boxes overlap: neither has a face that keeps every corner of
// the other outside.
bool BoxesOverlap(const CBoundingBox& a, const CBoundingBox& b) {
    // Both directions are needed, because the separating face may belong to either box.
    return a.OverlapsCorners(b.corners) && b.OverlapsCorners(a.corners);
}

// The creature stands on the side of the caster that the point lies on.
bool OnPointSide(const sSpellAreaTest& t) { return (t.point - t.caster) * (t.target - t.caster) >= 0.0f; }

// Size 2 gives the length of the upright axis and size 1 the radius, both scaled by the level
// factor.
bool InsideCapsule(const sSpellAreaTest& t) {
    const Vector3 top = t.point + Vector3(0.0f, 0.0f, t.levelFactor * t.size2 * UNITS_PER_FOOT);
    const CCapsule capsule(t.point, top, t.levelFactor * t.size1 * UNITS_PER_FOOT);
    return capsule.IntersectsBox(t.targetBox);
}

bool InsideCube(const sSpellAreaTest& t) {
    // The level factor scales the volume, not the edge. Sizes of 10, 10 and 10 at factor 8 give
    // 8000, an edge of 20 feet and a half edge of 120 units.
    const float half =
        GetSpellCubeEdgeFeet(t.size1, t.size2, t.size3, t.effectIndex, t.levelFactor) * UNITS_PER_FOOT * 0.5f;
    CBoundingBox cube;
    cube.SetExtents(t.point.x - half, t.point.y - half, t.point.z - half, t.point.x + half, t.point.y + half,
                    t.point.z + half);
    return BoxesOverlap(cube, t.targetBox);
}

// Builds a four-sided pyramid with its tip above the caster and its base around a point at full
// depth. A creature is inside when it passes the depth and side tests and its box is not wholly
// outside one of the four side planes.
bool InsidePyramid(const sSpellAreaTest& t) {
    float depth = t.levelFactor * t.size3 * UNITS_PER_FOOT;
    float halfWidth = t.levelFactor * t.size1 * UNITS_PER_FOOT * 0.5f;
    float height = t.levelFactor * t.size2 * UNITS_PER_FOOT;
    if (std::find(std::begin(CONE_EFFECTS), std::end(CONE_EFFECTS), t.effectIndex) != std::end(CONE_EFFECTS)) {
        // At factor 10 this is 50 feet: 600 units deep and high, with a half width of 300. The
        // row's three sizes are ignored.
        depth = (2.5f * t.levelFactor + 25.0f) * UNITS_PER_FOOT;
        halfWidth = depth * 0.5f;
        height = depth;
    }
    // The side planes leave the base open, so this distance check is what limits the depth.
    if (Distance(t.target, t.caster) > depth + t.targetRadius || !OnPointSide(t)) return false;
    Vector3 forward = t.point - t.caster;
    if (forward.Length() <= 0.0f) return false;
    forward.Normalize();
    Vector3 side = CrossProduct(forward, Vector3(0.0f, 0.0f, 1.0f));
    // A point straight above or below the caster is parallel to the up vector, so there is no
    // sideways direction and nobody is inside.
    if (side.Length() <= 0.0f) return false;
    side.Normalize();
    const Vector3 apex = t.caster + Vector3(0.0f, 0.0f, std::min(t.casterRadius, APEX_HEIGHT_CAP));
    const Vector3 farCentre = t.caster + forward * depth;
    const Vector3 up(0.0f, 0.0f, height * 0.5f);
    const Vector3 across = side * halfWidth;
    // The corners run around the rim in order, so each neighbouring pair spans one side face with
    // the apex; the modulo below closes the ring.
    const Vector3 farCorners[4] = {farCentre + across + up, farCentre - across + up, farCentre - across - up,
                                   farCentre + across - up};
    for (int edge = 0; edge < 4; ++edge) {
        Vector3 normal = CrossProduct(farCorners[edge] - apex, farCorners[(edge + 1) % 4] - apex);
        // The cross product may point either way. Turning it toward the base centre makes zero or
        // more mean inside for every face.
        if (normal * (farCentre - apex) < 0.0f) normal = -normal;
        // One corner on the inner side is enough for a plane, and different planes may be
        // satisfied by different corners.
        const bool anyInFront = std::any_of(std::begin(t.targetBox.corners), std::end(t.targetBox.corners),
                                            [&](const Vector3& corner) { return normal * (corner - apex) >= 0.0f; });
        if (!anyInFront) return false;
    }
    return true;
}

bool InsideLine(const sSpellAreaTest& t) {
    // Height is dropped, so the line runs level however high the point is. A point directly over
    // the caster gives no direction.
    Vector3 forward(t.point.x - t.caster.x, t.point.y - t.caster.y, 0.0f);
    if (forward.Length() <= 0.0f) return false;
    forward.Normalize();
    const Vector3 side = Vector3(-forward.y, forward.x, 0.0f) * (LINE_WIDTH * 0.5f);
    const Vector3 length = forward * LINE_LENGTH;
    // The box rises from the caster's own height and is not centred on it.
    const Vector3 up(0.0f, 0.0f, LINE_HEIGHT);
    const Vector3& c = t.caster;
    // Corners in the box's numbering: top face first, then the bottom.
    const Vector3 corners[CBoundingBox::CORNER_COUNT] = {
        c + length + side + up, c + side + up, c - side + up, c + length - side + up,
        c + length + side,      c + side,      c - side,      c + length - side,
    };
    CBoundingBox line;
    line.SetCorners(corners);
    return BoxesOverlap(line, t.targetBox);
}

}  // namespace

bool IsInsideSpellShape(const sSpellAreaTest& t) {
    switch (t.shape) {
        // Size 1 is used here without the level factor, unlike in the half-sphere. The creature's
        // radius is added, so touching the edge counts.
        case SPELL_AREA_SPHERE: return Distance(t.target, t.point) <= t.size1 * UNITS_PER_FOOT + t.targetRadius;
        case SPELL_AREA_HALF_SPHERE:
            return OnPointSide(t) &&
                   Distance(t.target, t.caster) <= t.levelFactor * t.size1 * UNITS_PER_FOOT + t.targetRadius;
        case SPELL_AREA_CAPSULE: return InsideCapsule(t);
        case SPELL_AREA_CUBE: return InsideCube(t);
        case SPELL_AREA_PYRAMID: return InsidePyramid(t);
        case SPELL_AREA_LINE: return InsideLine(t);
        default: return false;
    }
}

float GetSpellCubeEdgeFeet(float size1, float size2, float size3, int32_t effectIndex, float levelFactor) {
    float product = levelFactor * size1 * size2 * size3;
    // Doubling the volume lengthens the edge only by the cube root of two: 1000 gives 10 feet,
    // 2000 about 12.6.
    if (effectIndex == DOUBLE_CUBE_EFFECT) product *= 2.0f;
    return std::cbrt(product);
}

// With budget 10 and living candidates of 3, 4 and 3 hit dice below the limit, all affected, both
// threes are resolved and 6 is used. The four would make exactly 10, which is not below the
// budget, so the loop ends.
void SpendHitDiceBudget(const std::vector<sBudgetCandidate>& candidates, int32_t budget, int32_t hitDiceLimit,
                        const std::function<void(int32_t id)>& refuse,
                        const std::function<bool(int32_t id)>& resolve) {
    std::vector<bool> handled(candidates.size(), false);
    int32_t used = 0;
    // A budget of zero or less calls neither callback, so not even the undead are refused.
    while (used < budget) {
        for (size_t n = 0; n < candidates.size(); ++n) {
            if (handled[n] || (candidates[n].hitDice < hitDiceLimit && !candidates[n].undead)) continue;
            handled[n] = true;
            refuse(candidates[n].id);
        }
        int32_t pick = -1;
        for (size_t n = 0; n < candidates.size(); ++n) {
            if (handled[n] || candidates[n].hitDice + used >= budget) continue;
            if (pick == -1 || candidates[n].hitDice < candidates[static_cast<size_t>(pick)].hitDice) {
                pick = static_cast<int32_t>(n);
            }
        }
        if (pick == -1) return;
        const sBudgetCandidate& chosen = candidates[static_cast<size_t>(pick)];
        // Marked whatever the result, so a candidate that resists is not picked again and the loop
        // must end. Its hit dice stay available for the others.
        handled[static_cast<size_t>(pick)] = true;
        if (resolve(chosen.id)) used += chosen.hitDice;
    }
}

int32_t RollSpreadTargetLimit(const sSpellSpread& spread, int32_t casterLevel, int32_t casterKind,
                              int32_t spellNumber, int32_t maxTargets) {
    // RollDice takes the sides first and the number of dice second.
    int32_t limit = RollDice(spread.countDieSides, spread.countDiceCount);
    if (spread.perLevel == 0) {
        limit += spread.countBonus;
    } else {
        int32_t level = casterLevel;
        if (spread.levelCap != -1) level = std::min(level, spread.levelCap);
        // Raised after the cap, so the level may pass it by one, and before the division. Level 9
        // with cap 5 becomes 6, and a divisor of 2 makes it 3.
        if (spellNumber == EXTRA_TARGET_SPELL && casterKind == CASTER_KIND_ARCANE) ++level;
        if (spread.levelDivisor != -1 && spread.levelDivisor != 0) level /= spread.levelDivisor;
        limit += spread.countBonus * level;
    }
    return std::min(limit, maxTargets);
}

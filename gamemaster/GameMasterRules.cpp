#include "gamemaster/GameMasterRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/sGameState.h"
#include "gamemaster/cDiceSource.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// Directions shorter than this have no heading.
constexpr double MIN_DIRECTION_LENGTH = 1e-10;
// Angles are compared on a grid of a ten-thousandth of a degree, so that a
// target placed at exactly 90 or 150 degrees is not moved across the border
// by rounding in the trigonometry.
constexpr double ANGLE_GRID = 1e4;
// The class that casts arcane spells, and those that cast divine ones.
constexpr int32_t CLASS_ARCANE = 3;
constexpr int32_t DIVINE_CLASSES[] = {2, 6, 4};

struct ImmunityPair {
    uint32_t quality;
    uint64_t descriptor;
};

constexpr uint64_t HIGH = uint64_t{1} << 32;

constexpr ImmunityPair IMMUNITY_PAIRS[] = {
    {0x0001, 0x020 * HIGH}, {0x0002, 0x040 * HIGH}, {0x0004, 0x100 * HIGH}, {0x0010, 0x40000000},
    {0x0020, 0x001 * HIGH}, {0x0040, 0x200 * HIGH}, {0x0080, 0x400 * HIGH}, {0x0200, 0x80000000},
    {0x0400, 0x800 * HIGH}, {0x2000, 0x400},        {0x4000, 0x080 * HIGH}, {0x8000, 0x8000},
};

}  // namespace

int32_t RollDice(int32_t sides, int32_t count) {
    if (count < 1 || sides < 1) return 0;
    int32_t total = 0;
    for (int32_t die = 0; die < count; ++die) total += NextRulesRandom() % sides + 1;
    return total;
}

int32_t GetRelativeFacing(const Vector3& targetPosition, const Vector3& observerPosition, float facingDegrees) {
    double dx = static_cast<double>(targetPosition.x) - static_cast<double>(observerPosition.x);
    double dy = static_cast<double>(targetPosition.y) - static_cast<double>(observerPosition.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= MIN_DIRECTION_LENGTH) return 0;
    dx /= length;
    dy /= length;
    const double radians = static_cast<double>(facingDegrees) * (std::numbers::pi / 180.0);
    const double fx = std::sin(radians);
    const double fy = -std::cos(radians);
    const double cosine = std::clamp(fx * dx + fy * dy, -1.0, 1.0);
    double angle = std::round(std::acos(cosine) * (180.0 / std::numbers::pi) * ANGLE_GRID) / ANGLE_GRID;
    if (fx * dy - fy * dx < 0.0) angle = -angle;
    if (std::fabs(angle) < 90.0) return 0;
    if (std::fabs(angle) >= 150.0) return 3;
    return angle > 0.0 ? 1 : 2;
}

int32_t ClassCasterLevel(const CBrelActor& actor, int32_t casterKind) {
    if (casterKind == CASTER_KIND_ARCANE) return actor.GetClassLevel(CLASS_ARCANE);
    int32_t level = 0;
    for (int32_t c : DIVINE_CLASSES) level = std::max(level, actor.GetClassLevel(c));
    return level;
}

int32_t ArmourCheckPenalty(const CBrelActor& actor) {
    int32_t penalty = 0;
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->equipped == 0 || entry->item == nullptr) continue;
        if (const sItemRecord* record = entry->item->GetRecord()) penalty += record->checkPenalty;
    }
    const sLoadRecord* load = GetLoadRecord(actor.GetEncumbrance());
    return load != nullptr ? std::min(penalty, load->checkPenalty) : penalty;
}

bool IsMonsterImmune(const cRenderedThing* thing) {
    if (thing == nullptr || thing->thingType != THING_TYPE_MONSTER) return false;
    const auto* monster = dynamic_cast<const CMonster*>(thing);
    const sMonsterRecord* record = monster != nullptr ? monster->GetRecord() : nullptr;
    return record != nullptr && IsImmuneToDescriptor(record->qualityMask, monster->opponentTypeMask);
}

bool IsImmuneToDescriptor(uint32_t qualityMask, uint64_t descriptorMask) {
    for (const ImmunityPair& pair : IMMUNITY_PAIRS) {
        if ((qualityMask & pair.quality) != 0 && (descriptorMask & pair.descriptor) != 0) return true;
    }
    return false;
}

bool IsDistanceInSpellRange(const Vector3& a, const Vector3& b, int32_t casterKind, int32_t spellNumber,
                            int32_t casterLevel) {
    const float reach = GetSpellRangeFeet(casterKind, spellNumber, casterLevel) * UNITS_PER_FOOT;
    return reach >= (a - b).Length();
}

bool IsPointInSpellRangeOf(const Vector3& point, const Vector3& casterPosition, float casterRadius,
                           int32_t casterKind, int32_t spellNumber, int32_t casterLevel) {
    const float reach = GetSpellRangeFeet(casterKind, spellNumber, casterLevel) * UNITS_PER_FOOT;
    return casterRadius + reach >= (point - casterPosition).Length();
}

bool IsPointInSpellRange(const Vector3& point, int32_t thingId, int32_t casterKind, int32_t spellNumber,
                         int32_t casterLevel) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return false;
    const cRenderedThing* thing = state->world->GetActorList().FindById(static_cast<ThingId>(thingId));
    if (thing == nullptr) return false;
    Vector3 position;
    thing->GetPosition(position);
    return IsPointInSpellRangeOf(point, position, thing->modelRadius, casterKind, spellNumber, casterLevel);
}

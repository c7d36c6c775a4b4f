/*
 * Answers the shared rules questions that need an actor's inventory, a monster's record or the
 * spell tables. Each answer is worked out afresh from its arguments, and nothing is stored between
 * calls. The id-based range test first finds the thing in the game's world, then hands its
 * position and radius to the test that takes them directly. The monster immunity test likewise
 * reads the record and leaves the bit matching to the mask function.
 */
#include "gamemaster/GameMasterRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/sGameState.h"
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

// The class that casts arcane spells, and those that cast divine ones.
constexpr int32_t CLASS_ARCANE = 3;
constexpr int32_t DIVINE_CLASSES[] = {2, 6, 4};

struct ImmunityPair {
    uint32_t quality;
    uint64_t descriptor;
};

// Moves a bit into the upper half of a 64-bit descriptor mask: 0x020 * HIGH is bit 37.
constexpr uint64_t HIGH = uint64_t{1} << 32;

constexpr ImmunityPair IMMUNITY_PAIRS[] = {
    {0x0001, 0x020 * HIGH}, {0x0002, 0x040 * HIGH}, {0x0004, 0x100 * HIGH}, {0x0010, 0x40000000},
    {0x0020, 0x001 * HIGH}, {0x0040, 0x200 * HIGH}, {0x0080, 0x400 * HIGH}, {0x0200, 0x80000000},
    {0x0400, 0x800 * HIGH}, {0x2000, 0x400},        {0x4000, 0x080 * HIGH}, {0x8000, 0x8000},
};

}  // namespace

int32_t ClassCasterLevel(const CBrelActor& actor, int32_t casterKind) {
    if (casterKind == CASTER_KIND_ARCANE) return actor.GetClassLevel(CLASS_ARCANE);
    int32_t level = 0;
    // The levels are not added up: divine levels 3 and 5 give 5.
    for (int32_t c : DIVINE_CLASSES) level = std::max(level, actor.GetClassLevel(c));
    return level;
}

int32_t ArmourCheckPenalty(const CBrelActor& actor) {
    int32_t penalty = 0;
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->equipped == 0 || entry->item == nullptr) continue;
        if (const sItemRecord* record = entry->item->GetRecord()) penalty += record->checkPenalty;
    }
    // Both penalties are signed, so the minimum is the harsher one: -3 worn and -6 from the load
    // give -6, not -9.
    const sLoadRecord* load = GetLoadRecord(actor.GetEncumbrance());
    return load != nullptr ? std::min(penalty, load->checkPenalty) : penalty;
}

bool IsMonsterImmune(const cRenderedThing* thing) {
    if (thing == nullptr || thing->thingType != THING_TYPE_MONSTER) return false;
    // The type tag alone is not relied on: a failed cast gives a null monster and the answer
    // false.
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
    // Table ranges are feet and positions are world units, so a 100-foot range reaches 1200 units.
    const float reach = GetSpellRangeFeet(casterKind, spellNumber, casterLevel) * UNITS_PER_FOOT;
    return reach >= (a - b).Length();
}

bool IsPointInSpellRangeOf(const Vector3& point, const Vector3& casterPosition, float casterRadius,
                           int32_t casterKind, int32_t spellNumber, int32_t casterLevel) {
    const float reach = GetSpellRangeFeet(casterKind, spellNumber, casterLevel) * UNITS_PER_FOOT;
    // The radius lets the range start at the edge of the model instead of at its centre.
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

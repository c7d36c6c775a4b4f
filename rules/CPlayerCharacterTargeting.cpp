// The target of the player character's pending action: a picked point or
// thing turned into an action asked of the game master, the walk up to a
// target out of reach, the spells that need a fallen target, and the quick
// slots that store and replay commands.
#include "core/DebugLog.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CCollisionMap.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;

namespace {

// Pending action kinds.
constexpr int32_t PENDING_SPECIAL = 0;
// Except for the special, these kinds are sent unchanged as p1 of the action message, so their
// values must stay in step with its sub-codes, such as 4 for arcane and 5 for divine.
constexpr int32_t PENDING_SKILL = 1;
constexpr int32_t PENDING_ITEM_POWER = 3;
constexpr int32_t PENDING_ARCANE = 4;
constexpr int32_t PENDING_DIVINE = 5;

// Target bits of a command's, skill's or spell row's flags.
constexpr uint32_t TARGET_THING = 0x04;
constexpr uint32_t TARGET_POINT = 0x08;
// Lets a spell or item power stay pending after a pick, so that further targets can follow.
constexpr uint32_t TARGET_SEVERAL = 0x10;
// Targeted commands that a quick slot gives back to the picking.
constexpr uint32_t TARGETED_COMMAND = TARGET_THING | TARGET_POINT;

// The skill used by looking at a spot within reach, and the first skill
// that does not work on interactive items.
constexpr int32_t SKILL_LOOK = 7;
// Compared with >=, so skills 0 to 9 may be used on interactive items and skill 10 and above may
// not.
constexpr int32_t FIRST_SKILL_NOT_ON_ITEMS = 10;

// Range codes: touch, and any other reach.
constexpr int32_t RANGE_TOUCH = 9;
constexpr int32_t RANGE_OTHER = 10;
constexpr uint8_t SPELL_RANGE_TOUCH = 2;

// Where the picking meets the sub-codes of the action message.
constexpr int32_t TARGET_IS_POINT = 8;
// Sent in p3 to say how the rest is laid out: with 4, p4 is a thing id; with 8, p4 to p6 are the
// coordinates of a point.
constexpr int32_t TARGET_IS_THING = 4;

// The divine spells that work only on the fallen; a monster is fallen at 0
// hit points, anyone else only at -10.
constexpr int32_t SPELL_RAISE_FIRST = 45;
constexpr int32_t SPELL_RAISE_SECOND = 51;
constexpr int32_t DEAD_AT = -10;

constexpr float EYE_HEIGHT = 60.0f;
constexpr float NEAR_ENOUGH = 108.0f;
// Smaller than NEAR_ENOUGH, so a walk that stops at 96 ends inside the 108 that counts as near.
constexpr float TOUCH_ARRIVAL = 96.0f;
// World units for one step of weapon range, so a range of 10 reaches 120 units.
constexpr float FEET = 12.0f;

// Texts shown to the player.
constexpr int32_t TEXT_OUT_OF_SIGHT = 298;
constexpr int32_t TEXT_TOO_FAR = 279;
constexpr int32_t TEXT_NOTHING_FOUND = 271;
constexpr int32_t TEXT_NOT_AT_POINT = 316;
constexpr int32_t TEXT_NOT_AT_THING = 317;
constexpr int32_t TEXT_NO_WEAPON = 995;
constexpr int32_t TEXT_LOOK_AT_ACTOR = 1043;
constexpr int32_t TEXT_SKILL_NOT_ON_ITEM = 782;
constexpr int32_t TEXT_NOT_FALLEN = 341;
constexpr int32_t TEXT_SLOT_STORED = 466;

// The spell row of an item's first power that has one.
const sSpellRecord* ItemPowerSpell(const CEquipment* item) {
    // A missing item or record gives null, and properties without a row or a spell are passed
    // over, so the order of propertyIds decides which power counts.
    const sItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
    if (record == nullptr) return nullptr;
    for (const uint16_t propertyId : record->propertyIds) {
        const sItemProperty* property = GetItemProperty(propertyId);
        if (property == nullptr) continue;
        const sSpellRecord* spell = GetSpellRecord(CasterKindOfSelector(property->spellList), property->spellIndex);
        if (spell != nullptr) return spell;
    }
    return nullptr;
}

}  // namespace

// Looks up what the pending action may be aimed at. False means there is no usable action and the
// caller should drop it; true with flags 0 means the action exists but accepts neither a point nor
// a thing.
bool CPlayerCharacter::ReadPendingTarget(uint32_t& flags, int32_t& rangeCode) {
    flags = 0;
    rangeCode = RANGE_OTHER;
    switch (pendingAction) {
        // A special has no table row here; its flags come from lastCommand, and its range code
        // stays at the default.
        case PENDING_SPECIAL: flags = lastCommand.flags; return true;
        case PENDING_SKILL: {
            const sSkillRecord* skill = GetSkillRecord(pendingActionArg);
            if (skill == nullptr) {
                DebugLog("WARNING: CPlayerCharacter::HandleMessage : skill %d does not exist, dropped.\n",
                         pendingActionArg);
                return false;
            }
            flags = skill->useFlags;
            rangeCode = skill->range;
            return true;
        }
        case PENDING_ITEM_POWER: {
            const sInventory* entry = FindItem(pendingActionArg);
            const sSpellRecord* spell = ItemPowerSpell(entry != nullptr ? entry->item : nullptr);
            // An item without a spell power still returns true with flags 0, so the player is told
            // that the target does not fit instead of the pick being dropped silently.
            if (spell != nullptr) {
                flags = spell->targetFlags;
                rangeCode = spell->rangeBits == SPELL_RANGE_TOUCH ? RANGE_TOUCH : RANGE_OTHER;
            }
            return true;
        }
        case PENDING_ARCANE:
        case PENDING_DIVINE: {
            const int32_t kind = pendingAction == PENDING_ARCANE ? CASTER_KIND_ARCANE : CASTER_KIND_DIVINE;
            const sSpellRecord* spell = GetSpellRecord(kind, pendingActionArg);
            if (spell == nullptr) {
                DebugLog("WARNING: CPlayerCharacter::HandleMessage : spell %d of table %d does not exist, dropped.\n",
                         pendingActionArg, kind);
                return false;
            }
            flags = spell->targetFlags;
            rangeCode = spell->rangeBits == SPELL_RANGE_TOUCH ? RANGE_TOUCH : RANGE_OTHER;
            return true;
        }
        default: return false;
    }
}

// Resets the two fields together, since the argument has no meaning without its kind. The fields
// for several targets and for the arrival are left alone.
void CPlayerCharacter::ClearPending() {
    pendingAction = -1;
    pendingActionArg = -1;
}

void CPlayerCharacter::PickPoint(const sGameMessage& message) {
    const int32_t kind = pendingAction;
    // Other kinds, including a push or nothing pending, go to the base class, and the pending
    // fields are kept for it.
    if (kind != PENDING_SPECIAL && kind != PENDING_SKILL && kind != PENDING_ITEM_POWER && kind != PENDING_ARCANE &&
        kind != PENDING_DIVINE) {
        CBrelActor::HandleMessage(message);
        return;
    }
    uint32_t flags = 0;
    int32_t rangeCode = 0;
    if (!ReadPendingTarget(flags, rangeCode)) {
        ClearPending();
        return;
    }
    const Vector3 point(static_cast<float>(message.p1), static_cast<float>(message.p2),
                        static_cast<float>(message.p3));
    Vector3 position;
    GetPosition(position);
    // The sight line runs between two points 60 units above the floor, so low obstacles do not
    // block it. Without a collision map nothing counts as blocking.
    if ((flags & TARGET_POINT) != 0) {
        CCollisionMap* map = world != nullptr ? world->GetCollisionMap() : nullptr;
        Vector3 hit;
        const bool blocked = map != nullptr && map->IntersectSegment(position.x, position.y, position.z + EYE_HEIGHT,
                                                                     point.x, point.y, point.z + EYE_HEIGHT, hit,
                                                                     false);
        if (blocked) {
            ShowPlayerText(TEXT_OUT_OF_SIGHT);
        } else {
            ctx::Message action;
            action.code = GAMEMESSAGE_ACTION;
            action.p1 = kind;
            action.p2 = pendingActionArg;
            action.p3 = TARGET_IS_POINT;
            // The coordinates go out as the integers that came in; the float version serves just
            // for the local tests.
            action.p4 = message.p1;
            action.p5 = message.p2;
            action.p6 = message.p3;
            PostToGameMaster(action);
        }
    } else if (kind == PENDING_SKILL && pendingActionArg == SKILL_LOOK) {
        // Looking at a bare spot sends nothing to the game master, it just shows a text. At
        // exactly 108 units the spot still counts as near.
        ShowPlayerText(Distance3D(position, point) > NEAR_ENOUGH ? TEXT_TOO_FAR : TEXT_NOTHING_FOUND);
    } else {
        ShowPlayerText(TEXT_NOT_AT_POINT);
    }
    // Reached after a refusal as well as after a sent action, so a blocked point means choosing
    // the action again.
    ClearPending();
}

// The caller must set targetId first, because the walk reads it. The radius is stored before the
// walk starts so that both belong to the same target.
void CPlayerCharacter::WalkToTarget(float arrival) {
    if (world == nullptr) return;
    arrivalRadius = arrival;
    world->WalkThingTo(static_cast<int32_t>(id), targetId, 0);
}

// Turns a picked thing into a request to the game master, or, when p2 is 1, possibly into a walk
// with the action saved for arrival. The checks run from general to specific, and each refusal
// clears the pending action.
void CPlayerCharacter::PickThing(const sGameMessage& message) {
    const int32_t kind = pendingAction;
    const int32_t thingId = message.p1;
    const bool walkUp = message.p2 == 1;
    const bool looking = kind == PENDING_SKILL && pendingActionArg == SKILL_LOOK;
    cActorList* things = GetThings();
    const cRenderedThing* thing = things != nullptr ? things->FindById(static_cast<ThingId>(thingId)) : nullptr;
    if (thing == nullptr || world == nullptr) {
        ClearPending();
        return;
    }
    // Sight is not required when the character will walk up, since it can change on the way, nor
    // for looking.
    if (!walkUp && !looking && world->LineOfSight(static_cast<int32_t>(id), thingId, 0, EYE_HEIGHT, 0) == 0) {
        ClearPending();
        ShowPlayerText(TEXT_OUT_OF_SIGHT);
        return;
    }
    Vector3 position;
    Vector3 there;
    GetPosition(position);
    thing->GetPosition(there);
    const float distance = Distance3D(position, there);

    // Specials are settled before the target flags are read, and they go out as a fight command
    // with the sub-code in p1, not as an action.
    if (kind == PENDING_SPECIAL) {
        if (!walkUp) {
            targetId = thingId;
            ctx::Message fight;
            fight.code = GAMEMESSAGE_FIGHT_COMMAND;
            fight.p1 = pendingActionArg;
            fight.p2 = thingId;
            PostToGameMaster(fight);
        } else if (GetWeaponRange() == 0) {
            ShowPlayerText(TEXT_NO_WEAPON);
        } else {
            targetId = thingId;
            arrivalActionKind = kind;
            arrivalActionArg = pendingActionArg;
            // With a range of 5, a target up to 60 units away needs no walk, and just the arrival
            // fields are set. Passing arrivalRadius keeps the radius in force.
            if (distance > static_cast<float>(GetWeaponRange()) * FEET) WalkToTarget(arrivalRadius);
        }
        // When walking up, the action has moved to the arrival fields by now, so clearing the
        // pending ones does not lose it.
        ClearPending();
        return;
    }

    uint32_t flags = 0;
    int32_t rangeCode = RANGE_OTHER;
    if (!ReadPendingTarget(flags, rangeCode)) {
        // An unknown skill or spell was already logged by ReadPendingTarget and is dropped without
        // a text; the text is for picks with no matching pending action.
        if (kind != PENDING_SKILL && kind != PENDING_ARCANE && kind != PENDING_DIVINE) {
            ShowPlayerText(TEXT_NOT_AT_THING);
        }
        ClearPending();
        return;
    }
    if (kind == PENDING_SKILL) {
        if (looking && IsCreatureType(thing->thingType)) {
            ShowPlayerText(TEXT_LOOK_AT_ACTOR);
            ClearPending();
            return;
        }
        if (pendingActionArg >= FIRST_SKILL_NOT_ON_ITEMS && thing->thingType == THING_TYPE_INTERACTIVE_ITEM) {
            ShowPlayerText(TEXT_SKILL_NOT_ON_ITEM);
            ClearPending();
            return;
        }
    }
    if (kind == PENDING_ARCANE || kind == PENDING_DIVINE) {
        const int32_t casterKind = kind == PENDING_ARCANE ? CASTER_KIND_ARCANE : CASTER_KIND_DIVINE;
        // The target is not checked if the character cannot use spells, so in that case
        // CheckSpellTarget shows no text about the fallen.
        if (!CanUseSpells() || !CheckSpellTarget(casterKind, pendingActionArg, thingId)) {
            ClearPending();
            return;
        }
    }
    if (kind != PENDING_SKILL && (flags & TARGET_SEVERAL) != 0) multiTargetCast = 1;
    // This also refuses an item without a spell power, whose flags are 0.
    if ((flags & TARGET_THING) == 0) {
        ShowPlayerText(TEXT_NOT_AT_THING);
        ClearPending();
        return;
    }
    targetId = thingId;
    // No action is sent yet: the touch waits in the arrival fields. Without walkUp a touch action
    // goes straight to the game master below.
    if (walkUp && rangeCode == RANGE_TOUCH) {
        arrivalActionKind = kind;
        arrivalActionArg = pendingActionArg;
        // A target 100 units away needs no walk, while one at 120 is approached to within 96.
        if (distance > NEAR_ENOUGH) WalkToTarget(TOUCH_ARRIVAL);
        ClearPending();
        return;
    }
    ctx::Message action;
    action.code = GAMEMESSAGE_ACTION;
    action.p1 = kind;
    action.p2 = pendingActionArg;
    action.p3 = TARGET_IS_THING;
    action.p4 = thingId;
    PostToGameMaster(action);
    // Each target is sent as its own action. With several targets allowed, the pending action is
    // kept so that the next pick repeats it on another thing, and the count rises by one.
    if (multiTargetCast != 0) {
        ++multiTargetCount;
    } else {
        ClearPending();
    }
}

// Spells other than the two divine ones pass at once. For those two, a thing that is missing or
// not an actor is refused like a target that is still standing.
bool CPlayerCharacter::CheckSpellTarget(int32_t casterKind, int32_t spell, int32_t thingId) {
    if (casterKind != CASTER_KIND_DIVINE || (spell != SPELL_RAISE_FIRST && spell != SPELL_RAISE_SECOND)) return true;
    cActorList* things = GetThings();
    const auto* target =
        things != nullptr ? dynamic_cast<const CBrelActor*>(things->FindById(static_cast<ThingId>(thingId))) : nullptr;
    // A monster at 0 hit points qualifies, but a character at -3 does not and has to be at -10 or
    // lower.
    const int32_t fallenAt = target != nullptr && target->thingType == THING_TYPE_MONSTER ? 0 : DEAD_AT;
    if (target != nullptr && target->GetHitPoints() <= fallenAt) return true;
    ShowPlayerText(TEXT_NOT_FALLEN);
    return false;
}

void CPlayerCharacter::StoreQuickSlot(int32_t slot) {
    if (slot < 0 || slot >= QUICK_SLOTS) return;
    // Copies the command, so later commands do not change what the slot holds; storing again
    // replaces it.
    quickSlot[static_cast<size_t>(slot)] = lastCommand;
    ShowPlayerText(TEXT_SLOT_STORED);
}

void CPlayerCharacter::UseQuickSlot(int32_t slot) {
    if (slot < 0 || slot >= QUICK_SLOTS) return;
    const sQuickCommand& command = quickSlot[static_cast<size_t>(slot)];
    // A code of 0 marks an empty slot, and using it does nothing.
    if (command.code == 0) return;
    // A command that needs a target is not replayed. It only becomes the pending action again, and
    // the next picked point or thing completes it through PickPoint or PickThing.
    if ((command.flags & TARGETED_COMMAND) != 0) {
        pendingAction = static_cast<int32_t>(command.parameter);
        pendingActionArg = static_cast<int32_t>(command.argument);
        return;
    }
    ctx::Message replay;
    replay.code = static_cast<int32_t>(command.code);
    // The fields move up by one when there is no parameter: argument and flags then fill p1 and
    // p2. Otherwise the parameter takes p1, the other two follow in p2 and p3, and p4 is set to
    // -1.
    if (command.parameter == 0) {
        replay.p1 = static_cast<int32_t>(command.argument);
        replay.p2 = static_cast<int32_t>(command.flags);
    } else {
        replay.p1 = static_cast<int32_t>(command.parameter);
        replay.p2 = static_cast<int32_t>(command.argument);
        replay.p3 = static_cast<int32_t>(command.flags);
        replay.p4 = -1;
    }
    PostToGameMaster(replay);
}

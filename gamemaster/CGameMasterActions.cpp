// The referee of what characters, creatures and interactive items do
// outside a blow: skill uses, equipping, and using interactive items with
// their keys, locks and traps.
#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/math/CBoundingBox.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/detail/ActionSupport.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CConsumerItem.h"
#include "rules/CEquipment.h"
#include "rules/CObstructionItem.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/cItem.h"
#include "rules/sTrapRecord.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/paths/CPathPlanner.h"

namespace {

// An interaction value other than these three goes to UseItem, which passes it through unchanged
// in the approval.
enum Interaction : int32_t {
    INTERACTION_STRIKE = 7,
    INTERACTION_PUSH = 8,
    INTERACTION_SECOND_DOOR_ACTION = 9,
};

enum Skill : int32_t {
    SKILL_CONCENTRATION = 5,
    SKILL_SEARCH = 7,
    SKILL_OPEN_LOCK = 8,
    SKILL_DISARM = 9,
    SKILL_TEN = 10,
    SKILL_HEALING_TOUCH = 11,
    SKILL_SELF_HEALING = 12,
};

// Ids of text lines handed to LogLine. MayUse also keeps one of them as its refusal code and tells
// a blocked door from a crowded one by it, so those two values must stay distinct and nonzero.
enum Text : int32_t {
    TEXT_BOTH_LOCKED_SPECIAL = 1009,
    TEXT_LOCKED_SPECIAL = 777,
    TEXT_NO_SKILLS_NOW = 813,
    TEXT_NO_USES_LEFT = 360,
    TEXT_NOBODY_HURT = 361,
    TEXT_CHECK_FAILED = 273,
    TEXT_LOCK_OPENED = 265,
    TEXT_LOCKED_FOR_CLASS = 266,
    TEXT_LOCKED = 1052,
    TEXT_LOCKED_ALTAR = 1051,
    TEXT_DOOR_BLOCKED = 268,
    TEXT_TOO_CLOSE = 985,
    TEXT_ITEM_MISSING = 751,
    TEXT_NOT_IN_COMBAT = 429,
    TEXT_NOT_LOCKED = 269,
    TEXT_NO_TRAP = 270,
    TEXT_NOTHING_FOUND_CLASS = 271,
    TEXT_NOTHING_FOUND = 1053,
    TEXT_SKILL_SUCCEEDED = 272,
    TEXT_KEY_OPENED = 282,
    TEXT_KEY_NEEDED = 732,
    TEXT_TRAP_KNOWN = 283,
    TEXT_PUSH_TOO_FAR = 264,
};

constexpr int32_t EFFECT_CANNOT_USE_SKILLS = 1;
constexpr int32_t EFFECT_SILENCED = 77;
constexpr int32_t FEATURE_HEALING_TOUCH = 6;
constexpr int32_t FEATURE_SELF_HEALING = 8;
constexpr int32_t CLASS_TRAP_FINDER = 5;
constexpr int32_t ACTIVE_STATE = 16;
constexpr int32_t INVENTORY_DELETE = 5;
constexpr int32_t LIFE_FLOOR = -10;
// These two lock values still count as locks of difficulty 4000 and 5000 in UseItem. A failed
// opening there picks a text of its own for each.
constexpr int32_t LOCK_SPECIAL_A = -4000;
constexpr int32_t LOCK_SPECIAL_B = -5000;
constexpr int32_t TRAP_FIND_DIFFICULTY = 15;
constexpr int32_t SKILL_TEN_DIFFICULTY = 15;
// Replaces the trap's own difficulty for an actor who is already on the trap's spotter list.
constexpr int32_t SPOTTED_BEFORE_DIFFICULTY = 1000;
constexpr int32_t CLEARING_EXPERIENCE = 50;
constexpr int32_t LOCK_EXPERIENCE_PER_POINT = 5;
constexpr int32_t TRAP_EXPERIENCE_PER_POINT = 10;
constexpr uint32_t EXPERIENCE_DELAY_MS = 1000;
constexpr uint32_t TRAP_DELAY_MS = 3000;
constexpr int32_t TEXT_TIME_MS = 10000;
constexpr int32_t CROWDED_MODEL = 240;
constexpr float CROWDED_DISTANCE = 72.0f;
constexpr uint32_t TYPE_UNDEAD = 0x4000000;
// The figure whose undead the healing touch heals like anyone.
constexpr int32_t PLAIN_FIGURE_MODEL = 1;
constexpr uint32_t TOUCH_DELAY_MS = 400;
constexpr char ALTAR_TAG[] = "VyrsaAlt";
constexpr char STAYING_TAG[] = "eadsword";

// Lock values live in the item's unsigned trap word: below -1 a lock of
// that difficulty, above 0 the record id of the key.
int32_t LockValue(const cItem& item) { return static_cast<int16_t>(item.trapId); }

// A trap that has been dealt with keeps its record and is only marked spent, so both halves are
// needed. A true result also guarantees that GetTrap() is not null, which callers rely on before
// reading the record.
bool HasUnspentTrap(const cItem& item) { return item.GetTrap() != nullptr && item.trapSpent == 0; }

// An actor that is not a player character has 0 uses, so the healing methods refuse it through
// their ordinary "amount <= 0" test.
int32_t FeatureUsesLeft(const CBrelActor& actor, int32_t feature) {
    const auto* character = dynamic_cast<const CPlayerCharacter*>(&actor);
    if (character == nullptr) return 0;
    return character->GetClassFeatureUses(feature) - character->GetClassFeatureUsed(feature);
}

// Whether a sphere meets the axis-aligned extent of the box.
bool SphereMeetsBox(const Vector3& centre, float radius, const CBoundingBox& box) {
    Vector3 maximum;
    Vector3 minimum;
    box.GetExtents(maximum, minimum);
    // Distance from the centre to the box along one axis, 0 while the centre lies between the two
    // faces. With faces at 10 and 20, a centre at 4 gives 6, one at 15 gives 0 and one at 23 gives
    // 3.
    const float dx = std::max({minimum.x - centre.x, 0.0f, centre.x - maximum.x});
    const float dy = std::max({minimum.y - centre.y, 0.0f, centre.y - maximum.y});
    const float dz = std::max({minimum.z - centre.z, 0.0f, centre.z - maximum.z});
    // Comparing squares avoids a square root. A sphere that just touches the box counts as meeting
    // it.
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}

}  // namespace

// Checks whether the actor may act at all, then hands the parameters to the method for that kind
// of action. What p2 to p6 mean depends on the kind. The result is true only if a character or
// creature has taken its action, not merely because the message was handled.
bool CGameMaster::HandleAction(int32_t actorId, int32_t kind, int32_t p2, int32_t p3, int32_t p4, int32_t p5,
                               int32_t p6) {
    CBrelActor* actor = world != nullptr ? FindActor(*world, actorId) : nullptr;
    if (actor == nullptr) return false;
    const bool isItem = actor->thingType == THING_TYPE_INTERACTIVE_ITEM;
    // Interactive items are exempt from turn order, so they can act during anyone's turn in a
    // combat.
    if (IsCombatRunning() && actorId != GetCurrentCombatant() && !isItem) {
        DebugLog("WARNING: received action message from actor other than current combatant.\n");
        return false;
    }
    if (!actor->CanMove()) return false;
    bool taken = false;
    bool provoking = false;
    switch (kind) {
        case ACTION_SKILL:
            taken = UseSkill(*actor, p2, p3, p4, p5, p6);
            // The two healing skills never provoke. The other skills do once taken, even when the
            // skill check failed, because UseSkill returns true for that too.
            provoking = taken && p2 != SKILL_HEALING_TOUCH && p2 != SKILL_SELF_HEALING;
            break;
        // Equipping is approved at once with the place LocateEquipment reports for the item. It
        // leaves taken false, so it does not count as the actor's action.
        case ACTION_EQUIP: ApproveAction(actorId, {ACTION_EQUIP, p2, actor->LocateEquipment(p2)}); break;
        case ACTION_ITEM_POWER: taken = UseItemPower(*actor, p2, p3, p4, p5, p6, provoking); break;
        case ACTION_ARCANE_SPELL:
        case ACTION_DIVINE_SPELL: taken = CastSpell(*actor, kind, p2, p3, p4, p5, p6); break;
        case ACTION_MONSTER_ABILITY: taken = UseMonsterAbility(*actor, p2, p3, p4, p5, p6, provoking); break;
        case ACTION_INTERACT: taken = Interact(*actor, p2, p3, p4, p5, p6, provoking); break;
        default: break;
    }
    // Acting in reach of enemies draws their attacks (a cast settles its own).
    if (provoking && IsCombatRunning() && actorId == GetCurrentCombatant()) combat.ProvokeCastingAttacks(kind, 0);
    return taken && !isItem;
}

// Returns false when the attempt is refused before any check is made, and true once it has been
// made, whether it succeeded or not. Refusals must therefore stay ahead of the skill check.
// Effects on the item come after the approval.
bool CGameMaster::UseSkill(CBrelActor& actor, int32_t skill, int32_t targetKind, int32_t p4, int32_t p5, int32_t p6) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const sSkillRecord* row = GetSkillRecord(skill);
    if (row == nullptr) {
        DebugLog("WARNING: action message names skill %d, which does not exist; dropped.\n", static_cast<int>(skill));
        return false;
    }
    if (actor.HasGameEffect(EFFECT_CANNOT_USE_SKILLS) || actor.HasGameEffect(EFFECT_SILENCED)) {
        LogLine(TEXT_NO_SKILLS_NOW, actorId);
        return false;
    }
    // p4 holds a thing id when targetKind is TARGET_THING. For a point target, p4, p5 and p6 are
    // its coordinates.
    cRenderedThing* target = FindThing(*world, p4);
    const Vector3 here = PositionOf(actor);
    const float reach = static_cast<float>(row->range) * FEET;
    if (row->useFlags != 0) {
        // Flag bits 0x6 subject a thing target to the range test and bit 0x8 does so for a point.
        // A row without flags has no range test at all. A distance exactly equal to the reach is
        // accepted.
        if (targetKind == TARGET_THING && (row->useFlags & 0x6) != 0) {
            if (target == nullptr) return false;
            if (Distance(here, PositionOf(*target)) > reach) {
                LogLine(TEXT_OUT_OF_RANGE, actorId);
                return false;
            }
        } else if (targetKind != TARGET_THING && (row->useFlags & 0x8) != 0) {
            const Vector3 point(static_cast<float>(p4), static_cast<float>(p5), static_cast<float>(p6));
            if (Distance(here, point) > reach) {
                LogLine(TEXT_OUT_OF_RANGE, actorId);
                return false;
            }
        }
    }
    // The healing skills leave here because they need no skill check. They limit themselves by
    // missing hit points and remaining uses, and send approvals of their own that carry the
    // amount.
    if (skill == SKILL_SELF_HEALING) return HealSelf(actor);
    if (skill == SKILL_HEALING_TOUCH) return HealOther(actor, targetKind, p4);

    auto* item = dynamic_cast<cItem*>(target);
    int32_t difficulty = 0;
    if (skill == SKILL_OPEN_LOCK) {
        // Only a marked item with a lock value below -1 can be picked. A positive value names a
        // key, so the player is told which item is needed instead of that nothing is locked.
        if (item == nullptr || item->trapMarker == 0 || LockValue(*item) >= -1) {
            if (item != nullptr && LockValue(*item) > 0) {
                LogLine(TEXT_KEY_NEEDED, actorId, LockValue(*item));
            } else {
                LogLine(TEXT_NOT_LOCKED, actorId);
            }
            return false;
        }
        // The sign is flipped to get the difficulty: a stored word of 65516 reads as -20 and gives
        // difficulty 20.
        difficulty = -LockValue(*item);
        // The trap goes off before the check below, so even a failed attempt at the lock triggers
        // it.
        if (HasUnspentTrap(*item)) {
            LogLine(TEXT_TRAP_FIRED, 0);
            item->FireTrap(actorId);
        }
    } else if (skill == SKILL_DISARM) {
        // A trap must have been noticed before it can be disarmed. Search and UseItem are where
        // trapNoticed gets set.
        if (item == nullptr || !HasUnspentTrap(*item) || item->trapNoticed == 0) {
            LogLine(TEXT_NO_TRAP, actorId);
            return false;
        }
        difficulty = item->IsTrapSpotter(actorId) ? SPOTTED_BEFORE_DIFFICULTY : item->GetTrap()->difficulty;
    } else if (skill == SKILL_TEN) {
        difficulty = SKILL_TEN_DIFFICULTY;
    }
    // Meeting the difficulty is enough. Skills that set none above, such as searching, keep 0 and
    // fail only on a negative result.
    if (SkillCheck(actor, skill) < difficulty) {
        LogLine(TEXT_CHECK_FAILED, actorId);
        // From now on this actor faces the raised difficulty at this trap, while others still face
        // the trap's own.
        if (skill == SKILL_DISARM) item->AddTrapSpotter(actorId);
        return true;
    }
    ApproveAction(actorId, {ACTION_SKILL, skill, targetKind, p4, p5, p6});
    // A creature or character that is the target gets the same approval under its own id. The
    // actor is left out because it has just received one, and interactive items are changed
    // directly below.
    if (target != nullptr && target != &actor && target->thingType != THING_TYPE_INTERACTIVE_ITEM) {
        ApproveAction(p4, {ACTION_SKILL, skill, targetKind, p4, p5, p6});
    }
    if (skill == SKILL_OPEN_LOCK) {
        // Marker and id are cleared together, as the lock test above reads both. The experience
        // uses the difficulty saved earlier, since the lock value is gone by then: a lock of 20
        // gives 5 * 20 = 100.
        item->trapMarker = 0;
        item->trapId = cItem::NO_TRAP_ID;
        LogLine(TEXT_LOCK_OPENED, actorId);
        AwardExperience(actorId, LOCK_EXPERIENCE_PER_POINT * difficulty, EXPERIENCE_DELAY_MS);
    } else if (skill == SKILL_DISARM) {
        const sTrapRecord* trap = item->GetTrap();
        // Only the spent flag changes. The record stays attached and still supplies the text and
        // the experience below.
        item->trapSpent = 1;
        LogLine(trap->disarmedText, actorId, 0, TEXT_TIME_MS);
        AwardExperience(actorId, TRAP_EXPERIENCE_PER_POINT * trap->difficulty, EXPERIENCE_DELAY_MS);
    } else if (skill == SKILL_SEARCH) {
        Search(actor, item);
    } else {
        LogLine(TEXT_SKILL_SUCCEEDED, actorId);
    }
    return true;
}

// Clears a blocking obstruction for any searcher, but reveals a trap only to a trap finder. The
// item may be null, in which case the cast yields null too and the search simply finds nothing.
void CGameMaster::Search(CBrelActor& actor, cItem* item) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const bool trapFinder = actor.HasClass(CLASS_TRAP_FINDER);
    auto* obstruction = dynamic_cast<CObstructionItem*>(item);
    if (obstruction != nullptr && item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION && obstruction->blocking != 0) {
        Post(ADDRESS_GAME_MASTER, actorId, ADDRESS_THING, static_cast<int32_t>(item->id), GAMEMESSAGE_ACTION,
             {ACTION_SKILL, SKILL_SEARCH});
        obstruction->SetState(static_cast<uint8_t>(0));
        AwardExperience(actorId, CLEARING_EXPERIENCE, EXPERIENCE_DELAY_MS);
    } else if (item != nullptr && item->GetTrap() != nullptr && trapFinder) {
        if (item->trapSpent != 0) {
            LogLine(TEXT_NOTHING_FOUND_CLASS, actorId);
        } else {
            // Noticing the trap is what lets a later SKILL_DISARM go past its first test. The trap
            // stays armed.
            item->trapNoticed = 1;
            LogLine(item->GetTrap()->failedText, actorId, 0, TEXT_TIME_MS);
        }
    } else {
        // A searcher of another class gets the ordinary "nothing found" line even if the item has
        // a trap, so its presence is not given away.
        LogLine(trapFinder ? TEXT_NOTHING_FOUND_CLASS : TEXT_NOTHING_FOUND, actorId);
    }
}

// Works out how much can be healed and approves that amount; hit points and uses are not changed
// here.
bool CGameMaster::HealSelf(CBrelActor& actor) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const int32_t missing = actor.GetMaxHitPoints(true) - actor.GetHitPoints();
    if (missing <= 0) {
        LogLine(TEXT_NOBODY_HURT, 0);
        return false;
    }
    // Each remaining use is worth one hit point: 12 missing with 8 uses left heals 8, and 5
    // missing with 8 uses left heals 5.
    const int32_t amount = std::min(missing, FeatureUsesLeft(actor, FEATURE_SELF_HEALING));
    if (amount <= 0) {
        LogLine(TEXT_NO_USES_LEFT, actorId);
        return false;
    }
    // A loss to armour returns true without an approval, so the action is gone but no healing
    // follows.
    if (IsLostToArmour(EquippedSpellFailure(actor))) {
        LogLine(TEXT_ARMOUR_FAILURE, actorId);
        return true;
    }
    ApproveAction(actorId, {ACTION_SKILL, SKILL_SELF_HEALING, 2, actorId, amount, actorId});
    return true;
}

bool CGameMaster::HealOther(CBrelActor& actor, int32_t targetKind, int32_t targetId) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    CBrelActor* target = FindActor(*world, targetId);
    if (target == nullptr) return false;
    // Only in combat, and only for undead monsters, does the touch become an attack. Outside
    // combat the same target goes through the healing below.
    if (IsCombatRunning() && target->thingType == THING_TYPE_MONSTER && (target->GetTypeMask() & TYPE_UNDEAD) != 0 &&
        target->modelId != PLAIN_FIGURE_MODEL) {
        return TouchUndead(actor, *target, targetKind);
    }
    const int32_t hitPoints = target->GetHitPoints();
    // A target below -10 is refused without a message. At exactly -10 it can still be healed: with
    // a maximum of 20 it is missing 30.
    if (hitPoints < LIFE_FLOOR) return false;
    const int32_t missing = target->GetMaxHitPoints(true) - hitPoints;
    if (missing <= 0) {
        LogLine(TEXT_NOBODY_HURT, 0);
        return false;
    }
    const int32_t amount = std::min(missing, FeatureUsesLeft(actor, FEATURE_HEALING_TOUCH));
    if (amount <= 0) {
        LogLine(TEXT_NO_USES_LEFT, actorId);
        return false;
    }
    // Both sides are told the same amount, the target first and then the healer. Someone healing
    // himself through this skill gets a single approval.
    ApproveAction(targetId, {ACTION_SKILL, SKILL_HEALING_TOUCH, targetKind, targetId, amount, actorId});
    if (target != &actor) ApproveAction(actorId, {ACTION_SKILL, SKILL_HEALING_TOUCH, targetKind, targetId, amount, actorId});
    return true;
}

// Turns the remaining healing uses into damage, capped at the target's hit points so that none
// beyond those are spent.
bool CGameMaster::TouchUndead(CBrelActor& actor, CBrelActor& target, int32_t targetKind) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const int32_t targetId = static_cast<int32_t>(target.id);
    const int32_t amount = std::min(target.GetHitPoints(), FeatureUsesLeft(actor, FEATURE_HEALING_TOUCH));
    if (amount <= 0) {
        LogLine(TEXT_NO_USES_LEFT, actorId);
        return false;
    }
    bool hit = false;
    // The return value says whether the attack took place, and hit says whether it landed. After a
    // miss no damage is posted, but the actor's approval still goes out with the full amount.
    if (!combat.ResolveTouchAttack(actor, target, true, &hit, false, -1)) return false;
    if (hit) PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TAKE_DAMAGE, 0, amount, 0, 1, 12}, TOUCH_DELAY_MS);
    if (&target != &actor) {
        ApproveAction(actorId, {ACTION_SKILL, SKILL_HEALING_TOUCH, targetKind, targetId, amount, actorId});
    }
    return true;
}

bool CGameMaster::Interact(CBrelActor& actor, int32_t interaction, int32_t itemId, int32_t p4, int32_t p5, int32_t p6,
                           bool& provoking) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    auto* item = dynamic_cast<cItem*>(FindThing(*world, itemId));
    if (item == nullptr) {
        DebugLog("WARNING: couldn't locate actor for interactive item.\n");
        return false;
    }
    switch (interaction) {
        case INTERACTION_SECOND_DOOR_ACTION:
            ApproveAction(actorId, {ACTION_INTERACT, interaction, itemId, p4, p5, p6});
            provoking = true;
            return true;
        case INTERACTION_PUSH:
            // The result of a push or a strike doubles as the provoking flag, so a refused one
            // draws no attacks.
            provoking = Push(actor, *item, p4, p5, p6);
            return provoking;
        case INTERACTION_STRIKE:
            provoking = Strike(actor, *item, p4, p5, p6);
            return provoking;
        default: return UseItem(actor, *item, interaction, p4, p5, p6, provoking);
    }
}

bool CGameMaster::Strike(CBrelActor& actor, cItem& item, int32_t p4, int32_t p5, int32_t p6) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const sTrapRecord* trap = item.GetTrap();
    // HasUnspentTrap must come first, because trap is null for an item without one. The trap fires
    // before the blow is resolved, so it goes off even if StrikeObject then refuses.
    if (HasUnspentTrap(item) && trap->firesOnBreak == 1) {
        LogLine(TEXT_TRAP_FIRED, 0);
        item.FireTrap(actorId);
    }
    int32_t damage = 0;
    if (!combat.StrikeObject(actor, item, 0, &damage)) return false;
    ApproveAction(actorId, {ACTION_INTERACT, INTERACTION_STRIKE, static_cast<int32_t>(item.id), p4, p5, p6});
    return true;
}

// Outside combat the requested point is approved as given. In combat the walk there is measured
// against the actor's movement, and the point is approved unmeasured when there is no node list or
// no path.
bool CGameMaster::Push(CBrelActor& actor, cItem& item, int32_t x, int32_t y, int32_t z) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    Vector3 point(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (IsCombatRunning()) {
        CPathNodeList* nodes = world->GetPathNodeList(0);
        CPath walk(actorId);
        const Vector3 start = PositionOf(actor);
        if (nodes != nullptr && FindPath(start, point.x, point.y, point.z, *nodes, walk, true, -1)) {
            const float before = combat.distanceMoved;
            combat.distanceMoved += walk.GetLength();
            const float rate = static_cast<float>(actor.GetMovementRate()) * FEET;
            // Pushing allows half the movement rate, counting what was already walked this turn.
            // With a rate of 30 feet and 5 already moved, a walk of 8 totals 13 and passes, while
            // a walk of 12 totals 17 and is refused.
            if (combat.distanceMoved > rate / 2.0f) {
                LogLine(TEXT_PUSH_TOO_FAR, actorId);
                return false;
            }
            if (rate - before > 0.0f) {
                walk.ClipToLength(rate - before);
                const int32_t last = walk.GetWaypointCount() - 1;
                if (const sPathWaypoint* end = walk.GetWaypoint(last)) point = end->position;
            }
        }
    }
    // The message carries whole numbers, so the fractions of the point are cut off toward zero.
    ApproveAction(actorId, {ACTION_INTERACT, INTERACTION_PUSH, static_cast<int32_t>(item.id), static_cast<int32_t>(point.x),
                      static_cast<int32_t>(point.y), static_cast<int32_t>(point.z)});
    return true;
}

// Takes at most one matching item from each party member and reports whether anyone had one. If
// three members carry the same key, all three lose theirs; a member with two copies keeps one.
bool CGameMaster::GiveUpPartyItem(int32_t recordId) {
    bool found = false;
    const CParty& party = GetParty();
    for (int32_t index = 0; index < party.GetMemberCount(); ++index) {
        const int32_t memberId = party.GetMember(index);
        const CBrelActor* member = FindActor(*world, memberId);
        if (member == nullptr) continue;
        for (const sInventory* entry = member->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
            if (record == nullptr || record->itemId != recordId) continue;
            PostToThing(memberId, GAMEMESSAGE_INVENTORY, {INVENTORY_DELETE, static_cast<int32_t>(entry->item->id)});
            found = true;
            break;
        }
    }
    return found;
}

// The order of the steps matters: key, search for a trap, lock, firing the trap, conditions of
// use, approval. A fitting key or a failed disarming ends the use early. A locked item does not,
// so its trap still gets its turn.
bool CGameMaster::UseItem(CBrelActor& actor, cItem& item, int32_t interaction, int32_t p4, int32_t p5, int32_t p6,
                          bool& provoking) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const int32_t itemId = static_cast<int32_t>(item.id);
    const bool trapFinder = actor.HasClass(CLASS_TRAP_FINDER);
    const int32_t key = LockValue(item);
    // Keys: the party gives up every key that fits and the item opens.
    if (key > 0) {
        if (GiveUpPartyItem(key)) {
            LogLine(TEXT_KEY_OPENED, actorId, key);
            ApproveAction(actorId, {ACTION_INTERACT, interaction, itemId, p4, p5, p6});
            item.trapMarker = 0;
            item.trapId = cItem::NO_TRAP_ID;
            // Opening with the key also removes the trap, so it cannot fire on a later use.
            item.SetTrapIndex(NO_TRAP);
            provoking = true;
            return true;
        }
        // Control goes on without the key. The lock step sees the same positive value and refuses
        // the use, and an unspent trap may still fire.
        LogLine(TEXT_KEY_NEEDED, actorId, key);
    }
    // Traps: only a trap finder looks for one before using the item.
    bool disarmed = false;
    // The tests before SkillCheck keep it from being made when there is no trap to find or the
    // actor is no trap finder. The result has to exceed 15: 16 finds the trap, 15 does not.
    if (HasUnspentTrap(item) && trapFinder && SkillCheck(actor, SKILL_SEARCH) > TRAP_FIND_DIFFICULTY) {
        const sTrapRecord* trap = item.GetTrap();
        if (item.IsTrapSpotter(actorId)) {
            // Found again by one who failed before: it goes off below.
            item.trapNoticed = 1;
        } else if (SkillCheck(actor, SKILL_DISARM) > trap->difficulty) {
            LogLine(trap->disarmedText, actorId, 0, TEXT_TIME_MS);
            item.trapSpent = 1;
            item.trapNoticed = 1;
            AwardExperience(actorId, TRAP_EXPERIENCE_PER_POINT * trap->difficulty, EXPERIENCE_DELAY_MS);
            disarmed = true;
        } else {
            // Both choices depend on whether the trap was known before this attempt, so the flag
            // may only be set after this line.
            LogLine(item.trapNoticed != 0 ? TEXT_TRAP_KNOWN : trap->failedText, actorId, 0,
                item.trapNoticed != 0 ? 0 : TEXT_TIME_MS);
            item.AddTrapSpotter(actorId);
            item.trapNoticed = 1;
            // The failed disarming costs the action, but the item is neither used nor set off. On
            // the next use, finding the trap again takes the spotter branch above, and the trap
            // fires.
            return true;
        }
    }
    // Locks.
    bool allowed = true;
    // The values 0 and -1 mean no lock. A positive one can only get here when the key was missing,
    // and no skill opens it.
    const int32_t lock = LockValue(item);
    if (lock > 0 || lock < -1) {
        if (lock < -1 && trapFinder && SkillCheck(actor, SKILL_OPEN_LOCK) >= -lock) {
            LogLine(TEXT_LOCK_OPENED, actorId);
            item.trapMarker = 0;
            item.trapId = cItem::NO_TRAP_ID;
            AwardExperience(actorId, LOCK_EXPERIENCE_PER_POINT * -lock, EXPERIENCE_DELAY_MS);
        } else {
            allowed = false;
            // The class decides the default text. The two special lock values override it, and the
            // tag is looked at only when neither of them applies.
            int32_t text = trapFinder ? TEXT_LOCKED_FOR_CLASS : TEXT_LOCKED;
            if (lock == LOCK_SPECIAL_A) {
                text = TEXT_BOTH_LOCKED_SPECIAL;
            } else if (lock == LOCK_SPECIAL_B) {
                text = TEXT_LOCKED_SPECIAL;
            } else if (std::strcmp(item.uniqueTag, ALTAR_TAG) == 0) {
                text = TEXT_LOCKED_ALTAR;
            }
            LogLine(text, actorId);
        }
    }
    // A trap nobody disarmed fires, also at a refused use.
    bool fired = false;
    // An item in ACTIVE_STATE does not set off its trap.
    if (HasUnspentTrap(item) && !disarmed && !item.IsInState(ACTIVE_STATE)) {
        LogLine(TEXT_TRAP_FIRED, 0);
        item.FireTrap(actorId);
        fired = true;
    }
    bool taken = true;
    // MayUse must not be asked about a refused use, because it can take an item from the party.
    // This way a locked consumer costs nobody anything.
    if (allowed) allowed = MayUse(actor, item, taken);
    if (item.interactiveType == INTERACTIVE_ITEM_TRANSPORTER && IsCombatRunning()) {
        LogLine(TEXT_NOT_IN_COMBAT, actorId);
        allowed = false;
    }
    // Only the beginning of the tag is compared, so longer tags with this prefix match too. This
    // step runs for a refused use as well.
    if (std::strncmp(item.uniqueTag, STAYING_TAG, std::strlen(STAYING_TAG)) == 0) {
        Post(ADDRESS_GAME_MASTER, actorId, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_CHANGED, {1, 0});
        actor.recordedLevel = world->GetLevelId();
    }
    // If a trap has just fired, the approval is held back for three seconds. A refused use gets no
    // approval, yet it still counts as the action unless MayUse cleared taken.
    if (allowed) ApproveAction(actorId, {ACTION_INTERACT, interaction, itemId, p4, p5, p6}, fired ? TRAP_DELAY_MS : 0);
    return taken;
}

// Checks the conditions of two item types and lets the others pass. It is more than a query: for a
// consumer, success means the required item has already been taken from the party.
bool CGameMaster::MayUse(CBrelActor& actor, cItem& item, bool& taken) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    if (item.interactiveType == INTERACTIVE_ITEM_OBSTRUCTION) {
        CBoundingBox bounds;
        item.GetBoundsCopy(bounds);
        const Vector3 itemAt = PositionOf(item);
        int32_t refusal = 0;
        ForEachCreature(*world, [&](cRenderedThing& thing) {
            auto* creature = dynamic_cast<CBrelActor*>(&thing);
            if (creature == nullptr) return true;
            const Vector3 at = PositionOf(thing);
            // Creatures without hit points left do not block the way. The acting character is not
            // exempted, so standing in the doorway oneself is enough for a refusal.
            if (creature->GetHitPoints() > 0 && SphereMeetsBox(at, thing.modelRadius, bounds)) {
                refusal = TEXT_DOOR_BLOCKED;
                return false;
            }
            // For this one model, player characters must also keep their distance, measured
            // between positions. At exactly 72 units the use is allowed.
            if (item.modelId == CROWDED_MODEL && thing.thingType == THING_TYPE_PLAYER_CHARACTER &&
                Distance(at, itemAt) < CROWDED_DISTANCE) {
                refusal = TEXT_TOO_CLOSE;
                return false;
            }
            return true;
        });
        if (refusal != 0) {
            LogLine(refusal, actorId);
            // A blocked door leaves the actor its action, while standing too close costs it.
            taken = refusal != TEXT_DOOR_BLOCKED;
            return false;
        }
    } else if (item.interactiveType == INTERACTIVE_ITEM_CONSUMER) {
        const auto* consumer = dynamic_cast<const CConsumerItem*>(&item);
        if (consumer == nullptr || !GiveUpPartyItem(consumer->requiredItemId)) {
            LogLine(TEXT_ITEM_MISSING, actorId);
            return false;
        }
    }
    return true;
}

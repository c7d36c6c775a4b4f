// The rules actor's messages: interactions, inventory changes, the start
// and end of its turn, moves, fight commands, actions and resolved spells.
#include <memory>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/SystemTime.h"
#include "core/sGameMessage.h"
#include "effects/CVisualEffect.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "rules/sEffectType.h"
#include "rules/sSpellCast.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CWorld.h"

namespace ctx = rules_context;

namespace {

// Sub-codes of the inventory message.
constexpr int32_t INVENTORY_ADD = 0;
constexpr int32_t INVENTORY_ADD_OK = 1;
constexpr int32_t INVENTORY_ADD_FAILED = 2;
constexpr int32_t INVENTORY_REMOVE = 3;
constexpr int32_t INVENTORY_DROP = 4;
constexpr int32_t INVENTORY_DELETE = 5;
// Equip-slot bits of items that stay out of sight while equipped.
constexpr uint16_t UNSEEN_SLOTS = 0x02 | 0x80 | 0x100;

// Sub-codes of the fight command the actor takes.
constexpr int32_t FIGHT_READY_LAST = 2;
constexpr int32_t FIGHT_END_OF_COMBAT = 15;
constexpr int32_t FIGHT_TICK_EFFECTS = 16;
constexpr int32_t FIGHT_NEW_HIT_POINTS = 17;
constexpr int32_t FIGHT_END_SIDE_CHANGES = 21;
// The mark of an actor whose turn is ready.
constexpr int32_t READY_EFFECT = 300;

// Sub-codes of the action message the actor takes.
constexpr int32_t ACTION_HIT_POINT_RESULT = 1;
constexpr int32_t ACTION_EQUIP = 2;
constexpr int32_t ACTION_ITEM_POWER = 3;
constexpr int32_t ACTION_CAST_ARCANE = 4;
constexpr int32_t ACTION_CAST_DIVINE = 5;
constexpr int32_t ACTION_CAST_POWER = 6;
constexpr int32_t ACTION_INTERACT = 7;
constexpr int32_t ACTION_DONE = 8;
constexpr int32_t ACTION_END_EFFECTS = 9;
// The interaction kind of a push.
constexpr int32_t INTERACTION_PUSH = 8;

// The resolved spell effect that knocks its target down, and the effect
// type that keeps it down.
constexpr int32_t SPELL_EFFECT_KNOCK_DOWN = 69;
constexpr int16_t TYPE_KNOCKED_DOWN = 40;
// Effects that attacking or casting at an enemy ends.
constexpr int16_t TYPE_INVISIBLE_SPHERE = 36;
constexpr int16_t TYPE_INVISIBLE = 37;

// The text of an actor that cannot act in its turn, and the AI steps of a
// turn that ends at once and of one that starts.
constexpr int32_t TEXT_CANNOT_ACT = 758;
constexpr int32_t CATEGORY_HELPLESS = 3;
constexpr uint8_t AI_STEP_FINISH = 15;
constexpr uint8_t AI_STEP_FIRST = 1;

// Figures of monsters with weapon stances.
constexpr uint32_t FIRST_STANCE_FIGURE = 14;

// Valid numbers run from 0 to one below the count of the caster kind's own table, so the same
// number can exist for one kind and not for another.
bool IsSpellNumber(int8_t casterKind, int32_t number) {
    return number >= 0 && number < GetSpellCount(casterKind);
}

// The words of spell messages, which may come from another machine: amounts
// and duration bonuses far beyond any rule, and points that a float holds
// exactly and that can be turned back into whole units.
constexpr int32_t MOST_SPELL_AMOUNT = 1000000;
// This is 16777216. One unit further, 16777217 has no float of its own and would be rounded to a
// neighbour.
constexpr int32_t MOST_SPELL_COORDINATE = 1 << 24;

// Compared with both bounds instead of through an absolute value, because the lowest int32_t has
// no positive counterpart; this way it is simply out of range.
bool InRange(int32_t value, int32_t most) { return value >= -most && value <= most; }

bool IsSpellPoint(int32_t x, int32_t y, int32_t z) {
    return InRange(x, MOST_SPELL_COORDINATE) && InRange(y, MOST_SPELL_COORDINATE) &&
           InRange(z, MOST_SPELL_COORDINATE);
}

}  // namespace

// Uses the first empty slot and returns true only if the cast could begin there. A cast that fails
// to begin gives its slot back at once and no other slot is tried. With all slots taken, nothing
// changes but the log.
bool CBrelActor::StartSpellCast(uint16_t spell, int8_t casterKind, uint8_t targetKind, int32_t targetThing,
                                const Vector3& point, int32_t aimThing, int32_t levelOverride) {
    for (std::unique_ptr<sSpellCast>& slot : spellCasts) {
        if (slot) continue;
        slot = std::make_unique<sSpellCast>();
        if (slot->Begin(this, spell, casterKind, targetKind, targetThing, point, aimThing, levelOverride)) return true;
        // The cast is ended while its object still exists; the reset after it frees the slot for
        // the next cast.
        slot->End();
        slot.reset();
        return false;
    }
    DebugLog("WARNING: could not find available slot for spellcasting.\n");
    return false;
}

// Messages the rules know are handled here and the rest go to cActor. A move goes to both:
// AcceptMove decides first whether the base class gets to see it.
void CBrelActor::HandleMessage(const sGameMessage& message) {
    switch (message.code) {
        case GAMEMESSAGE_INTERACT:
            // The actor does not interact by itself. The machine with authority turns the request
            // into an action for the game master, and others drop it, so several machines do not
            // ask for the same interaction.
            if (authority != 0) {
                ctx::Message interaction;
                interaction.code = GAMEMESSAGE_ACTION;
                interaction.p1 = ACTION_INTERACT;
                interaction.p2 = message.p1;
                interaction.p3 = message.senderId;
                ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, interaction);
            }
            return;
        case GAMEMESSAGE_INVENTORY: HandleInventoryMessage(message); return;
        case GAMEMESSAGE_ACTOR_STATUS:
            if (message.p1 == 1) {
                StartTurn();
            } else {
                // The turn is only marked to end here; StartTurn clears the mark, so a request
                // left from an earlier turn does not end the new one.
                endTurnPending = 1;
            }
            return;
        case GAMEMESSAGE_MOVE_TO:
            if (AcceptMove(message)) cActor::HandleMessage(message);
            return;
        case GAMEMESSAGE_FIGHT_COMMAND: HandleFightCommand(message); return;
        case GAMEMESSAGE_ACTION: HandleAction(message); return;
        case GAMEMESSAGE_SPELL:
            // Both words are checked before any effect is applied, so a message with one bad word
            // changes nothing.
            if (!InRange(message.p3, MOST_SPELL_AMOUNT) || !InRange(message.p5, MOST_SPELL_AMOUNT)) {
                DebugLog("WARNING: CBrelActor::HandleMessage : spell effect %d of amount %d, duration bonus %d "
                         "out of range, dropped.\n",
                         message.p1, message.p3, message.p5);
                return;
            }
            ApplySpellEffect(message.p1, static_cast<uint8_t>(message.p2 & 0xFF), message.p3, message.p4, message.p5,
                             message.p6, message.p7, message.p8, message.p9 == 1, false);
            if (message.p1 == SPELL_EFFECT_KNOCK_DOWN && message.p9 != 0) {
                SetState(STATE_LYING, true);
                // The search covers all slots, so knocked-down effects that were already running
                // are marked as well.
                for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
                    if (effect && effect->type == TYPE_KNOCKED_DOWN) effect->beganInCombat = 1;
                }
            }
            return;
        case GAMEMESSAGE_SHOW_TEXT: ctx::FloatString(*this, message.p1, message.p2, message.p3, message.p4); return;
        default: cActor::HandleMessage(message); return;
    }
}

void CBrelActor::HandleInventoryMessage(const sGameMessage& message) {
    const int32_t ownId = static_cast<int32_t>(id);
    switch (message.p1) {
        case INVENTORY_ADD: {
            // With p4 set nothing is added: the item's flag is set to 0, and an equipped item is
            // shown again unless its slot keeps it out of sight. The unseen bits together are
            // 0x182, so an item with slot mask 0x80 stays hidden and one with 0x04 becomes
            // visible.
            if (message.p4 != 0) {
                SetItemFlag(message.p2, 0);
                sInventory* entry = FindItem(message.p2);
                if (entry != nullptr && entry->equipped != 0 && (entry->slotMask & UNSEEN_SLOTS) == 0) {
                    entry->item->visible = 1;
                }
                return;
            }
            cActorList* things = GetThings();
            // An id of -1 stands for no item and is not looked up. A thing that is no equipment
            // gives null through the cast and is answered as a failed add.
            auto* item = things != nullptr && message.p2 != -1
                             ? dynamic_cast<CEquipment*>(things->FindById(static_cast<ThingId>(message.p2)))
                             : nullptr;
            const bool added = item != nullptr && AddToInventory(item);
            // The item has been added by now whatever the authority; the check limits only who
            // sends the answer.
            if (authority == 0) return;
            ctx::Message answer;
            answer.code = GAMEMESSAGE_INVENTORY;
            answer.p1 = added ? INVENTORY_ADD_OK : INVENTORY_ADD_FAILED;
            // An unknown item is answered with -1 here, while p4 repeats the id that was asked
            // for. An item that was found but not taken keeps its id in both, with the failed
            // sub-code.
            answer.p2 = item != nullptr ? message.p2 : -1;
            answer.p3 = ownId;
            answer.p4 = message.p2;
            answer.p5 = message.p3;
            ctx::Post(ADDRESS_THING, ownId, ADDRESS_GAME_MASTER, 0, answer);
            return;
        }
        case INVENTORY_REMOVE: RemoveInventoryItem(message.p2); return;
        case INVENTORY_DROP: DropItem(message.p2); return;
        case INVENTORY_DELETE: {
            const sInventory* entry = FindItem(message.p2);
            // The item pointer is read before the removal, because the entry belongs to the
            // inventory that RemoveInventoryItem changes.
            const CEquipment* item = entry != nullptr ? entry->item : nullptr;
            RemoveInventoryItem(message.p2);
            cActorList* things = GetThings();
            // The thing is deleted only if the list still holds this very object under its id.
            if (item != nullptr && things != nullptr && things->FindById(item->id) == item) {
                things->Remove(item->id, true);
            }
            return;
        }
        default: return;
    }
}

// Moves an item from the inventory to a treasure pile: one close to the actor if there is one,
// otherwise a new pile at its feet. An item the actor does not carry, or an actor without a thing
// list, leaves everything as it was.
void CBrelActor::DropItem(int32_t itemId) {
    const sInventory* entry = FindItem(itemId);
    cActorList* things = GetThings();
    if (entry == nullptr || things == nullptr) return;
    // Taken from the entry before RemoveInventoryItem, after which the entry must no longer be
    // used.
    CEquipment* item = entry->item;
    Vector3 position;
    GetPosition(position);
    RemoveInventoryItem(itemId);
    CTreasure* pile = nullptr;
    // The walk stops at the first thing of another type, so it relies on treasures standing next
    // to each other in the list.
    for (cRenderedThing* thing = things->GetFirstOfType(THING_TYPE_TREASURE);
         thing != nullptr && thing->thingType == THING_TYPE_TREASURE; thing = thing->next) {
        Vector3 at;
        thing->GetPosition(at);
        const Vector3 apart(at.x - position.x, at.y - position.y, at.z - position.z);
        auto* near = dynamic_cast<CTreasure*>(thing);
        // The loop goes on after a match, so with two piles in reach the later one in the list is
        // taken, not the nearer one.
        if (near != nullptr && apart.Length() < CTreasure::NEARBY_PILE) pile = near;
    }
    if (pile == nullptr) {
        Vector3 foot;
        GetFootPosition(foot);
        auto fresh = std::make_unique<CTreasure>();
        fresh->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", world, foot);
        // The plain pointer is fetched before the move below hands ownership to the list and
        // leaves fresh empty.
        pile = fresh.get();
        if (!things->Add(std::move(fresh))) return;
    }
    pile->AddItem(item);
}

// Puts the fields of a turn back to their starting values, selects the actor, sets the AI's first
// step and lets a prepared spell go. The resets come first, so the AI step and the launched spell
// start from a clean turn.
void CBrelActor::StartTurn() {
    readyEffectShown = 0;
    ClearActionFields();
    turnTimeElapsed = 0.0f;
    firstAttackerId = 0;
    endTurnPending = 0;
    turnActive = 1;
    waitTimer = 0.0f;
    multiTargetCast = 0;
    multiTargetDone = 0;
    turnStartTime = static_cast<int32_t>(GetSystemTime());
    ResetScan();
    if (cActorList* things = GetThings()) things->SelectById(static_cast<int32_t>(id));
    // A helpless actor of the AI jumps straight to the last step of its turn. One controlled by a
    // player only gets the text, and its turn is not ended here.
    if (HasEffectOfCategory(CATEGORY_HELPLESS)) {
        ctx::FloatString(*this, TEXT_CANNOT_ACT, 0, 150, 255);
        if (playerControlled == 0) aiStep = AI_STEP_FINISH;
    } else if (playerControlled == 0) {
        aiStep = AI_STEP_FIRST;
        actionsDone = 0;
        aiTimer = 0.0f;
        waitTimer = 0.0f;
        pendingAction = -1;
    }
    multiTargetCount = 0;
    ringShown = 1;
    pulseOn = 1;
    pulseScale = 1.0f;
    // Launches at most one cast, the first in slot order that is ready. Casts in another state are
    // passed over, and further ready ones keep waiting.
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast || cast->IsOver() || cast->state != sSpellCast::STATE_READY) continue;
        cast->Launch();
        break;
    }
}

// A player's actor belongs to the machine where its player sits, any other to the machine with
// authority.
bool CBrelActor::IsLocallyControlled() const { return playerControlled != 0 ? localControl != 0 : authority != 0; }

// Returns true if the base class should carry out the move. False means the move was refused or
// has been used up as the destination of a push.
bool CBrelActor::AcceptMove(const sGameMessage& message) {
    // While combat runs, only the actor whose turn it is may move; outside combat this check lets
    // everyone through.
    if (ctx::IsCombatRunning() && ctx::GetActiveActor() != static_cast<int32_t>(id)) return false;
    // With an interaction pending, the point of the move says where to push the thing in
    // pendingActionArg. The actor itself does not walk, and without authority the move is
    // swallowed without a message.
    if (pendingAction == ACTION_INTERACT && thingType != THING_TYPE_CREATURE && thingType != THING_TYPE_MONSTER) {
        if (authority != 0) {
            ctx::Message push;
            push.code = GAMEMESSAGE_ACTION;
            push.p1 = ACTION_INTERACT;
            push.p2 = INTERACTION_PUSH;
            push.p3 = pendingActionArg;
            push.p4 = message.p1;
            push.p5 = message.p2;
            push.p6 = message.p3;
            ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, push);
        }
        return false;
    }
    // A leader's move that needs the group along is handed to the group by
    // the machine that speaks for the leader, which tells the others; they
    // follow its word.
    const Vector3 destination(static_cast<float>(message.p1), static_cast<float>(message.p2),
                              static_cast<float>(message.p3));
    if (IsLocallyControlled() && world != nullptr && world->GetGroup().GetLeaderId() == static_cast<int32_t>(id) &&
        world->GetGroup().NeedsNewDestination(destination)) {
        ctx::Message formation;
        formation.code = GAMEMESSAGE_FORMATION;
        formation.p1 = message.p1;
        formation.p2 = message.p2;
        formation.p3 = message.p3;
        formation.p4 = message.p4;
        formation.network = true;
        ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GROUP_MANAGER, 0, formation);
    }
    // The leader's own move goes ahead whether or not a formation message was posted.
    return true;
}

// With stayReady the turn stays active and the actor at most takes its ready stance. Without it
// the turn marks go out, the actor falls idle and its area effects end. The action, target and
// fade fields are reset in both cases.
void CBrelActor::EndCombatTurn(bool stayReady) {
    StopMoving();
    UpdateHealthBand();
    const bool standing = !IsDown() && !IsDisabled();
    if (stayReady) {
        // Player characters have a stance; monsters have one from figure type 14 up, so type 13
        // keeps the state it is in. A monster without a record has none.
        bool stance = thingType == THING_TYPE_PLAYER_CHARACTER;
        if (const auto* monster = dynamic_cast<const CMonster*>(this)) {
            const sMonsterRecord* record = monster->GetRecord();
            stance = record != nullptr && record->figureType >= FIRST_STANCE_FIGURE;
        }
        if (standing && stance) SetState(STATE_READY, true);
    } else {
        turnActive = 0;
        pulseOn = 0;
        pulseScale = 1.0f;
        CWorld* home = world;
        // The group's leader keeps its ring after the turn; an actor without a world loses it.
        if (home == nullptr || home->GetGroup().GetLeaderId() != static_cast<int32_t>(id)) ringShown = 0;
        // An attack still being played is not cut off by the idle state.
        if (standing && !IsInState(STATE_ATTACK)) SetState(STATE_IDLE, true);
        for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
            const sEffectType* row = gameEffects[slot] ? GetEffectType(gameEffects[slot]->type) : nullptr;
            // Effect types with an area spell, marked by a value other than -1, do not outlast
            // this call. An empty slot gives no row and is skipped.
            if (row != nullptr && row->areaSpellEffect != -1) EndAndFreeEffect(slot, true);
        }
        ongoingDamage = 0;
    }
    ClearActionFields();
    firstAttackerId = -1;
    removeWhenFaded = 0;
    fadedOut = 0;
    targetId = -1;
    HideInfoBubble();
}

// Commands that are not taken here, and the first three when p4 is 0, leave the switch by break
// and reach cActor; the others return on their own.
void CBrelActor::HandleFightCommand(const sGameMessage& message) {
    switch (message.p1) {
        case 0:
        case 1:
        case FIGHT_READY_LAST:
            if (message.p4 != 0) {
                readyEffectShown = 1;
                // This is a plain pointer to an effect owned by its slot, and null if no slot was
                // free. ForgetVisualEffect clears it when the effect is freed, so it must not be
                // kept elsewhere.
                readyEffect = AttachVisualEffect(READY_EFFECT);
                return;
            }
            break;
        case FIGHT_END_OF_COMBAT: EndCombatTurn(message.p2 == 1); return;
        case FIGHT_TICK_EFFECTS:
            // Time runs forward only; the effects keep their elapsed time
            // within what they can last.
            if (message.p2 < 0) {
                DebugLog("CBrelActor::HandleMessage : (WARNING) : a fight's tick of %d ms is dropped.\n", message.p2);
                return;
            }
            // p2 is the elapsed time in milliseconds, and a p3 other than 0 is handed to the
            // effects as the end flag.
            TickEffects(static_cast<float>(message.p2), message.p3 != 0);
            return;
        case FIGHT_NEW_HIT_POINTS: ApplyDyingRound(message.p2); return;
        case FIGHT_END_SIDE_CHANGES:
            for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
                const sEffectType* row = gameEffects[slot] ? GetEffectType(gameEffects[slot]->type) : nullptr;
                if (row != nullptr && row->category == EFFECT_CATEGORY_CHANGED_SIDES) EndAndFreeEffect(slot, false);
            }
            return;
        default: break;
    }
    cActor::HandleMessage(message);
}

void CBrelActor::HandleAction(const sGameMessage& message) {
    switch (message.p1) {
        case ACTION_HIT_POINT_RESULT:
            ApplyHitPointResult(message.p2, message.p3, message.p4, message.p5);
            return;
        // Only the low 16 bits name the slots: 0x10002 is taken as 0x0002.
        case ACTION_EQUIP: EquipItem(message.p2, message.p3 & 0xFFFF); return;
        case ACTION_ITEM_POWER: UseItemPower(message); return;
        case ACTION_CAST_ARCANE:
        case ACTION_CAST_DIVINE:
        case ACTION_CAST_POWER: CastSpell(message); return;
        case ACTION_INTERACT:
            BeginInteraction(message.p2, message.p3,
                             Vector3(static_cast<float>(message.p4), static_cast<float>(message.p5),
                                     static_cast<float>(message.p6)));
            return;
        case ACTION_DONE:
            ClearActionFields();
            // A spent item is kept if the game master itself, with sender id 0, sends the message
            // with p2 set; any other sender or a p2 of 0 lets it be discarded.
            if (!(message.senderType == ADDRESS_GAME_MASTER && message.senderId == 0 && message.p2 != 0)) {
                DiscardSpentItem();
            }
            return;
        case ACTION_END_EFFECTS:
            if (GetEffectType(message.p2) == nullptr) {
                DebugLog("WARNING: CBrelActor::HandleMessage : effect type %d does not exist, dropped.\n",
                         message.p2);
                return;
            }
            EndEffectsByType(message.p2, false);
            return;
        default: cActor::HandleMessage(message); return;
    }
}

// Checks the spell and its aim before anything changes, then counts the use, settles the pending
// action, starts the cast and ends invisibility if it is aimed at an enemy. The order matters: a
// dropped message must not use up a spell.
void CBrelActor::CastSpell(const sGameMessage& message) {
    const int8_t casterKind = CasterKindOfAction(message.p1);
    if (!IsSpellNumber(casterKind, message.p2)) {
        DebugLog("WARNING: CBrelActor::HandleMessage : spell %d of table %d does not exist, dropped.\n", message.p2,
                 static_cast<int>(casterKind));
        return;
    }
    // For a thing as target p4 holds its id and p5 the thing aimed at, so the limits for points do
    // not apply to them.
    if (message.p3 != sSpellCast::TARGET_THING && !IsSpellPoint(message.p4, message.p5, message.p6)) {
        DebugLog("WARNING: CBrelActor::HandleMessage : spell %d aimed at (%d, %d, %d), out of range, dropped.\n",
                 message.p2, message.p4, message.p5, message.p6);
        return;
    }
    const sSpellRecord* spell = GetSpellRecord(casterKind, message.p2);
    // Without authority in a network game the progress over several targets comes from the
    // message; elsewhere the actor's own fields are used as they stand.
    if (IsNetworkGame() && authority == 0) {
        multiTargetCast = message.p8 != 0 ? 1 : 0;
        multiTargetCount = message.p9;
    }
    // Interactive items cast from their own charges and count nothing.
    if ((multiTargetCast == 0 || multiTargetCount == 1) && thingType != THING_TYPE_INTERACTIVE_ITEM) {
        // Levels past the end of the tally are counted in its last place, which keeps the index
        // within the array.
        const size_t level = spell->level < SPELL_LEVELS ? spell->level : SPELL_LEVELS - 1;
        if (casterKind == CASTER_KIND_ARCANE) {
            ++arcaneSpellsCast[level];
        } else if (casterKind == CASTER_KIND_DIVINE) {
            ++divineSpellsCast[level];
        } else if (auto* monster = dynamic_cast<CMonster*>(this)) {
            // The power's rounds since its last use start again.
            const sMonsterRecord* record = monster->GetRecord();
            for (size_t n = 0; record != nullptr && n < monster->powerRounds.size(); ++n) {
                // Only the first power with this spell number starts its rounds again, even if the
                // record lists the number twice.
                if (record->powers[n] != message.p2) continue;
                monster->powerRounds[n] = 0;
                break;
            }
        }
    }
    // While a spell goes on to more targets its action stays pending, because PlanFinishStep
    // returns to the scan only with an action pending.
    if (multiTargetCast == 0) {
        pendingAction = -1;
        pendingActionArg = -1;
    }
    // With p7 at 1 the spell is counted but no cast starts and invisibility stays. The pending
    // action is cleared here even for a spell with several targets.
    if (message.p7 == 1) {
        pendingAction = -1;
        pendingActionArg = -1;
        return;
    }
    StartMessageCast(message, static_cast<uint16_t>(message.p2), casterKind, 0);
    EndInvisibilityAgainst(message, *spell);
}

// Reads the target from the message for CastSpell and UseItemPower alike. The result tells whether
// a cast really started, on which UseItemPower makes the charge depend.
bool CBrelActor::StartMessageCast(const sGameMessage& message, uint16_t spell, int8_t casterKind,
                                  int32_t levelOverride) {
    const uint8_t targetKind = static_cast<uint8_t>(message.p3);
    if (targetKind == sSpellCast::TARGET_THING) {
        return StartSpellCast(spell, casterKind, targetKind, message.p4, Vector3(), message.p5, levelOverride);
    }
    // Item powers come here without the check in CastSpell, so the point is tested again before it
    // is turned into floats.
    if (!IsSpellPoint(message.p4, message.p5, message.p6)) {
        DebugLog("WARNING: CBrelActor::HandleMessage : spell %d aimed at (%d, %d, %d), out of range, dropped.\n",
                 static_cast<int>(spell), message.p4, message.p5, message.p6);
        return false;
    }
    const Vector3 point(static_cast<float>(message.p4), static_cast<float>(message.p5),
                        static_cast<float>(message.p6));
    // A cast at a point names the caster as its target thing and -1 as the thing aimed at.
    return StartSpellCast(spell, casterKind, targetKind, static_cast<int32_t>(id), point, -1, levelOverride);
}

// With a thing as target the relation between the two decides, so even a harmless spell on an
// enemy ends invisibility, while a hostile one on a friend does not. At a point there is no one to
// compare, and the spell's hostile flag decides.
void CBrelActor::EndInvisibilityAgainst(const sGameMessage& message, const sSpellRecord& spell) {
    const bool atEnemy = message.p3 == sSpellCast::TARGET_THING
                             ? ctx::AreEnemies(static_cast<int32_t>(id), message.p4)
                             : spell.hostile != 0;
    if (atEnemy) EndInvisibility();
}

// p2 names the item, p7 the property slot that holds the power, p8 whether a charge is used and p9
// whether the action is finished. Even if no power is found, the pending action is still settled
// at the end.
void CBrelActor::UseItemPower(const sGameMessage& message) {
    const sInventory* entry = FindItem(message.p2);
    const sItemRecord* record = entry != nullptr && entry->item != nullptr ? entry->item->GetRecord() : nullptr;
    const sItemProperty* property = nullptr;
    // The slot number comes from the message and is checked before it indexes the record's
    // properties.
    if (record != nullptr && message.p7 >= 0 && message.p7 < static_cast<int32_t>(item_table_layout::ITEM_PROPERTY_SLOTS)) {
        property = GetItemProperty(record->propertyIds[message.p7]);
    }
    const int8_t casterKind = property != nullptr ? CasterKindOfSelector(property->spellList) : CASTER_KIND_POWER;
    if (property != nullptr && IsSpellNumber(casterKind, property->spellIndex)) {
        const uint16_t spell = property->spellIndex;
        // The charge goes only if the cast started, since the right side is not reached otherwise.
        // Charges stop at 0: 1 becomes 0, and 0 stays.
        if (StartMessageCast(message, spell, casterKind, property->casterLevel) && message.p8 == 1) {
            CEquipment* item = entry->item;
            if (item->charges > 0) --item->charges;
            if (message.p9 != 0) DiscardSpentItem();
        }
        EndInvisibilityAgainst(message, *GetSpellRecord(casterKind, spell));
    } else if (property != nullptr) {
        DebugLog("WARNING: CBrelActor::HandleMessage : item power spell %d does not exist, dropped.\n",
                 static_cast<int>(property->spellIndex));
    }
    // With p9 at 0 the item's action stays pending with its id, so the use can go on; otherwise it
    // is cleared.
    if (message.p9 == 0) {
        pendingAction = ACTION_ITEM_POWER;
        pendingActionArg = message.p2;
    } else {
        DiscardSpentItem();
        pendingAction = -1;
        pendingActionArg = -1;
    }
}

void CBrelActor::EndInvisibility() {
    // The loop does not stop at the first match, so an actor under both kinds of invisibility
    // loses both.
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        const std::unique_ptr<CGameEffect>& effect = gameEffects[slot];
        if (effect && (effect->type == TYPE_INVISIBLE_SPHERE || effect->type == TYPE_INVISIBLE)) {
            EndAndFreeEffect(slot, false);
        }
    }
}

// The game object's mouse handler: clicks on the play screen and key
// commands become requests to the characters, the items, the group and the
// game master, most of them posted with the network flag so that the other
// machines of a network game receive the same request.
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/ShortName.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cKeyMap.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/cItem.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "ui/CCursorInterface.h"
#include "ui/cInterfaceManager.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace {

constexpr int32_t GAME_ID = 0;
// GAMEMESSAGE_ACTION sub-code that aborts the current action.
constexpr int32_t ACTION_ABORT = 8;
// GAMEMESSAGE_INTERACT sub-code of a transporter.
constexpr int32_t INTERACT_TRANSPORT = 5;

// Notices shown to the player.
constexpr int32_t TEXT_OUT_OF_WEAPON_RANGE = 279;
constexpr int32_t TEXT_NO_LEADER_PATH = 295;
constexpr int32_t TEXT_BLOCKED = 298;
// Refuses a walk of a follower that leads too far from the leader and away from it; see
// GroundClick.
constexpr int32_t TEXT_AHEAD_OF_LEADER = 342;
// Refuses a walk of the leader that leads away from a member who is already far behind.
constexpr int32_t TEXT_MEMBER_BEHIND = 821;
constexpr int32_t TEXT_GROUP_CANNOT_REACH = 983;
constexpr int32_t TEXT_NO_WEAPON = 995;
// The toggles' texts: shown when the option became set, and when cleared.
constexpr int32_t TEXT_INDICATORS_ON = 747;
constexpr int32_t TEXT_INDICATORS_OFF = 748;
constexpr int32_t TEXT_RUN_ON = 745;
constexpr int32_t TEXT_RUN_OFF = 746;
constexpr int32_t TEXT_MOVE_AND_ACT_ON = 779;
constexpr int32_t TEXT_MOVE_AND_ACT_OFF = 780;
constexpr int32_t TEXT_SHOW_ROLLS_ON = 880;
constexpr int32_t TEXT_SHOW_ROLLS_OFF = 881;

// Distances in world units.
constexpr float REACH = 108.0f;
// Smaller than REACH, so that a character who has walked up to a treasure pile stands close enough
// for the click to count.
constexpr float ITEM_ARRIVAL = 60.0f;
// A pile less than this far below the character is treated as level with it.
constexpr float LEVEL_PILE_HEIGHT = 72.0f;
constexpr float SIGHT_HEIGHT = 60.0f;
constexpr float GROUND_SIGHT_HEIGHT = 24.0f;
constexpr float POINT_SIGHT_UNUSED = 50.0f;
constexpr float STRAGGLER_DISTANCE = 500.0f;
constexpr float WEAPON_RANGE_STEP = 12.0f;
// On this level the party may spread out.
constexpr int32_t WIDE_LEVEL = 12;

// Attack requests closer together than this are dropped.
constexpr uint32_t ATTACK_REQUEST_GAP_MS = 750;
// The weapon range below which a character has no usable weapon.
constexpr uint16_t LEAST_WEAPON_RANGE = 9;

// Queued actions after a walk: the click on a treasure pile, the attack.
constexpr int32_t QUEUED_CLICK = 10;
constexpr int32_t QUEUED_ATTACK = 0;
constexpr int32_t QUEUED_RANGED_ATTACK_KIND = 2;

// Named-character states that decide a click on a creature.
constexpr int32_t NAMED_TALKS = 3;
// No branch of ExplorationPick answers to this value, so a creature clicked by a busy character
// does nothing outside a network game.
constexpr int32_t NAMED_BUSY_CLICK = 4;
constexpr int32_t NAMED_TRADES = 11;
constexpr int32_t NAMED_JOINS = 12;

// Items that never answer a click in their used state.
constexpr int32_t SPENT_TEMPLATE_A = 240;
constexpr int32_t SPENT_TEMPLATE_B = 318;
constexpr int32_t STATE_USED = 16;
// An item whose conversation runs on this trigger ignores clicks in combat.
constexpr uint8_t TRIGGER_ON_BREAK = 1;

// Character exclusive states in which no click applies.
constexpr int32_t STATE_LOCKED_A = 6;
constexpr int32_t STATE_LOCKED_B = 7;
constexpr int32_t STATE_LOCKED_C = 8;

// The time of the last accepted attack request, for the whole run.
uint32_t lastAttackRequest = 0;

// The true among the trailing arguments is the network flag, so whatever goes through here is
// meant for the other machines as well. Requests that must stay on this machine call PostMessage
// directly with false. Without a queue the request is dropped.
void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
          int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(senderType, senderId, recipientType, recipientId, code, p1, p2, p3, p4, 0, 0, 0, true, 0, 0,
                           0, 0, -1);
    }
}

// For requests that come from the game itself. Where the receiver needs to know which character
// asks, Post is called directly with the character as sender.
void PostFromGame(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1 = 0, int32_t p2 = 0,
                  int32_t p3 = 0, int32_t p4 = 0) {
    Post(ADDRESS_GAME, GAME_ID, recipientType, recipientId, code, p1, p2, p3, p4);
}

int32_t IdOf(const cRenderedThing& thing) { return static_cast<int32_t>(thing.id); }

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

// Message parameters are whole numbers, so coordinates lose their fraction. The cut is towards
// zero: 10.7 becomes 10 and -10.7 becomes -10.
int32_t Truncated(float value) { return static_cast<int32_t>(value); }

// Anything that is not a CBrelActor counts as not alive, and so does an actor at exactly 0 hit
// points.
bool IsAlive(const cRenderedThing& thing) {
    const auto* actor = dynamic_cast<const CBrelActor*>(&thing);
    return actor != nullptr && actor->GetHitPoints() > 0;
}

// A character waits with an action for its target: it is busy.
bool IsBusy(const cRenderedThing& thing) {
    const auto* actor = dynamic_cast<const CBrelActor*>(&thing);
    // -1 stands for no pending action; every other value makes the character busy.
    return actor != nullptr && actor->pendingAction != -1;
}

bool IsInAnyState(const cRenderedThing& thing, std::initializer_list<int32_t> states) {
    const auto* animating = dynamic_cast<const cAnimatingThing*>(&thing);
    // A thing that cannot be animated is in none of the states, so the checks for locked states
    // let it pass.
    if (animating == nullptr) return false;
    for (int32_t state : states) {
        if (animating->IsInState(state)) return true;
    }
    return false;
}

bool IsSpentItem(const cRenderedThing& thing) {
    const auto* item = dynamic_cast<const cItem*>(&thing);
    return item != nullptr && (item->figureTypeId == SPENT_TEMPLATE_A || item->figureTypeId == SPENT_TEMPLATE_B) &&
           item->state == STATE_USED;
}

// Writes only while the verboseLog option is on. The text goes through %s, so a percent sign in it
// does no harm.
void LogVerbose(const char* text) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->verboseLog != 0) DebugLog("%s", text);
}

// A click on a thing of a type that clicks do not reach.
void LogIgnoredPick(const cRenderedThing& t) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->verboseLog != 0) {
        DebugLog("ignored mouse-click: moused over indeterminate actor %s type %i\n", t.name.c_str(),
                 static_cast<int>(t.thingType));
    }
}

// A living player character this machine controls.
bool IsOwnLivingCharacter(const cRenderedThing* thing) {
    return thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER && IsAlive(*thing) &&
           thing->localControl != 0;
}

}  // namespace

void CGame::HandleMouse(const sGameMessage& message) {
    // While the level changes, clicks and keys are dropped and not kept for later. The handlers
    // below rely on this check for a valid world_.
    if (IsLevelChanging() || !world_) return;
    switch (message.code) {
        case GAMEMESSAGE_KEY_COMMAND: HandleKeyCommand(message); break;
        case GAMEMESSAGE_RBUTTON_UP: HandleRightClick(); break;
        case GAMEMESSAGE_LBUTTON_UP: HandleLeftClick(); break;
        default: break;  // presses are taken at their release
    }
}

// Both sides must hear of it: the character itself and the game master. The message to the
// character names it by address, so the one to the game master carries the id as its second
// parameter.
void CGame::AbortAction(int32_t actorId) {
    PostFromGame(ADDRESS_THING, actorId, GAMEMESSAGE_ACTION, ACTION_ABORT);
    PostFromGame(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION, ACTION_ABORT, actorId);
}

// Returns the id of the thing under the mouse, which callers look up in the registry before they
// use it. A caller that also passes ground gets the point where the same ray meets the level.
int32_t CGame::PickUnderMouse(bool preferByAction, Vector3* ground) {
    const cInputManager& input = GetInputManager();
    Vector3 ray[2] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f)};
    world_->ScreenToRay(input.GetMouseX(), input.GetMouseY(), ray);
    if (ground != nullptr) {
        // Written only when the caller asks for the ground point. HandleRightClick passes null and
        // so leaves the result of the last left click in place; GroundClick relies on the value
        // from the click it belongs to.
        groundHit_ = world_->GetLevel().IntersectRay(ray, *ground);
    }
    return world_->GetActorList().PickThing(ray[0], ray[1], preferByAction);
}

void CGame::HandleKeyCommand(const sGameMessage& message) {
    cActorList& things = world_->GetActorList();
    cRenderedThing* selected = things.FindById(static_cast<ThingId>(things.GetSelectedId()));
    // Every command needs a selected thing, even the toggles and the help screen that do not use
    // it.
    if (selected == nullptr) return;
    sGameState* state = GetGameState();
    const bool isCharacter = selected->thingType == THING_TYPE_PLAYER_CHARACTER;
    const bool controlled = selected->localControl != 0;
    const bool member = gameMaster_ && gameMaster_->GetParty().IsMember(IdOf(*selected));
    const int32_t command = message.p1;
    switch (command) {
        case KEYCOMMAND_GROUP: {
            cGroup& group = world_->GetGroup();
            const cRenderedThing* leader = things.FindById(static_cast<ThingId>(group.GetLeaderId()));
            // Only the machine that controls the leader may switch the group mode, and only
            // outside combat.
            if (leader == nullptr || leader->localControl == 0 || state->combatState != COMBAT_STATE_NONE) return;
            CParty& party = gameMaster_->GetParty();
            for (int k = 0; k < party.GetMemberCount(); ++k) {
                const cRenderedThing* m = things.FindById(static_cast<ThingId>(party.GetMember(k)));
                // One member in a locked state, in whichever slot, is enough to refuse the switch
                // for the whole party.
                if (m != nullptr && IsInAnyState(*m, {STATE_LOCKED_A, STATE_LOCKED_B, STATE_LOCKED_C})) return;
            }
            // Sends the wanted mode and not a request to toggle, so a machine that receives it
            // does not depend on its own current mode.
            PostFromGame(ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, group.IsActive() ? 0 : 1);
            return;
        }
        case KEYCOMMAND_DIALOG_CONTINUE: {
            if (state->combatState != COMBAT_STATE_COMBAT) return;
            auto* actor = dynamic_cast<CBrelActor*>(selected);
            // The action ends only for a party member controlled here, unless the cheat keys are
            // on. The info bubble below is hidden for a player character whoever controls it.
            if (actor != nullptr && (state->cheatKeys != 0 || (member && controlled))) actor->EndAction();
            if (isCharacter) selected->HideInfoBubble();
            return;
        }
        case KEYCOMMAND_DETAIL_SCREEN: {
            const int32_t remembered = things.GetSelectedId();
            cRenderedThing* subject = selected;
            // When a thing sent the command, that thing is selected for as long as the sheet takes
            // to open, and the earlier selection is put back at the end. The sheet is therefore
            // activated while its own subject is the selected one.
            if (message.senderType == ADDRESS_THING) {
                things.SelectById(message.senderId);
                subject = things.FindById(static_cast<ThingId>(message.senderId));
            }
            if (subject != nullptr && state->combatState != COMBAT_STATE_TRANSITION &&
                state->gameMode == GAME_MODE_PLAY && subject->thingType == THING_TYPE_PLAYER_CHARACTER &&
                gameMaster_->GetParty().IsMember(IdOf(*subject)) && subject->localControl != 0) {
                if (!characterSheet_) characterSheet_ = std::make_unique<CCharacterSheetInterface>();
                // An open sheet is left as it is. Opening needs play mode, no combat transition
                // and a party member controlled here.
                if (!characterSheet_->IsOpen()) {
                    characterSheet_->SetActorList(&things);
                    characterSheet_->mode = CCharacterSheetInterface::MODE_POPUP;
                    characterSheet_->Activate();
                }
            }
            if (message.senderType == ADDRESS_THING) things.SelectById(remembered);
            return;
        }
        case KEYCOMMAND_ABORT:
            // The key has two uses: it cancels the pending action of an own, busy party member,
            // and in every other case it acts as the main-menu button.
            if (isCharacter && member && controlled && IsBusy(*selected)) {
                AbortAction(IdOf(*selected));
            } else if (gameBar_) {
                // A press of this machine's main-menu button: nothing travels.
                if (cMessageManager* queue = GetMessageManager()) {
                    queue->PostMessage(ADDRESS_GAME, gameBar_->mainButtonId, ADDRESS_GAME_BAR, 0,
                                       GAMEMESSAGE_BUTTON_PRESSED, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
                }
            }
            return;
        case KEYCOMMAND_TOGGLE_INDICATORS:
            // The option is flipped first and the notice is chosen from the new value; the three
            // toggles below work the same way.
            state->indicators = state->indicators != 0 ? 0 : 1;
            ShowFloatingText(state->indicators != 0 ? TEXT_INDICATORS_ON : TEXT_INDICATORS_OFF, -1);
            return;
        case KEYCOMMAND_TOGGLE_RUN_MODE:
            // The run mode cannot be switched in a network game, and no notice says so.
            if (state->networkGame != 0) return;
            state->runMode = state->runMode != 0 ? 0 : 1;
            ShowFloatingText(state->runMode != 0 ? TEXT_RUN_ON : TEXT_RUN_OFF, -1);
            return;
        case KEYCOMMAND_TOGGLE_MOVE_AND_ACT:
            state->moveAndAct = state->moveAndAct != 0 ? 0 : 1;
            ShowFloatingText(state->moveAndAct != 0 ? TEXT_MOVE_AND_ACT_ON : TEXT_MOVE_AND_ACT_OFF, -1);
            return;
        case KEYCOMMAND_TOGGLE_SHOW_ROLLS:
            state->showRolls = state->showRolls != 0 ? 0 : 1;
            ShowFloatingText(state->showRolls != 0 ? TEXT_SHOW_ROLLS_ON : TEXT_SHOW_ROLLS_OFF, -1);
            return;
        case KEYCOMMAND_SHOW_HELP:
            if (!hotKeyScreen_) hotKeyScreen_ = std::make_unique<CHotKeyInterface>();
            hotKeyScreen_->SetReplyAddress(ADDRESS_GAME, 0);
            hotKeyScreen_->Activate();
            return;
        default:
            break;
    }
    // The member keys are consecutive: KEYCOMMAND_PC1 + 2 gives index 2, the third member.
    if (command >= KEYCOMMAND_PC1 && command < KEYCOMMAND_PC1 + CParty::MAX_MEMBERS) {
        const int32_t memberId = gameMaster_->GetParty().GetMember(command - KEYCOMMAND_PC1);
        // The panel of this machine selects the member: nothing travels.
        cMessageManager* queue = GetMessageManager();
        // -1 is a slot without a member, so a key for a missing member does nothing.
        if (memberId != -1 && queue != nullptr) {
            queue->PostMessage(ADDRESS_GAME, GAME_ID, ADDRESS_PARTY_PANEL, 0, GAMEMESSAGE_PARTY_CHANGED, memberId, 0, 0,
                               0, 0, 0, 0, false, 0, 0, 0, 0, -1);
        }
        return;
    }
    // Every other command is the character's own.
    if (isCharacter && controlled) {
        // A key command travels under the code of a right click, with the command as p1. A plain
        // right click posted by HandleRightClick leaves p1 at 0. p2 tells whether Control is held.
        PostFromGame(ADDRESS_THING, IdOf(*selected), GAMEMESSAGE_RBUTTON_UP, command,
                     GetInputManager().IsControlHeld() ? 1 : 0);
    }
}

void CGame::HandleRightClick() {
    cActorList& things = world_->GetActorList();
    cRenderedThing* selected = things.FindById(static_cast<ThingId>(things.GetSelectedId()));
    int32_t character = -1;
    if (selected != nullptr && selected->thingType == THING_TYPE_PLAYER_CHARACTER) {
        character = IdOf(*selected);
        // The test for a pending action comes before the test for locked states, so a right click
        // cancels the action even in a state where no other click applies.
        if (IsBusy(*selected)) {
            AbortAction(character);
            return;
        }
        if (IsInAnyState(*selected, {STATE_LOCKED_A, STATE_LOCKED_B, STATE_LOCKED_C})) return;
    }
    const int32_t pickedId = PickUnderMouse(true, nullptr);
    cRenderedThing* picked = things.FindById(static_cast<ThingId>(pickedId));
    if (picked == nullptr) {
        // A right click on nothing goes to the selected character. If the selection is no player
        // character, nothing happens.
        if (character != -1) PostFromGame(ADDRESS_THING, character, GAMEMESSAGE_RBUTTON_UP);
        return;
    }
    const sGameState* state = GetGameState();
    if (state->combatState == COMBAT_STATE_NONE) {
        if (picked->thingType == THING_TYPE_PLAYER_CHARACTER) {
            // The group is dissolved before another character is picked. The selection itself
            // changes only for a living party member controlled here, but the click below is
            // posted to the character in either case.
            if (IsLocalControl()) PostFromGame(ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, 0);
            if (gameMaster_->GetParty().IsMember(pickedId) && picked->localControl != 0 && IsAlive(*picked)) {
                things.SelectById(pickedId);
            }
        } else if (IsSpentItem(*picked)) {
            return;
        }
        PostFromGame(ADDRESS_THING, pickedId, GAMEMESSAGE_RBUTTON_UP);
    } else if (state->combatState == COMBAT_STATE_COMBAT) {
        if (IsActorType(picked->thingType)) {
            PostFromGame(ADDRESS_THING, pickedId, GAMEMESSAGE_RBUTTON_UP);
        }
    }
}

void CGame::HandleLeftClick() {
    cActorList& things = world_->GetActorList();
    sGameState* state = GetGameState();
    const cInputManager& input = GetInputManager();
    cRenderedThing* selected = things.FindById(static_cast<ThingId>(things.GetSelectedId()));
    // With the cheat keys on, Alt and Control with a left click place the selected thing at the
    // point clicked. For a player character the spawn point moves along. A ray that misses the
    // ground changes nothing.
    if (state->cheatKeys != 0 && input.IsAltHeld() && input.IsControlHeld()) {
        Vector3 point;
        PickUnderMouse(false, &point);
        if (groundHit_ && selected != nullptr) {
            if (selected->thingType == THING_TYPE_PLAYER_CHARACTER) selected->spawnPoint = point;
            selected->SetPosition(point);
        }
        return;
    }
    Vector3 ground;
    // The thing and the ground point come from one ray. The ground point is used only when no
    // thing was hit.
    const int32_t pickedId = PickUnderMouse(true, &ground);
    cRenderedThing* picked = things.FindById(static_cast<ThingId>(pickedId));
    auto* actor = dynamic_cast<CPlayerCharacter*>(selected);
    // A null actor also covers the case of no selection, so localControl is read only when
    // selected exists. Without an own character selected, the click can do one thing: select an
    // own living one.
    if (actor == nullptr || selected->localControl == 0) {
        if (IsOwnLivingCharacter(picked)) {
            things.SelectById(pickedId);
        } else {
            LogVerbose("ignored mouse-click: no selected actor or selected actor not PC\n");
        }
        return;
    }
    if (state->networkGame != 0 && actor->GetHitPoints() < 1) return;
    if (IsInAnyState(*actor, {3, 15, STATE_LOCKED_A, STATE_LOCKED_B, STATE_LOCKED_C})) return;
    // This stops the running action but not the click, which is still carried out below. The
    // message goes only to the character, unlike AbortAction, which tells the game master too.
    if (actor->actionClass == CBrelActor::ACTION_CLASS_ABORTED_BY_CLICK) {
        PostFromGame(ADDRESS_THING, IdOf(*actor), GAMEMESSAGE_ACTION, ACTION_ABORT);
    }
    // While a leader driven by another machine leads the group, a click here does not walk or act.
    // It takes the party out of group mode, and the next click can then give an order.
    if (state->networkGame != 0 && world_->GetGroup().IsActive()) {
        const cRenderedThing* leader = things.FindById(static_cast<ThingId>(world_->GetGroup().GetLeaderId()));
        if (leader == nullptr || leader->localControl == 0) {
            if (IsOwnLivingCharacter(picked)) things.SelectById(pickedId);
            PostFromGame(ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, 0);
            return;
        }
    }
    if (state->combatState == COMBAT_STATE_NONE) {
        if (picked == nullptr) {
            GroundClick(*actor, ground, false);
        } else {
            ExplorationPick(*actor, *picked);
        }
    } else if (state->combatState == COMBAT_STATE_COMBAT) {
        if (picked == nullptr) {
            GroundClick(*actor, ground, true);
        } else {
            CombatPick(*actor, *picked);
        }
    } else {
        // Reached during the transition between exploration and combat, when a click has no
        // meaning.
        LogVerbose("ignored mouse-click: not in combat or exploration mode\n");
    }
}

// Carries out a left click on thing t by character s outside combat. The kind of thing decides;
// for most kinds a busy character aims its pending action at the target and does not walk or talk.
void CGame::ExplorationPick(CPlayerCharacter& s, cRenderedThing& t) {
    cActorList& things = world_->GetActorList();
    sGameState* state = GetGameState();
    const int32_t sId = IdOf(s);
    const int32_t tId = IdOf(t);
    cGroup& group = world_->GetGroup();
    bool near = true;
    // The nearness test is needed only while the members move on their own. With the group active,
    // or when a player character was clicked, near keeps its value of true; otherwise a failed
    // test ends the click here.
    if (!group.IsActive() && t.thingType != THING_TYPE_PLAYER_CHARACTER) {
        near = group.IsNearThing(sId, tId);
        if (!near) {
            ShowFloatingText(TEXT_GROUP_CANNOT_REACH, -1);
            return;
        }
    }
    const bool busy = IsBusy(s);
    switch (t.thingType) {
        case THING_TYPE_TREASURE: {
            if (busy) return;
            Vector3 from = PositionOf(s);
            const Vector3 to = PositionOf(t);
            // A pile above the character counts as level with it.
            if (from.z - to.z < LEVEL_PILE_HEIGHT) from.z = to.z;
            if (Distance3D(from, to) > REACH) {
                // The click is stored for the arrival only if the walk was accepted and moveAndAct
                // is on, so a refused walk leaves no action behind. With the option off the
                // character just walks there.
                if (near && world_->WalkThingTo(sId, tId, Truncated(ITEM_ARRIVAL)) && state->moveAndAct != 0) {
                    s.arrivalActionKind = QUEUED_CLICK;
                    s.targetId = tId;
                }
            } else {
                PostFromGame(ADDRESS_THING, tId, GAMEMESSAGE_LBUTTON_UP, sId);
            }
            return;
        }
        case THING_TYPE_PLAYER_CHARACTER:
            if (busy) {
                PostFromGame(ADDRESS_THING, sId, GAMEMESSAGE_TARGET, tId, state->moveAndAct);
            } else if (gameMaster_->GetParty().IsMember(tId)) {
                // In a network game another player's character cannot be selected, and the group
                // mode is left alone as well.
                if (state->networkGame != 0 && t.localControl == 0) return;
                PostFromGame(ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, 0);
                if (IsAlive(t)) things.SelectById(tId);
            } else if (t.localControl != 0) {
                // A character controlled here joins at once on this machine. The message that
                // follows has the character as its sender and 1 as p2, which HandlePartyChanged
                // reads as a join; it adds the character only where it is not locally controlled,
                // so this machine does not add it twice.
                AddToParty(tId, false);
                Post(ADDRESS_THING, tId, ADDRESS_GAME, GAME_ID, GAMEMESSAGE_PARTY_CHANGED, 0, 1);
            }
            return;
        case THING_TYPE_CREATURE:
        case THING_TYPE_MONSTER: {
            if (t.thingType == THING_TYPE_MONSTER && !IsAlive(t)) {
                // A dead monster is just a place to walk to; nothing is queued for the arrival.
                if (near) world_->WalkThingTo(sId, tId, Truncated(REACH));
                return;
            }
            // In a network game a click on any creature opens the trade window, and its named
            // state is not looked at.
            if (state->networkGame != 0 && t.thingType == THING_TYPE_CREATURE) {
                OpenTradeWith(tId);
                return;
            }
            int32_t named = NamedStateOf(t.name.c_str());
            if (t.thingType == THING_TYPE_CREATURE && busy) named = NAMED_BUSY_CLICK;
            if (named == NAMED_TALKS) {
                gameMaster_->InitiateDialogue(tId);
            } else if (named == NAMED_TRADES) {
                OpenTradeWith(tId);
            } else if (named == NAMED_JOINS) {
                // Adds the character by its name and not by the id of the thing that was clicked.
                AddCharacter(t.name.c_str());
            } else if (t.thingType == THING_TYPE_MONSTER) {
                // A monster without one of the named states above may start an encounter, but only
                // when a path joins it and the leader. A missing leader or node list counts as no
                // path and shows the notice.
                cRenderedThing* leader = things.FindById(static_cast<ThingId>(group.GetLeaderId()));
                CPathNodeList* nodes = world_->GetPathNodeList(0);
                CPath path;
                if (leader != nullptr && nodes != nullptr &&
                    group.FindLeaderPath(PositionOf(t), PositionOf(*leader), true, path, -1, *nodes)) {
                    Post(ADDRESS_GAME, sId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ENCOUNTER_EVENT, tId, 1, 1);
                } else {
                    ShowFloatingText(TEXT_NO_LEADER_PATH, sId);
                }
            }
            return;
        }
        case THING_TYPE_INTERACTIVE_ITEM:
            ItemClick(s, t, near, false);
            return;
        default:
            LogIgnoredPick(t);
            return;
    }
}

// Shared by exploration and combat. The two modes use the same tests for reach and sight but in a
// different order and with different results, so the combat part returns before the exploration
// part begins.
void CGame::ItemClick(CPlayerCharacter& s, cRenderedThing& t, bool near, bool combat) {
    const int32_t sId = IdOf(s);
    const int32_t tId = IdOf(t);
    auto* item = dynamic_cast<cItem*>(&t);
    if (item == nullptr) return;
    const sGameState* state = GetGameState();
    const bool busy = IsBusy(s);
    cInterfaceManager* interface = GetSystem() != nullptr ? GetSystem()->interfaceManager.get() : nullptr;
    // -1 stands for no cursor and no interface.
    const int32_t cursor =
        interface != nullptr && interface->GetCursor() != nullptr ? interface->GetCursor()->GetCursorType() : -1;
    if (combat) {
        if (item->dialogueName[0] != '\0' && item->dialogueTrigger == TRIGGER_ON_BREAK) return;
        // For a busy character the click chooses the target of the pending action, so sight
        // matters and reach does not.
        if (busy) {
            if (world_->LineOfSight(sId, tId, 0, SIGHT_HEIGHT, 0) == 0) {
                ShowFloatingText(TEXT_BLOCKED, sId);
            } else {
                PostFromGame(ADDRESS_THING, sId, GAMEMESSAGE_TARGET, tId);
            }
        } else if (!item->IsWithinReach(PositionOf(s))) {
            world_->WalkThingTo(sId, tId, Truncated(ITEM_ARRIVAL));
        } else if (world_->LineOfSight(sId, tId, 0, SIGHT_HEIGHT, 0) == 0) {
            ShowFloatingText(TEXT_BLOCKED, sId);
        } else {
            PostFromGame(ADDRESS_THING, tId, GAMEMESSAGE_LBUTTON_UP);
        }
        return;
    }
    if (busy) {
        // Outside combat the cursor must show that a target is being chosen; with another cursor
        // the click of a busy character is ignored.
        if (cursor == CURSOR_TARGET) PostFromGame(ADDRESS_THING, sId, GAMEMESSAGE_TARGET, tId);
        return;
    }
    if (!item->IsWithinReach(PositionOf(s))) {
        // A transporter is handled from a distance: the character gets the request directly, with
        // the item's id as the sender, and does not have to walk up first.
        if (item->interactiveType == INTERACTIVE_ITEM_TRANSPORTER) {
            Post(ADDRESS_GAME, tId, ADDRESS_THING, sId, GAMEMESSAGE_INTERACT, INTERACT_TRANSPORT);
        } else if (near) {
            if (state->moveAndAct != 0) {
                // With moveAndAct on, the click goes to the item although the character is out of
                // reach; with it off, the character only walks up.
                PostFromGame(ADDRESS_THING, tId, GAMEMESSAGE_LBUTTON_UP);
            } else {
                world_->WalkThingTo(sId, tId, Truncated(ITEM_ARRIVAL));
            }
        }
        return;
    }
    if (world_->LineOfSight(sId, tId, 0, SIGHT_HEIGHT, 0) != 0) {
        // A spent item swallows the click without a notice.
        if (!IsSpentItem(t)) PostFromGame(ADDRESS_THING, tId, GAMEMESSAGE_LBUTTON_UP);
    } else if (item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION && !item->StandsOpen()) {
        world_->WalkThingTo(sId, tId, Truncated(ITEM_ARRIVAL));
    } else {
        ShowFloatingText(TEXT_BLOCKED, sId);
    }
}

// Carries out a left click on thing t by character s in combat. Monsters, player characters and
// creatures lead to RequestAttack, a pile only to a walk, and an item to the combat part of
// ItemClick.
void CGame::CombatPick(CPlayerCharacter& s, cRenderedThing& t) {
    const int32_t sId = IdOf(s);
    const int32_t tId = IdOf(t);
    const sGameState* state = GetGameState();
    switch (t.thingType) {
        case THING_TYPE_TREASURE:
            world_->WalkThingTo(sId, tId, Truncated(REACH));
            return;
        case THING_TYPE_MONSTER:
            if (!IsAlive(t)) {
                const Vector3 at = PositionOf(t);
                if (IsBusy(s)) {
                    if (world_->LineOfSight(sId, tId, 0, SIGHT_HEIGHT, 0) == 0) {
                        ShowFloatingText(TEXT_BLOCKED, sId);
                        return;
                    }
                    // The position of a dead monster serves as a plain point here. A busy
                    // character gets it itself, as the target of its pending action.
                    PostFromGame(ADDRESS_THING, sId, GAMEMESSAGE_MOVE_TO, Truncated(at.x), Truncated(at.y),
                                 Truncated(at.z));
                } else {
                    // For a character with nothing pending, the move is requested from the game
                    // master in the character's name, with the run mode as the last parameter.
                    Post(ADDRESS_THING, sId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO, Truncated(at.x),
                         Truncated(at.y), Truncated(at.z), state->runMode);
                }
            }
            RequestAttack(s, t);
            return;
        case THING_TYPE_PLAYER_CHARACTER:
        case THING_TYPE_CREATURE:
            RequestAttack(s, t);
            return;
        case THING_TYPE_INTERACTIVE_ITEM:
            ItemClick(s, t, true, true);
            return;
        default:
            LogIgnoredPick(t);
            return;
    }
}

void CGame::RequestAttack(CPlayerCharacter& s, cRenderedThing& t) {
    const uint32_t now = GetSystemTime();
    // If the last request was taken at 10000 ms, one at 10500 is dropped because 10750 is still
    // ahead, and one at 10750 is taken.
    if (lastAttackRequest + ATTACK_REQUEST_GAP_MS > now) return;
    // The time is noted before the tests below, so a request that they refuse also starts a new
    // waiting period.
    lastAttackRequest = now;
    const sGameState* state = GetGameState();
    if (state->combatLog != 0) DebugLog("*** SUCCESSFUL REQUEST FOR ATTACK ***\n");
    if (s.IsInState(STATE_IDLE)) return;
    const int32_t sId = IdOf(s);
    const int32_t tId = IdOf(t);
    if (IsBusy(s)) {
        if (world_->LineOfSight(sId, tId, 0, SIGHT_HEIGHT, 0) == 0) {
            ShowFloatingText(TEXT_BLOCKED, sId);
            return;
        }
        cInterfaceManager* interface = GetSystem() != nullptr ? GetSystem()->interfaceManager.get() : nullptr;
        const int32_t cursor =
            interface != nullptr && interface->GetCursor() != nullptr ? interface->GetCursor()->GetCursorType() : -1;
        // A busy character uses its pending action in place of an attack, and only while one of
        // the two target cursors shows. With another cursor the click is dropped without a notice.
        if (cursor == CURSOR_TARGET || cursor == CURSOR_TARGET_NEUTRAL) {
            PostFromGame(ADDRESS_THING, sId, GAMEMESSAGE_TARGET, tId, state->moveAndAct);
        }
        return;
    }
    const auto range = static_cast<uint16_t>(s.GetWeaponRange());
    // The range is tested before the target's type, so a character without a usable weapon does
    // not walk up to a friendly target from here either.
    if (range < LEAST_WEAPON_RANGE) {
        ShowFloatingText(TEXT_NO_WEAPON, -1);
        return;
    }
    // Player characters and creatures are not attacked from here; the character walks up to them.
    if (t.thingType != THING_TYPE_MONSTER) {
        world_->WalkThingTo(sId, tId, Truncated(REACH));
        return;
    }
    // When the attack is possible from where the character stands, no walk is needed, and an
    // action left over from an earlier click is cleared so that it does not run at a later
    // arrival.
    if (s.CanAttack(tId)) {
        s.arrivalActionKind = -1;
        s.arrivalActionArg = -1;
        s.targetId = -1;
        return;
    }
    if (s.IsInState(STATE_IDLE)) return;
    const bool walking =
        world_->WalkThingTo(sId, tId, Truncated(static_cast<float>(range - 1) * WEAPON_RANGE_STEP));
    if (state->moveAndAct != 0 && walking) {
        // The walk has already begun here. When this turn's attacks are used up the character
        // still goes, but no attack is queued for its arrival.
        if (GetCombatAttacksThisTurn() >= static_cast<int32_t>(static_cast<uint8_t>(s.GetNaturalAttackCount()))) {
            return;
        }
        s.arrivalActionKind = QUEUED_ATTACK;
        // The argument repeats the weapon kind only for kind 2; every other kind is passed on as
        // 0.
        s.arrivalActionArg = s.GetWieldedWeaponKind() == QUEUED_RANGED_ATTACK_KIND ? QUEUED_RANGED_ATTACK_KIND : 0;
        s.targetId = tId;
        return;
    }
    const Vector3 at = PositionOf(t);
    // Reached when the walk was refused or moveAndAct is off. A target within weapon range must be
    // blocked by something; otherwise it is simply too far away.
    ShowFloatingText(s.IsInWeaponRange(at.x, at.y, at.z) ? TEXT_BLOCKED : TEXT_OUT_OF_WEAPON_RANGE, -1);
}

// Carries out a left click on the ground. A busy character aims its pending action at the point,
// and one with nothing pending asks the game master for a walk, which outside combat must first
// pass the tests that keep the party together.
void CGame::GroundClick(CPlayerCharacter& s, const Vector3& point, bool combat) {
    // Without a hit the point has no meaning. Only exploration writes this to the log.
    if (!groundHit_) {
        if (!combat) LogVerbose("ignored mouse-click: couldn't get world coord from collision check\n");
        return;
    }
    const sGameState* state = GetGameState();
    const int32_t sId = IdOf(s);
    const int32_t px = Truncated(point.x);
    const int32_t py = Truncated(point.y);
    const int32_t pz = Truncated(point.z);
    if (IsBusy(s)) {
        float height = GROUND_SIGHT_HEIGHT;
        // In combat the view starts at the character's own height, its top minus its position.
        // Outside combat a fixed low height is used.
        if (combat) height = s.GetTopHeight() - PositionOf(s).z;
        // These pending actions may be aimed at a point the character cannot see, but only outside
        // combat.
        const bool exempt = !combat && (s.pendingAction == 7 || (s.pendingAction == 1 && s.pendingActionArg == 7));
        if (!exempt &&
            world_->LineOfSightToPoint(sId, point.x, point.y, point.z, Truncated(POINT_SIGHT_UNUSED), 0, height) == 0) {
            ShowFloatingText(TEXT_BLOCKED, sId);
            return;
        }
        // The point goes to the character itself and not to the game master, because it is a
        // target for the action and not a walk.
        PostFromGame(ADDRESS_THING, sId, GAMEMESSAGE_MOVE_TO, px, py, pz);
        return;
    }
    if (combat) {
        // In combat the last parameter is 0 and the run mode is not passed on. The spacing tests
        // below do not apply in combat.
        Post(ADDRESS_THING, sId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO, px, py, pz, 0);
        return;
    }
    // The old target is dropped before the tests below, so it is gone even if the walk is then
    // refused.
    s.targetId = -1;
    cActorList& things = world_->GetActorList();
    cGroup& group = world_->GetGroup();
    const cRenderedThing* leader = things.FindById(static_cast<ThingId>(group.GetLeaderId()));
    // Without a leader, or on the wide level, the party may spread out and the walk is requested
    // without a test.
    if (leader != nullptr && world_->GetLevelId() != WIDE_LEVEL) {
        const Vector3 l = PositionOf(*leader);
        if (IdOf(*leader) == sId) {
            for (const sGroupFollower& follower : group.GetFollowers()) {
                const cRenderedThing* f = things.FindById(static_cast<ThingId>(follower.id));
                if (f == nullptr || f->thingType != THING_TYPE_PLAYER_CHARACTER) continue;
                const Vector3 at = PositionOf(*f);
                // The product of the two vectors is negative when they point to opposite sides.
                // With the leader at (0, 0, 0) and a follower at (600, 0, 0), a click at (-200, 0,
                // 0) gives -120000 and is refused, while a click at (100, 0, 0) gives 60000 and is
                // allowed. A follower within 500 units never holds the leader back.
                if (Distance3D(at, l) > STRAGGLER_DISTANCE && (at - l) * (point - l) < 0.0f) {
                    ShowFloatingText(TEXT_MEMBER_BEHIND, sId);
                    return;
                }
            }
        } else {
            const Vector3 at = PositionOf(s);
            // For a follower the distance is measured from the clicked point to the leader, and
            // the direction from the follower. With the follower at (0, 0, 0) and the leader at
            // (100, 0, 0), a click at (-450, 0, 0) is 550 from the leader and leads away, so it is
            // refused; a click at (-350, 0, 0) is 450 away and allowed.
            if (Distance3D(point, l) > STRAGGLER_DISTANCE && (point - at) * (l - at) < 0.0f) {
                ShowFloatingText(TEXT_AHEAD_OF_LEADER, sId);
                return;
            }
        }
    }
    Post(ADDRESS_THING, sId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO, px, py, pz, state->runMode);
}

// Returns -1 for a name without a record. The loop does not stop at a match, so among several
// records with the same short name the last one decides.
int32_t CGame::NamedStateOf(const char* name) const {
    int32_t state = -1;
    for (const NamedCharacterRecord& record : namedCharacters_) {
        if (SameShortName(record.name, name)) state = record.state;
    }
    return state;
}

void CGame::OpenTradeWith(int32_t holderId) {
    if (!tradeWindow_) tradeWindow_ = std::make_unique<CTradeInterface>();
    // The partner is set before the window is activated, so it opens with the right holder. An
    // existing window is used again for the new partner.
    tradeWindow_->partner = holderId;
    tradeWindow_->Activate();
}

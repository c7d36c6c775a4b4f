// What the party panel does with the messages of its address: group and
// individual movement, the formation, rest, member selection and targets,
// and the leader slider.
#include <cstdlib>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/math/Vector3.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "gamemaster/CGameMaster.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "things/cThingRelations.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

// Sent by Drop as the parameter of its action message to the leader.
constexpr int32_t ACTION_GROUP_FOLLOW = 8;
// A drop farther than this from every column finds none.
constexpr int32_t FARTHEST_DROP = 800;

CWorld* World() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

// Without a game state the answer is the same as while exploring.
int32_t PlayState() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->combatState : COMBAT_STATE_NONE;
}

// True also without a relations object. The handlers let it decide only in network games.
bool LocalControl() {
    const cThingRelations* relations = GetThingRelations();
    return relations == nullptr || relations->IsLocalControl();
}

// False for null and for a thing that is no CBrelActor, since dynamic_cast gives null for both. A
// member with 0 hit points counts as fallen.
bool IsStanding(const cRenderedThing* thing) {
    const auto* actor = dynamic_cast<const CBrelActor*>(thing);
    return actor != nullptr && actor->GetHitPoints() > 0;
}

}  // namespace

// Empties the queue of the panel's address in one call, one handler per message. On a client
// paused for the host the messages are thrown away and not kept, so a click made during the pause
// has no later effect.
void CPlayerInterface::HandleMessages() {
    const cThingRelations* relations = GetThingRelations();
    if (IsNetworkClient() && relations != nullptr && relations->IsPausedForHost()) {
        DropWindowMessages(ownType, ownId);
        return;
    }
    bool dropAgain = false;
    sGameMessage message;
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        switch (message.code) {
            case GAMEMESSAGE_GROUP_MODE:
                ToggleGroupMode();
                break;
            case GAMEMESSAGE_OBJECT_DRAG:
                StartDrag();
                break;
            case GAMEMESSAGE_OBJECT_DROP:
                Drop(dropAgain);
                break;
            case GAMEMESSAGE_BUTTON_PRESSED: {
                const sGameState* state = GetGameState();
                if (state == nullptr || state->gameMode != GAME_MODE_PLAY) break;
                // Both buttons send the same code, so the sender's id tells them apart. The test
                // against -1 keeps a sender of -1 from matching a button that was not created.
                if (message.senderId == restoreId && restoreId != -1) {
                    Rebuild(RESTORED_Y);
                } else if (message.senderId == minimiseId && minimiseId != -1) {
                    Rebuild(MINIMISED_Y);
                }
                break;
            }
            case GAMEMESSAGE_PARTY_CHANGED:
                ClickColumn(message);
                break;
            case GAMEMESSAGE_FORMATION:
                // Here p1 is the leader's actor id; the same code sent to the group manager in
                // ToggleGroupMode carries a position.
                LeaderChanged(message.p1);
                break;
            case GAMEMESSAGE_GROUP_SET:
                SetFormation();
                break;
            case GAMEMESSAGE_REST:
                AskForRest();
                break;
            default:
                break;
        }
    }
    // A drop that must wait for the slider's lock comes back at the next
    // drain, not in this one (it would be due again at once).
    if (dropAgain) PostWindowMessage(ownType, ownId, ownType, ownId, GAMEMESSAGE_OBJECT_DROP, true);
}

// The order is fixed: Activate returns at once while the panel is active, and it reads y when it
// places the widgets. Messages still waiting for an active panel are dropped on the way, and
// widget ids read before the call no longer hold.
void CPlayerInterface::Rebuild(int32_t top) {
    Deactivate();
    y = top;
    Activate();
}

// The casts cut the fraction, so a coordinate of 12.9 is sent as 12. A column whose actor is not
// found sends nothing.
void CPlayerInterface::FocusOn(int column) const {
    const cRenderedThing* member = Member(column);
    if (member == nullptr) return;
    Vector3 at;
    member->GetPosition(at);
    PostWindowMessage(ADDRESS_INTERFACE, members[static_cast<size_t>(column)].columnId, ADDRESS_GAME, 0,
                      GAMEMESSAGE_CAMERA_FOCUS, false, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y),
                      static_cast<int32_t>(at.z));
}

// Asks the group manager for the opposite mode by message; the group's own flag is only read here.
// It is refused without local control in a network game, while a member is casting, and outside
// exploring.
void CPlayerInterface::ToggleGroupMode() {
    CWorld* world = World();
    const sGameState* state = GetGameState();
    if (world == nullptr || state == nullptr || state->gameMaster == nullptr) return;
    if (IsNetworkGame() && !LocalControl()) return;
    const CParty& party = state->gameMaster->GetParty();
    // One casting member blocks the switch for the whole party. The check comes before menus are
    // closed or the selection changes, so a refusal here leaves both alone.
    for (int index = 0; index < party.GetMemberCount(); ++index) {
        const auto* member = dynamic_cast<const cAnimatingThing*>(
            world->GetActorList().FindById(static_cast<ThingId>(party.GetMember(index))));
        if (member == nullptr) continue;
        if (member->IsInState(STATE_CAST_READY) ||
            member->IsInState(STATE_CAST_ONE_HANDED) ||
            member->IsInState(STATE_CAST_TWO_HANDED)) {
            return;
        }
    }
    CloseOpenThingMenus();
    if (state->combatState != COMBAT_STATE_NONE) return;
    cGroup& group = world->GetGroup();
    // Read before the message goes out, so it names the mode wanted, sent as 1 for group and 0 for
    // individual movement.
    const bool switchingOn = !group.IsActive();
    const int32_t leader = group.GetLeaderId();
    world->GetActorList().SelectById(leader);
    PostWindowMessage(ownType, ownId, ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, true, switchingOn ? 1 : 0);
    if (switchingOn) {
        // Fits SetFormation, which refuses while the group is active.
        SetWindowButtonDisabled(setFormationId, true);
        // The cast is needed for pathGoal, a field reached through cActor. The goal is sent, not
        // the place where the leader stands now.
        const auto* walker = dynamic_cast<const cActor*>(world->GetActorList().FindById(static_cast<ThingId>(leader)));
        if (walker != nullptr) {
            PostWindowMessage(ownType, ownId, ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_FORMATION, true,
                              static_cast<int32_t>(walker->pathGoal.x), static_cast<int32_t>(walker->pathGoal.y),
                              static_cast<int32_t>(walker->pathGoal.z));
        }
    } else {
        SetWindowButtonDisabled(setFormationId, false);
        if (cRenderedThing* chosen = world->GetActorList().FindById(static_cast<ThingId>(leader))) {
            chosen->ringShown = 1;
        }
    }
}

// A drag begins only while exploring with the slider unlocked. From then on Update moves the
// slider through FollowMouseWithSlider until Drop clears dragging.
void CPlayerInterface::StartDrag() {
    CloseOpenThingMenus();
    const sGameState* state = GetGameState();
    cInterfaceManager* interface = WindowInterface();
    cInterfaceObject* slider = interface != nullptr ? interface->GetObject(sliderId) : nullptr;
    const bool permitted = state != nullptr && state->gameMode == GAME_MODE_PLAY &&
                           state->combatState == COMBAT_STATE_NONE && sliderLocked == 0;
    if (permitted) {
        dragging = 1;
        if (slider != nullptr) {
            slider->SetEnabled(false);
            // Remembers the place to return to if the drop finds no new leader.
            sliderX = slider->GetX();
        }
    } else if (slider != nullptr) {
        slider->SetEnabled(true);
    }
}

// Compares left edges. With x at 577, columns 0 and 1 stand at 585 and 608: an edge at 596 is 11
// and 12 away and gives column 0, one at 597 gives column 1.
int CPlayerInterface::NearestColumn(int32_t px) const {
    int best = -1;
    int32_t bestDistance = FARTHEST_DROP;
    for (int n = 0; n < memberCount; ++n) {
        const int32_t distance = std::abs(ColumnX(n) - px);
        if (distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    return best;
}

// Ends a drag in one of three ways: outside exploring it is cancelled, under a lock it waits, and
// otherwise the nearest member, if standing, becomes leader.
void CPlayerInterface::Drop(bool& dropAgain) {
    CWorld* world = World();
    if (world == nullptr) return;
    cGroup& group = world->GetGroup();
    // Meant for the leader from before the drop, so it has to be sent before SetLeader.
    PostWindowMessage(ownType, ownId, ADDRESS_THING, group.GetLeaderId(), GAMEMESSAGE_ACTION, true,
                      ACTION_GROUP_FOLLOW);
    if (PlayState() != COMBAT_STATE_NONE) {
        // sliderX still holds the place from the start of the drag, so PlaceSlider undoes the
        // move.
        dragging = 0;
        PlaceSlider();
        return;
    }
    CloseOpenThingMenus();
    if (sliderLocked != 0) {
        // The dragging flag stays set, so the slider can go on following the mouse until the
        // repeated drop is handled. Without a drag there is nothing to wait for.
        if (dragging != 0) dropAgain = true;
        return;
    }
    if (dragging == 0) return;
    dragging = 0;
    cInterfaceManager* interface = WindowInterface();
    const cInterfaceObject* slider = interface != nullptr ? interface->GetObject(sliderId) : nullptr;
    const int column = NearestColumn(slider != nullptr ? slider->GetX() : sliderX);
    cRenderedThing* member = column >= 0 ? Member(column) : nullptr;
    // With no column found or a fallen member, sliderX is left alone and PlaceSlider below returns
    // the slider to its start.
    if (member != nullptr && IsStanding(member)) {
        const int32_t id = members[static_cast<size_t>(column)].actorId;
        sliderX = ColumnX(column);
        // ResetToLeader comes second so that it works with the new leader.
        group.SetLeader(id);
        group.ResetToLeader();
        // Selection and camera change only on the machine that controls the new leader.
        if (member->localControl != 0) {
            world->GetActorList().SelectById(id);
            FocusOn(column);
        }
        if (IsNetworkGame()) {
            PostWindowMessage(ADDRESS_INTERFACE, members[static_cast<size_t>(column)].columnId, ADDRESS_GAME, 0,
                              GAMEMESSAGE_PARTY_PANEL_UPDATE, true, id);
        }
    }
    PlaceSlider();
}

// Callers set sliderX first. The position, target and rectangle are set together so that they
// agree; the row and size stay as they are.
void CPlayerInterface::PlaceSlider() {
    cInterfaceManager* interface = WindowInterface();
    cInterfaceObject* slider = interface != nullptr ? interface->GetObject(sliderId) : nullptr;
    if (slider == nullptr) return;
    slider->SetX(sliderX);
    slider->SetTargetX(sliderX);
    slider->SetDestRect({sliderX, slider->GetY(), sliderX + slider->GetWidth(), slider->GetY() + slider->GetHeight()});
}

// A click has two meanings. While the selected player character has an action pending, it names
// the member as the target and the method ends there. Otherwise it focuses on the member, may
// select it, and ends group movement.
void CPlayerInterface::ClickColumn(const sGameMessage& message) {
    CloseOpenThingMenus();
    CWorld* world = World();
    if (world == nullptr) return;
    cActorList& registry = world->GetActorList();
    // The game object names a member by its id; a column's hot spot by its
    // own widget id as the sender.
    const auto clicked = [&](const sMember& member) {
        // The tests against -1 keep empty entries from matching a message whose p1 or sender is
        // -1.
        return (member.actorId != -1 && member.actorId == message.p1) ||
               (message.senderType == ADDRESS_INTERFACE && member.columnId != -1 &&
                member.columnId == message.senderId);
    };
    const auto* selected = dynamic_cast<const CBrelActor*>(registry.FindById(static_cast<ThingId>(registry.GetSelectedId())));
    if (selected != nullptr && selected->thingType == THING_TYPE_PLAYER_CHARACTER && selected->pendingAction != -1) {
        const sGameState* state = GetGameState();
        for (int n = 0; n < memberCount; ++n) {
            const sMember& member = members[static_cast<size_t>(n)];
            if (!clicked(member)) continue;
            PostWindowMessage(ownType, ownId, ADDRESS_THING, static_cast<int32_t>(selected->id), GAMEMESSAGE_TARGET,
                              true, member.actorId, state != nullptr ? state->moveAndAct : 0);
            break;
        }
        // Also reached when no column matched, so a pending action does not turn the click into a
        // selection.
        return;
    }
    const bool exploring = PlayState() == COMBAT_STATE_NONE;
    for (int n = 0; n < memberCount; ++n) {
        const sMember& member = members[static_cast<size_t>(n)];
        if (clicked(member)) {
            cRenderedThing* thing = Member(n);
            if (thing == nullptr) continue;
            // Camera and sound react to a clicked member whoever controls it. Selection asks for
            // more: local control, exploring and hit points left.
            FocusOn(n);
            if (cInterfaceManager* interface = WindowInterface()) interface->PlayObjectSound(member.columnId);
            if (thing->localControl != 0 && exploring && IsStanding(thing)) {
                registry.SelectById(member.actorId);
                thing->ringShown = 1;
                ShowWidget(member.highlightId, true);
            }
        } else if (exploring && member.actorId != -1) {
            // Clears the other members' frames at once; DrawTubes later sets them again from the
            // selected id.
            ShowWidget(member.columnId, true);
            ShowWidget(member.highlightId, false);
        }
    }
    // A client also sends the group manager a request to switch group movement off. The local
    // group is switched off below in either case.
    if (IsNetworkClient()) {
        PostWindowMessage(ADDRESS_GAME, 0, ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, true, 0);
    }
    world->GetGroup().SetActive(false);
    cInterfaceManager* interface = WindowInterface();
    if (auto* button = interface != nullptr ? dynamic_cast<cInterfaceButton*>(interface->GetObject(groupButtonId))
                                            : nullptr) {
        button->ShowHighlighted();
    }
    // Group movement is now off, the state in which SetFormation accepts a press.
    SetWindowButtonDisabled(setFormationId, false);
}

// Only brings the slider into line with the leader named; the group and the selection are not
// touched. An id without a column leaves the slider where sliderX has it.
void CPlayerInterface::LeaderChanged(int32_t leaderId) {
    CloseOpenThingMenus();
    for (int n = 0; n < memberCount; ++n) {
        if (members[static_cast<size_t>(n)].actorId == leaderId) sliderX = ColumnX(n);
    }
    PlaceSlider();
}

void CPlayerInterface::SetFormation() {
    CloseOpenThingMenus();
    if (IsNetworkGame() && !LocalControl()) return;
    CWorld* world = World();
    // The slots are computed only while exploring with members moving individually.
    if (world == nullptr || PlayState() != COMBAT_STATE_NONE || world->GetGroup().IsActive()) return;
    DebugLog("Attempting to set formation\n");
    world->GetGroup().ComputeFormationSlots(false);
}

// The request goes out only while exploring and, in a network game, with local control. The halt
// of the characters below does not depend on it.
void CPlayerInterface::AskForRest() {
    CloseOpenThingMenus();
    if (PlayState() == COMBAT_STATE_NONE && (!IsNetworkGame() || LocalControl())) {
        PostWindowMessage(ownType, ownId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_REST, true);
    }
    CWorld* world = World();
    if (world == nullptr) return;
    // Starts at the first player character and stops at the first thing of another type, so it
    // counts on player characters standing next to one another in the list.
    for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        auto* character = dynamic_cast<cAnimatingThing*>(thing);
        if (character == nullptr) continue;
        character->StopMoving();
        // The qualified name calls the cAnimatingThing version directly, past an override in a
        // derived class.
        character->cAnimatingThing::Update(1.0f);
    }
}

// Takes the leader by id, where Drop takes it from the slider's place, and tests neither the
// slider's lock nor hit points. An id without a column returns before anything changes, so the
// group's leader and the slider stay in step.
void CPlayerInterface::SetLeader(int32_t actorId) {
    CWorld* world = World();
    if (world == nullptr) return;
    int column = -1;
    for (int n = 0; n < memberCount && column == -1; ++n) {
        if (members[static_cast<size_t>(n)].actorId == actorId) column = n;
    }
    if (column == -1) return;
    sliderX = ColumnX(column);
    cGroup& group = world->GetGroup();
    group.SetLeader(actorId);
    // In network combat the leader changes without the group being reset to it.
    if (!(IsNetworkGame() && PlayState() == COMBAT_STATE_COMBAT)) group.ResetToLeader();
    const cRenderedThing* member = Member(column);
    // The selection follows only when this machine controls the new leader.
    if (member != nullptr && member->localControl != 0) world->GetActorList().SelectById(actorId);
    FocusOn(column);
    PlaceSlider();
}

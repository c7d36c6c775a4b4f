// The game object's message hub: the drain of its address (6, 0), the
// dispatch on the message code and the small handlers.
#include <cstdio>
#include <cstring>

#include "audio/cSoundSystem.h"
#include "conversation/ConversationEngine.h"
#include "conversation/DirectiveInterpreter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/IntegerFormat.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "engine/figure/CFigureInstance.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CCombatSession.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CDebugVRXInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CCameraman.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

// Size of each text buffer, terminator included; a longer text written with snprintf is cut to
// 1023 characters.
constexpr int NOTICE_SIZE = 1024;
// Texts whose number a3 names an item: the item's name goes in front.
constexpr int STRING_ITEM_FOUND = 732;
constexpr int STRING_ITEM_TAKEN = 282;
// Texts formatted with more than one number.
constexpr int STRING_THREE_NUMBERS = 879;
constexpr int STRING_FOUR_NUMBERS_A = 883;
constexpr int STRING_FOUR_NUMBERS_B = 885;
// Shown in a network game only for a character controlled here.
constexpr int STRING_OWN_CHARACTER_ONLY = 259;
constexpr int STRING_WAITING_FOR_SERVER = 1054;
// Used by ShowFloatingText when the caller gives 0 as the time.
constexpr float DEFAULT_NOTICE_TIME = 10000.0f;
constexpr float PAUSE_NOTICE_TIME = 3000.0f;
// A focus request closer than this to the current focus is ignored when
// asked for.
constexpr float FOCUS_NEAR = 360.0f;
// The departure animation of a character leaving for a replacement.
constexpr int DEPARTURE_ANIMATION = 6;
// A departing character at or below this many hit points is dead.
constexpr int32_t DEAD_BELOW = -9;

bool IsClientMachine() {
    const CSystem* system = GetSystem();
    return system != nullptr && system->IsClient();
}

// Returns null while there is no system or no interface manager, so callers test the result before
// they use it.
cInterfaceManager* Interface() {
    CSystem* system = GetSystem();
    return system != nullptr ? system->interfaceManager.get() : nullptr;
}

// Without an interface manager the line is dropped silently, which lets the message handlers call
// this without a check of their own.
void ShowWhiteLine(const char* text, float time) {
    if (cInterfaceManager* interface = Interface()) {
        interface->ShowMessage(text, 250, 500, time, 255.0f, 255.0f, 255.0f, false, false);
    }
}

// A thing that is not a CBrelActor, or a null pointer, counts as 0 hit points. That is above
// DEAD_BELOW, so the check at the end of HandlePartyChanged does not remove such a thing.
int32_t HitPointsOf(const cRenderedThing* thing) {
    const auto* actor = dynamic_cast<const CBrelActor*>(thing);
    return actor != nullptr ? actor->GetHitPoints() : 0;
}

// A character controlled here checks whether it may go up a level; one
// driven by another machine may not.
void RefreshLevelUp(cRenderedThing& thing) {
    auto* character = dynamic_cast<CPlayerCharacter*>(&thing);
    if (character == nullptr) return;
    if (thing.localControl != 0) {
        character->CheckLevelUp();
    } else {
        // The flag is cleared here and not just left alone, because the character may have been
        // controlled by this machine until the message that led here.
        character->canLevelUp = 0;
    }
}

// The item name that texts 732 and 282 put in front, null when no item
// record carries the number.
const char* ItemNameByNumber(int32_t number) {
    // The range test must come before the cast to 16 bits. Without it 65537 would wrap to 1 and
    // the name of item 1 would be shown.
    if (number < 0 || number > UINT16_MAX) return nullptr;
    const int32_t index = FindItemIndexById(static_cast<uint16_t>(number));
    const sItemRecord* record = index >= 0 ? GetItemRecord(index) : nullptr;
    return record != nullptr ? GetItemName(record->trueName) : nullptr;
}

}  // namespace

// Takes messages for the game object until the queue has none left or DispatchMessage returns
// false. Messages that a handler posts to this address while the loop runs can be picked up in the
// same pass.
void CGame::HandleMessage() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GAME, 0) != 0) {
        if (!DispatchMessage(message)) break;
    }
}

// The result tells HandleMessage whether to go on draining. It is false in one case, a completed
// return to the main menu; an unknown code is ignored and the drain continues.
bool CGame::DispatchMessage(sGameMessage& message) {
    switch (message.code) {
        case GAMEMESSAGE_LEVEL_LOAD:
            HandleLevelLoad(message);
            break;
        case GAMEMESSAGE_CAMERA_FOCUS:
            HandleCameraFocus(message);
            break;
        case GAMEMESSAGE_LBUTTON_DOWN:
        case GAMEMESSAGE_LBUTTON_UP:
        case GAMEMESSAGE_RBUTTON_DOWN:
        case GAMEMESSAGE_RBUTTON_UP:
        case GAMEMESSAGE_KEY_COMMAND:
            // All five codes go to HandleMouse, which acts on the releases and the key command and
            // ignores the two presses.
            HandleMouse(message);
            break;
        case GAMEMESSAGE_PARTY_CHANGED:
            HandlePartyChanged(message);
            break;
        case GAMEMESSAGE_LOAD_GAME:
            HandleLoadGame(message);
            break;
        case GAMEMESSAGE_CLOSE_ALL:
            // The result is inverted: ReturnToMainMenu gives true when it has torn the game down,
            // and the drain must then stop. When it declines, the drain goes on with the next
            // message.
            return !ReturnToMainMenu();
        case GAMEMESSAGE_CLOSE:
            CloseClosableWindows();
            break;
        case GAMEMESSAGE_SPAWN_ENCOUNTER:
            HandleSpawnEncounter(message);
            break;
        case GAMEMESSAGE_REST:
            HandleRest(message);
            break;
        case GAMEMESSAGE_FIGHT_COMMAND:
            HandleFightCommand(message);
            break;
        case GAMEMESSAGE_TREASURE:
            HandleTreasure(message);
            break;
        case GAMEMESSAGE_SHOW_TEXT:
            // A refusal that concerns a character played on another machine is dropped here,
            // before any text is built.
            if (IsNoticeForAnotherMachine(message)) break;
            // A p2 of 0 means that no actor is named. It becomes -1 because ShowFloatingText looks
            // up an actor for any id from 0 upwards.
            ShowFloatingText(message.p1, message.p2 == 0 ? -1 : message.p2, message.p3, message.p4, message.p5,
                             message.p6, message.p7);
            break;
        case GAMEMESSAGE_NETGAME_RUNNING:
            // Undoes what GAMEMESSAGE_PAUSE_NOTICE set on a client. Resume runs on every machine,
            // client or not.
            if (IsClientMachine()) GetGameState()->waitingForServer = 0;
            Resume();
            break;
        case GAMEMESSAGE_PAUSE_NOTICE:
            if (IsClientMachine()) {
                char text[NOTICE_SIZE] = {};
                GetString(STRING_WAITING_FOR_SERVER, text, NOTICE_SIZE);
                ShowWhiteLine(text, PAUSE_NOTICE_TIME);
                // Only a client shows the notice and sets this flag; the Pause below applies to
                // every machine that gets the message.
                GetGameState()->waitingForServer = 1;
            }
            Pause();
            break;
        case GAMEMESSAGE_CHECK_LEVEL_UP:
            HandleCheckLevelUp(message);
            break;
        case GAMEMESSAGE_PARTY_PANEL_UPDATE:
            HandlePartyPanelUpdate(message);
            break;
        case GAMEMESSAGE_REMOVE_THING:
            HandleRemoveThing(message);
            break;
        default:
            break;
    }
    return true;
}

void CGame::HandleCameraFocus(const sGameMessage& message) {
    CCameraman* cameraman = world_ ? world_->GetCameraman() : nullptr;
    if (cameraman == nullptr) return;
    Vector3 point(static_cast<float>(message.p1), static_cast<float>(message.p2), static_cast<float>(message.p3));
    // A p4 other than 0 asks for small moves to be skipped. With the focus at (0, 0, 0), a request
    // for (300, 100, 0) is about 316 away and is ignored, while (300, 200, 0) is about 360.6 away
    // and moves the camera. With p4 at 0 the camera moves whatever the distance.
    if (message.p4 != 0 && Distance3D(point, cameraman->focus) < FOCUS_NEAR) return;
    cameraman->SetGoal(point);
    cameraman->SetFocus(point);
}

// The character concerned is the sender of the message, not a parameter. A p2 other than 0 is a
// join; otherwise it is a departure, and then a p1 other than 0 means that the registry's focus
// thing takes the place of the one who leaves.
void CGame::HandlePartyChanged(const sGameMessage& message) {
    if (!world_ || !gameMaster_) return;
    cActorList& registry = world_->GetActorList();
    cRenderedThing* subject = registry.FindById(static_cast<uint32_t>(message.senderId));
    if (subject == nullptr) return;
    // Another machine speaks only for the characters it drives.
    if (!gameMaster_->SenderControls(message, message.senderId)) {
        DebugLog("CGame::HandleMessage : (WARNING) : party change for %d from player %d dropped.\n", message.senderId,
                 message.owner);
        return;
    }
    // Party membership is only ever about characters and creatures; a copy
    // from another machine naming anything else is dropped.
    if (IsNetworkGame() && subject->thingType != THING_TYPE_PLAYER_CHARACTER &&
        subject->thingType != THING_TYPE_CREATURE) {
        DebugLog("CGame::HandleMessage : (WARNING) : party change for thing %d of type %d dropped.\n", message.senderId,
                 subject->thingType);
        return;
    }
    auto* member = dynamic_cast<cActor*>(subject);
    auto* character = dynamic_cast<CPlayerCharacter*>(subject);
    // A join ends here. On the machine that controls the character this does nothing, because
    // AddToParty already ran there when the join was decided, as in ExplorationPick, which then
    // posts this message for the others.
    if (message.p2 != 0) {
        // The machine that controls the character added it when it decided
        // the join.
        if (subject->localControl == 0) AddToParty(message.senderId, false);
        return;
    }
    const int32_t subjectId = message.senderId;
    // Everything below depends on the party giving up the member. When it does not, the actor is
    // marked as a member and the tint, the group and the panel stay as they are.
    if (!gameMaster_->GetParty().RemovePartyMember(subjectId)) {
        if (member != nullptr) member->inParty = 1;
        if (message.p1 != 0 && character != nullptr) character->levelBinding = -1;
        return;
    }
    if (member != nullptr) member->inParty = 0;
    // White at full strength replaces the member's tint, and SaveTint follows so that the saved
    // tint is the new one.
    subject->tint = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    subject->SaveTint();
    world_->GetGroup().RemoveMember(subjectId);
    // The panel is reopened after the party and the group have both lost the member, so it does
    // not start from the old membership.
    if (partyPanel_) {
        partyPanel_->Deactivate();
        partyPanel_->Activate();
    }
    if (message.p1 != 0) {
        if (auto* animating = dynamic_cast<cAnimatingThing*>(subject); animating != nullptr && animating->figure) {
            animating->figure->StartAnimation(DEPARTURE_ANIMATION, false, false, 200.0f, 1000.0f, 1.0f);
            animating->figure->ToggleActive();
        }
        // The focus thing holds the replacement's id at this point. It must be read before
        // SetFocusThing puts the departing character in the same slot, or the id of the
        // replacement would be lost.
        const int32_t replacementId = registry.GetFocusThingId();
        registry.SetFocusThing(subjectId);
        if (cRenderedThing* replacement = registry.FindById(static_cast<uint32_t>(replacementId))) {
            // The binding is cleared before the replacement joins. A replacement that is not a
            // CPlayerCharacter skips this line but is still handed to AddToParty.
            if (auto* joiner = dynamic_cast<CPlayerCharacter*>(replacement)) joiner->levelBinding = -1;
            AddToParty(replacementId, false);
        }
    }
    // The selection moves on before the subject may be deleted from the registry below.
    SelectFirstControlledMember();
    // This stays the last step because subject is used up to here. With the limit at -9, a
    // character at -9 hit points stays in the world and one at -10 is removed.
    if (HitPointsOf(subject) < DEAD_BELOW) registry.Remove(static_cast<uint32_t>(subjectId), true);
}

// Needs world_, and in a network game gameMaster_ as well; HandlePartyChanged checks both before
// it calls.
void CGame::SelectFirstControlledMember() {
    cActorList& registry = world_->GetActorList();
    // Outside a network game the group leader is selected, without a look at who controls it.
    if (!IsNetworkGame()) {
        registry.SelectById(world_->GetGroup().GetLeaderId());
        return;
    }
    CParty& party = gameMaster_->GetParty();
    for (int index = 0; index < party.GetMemberCount(); ++index) {
        const cRenderedThing* member = registry.FindById(static_cast<uint32_t>(party.GetMember(index)));
        // The first match in party order wins. Empty slots and members driven elsewhere are passed
        // over, and when no member is controlled here the selection stays as it was.
        if (member != nullptr && member->localControl != 0) {
            registry.SelectById(party.GetMember(index));
            return;
        }
    }
}

// Tears the running game down and brings the main menu back. Returns true when that was done,
// which ends the message drain, and false when there is no game state or a network return is
// already under way.
bool CGame::ReturnToMainMenu() {
    sGameState* state = GetGameState();
    if (state == nullptr) return false;
    if (IsNetworkGame()) {
        // The guard lets one return run at a time in a network game. It is set before the teardown
        // and cleared at the very end, so a second request that arrives in between is refused.
        if (state->mainMenuReturnGuard != 0) return false;
        state->mainMenuReturnGuard = 1;
    }
    state->combatState = COMBAT_STATE_NONE;
    if (initiativeStrip_) initiativeStrip_->Deactivate();
    talkWindow_.reset();
    // The game state keeps raw pointers to windows that this object owns. Each one is cleared
    // along with its window, so that nothing reaches a destroyed window through the state.
    state->talkWindow = nullptr;
    characterSheet_.reset();
    tradeWindow_.reset();
    partyPanel_.reset();
    state->partyPanel = nullptr;
    gameBar_.reset();
    state->gameBar = nullptr;
    hotKeyScreen_.reset();
    if (levelUpScreen_) levelUpScreen_->Deactivate();
    if (automap_) automap_->Deactivate();
    if (gameMaster_) gameMaster_->Clear();
    if (cacheWorld_) cacheWorld_->Release();
    if (world_) world_->Release();
    // The && chain runs in order and stops at the first failure: if world_ cannot be initialised,
    // the cache world is not initialised either. A failure is logged and the return to the menu
    // still goes on.
    const bool worldsReady = world_ && world_->Init() && cacheWorld_ && cacheWorld_->Init();
    if (!worldsReady) DebugLog("ERROR: could not re-init world and cache-world on exit.\n");
    state->gameFlags.reset();
    FreeDialogues();
    if (automap_) automap_->Release();
    // The automap is replaced, not just closed. The shared pointer in the game state must follow
    // at once, since the assignment destroys the old object.
    automap_ = std::make_unique<CMappingModeInterface>();
    state->automap = automap_.get();
    if (cInterfaceManager* interface = Interface()) interface->RemoveMessagePanel();
    if (CSystem* system = GetSystem()) system->StopNetwork();
    // A set freshMainMenu_ throws the existing menu away, so that the branch below builds a new
    // one and starts its music. Otherwise a menu that is still there is only brightened again. The
    // flag counts for one return.
    if (freshMainMenu_ != 0) mainMenu_.reset();
    freshMainMenu_ = 0;
    if (!mainMenu_) {
        mainMenu_ = std::make_unique<CMainMenuInterface>();
        mainMenu_->Activate();
        mainMenu_->PlayMusic();
    } else {
        mainMenu_->SetDimmed(false);
    }
    // -1 means that no notice waits. The number is reset after it is shown, so a notice appears
    // once. mainMenu_ exists here in either case, because the branch above creates it when it is
    // missing.
    if (mainMenuNotice_ != -1) {
        char text[NOTICE_SIZE] = {};
        GetString(mainMenuNotice_, text, NOTICE_SIZE);
        mainMenu_->ShowNotice(text);
        mainMenuNotice_ = -1;
    }
    // The queue is emptied after the teardown, so messages posted by the steps above are discarded
    // too and cannot reach the next game.
    if (cMessageManager* queue = GetMessageManager()) queue->Clear();
    GetObjectStateManager().Reset();
    state->mainMenuReturnGuard = 0;
    state->gameStartKind = 0;
    return true;
}

// Destroys these windows, and does nothing for one that is not open. The talk window, the game bar
// and the party panel are left alone.
void CGame::CloseClosableWindows() {
    characterSheet_.reset();
    tradeWindow_.reset();
    debugConsole_.reset();
    levelSelect_.reset();
    hotKeyScreen_.reset();
}

// Acts on a client machine only; on any other machine the message is ignored.
void CGame::HandleSpawnEncounter(const sGameMessage& message) {
    if (!IsClientMachine() || !gameMaster_) return;
    gameMaster_->SpawnEncounter(message);
}

void CGame::HandleCheckLevelUp(const sGameMessage& message) {
    if (!world_) return;
    cRenderedThing* thing = world_->GetActorList().FindById(static_cast<uint32_t>(message.p1));
    if (thing == nullptr) return;
    // Control is set in both directions: a p2 of 1 grants it and any other value takes it away.
    // RefreshLevelUp has to come after this, because it decides by the new value.
    thing->localControl = message.p2 == 1 ? 1 : 0;
    RefreshLevelUp(*thing);
}

void CGame::HandlePartyPanelUpdate(const sGameMessage& message) {
    cRenderedThing* thing = world_ ? world_->GetActorList().FindById(static_cast<uint32_t>(message.p1)) : nullptr;
    if (thing != nullptr) {
        // Unlike HandleCheckLevelUp, this can grant control but never takes it away: a thing
        // already controlled here keeps its value whatever p2 says.
        if (thing->localControl == 0) thing->localControl = message.p2 == 1 ? 1 : 0;
        localControl_ = thing->localControl;
        RefreshLevelUp(*thing);
    }
    if (IsNetworkGame() && partyPanel_) {
        // When the thing was not found, localControl_ still holds the value of an earlier message,
        // and the lock follows that.
        partyPanel_->SetSliderLocked(localControl_ == 0);
        if (thing != nullptr) partyPanel_->SetLeader(static_cast<int32_t>(thing->id));
    }
}

void CGame::HandleRemoveThing(const sGameMessage& message) {
    if (!world_) return;
    // Another machine removes only the treasure piles it emptied.
    if (gameMaster_ && !gameMaster_->MayRemove(message)) {
        DebugLog("CGame::HandleMessage : (WARNING) : removal of thing %d from player %d dropped.\n", message.p1,
                 message.owner);
        return;
    }
    cActorList& registry = world_->GetActorList();
    // Outside a network game p1 names the thing directly, and a thing of any type may be removed.
    if (!IsNetworkGame()) {
        if (cRenderedThing* thing = registry.FindById(static_cast<uint32_t>(message.p1))) RemoveFromWorld(*thing);
        return;
    }
    // Other machines may only take piles and loose items out of the world:
    // an item somebody carries stays with its carrier.
    const auto removable = [](const cRenderedThing* candidate) {
        return candidate->thingType == THING_TYPE_TREASURE ||
               (candidate->thingType == THING_TYPE_EQUIPMENT && candidate->GetOwnerId() == -1);
    };
    // The target is looked up from the whole message, not from p1 alone, and its type is then
    // checked before anything is removed.
    cRenderedThing* thing = CGameMaster::FindRemovalTarget(registry, message);
    if (thing == nullptr) return;
    if (!removable(thing)) {
        DebugLog("CGame::HandleMessage : (WARNING) : removal of thing %u of type %d dropped.\n", thing->id,
                 thing->thingType);
        return;
    }
    RemoveFromWorld(*thing);
}

// Expects a thing that is still in the registry and a valid world_. Callers should not touch the
// thing afterwards.
void CGame::RemoveFromWorld(cRenderedThing& thing) {
    cActorList& registry = world_->GetActorList();
    // An item leaves its carrier's inventory or its pile before it goes, so
    // that nothing keeps pointing at it.
    if (thing.thingType == THING_TYPE_EQUIPMENT && thing.GetOwnerId() != -1) {
        // The id is taken once up front, in the signed form that the carrier's methods expect. The
        // carrier may be an actor or a treasure pile; if it is neither, or is gone, only the owner
        // id is cleared.
        const auto itemId = static_cast<int32_t>(thing.id);
        cRenderedThing* carrier = registry.FindById(static_cast<uint32_t>(thing.GetOwnerId()));
        if (auto* actor = dynamic_cast<CBrelActor*>(carrier)) {
            actor->RemoveInventoryItem(itemId);
        } else if (auto* pile = dynamic_cast<CTreasure*>(carrier)) {
            pile->RemoveItem(itemId);
        }
        thing.SetOwnerId(-1);
    }
    registry.Remove(thing.id, true);
}

// True only when all of this holds: a network game, a text from the game master, a combat refusal,
// and a character that is found here but controlled elsewhere. In any doubt the notice is shown.
bool CGame::IsNoticeForAnotherMachine(const sGameMessage& message) const {
    if (!IsNetworkGame() || message.senderType != ADDRESS_GAME_MASTER || !IsCombatRefusalText(message.p1) || !world_) {
        return false;
    }
    // When the message names no character, the refusal is taken to concern the one whose turn it
    // is.
    const int32_t memberId = message.p2 > 0 ? message.p2 : turnMirror_.currentCombatant;
    const cRenderedThing* member =
        memberId > 0 ? world_->GetActorList().FindById(static_cast<uint32_t>(memberId)) : nullptr;
    return member != nullptr && member->localControl == 0;
}

// The meaning of a3 depends on the text: an item number for texts 732 and 282, otherwise the first
// number to print. a4 is the display time, which is why the number lists below go from a3 to a5.
// An actorId of -1 shows the text without a name.
void CGame::ShowFloatingText(int32_t textNumber, int32_t actorId, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                             int32_t a7) {
    char text[NOTICE_SIZE] = {};
    GetString(textNumber, text, NOTICE_SIZE);
    char body[NOTICE_SIZE] = {};
    bool namesItem = false;
    if (textNumber == STRING_ITEM_FOUND || textNumber == STRING_ITEM_TAKEN) {
        const char* itemName = ItemNameByNumber(a3);
        // An item number without a record shows nothing at all, rather than a sentence that lacks
        // its subject.
        if (itemName == nullptr) return;
        std::snprintf(body, sizeof body, "%s%s", itemName, text);
        namesItem = true;
    } else if (a3 > 0) {
        const sGameState* state = GetGameState();
        // Texts with a number appear only while the showRolls option is on. An a3 of 0 or less
        // takes the last branch, which shows the text as it is, whatever the option says.
        if (state == nullptr || state->showRolls == 0) return;
        if (textNumber == STRING_THREE_NUMBERS) {
            const int32_t values[] = {a3, a5, a6};
            FormatIntegers(body, sizeof body, text, values);
        } else if (textNumber == STRING_FOUR_NUMBERS_A || textNumber == STRING_FOUR_NUMBERS_B) {
            const int32_t values[] = {a3, a5, a6, a7};
            FormatIntegers(body, sizeof body, text, values);
        } else {
            const int32_t values[] = {a3};
            FormatIntegers(body, sizeof body, text, values);
        }
    } else {
        // The text is passed as an argument and not as the format, so a percent sign in it is
        // printed and not interpreted.
        std::snprintf(body, sizeof body, "%s", text);
    }
    const cRenderedThing* actor =
        actorId >= 0 && world_ ? world_->GetActorList().FindById(static_cast<uint32_t>(actorId)) : nullptr;
    if (textNumber == STRING_OWN_CHARACTER_ONLY && IsNetworkGame() && (actor == nullptr || actor->localControl == 0)) {
        return;
    }
    // Twice the size, because an actor's name and a space may go in front of a full body.
    char line[NOTICE_SIZE * 2];
    // Texts that begin with an item's name get no character name in front.
    if (actor != nullptr && !namesItem) {
        std::snprintf(line, sizeof line, "%s %s", actor->name.c_str(), body);
    } else {
        std::snprintf(line, sizeof line, "%s", body);
    }
    ShowWhiteLine(line, a4 == 0 ? DEFAULT_NOTICE_TIME : static_cast<float>(a4));
}

void CGame::FreeDialogues() {
    // Marks the dialogues as gone, then clears the interpreter and the variable tables before the
    // dialogues themselves are freed.
    dialoguesNeedLoading_ = 1;
    ResetDirectiveInterpreter();
    Free_Variable_Tables();
    for (int table = 0; table < DIALOGUE_NAME_TABLE_COUNT; ++table) GetDialogueNameTable(table).reset();
    Free_All_Dialogues();
}

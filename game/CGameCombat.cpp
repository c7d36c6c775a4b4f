// The combat commands the combat session sends to the game object
// (GAMEMESSAGE_FIGHT_COMMAND sub-codes 0 to 8): combat start and end with the
// defeat sequence, the initiative strip and list, actors taken out of the
// world, finished encounters and the network turn mirror.
#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/CD3DRenderer.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "ui/cMovie.h"
#include "gamemaster/CCombatSession.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/cServerObject.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/sEncounterRecord.h"

namespace {

// Operation codes that HandleInitiative reads from p2. They decide what p3 means: a strip place or
// -1 for INITIATIVE_ADD, the turn to set or -1 for INITIATIVE_HIGHLIGHT, and an actor id for
// INITIATIVE_LIST_ONLY.
enum InitiativeOperation : int32_t {
    INITIATIVE_ADD = 0,
    INITIATIVE_HIGHLIGHT = 1,
    INITIATIVE_LIST_ONLY = 2,
};
constexpr uint32_t DEFEAT_FADE_MS = 1000;
constexpr const char* DEFEAT_FLAG = "CPC1001";
constexpr int32_t DEFEAT_FLAG_KIND = 2;
constexpr int32_t DEFEAT_FLAG_VALUE = 2;

// Queues a message from the game object that carries a single parameter, with the others sent as
// zero. Without a message manager the message is dropped silently, so callers get no sign that it
// was not sent.
void Post(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GAME, 0, recipientType, recipientId, code, p1, 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0,
                           0);
    }
}

}  // namespace

// The combat state decides before the stored count does: outside COMBAT_STATE_COMBAT the answer is
// 0, even if the list already holds entries.
int32_t CGame::GetInitiativeCount() const {
    const sGameState* state = GetGameState();
    return state != nullptr && state->combatState == COMBAT_STATE_COMBAT ? initiativeCount_ : 0;
}

// Valid positions run from 0 to initiativeCount_ - 1. Any other position gives -1, and so does a
// call outside combat.
int32_t CGame::GetInitiativeActor(int32_t position) const {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->combatState != COMBAT_STATE_COMBAT) return -1;
    if (position < 0 || position >= initiativeCount_) return -1;
    return initiativeIds_[static_cast<size_t>(position)];
}

void CGame::HandleFightCommand(const sGameMessage& message) {
    switch (message.p1) {
        case FIGHT_COMBAT_STARTS:
            StartCombatScreen(message.p2);
            break;
        case FIGHT_INITIATIVE_STRIP:
            HandleInitiative(message);
            break;
        case FIGHT_COMBAT_ENDED:
            EndCombatScreen(message.p2 != 0);
            break;
        case FIGHT_COMBATANT_REMOVED:
            AddCombatant(message.p2);
            break;
        case FIGHT_ENCOUNTER_FLAG:
            FinishEncounter(message.p2, message.p3, message.p4);
            break;
        case FIGHT_TURN_STATE:
            turnMirror_.actionsUsed = message.p2;
            turnMirror_.attacksThisTurn = message.p3;
            turnMirror_.distanceMoved = message.p4;
            // Keeps the low 16 bits, so 0x10020 is stored as 0x20. The cursor's attack rules test
            // bit 0x20 of this field.
            turnMirror_.combatantFlags = message.p5 & 0xFFFF;
            break;
        case FIGHT_ACTION_BUDGET:
            turnMirror_.actionBudget = message.p2;
            break;
        case FIGHT_CURRENT_COMBATANT:
            turnMirror_.currentCombatant = message.p2;
            break;
        default:
            break;
    }
}

// Puts the game into combat. The current combatant becomes -1, for nobody, and the action and
// attack counts go back to 0, so that what was spent in the last fight does not count until the
// session sends new values through HandleFightCommand.
void CGame::StartCombatScreen(int32_t musicTrack) {
    turnMirror_.currentCombatant = -1;
    turnMirror_.actionsUsed = 0;
    turnMirror_.actionBudget = 0;
    turnMirror_.attacksThisTurn = 0;
    if (sGameState* state = GetGameState()) state->combatState = COMBAT_STATE_COMBAT;
    if (characterSheet_) characterSheet_->Deactivate();
    // The flag is set just when combat itself shuts an open trade window, which tells this case
    // apart from a window that was already closed.
    if (tradeWindow_ && tradeWindow_->IsOpen()) {
        tradeWindow_->Deactivate();
        tradeClosedByCombat_ = 1;
    }
    Post(ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, CCameraman::MODE_COMBAT);
    // Actors still held from an earlier fight are dropped here; otherwise BringCombatantsBack
    // would put them into the world at the end of this one.
    heldCombatants_.Clear();
    Post(ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, 0);
    if (world_) world_->GetLevel().PlayCombatMusic(musicTrack);
}

// Clears a finished strip before a new one is built. With 5 combatants announced and 5 slots
// filled, the next entry finds 5 == 5 with the flag set and empties strip and list. The flag then
// drops to 0, so the following entries add up without another reset until it is set again. The
// strip must already exist, which HandleInitiative sees to.
void CGame::ResetFullInitiativeStrip() {
    if (initiativeStrip_->slotCount == initiativeStrip_->expectedCount && initiativeComplete_ != 0) {
        initiativeStrip_->Deactivate();
        initiativeCount_ = 0;
        initiativeComplete_ = 0;
    }
}

// Adds the actor behind the last entry. The count must not pass MAX_INITIATIVE, the bound for
// writes to initiativeIds_; an actor beyond it is logged and left out, and the earlier entries
// stay.
void CGame::AppendInitiative(int32_t actorId) {
    if (initiativeCount_ >= MAX_INITIATIVE) {
        DebugLog("CGame::HandleMessage : (ERROR) : initiative list full, actor %d dropped.\n", actorId);
        return;
    }
    initiativeIds_[static_cast<size_t>(initiativeCount_++)] = actorId;
}

void CGame::HandleInitiative(const sGameMessage& message) {
    if (!initiativeStrip_) initiativeStrip_ = std::make_unique<CInitiativeInterface>();
    CInitiativeInterface& strip = *initiativeStrip_;
    switch (message.p2) {
        case INITIATIVE_ADD:
            ResetFullInitiativeStrip();
            // Place -1 is no combatant but the marker that announces in p4 how many there are. It
            // moves the turn to the first slot and sets the flag that ResetFullInitiativeStrip
            // needs.
            if (message.p3 == -1) {
                strip.current = 0;
                strip.expectedCount = message.p4;
                initiativeComplete_ = 1;
                strip.ActivateTabs();
                return;
            }
            // The place is used as an index into combatantIds, so it is checked first. A bad place
            // keeps the entry out of both strip and list, because AppendInitiative comes after
            // this return.
            if (message.p3 < 0 || message.p3 >= CInitiativeInterface::SLOTS) {
                DebugLog("CGame::HandleMessage : (ERROR) : initiative place %d dropped.\n", message.p3);
                return;
            }
            // The strip stores p4 under the given place, while the list below takes p6 in order of
            // arrival.
            strip.combatantIds[static_cast<size_t>(message.p3)] = message.p4;
            strip.Activate(message.p3, static_cast<uint32_t>(message.p5));
            AppendInitiative(message.p6);
            strip.ActivateTabs();
            return;
        case INITIATIVE_HIGHLIGHT:
            if (message.p3 == -1) {
                strip.NextTurn();
            } else {
                strip.SetTurn(message.p3);
            }
            return;
        case INITIATIVE_LIST_ONLY:
            ResetFullInitiativeStrip();
            AppendInitiative(message.p3);
            return;
        default:
            return;
    }
}

// Leaves combat for victory and defeat alike. The order matters: held actors must be back in the
// registry before SelectAfterCombat looks up its choice there. After a defeat they are dropped
// instead of restored.
void CGame::EndCombatScreen(bool defeated) {
    Post(ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, CCameraman::MODE_PARTY);
    sGameState* state = GetGameState();
    if (state != nullptr) state->combatState = COMBAT_STATE_NONE;
    initiativeCount_ = 0;
    initiativeComplete_ = 1;
    turnMirror_.currentCombatant = -1;
    if (initiativeStrip_) initiativeStrip_->Deactivate();
    if (world_) world_->GetLevel().StopCombatMusic();
    // Read before PlayDefeat, which can end the session or stop the network; the selection below
    // still has to follow the kind of game the fight was played in.
    const bool network = IsNetworkGame();
    if (defeated) {
        PlayDefeat(network);
        heldCombatants_.Clear();
    } else {
        BringCombatantsBack();
    }
    SelectAfterCombat(network);
    if (world_) world_->GetGroup().SetActiveWithFormation(true);
}

// Blocks until the defeat movie has ended. The loop updates the movie and presents the frames
// itself, since the caller does not go on before this returns. The network is shut down and the
// close message posted after the movie is gone.
void CGame::PlayDefeat(bool network) {
    CSystem* system = GetSystem();
    if (system != nullptr && system->renderer) system->renderer->FadeDownFront(DEFEAT_FADE_MS);
    if (system != nullptr && system->soundSystem) {
        system->soundSystem->StopAll();
        system->soundSystem->UpdateAll();
    }
    // A network game gets death.bik whatever the flag says. Otherwise that movie needs the flag to
    // have the value 2; any other value, or no game master, gives movie011.bik.
    const bool flagged = gameMaster_ && gameMaster_->GetGameFlag(DEFEAT_FLAG, DEFEAT_FLAG_KIND) == DEFEAT_FLAG_VALUE;
    PlayMovie(network || flagged ? "death.bik" : "movie011.bik");
    while (movie_->IsPlaying()) {
        movie_->Update();
        if (system != nullptr && system->display) system->display->PresentFrame();
    }
    movie_->Close();
    movie_.reset();
    if (network && system != nullptr) {
        // The server ends the session for the game it hosts, while a client just stops its own
        // network.
        if (system->IsServer()) {
            if (auto* server = dynamic_cast<cServerObject*>(system->networkObject.get())) server->EndSession();
        } else {
            system->StopNetwork();
        }
    }
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GAME, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL, 0, 0, 0, 0, 0, 0, 0, true, 0, 0, 0,
                           0, 0);
    }
}

void CGame::BringCombatantsBack() {
    if (world_) {
        cActorList& registry = world_->GetActorList();
        for (int index = 0; index < heldCombatants_.GetCount(); ++index) {
            const cRenderedThing* held = heldCombatants_.Get(index);
            // Monsters taken out of the fight are gone for good.
            if (held == nullptr || held->thingType == THING_TYPE_MONSTER) continue;
            // The id is copied before Restore, so the message below does not depend on the held
            // pointer still being valid afterwards.
            const int32_t id = static_cast<int32_t>(held->id);
            if (heldCombatants_.Restore(registry, index))
                Post(ADDRESS_THING, id, GAMEMESSAGE_FIGHT_COMMAND, FIGHT_COMBAT_MODE);
        }
    }
    heldCombatants_.Clear();
}

void CGame::SelectAfterCombat(bool network) {
    if (!world_ || !gameMaster_) return;
    cActorList& registry = world_->GetActorList();
    int32_t chosen = world_->GetGroup().GetLeaderId();
    // When this machine does not have control in a network game, the leader is not taken. The
    // search stops at the first party member whose thing is in the registry and is controlled
    // locally.
    if (network && !IsLocalControl()) {
        CParty& party = gameMaster_->GetParty();
        for (int index = 0; index < party.GetMemberCount(); ++index) {
            chosen = party.GetMember(index);
            const cRenderedThing* member = registry.FindById(static_cast<uint32_t>(chosen));
            if (member != nullptr && member->localControl != 0) break;
        }
    }
    if (registry.FindById(static_cast<uint32_t>(chosen)) != nullptr) registry.SelectById(chosen);
}

// Stores the result under the encounter's name as a game flag. The value is narrowed to 8 signed
// bits, so it has to lie between -128 and 127. The engagement is cleared even when no encounter
// data is found and no flag can be set.
void CGame::FinishEncounter(int32_t encounterId, int32_t flagKind, int32_t flagValue) {
    CMarkerManager* markers = world_ ? world_->GetMarkerManager() : nullptr;
    sEncounterRecord record;
    if (markers != nullptr && gameMaster_ && markers->GetEncounterData(encounterId, record)) {
        gameMaster_->SetGameFlag(record.GetName().c_str(), flagKind, static_cast<int8_t>(flagValue));
    }
    if (gameMaster_) gameMaster_->ClearEngagement(encounterId);
}

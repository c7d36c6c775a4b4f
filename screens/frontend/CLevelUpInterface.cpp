/*
 * Leads one character through a level-up as a chain of pop-ups joined by messages. Activate stops
 * play, freezes the party and opens the class pop-up. Update then reads the accept messages,
 * stores each choice in chosenClass or chosenAbility and opens the next step, skipping steps the
 * level does not call for. The last step posts the stored choices to the character, so nothing
 * about the character's class or ability changes here. Deactivate undoes what Activate set up, and
 * the active flag lets both be called at any time.
 */
#include "screens/frontend/CLevelUpInterface.h"

#include <random>
#include <string>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "screens/frontend/ActorBusy.h"
#include "screens/frontend/CAbilityPopInterface.h"
#include "screens/frontend/CClassPopInterface.h"
#include "screens/frontend/CNewSpellsInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CTalkInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr const char* OWNER = "CLevelUpInterface";
constexpr int32_t EXPERIENCE_PACKET = 33;
constexpr int32_t FROZEN_STATE = 2;
// Every fourth character level raises an ability.
constexpr int32_t ABILITY_LEVEL_STEP = 4;
// The level-0 arcane spells that come with a first class-3 level.
constexpr int32_t LEVEL_ZERO_SPELLS[6] = {0, 1, 2, 3, 4, -1};

bool IsNetworkGame() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->networkGame != 0;
}

cNetworkSession* Session() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetNetworkSession() : nullptr;
}

// The packet's body is two decimal numbers with a blank between them and no terminating zero: 12
// and 3000 give the seven bytes "12 3000". Without a session nothing is sent.
void SendPacket(int32_t kind, int32_t first, int32_t second) {
    cNetworkSession* session = Session();
    if (session == nullptr) return;
    const std::string text = std::to_string(first) + " " + std::to_string(second);
    session->Send(kind, 0, -1, text.data(), static_cast<uint32_t>(text.size()));
}

// Null before a world is loaded, so callers have to test the result.
cActorList* CurrentThings() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr ? &state->world->GetActorList() : nullptr;
}

// Which fanfare plays: either, evenly.
int32_t PickFanfare() {
    // Seeded once, at the first call. The low bit of each draw gives 0 or 1, which is used
    // directly as an index into fanfares.
    static std::minstd_rand generator(GetSystemTime());
    return static_cast<int32_t>(generator() & 1u);
}

}  // namespace

// Defined here and not in the header because the unique_ptr members point to classes the header
// only declares; this is where those types are complete.
CLevelUpInterface::CLevelUpInterface() = default;

// The package outlives each closing of the screen and is given up only here. Deactivate does
// nothing if the screen was already closed.
CLevelUpInterface::~CLevelUpInterface() {
    if (soundPackage != nullptr) {
        cSystemServices* services = GetSystemServices();
        cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
        if (sound != nullptr) soundPackage = sound->DestroyPackage(soundPackage);
    }
    Deactivate();
}

bool CLevelUpInterface::Activate(CPlayerCharacter* who) {
    if (active != 0 || who == nullptr) return false;
    cInterfaceManager* interface = ScreenInterface();
    if (interface != nullptr) {
        // The result is the id of the thing that owns the open menu; -1 means that no menu is
        // open.
        const int32_t menuOwner = interface->FindOpenMenu();
        cActorList* things = CurrentThings();
        if (menuOwner != -1 && things != nullptr) {
            if (cRenderedThing* owner = things->FindById(static_cast<ThingId>(menuOwner))) owner->HideInfoBubble();
        }
    }
    // This refusal comes before active is set, so there is nothing for Deactivate to undo.
    if (IsNetworkGame() && GetFrontEndHost().IsPauseNoticeShown()) return false;
    active = 1;
    character = who;
    ShowTalkWindow(false);
    // Made at the first opening and kept for later ones, so the two sounds are added once and
    // their slots in fanfares stay valid. Without a sound system the screen opens silently and
    // tries again next time.
    if (soundPackage == nullptr) {
        cSystemServices* services = GetSystemServices();
        cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
        if (sound != nullptr) soundPackage = sound->CreatePackage();
        if (soundPackage != nullptr) {
            fanfares[0] = soundPackage->AddSound("levelup1.wav", SOUND_KIND_2D, SOUND_CHANNEL_MUSIC, 0, 0, 100, 64,
                                                 0.0f, 0.0f, 0.0f, 600.0f, 0);
            fanfares[1] = soundPackage->AddSound("levelup2.wav", SOUND_KIND_2D, SOUND_CHANNEL_MUSIC, 0, 0, 100, 64,
                                                 0.0f, 0.0f, 0.0f, 600.0f, 0);
        }
    }
    if (soundPackage != nullptr) soundPackage->Play(fanfares[PickFanfare()]);
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    // The frame of play last drawn stays behind the pop-ups.
    capture.Take(OWNER, false);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_FRONT_END;
    GetFrontEndHost().Pause();
    FreezeParty(true);
    // The pop-ups are made anew at each opening, but only the class pop-up is activated; the other
    // two wait for their turn in Update. An ability choice of -1 is what gets posted when the
    // level raises none.
    classPopup = std::make_unique<CClassPopInterface>();
    classPopup->Activate(character);
    chosenClass = -1;
    abilityPopup = std::make_unique<CAbilityPopInterface>();
    chosenAbility = -1;
    newSpells = std::make_unique<CNewSpellsInterface>();
    return true;
}

// Walks the whole actor list and acts on the player characters in it, whoever controls them.
// Activate and Deactivate call it as a pair.
void CLevelUpInterface::FreezeParty(bool frozen) {
    cActorList* things = CurrentThings();
    if (things == nullptr) return;
    for (cRenderedThing* thing = things->GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->thingType != THING_TYPE_PLAYER_CHARACTER) continue;
        auto* pc = dynamic_cast<CPlayerCharacter*>(thing);
        if (pc == nullptr) continue;
        if (frozen) {
            if (pc->figure) pc->figure->SetRootMotion(false);
            pc->StopMoving();
            pc->SetState(FROZEN_STATE, false);
            // The qualified call runs the base class's update itself, passing by any override, and
            // with zero seconds no time goes by for the character.
            pc->cAnimatingThing::Update(0.0f);
        } else {
            // Its walks carry it again.
            if (pc->figure) pc->figure->SetRootMotion(true);
            pc->RestoreAfterScreen();
        }
        // Limited to characters controlled on this machine, so that it does not report on those
        // another machine controls.
        if (pc->localControl != 0) SendActorBusy(static_cast<int32_t>(pc->id), frozen);
    }
}

// Posts from this screen's address to the character, with the character's id as the target. Unused
// parameters are passed as 0.
void CLevelUpInterface::PostChoices(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5,
                                    int32_t p6) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr || character == nullptr) return;
    queue->PostMessage(ADDRESS_LEVEL_UP, ADDRESS_ID, ADDRESS_THING, static_cast<int32_t>(character->id), code, p1, p2,
                       p3, p4, p5, p6, 0, false, 0, 0, 0, 0, -1);
}

void CLevelUpInterface::GoOnToSpells() {
    // The new level has not been given to the character yet, hence the + 1: with two levels in the
    // class, the spells are asked for level 3. When Start returns true the chain goes on with the
    // spell pop-up's accept; otherwise the choices are posted now and the screen closes.
    if (chosenClass == ARCANE_LEARNING_CLASS && newSpells &&
        newSpells->Start(character, character->GetClassLevel(ARCANE_LEARNING_CLASS) + 1)) {
        return;
    }
    PostChoices(GAMEMESSAGE_LEVEL_UP_CLASS, chosenClass, chosenAbility, 0, 0, 0, 0);
    Deactivate();
}

void CLevelUpInterface::Update() {
    if (active == 0) return;
    const sGameState* state = GetGameState();
    // Tested before the pop-ups run, so no choice is taken in a frame where combat is on.
    if (state != nullptr && state->combatState == COMBAT_STATE_COMBAT) {
        // The choices so far are lost; the character offers the level again
        // after the fight.
        if (character != nullptr) character->canLevelUp = 1;
        ShowTalkWindow(true);
        Deactivate();
        return;
    }
    if (classPopup) classPopup->Update();
    if (abilityPopup) abilityPopup->Update();
    if (newSpells) newSpells->Update();
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // active is tested on each pass because a case below may close the screen and delete the
    // pop-ups; what is left in the queue is then not read.
    while (active != 0 && queue->GetMessage(message, ADDRESS_LEVEL_UP, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        if (message.code != GAMEMESSAGE_ACCEPT) continue;
        // The pop-ups share this screen's address as their target, so the sender's id tells which
        // step was finished.
        switch (message.senderId) {
            case CClassPopInterface::ADDRESS_ID:
                if (classPopup) classPopup->Deactivate();
                chosenClass = message.p1;
                // The level comes from the total experience, not from the class levels. Level 8
                // leaves 0 and opens the ability pop-up; level 9 leaves 1 and goes straight on to
                // the spells.
                if (LevelForExperience(character->experience) % ABILITY_LEVEL_STEP == 0 && abilityPopup) {
                    abilityPopup->character = character;
                    abilityPopup->Activate();
                } else {
                    GoOnToSpells();
                }
                break;
            case CAbilityPopInterface::ADDRESS_ID:
                if (abilityPopup) abilityPopup->Deactivate();
                chosenAbility = message.p1;
                GoOnToSpells();
                break;
            case CNewSpellsInterface::ADDRESS_ID:
                if (newSpells) newSpells->Deactivate();
                // The class is posted before the spells chosen for it. The message was copied out
                // of the queue, so its parameters stay good after the pop-up closes.
                PostChoices(GAMEMESSAGE_LEVEL_UP_CLASS, chosenClass, chosenAbility, 0, 0, 0, 0);
                PostChoices(GAMEMESSAGE_LEVEL_UP_CHOICES, message.p1, message.p2, message.p3, message.p4, message.p5,
                            message.p6);
                // Reads the class level as it was before the level-up just posted, so zero means
                // that this is the character's first level in the class. It relies on that message
                // still waiting to be handled.
                if (character->GetClassLevel(ARCANE_LEARNING_CLASS) == 0) {
                    const int32_t(&s)[6] = LEVEL_ZERO_SPELLS;
                    PostChoices(GAMEMESSAGE_LEVEL_UP_CHOICES, s[0], s[1], s[2], s[3], s[4], s[5]);
                }
                Deactivate();
                break;
            default:
                break;
        }
    }
}

void CLevelUpInterface::Deactivate() {
    if (active == 0) return;
    // Cleared first, so a second call, such as the destructor's, returns at once.
    active = 0;
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
    GetFrontEndHost().Resume();
    // The interface lets go of the off-screen surface before the capture behind it is released
    // below.
    if (cInterfaceManager* interface = ScreenInterface()) interface->SetOffscreenSurface(nullptr);
    FreezeParty(false);
    capture.Release();
    classPopup.reset();
    abilityPopup.reset();
    newSpells.reset();
    ShowTalkWindow(true);
    cSystemServices* services = GetSystemServices();
    // Sent only by a client, never by the host. The character pointer is not cleared on closing,
    // so it can still be read here.
    if (IsNetworkGame() && services != nullptr && services->IsClient() && character != nullptr) {
        SendPacket(EXPERIENCE_PACKET, static_cast<int32_t>(character->id), static_cast<int32_t>(character->experience));
    }
}

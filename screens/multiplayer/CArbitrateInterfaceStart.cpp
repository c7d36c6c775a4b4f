// The lobby's characters and the start of the session: the party and the
// roster loaded when the lobby opens, the choice of a character for a slot
// and its way to the other machines, the host's start of a new or a saved
// game, and a joining machine following the host's start.
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/CharacterInstall.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetPacket.h"
#include "net/session/cNetworkObject.h"
#include "net/session/cServerObject.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterFile.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/LobbyWorld.h"
#include "screens/multiplayer/PrepareRosterCharacter.h"
#include "screens/multiplayer/SessionWork.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"

namespace {

// LoadRoster walks both folders in this order. It reads only names matching "*.pc" and puts the
// folder in front of each, so the trailing slash is needed.
constexpr const char* ROSTER_FOLDER = "./roster/";
constexpr const char* MULTIPLAYER_ROSTER_FOLDER = "./roster/mp/";
constexpr int32_t TEXT_CHARACTER_IN_TWO_SLOTS = 969;
constexpr int32_t TEXT_SAVED_GAME_SENT = 1066;
constexpr int32_t TEXT_SAVED_GAME_CHOSEN = 767;
constexpr float SAVED_GAME_PROGRESS = 0.3f;
// RunLoadStep gives this as the delay of the message it posts, so the message is held back for
// five seconds.
constexpr uint32_t LOAD_DELAY_MS = 5000;
// FinalizeParty numbers the party's items upwards from here, one after another across the slots.
constexpr uint32_t FIRST_EQUIPMENT_ID = 600000001;
// Serves both as the modulus that turns an id into a serial and as the limit on how many ids the
// host tries before it stops looking for a free one.
constexpr uint32_t CHARACTER_SERIALS = 100000000;
constexpr int32_t RANDOM_STRENGTH_BASE = 10;
constexpr int32_t RANDOM_STRENGTH_SPAN = 60;

// The receiver is the game address with id 0, and the six values arrive as p1 to p6. With no
// message manager the message is dropped silently, so callers get no sign that it was not queued.
void Post(int32_t senderType, int32_t senderId, int32_t code, const int32_t (&p)[6], uint32_t delay, bool network) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(senderType, senderId, ADDRESS_GAME, 0, code, p[0], p[1], p[2], p[3], p[4], p[5], delay,
                           network, 0, 0, 0, 0, -1);
    }
}

// The party panel follows the first slot's character.
void ShowLeader(uint32_t id) {
    Post(ADDRESS_NETWORK, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE, {static_cast<int32_t>(id), 0, 0, 0, 0, 0}, 0, true);
}

void ShowFigure(CPlayerCharacter& character) {
    if (character.figure) character.figure->SetVisible(true);
}

}  // namespace

// The sum of levels is used only when at least one character was counted and the sum lies within
// the limits, both ends included. Otherwise the result is drawn from 10 to 69: a draw of 125
// leaves 5 after the modulo 60 and gives 15. The generator is seeded on the first such call, and
// later calls continue its sequence.
int32_t CArbitrateInterface::PartyStrength(int32_t levels, bool anyCharacter) {
    if (anyCharacter && levels >= MIN_PARTY_STRENGTH && levels <= MAX_PARTY_STRENGTH) return levels;
    DebugLog("MARKMAP: WARNING: Party strength calculated out of range: Defaulting to some random strength!\n");
    // Only the host draws it and sends it on, so it takes nothing of the
    // generator the machines share.
    static std::minstd_rand generator(GetSystemTime());
    return RANDOM_STRENGTH_BASE + static_cast<int32_t>(generator() % RANDOM_STRENGTH_SPAN);
}

// The first choice mixes the machine's address into the serial, so the same character picked on
// two machines usually ends up under different ids. For example, id 600 and address 5 give serial
// 605, while a later choice leaves the address out and uses the id's own remainder. The sum is
// unsigned, so it wraps instead of overflowing.
uint32_t CArbitrateInterface::ChosenCharacterId(uint32_t id, uint32_t address, bool firstChoice) {
    const uint32_t serial = firstChoice ? (id + address) % CHARACTER_SERIALS : id % CHARACTER_SERIALS;
    return FIRST_RECEIVED_ID + serial;
}

// The ready-made characters must exist before the loop, which passes each one to PlaceInLobby
// until the index finds none. The roster is loaded last, so characters read from files do not go
// through that loop.
void CArbitrateInterface::MakePartyAndRoster() {
    CWorld* world = LobbyWorld();
    if (world == nullptr) return;
    GetFrontEndHost().PlaceReadyMadeCharacters(*world);
    for (int32_t index = 0; CPlayerCharacter* character = LobbyCharacterAt(index); ++index) PlaceInLobby(*character);
    LoadRoster();
}

// A file that cannot be opened, cannot be read as a character or is refused by the registry is
// skipped, and the loop goes on with the next one.
void CArbitrateInterface::LoadRoster() {
    CWorld* world = LobbyWorld();
    if (world == nullptr) return;
    cActorList& registry = world->GetActorList();
    for (const char* folder : {ROSTER_FOLDER, MULTIPLAYER_ROSTER_FOLDER}) {
        // This compares pointers, not text. It works because the list above holds the very same
        // constant; a folder name built at run time would never match.
        const bool multiplayer = folder == MULTIPLAYER_ROSTER_FOLDER;
        for (const std::string& name : platform::ListFiles(folder, "*.pc")) {
            const std::string path = std::string(folder) + name;
            cFileHandle file;
            if (file.OpenUntrusted(path.c_str(), "rb") != 0) {
                DebugLog("Can't open savefile.\n");
                continue;
            }
            std::unique_ptr<CPlayerCharacter> character = ReadCharacterFile(file, *world);
            file.Close();
            if (!character) continue;
            // The plain pointer is taken before ownership moves to the registry, because the
            // unique_ptr is empty afterwards. It is used only once Add has succeeded.
            CPlayerCharacter* added = character.get();
            if (!registry.Add(std::move(character))) continue;
            PrepareRosterCharacter(*added);
            added->ResetSpellsCast();
            if (multiplayer) added->lobbyMark = 1;
        }
    }
}

// Records the choice in the slot, gives the character an id for the session and passes it on. A
// character already held by another slot brings a chat line but is still accepted. Slots locked by
// LoadChosenGame refuse any choice.
void CArbitrateInterface::ChooseCharacter(int32_t slot, uint32_t characterId) {
    if (slot < 0 || slot >= SLOT_COUNT || characterId == NO_CHARACTER) return;
    sSlot& entry = slots_[static_cast<size_t>(slot)];
    if (entry.locked != 0) return;
    const bool heldElsewhere = HeldByAnotherSlot(slot, characterId);
    if (heldElsewhere) AddChatLine(ScreenText(TEXT_CHARACTER_IN_TWO_SLOTS));
    entry.characterId = characterId;
    refreshRequested_ = 1;
    CPlayerCharacter* character = LobbyCharacter(characterId);
    DebugLog("MPLAYER: slot %d takes the character %s.\n", static_cast<int>(slot + 1),
             character != nullptr ? character->name.c_str() : "that is not here");
    cNetworkObject* session = CurrentSession();
    cActorList* registry = LobbyRegistry();
    // A template, or a character not present on this machine, stays in the slot under its
    // unchanged id, and nothing is sent from here.
    if (character == nullptr || character->isTemplate != 0 || session == nullptr || registry == nullptr) return;
    // This has to be read before the flag is set on the next line, otherwise no choice would ever
    // count as the first.
    const bool firstChoice = character->lobbyFlag == 0 && !heldElsewhere;
    character->lobbyFlag = 1;
    uint32_t id = ChosenCharacterId(characterId, IpTextToAddress(session->GetLocalIpText()), firstChoice);
    if (IsLobbyHost()) {
        // The host knows every character of the session: the new id is
        // taken only when nothing else holds it.
        for (uint32_t tries = 0; id != characterId && tries < CHARACTER_SERIALS; ++tries) {
            // An id is free only when neither a registry object nor another slot uses it. The loop
            // does not run at all when the computed id is the one the character already has.
            if (registry->FindById(id) == nullptr && !HeldByAnotherSlot(slot, id)) break;
            // Tries the next id and goes from the last back to the first, so the search stays
            // within the range for received characters.
            id = id == LAST_RECEIVED_ID ? FIRST_RECEIVED_ID : id + 1;
        }
    }
    character->id = id;
    // Each carried item stores its owner's id, so the items must follow the character's new
    // number.
    for (sInventory* item = character->inventory.get(); item != nullptr; item = item->next.get()) {
        if (item->item != nullptr) item->item->SetOwnerId(static_cast<int32_t>(id));
    }
    // The slot still holds the id from before the renumbering; without this update, a lookup by
    // the slot's id would miss the character.
    entry.characterId = id;
    // A joining machine sends only a short text line with the id, the slot and a zero, and leaves
    // the slot's confirmation to others. Three numbers of at most 11 characters, two spaces, the
    // line feed and the terminator need 37 bytes, so the buffer is large enough.
    if (!IsLobbyHost()) {
        char request[48];
        const int length = std::snprintf(request, sizeof request, "%d %d %d\n", static_cast<int>(id),
                                         static_cast<int>(slot), 0);
        session->Send(NETPACKET_UPLOAD_REQUEST, 0, cNetworkObject::HOST_PLAYER_ID, request,
                      static_cast<uint32_t>(length));
        return;
    }
    // The host's own choice needs no upload: it counts as received from the
    // slot's owner while the host owns the slot.
    if (IsOwnAddress(entry.ownerAddress)) {
        entry.confirmedAddress = entry.ownerAddress;
        entry.confirmedCharacterId = entry.characterId;
    }
    std::vector<uint8_t> payload;
    if (BuildCharacterPayload(*character, slot, payload)) {
        session->Send(NETPACKET_CHARACTER, 0, -1, payload.data(), static_cast<uint32_t>(payload.size()));
    }
    // The slot lines name the new id, so they are sent after the character that carries it.
    SendSlotLines(-1);
}

// Sends the character to the session but leaves out the machine that owns the slot. For a slot of
// this machine the excluded id stays 0. For another owner, -1 means "not found yet" while the
// players are searched by address.
void CArbitrateInterface::SendCharacterToOthers(int32_t slot, CPlayerCharacter& character) {
    cNetworkObject* session = CurrentSession();
    if (session == nullptr) return;
    const sSlot& entry = slots_[static_cast<size_t>(slot)];
    int32_t excluded = 0;
    if (!IsOwnAddress(entry.ownerAddress)) {
        excluded = -1;
        for (int32_t index = 0; index < session->GetPlayerCount() && excluded < 0; ++index) {
            const sNetPlayer* player = session->GetPlayer(index);
            if (SlotText(player->ip) == entry.ownerAddress) excluded = static_cast<int32_t>(player->playerId);
        }
        // The slot's owner has left: nobody needs its character.
        if (excluded < 0) return;
    }
    std::vector<uint8_t> payload;
    if (!BuildCharacterPayload(character, slot, payload)) return;
    session->Send(NETPACKET_CHARACTER, excluded, -1, payload.data(), static_cast<uint32_t>(payload.size()));
}

// Does nothing while a saved game waits to be loaded or the session is not accepting, so a
// repeated start during the wait has no effect. Characters are sent before either start path runs,
// ahead of the packets that announce the game.
void CArbitrateInterface::StartSession() {
    cNetworkObject* session = CurrentSession();
    if (session == nullptr || loadPending_ != 0 || session->GetSessionState() != NETSTATE_ACCEPTING) return;
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const sSlot& entry = slots_[static_cast<size_t>(slot)];
        session->AddActorControl(entry.ownerAddress, static_cast<int32_t>(entry.characterId));
        CPlayerCharacter* character = SlotCharacter(slot);
        if (character == nullptr) continue;
        // FinalizeParty later uses this flag to pick the character selected on this machine, so it
        // must be set before the start path is chosen.
        character->localControl = IsOwnAddress(entry.ownerAddress) ? 1 : 0;
        if (character->isTemplate != 0) continue;
        character->lobbyFlag = 1;
        SendCharacterToOthers(slot, *character);
    }
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        CPlayerCharacter* character = SlotCharacter(slot);
        if (character == nullptr) continue;
        if (slot == 0) ShowLeader(character->id);
        ShowFigure(*character);
    }
    // The value -1 stands for no chosen save.
    if (chosenSave_ == -1) {
        StartNewGame();
    } else {
        StartSavedGame();
    }
}

// Writes one line with each slot's id and character name; a slot whose character is not found
// shows "(none)".
void CArbitrateInterface::LogStartingSlots() const {
    std::string line = "MPLAYER: the game starts with";
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const CPlayerCharacter* character = SlotCharacter(slot);
        line += (slot == 0 ? " " : ", ") + std::to_string(GetSlot(slot).characterId) + " " +
                (character != nullptr ? character->name : std::string("(none)"));
    }
    DebugLog("%s.\n", line.c_str());
}

// FinalizeParty comes first because it removes characters that are in no slot. The levels summed
// afterwards are then those of the chosen party, not of the whole roster.
void CArbitrateInterface::StartNewGame() {
    FinalizeParty();
    LogStartingSlots();
    int32_t levels = 0;
    bool any = false;
    for (int32_t index = 0; const CPlayerCharacter* character = LobbyCharacterAt(index); ++index) {
        levels += character->GetCharacterLevel();
        any = true;
    }
    const int32_t strength = PartyStrength(levels, any);
    DebugLog("MPLAYER: a new game starts on level %d with the party strength %d.\n", NEW_GAME_LEVEL,
             static_cast<int>(strength));
    // One seed is used for the local campaign state, both packets and the level message, so all of
    // them describe the same game.
    const uint32_t seed = GetSystemTime();
    CRandomDungeon::CreateCampaignState(seed);
    cNetworkObject* session = CurrentSession();
    char text[96];
    int length = std::snprintf(text, sizeof text, "%u", seed);
    session->Send(NETPACKET_CAMPAIGN_SEED, 0, -1, text, static_cast<uint32_t>(length));
    // The seed travels here as a signed number with the same 32 bits: 3000000000 is written as
    // -1294967296. The receiver must convert it back to unsigned to get the value sent in the seed
    // packet.
    length = std::snprintf(text, sizeof text, "%d %d %d %d %d %d", NEW_GAME_LEVEL, 0, static_cast<int>(strength),
                           static_cast<int>(seed), 0, 0);
    session->Send(NETPACKET_NEW_GAME, 0, -1, text, static_cast<uint32_t>(length));
    // What is queued leaves before the level's load holds the frames up.
    WithSession([](cNetworkObject& network) { network.Tick(); });
    Post(ADDRESS_THING, 0, GAMEMESSAGE_LEVEL_LOAD, {NEW_GAME_LEVEL, 0, strength, static_cast<int32_t>(seed), 0, 0}, 0,
         true);
}

// Sends the save under its name when the session lists players, then only marks the load as
// pending; RunLoadStep carries it out. A file that cannot be read or packed is logged, and the
// host's own load still goes ahead.
void CArbitrateInterface::StartSavedGame() {
    cNetworkObject* session = CurrentSession();
    if (session->GetPlayerCount() > 0) {
        std::string bytes;
        std::vector<uint8_t> payload;
        if (platform::ReadWholeFile(SavePath(SaveFolder(true), chosenSaveName_), bytes) &&
            PackPayload(chosenSaveName_, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                        payload)) {
            session->Send(NETPACKET_SAVE_GAME, 0, -1, payload.data(), static_cast<uint32_t>(payload.size()));
            AddChatLine(ScreenText(TEXT_SAVED_GAME_SENT));
        } else {
            DebugLog("MPLAYER: the saved game %s cannot be sent.\n", chosenSaveName_.c_str());
        }
    }
    loadPending_ = 1;
}

// Carries out the load that StartSavedGame requested. Clearing the pending mark at the end makes
// it run once per request. The save's number goes into p1, the field from which LoadChosenGame
// takes it.
void CArbitrateInterface::RunLoadStep() {
    cNetworkObject* session = CurrentSession();
    if (loadPending_ == 0 || session == nullptr || session->GetSessionState() != NETSTATE_ACCEPTING) return;
    Post(OWN_TYPE, OWN_ID, GAMEMESSAGE_LOAD_GAME, {chosenSave_, 0, 0, 0, 0, 0}, LOAD_DELAY_MS, false);
    if (auto* host = dynamic_cast<cServerObject*>(session)) host->ReturnToLobby();
    GetFrontEndHost().Resume();
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
    loadPending_ = 0;
}

// Repeats on a joining machine what the host did to its slots, taking level, strength and seed
// from the message. Local control must be set before FinalizeParty, which selects by it.
void CArbitrateInterface::FollowHostStart(const sGameMessage& message) {
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        CPlayerCharacter* character = SlotCharacter(slot);
        if (character == nullptr) continue;
        character->localControl = IsOwnAddress(slots_[static_cast<size_t>(slot)].ownerAddress) ? 1 : 0;
        if (slot == 0) ShowLeader(character->id);
        ShowFigure(*character);
    }
    FinalizeParty();
    LogStartingSlots();
    DebugLog("MPLAYER: the host started the game on level %d with the party strength %d.\n", message.p1, message.p3);
    // A message sent from the game address gets no level load posted here; any other sender's
    // values are passed on unchanged.
    if (message.senderType != ADDRESS_GAME) {
        Post(ADDRESS_THING, 0, GAMEMESSAGE_LEVEL_LOAD, {message.p1, message.p2, message.p3, message.p4, 0, 0}, 0, true);
    }
    GetFrontEndHost().Resume();
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
}

// Takes the save's number from p1 and ignores negative ones. The number and the name are stored
// before the load is tried, so they remain set even when it fails.
void CArbitrateInterface::LoadChosenGame(const sGameMessage& message) {
    if (message.p1 < 0) return;
    const auto number = static_cast<uint32_t>(message.p1);
    chosenSave_ = message.p1;
    chosenSaveName_ = SaveFileName(number);
    char line[1024 + 320];
    std::snprintf(line, sizeof line, "%s \"%s\".", ScreenText(TEXT_SAVED_GAME_CHOSEN).c_str(), chosenSaveName_.c_str());
    AddChatLine(line);
    if (loadingScreen_) {
        loadingScreen_->AdvanceProgress(SAVED_GAME_PROGRESS);
        if (sGameState* state = GetGameState()) state->loadingScreen = loadingScreen_.get();
    }
    // A save that cannot be loaded takes the game back to its main menu.
    if (!GetFrontEndHost().LoadSavedGame(number)) return;
    const sGameState* state = GetGameState();
    if (state != nullptr && state->gameMaster != nullptr) {
        const CParty& party = state->gameMaster->GetParty();
        // Stops at the smaller of party size and slot count. With fewer members than slots, the
        // remaining slots keep what they held and are not locked.
        for (int32_t member = 0; member < party.GetMemberCount() && member < SLOT_COUNT; ++member) {
            sSlot& slot = slots_[static_cast<size_t>(member)];
            slot.characterId = static_cast<uint32_t>(party.GetMember(member));
            const CPlayerCharacter* character = LobbyCharacter(slot.characterId);
            slot.characterName = character != nullptr ? SlotText(character->name) : std::string();
            slot.locked = 1;
        }
    }
    refreshRequested_ = 1;
    if (cActorList* registry = LobbyRegistry()) registry->Purge();
}

// Brings the registry down to the characters in the slots, adds them again in slot order and
// numbers their items. Machines with the same slots and the same inventories therefore arrive at
// the same item ids.
void CArbitrateInterface::FinalizeParty() {
    cActorList* registry = LobbyRegistry();
    if (registry == nullptr) return;
    const auto inSlot = [this](uint32_t id) {
        for (const sSlot& slot : slots_) {
            if (slot.characterId == id) return true;
        }
        return false;
    };
    // A removal changes the list being walked by index, so the search starts again from the
    // beginning after each one. It ends when a full pass finds nothing to remove.
    for (bool removed = true; removed;) {
        removed = false;
        for (int32_t index = 0; const CPlayerCharacter* character = LobbyCharacterAt(index); ++index) {
            if (inSlot(character->id)) continue;
            registry->Remove(character->id, true);
            removed = true;
            break;
        }
    }
    // Owns the characters between their removal and their return to the registry; they would be
    // destroyed if nothing held them.
    std::vector<std::unique_ptr<cRenderedThing>> kept;
    for (const sSlot& slot : slots_) {
        // Passing false hands the object back. A slot with no character, or a second slot with the
        // same id, yields nothing here, so no character is kept twice.
        if (std::unique_ptr<cRenderedThing> thing = registry->Remove(slot.characterId, false)) {
            kept.push_back(std::move(thing));
        }
    }
    for (std::unique_ptr<cRenderedThing>& thing : kept) registry->Add(std::move(thing));
    uint32_t equipmentId = FIRST_EQUIPMENT_ID;
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        CPlayerCharacter* character = SlotCharacter(slot);
        // A character in two slots is renumbered once.
        bool earlier = false;
        for (int32_t before = 0; before < slot; ++before) {
            // With characters A, B and A in three slots, the third is skipped. If A carries two
            // items and B three, A's get 600000001 and 600000002, and B's get 600000003 to
            // 600000005.
            earlier |= slots_[static_cast<size_t>(before)].characterId == slots_[static_cast<size_t>(slot)].characterId;
        }
        if (character == nullptr || earlier) continue;
        for (sInventory* item = character->inventory.get(); item != nullptr; item = item->next.get()) {
            if (item->item != nullptr) item->item->id = equipmentId++;
        }
    }
    // Selects the first character in slot order that this machine controls; if it controls none,
    // the selection is left alone.
    for (const sSlot& slot : slots_) {
        const CPlayerCharacter* character = LobbyCharacter(slot.characterId);
        if (character != nullptr && character->localControl != 0) {
            registry->SelectById(static_cast<int32_t>(character->id));
            break;
        }
    }
}

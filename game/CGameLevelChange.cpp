// The level change (GAMEMESSAGE_LEVEL_LOAD) with its story movies, the
// random-dungeon campaign, the load itself and the end of the load; loading a
// saved game; the dialogue database and the named characters.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "audio/cSoundSystem.h"
#include "conversation/ConversationEngine.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/NamedCharacterRecord.h"
#include "core/NetworkRole.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "engine/display/CD3DDisplay.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "ui/cInterfaceManager.h"
#include "game/DungeonCampaign.h"
#include "game/LevelArrival.h"
#include "ui/cMovie.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/cClientObject.h"
#include "platform/fs/FileSystem.h"
#include "platform/time/CalendarTime.h"
#include "rules/CParty.h"
#include "rules/cItem.h"
#include "net/session/cNetworkObject.h"
#include "net/session/cServerObject.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/sRandomDungeonState.h"

namespace {

constexpr int32_t SENDER_SINGLE_PLAYER_MENU = 29;
// The first player character of a network game.
constexpr int32_t FIRST_PLAYER_CHARACTER = 200000001;
// Progress marks for the loading screen: 0.05 is handed over once the old level's cache is
// released, 1.0 once the new level and its interfaces stand.
constexpr float CACHE_RELEASED_PROGRESS = 0.05f;
constexpr float LEVEL_STARTED_PROGRESS = 1.0f;
constexpr uint32_t TRANSITION_RETRY_MS = 1000;
constexpr int32_t MIN_DIFFICULTY = 6;
constexpr int32_t MAX_DIFFICULTY = 192;
constexpr float DIALOGUE_SLOT_PROGRESS = 1.0f / 3000.0f;
constexpr int STRING_AUTO_SAVE_NAME = 898;
constexpr int STRING_INVALID_SAVE = 1064;
// The notices of a level change that failed.
constexpr int STRING_LEVEL_FAILED = 1594;
constexpr int STRING_DIALOGUES_FAILED = 1595;
constexpr int STRING_DUNGEON_FAILED = 1596;
// Also sizes the text buffer in ShowNotice, so shrinking it for the save name shortens the room
// for notices too.
constexpr int AUTO_SAVE_NAME_SIZE = 256;
constexpr float INVALID_SAVE_TEXT_MS = 10000.0f;
// Compared with an item's interactiveType in AutoSave, to tell a transporter from other senders of
// a level change.
constexpr int32_t TRANSPORTER_KIND = 5;

struct StoryMovie {
    int32_t level;
    int32_t startMarker;  // -1: any
    int statusWord;       // -1: always
    const char* movie;
};
constexpr StoryMovie STORY_MOVIES[] = {
    {36, 200, 4, "movie040.bik"},
    {35, 990, 5, "movie045.bik"},
    {22, 5, 7, "movie060.bik"},
    {37, 106, 8, "movie070.bik"},
};

// Starting trade factors of a named character: first goes into merchantBuyFactor and second into
// merchantSellFactor.
struct NamedCharacterDefault {
    const char* name;
    float first;
    float second;
};
// The row number is the index of the record in namedCharacters_, so rows must keep their order.
// Inserting one before "nottle" would shift it away from index 12, which NOTTLE relies on.
constexpr NamedCharacterDefault NAMED_CHARACTERS[NAMED_CHARACTER_COUNT] = {
    {"kellan", 0.0f, 0.0f},   {"jarial", 0.0f, 0.0f},   {"athan", 0.0f, 0.0f},    {"emmeric", 0.0f, 0.0f},
    {"bronwyn", 0.0f, 0.0f},  {"faeril", 0.0f, 0.0f},   {"tudo", 0.0f, 0.0f},     {"rozuvi", 0.0f, 0.0f},
    {"pujik", 0.0f, 0.0f},    {"malgi hi", 0.0f, 0.0f}, {"nathlil", 0.0f, 0.0f},  {"harldain", 0.5f, 1.0f},
    {"nottle", 0.5f, 1.0f},   {"geb", 0.0f, 0.0f},      {"ormyreth", 0.5f, 1.0f}, {"ormsamaj", 0.5f, 1.0f},
    {"beriand", 0.0f, 0.0f},  {"elena", 0.0f, 0.0f},    {"flem", 0.0f, 0.0f},     {"odelinde", 0.0f, 0.0f},
    {"baelnorn", 0.0f, 0.0f}, {"caalenfa", 0.0f, 0.0f},
};
constexpr int NOTTLE = 12;
constexpr float NOTTLE_NETWORK_SECOND = 4.0f;

// Plays a movie to its end on the spot, holding the frame loop.
void PlayToTheEnd(cMovie& movie) {
    PlayMovieToTheEnd(movie);
    movie.Close();
}

// Each conversation slot raises the loading screen's bar by its share: the
// 1,500 slots fill half of it.
void RaiseDialogueProgress() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->loadingScreen == nullptr) return;
    state->loadingScreen->AddProgress(DIALOGUE_SLOT_PROGRESS);
}

// Tells which level of the campaign's dungeons the party stands on, so that
// the machines of a session can be seen to stand on the same one.
void LogCampaignLevel(const sGameMessage& message) {
    // Logs just the random levels that a thing in the world asked for: a dungeon started from
    // elsewhere has its own size and seeds and no place in the campaign.
    if (message.p1 != RANDOM_LEVEL || message.senderType != ADDRESS_THING || spRandomWorld == nullptr) return;
    const sRandomDungeonState& campaign = *spRandomWorld;
    if (campaign.currentSite < 0 || campaign.currentSite >= sRandomDungeonState::SITE_COUNT) return;
    const sRandomDungeonSite& site = campaign.sites[static_cast<size_t>(campaign.currentSite)];
    DebugLog("CGame: the party stands on depth %d of %d of dungeon %d, %d x %d tiles, of the campaign of seed %u "
             "and the level seed %u.\n",
             site.currentLevel, site.levelCount, campaign.currentSite, site.width, site.height,
             static_cast<uint32_t>(campaign.worldSeed), static_cast<uint32_t>(message.p4));
}

}  // namespace

// Rebuilds every record from nothing, so whatever play had changed in it is lost. Afterwards names
// and trade factors come from the table, and in a network game nottle's sell factor is 4.0 in
// place of the table's 1.0.
void CGame::ResetNamedCharacters() {
    for (int index = 0; index < NAMED_CHARACTER_COUNT; ++index) {
        NamedCharacterRecord& record = namedCharacters_[static_cast<size_t>(index)];
        record = NamedCharacterRecord{};
        std::snprintf(record.name, sizeof record.name, "%s", NAMED_CHARACTERS[index].name);
        record.merchantBuyFactor = NAMED_CHARACTERS[index].first;
        record.merchantSellFactor = NAMED_CHARACTERS[index].second;
    }
    if (IsNetworkGame()) namedCharacters_[NOTTLE].merchantSellFactor = NOTTLE_NETWORK_SECOND;
}

// Resets nottle's record alone and leaves the other characters as they are. It does not ask for
// the kind of game but sets the network sell factor outright, so it is meant for network games.
void CGame::ResetNetworkMerchant() {
    NamedCharacterRecord& record = namedCharacters_[NOTTLE];
    record = NamedCharacterRecord{};
    std::snprintf(record.name, sizeof record.name, "%s", NAMED_CHARACTERS[NOTTLE].name);
    record.merchantBuyFactor = NAMED_CHARACTERS[NOTTLE].first;
    record.merchantSellFactor = NOTTLE_NETWORK_SECOND;
}

// Resets the named characters, then clears the dialogue variables and conversation values, and
// after that reads the tables and the conversations. Returns false when a table or a conversation
// failed; HandleLevelLoad then gives up the level change.
bool CGame::LoadDialogues() {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->verboseLog != 0) DebugLog("CGame: (INFO) :Init: Begin loading dialogs!!!\n");
    ResetNamedCharacters();
    // A network game loads no dialogues and counts as a success. The return comes before
    // dialoguesNeedLoading_ is cleared, so if the flag was set it stays set, and the next level
    // change resets the named characters again.
    if (IsNetworkGame()) return true;
    dialoguesNeedLoading_ = 0;
    Build_Dialogue_File_Names("test.cc");
    std::fill_n(GetDialogueVariables(), DIALOGUE_VARIABLE_COUNT, uint16_t{0});
    std::fill_n(GetConversationValues(), CONVERSATION_VALUE_COUNT, uint16_t{0});
    // The problems are summed up, so the remaining name tables are still read after one fails; the
    // sum is judged once, before the much longer load of the conversations.
    int32_t problems = Load_Variable_Table();
    for (int table = 0; table < DIALOGUE_NAME_TABLE_COUNT; ++table) {
        const auto file = static_cast<DialogueFile>(DIALOGUE_FILE_CONVERSATION_NAMES + table);
        problems += Load_Name_Table(GetDialogueFileName(file).c_str(), GetDialogueNameTable(table));
    }
    if (problems != 0) return false;
    if (Load_All_Dialogues(RaiseDialogueProgress) != 0) {
        if (state != nullptr && state->verboseLog != 0) DebugLog("CGame: (ERROR) :Init: Dialogs failed to load!!!\n");
        return false;
    }
    if (state != nullptr && state->verboseLog != 0) DebugLog("CGame: (INFO) :Init: Dialogs loaded successfully!!!\n");
    return true;
}

// Picks the movie to play before a level, or null for none. Starting level 32 from the
// single-player menu gives movie020.bik whatever the movie status says; other starts go through
// the table.
const char* CGame::StoryMovieFor(const sGameMessage& message) const {
    if (message.senderType == SENDER_SINGLE_PLAYER_MENU && message.p1 == 32) return "movie020.bik";
    for (const StoryMovie& row : STORY_MOVIES) {
        // Level and marker must both match: level 36 at marker 200 gives movie040.bik as long as
        // status word 4 is zero, while level 36 at another marker gives none. A matching row with
        // a nonzero status ends the search.
        if (row.level != message.p1 || row.startMarker != message.p2) continue;
        if (GetMovieStatus(row.statusWord) != 0) return nullptr;
        return row.movie;
    }
    return nullptr;
}

// Checks the request without changing anything, so HandleLevelLoad can drop a bad message before
// it stops sounds, saves or closes windows. The range checks also guard the array accesses in
// PrepareRandomLevel.
bool CGame::IsLevelLoadValid(const sGameMessage& message) const {
    if (!IsLevelId(message.p1)) {
        DebugLog("CGame::HandleMessage : (ERROR) : level id %d is outside the level table.\n", message.p1);
        return false;
    }
    // A network game keeps only the multiplayer maps and the random level in
    // its state file.
    if (IsNetworkGame() && message.p1 != RANDOM_LEVEL && message.p1 < FIRST_MULTIPLAYER_MAP) {
        DebugLog("CGame::HandleMessage : (ERROR) : level %d has no state slot in a network game.\n", message.p1);
        return false;
    }
    if (message.p1 == RANDOM_LEVEL && spRandomWorld != nullptr &&
        spRandomWorld->currentSite >= sRandomDungeonState::SITE_COUNT) {
        DebugLog("CGame::HandleMessage : (ERROR) : current dungeon %d is not in the campaign.\n",
                 spRandomWorld->currentSite);
        return false;
    }
    // With currentSite at -1 the party is about to enter a dungeon, and p2 is the index into the
    // campaign's sites. Once inside, p2 tells the direction between depths instead, so it is not
    // held to this range.
    if (message.p1 == RANDOM_LEVEL && message.senderType == ADDRESS_THING && spRandomWorld != nullptr &&
        spRandomWorld->currentSite == -1 && (message.p2 < 0 || message.p2 >= sRandomDungeonState::SITE_COUNT)) {
        DebugLog("CGame::HandleMessage : (ERROR) : dungeon %d is not in the campaign.\n", message.p2);
        return false;
    }
    return true;
}

// Runs a level change from start to finish in one call: stop the old level, play a movie, save,
// close the windows, prepare a dungeon if needed, load, and finish through EndLoad. Up to the load
// itself a failure can still return to the old level; after it the game goes to the main menu.
void CGame::HandleLevelLoad(const sGameMessage& message) {
    // A second request that arrives while a change is under way is dropped, not queued.
    if (IsLevelChanging()) return;
    if (!IsLevelLoadValid(message)) return;
    sGameState* state = GetGameState();
    CSystem* system = GetSystem();
    const bool network = IsNetworkGame();
    if (network && system != nullptr && system->IsServer() && state->lobbyOpen == 0 && system->networkObject) {
        system->networkObject->Tick();
    }
    if (world_) world_->GetGroup().StopAllMembers();
    if (system != nullptr && system->soundSystem) system->soundSystem->StopAll();
    SetLevelChanging(true);
    if (network && system != nullptr && system->IsClient() && system->networkObject) {
        system->networkObject->SetSessionState(SESSION_STATE_LEVEL_LOADING);
        system->networkObject->followingState = 0;
    }
    const std::string picture = LoadingPictureForLevel(message.p1);

    // The movie runs to its end here, before the automatic save and the load. PlayMovie must leave
    // movie_ filled, as it is dereferenced right after.
    if (const char* story = StoryMovieFor(message)) {
        if (message.senderType == SENDER_SINGLE_PLAYER_MENU && mainMenu_) mainMenu_->StopMusic();
        PlayMovie(story);
        PlayToTheEnd(*movie_);
        movie_.reset();
        if (mainMenu_) mainMenu_->SetDimmed(true);
    }

    if (message.senderType == ADDRESS_THING && world_ && world_->GetLevelId() != 0) {
        if (!network && state->gameMode == GAME_MODE_FRONT_END) {
            if (cMessageManager* queue = GetMessageManager()) {
                queue->PostMessage(ADDRESS_THING, message.senderId, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, message.p1,
                                   message.p2, message.p3, message.p4, message.p5, message.p6, TRANSITION_RETRY_MS,
                                   true, 0, 0, 0, 0, 0);
            }
            return;
        }
        // The save has to come before the windows, the combat and the level are taken down, since
        // it records the world the party is leaving.
        AutoSave(message);
    }

    if (world_) {
        world_->GetLevel().FadeMusic(false);
        world_->GetLevel().FadeOutAllSounds();
    }
    EndRunningCombat();
    if (initiativeStrip_) initiativeStrip_->Deactivate();
    if (characterSheet_) characterSheet_->Deactivate();
    if (automap_) automap_->Deactivate();
    if (tradeWindow_) tradeWindow_->Deactivate();
    if (hotKeyScreen_) hotKeyScreen_->Deactivate();
    if (network && gameBar_) {
        if (cMessageManager* queue = GetMessageManager()) {
            queue->PostMessage(ADDRESS_GAME, 0, ADDRESS_GAME_BAR, 0, GAMEMESSAGE_CLOSE, 0, 0, 0, 0, 0, 0, 0, false, 0,
                               0, 0, 0, -1);
        }
    }
    // The screen is closed from outside before the player is done with it, so the character's
    // canLevelUp goes back to 1 and the level-up stays on offer. The getter returns a const
    // pointer, hence the cast.
    if (network && levelUpScreen_ && levelUpScreen_->IsOpen()) {
        if (auto* shown = const_cast<CPlayerCharacter*>(levelUpScreen_->GetCharacter())) shown->canLevelUp = 1;
        levelUpScreen_->Deactivate();
    }
    if (gameMaster_) {
        // Votes or places held by players at markers belong to the old level; -1 marks an entry as
        // free.
        gameMaster_->markerPlayers.fill(-1);
        gameMaster_->restAllowed = 0;
    }
    state->networkRest = 0;
    tradeClosedByCombat_ = 0;

    ShowScreen(picture.c_str(), false);
    // The old level is still loaded at this point, so the failure passes true for levelKept and
    // play can go on there.
    if (dialoguesNeedLoading_ != 0 && !LoadDialogues()) {
        DebugLog("Failed to load dialogs.\n");
        AbandonLevelChange(STRING_DIALOGUES_FAILED, true);
        return;
    }
    if (network) state->gameFlags.reset();

    // These three fields are a position for an ordinary level. For a random level the same fields
    // carry difficulty, sizes or seeds, which PrepareRandomLevel reads for itself.
    const Vector3 position(static_cast<float>(message.p3), static_cast<float>(message.p4),
                           static_cast<float>(message.p5));
    int32_t startMarker = message.p2;
    // p2 of -1 or more means that p3 holds the level value; below -1 it is taken from p6. With p2
    // = 0 and p3 = 12 the value is 12, with p2 = -2 and p6 = 12 it is 12 as well.
    const int32_t levelValue = message.p2 >= -1 ? message.p3 : message.p6;
    // The network object receives the plain value and the seed, while the game state adds the
    // map's bonus on top. For a campaign dungeon PrepareRandomLevel later replaces the network
    // object's value with its own clamped one.
    if (network) {
        if (system != nullptr && system->networkObject) {
            system->networkObject->levelDifficulty = levelValue;
            system->networkObject->levelSeed = message.p4;
        }
        state->levelDifficulty = levelValue + MultiplayerMapDifficultyBonus(message.p1);
    }

    // Owned here and not in PrepareRandomLevel, because the generated dungeon has to outlive the
    // level load below; it is freed after the load has succeeded or failed.
    std::unique_ptr<CRandomDungeon> dungeon;
    if (message.p1 == RANDOM_LEVEL) {
        if (!PrepareRandomLevel(message, startMarker, dungeon)) {
            AbandonLevelChange(STRING_DUNGEON_FAILED, true);
            return;
        }
    } else {
        // Arriving on an ordinary level means that the party is out of the dungeon, so the next
        // random level asked for by a thing counts as a fresh entry.
        LeaveRandomDungeon();
    }

    // The random level has the same id at each depth but different contents, so its cache is
    // renewed even when the id does not change. Loading the same ordinary level again keeps the
    // cache. A failed Init is logged and the load goes on.
    if (world_ && (message.p1 != world_->GetLevelId() || message.p1 == RANDOM_LEVEL) && cacheWorld_) {
        cacheWorld_->Release();
        if (loadingScreen_) loadingScreen_->AdvanceProgress(CACHE_RELEASED_PROGRESS);
        if (!cacheWorld_->Init()) DebugLog("ERROR: could not create cache for new level.\n");
    }

    if (world_ && LoadLevelWithMaps(*world_, automap_.get(), message.p1, startMarker)) {
        cActorList& registry = world_->GetActorList();
        if (registry.GetCount() > 0) {
            registry.Purge();
            world_->PlaceThing(startMarker, position);
        }
        if (gameMaster_ && gameMaster_->encounterCount > 0) gameMaster_->RemoveAllEncounters();
        CreateInterfaces(startMarker, position.x, position.y, position.z, static_cast<uint8_t>(levelValue));
        if (loadingScreen_) loadingScreen_->AdvanceProgress(LEVEL_STARTED_PROGRESS);
        JumpToSelection();
        GetObjectStateManager().LoadLevelStates(ObjectStateSlotOf(message.p1, network, spRandomWorld.get()));
        LogCampaignLevel(message);
    } else {
        // The world may be half replaced by now, so levelKept is false and the game returns to the
        // main menu.
        DebugLog("LoadLevel() failed on level id = %d.\n", message.p1);
        if (dungeon) dungeon->Free();
        AbandonLevelChange(STRING_LEVEL_FAILED, false);
        return;
    }
    EndLoad();
    // The markers around the party are looked at in the first frame of the
    // new level.
    if (CMarkerManager* markers = world_ ? world_->GetMarkerManager() : nullptr) markers->fullScan = 1;
    if (dungeon) dungeon->Free();
}

// Puts the camera on the selected actor, if there is one, and the mouse in the middle of the
// screen. world_ is used without a check, so callers must have a world; both do.
void CGame::JumpToSelection() {
    cRenderedThing* selected = world_->GetActorList().GetSelected();
    if (selected != nullptr && world_->GetCameraman() != nullptr) {
        Vector3 where;
        selected->GetPosition(where);
        world_->GetCameraman()->Update(0.0f);
        world_->GetCameraman()->JumpTo(where);
    }
    cInputManager& input = GetInputManager();
    // The poll comes first, so that input gathered during the load is taken in before the mouse
    // position is set.
    input.Poll();
    input.SetMousePosition(cInputManager::SCREEN_WIDTH / 2, cInputManager::SCREEN_HEIGHT / 2);
}

// Builds the dungeon for a random level and sets the marker where the party starts. If the sender
// is not a thing, p2 and p3 are the grid size, p4 the difficulty, p6 and p5 the seeds. If it is a
// thing, the campaign supplies size and layout, p3 is the base difficulty and p4 the level seed.
bool CGame::PrepareRandomLevel(const sGameMessage& message, int32_t& startMarker,
                               std::unique_ptr<CRandomDungeon>& dungeon) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(message.senderType, message.senderId, ADDRESS_GAME_BAR, 0, GAMEMESSAGE_LEVEL_LOAD,
                           RANDOM_LEVEL, message.p2, message.p3, message.p4, message.p5, message.p6, 0, false, 0, 0, 0,
                           0, -1);
    }
    if (message.senderType != ADDRESS_THING) {
        // Both sides must lie from MIN_GRID_SIZE to MAX_GRID_SIZE, limits included, before a
        // dungeon of that size is created.
        if (message.p2 < CRandomDungeon::MIN_GRID_SIZE || message.p3 < CRandomDungeon::MIN_GRID_SIZE) {
            DebugLog("LoadLevel() failed: Random dungeon must be at least 3 x 3!\n");
            return false;
        }
        if (message.p2 > CRandomDungeon::MAX_GRID_SIZE || message.p3 > CRandomDungeon::MAX_GRID_SIZE) {
            DebugLog("LoadLevel() failed: a random dungeon is at most %d x %d, not %d x %d.\n",
                     CRandomDungeon::MAX_GRID_SIZE, CRandomDungeon::MAX_GRID_SIZE, message.p2, message.p3);
            return false;
        }
        dungeon =
            std::make_unique<CRandomDungeon>(message.p2, message.p3, message.p4, static_cast<uint32_t>(message.p6),
                                             static_cast<uint32_t>(message.p5), true);
        // The -1 values leave out the enter and exit tiles and the links to neighbouring levels,
        // as this dungeon stands alone and belongs to no campaign.
        if (!dungeon->Generate("rand", -1, -1, -1, -1, -1, -1, -1, -1)) {
            DebugLog("LoadLevel() failed: the random dungeon could not be generated.\n");
            return false;
        }
        startMarker = -1;
        return true;
    }
    if (spRandomWorld == nullptr) {
        DebugLog(" Random World not found\n");
        return false;
    }
    sRandomDungeonState& campaign = *spRandomWorld;
    // Must be read before currentSite is set below, because the choice of depth, start marker and
    // ways depends on it.
    const bool entering = campaign.currentSite == -1;
    // The world still holds the level being left, as the load comes after this method.
    // DungeonCampaignWays needs that id to work out the ways.
    const int32_t previousLevel = world_ ? world_->GetLevelId() : 0;
    if (entering) {
        campaign.currentSite = message.p2;
        campaign.sites[static_cast<size_t>(message.p2)].currentLevel = 0;
        startMarker = 0;
    }
    sRandomDungeonSite& site = campaign.sites[static_cast<size_t>(campaign.currentSite)];
    bool cameFromBelow = false;
    if (!entering) {
        // Inside a dungeon, p2 = 0 goes one depth down and other values go one up. From depth 2
        // that gives 3 or 1. A depth below 0 or past the end is refused before the site is
        // changed.
        const int32_t depth = message.p2 == 0 ? site.currentLevel + 1 : site.currentLevel - 1;
        if (depth < 0 || depth >= site.levelCount || depth >= sRandomDungeonSite::MAX_LEVELS) {
            DebugLog("LoadLevel() failed: depth %d is outside dungeon %d.\n", depth, campaign.currentSite);
            return false;
        }
        cameFromBelow = message.p2 != 0;
        site.currentLevel = depth;
        // Moves only upward: climbing back leaves the record of the deepest depth alone.
        if (message.p2 == 0 && depth > site.deepestLevel) site.deepestLevel = depth;
        // Going down, the party starts at marker 0; coming up from below, at marker 1.
        startMarker = message.p2 == 0 ? 0 : 1;
    }
    // Later sites are harder by 2 per index, then the result is held within 6 to 192. A base of 10
    // at site index 4 gives 10 + 8 - 2 = 16; a base of 5 at index 1 gives 5 and is raised to 6.
    int32_t difficulty = message.p3 + 2 * site.siteIndex - 2;
    if (difficulty < MIN_DIFFICULTY) difficulty = MIN_DIFFICULTY;
    if (difficulty > MAX_DIFFICULTY) difficulty = MAX_DIFFICULTY;
    if (CSystem* system = GetSystem(); system != nullptr && system->networkObject) {
        system->networkObject->levelDifficulty = difficulty;
        system->networkObject->levelSeed = message.p4;
    }
    // Depths count from 0, so in a site of 4 levels depth 3 is the last.
    const bool last = site.currentLevel == site.levelCount - 1;
    sRandomDungeonLevel& depthRecord = site.levels[static_cast<size_t>(site.currentLevel)];
    // The level seed comes with the message, while the layout seed is stored with the depth, so
    // coming back to a depth passes the same layout seed again.
    dungeon = std::make_unique<CRandomDungeon>(site.width, site.height, difficulty, static_cast<uint32_t>(message.p4),
                                               static_cast<uint32_t>(depthRecord.layoutSeed), last);
    if (last) dungeon->FindStartTile(depthRecord.exitColumn, depthRecord.exitRow);
    const sDungeonWays ways =
        DungeonCampaignWays(entering, site.currentLevel, last, cameFromBelow, previousLevel, site.siteIndex);
    if (!dungeon->Generate("rand", depthRecord.enterColumn, depthRecord.enterRow, depthRecord.exitColumn,
                           depthRecord.exitRow, ways.upLevel, ways.upMarker, ways.downLevel, ways.downMarker)) {
        DebugLog("LoadLevel() failed: the random dungeon could not be generated.\n");
        return false;
    }
    return true;
}

// Takes the party out of the campaign's current site; does nothing when it stands in none. The -1
// written to currentSite at the end is what PrepareRandomLevel reads as entering.
void CGame::LeaveRandomDungeon() {
    if (spRandomWorld == nullptr || spRandomWorld->currentSite < 0 ||
        spRandomWorld->currentSite >= sRandomDungeonState::SITE_COUNT) {
        return;
    }
    sRandomDungeonSite& site = spRandomWorld->sites[static_cast<size_t>(spRandomWorld->currentSite)];
    // A guardianEncounter of -1 becomes -2 and the deepest depth starts over at 0; with other
    // values both stay as they are. A second departure therefore finds -2 and leaves deepestLevel
    // alone.
    if (site.guardianEncounter == -1) {
        site.guardianEncounter = -2;
        site.deepestLevel = 0;
    }
    site.currentLevel = -1;
    spRandomWorld->currentSite = -1;
}

void CGame::EndRunningCombat() {
    if (gameMaster_ && gameMaster_->IsCombatRunning()) gameMaster_->combat.EndCombat();
}

// Finishes a load for HandleLevelLoad and HandleLoadGame. A single-player game ends loading and
// resumes at once. A network client ends loading but shows the pause notice and does not resume
// here. The other side of a network game resumes and leaves the end of loading pending through
// endLoadingPending_.
void CGame::EndLoad() {
    sGameState* state = GetGameState();
    CSystem* system = GetSystem();
    if (IsNetworkGame()) {
        if (world_) {
            cGroup& group = world_->GetGroup();
            // A group without a leader gets the first player character, because ResetToLeader on
            // the next line needs one to go by.
            if (group.GetLeaderId() == -1) group.SetLeader(FIRST_PLAYER_CHARACTER);
            group.ResetToLeader();
        }
        if (system != nullptr && system->IsClient()) {
            endLoadingPending_ = 0;
            ShowPauseNotice();
            EndLoading(true);
            return;
        }
        endLoadingPending_ = 1;
        if (system != nullptr) {
            if (auto* server = dynamic_cast<cServerObject*>(system->networkObject.get())) server->ReturnToLobby();
        }
        state->gameMode = GAME_MODE_PLAY;
        Resume();
        return;
    }
    endLoadingPending_ = 0;
    EndLoading(true);
    Resume();
}

// Writes the automatic save before the party leaves a level. It reads world_ without a check,
// which HandleLevelLoad has made sure of. A failed save is only logged and does not stop the level
// change.
void CGame::AutoSave(const sGameMessage& message) {
    sGameState* state = GetGameState();
    char autoName[AUTO_SAVE_NAME_SIZE] = {};
    GetString(STRING_AUTO_SAVE_NAME, autoName, AUTO_SAVE_NAME_SIZE);
    const char* folder = SaveFolder(IsNetworkGame());
    // The scan goes in the order the folder lists its files and stops at
    // the first automatic save.
    std::string found;
    for (const std::string& fileName : platform::ListFiles(folder, save_layout::FILE_PATTERN)) {
        sSaveHeader header;
        if (!ReadSaveHeaderOf(SavePath(folder, fileName), header)) continue;
        // The automatic save is known by the name in its header, not by its file name. Copies kept
        // by PreserveAutoSave have a date after the name and so no longer match.
        if (header.name == autoName) {
            found = fileName;
            break;
        }
    }
    const cRenderedThing* sender = world_->GetActorList().FindById(static_cast<ThingId>(message.senderId));
    const auto* transporter = dynamic_cast<const cItem*>(sender);
    // The transporter's id is in the game state just while the file is written; both paths below
    // set it back to -1. The cast gives null for a missing sender or one that is no item.
    if (transporter != nullptr && transporter->interactiveType == TRANSPORTER_KIND) {
        state->transporter = message.senderId;
    }
    const bool newGame = state->gameStartKind == 1 || state->gameStartKind == 2 || state->gameStartKind == 5;
    if (!newGame) {
        // In a game already going on, the automatic save found above is overwritten by passing its
        // file name; with none found, null asks for a new file.
        if (!SaveFile(autoName, world_.get(), found.empty() ? nullptr : found.c_str(), 1)) {
            DebugLog("CGame::HandleMessage : (WARNING) : the automatic save before level %d failed.\n", message.p1);
        }
        state->transporter = -1;
        return;
    }
    // The first automatic save of a new game must not overwrite that of an earlier game: the old
    // one is renamed in its header and the new one goes to a file of its own. gameStartKind then
    // becomes 0, so later saves take the overwriting path.
    if (!found.empty()) PreserveAutoSave(SavePath(folder, found));
    if (!SaveFile(autoName, world_.get(), nullptr, 1)) {
        DebugLog("CGame::HandleMessage : (WARNING) : the automatic save before level %d failed.\n", message.p1);
    }
    state->gameStartKind = 0;
    state->transporter = -1;
}

// Loads the saved game numbered p1 over the current world. No way leads back to the level that was
// running: when the file or the interfaces fail, loading is ended as failed and the game returns
// to the main menu.
void CGame::HandleLoadGame(const sGameMessage& message) {
    const auto number = static_cast<uint32_t>(message.p1);
    LoadShowScreenByLevelID(number);
    if (world_) {
        world_->GetLevel().FadeMusic(false);
        world_->GetLevel().FadeOutAllSounds();
    }
    if (mainMenu_) mainMenu_->StopMusic();
    if (initiativeStrip_) initiativeStrip_->Deactivate();
    if (characterSheet_) characterSheet_->Deactivate();
    if (automap_) automap_->Deactivate();
    if (tradeWindow_) tradeWindow_->Deactivate();
    if (hotKeyScreen_) hotKeyScreen_->Deactivate();
    // The game menu that chose the save closes before the load: the bar's
    // close it asked for goes with the queue the load clears.
    if (gameBar_) gameBar_->CloseSubWindows();
    if (!world_ || !LoadFile(number, world_.get())) {
        DebugLog("Invalid save file.\n");
        EndLoading(false);
        AbandonLoad(true);
        return;
    }
    // A saved game brings its own positions, so no start marker (-1) and no place are given.
    if (!CreateInterfaces(-1, 0.0f, 0.0f, 0.0f, 1)) {
        DebugLog("Could not start level from save file.\n");
        EndLoading(false);
        AbandonLoad(false);
        return;
    }
    JumpToSelection();
    CMarkerManager* markers = world_->GetMarkerManager();
    if (markers != nullptr) markers->suppressFlag = 1;
    // The party must be put right before the panel is closed and opened again, as the panel would
    // otherwise show members about to be removed.
    RepairParty();
    if (partyPanel_) {
        partyPanel_->Deactivate();
        partyPanel_->Activate();
    }
    // Messages queued before the load were meant for the old world. A network game keeps its
    // queue.
    if (cMessageManager* queue = GetMessageManager(); !IsNetworkGame() && queue != nullptr) queue->Clear();
    EndLoad();
    if (markers != nullptr) markers->fullScan = 1;
}

// Shows the text at once while the game is in play; otherwise its number is kept in
// mainMenuNotice_ for the main menu.
void CGame::ShowNotice(int32_t number) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->gameMode != GAME_MODE_PLAY) {
        mainMenuNotice_ = number;
        return;
    }
    CSystem* system = GetSystem();
    if (system == nullptr || !system->interfaceManager) return;
    char text[AUTO_SAVE_NAME_SIZE] = {};
    GetString(number, text, AUTO_SAVE_NAME_SIZE);
    system->interfaceManager->ShowMessage(text, 250, 500, INVALID_SAVE_TEXT_MS, 255.0f, 255.0f, 255.0f, false, false);
}

// levelKept tells whether the caller left the old level untouched. Even then play goes on only if
// a level is really loaded, that is, with an id other than 0; a change begun from the menu leads
// back there.
void CGame::AbandonLevelChange(int32_t notice, bool levelKept) {
    const bool backToLevel = levelKept && world_ && world_->GetLevelId() != 0;
    DebugLog("CGame::HandleMessage : (WARNING) : the level change is abandoned; %s.\n",
             backToLevel ? "play goes on where it was" : "the game returns to the main menu");
    EndLoading(backToLevel);
    if (backToLevel) {
        Resume();
        ShowNotice(notice);
        return;
    }
    AbandonLoad(false);
    // Set after AbandonLoad, which with false leaves the notice alone, so the menu shows the
    // reason for this failure and not the one for an invalid save.
    mainMenuNotice_ = notice;
}

void CGame::AbandonLoad(bool showText) {
    // The return to the main menu shows why.
    if (showText) mainMenuNotice_ = STRING_INVALID_SAVE;
    // The main menu (with its lobby) may be the caller: it is replaced when
    // the game returns to it.
    freshMainMenu_ = 1;
    // The windows are closed by a queued message, not on the spot, since one of them may be the
    // caller.
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GAME, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL, 0, 0, 0, 0, 0, 0, 0, true, 0, 0, 0,
                           0, -1);
    }
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_FRONT_END;
}

// Reads the save into the world and nothing more: interfaces, camera and the end of loading are
// left to the caller. On failure the return to the main menu is already under way when false comes
// back.
bool CGame::LoadSavedGame(uint32_t number) {
    if (world_ && LoadFile(number, world_.get())) return true;
    DebugLog("Invalid save file.\n");
    AbandonLoad(true);
    return false;
}

// Removes from the party the living members who are in the loaded level but not in the player's
// group, and clears their inParty mark and tint. Members who are dead or not found in the level
// stay in the party.
void CGame::RepairParty() {
    if (!gameMaster_) return;
    CParty& party = gameMaster_->GetParty();
    cGroup& group = world_->GetGroup();
    for (int place = 0; place < CParty::MAX_MEMBERS; ++place) {
        const int32_t id = party.GetMember(place);
        if (id == -1 || group.IsMember(id)) continue;
        cRenderedThing* thing = world_->GetActorList().FindById(static_cast<ThingId>(id));
        if (thing == nullptr || thing->GetHitPoints() <= 0) continue;
        if (!party.RemovePartyMember(id)) continue;
        if (auto* actor = dynamic_cast<cActor*>(thing)) actor->inParty = 0;
        thing->tint = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        // Removal can change which member stands at which place, so the scan starts again from 0
        // after the loop's increment. Each restart follows a successful removal, so the loop comes
        // to an end.
        place = -1;
    }
}

// Keeps an older automatic save by adding its date to the name in the header; the file name stays
// the same.
void CGame::PreserveAutoSave(const std::string& path) {
    // The time must be read before the header is written, because writing changes the file's
    // modification time.
    const int64_t created = platform::FileModifiedTime(path);
    if (created < 0) {
        DebugLog("Had trouble opening stats buffer.\n");
        return;
    }
    sSaveHeader header;
    if (!ReadSaveHeaderOf(path, header)) return;
    header.name += ' ';
    header.name += platform::CalendarText(created);
    cFileHandle file;
    // The mode "r+b" opens the file without emptying it, so the header is replaced in place and
    // the saved game behind it stays.
    if (file.Open(path.c_str(), "r+b") != 0) {
        DebugLog("Can't open savefile for updating header info.\n");
        return;
    }
    uint8_t bytes[save_layout::HEADER_SIZE];
    EncodeSaveHeader(header, bytes);
    if (file.Write(bytes, sizeof bytes, 1) != 1) DebugLog("Could not write new header info to file.");
}

/*
 * Runs one game from start-up to exit: it owns the worlds, the game master and the screens, and
 * steps them a frame at a time. Init builds the shared sGameState and lends it raw pointers to
 * these objects, so Exit has to clear both sides in a fixed order. Update picks the frame routine
 * by gameMode (play, front end or modal), and the routines talk to the rest of the program through
 * the message queue and that state. ShowScreen covers a level load with a picture, and EndLoading,
 * called from Update once endLoadingPending_ is set, takes it away.
 */
#include "game/CGame.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "conversation/ConversationEngine.h"
#include "dialogue/ScriptDebug.h"
#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/NetworkRole.h"
#include "core/OptionsRecord.h"
#include "core/SaveGameRecords.h"
#include "core/ShortName.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/textures/CImage.h"
#include "game/CSystem.h"
#include "game/GameServices.h"
#include "game/LevelArrival.h"
#include "game/StartupFiles.h"
#include "game/Zarn2.h"
#include "ui/cMovie.h"
#include "ui/cMovieScreen.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/cCombatantHolding.h"
#include "net/session/cNetworkObject.h"
#include "platform/fs/FileSystem.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/rand/GameSeed.h"
#include "platform/rand/Random.h"
#include "platform/time/Clock.h"
#include "platform/window/Window.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/sEffectType.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CMoviesInterface.h"
#include "screens/ingame/CDebugVRXInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CCameraman.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/VectorHelpers.h"

namespace {

// Borrowed: SetGame stores the pointer and nothing here deletes it, so the caller has to keep the
// game alive while GetGame is in use.
CGame* theGame = nullptr;
bool levelChanging = false;

// The party placement takes any starting point of the level.
constexpr int32_t ANY_START_POINT = -1;
constexpr const char* CHEATS_FILE = "./data/cheats.txt";

constexpr const char* OPTIONS_FILE = "options.prf";
constexpr const char* MOVIE_STATUS_FILE = "mstat.cfg";

constexpr int STRING_PARTY_FULL = 523;
constexpr int STRING_FOCUS_THING = 869;
// The character who joins even when the party is full.
constexpr const char* ALWAYS_JOINS = "rozuvi";
// The error line of AddCharacter prints at most this many characters of the name, so a field
// filled to the last character needs no terminator there.
constexpr size_t CHARACTER_NAME_LENGTH = 8;
constexpr int STRING_PAUSED_BY_HOST = 890;
constexpr int STRING_PAUSED = 891;
constexpr int NOTICE_TEXT_SIZE = 1024;
constexpr uint16_t PICTURE_COLOUR_KEY = 33808;
// The time step of the one update that readies the new level before the
// fade up: none of the game's time passes in it, so a loaded game goes on
// with its clock and running effects exactly as they were saved.
constexpr float LOADING_STEP_MS = 0.0f;

CD3DRenderer* GetRenderer() {
    CSystem* system = GetSystem();
    return system != nullptr ? system->renderer.get() : nullptr;
}

// Asking uses the press up, so a second query for the same press answers false. Code that needs
// the answer twice has to keep it, as HandleDebugKeys does with '0'.
bool KeyPressed(int keyCode) {
    return (platform::GetKeyState().Query(keyCode) & platform::KeyState::PRESSED_SINCE_QUERY) != 0;
}

bool KeyDown(int keyCode) { return platform::GetKeyState().IsDown(keyCode); }

// A white line of the message panel for ten seconds.
void ShowPanelLine(const char* text) {
    CSystem* system = GetSystem();
    if (system == nullptr || !system->interfaceManager) return;
    system->interfaceManager->ShowMessage(text, 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
}

// Things closer than this can be reached without moving.
constexpr float REACH = 108.0f;

// Treasure, items and cache things fail this test, which makes AreEnemies answer false for them on
// a network client.
bool IsCharacterOrCreature(int32_t type) {
    return type == THING_TYPE_PLAYER_CHARACTER || type == THING_TYPE_CREATURE || type == THING_TYPE_MONSTER;
}

// The loading bar once the party stands in the level.
constexpr float PARTY_PLACED_PROGRESS = 0.98f;
// The screen point under which the sound listener stands.
constexpr int32_t SCREEN_CENTRE_X = 400;
constexpr int32_t SCREEN_CENTRE_Y = 300;

// The first thing of the registry chain whose type is the given one.
cRenderedThing* FirstOfType(cActorList& registry, int32_t type) {
    // The chain is ordered by rising thingType, so the walk may stop at the first greater type: a
    // search for player characters ends at the first creature. A thing linked out of order would
    // be missed.
    for (cRenderedThing* thing = registry.GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->thingType == type) return thing;
        if (thing->thingType > type) break;
    }
    return nullptr;
}

// The game effect whose carrier the side-change rules of a network client
// look at.
constexpr int32_t SIDE_CHANGE_EFFECT_TYPE = 26;

// The cheat key's fight command: sub-code 17 with 20 as its third value.
constexpr int32_t CHEAT_FIGHT_SUBCODE = 17;
constexpr int32_t CHEAT_FIGHT_VALUE = 20;

}  // namespace

// The game keeps a seen-word for each movie of the movie list's table.
static_assert(CGame::MOVIE_COUNT == CMoviesInterface::MOVIE_COUNT);

// Played in this order: Init starts entry 0 and UpdateFrontEnd starts the next one as each ends,
// with introIndex_ as the position.
const char* const CGame::INTRO_MOVIES[INTRO_MOVIE_COUNT] = {"qzk_intro.bik", "wzqh_intro.bik", "xjqlogo00.bik",
                                                             "movie010.bik"};

// CreateWorlds makes one thing for each name, in this order, and stops at the first failure, so a
// model that cannot be loaded also leaves out the names behind it.
const char* const CGame::CACHE_MODELS[CACHE_MODEL_COUNT] = {
    "2hndswd.wsm",     "arrow.wsm",       "axe.wsm",          "battleaxe.wsm",    "brdaxe.wsm",
    "dagger.wsm",      "falchion.wsm",    "halberd.wsm",      "longbow.wsm",      "mase.wsm",
    "pike.wsm",        "scimitar.wsm",    "shield.wsm",       "shortbow.wsm",     "shortsword.wsm",
    "slingshot.wsm",   "spear.wsm",       "staff.wsm",        "2hwarhammer.wsm",  "warhammer.wsm",
    "combathammer.wsm", "deathbane.wsm",  "flameblade.wsm",   "helmcleaver.wsm",  "magichammer.wsm",
    "mountinfist.wsm", "spikemase.wsm",   "stfoflight.wsm",   "wand.wsm",         "pouch.wsm",
    "book.wsm",        "shieldsm.wsm",    "club.wsm",         "cultshld.wsm",     "drowshld.wsm",
    "mnstshld.wsm"};

CGame* GetGame() { return theGame; }

// The game also answers the things' questions about their relations, so both pointers are set in
// one place and change together, for null as well.
void SetGame(CGame* game) {
    theGame = game;
    SetThingRelations(game);
}

bool IsLevelChanging() { return levelChanging; }

void SetLevelChanging(bool changing) { levelChanging = changing; }

CGame::CGame() {
    // Presses made before the game started do not count.
    platform::KeyState& keys = platform::GetKeyState();
    constexpr int KEYS[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', platform::KEY_CONTROL, platform::KEY_ALT,
                            'O', 'C', 'Z', 'M'};
    // Without this a key struck before the game existed would still be waiting, and the first
    // KeyPressed('C') with Control held could take a snapshot nobody asked for.
    for (int key : KEYS) {
        keys.Discard(key);
    }
}

// Exit may have been called by hand before. The second run finds the pointers empty, and it does
// not write the movie file again, because WriteMovieStatus released the array the first time.
CGame::~CGame() { Exit(); }

int32_t CGame::GetMovieStatus(int32_t index) const {
    // An index outside 0 to MOVIE_COUNT - 1 answers 0, the same as a movie not yet seen, and so
    // does any index once WriteMovieStatus has released the array.
    if (!movieStatus_ || index < 0 || index >= MOVIE_COUNT) return 0;
    return (*movieStatus_)[static_cast<size_t>(index)];
}

bool CGame::PlaceReadyMadeCharacters(CWorld& world) {
    // The same placement that CreateInterfaces uses for an arriving party, but with its last
    // argument true, no particular starting point and a zero position.
    return PlacePartyAtStart(world, ANY_START_POINT, 0.0f, 0.0f, 0.0f, 1, true);
}

uint32_t CGame::GetFrameCount(int32_t mode) const {
    // A mode outside the counted range reads as 0 instead of reaching past the array.
    if (mode < 0 || mode >= static_cast<int32_t>(framesByMode_.size())) return 0;
    return framesByMode_[static_cast<size_t>(mode)];
}

bool CGame::Init() {
    // A second Init without an Exit in between is refused. When a later step fails, initialised_
    // stays 0, but the state, the services and the front-end host remain installed until Exit,
    // which the destructor runs, removes them.
    if (initialised_ != 0) return false;
    // The seed is derived from the clock and replaces whatever was set before. A caller that needs
    // a repeatable run has to seed again after Init, as the save game harnesses do with 12345.
    platform::SeedRandom(platform::GameSeed(platform::TimeMs()));

    // The state comes first: ReadDebugFlags, CreateWorlds and ReadSettings write into it, and code
    // that runs while the worlds start can reach it through GetGameState.
    gameState_ = std::make_unique<sGameState>();
    gameState_->game = this;
    gameState_->gameMode = GAME_MODE_FRONT_END;
    SetGameState(gameState_.get());
    InstallGameServices();
    SetFrontEndHost(this);

    ReadDebugFlags(*gameState_);

    if (!CreateWorlds()) return false;

    // SetNamedCharacters, SetCombatantHolding and SetCombatTurnMirror hand out pointers to members
    // of this object, so Exit has to take them back while the members still exist.
    SetNamedCharacters(namedCharacters_.data());
    gameMaster_ = std::make_unique<CGameMaster>();
    gameState_->gameMaster = gameMaster_.get();
    SetCombatantHolding(&heldCombatants_);
    SetCombatTurnMirror(&turnMirror_);

    levelUpScreen_ = std::make_unique<CLevelUpInterface>();
    gameState_->levelUpScreen = levelUpScreen_.get();
    automap_ = std::make_unique<CMappingModeInterface>();
    gameState_->automap = automap_.get();

    resumeTime_ = GetSystemTime();
    ReadSettings(*gameState_);
    // Has to come before PlayMovie below, which marks the movie as seen in the array that is made
    // here.
    ReadMovieStatus();

    // Made before the first intro starts, so that PlayMovie can dim the menu. The dimming is
    // lifted by UpdateFrontEnd after the last intro or by SkipIntro.
    mainMenu_ = std::make_unique<CMainMenuInterface>();

    initialised_ = 1;
    localControl_ = 0;
    introIndex_ = 0;
    PlayMovie(INTRO_MOVIES[0]);
    return true;
}

bool CGame::CreateWorlds() {
    world_ = std::make_unique<CWorld>();
    if (!world_->Init()) return false;
    gameState_->world = world_.get();
    // The cache world is named before it starts, so that it makes only its
    // registry.
    cacheWorld_ = std::make_unique<CWorld>();
    gameState_->cacheWorld = cacheWorld_.get();
    if (!cacheWorld_->Init()) return false;
    constexpr float FAR_AWAY = -100000000.0f;
    for (const char* model : CACHE_MODELS) {
        // These things enter the registry of the main world, not that of cacheWorld_, and stand at
        // -100000000 on each axis, away from everything placed in a level.
        auto thing = std::make_unique<cRenderedThing>();
        if (!thing->Create("cache thing", THING_TYPE_CACHE, model, world_.get(), Vector3(FAR_AWAY, FAR_AWAY, FAR_AWAY))) {
            // A failure ends the loop but not the start: the method still answers true, with fewer
            // models held.
            break;
        }
        if (!world_->GetActorList().Add(std::move(thing))) break;
    }
    return true;
}

void CGame::ReadDebugFlags(sGameState& state) {
    cFileHandle file;
    // The file is optional: without it the flags keep the values the state was created with.
    if (file.Open(CHEATS_FILE, "rt") != 0) return;
    std::string text;
    file.ReadRest(text);
    file.Close();
    ApplyDebugFlags(text, state);
}

void CGame::ReadSettings(sGameState& state) {
    // Without a system or a sound system the volumes are passed over, and the other settings still
    // take effect.
    cSoundSystem* sound = GetSystem() != nullptr ? GetSystem()->soundSystem.get() : nullptr;
    cFileHandle file;
    uint8_t bytes[OptionsRecord::SIZE] = {};
    OptionsRecord record;
    bool read = false;
    if (file.Open(OPTIONS_FILE, "rb") != 0) {
        DebugLog("Can't open options file.\n");
    } else {
        // The record has to arrive whole and be accepted by ReadOptionsRecord. A short or refused
        // file counts like a missing one, so the defaults below apply rather than a half-filled
        // record.
        read = file.Read(bytes, OptionsRecord::SIZE, 1) == 1 && ReadOptionsRecord(bytes, record);
        file.Close();
        if (!read) DebugLog("Can't read config options structure.");
    }
    if (!read) {
        state.actorDetail = 1;
        state.shadowDetail = 2;
        state.voiceFlag = 1;
        if (sound != nullptr) {
            sound->SetChannelVolume(1, 99);
            sound->SetChannelVolume(2, 99);
        }
        GetInputManager().SetMouseSpeed(2.0f);
        state.combatSpeed = 5.0f;
        return;
    }
    state.actorDetail = record.figureDetail;
    state.shadowDetail = record.shadowDetail;
    state.voiceFlag = record.voice != 0 ? 1 : 0;
    if (sound != nullptr) {
        // Channel 3 follows the voice switch with just two levels, 127 or 0, while channels 1 and
        // 2 take a level worked out from the stored volume step.
        sound->SetChannelVolume(3, record.voice != 0 ? 127 : 0);
        sound->SetChannelVolume(1, VolumeLevelOfStep(record.soundVolume));
        sound->SetChannelVolume(2, VolumeLevelOfStep(record.musicVolume));
    }
    // The file holds the mouse speed in half units: a stored 4 gives 2.0, the speed the defaults
    // set.
    GetInputManager().SetMouseSpeed(static_cast<float>(record.mouseSpeed) * 0.5f);
    state.combatSpeed = record.combatSpeed;
}

void CGame::ReadMovieStatus() {
    movieStatus_ = std::make_unique<std::array<int32_t, MOVIE_COUNT>>();
    movieStatus_->fill(0);
    // The story movies come first in the array and the others follow. The file read below reaches
    // just the first STORY_MOVIE_COUNT words, so the later ones begin each run at 1 whatever the
    // file holds.
    for (int intro = STORY_MOVIE_COUNT; intro < MOVIE_COUNT; ++intro) (*movieStatus_)[static_cast<size_t>(intro)] = 1;
    cFileHandle file;
    if (file.Open(MOVIE_STATUS_FILE, "rb") != 0) {
        DebugLog("Couldn't open movie status file!\n");
        return;
    }
    uint8_t bytes[STORY_MOVIE_COUNT * 4] = {};
    const int read = file.Read(bytes, 1, sizeof bytes);
    file.Close();
    // Just the bytes that were really read are passed on, and an error answer below zero turns
    // into an empty span, so a file cut short cannot pass zeros off as its content.
    ReadMovieStatusWords(std::span<const uint8_t>(bytes, read > 0 ? static_cast<size_t>(read) : 0),
                         std::span<int32_t>(movieStatus_->data(), STORY_MOVIE_COUNT));
}

void CGame::WriteMovieStatus() {
    if (!movieStatus_) return;
    cFileHandle file;
    if (file.Open(MOVIE_STATUS_FILE, "wb") != 0) {
        DebugLog("Couldn't open movie status file!\n");
    } else {
        for (int32_t value : *movieStatus_) {
            // The words go out low byte first on any machine, and the change to unsigned keeps the
            // shifts free of the sign. A value of 258 is written as 2, 1, 0, 0.
            const uint32_t bits = static_cast<uint32_t>(value);
            const uint8_t word[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                     static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
            file.Write(word, 4, 1);
        }
        file.Close();
    }
    // Released whether or not the file could be opened. The empty pointer tells PlayMovie,
    // GetMovieStatus and a second Exit that there is no status to touch any more.
    movieStatus_.reset();
}

void CGame::Exit() {
    initialised_ = 0;
    WriteMovieStatus();
    heldCombatants_.Clear();
    // A pointer installed for the whole program is taken back just when it is still this game's
    // own, so the end of one game does not cut off another that has installed itself since. The
    // checks further down follow the same rule.
    if (GetCombatantHolding() == &heldCombatants_) SetCombatantHolding(nullptr);
    if (GetCombatTurnMirror() == &turnMirror_) SetCombatTurnMirror(nullptr);
    if (movie_) {
        movie_->Close();
        movie_.reset();
    }
    if (conversationMovie_) {
        conversationMovie_->Close();
        conversationMovie_.reset();
    }
    ReleaseConversationVoices();
    talkWindow_.reset();
    partyPanel_.reset();
    characterSheet_.reset();
    tradeWindow_.reset();
    gameBar_.reset();
    mainMenu_.reset();
    levelUpScreen_.reset();
    automap_.reset();
    hotKeyScreen_.reset();
    gameMaster_.reset();
    debugConsole_.reset();
    levelSelect_.reset();
    loadingScreen_.reset();
    // What the game state names is gone: the worlds' release below must not
    // reach it (markers asking the game master, a level unload stepping the
    // loading screen, creatures leaving their story items).
    if (gameState_) {
        gameState_->gameMaster = nullptr;
        gameState_->loadingScreen = nullptr;
        gameState_->partyPanel = nullptr;
        gameState_->gameBar = nullptr;
        gameState_->levelUpScreen = nullptr;
        gameState_->automap = nullptr;
        gameState_->talkWindow = nullptr;
    }
    // Released while it is still named the cache world: only its registry
    // goes, the rules tables stay for the main world's things.
    if (cacheWorld_) cacheWorld_->Release();
    cacheWorld_.reset();
    if (gameState_) gameState_->cacheWorld = nullptr;
    // The main world goes while gameState_ is still alive, since code that runs during the release
    // may read it. The state itself is destroyed after both worlds.
    if (world_) world_->Release();
    world_.reset();
    if (gameState_) {
        if (GetGameState() == gameState_.get()) SetGameState(nullptr);
        gameState_.reset();
    }
    initiativeStrip_.reset();
    frontEndClock_.reset();
    modalClock_.reset();
    CRandomDungeon::FreeCampaignState();
    FreeDialogues();
    if (GetNamedCharacters() == namedCharacters_.data()) SetNamedCharacters(nullptr);
    if (&GetFrontEndHost() == this) SetFrontEndHost(nullptr);
    RemoveGameServices();
}

void CGame::Update() {
    // Noted before the frame runs: a flag raised during this frame outlives it and is cleared at
    // the end of the next one, so a level change can be seen for one full frame after it was
    // raised.
    const bool changingAtStart = IsLevelChanging();
    sGameState* state = GetGameState();
    if (state == nullptr) return;
    // Loading ends at the start of a frame. In a network game the picture stays up until the
    // session is running, and the frames until then return here without handling messages, drawing
    // or being counted.
    if (endLoadingPending_ != 0) {
        CSystem* system = GetSystem();
        if (state->networkGame != 0 && system != nullptr && system->networkObject &&
            system->networkObject->GetSessionState() != SESSION_STATE_RUNNING) {
            return;
        }
        endLoadingPending_ = 0;
        EndLoading(true);
    }
    switch (state->gameMode) {
        case GAME_MODE_PLAY:
            UpdatePlay();
            break;
        case GAME_MODE_FRONT_END:
            UpdateFrontEnd();
            break;
        case GAME_MODE_MODAL:
            UpdateModal();
            break;
        default:
            break;
    }
    // The mode is read again after the frame, so one that began in play and was switched to modal
    // by a message counts as modal. The range test matches the three counters.
    if (state->gameMode >= 0 && state->gameMode < 3) ++framesByMode_[static_cast<size_t>(state->gameMode)];
    if (IsLevelChanging() && changingAtStart) SetLevelChanging(false);
}

float CGame::FrameTime(std::unique_ptr<CGameClock>& clock) {
    if (!clock) clock = std::make_unique<CGameClock>();
    // Both the front-end and the modal clock look at this one request: whichever runs first after
    // it was set restarts and clears it, and the other clock goes on as it was.
    if (restartFrontEndClock_ != 0) {
        clock->Reset();
        clock->Start();
        restartFrontEndClock_ = 0;
    }
    return static_cast<float>(clock->GetDelta(MOST_FRAME_MS));
}

void CGame::PresentFrame() {
    if (cMovieScreen* screen = GetMovieScreen()) screen->PresentFrame();
}

void CGame::HandleSnapshotKey() {
    // Used without a null test, here and in the frame routines, because Update has already
    // returned when there is no state.
    const sGameState* state = GetGameState();
    if (state->cheatKeys != 0 && KeyDown(platform::KEY_CONTROL) && KeyPressed('C')) TakeSnapshot();
}

void CGame::HandleDebugKeys() {
    sGameState* state = GetGameState();
    const bool shift = KeyDown(platform::KEY_SHIFT);
    const bool control = KeyDown(platform::KEY_CONTROL);
    // Keys are only read while their flag is on, so that the presses stay
    // for the code that reads them otherwise.
    bool zeroPressed = false;
    if (state->cheatKeys != 0) {
        // One press of '0' serves two commands and a query uses it up, so it is read once and
        // kept: with Control it switches script debugging on below, without Control it becomes the
        // fight command at the end.
        if (shift) zeroPressed = KeyPressed('0');
        if (shift && control) {
            if (zeroPressed) {
                SetScriptDebug(true);
                ShowPanelLine("VRX debug info: ON");
            }
            if (KeyPressed('9')) {
                SetScriptDebug(false);
                ShowPanelLine("VRX debug info: OFF");
            }
        }
        if (control && KeyPressed('C')) TakeSnapshot();
    }
    if (state->developerScreens != 0) {
        // The tests run from left to right, so '1' is not queried unless Shift and Control are
        // down, and its press stays for other readers. While a console exists no second one is
        // made.
        if (shift && control && KeyPressed('1') && !debugConsole_ && state->gameMode != GAME_MODE_FRONT_END) {
            debugConsole_ = std::make_unique<CDebugVRXInterface>();
            debugConsole_->Activate();
        }
        if (debugConsole_) debugConsole_->Update();
        if (shift && control && KeyPressed('2') && !levelSelect_ && state->gameMode != GAME_MODE_FRONT_END &&
            state->combatState != COMBAT_STATE_COMBAT) {
            levelSelect_ = std::make_unique<CLevelSelectInterface>();
            levelSelect_->Activate();
        }
        if (levelSelect_) levelSelect_->Update();
    }
    if (state->cheatKeys != 0 && zeroPressed && !control && world_) {
        if (cMessageManager* queue = GetMessageManager()) {
            // The receiver is whatever thing is selected at the moment of the press, so the same
            // key acts on another thing after a new selection.
            queue->PostMessage(ADDRESS_GAME, 0, ADDRESS_THING, world_->GetActorList().GetSelectedId(),
                               GAMEMESSAGE_FIGHT_COMMAND, CHEAT_FIGHT_SUBCODE, 0, CHEAT_FIGHT_VALUE, -1, 0, 0, 0, true,
                               0, 0, 0, 0, -1);
        }
    }
}

void CGame::UpdatePlay() {
    HandleMessage();
    // A message can load a level. The rest of the frame is left out then, so that the new world is
    // not stepped or drawn before EndLoading has run at the start of the next Update.
    if (endLoadingPending_ != 0) return;
    const float dt = static_cast<float>(gameClock_.GetDelta(MOST_FRAME_MS));
    UpdateCursor(dt);
    GetInputManager().Poll();
    if (world_) world_->HandleCameraKeys(dt);
    HandleDebugKeys();
    sGameState* state = GetGameState();
    CSystem* system = GetSystem();
    if (gameMaster_) {
        // On a client the host's game master decides, so the local one is not stepped. Its
        // messages are flushed instead, as they would otherwise pile up unread.
        if (state->networkGame != 0 && system != nullptr && system->IsClient()) {
            gameMaster_->FlushMessages();
        } else {
            gameMaster_->Update(dt);
        }
    }
    // An open lobby holds the world and the tracking of the party on the automap, while sound,
    // drawing and the interface go on.
    if (state->lobbyOpen == 0) {
        if (world_) world_->Update(dt);
        if (automap_) automap_->TrackParty();
    }
    cSoundSystem* sound = system != nullptr ? system->soundSystem.get() : nullptr;
    // Moved before the sounds are updated, so that they are heard from this frame's camera and not
    // from the last one's.
    UpdateSoundListener(sound);
    if (sound != nullptr) sound->UpdateAll();
    if (system != nullptr && system->renderer) system->renderer->RenderFrame(world_.get(), GetWorldCamera());
    // A trade window that combat closed comes back by itself when the fight is over. A modal
    // window delays this, and clearing the flag keeps it from opening again in the next frame.
    if (tradeClosedByCombat_ != 0 && state->combatState != COMBAT_STATE_COMBAT && state->gameMode != GAME_MODE_MODAL &&
        tradeWindow_) {
        tradeWindow_->Activate();
        tradeClosedByCombat_ = 0;
    }
    cInterfaceManager* interface = system != nullptr ? system->interfaceManager.get() : nullptr;
    if (interface != nullptr) {
        // The order decides what covers what: the interface lies over the world rendered above,
        // the cursor is drawn last, and PresentFrame has to follow all of it.
        interface->Update(dt);
        interface->Draw();
    }
    UpdateInterfaces();
    if (interface != nullptr) interface->DrawCursor();
    PresentFrame();
    ReleaseFinishedVoices();
    if (system != nullptr && system->markerPartitionManager) system->markerPartitionManager->ExpireNodes();
}

CCamera* CGame::GetWorldCamera() const {
    if (!world_ || world_->GetCameraman() == nullptr) return nullptr;
    return world_->GetCameraman()->GetCamera();
}

void CGame::UpdateSoundListener(cSoundSystem* sound) {
    // A level id of 0 means that no level is loaded. There is no ground to look for then, and the
    // listener stays where it was.
    if (sound == nullptr || !world_ || world_->GetLevelId() == 0 || world_->GetCameraman() == nullptr) return;
    Vector3 ground;
    // The listener stands on the ground under (400, 300), the middle of the 800 by 600 screen,
    // rather than at the camera, and its height is set to 0 whatever the ground's is. Its up
    // direction is the z axis.
    world_->ScreenToGround(ground, SCREEN_CENTRE_X, SCREEN_CENTRE_Y);
    sound->SetListenerPosition(ground.x, ground.y, 0.0f);
    const Vector3& facing = world_->GetCameraman()->groundForward;
    sound->SetListenerOrientation(facing.x, facing.y, facing.z, 0.0f, 0.0f, 1.0f);
}

bool CGame::CreateInterfaces(int32_t startMarker, float x, float y, float z, uint8_t value) {
    if (!world_ || !gameMaster_) return false;
    cActorList& registry = world_->GetActorList();
    // A loaded game brings its characters along, so a party is placed just when the registry holds
    // none. Placing one regardless would put a second set beside the first.
    if (FirstOfType(registry, THING_TYPE_PLAYER_CHARACTER) == nullptr &&
        !PlacePartyAtStart(*world_, startMarker, x, y, z, value, false)) {
        return false;
    }
    if (loadingScreen_) loadingScreen_->AdvanceProgress(PARTY_PLACED_PROGRESS);

    // The level's reverb on the sounds of every figure.
    const LevelInfo* level = GetLevelInfo(world_->GetLevelId());
    for (cRenderedThing* thing = registry.GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->HasFigure() != 1) continue;
        auto* animating = dynamic_cast<cAnimatingThing*>(thing);
        if (animating == nullptr || animating->soundPackage == nullptr) continue;
        // A figure that came along from another level can still carry that level's reverb, so a
        // level without reverb has to clear the filters and cannot simply leave them alone.
        if (level != nullptr && level->reverbAmount != 0.0f) {
            animating->soundPackage->AddFilterToAll(cSoundPackage::REVERB_FILTER,
                                                    {level->reverbTime, level->reverbAmount,
                                                     static_cast<float>(level->reverbThird), 0.0f, 0.0f, 0.0f, 0.0f});
        } else {
            animating->soundPackage->ClearFilters();
        }
    }

    // Read before InitLevel, which may change it: 0 stands for a party arriving on a level, any
    // other value for a game master that is already set up, as after loading a save.
    const bool partyArrives = gameMaster_->ready == 0;
    if (partyArrives && !gameMaster_->InitLevel(world_.get())) return false;
    // A party that arrives on a level walks behind its leader; a loaded game
    // keeps the mode it was saved in, and in a network game the players
    // choose it.
    if (partyArrives && !IsNetworkGame()) world_->GetGroup().SetActiveWithFormation(true);
    cRenderedThing* leader = FirstOfType(registry, THING_TYPE_PLAYER_CHARACTER);
    world_->firstCharacter = leader;
    sGameState* state = GetGameState();
    if (state != nullptr) state->combatState = COMBAT_STATE_NONE;
    GetInputManager().SetInputMode(INPUTMODE_PLAY);

    // Windows left from an earlier level are used again: the talk window, the party panel and the
    // game bar are created on the first call and just activated on later ones.
    if (!talkWindow_) talkWindow_ = std::make_unique<CTalkInterface>();
    talkWindow_->Activate();
    if (!partyPanel_) {
        partyPanel_ = std::make_unique<CPlayerInterface>();
        if (state != nullptr) state->partyPanel = partyPanel_.get();
    }
    if (partyPanel_->dragging != 0) {
        // Drop the portrait being dragged before the panel is rebuilt.
        if (cMessageManager* queue = GetMessageManager()) {
            queue->PostMessage(ADDRESS_PARTY_PANEL, 0, ADDRESS_PARTY_PANEL, 0, GAMEMESSAGE_OBJECT_DROP, 0, 0, 0, 0, 0,
                               0, 0, false, 0, 0, 0, 0, -1);
        }
        // Handled here and now, since a drop left in the queue would reach the panel after
        // Activate below.
        partyPanel_->HandleMessages();
    }
    partyPanel_->Activate();
    if (!gameBar_) {
        gameBar_ = std::make_unique<CGameInterface>();
        if (state != nullptr) state->gameBar = gameBar_.get();
    }
    gameBar_->Activate();

    if (leader != nullptr && world_->GetCameraman() != nullptr) {
        Vector3 position;
        leader->GetPosition(position);
        // Focus and goal get the same point, so the camera starts out on the leader instead of
        // travelling there from its old place.
        world_->GetCameraman()->SetFocus(position);
        world_->GetCameraman()->SetGoal(position);
    }
    mainMenu_.reset();
    // The game clock stands still from here until Resume, which starts it and hands it to the game
    // master.
    Pause();
    GetInputManager().SetInputMode(INPUTMODE_PLAY);

    if (state != nullptr && state->networkGame != 0) {
        if (cMessageManager* queue = GetMessageManager()) {
            queue->PostMessage(ADDRESS_GAME, 0, ADDRESS_NETWORK, 0, GAMEMESSAGE_NETGAME_BEGIN, 0, 0, 0, 0, 0, 0, 0,
                               true, 0, 0, 0, 0, -1);
        }
        // The host referees the session's level from its first frame; a
        // joining machine's game master stays idle (its markers test the
        // entered byte instead).
        if (IsNetworkClient()) gameMaster_->ready = 0;
        gameMaster_->levelEntered = 1;
        state->networkRest = 0;
    }
    return true;
}

void CGame::UpdateFrontEndThings(float dt) {
    // Characters and creatures first, then treasure piles and items.
    constexpr int32_t PASSES[2][2] = {{THING_TYPE_PLAYER_CHARACTER, THING_TYPE_CREATURE},
                                      {THING_TYPE_TREASURE, THING_TYPE_INTERACTIVE_ITEM}};
    // Things of other types stand still while the front end is up, because this walk takes the
    // place of the world's own update there.
    for (const auto& types : PASSES) {
        for (cRenderedThing* thing = world_->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
            if (thing->thingType == types[0] || thing->thingType == types[1]) thing->Update(dt);
        }
    }
}

void CGame::ReleaseConversationVoices() {
    cSoundPackage* voices = GetVoicePackage();
    CSystem* system = GetSystem();
    if (voices != nullptr && system != nullptr && system->soundSystem) system->soundSystem->DestroyPackage(voices);
    // The sound system takes its packages with it when it goes: the engine
    // never keeps one past the game.
    SetVoicePackage(nullptr);
    SetVoiceSlot(-1);
}

void CGame::UpdateMarkers() {
    CMarkerManager* markers = world_ ? world_->GetMarkerManager() : nullptr;
    // The step is 0, so the markers are tested without any game time passing for them.
    if (markers != nullptr) markers->Update(0.0f, false);
}

void CGame::ReleaseFinishedVoices() {
    cSoundPackage* voices = GetVoicePackage();
    CSystem* system = GetSystem();
    if (voices == nullptr || system == nullptr || !system->soundSystem) return;
    // One slot that still plays keeps the whole package, as the slots can only be destroyed
    // together. A package without slots is released at once.
    for (int32_t slot = 0; slot < voices->GetCount(); ++slot) {
        if (voices->IsPlaying(slot)) return;
    }
    // The answer of DestroyPackage replaces the stored pointer in the same step, so the one to the
    // destroyed package is not kept.
    SetVoicePackage(system->soundSystem->DestroyPackage(voices));
}

void CGame::UpdateFrontEnd() {
    const float dt = FrameTime(frontEndClock_);
    UpdateCursor(dt);
    GetInputManager().Poll();
    HandleSnapshotKey();
    sGameState* state = GetGameState();
    CSystem* system = GetSystem();
    if (gameMaster_) {
        if (state->networkGame != 0 && system != nullptr && system->IsClient()) {
            gameMaster_->FlushMessages();
        } else {
            gameMaster_->Update(dt);
        }
    }
    if (state->lobbyOpen == 0 && world_) {
        UpdateFrontEndThings(dt);
        UpdateMarkers();
    }
    cSoundSystem* sound = system != nullptr ? system->soundSystem.get() : nullptr;
    UpdateSoundListener(sound);
    if (sound != nullptr) sound->UpdateAll();

    cInterfaceManager* interface = system != nullptr ? system->interfaceManager.get() : nullptr;
    // An open movie has the screen to itself: while movie_ is set, neither the interface nor the
    // windows are updated or drawn.
    if (movie_) {
        if (movie_->IsPlaying()) {
            movie_->Update();
        } else {
            movie_->Close();
            movie_.reset();
            // When the first intro ends, the index goes from 0 to 1 and entry 1 starts. After the
            // fourth it reaches 4, the number of intros, and the menu is brightened and its music
            // begins.
            ++introIndex_;
            if (introIndex_ < INTRO_MOVIE_COUNT) {
                PlayMovie(INTRO_MOVIES[introIndex_]);
            } else if (introIndex_ == INTRO_MOVIE_COUNT && mainMenu_) {
                mainMenu_->SetDimmed(false);
                mainMenu_->PlayMusic();
            }
        }
    } else if (interface != nullptr) {
        if (system->renderer) system->renderer->DrawParticles();
        interface->Update(dt);
        interface->Draw();
        UpdateInterfaces();
        interface->DrawCursor();
    }
    PresentFrame();
    // Handled last, unlike in the play and modal frames, so what a menu choice sets off begins
    // after this frame has been shown, and the next Update goes by the mode it left behind.
    HandleMessage();
}

void CGame::UpdateModal() {
    const float dt = FrameTime(modalClock_);
    HandleMessage();
    UpdateCursor(dt);
    GetInputManager().Poll();
    sGameState* state = GetGameState();
    CSystem* system = GetSystem();
    // The world is not updated in this mode, and in a single-player game the game master rests
    // too. The server of a network game keeps stepping it for the session, and the other machines
    // flush their messages.
    if (state->networkGame != 0 && gameMaster_) {
        if (system != nullptr && system->IsServer()) {
            gameMaster_->Update(dt);
        } else {
            gameMaster_->FlushMessages();
        }
    }
    UpdateMarkers();
    cSoundSystem* sound = system != nullptr ? system->soundSystem.get() : nullptr;
    UpdateSoundListener(sound);
    if (sound != nullptr) sound->UpdateAll();
    if (automap_) automap_->Update();
    cInterfaceManager* interface = system != nullptr ? system->interfaceManager.get() : nullptr;
    if (interface != nullptr) {
        interface->Update(dt);
        interface->Draw();
    }
    ShowBarsUnderWindow();
    // Besides the automap just the game bar is updated here; the other windows wait until a frame
    // calls UpdateInterfaces again.
    if (gameBar_) gameBar_->Update();
    if (interface != nullptr) interface->DrawCursor();
    PresentFrame();
}

void CGame::ShowBarsUnderWindow() {
    const sGameState* state = GetGameState();
    // Holds in the front-end mode while the character sheet is open and the trade window is not.
    // The bars are told the answer on every call, false included, so closing the sheet needs no
    // notice of its own.
    const bool sheetOnly = state != nullptr && state->gameMode == GAME_MODE_FRONT_END && characterSheet_ &&
                           characterSheet_->IsOpen() && !(tradeWindow_ && tradeWindow_->IsOpen());
    if (gameBar_) gameBar_->SetUncoveredByWindow(sheetOnly);
    if (partyPanel_) partyPanel_->SetUncoveredByWindow(sheetOnly);
}

void CGame::UpdateInterfaces() {
    // Comes before the windows are updated, so that the Escape which closes a thing's menu is used
    // up before they can react to it.
    CloseThingMenuOnEscape();
    ShowBarsUnderWindow();
    if (talkWindow_) talkWindow_->Update();
    if (gameBar_) gameBar_->Update();
    if (characterSheet_) characterSheet_->Update();
    if (tradeWindow_) tradeWindow_->Update();
    if (mainMenu_) mainMenu_->Update();
    if (partyPanel_) partyPanel_->Update();
    if (levelUpScreen_) levelUpScreen_->Update();
    if (hotKeyScreen_) hotKeyScreen_->Update();
}

void CGame::CloseThingMenuOnEscape() {
    // A thing's menu holds the input while it is up, so Escape reaches no
    // play command: it closes the menu as a click beside it does.
    CSystem* system = GetSystem();
    cInterfaceManager* interface = system != nullptr ? system->interfaceManager.get() : nullptr;
    // The menu is looked for before the press is taken, because taking it with no menu open would
    // rob the play commands of their Escape.
    if (interface == nullptr || interface->FindOpenMenu() == -1) return;
    if (cInputManager::TakeEscapePress()) CloseOpenThingMenus();
}

void CGame::CloseInterfaces() {
    // The windows are deactivated and not destroyed, so pointers to them lent to the game state
    // stay valid. The talk window, the party panel and the game bar are left as they are.
    if (initiativeStrip_) initiativeStrip_->Deactivate();
    if (characterSheet_) characterSheet_->Deactivate();
    if (automap_) automap_->Deactivate();
    if (tradeWindow_) tradeWindow_->Deactivate();
    if (hotKeyScreen_) hotKeyScreen_->Deactivate();
    if (levelUpScreen_) levelUpScreen_->Deactivate();
}

bool CGame::TakeSnapshot() {
    sGameState* state = GetGameState();
    if (state == nullptr || state->cheatKeys == 0) return false;
    cMovieScreen* screen = GetMovieScreen();
    platform::gfx::Surface* backBuffer = screen != nullptr ? screen->GetBackBuffer() : nullptr;
    if (backBuffer == nullptr) return false;
    CImage image;
    if (!image.CopyFromDDSurface(backBuffer)) return false;
    // Pictures of earlier runs stay: the count goes on from the first free
    // number.
    char name[32];
    do {
        // The counter rises with every try: from 0, with snapshot0.tga and snapshot1.tga on disk,
        // the loop passes over both, stops at snapshot2.tga and leaves 3 for the next call. A
        // picture that fails to save uses up its number too.
        std::snprintf(name, sizeof name, "snapshot%u.tga", snapshotCounter_++);
    } while (platform::PathExists(name));
    const bool saved = image.SaveTGA(name);
    if (saved) lastSnapshotName_ = name;
    return saved;
}

// Levels that are not listed get the ruins picture. Two of the groups draw a random number, so
// asking twice for one level can give two pictures, and each time the shared generator moves on.
std::string CGame::LoadingPictureForLevel(int32_t levelId) {
    char picture[64];
    switch (levelId) {
        case 3: case 6: case 7: case 8: case 9: case 18: case 27: case 31: case 40: case 41:
            // The mask leaves 0 to 7, so there have to be eight pictures, dwrvn00.bmp to
            // dwrvn07.bmp. A draw of 21 leaves 5 and names dwrvn05.bmp.
            std::snprintf(picture, sizeof picture, ".\\Data\\Interface\\dwrvn%02d.bmp", platform::Random() & 7);
            return picture;
        case 11:
            return ".\\Data\\Interface\\how.bmp";
        case 12: case 13: case 14: case 15: case 16: case 29: case 35:
            return ".\\Data\\Interface\\hog.bmp";
        case 19: case 20: case 21: case 22: case 28:
            // This group has seven pictures, so the remainder is used instead of a mask: a draw of
            // 20 leaves 6 and names elven06.bmp, the last one.
            std::snprintf(picture, sizeof picture, ".\\Data\\Interface\\elven%02d.bmp", platform::Random() % 7);
            return picture;
        case 23: case 24: case 25:
            return ".\\Data\\Interface\\dome.bmp";
        case 26: case 37: case 42:
            return ".\\Data\\Interface\\castle.bmp";
        case 36: case 44:
            return ".\\Data\\Interface\\speculum.bmp";
        default:
            return ".\\Data\\Interface\\ruins.bmp";
    }
}

// With art set, the picture is a plain interface object whose number is kept in
// loadingPictureWidget_; otherwise a CLoadingInterface with a progress bar is made. EndLoading
// tells the two apart by that number and removes the right one.
void CGame::ShowScreen(const char* picture, bool art) {
    sGameState* state = GetGameState();
    if (state != nullptr) {
        // The mode leaves play before anything is loaded, so an Update that comes in between does
        // not run UpdatePlay on a level that is not ready.
        state->combatState = COMBAT_STATE_TRANSITION;
        state->gameMode = GAME_MODE_FRONT_END;
    }
    if (talkWindow_) talkWindow_->Show(false);
    if (partyPanel_) partyPanel_->Show(false);
    if (gameBar_) gameBar_->Show(false);
    // Stops the game clock, so that the time spent loading does not count as play. EndLoading does
    // not start it again; that is left to Resume.
    Pause();
    CD3DRenderer* renderer = GetRenderer();
    if (renderer != nullptr) renderer->FadeDownFront(loadingFadeMs_);
    CSystem* system = GetSystem();
    cInterfaceManager* interface = system != nullptr ? system->interfaceManager.get() : nullptr;
    if (art) {
        if (interface != nullptr) {
            loadingPictureWidget_ = interface->AddArt(picture, 0, 0, 600, 800, PICTURE_COLOUR_KEY);
            interface->SetObjectDestSurface(loadingPictureWidget_, interface->GetDestSurface());
            interface->ActivateObject(loadingPictureWidget_, interface->GetDrawSystem());
            interface->ShowObject(loadingPictureWidget_, true);
            // Drawn at once, because the regular drawing of the interface would have to wait for
            // the next frame, and the loading may run before that.
            if (cInterfaceObject* shown = interface->GetObject(loadingPictureWidget_)) shown->Draw();
        }
    } else {
        loadingScreen_ = std::make_unique<CLoadingInterface>();
        if (state != nullptr) state->loadingScreen = loadingScreen_.get();
        loadingScreen_->SetPictureName(picture != nullptr ? picture : "");
        loadingScreen_->Activate();
        loadingScreen_->Draw();
    }
    if (renderer != nullptr) renderer->FadeDown(loadingFadeMs_);
}

void CGame::EndLoading(bool step) {
    sGameState* state = GetGameState();
    if (state != nullptr) {
        state->combatState = COMBAT_STATE_NONE;
        state->gameMode = GAME_MODE_PLAY;
    }
    if (talkWindow_) talkWindow_->Show(true);
    if (partyPanel_) partyPanel_->Show(true);
    if (gameBar_) gameBar_->Show(true);
    CD3DRenderer* renderer = GetRenderer();
    if (renderer != nullptr) renderer->FadeDownFront(loadingFadeMs_);
    // A number below 0 means that no art object is up, so what has to go is the loading screen,
    // together with the pointer to it in the game state.
    if (loadingPictureWidget_ < 0) {
        loadingScreen_.reset();
        if (state != nullptr) state->loadingScreen = nullptr;
    } else {
        CSystem* system = GetSystem();
        if (system != nullptr && system->interfaceManager) {
            system->interfaceManager->ShowObject(loadingPictureWidget_, false);
            system->interfaceManager->RemoveObject(loadingPictureWidget_);
        }
        // Back to -1, so that the next EndLoading does not remove an object that is already gone.
        loadingPictureWidget_ = -1;
    }
    if (step) {
        // One short update and a rendered frame, so that the fade up shows
        // the new level rather than the loading picture.
        if (world_) world_->Update(LOADING_STEP_MS);
        if (gameMaster_) gameMaster_->Update(LOADING_STEP_MS);
        if (renderer != nullptr) renderer->RenderFrame(world_.get(), GetWorldCamera());
    }
    if (renderer != nullptr) renderer->FadeDown(loadingFadeMs_);
}

// Shows the loading picture that fits a saved game. The answer is -1 when the file cannot be
// opened or read, with the screen left as it was, 0 for a save whose version has no level id at
// its head, which gets the general picture, and otherwise the level id.
int32_t CGame::LoadShowScreenByLevelID(uint32_t saveNumber) {
    const std::string path = SavePath(SaveFolder(IsNetworkGame()), SaveFileName(saveNumber));
    cFileHandle file;
    if (file.Open(path.c_str(), "rb") != 0) {
        DebugLog("Can't open savefile.\n");
        return -1;
    }
    uint8_t header[save_layout::HEADER_SIZE];
    if (file.Read(header, sizeof header, 1) != 1) {
        DebugLog("CGame::LoadFile : Can't read file header.");
        return -1;
    }
    if (DecodeSaveHeader(header).version < save_layout::FIRST_LEVEL_AT_HEAD_VERSION) {
        ShowScreen(".\\Data\\Interface\\Loading.bmp", false);
        return 0;
    }
    uint8_t levelBytes[4];
    // The level id follows directly behind the header, so the picture can be chosen without
    // loading the rest. The version has to be tested first, as older saves do not keep the id
    // here.
    if (file.Read(levelBytes, 4, 1) != 1) {
        DebugLog("CGame::LoadShowScreenByLevelID : Can't read levelID record");
        return -1;
    }
    ByteReader levelReader(levelBytes, sizeof levelBytes);
    const int32_t levelId = levelReader.I32();
    ShowScreen(LoadingPictureForLevel(levelId).c_str(), false);
    return levelId;
}

void CGame::Pause() {
    // Pauses are not counted: however often Pause is called, one successful Resume ends them all.
    if (!gameClock_.IsStopped()) gameClock_.Stop();
}

void CGame::RequestQuit() {
    ::RequestQuit();
    if (platform::Window* window = platform::GetMainWindow()) window->PostQuitMessage(0);
}

void CGame::Resume() {
    if (!gameClock_.IsStopped()) return;
    sGameState* state = GetGameState();
    CSystem* system = GetSystem();
    // A client that waits for the server stays paused, whoever asks. waitingForServer has to be 0
    // before a Resume on that machine can start the clock.
    if (state != nullptr && state->networkGame != 0 && system != nullptr && system->IsClient() &&
        state->waitingForServer != 0) {
        return;
    }
    // Reset comes before Start, so the clock goes on without the time that passed during the
    // pause, and resumeTime_ is taken from the clock that is already running.
    gameClock_.Reset();
    gameClock_.Start();
    resumeTime_ = gameClock_.GetTime();
    if (gameMaster_) gameMaster_->SetGameClock(&gameClock_);
    // With the character sheet or the trade window open the clock starts again, but gameMode stays
    // as it is, so the frame routine does not change under the open window.
    const bool sheetOpen = characterSheet_ && characterSheet_->IsOpen();
    const bool tradeOpen = tradeWindow_ && tradeWindow_->IsOpen();
    if (state != nullptr && !sheetOpen && !tradeOpen) state->gameMode = GAME_MODE_PLAY;
    if (pauseNoticeWidget_ != -1) HidePauseNotice();
}

void CGame::ShowPauseNotice() {
    // -1 stands for no notice. Without this test a second call would overwrite the number of the
    // first notice, and HidePauseNotice could no longer remove it.
    if (pauseNoticeWidget_ != -1) return;
    CSystem* system = GetSystem();
    if (system == nullptr || !system->interfaceManager) return;
    char text[NOTICE_TEXT_SIZE] = {};
    GetString(system->IsClient() ? STRING_PAUSED_BY_HOST : STRING_PAUSED, text, NOTICE_TEXT_SIZE);
    cInterfaceManager& interface = *system->interfaceManager;
    pauseNoticeWidget_ = interface.AddString(text, 200, 300, 2, nullptr, 400, 50, 1);
    interface.SetObjectDestSurface(pauseNoticeWidget_, interface.GetDestSurface());
    interface.ActivateObject(pauseNoticeWidget_, interface.GetDrawSystem());
    interface.ShowObject(pauseNoticeWidget_, true);
}

void CGame::HidePauseNotice() {
    CSystem* system = GetSystem();
    if (system != nullptr && system->interfaceManager) {
        system->interfaceManager->ShowObject(pauseNoticeWidget_, false);
        system->interfaceManager->RemoveObject(pauseNoticeWidget_);
    }
    pauseNoticeWidget_ = -1;
}

void CGame::PlayMovie(const char* name) {
    if (movieStatus_ && name != nullptr) {
        // A movie counts as seen from the moment it is started, even if it is broken off. The file
        // name has to match exactly; a name that is not in the table is played without leaving a
        // mark.
        for (const MovieInfo& movie : CMoviesInterface::MOVIE_TABLE) {
            if (std::strcmp(movie.file, name) == 0) (*movieStatus_)[static_cast<size_t>(movie.index)] = 1;
        }
    }
    movie_ = std::make_unique<cMovie>();
    movie_->Open(name, true, nullptr, true, false, false);
    // A movie that is not playing after this is closed by the next UpdateFrontEnd, which then goes
    // on to the following intro.
    movie_->Play();
    if (mainMenu_) mainMenu_->SetDimmed(true);
}

void CGame::SkipIntro() {
    // Set to the number of intros first, so that UpdateFrontEnd finds no further one to start once
    // the current movie is gone.
    introIndex_ = INTRO_MOVIE_COUNT;
    // An intro movie that could not be played ends here too, so that the
    // main menu opens.
    if (!movie_) return;
    if (movie_->IsPlaying()) movie_->Stop();
    movie_->Close();
    movie_.reset();
    if (mainMenu_) mainMenu_->SetDimmed(false);
}

void CGame::AddToParty(int32_t actorId, bool evenWhenFull) {
    if (!world_ || !gameMaster_) return;
    cActorList& registry = world_->GetActorList();
    // Tested before the size of the party, so the focus thing is turned away even when
    // evenWhenFull is set.
    if (actorId == registry.GetFocusThingId()) {
        ShowFloatingText(STRING_FOCUS_THING, -1);
        return;
    }
    CParty& party = gameMaster_->GetParty();
    if (party.GetMemberCount() >= CParty::MAX_MEMBERS && !evenWhenFull) {
        ShowFloatingText(STRING_PARTY_FULL, -1);
        return;
    }
    cRenderedThing* actor = registry.FindById(static_cast<uint32_t>(actorId));
    if (actor == nullptr) {
        DebugLog("WARNING: CGame::AddToParty couldn't add party member.\n");
        return;
    }
    cGroup& group = world_->GetGroup();
    Vector3 leaderPosition(0.0f, 0.0f, 0.0f);
    // When the leader is not in the registry the zero position stays, and the offset below is then
    // the actor's own position in the world.
    if (const cRenderedThing* leader = registry.FindById(static_cast<uint32_t>(group.GetLeaderId()))) {
        leader->GetPosition(leaderPosition);
    }
    Vector3 actorPosition;
    actor->GetPosition(actorPosition);
    // The follower's place relative to the leader, as both stand now: a leader at (100, 200, 0)
    // and an actor at (130, 180, 0) give (30, -20, 0).
    const Vector3 offset(actorPosition.x - leaderPosition.x, actorPosition.y - leaderPosition.y,
                         actorPosition.z - leaderPosition.z);
    // The group comes first, and when it refuses the actor the party is not asked, so nobody
    // becomes a member who cannot walk with the group.
    const bool followed = group.AddFollower(actorId, offset);
    const bool joined = followed && party.AddPartyMember(actorId);
    if (!joined) {
        DebugLog("WARNING: CGame::AddToParty couldn't add party member.\n");
        return;
    }
    if (auto* member = dynamic_cast<cActor*>(actor)) member->inParty = 1;
    if (partyPanel_) {
        // Closing the panel and opening it again makes it build its portraits anew, now with the
        // new member.
        partyPanel_->Deactivate();
        partyPanel_->Activate();
    }
}

void CGame::AddCharacter(const char* name) {
    if (!world_ || !gameMaster_ || name == nullptr) return;
    // This name passes both tests for a full party, the one here and the one in AddToParty, which
    // gets it as evenWhenFull. The test here comes before the search, so that no creature is
    // converted for a party that has no room.
    const bool alwaysJoins = SameShortName(name, ALWAYS_JOINS);
    if (gameMaster_->GetParty().GetMemberCount() >= CParty::MAX_MEMBERS && !alwaysJoins) {
        ShowFloatingText(STRING_PARTY_FULL, -1);
        return;
    }
    cRenderedThing* taken = nullptr;
    cRenderedThing* thing = world_->GetActorList().GetFirst();
    while (thing != nullptr && thing->thingType < THING_TYPE_PLAYER_CHARACTER) thing = thing->next;
    // A converted creature leaves the registry: the walk ends with it.
    for (; thing != nullptr; thing = thing->next) {
        // Characters and creatures lie next to each other in the ordered chain, so the first thing
        // of another type ends the search.
        if (thing->thingType != THING_TYPE_PLAYER_CHARACTER && thing->thingType != THING_TYPE_CREATURE) break;
        if (!SameShortName(thing->name.c_str(), name)) continue;
        auto* creature = thing->thingType == THING_TYPE_CREATURE ? dynamic_cast<CMonster*>(thing) : nullptr;
        // A creature has to be converted first, and the result takes its place in the registry, so
        // the id used below comes from taken and not from thing. A conversion that answers null
        // lets the walk go on to the next match.
        taken = thing->thingType != THING_TYPE_CREATURE ? thing
                : creature != nullptr                   ? gameMaster_->ConvertToPlayerCharacter(creature)
                                                        : nullptr;
        if (taken != nullptr) break;
    }
    if (taken == nullptr) {
        char text[NOTICE_TEXT_SIZE];
        std::snprintf(text, sizeof text, "ERROR: (cctADDCHAR) : Unable to find character %.*s in the actorlist.",
                      static_cast<int>(CHARACTER_NAME_LENGTH), name);
        CSystem* system = GetSystem();
        if (system != nullptr && system->interfaceManager) {
            system->interfaceManager->ShowMessage(text, 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
        }
        return;
    }
    AddToParty(static_cast<int32_t>(taken->id), alwaysJoins);
}

void CGame::AddCombatant(int32_t actorId) {
    if (world_) heldCombatants_.Add(world_->GetActorList(), actorId);
}

int32_t CGame::GetLocalPlayerSlot() const {
    const sGameState* state = GetGameState();
    // The answer is the number of slots in a network game and 0 otherwise. GetPlayerSlotActor uses
    // it as its upper bound, so in a single-player game it answers -1 for every index.
    return state != nullptr && state->networkGame != 0 ? playerSlotCount : 0;
}

int32_t CGame::GetPlayerSlotActor(int32_t index) const {
    if (index < 0 || index >= GetLocalPlayerSlot() || index >= MAX_PLAYER_SLOTS) return -1;
    return playerSlots[static_cast<size_t>(index)];
}

bool CGame::AreEnemies(int32_t a, int32_t b) const {
    const sGameState* state = GetGameState();
    const CSystem* system = GetSystem();
    if (state != nullptr && state->networkGame != 0 && system != nullptr && system->IsClient()) {
        if (!world_) return false;
        const cActorList& registry = world_->GetActorList();
        const cRenderedThing* first = registry.FindById(static_cast<uint32_t>(a));
        const cRenderedThing* second = registry.FindById(static_cast<uint32_t>(b));
        if (first == nullptr || second == nullptr) return false;
        if (!IsCharacterOrCreature(first->thingType) || !IsCharacterOrCreature(second->thingType)) return false;
        const auto* actorA = dynamic_cast<const CBrelActor*>(first);
        const auto* actorB = dynamic_cast<const CBrelActor*>(second);
        if (actorA == nullptr || actorB == nullptr) return false;
        // A client has no enemy lists: sides follow the kinds, turned by
        // effects that change sides.
        const bool aChanged = actorA->HasEffectOfCategory(EFFECT_CATEGORY_CHANGED_SIDES);
        const bool bChanged = actorB->HasEffectOfCategory(EFFECT_CATEGORY_CHANGED_SIDES);
        const bool aCarries = actorA->HasGameEffect(SIDE_CHANGE_EFFECT_TYPE);
        const bool bCarries = actorB->HasGameEffect(SIDE_CHANGE_EFFECT_TYPE);
        // Things of one type start out as friends. With no side changed the answer is false; if
        // just the first has changed sides and the second does not carry effect type 26, it is
        // true. Types are compared exactly, so a creature and a monster go to the branch below.
        if (first->thingType == second->thingType) {
            if (aChanged && !bCarries) return true;
            if (!bChanged) return false;
            return !aCarries;
        }
        // The exact reverse of the answers above: different types start out as enemies, and a
        // first thing that has changed sides, facing one that does not carry the effect, is no
        // enemy.
        if (aChanged && !bCarries) return false;
        if (!bChanged) return true;
        return aCarries;
    }
    // On the host and in a single-player game the running combat decides, so outside a fight
    // nobody is an enemy. The client's answer above does not depend on a fight.
    if (gameMaster_ && gameMaster_->IsCombatRunning()) return gameMaster_->combat.AreEnemies(a, b);
    return false;
}

bool CGame::IsEnemyInReach(int32_t a, int32_t b) const {
    if (!AreEnemies(a, b) || !world_) return false;
    const cActorList& registry = world_->GetActorList();
    const cRenderedThing* first = registry.FindById(static_cast<uint32_t>(a));
    const auto* enemy = dynamic_cast<const CBrelActor*>(registry.FindById(static_cast<uint32_t>(b)));
    if (first == nullptr || enemy == nullptr) return false;
    Vector3 from;
    Vector3 to;
    first->GetPosition(from);
    enemy->GetPosition(to);
    // Height counts, as the distance is taken over all three axes, and the limit itself is out of
    // reach: 107.9 passes, 108 does not. An enemy without hit points or disabled does not count.
    return Distance3D(from, to) < REACH && enemy->GetHitPoints() > 0 && !enemy->IsDisabled();
}

int32_t CGame::GetActiveActor() const {
    const sGameState* state = GetGameState();
    const CSystem* system = GetSystem();
    // A joining machine runs no combat of its own and goes by the mirrored turn. Outside the
    // combat state the mirror may still name the last fight's combatant, so the answer is -1 then.
    if (state != nullptr && state->networkGame != 0 && system != nullptr && !system->IsServer()) {
        return state->combatState == COMBAT_STATE_COMBAT ? turnMirror_.currentCombatant : -1;
    }
    if (gameMaster_ && gameMaster_->IsCombatRunning()) return gameMaster_->GetCurrentCombatant();
    return -1;
}

void CGame::CloseTradeWindowOf(int32_t holderId) {
    // The partner is compared, so a window that trades with somebody else stays open.
    if (tradeWindow_ && tradeWindow_->IsOpen() && tradeWindow_->partner == holderId) tradeWindow_->Deactivate();
}

bool CGame::IsLocalControl() const {
    const sGameState* state = GetGameState();
    // localControl_ matters in a network game alone. Init sets it to 0, so there this machine has
    // no control until something raises it, while a single-player game has it from the start.
    if (state != nullptr && state->networkGame != 0) return localControl_ != 0;
    return true;
}

bool CGame::IsPausedForHost() const {
    const sGameState* state = GetGameState();
    const CSystem* system = GetSystem();
    if (state == nullptr || state->networkGame == 0 || system == nullptr || !system->IsClient()) return false;
    // Either sign is enough: the notice on the screen or the wait that also blocks Resume. A host
    // or a single-player game has already answered false above, even with its own pause notice
    // showing.
    return pauseNoticeWidget_ != -1 || state->waitingForServer != 0;
}

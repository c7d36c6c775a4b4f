// A whole single-player session of the demo folder, played in one process
// through the shell's own frame loop and driven only by its input script
// ("single_player_session.input"): the opening movie skipped by a key, the main
// menu, on the roster a new character made through every creation page and a
// party of it and three ready-made characters, the ruins with the hermit's talk
// (a reply sets a variable and gives an item), the gate that the party's leader
// opens, the fight with the wolves of the den, won by the members' blows and
// the spell the sorcerer chooses through her action menu, the wolves' hoard
// looted (its gold shared out, its potion given to a member), a rest in the den,
// the automap and a character sheet opened and closed, a potion bought from the merchant by the
// start, the game saved from the game menu, the return to the main menu and the
// save loaded again: right after the load the party, its gold and items, the
// dialogue variables, the level's fired markers and the automap's seen tiles
// are as they were before the save. The game plays on a fixed seed, so the dice
// of the fight are the same in every run. Every message posted on the way (the
// rolls among them, the spell's saving roll too), with a note of the frames in
// which the script's events came, of each turn of the fight with where everyone
// stands, of every change of a creature's or a member's hit points, the
// screenshots taken at a few frames (as text pictures) with where the party and
// the creatures stand then and the party's hit points, gold and items when they
// changed, must equal the reviewed golden transcript. After a deliberate change
// the test prints the new transcript: read the difference like code before
// replacing the golden file with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "dialogue/DialogueVariables.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "game/Zarn2.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/input/InputScript.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/Window.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/cItem.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/ingame/AutomapMaps.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/game/PlayedGameView.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/MessageLog.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoWorld.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace {

constexpr const char* SCRIPT = ZARN_SCENARIO_DIR "/single_player_session.input";
constexpr const char* GOLDEN = ZARN_SCENARIO_DIR "/single_player_session.golden";
// Frames after which the screen is kept: the opening movie, the main menu,
// the review of the character made, the roster with the party chosen, the
// ruins on arrival, the hermit's talk, the gate open, the fight begun, the
// first wolf down, the fight won, the hoard's goods in the trade window, the
// rest, the automap, the character sheet, the merchant's goods in the trade window
// after the purchase, the save screen with the save's name, the game
// menu's question before the return, the main menu after it, the load
// screen with the save chosen and the loaded game.
const std::set<uint32_t> SHOT_FRAMES = {20,   60,   425,  545,  610,  730,  1050, 1110, 1345, 1530, 1850, 1950,
                                        2475, 2545, 3275, 3512, 3580, 3638, 3668, 3768, 3790, 4068};
constexpr const char* SAVE_NAME = "Past the gate";
// The name the script gives the character it makes.
constexpr const char* MADE_NAME = "Wren";
// The frame before Escape opens the game menu to save, after the fight,
// the hoard, the rest, the automap, the character sheet and the merchant.
constexpr uint32_t BEFORE_SAVE = 3512;
// The shared generator's seed for the game and each level it loads, so that
// the dice of the session are those of the golden transcript.
constexpr const char* SEED = "61";
// Frames after a fight's turn begins in which the view has come to the
// combatant, when the transcript tells where everyone stands.
constexpr uint32_t TURN_SETTLES = 15;
constexpr uint32_t SHOT_COLUMNS = 40;
constexpr uint32_t SHOT_ROWS = 30;

class SinglePlayerSessionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::CopyDemoFolder("."));
        ResetShellState();
        platform::GetConfig().SetValue("platform", "audio", "off");
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        platform::GetConfig().SetValue("platform", "seed", SEED);
        ASSERT_TRUE(window.Open({"Zarn 2", false}));
        platform::SetMainWindow(&window);
        window.SetProcedure([this](const platform::WindowMessage& message) { return MainWindowProc(&window, message); });
        ASSERT_TRUE(LoadStringTable());
    }
    void TearDown() override {
        SetFrameObserver(nullptr);
        log.reset();
        DestroyGame();
        FreeStringTable();
        platform::SetMainWindow(nullptr);
        platform::GetConfig().SetValue("platform", "audio", "");
        platform::GetConfig().SetValue("platform", "cachethings", "");
        platform::GetConfig().SetValue("platform", "seed", "");
        ResetShellState();
    }

    // Starts the game as the shell does and plays the script through its
    // frame loop until the script closes the window.
    void Play(const std::string& text) {
        std::string error;
        ASSERT_TRUE(script.Parse(text, error)) << error;
        for (const platform::ScriptedEvent& event : script.Events()) eventFrames.insert(event.frame);
        ASSERT_TRUE(CreateGame(&window));
        log = std::make_unique<testsupport::MessageLog>(*GetMessageManager());
        ASSERT_TRUE(ParseCommandLine("zrn2main"));
        SetFrameObserver([this](uint32_t frames) { Watch(frames); });
        RunMainLoop(&window, 0, &script);
        EXPECT_TRUE(script.IsFinished());
    }
    // After frame n - 1 has run: the screenshot of the frames chosen, and a
    // note before the frame in which the script's next events come.
    void Watch(uint32_t frames) {
        WatchCreation();
        WatchFight(frames);
        if (frames == BEFORE_SAVE) {
            beforeSave = Kept();
            for (const std::string& line : beforeSave.members) log->Note("before the save: " + line);
            for (const std::string& line : beforeSave.firedMarkers) log->Note("before the save: fired " + line);
            for (const std::string& line : beforeSave.automap) log->Note("before the save: automap of " + line);
        }
        if (!loaded && LoadedSinceLastFrame()) {
            loaded = true;
            afterLoad = Kept();
        }
        if (SHOT_FRAMES.count(frames) != 0) Shoot(frames);
        if (eventFrames.count(frames) != 0) log->Note("frame " + std::to_string(frames));
    }
    // The pages of character creation shown on the roster.
    void WatchCreation() {
        const CGame* game = GetGame();
        const CMainMenuInterface* menu = game != nullptr ? game->GetMainMenu() : nullptr;
        const CSinglePlayerInterface* single = menu != nullptr ? menu->GetSinglePlayer() : nullptr;
        const CRoster* roster = single != nullptr ? single->GetRoster() : nullptr;
        if (roster == nullptr || !roster->IsActive()) return;
        if (const CCharacterCreationInterface* creation = roster->GetCreation()) {
            creationPages.insert(creation->GetCurrentPage());
        }
    }
    // Whether the game object was told to load a saved game in the frame
    // that has just run (the load is done in that frame).
    bool LoadedSinceLastFrame() {
        const std::string load = std::to_string(GAMEMESSAGE_LOAD_GAME) + " ";
        const std::string toGame = "-> " + std::to_string(ADDRESS_GAME) + ":0 ";
        bool seen = false;
        for (; scannedLines < log->Lines().size(); ++scannedLines) {
            const std::string& line = log->Lines()[scannedLines];
            seen = seen || (line.rfind(load, 0) == 0 && line.find(toGame) != std::string::npos);
        }
        return seen;
    }
    // A note when the fight's turn passes to another combatant and when a
    // creature's or a member's hit points change.
    void WatchFight(uint32_t frames) {
        const sGameState* state = GetGameState();
        CGame* game = GetGame();
        if (state == nullptr || game == nullptr || state->world == nullptr || state->gameMode != GAME_MODE_PLAY) {
            // A loaded world's things are new ones.
            hitPoints.clear();
            return;
        }
        cActorList& things = state->world->GetActorList();
        const int32_t combatant = game->GetGameMaster() != nullptr ? game->GetGameMaster()->GetCurrentCombatant() : -1;
        if (state->combatState == COMBAT_STATE_COMBAT && combatant != lastCombatant) {
            const cRenderedThing* turn = things.FindById(static_cast<ThingId>(combatant));
            log->Note("turn of " + (turn != nullptr ? turn->name : std::string("nobody")) + " " +
                      std::to_string(combatant) + " after frame " + std::to_string(frames));
            placesDue = frames + TURN_SETTLES;
        }
        if (frames == placesDue) {
            for (const std::string& line : Positions()) log->Note(line);
        }
        lastCombatant = state->combatState == COMBAT_STATE_COMBAT ? combatant : -1;
        for (cRenderedThing* t = things.GetFirst(); t != nullptr; t = t->next) {
            const auto* actor = dynamic_cast<const CBrelActor*>(t);
            if (actor == nullptr) continue;
            const int32_t now = actor->GetHitPoints();
            const auto [at, added] = hitPoints.try_emplace(t->id, now);
            if (!added && at->second != now) {
                log->Note(t->name + " " + std::to_string(t->id) + " hit points " + std::to_string(at->second) +
                          " -> " + std::to_string(now));
            }
            at->second = now;
        }
    }
    // What a saved game keeps of the party and the story: each party
    // member's name, hit points, gold and the items it carries, and every
    // dialogue variable.
    struct sKept {
        std::vector<std::string> members;
        std::vector<uint16_t> variables;
        // The level's fired markers, one line a partition that holds any.
        std::vector<std::string> firedMarkers;
        // Each map of the automap: its level and how many of its tiles the
        // party has seen, and the seen marks themselves.
        std::vector<std::string> automap;
        std::vector<std::vector<uint8_t>> seenTiles;
        // The level's scenery (walls, trees, pillars and rocks) where it
        // stands, sorted.
        std::vector<std::string> scenery;
    };
    static sKept Kept() {
        sKept kept;
        const sGameState* state = GetGameState();
        CGame* game = GetGame();
        if (state == nullptr || state->world == nullptr || game == nullptr || game->GetGameMaster() == nullptr) {
            return kept;
        }
        const CParty& party = game->GetGameMaster()->GetParty();
        kept.scenery = testsupport::SceneryLines(*state->world);
        for (cRenderedThing* t = state->world->GetActorList().GetFirst(); t != nullptr; t = t->next) {
            const auto* member = dynamic_cast<const CPlayerCharacter*>(t);
            if (member == nullptr || t->thingType != THING_TYPE_PLAYER_CHARACTER ||
                !party.IsMember(static_cast<int32_t>(t->id))) {
                continue;
            }
            std::vector<uint32_t> items;
            for (const sInventory* e = member->inventory.get(); e != nullptr; e = e->next.get()) {
                const sItemRecord* record = e->item != nullptr ? e->item->GetRecord() : nullptr;
                if (record != nullptr) items.push_back(record->itemId);
            }
            std::sort(items.begin(), items.end());
            std::string line = t->name + " hit points " + std::to_string(member->GetHitPoints()) + " of " +
                               std::to_string(member->GetMaxHitPoints(false)) + ", gold " +
                               std::to_string(member->gold) + ", items";
            for (uint32_t item : items) line += " " + std::to_string(item);
            kept.members.push_back(line);
        }
        std::sort(kept.members.begin(), kept.members.end());
        const uint16_t* variables = GetDialogueVariables();
        kept.variables.assign(variables, variables + DIALOGUE_VARIABLE_COUNT);
        if (CMarkerManager* markers = state->world->GetMarkerManager()) {
            kept.firedMarkers = testsupport::FiredMarkerLines(*markers);
        }
        if (state->automap != nullptr) {
            for (const std::unique_ptr<CMapInfo>& map : state->automap->Maps()) {
                std::vector<uint8_t> seen;
                for (const sMapUnit& unit : map->units) seen.insert(seen.end(), unit.tiles.begin(), unit.tiles.end());
                const auto count = std::count_if(seen.begin(), seen.end(), [](uint8_t tile) { return tile != 0; });
                kept.automap.push_back("level " + std::to_string(map->levelId) + ", " + std::to_string(count) +
                                       " of " + std::to_string(seen.size()) + " tiles seen");
                kept.seenTiles.push_back(std::move(seen));
            }
        }
        return kept;
    }
    void Shoot(uint32_t frames) {
        sGameState* state = GetGameState();
        CGame* game = GetGame();
        if (state == nullptr || game == nullptr) return;
        const uint8_t cheatKeys = state->cheatKeys;
        state->cheatKeys = 1;
        const bool taken = game->TakeSnapshot();
        state->cheatKeys = cheatKeys;
        testsupport::SnapshotImage image;
        if (!taken || !image.Read(game->GetLastSnapshotName())) {
            log->Note("shot after frame " + std::to_string(frames) + " missing");
            return;
        }
        log->Note("shot after frame " + std::to_string(frames));
        for (const std::string& line : image.Fingerprint(SHOT_COLUMNS, SHOT_ROWS)) log->Note("  " + line);
        for (const std::string& line : Positions()) log->Note(line);
        // The party's hit points, gold and items when they changed since
        // the last shot that showed them.
        const std::vector<std::string> party = Kept().members;
        if (!party.empty() && party != shownParty) {
            for (const std::string& line : party) log->Note("  party: " + line);
            shownParty = party;
        }
    }
    // Where the party, the creatures and the items stand, each with the
    // screen pixel of its foot.
    std::vector<std::string> Positions() {
        std::vector<std::string> lines;
        const sGameState* state = GetGameState();
        if (state == nullptr || state->world == nullptr || state->gameMode == GAME_MODE_FRONT_END) return lines;
        CWorld& world = *state->world;
        for (cRenderedThing* t = world.GetActorList().GetFirst(); t != nullptr; t = t->next) {
            const bool shown = t->thingType == THING_TYPE_PLAYER_CHARACTER || t->thingType == THING_TYPE_CREATURE ||
                               t->thingType == THING_TYPE_MONSTER || t->thingType == THING_TYPE_TREASURE ||
                               t->thingType == THING_TYPE_INTERACTIVE_ITEM;
            if (!shown) continue;
            Vector3 at;
            t->GetPosition(at);
            char line[200];
            std::snprintf(line, sizeof line, "  %s %u at %.0f %.0f foot on the screen %s", t->GetKindName(), t->id, at.x,
                          at.y, ScreenOf(world, at).c_str());
            lines.emplace_back(line);
        }
        return lines;
    }
    // The transcript with each message value that is the save's number
    // written as "save".
    static std::string WithSaveNumberNamed(std::string text, int32_t number) {
        const std::string value = std::to_string(number);
        for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 1)) {
            const size_t end = at + value.size();
            const bool opens = at > 0 && (text[at - 1] == '[' || text[at - 1] == ' ');
            const bool closes = end < text.size() && (text[end] == ']' || text[end] == ' ');
            if (opens && closes) text.replace(at, value.size(), "save");
        }
        return text;
    }
    static std::string ScreenOf(CWorld& world, const Vector3& point) {
        const Matrix4& m = world.screenMatrix;
        const float sx = point.x * m[0].x + point.y * m[1].x + point.z * m[2].x + m[3].x;
        const float sy = point.x * m[0].y + point.y * m[1].y + point.z * m[2].y + m[3].y;
        const float w = point.x * m[0].w + point.y * m[1].w + point.z * m[2].w + m[3].w;
        if (w <= 0.0f) return "behind";
        return std::to_string(static_cast<int32_t>(std::floor(sx / w))) + " " +
               std::to_string(static_cast<int32_t>(std::floor(sy / w)));
    }

    testsupport::TempDir dir{true};
    testsupport::SteppingClock clock{10, 100000};
    platform::HeadlessWindow window;
    platform::InputScript script;
    std::set<uint32_t> eventFrames;
    std::set<int32_t> creationPages;
    sKept beforeSave;
    // The same, kept right after the load, before anything moves.
    sKept afterLoad;
    bool loaded = false;
    size_t scannedLines = 0;
    std::vector<std::string> shownParty;
    int32_t lastCombatant = -1;
    uint32_t placesDue = 0;
    std::map<uint32_t, int32_t> hitPoints;
    std::unique_ptr<testsupport::MessageLog> log;
};

TEST_F(SinglePlayerSessionTest, TheDemoIsPlayedFromTheMenuThroughTheRuinsSavedAndLoadedAgain) {
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(SCRIPT, text));
    std::string golden;
    ASSERT_TRUE(platform::ReadWholeFile(GOLDEN, golden));
    Play(text);

    // The new character was made through every creation page but the
    // spells' (it is a fighter), then the review.
    EXPECT_EQ(creationPages, (std::set<int32_t>{0, 1, 2, 3, 5, 6, CCharacterCreationInterface::REVIEW}));

    // The one save the session made, under the name typed. Its number comes
    // from the wall clock, so the transcript names it "save".
    const std::vector<sSaveListEntry> saves = ListSaves("./savegames");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].saveName, SAVE_NAME);
    uint32_t number = 0;
    ASSERT_TRUE(ParseSaveFileName(saves[0].fileName, number));
    const std::string transcript = WithSaveNumberNamed(log->Text(), static_cast<int32_t>(number));
    EXPECT_EQ(transcript, golden) << "The transcript of this run:\n" << transcript << "(end of the transcript)";

    // The loaded game is where the session saved it: a party of four on the
    // ruins, the hermit's variable set and his charm carried, the gate open,
    // no wolf of the den standing.
    const sGameState* state = GetGameState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->gameMode, GAME_MODE_PLAY);
    ASSERT_NE(state->world, nullptr);
    EXPECT_EQ(state->world->GetLevelId(), forge::DEMO_RUINS_LEVEL);
    const uint16_t* charm = FindDialogueVariable(forge::DEMO_CHARM_VARIABLE);
    ASSERT_NE(charm, nullptr);
    EXPECT_EQ(*charm, 1);
    int32_t members = 0;
    bool madeMember = false;
    bool charmCarried = false;
    cItem* gate = nullptr;
    for (cRenderedThing* t = state->world->GetActorList().GetFirst(); t != nullptr; t = t->next) {
        if (auto* member = dynamic_cast<CBrelActor*>(t); member != nullptr && t->thingType == THING_TYPE_PLAYER_CHARACTER) {
            ++members;
            madeMember = madeMember || t->name == MADE_NAME;
            for (const sInventory* e = member->inventory.get(); e != nullptr; e = e->next.get()) {
                const sItemRecord* record = e->item != nullptr ? e->item->GetRecord() : nullptr;
                charmCarried = charmCarried || (record != nullptr && record->itemId == forge::DEMO_CHARM_ITEM);
            }
        }
        if (auto* item = dynamic_cast<cItem*>(t); item != nullptr && item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION) {
            gate = item;
        }
        if (auto* monster = dynamic_cast<CMonster*>(t); monster != nullptr && t->name == "grey wolf") {
            EXPECT_LE(monster->GetHitPoints(), 0) << "wolf " << t->id;
        }
    }
    EXPECT_EQ(members, 4);
    EXPECT_TRUE(madeMember) << "the character made in the session is in the loaded party";
    // Right after the load the party with its hit points, gold and items,
    // the dialogue variables, the level's fired markers and what the party
    // has seen of the map are those of the game before it was saved.
    ASSERT_TRUE(loaded);
    ASSERT_EQ(beforeSave.members.size(), 4u);
    EXPECT_EQ(afterLoad.members, beforeSave.members);
    EXPECT_EQ(afterLoad.variables, beforeSave.variables);
    EXPECT_FALSE(beforeSave.firedMarkers.empty());
    EXPECT_EQ(afterLoad.firedMarkers, beforeSave.firedMarkers);
    EXPECT_FALSE(beforeSave.automap.empty());
    EXPECT_EQ(afterLoad.automap, beforeSave.automap);
    EXPECT_EQ(afterLoad.seenTiles, beforeSave.seenTiles);
    // The party's hit points, gold and items stay so while it walks on, and
    // the level's walls, trees, pillars and rocks stand where they stood
    // before the save.
    const sKept atEnd = Kept();
    EXPECT_EQ(atEnd.members, beforeSave.members);
    EXPECT_FALSE(beforeSave.scenery.empty());
    EXPECT_EQ(atEnd.scenery, beforeSave.scenery);
    EXPECT_TRUE(charmCarried);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->state, cItem::STATE_ACTIVE);
}

}  // namespace

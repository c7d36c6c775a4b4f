// The game's level change end to end, in process and headless: the real
// system object and game object over fixture levels from the content
// builder, the level change asked for by message as the menus ask for it, and
// a fight the game master starts reaching the game object's combat commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CCombatSession.h"
#include "gamemaster/CGameMaster.h"
#include "platform/config/Config.h"
#include "platform/window/HeadlessWindow.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "tests/support/FixtureLevels.h"
#include "tests/support/MarkerStates.h"
#include "tests/support/MeshModels.h"
#include "tests/support/MessageLog.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/scene/WsmWriter.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/cMarkerStateStorage.h"
#include "world/markers/sMarkerPartitionInfo.h"

namespace {

// Where a new game begins, and a second level to go on to.
constexpr int32_t FIRST_LEVEL = 32;
constexpr int32_t SECOND_LEVEL = 4;
constexpr int32_t START_POINT = 1;
// Start point 1 of the fixture levels.
const Vector3 START(100.0f, 100.0f, 0.0f);
constexpr int PARTY_SIZE = 4;
constexpr uint32_t CLOCK_STEP_MS = 10;
// The fixture levels' encounter of two creatures.
constexpr int32_t ENCOUNTER = 0;
constexpr int32_t SPAWN = 1;
// A once-per-game treasure marker by the start point of the first level,
// and the fired state it keeps when its level is left.
const Vector3 PILE_MARKER(60.0f, 150.0f, 0.0f);
constexpr uint16_t DEMO_TREASURE = 1;
constexpr uint8_t FIRED = 1;

// The real system object and game object over a data folder of fixture
// levels, past the intro movies, on the main menu.
class LevelChangeEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteFixtureLevels({FIRST_LEVEL, SECOND_LEVEL}));
        // The first level has a pile of the demo's treasure by the start.
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(FIRST_LEVEL)->name);
        level.backdropRed = testsupport::FIXTURE_BACKDROP_RED;
        level.backdropGreen = testsupport::FIXTURE_BACKDROP_GREEN;
        level.backdropBlue = testsupport::FIXTURE_BACKDROP_BLUE;
        level.backdropDepth = 0xFFFF;
        level.markers.push_back(forge::MakeTreasureMarker(PILE_MARKER, DEMO_TREASURE));
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
        for (const char* model : {"goldpile", "pouch", "armor", "gentreasure"}) {
            ASSERT_TRUE(forge::WriteWsm(std::string("data/wsm/") + model + ".wsm", testsupport::CrateModel()));
        }
        ASSERT_TRUE(LoadStringTable());
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        SetMessageManager(&queue_);
        ASSERT_TRUE(system_.Init(&window_, false));
        SetSystem(&system_);
        ASSERT_TRUE(game_.Init());
        game_.MarkDialoguesLoaded();
        game_.SkipIntro();
        Frame();
        ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    }
    void TearDown() override {
        game_.Exit();
        SetSystem(nullptr);
        system_.Shutdown();
        SetMessageManager(nullptr);
        platform::GetConfig().SetValue("platform", "cachethings", "");
        FreeStringTable();
    }
    void Frame() {
        system_.Tick();
        game_.Update();
    }
    // Posts a level change to the game object.
    void PostLevelLoad(int32_t senderType, int32_t senderId, int32_t level, int32_t startPoint) {
        queue_.PostMessage(senderType, senderId, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, level, startPoint, 0, 0, 0, 0,
                           0, senderType == ADDRESS_THING, 0, 0, 0, 0, 0);
    }
    CWorld& World() { return *game_.GetWorld(); }
    CGameMaster& Master() { return *game_.GetGameMaster(); }
    std::vector<cRenderedThing*> OfType(int32_t type) {
        std::vector<cRenderedThing*> things;
        for (cRenderedThing* t = World().GetActorList().GetFirst(); t != nullptr; t = t->next) {
            if (t->thingType == type) things.push_back(t);
        }
        return things;
    }
    // The fired state of the pile's marker; null when the level has none.
    uint8_t* PileMarkerState() {
        CMarkerManager* markers = World().GetMarkerManager();
        return markers != nullptr ? testsupport::FindMarkerState(*markers, PILE_MARKER) : nullptr;
    }
    int PilesAtTheMarker() {
        int piles = 0;
        for (cRenderedThing* pile : OfType(THING_TYPE_TREASURE)) {
            Vector3 at;
            pile->GetPosition(at);
            if (std::hypot(at.x - PILE_MARKER.x, at.y - PILE_MARKER.y) < 1.0f) ++piles;
        }
        return piles;
    }
    void ExpectPartyAtTheStart() {
        const std::vector<cRenderedThing*> party = OfType(THING_TYPE_PLAYER_CHARACTER);
        ASSERT_EQ(party.size(), static_cast<size_t>(PARTY_SIZE));
        EXPECT_EQ(Master().GetParty().GetMemberCount(), PARTY_SIZE);
        for (size_t k = 0; k < party.size(); ++k) {
            Vector3 at;
            party[k]->GetPosition(at);
            const Vector3 slot = START + CWorld::FormationOffset(static_cast<int>(k), 0.0f);
            EXPECT_NEAR(at.x, slot.x, 1e-2f) << k;
            EXPECT_NEAR(at.y, slot.y, 1e-2f) << k;
        }
    }

    testsupport::TempDir dir_{true};
    // The loading screen's fades run until their time has passed: the clock
    // moves on at every reading.
    testsupport::SteppingClock clock_{CLOCK_STEP_MS, 100000};
    cMessageManager queue_;
    platform::HeadlessWindow window_;
    CSystem system_;
    CGame game_;
};

TEST_F(LevelChangeEndToEndTest, TheMenusLevelChangeLoadsTheLevelAndASecondOneKeepsItsMarkerStates) {
    // The single-player menu starts the new game.
    PostLevelLoad(ADDRESS_SINGLE_PLAYER_MENU, -1, FIRST_LEVEL, START_POINT);
    Frame();
    EXPECT_EQ(World().GetLevelId(), FIRST_LEVEL);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    ExpectPartyAtTheStart();
    // Frames render the level, the camera on the party: the backdrop and
    // the figures show.
    for (int frame = 0; frame < 30; ++frame) Frame();
    Vector3 centre;
    World().ScreenToGround(centre, 400, 300);
    EXPECT_LT(std::hypot(centre.x - START.x, centre.y - START.y), 60.0f) << centre.x << " " << centre.y;
    GetGameState()->cheatKeys = 1;
    ASSERT_TRUE(game_.TakeSnapshot());
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(game_.GetLastSnapshotName()));
    int backdrop = 0;
    int figure = 0;
    for (uint32_t y = 0; y < image.height; y += 2) {
        for (uint32_t x = 0; x < image.width; x += 2) {
            const uint16_t pixel = image.Pixel(x, y);
            if (testsupport::Blue1555(pixel) == testsupport::FIXTURE_BACKDROP_BLUE >> 3 &&
                testsupport::Red1555(pixel) == testsupport::FIXTURE_BACKDROP_RED >> 3) {
                ++backdrop;
            } else if (testsupport::Red1555(pixel) > 2 * testsupport::Blue1555(pixel)) {
                ++figure;
            }
        }
    }
    EXPECT_GT(backdrop, 0);
    EXPECT_GT(figure, 0);

    // Standing at the start, the party set off the pile's marker: the frames
    // made the pile and the marker keeps its fired state.
    uint8_t* state = PileMarkerState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(*state, FIRED);
    EXPECT_EQ(PilesAtTheMarker(), 1);
    std::vector<size_t> place;  // partition and index of the marker's state
    CMarkerManager& first = *World().GetMarkerManager();
    for (uint32_t p = 0; p < first.GetPartitionTotal(); ++p) {
        sMarkerPartitionInfo* entry = first.GetPartitionEntry(p);
        if (entry != nullptr && entry->states && state >= entry->states.get() &&
            state < entry->states.get() + entry->markerCount) {
            place = {p, static_cast<size_t>(state - entry->states.get())};
        }
    }
    ASSERT_EQ(place.size(), 2u);

    // A transporter item takes the party to the second level, whose markers
    // have their own states; the first level's are kept.
    PostLevelLoad(ADDRESS_THING, 7, SECOND_LEVEL, START_POINT);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(World().GetLevelId(), SECOND_LEVEL);
    ExpectPartyAtTheStart();
    EXPECT_EQ(PileMarkerState(), nullptr) << "the second level has no such marker";
    EXPECT_EQ(PilesAtTheMarker(), 0);
    const cMarkerStateStorage::Entry* kept = World().GetMarkerStateStorage().GetEntry(FIRST_LEVEL);
    ASSERT_NE(kept, nullptr);
    ASSERT_GT(kept->size(), place[0]);
    ASSERT_GT((*kept)[place[0]].size(), place[1]);
    EXPECT_EQ((*kept)[place[0]][place[1]], FIRED);

    // Back on the first level the state is given back: the marker does not
    // fire a second time.
    PostLevelLoad(ADDRESS_THING, 7, FIRST_LEVEL, START_POINT);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(World().GetLevelId(), FIRST_LEVEL);
    ASSERT_NE(PileMarkerState(), nullptr);
    EXPECT_EQ(*PileMarkerState(), FIRED);
    EXPECT_EQ(PilesAtTheMarker(), 0);
    ExpectPartyAtTheStart();
}

TEST_F(LevelChangeEndToEndTest, AFightTheGameMasterStartsRunsThroughTheGameObjectsCombatCommandsToItsEnd) {
    PostLevelLoad(ADDRESS_SINGLE_PLAYER_MENU, -1, FIRST_LEVEL, START_POINT);
    Frame();
    ASSERT_EQ(World().GetLevelId(), FIRST_LEVEL);
    testsupport::MessageLog log(queue_);
    // A conversation spawns the level's encounter, which attacks.
    queue_.PostMessage(ADDRESS_CONVERSATION, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER, ENCOUNTER, SPAWN,
                       -1, -1, -1, 0, 0, true, 0, 0, 0, 0, 0);
    for (int frame = 0; frame < 3; ++frame) Frame();
    ASSERT_TRUE(Master().IsCombatRunning());
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_COMBAT);
    const std::vector<cRenderedThing*> monsters = OfType(THING_TYPE_MONSTER);
    ASSERT_EQ(monsters.size(), 2u);
    // The game object took the fight's initiative order: the party and the
    // two creatures.
    EXPECT_EQ(game_.GetInitiativeCount(), PARTY_SIZE + 2);
    EXPECT_NE(game_.GetActiveActor(), -1);
    // The creatures fall; each combatant ends its turn until the fight ends.
    for (cRenderedThing* monster : monsters) {
        auto* rules = dynamic_cast<CBrelActor*>(monster);
        ASSERT_NE(rules, nullptr);
        rules->hitPoints = 0;
    }
    for (int turn = 0; turn < 20 && Master().IsCombatRunning(); ++turn) {
        const int32_t current = Master().GetCurrentCombatant();
        if (current != -1) {
            queue_.PostMessage(ADDRESS_THING, current, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTOR_STATUS, 0, 0, 0, 0,
                               0, 0, 0, true, 0, 0, 0, 0, 0);
        }
        Frame();
    }
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_FALSE(Master().IsCombatRunning());
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_NONE);
    EXPECT_EQ(game_.GetInitiativeCount(), 0);
    // The fight's commands went to the game object: its start, the
    // initiative order and its end.
    std::vector<int32_t> subCodes;
    for (const std::string& line : log.Lines()) {
        if (line.rfind("48 ", 0) == 0 && line.find(" -> 6:0 [") != std::string::npos) {
            subCodes.push_back(std::stoi(line.substr(line.find('[') + 1)));
        }
    }
    ASSERT_FALSE(subCodes.empty());
    EXPECT_EQ(subCodes.front(), FIGHT_COMBAT_STARTS);
    EXPECT_NE(std::find(subCodes.begin(), subCodes.end(), FIGHT_INITIATIVE_STRIP), subCodes.end());
    EXPECT_NE(std::find(subCodes.begin(), subCodes.end(), FIGHT_COMBAT_ENDED), subCodes.end());
    // The party is still there, standing.
    EXPECT_EQ(OfType(THING_TYPE_PLAYER_CHARACTER).size(), static_cast<size_t>(PARTY_SIZE));
}

}  // namespace

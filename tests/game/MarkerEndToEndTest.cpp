// The level's markers come alive through the game object's own frames: a
// party that stands on a fixture level and walks across it makes the items,
// piles and path nodes near it, enters an encounter area and sets off an
// encounter, with nothing but the frames and a walk order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CTreasure.h"
#include "rules/cItem.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/MarkerStates.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/paths/CPathNodeList.h"

namespace {

namespace layout = marker_map_layout;

// Near the start point (100, 100): a barrel (model 0, figure 80) and a pile
// of the demo's treasure 1.
const Vector3 BARREL(150.0f, 60.0f, 0.0f);
const Vector3 PILE(60.0f, 150.0f, 0.0f);
// Up the room: the encounter area, the encounter's marker and where the
// party's first member walks to.
const Vector3 AREA(200.0f, 330.0f, 0.0f);
const Vector3 ENCOUNTER_MARKER(220.0f, 430.0f, 0.0f);
const Vector3 DESTINATION(210.0f, 350.0f, 0.0f);
// The small level's path nodes on either side of the door.
constexpr int32_t FIRST_NODE = 1;
constexpr int32_t SECOND_NODE = 2;
constexpr int32_t ENCOUNTER = 0;
constexpr uint16_t DEMO_TREASURE = 1;
constexpr int MAX_WALK_FRAMES = 3000;

class MarkerEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    void WriteMoreContent() override {
        testsupport::WriteWalkingFixtureFigures();
        figuretest::WriteFigure("objects/barrel.nat", figuretest::SegmentFigure());
        figuretest::WriteBank("objects/barrel.cnb", {"barrel_open.nab"});
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        level.backdropRed = testsupport::FIXTURE_BACKDROP_RED;
        level.backdropGreen = testsupport::FIXTURE_BACKDROP_GREEN;
        level.backdropBlue = testsupport::FIXTURE_BACKDROP_BLUE;
        level.backdropDepth = 0xFFFF;
        // The small level's own encounter marker gives way to one on this
        // side of the wall.
        std::erase_if(level.markers,
                      [](const sMarkerRecord& marker) { return marker.GetType() == MARKER_TYPE_ENCOUNTER; });
        // The barrel takes its name from the level's strings.
        level.strings.push_back("an old barrel");
        level.markers.push_back(forge::MakeItemMarker(BARREL, MARKER_ITEM_PLAIN, 0,
                                                      static_cast<uint16_t>(level.strings.size() - 1)));
        level.markers.push_back(forge::MakeTreasureMarker(PILE, DEMO_TREASURE));
        sMarkerRecord area = forge::MakeEncounterAreaMarker(AREA, true, {ENCOUNTER});
        area.SetU8(layout::MARKER_TRIGGER_MODE, 2);
        level.markers.push_back(area);
        level.markers.push_back(forge::MakeEncounterMarker(ENCOUNTER_MARKER, ENCOUNTER, 100));
        level.encounters = {forge::MakeEncounter("pack", {100, 200}, {{180, 450, 0}, {260, 450, 0}}, 10)};
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
    }

    CMarkerManager& Markers() { return *World().GetMarkerManager(); }
    // The thing a marker made, found by the marker's key.
    cRenderedThing* MadeBy(const Vector3& marker) {
        uint8_t* state = testsupport::FindMarkerState(Markers(), marker);
        if (state == nullptr || *state == 0) return nullptr;
        return Things().FindByHandle(testsupport::FindMarkerKey(Markers(), marker));
    }
    bool PathNodeListed(int32_t id) {
        const CPathNodeList* nodes = World().GetPathNodeList(0);
        return nodes != nullptr && nodes->FindById(id) != nullptr;
    }
};

TEST_F(MarkerEndToEndTest, ThePartyStandingAndWalkingBringsTheLevelsMarkersToLife) {
    // Standing at the start: the barrel and the pile near the party are made
    // by the level's first frames.
    for (int frame = 0; frame < 3; ++frame) Frame();
    const auto* barrel = dynamic_cast<const cItem*>(MadeBy(BARREL));
    ASSERT_NE(barrel, nullptr) << "the barrel's marker fired and made it";
    EXPECT_EQ(barrel->thingType, THING_TYPE_INTERACTIVE_ITEM);
    EXPECT_EQ(barrel->figureTypeId, 80);
    EXPECT_STREQ(barrel->displayName, "an old barrel");
    const auto* pile = dynamic_cast<const CTreasure*>(MadeBy(PILE));
    ASSERT_NE(pile, nullptr) << "the treasure marker fired and made the pile";
    EXPECT_EQ(pile->treasureLabel, DEMO_TREASURE);
    // The path nodes of the ground the party stands on are listed, so that
    // walks can be planned through the door.
    EXPECT_TRUE(PathNodeListed(FIRST_NODE));
    EXPECT_TRUE(PathNodeListed(SECOND_NODE));
    // What lies up the room waits for the party.
    EXPECT_EQ(*testsupport::FindMarkerState(Markers(), ENCOUNTER_MARKER), 0);
    EXPECT_TRUE(OfType(THING_TYPE_MONSTER).empty());

    // The first member walks up the room, as a click on the floor asks.
    const int32_t walker = members[0];
    queue.PostMessage(ADDRESS_THING, walker, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO,
                      static_cast<int32_t>(DESTINATION.x), static_cast<int32_t>(DESTINATION.y), 0, 0, 0, 0, 0, true,
                      0, 0, 0, 0, -1);
    CGameMaster& master = *game.GetGameMaster();
    bool enteredArea = false;
    for (int frame = 0; frame < MAX_WALK_FRAMES && OfType(THING_TYPE_MONSTER).empty(); ++frame) {
        Frame();
        const auto& players = master.markerPlayers;
        enteredArea = enteredArea || std::find(players.begin(), players.end(), walker) != players.end();
    }
    Vector3 at;
    Find<cRenderedThing>(walker)->GetPosition(at);
    // The encounter area took the walker in and holds its encounter.
    EXPECT_TRUE(enteredArea);
    EXPECT_EQ(master.restEncounterCount, 1);
    EXPECT_EQ(master.restEncountersA[0], ENCOUNTER);
    // The encounter's marker fired and its two creatures stand on the level.
    EXPECT_EQ(*testsupport::FindMarkerState(Markers(), ENCOUNTER_MARKER), 1);
    EXPECT_EQ(OfType(THING_TYPE_MONSTER).size(), 2u) << at.x << " " << at.y;
}

}  // namespace

namespace {

TEST_F(MarkerEndToEndTest, WhileAWindowHoldsPlayTheMarkersNearThePartyStillFire) {
    for (int frame = 0; frame < 3; ++frame) Frame();
    CGameMaster& master = *game.GetGameMaster();
    ASSERT_EQ(master.restEncounterCount, 0);
    // A window holds play: the world stands still, but a member that is
    // moved (as another machine moves its characters) sets off what it
    // reaches.
    GetGameState()->gameMode = GAME_MODE_MODAL;
    Find<cRenderedThing>(members[0])->SetPosition(DESTINATION);
    for (int frame = 0; frame < 12; ++frame) Frame();
    EXPECT_EQ(master.restEncounterCount, 1);
    EXPECT_EQ(master.restEncountersA[0], ENCOUNTER);
    EXPECT_EQ(*testsupport::FindMarkerState(Markers(), ENCOUNTER_MARKER), 1);
    GetGameState()->gameMode = GAME_MODE_PLAY;
}

}  // namespace

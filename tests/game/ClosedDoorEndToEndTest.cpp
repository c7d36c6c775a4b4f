// A closed door stands in its doorway through the game object's own frames
// on a fixture level: a character sent straight at the gap stops at the
// door instead of walking through it, also once the game is saved and
// loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "rules/CObstructionItem.h"
#include "tests/game/PlayLevelFixture.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tests/support/FixtureLevels.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

// A wall at y 240 across the room with a doorway from x 295 to 415, the
// demo's door (110 long, hung at its left end) in it and a path node on
// either side that only the open door links.
constexpr float WALL_Y = 240.0f;
const Vector3 DOOR(300.0f, WALL_Y, 0.0f);
// The party starts before the doorway; the line from there to here crosses
// the wall in the middle of the doorway.
const Vector3 START(355.0f, 110.0f, 0.0f);
const Vector3 BEYOND(355.0f, 420.0f, 0.0f);
const Vector3 BEFORE_THE_DOOR(355.0f, 200.0f, 0.0f);
// How near a walk's end the walker stops.
constexpr float ARRIVAL = 30.0f;
constexpr int MAX_WALK_FRAMES = 600;
constexpr uint32_t DOOR_MARKER_RADIUS = 400;

class ClosedDoorEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    void WriteMoreContent() override {
        testsupport::WriteWalkingFixtureFigures();
        ASSERT_TRUE(forge::WriteDemoFigures("."));
        forge::LevelFilesDesc level;
        level.name = GetLevelInfo(LEVEL)->name;
        level.unit = level.name + "hall";
        level.strings = {level.name, "a door"};
        level.collision.origin = Vector3(0.0f, 0.0f, -120.0f);
        level.collision.counts[0] = 2;
        level.collision.counts[1] = 2;
        forge::AddFloor(level.collision, 0.0f, 0.0f, 480.0f, 480.0f, 0.0f);
        forge::AddWallY(level.collision, WALL_Y, 0.0f, DOOR.x - 5.0f, 0.0f, 100.0f);
        forge::AddWallY(level.collision, WALL_Y, DOOR.x + forge::DEMO_DOOR_LENGTH + 5.0f, 480.0f, 0.0f, 100.0f);
        // The door's marker reaches the start point, so the door stands from
        // the level's first frames.
        sMarkerRecord door = forge::MakeDoorMarker(DOOR, "2ZZ    1", 1, 2, false);
        door.SetU32(marker_map_layout::MARKER_RADIUS, DOOR_MARKER_RADIUS);
        level.markers = {
            forge::MakeActorStartMarker(START, 0, 1),
            forge::MakePathNodeMarker({START.x, WALL_Y - 60.0f, 0}, 1, {}),
            forge::MakePathNodeMarker({START.x, WALL_Y + 60.0f, 0}, 2, {}),
            door,
        };
        level.camera = Vector3(240, -400, 600);
        level.backdropRed = testsupport::FIXTURE_BACKDROP_RED;
        level.backdropGreen = testsupport::FIXTURE_BACKDROP_GREEN;
        level.backdropBlue = testsupport::FIXTURE_BACKDROP_BLUE;
        level.backdropDepth = 0xFFFF;
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
    }
    // Sends the party member walking to the point as a click on the floor
    // does and plays the frames of the walk; the farthest it came up the
    // room.
    float WalkTo(int32_t member, const Vector3& point) {
        queue.PostMessage(ADDRESS_THING, member, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO,
                          static_cast<int32_t>(point.x), static_cast<int32_t>(point.y), 0, 0, 0, 0, 0, true, 0, 0,
                          0, 0, -1);
        float farthest = -1.0f;
        for (int frame = 0; frame < MAX_WALK_FRAMES; ++frame) {
            Frame();
            Vector3 at;
            Find<cRenderedThing>(member)->GetPosition(at);
            farthest = std::max(farthest, at.y);
        }
        return farthest;
    }
    CObstructionItem* Door() {
        for (cRenderedThing* thing : OfType(THING_TYPE_INTERACTIVE_ITEM)) {
            if (auto* door = dynamic_cast<CObstructionItem*>(thing)) return door;
        }
        return nullptr;
    }
};

TEST_F(ClosedDoorEndToEndTest, ACharacterSentStraightAtAClosedDoorStopsAtIt) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    CObstructionItem* door = Door();
    ASSERT_NE(door, nullptr) << "the door's marker fired and made it";
    ASSERT_EQ(door->blocking, 0) << "a plain closed door, not rubble to be cleared";
    ASSERT_FALSE(door->IsNonBlocking());

    // Up to the door: the walker arrives before it.
    const int32_t walker = members[0];
    const float before = WalkTo(walker, BEFORE_THE_DOOR);
    EXPECT_GT(before, BEFORE_THE_DOOR.y - ARRIVAL);
    EXPECT_LT(before, WALL_Y);
    // Straight on through the doorway: the closed door stays in the way.
    EXPECT_LT(WalkTo(walker, BEYOND), WALL_Y);
    // And so it does in the game saved and loaded again.
    SaveAndLoadGame("At the door");
    ASSERT_NE(Door(), nullptr);
    EXPECT_LT(WalkTo(walker, BEYOND), WALL_Y);
}

}  // namespace

// A monster of a saved level keeps noticing the party once the game is
// loaded again: the save has no room for how far it looks, so the load
// gives it back from the monster's encounter entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "rules/CMonster.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/FixtureLevels.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sEncounterRecord.h"

namespace {

namespace layout = marker_map_layout;

// The encounter's marker beside the start point (100, 100) fires in the
// level's first frames; its one monster guards the far end of the room.
const Vector3 ENCOUNTER_MARKER(120.0f, 150.0f, 0.0f);
const Vector3 GUARD_POST(220.0f, 400.0f, 0.0f);
constexpr uint32_t GUARD_KIND = 100;
// 24 feet: the monster notices a character within a quarter of that (72
// units) at once.
constexpr uint16_t AWARENESS_FEET = 24;
constexpr float AWARENESS = AWARENESS_FEET * 12.0f;
// Where the party's first member walks: 40 units short of the post. It stops
// where it meets the guard, a beast of the demo's wider figure, some 66 units
// from the post: within that quarter.
const Vector3 BESIDE_THE_POST(220.0f, 360.0f, 0.0f);
constexpr int MAX_WALK_FRAMES = 3000;

class LoadedMonsterAwarenessTest : public testsupport::PlayLevelFixture {
protected:
    void WriteMoreContent() override {
        testsupport::WriteWalkingFixtureFigures();
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        std::erase_if(level.markers,
                      [](const sMarkerRecord& marker) { return marker.GetType() == MARKER_TYPE_ENCOUNTER; });
        level.markers.push_back(forge::MakeEncounterMarker(ENCOUNTER_MARKER, 0, 100));
        sEncounterRecord guard = forge::MakeEncounter("guard", {GUARD_KIND}, {GUARD_POST}, 10);
        guard.SetU16(sEncounterRecord::MemberOffset(0) + layout::MEMBER_AWARENESS, AWARENESS_FEET);
        level.encounters = {guard};
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
    }

    CMonster* Guard() {
        const std::vector<cRenderedThing*> monsters = OfType(THING_TYPE_MONSTER);
        return monsters.size() == 1 ? dynamic_cast<CMonster*>(monsters[0]) : nullptr;
    }
};

TEST_F(LoadedMonsterAwarenessTest, AMonsterOfALoadedLevelStillNoticesACharacterThatComesNear) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    ASSERT_NE(Guard(), nullptr) << "the encounter's marker fired and placed its guard";
    EXPECT_FLOAT_EQ(Guard()->awarenessRadius, AWARENESS);
    EXPECT_EQ(Guard()->noticed, 0) << "the party stands beyond the guard's awareness";

    SaveAndLoadGame("At the guard");
    for (int frame = 0; frame < 3; ++frame) Frame();
    CMonster* guard = Guard();
    ASSERT_NE(guard, nullptr) << "the guard was saved and loaded";
    EXPECT_FLOAT_EQ(guard->awarenessRadius, AWARENESS);
    EXPECT_EQ(guard->noticed, 0);

    // The first member walks up to the guard, as a click on the floor asks.
    const int32_t walker = Member(0);
    queue.PostMessage(ADDRESS_THING, walker, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO,
                      static_cast<int32_t>(BESIDE_THE_POST.x), static_cast<int32_t>(BESIDE_THE_POST.y), 0, 0, 0, 0,
                      0, true, 0, 0, 0, 0, -1);
    for (int frame = 0; frame < MAX_WALK_FRAMES && Guard() != nullptr && Guard()->noticed == 0; ++frame) Frame();
    ASSERT_NE(Guard(), nullptr);
    Vector3 at;
    Find<cRenderedThing>(walker)->GetPosition(at);
    EXPECT_EQ(Guard()->noticed, 1) << "the walker stopped at " << at.x << " " << at.y;
}

}  // namespace

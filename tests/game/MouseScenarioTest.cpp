// A play situation driven by an input script through the game object's own
// frames on a fixture level: the party walks, opens a door, loots a pile and
// starts a fight. Every message posted on the way, with a note of the frames
// in which the script's events came, must equal the reviewed golden
// transcript. After a deliberate change, the test prints the new transcript:
// read the difference like code before replacing the golden file with it.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelInfo.h"
#include "platform/fs/File.h"
#include "platform/input/InputScript.h"
#include "rules/CObstructionItem.h"
#include "tests/game/PlayLevelFixture.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"

namespace {

constexpr const char* SCENARIO = ZARN_SCENARIO_DIR "/mouse_play.input";
constexpr const char* GOLDEN = ZARN_SCENARIO_DIR "/mouse_play.golden";
// The fixture level's encounter of two monsters, spawned as its marker
// spawns it (no roll, instance 1).
constexpr int32_t ENCOUNTER = 0;
constexpr int32_t SPAWN = 1;
constexpr int32_t INSTANCE = 1;
constexpr uint32_t FRAMES = 360;

class MouseScenarioTest : public testsupport::PlayLevelFixture {
protected:
    // Figures that walk, and the level's encounter guarding the far end of
    // the room, in sight of the party.
    void WriteMoreContent() override {
        testsupport::WriteWalkingFixtureFigures();
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        level.backdropRed = testsupport::FIXTURE_BACKDROP_RED;
        level.backdropGreen = testsupport::FIXTURE_BACKDROP_GREEN;
        level.backdropBlue = testsupport::FIXTURE_BACKDROP_BLUE;
        level.backdropDepth = 0xFFFF;
        // The pack's beasts stand apart, each clear of the other's circle.
        level.encounters = {forge::MakeEncounter("pack", {100, 200}, {{40, 295, 0}, {130, 300, 0}}, 10)};
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
    }
};

TEST_F(MouseScenarioTest, AnInputScriptWalksOpensADoorLootsAPileAndStartsAFight) {
    std::string script;
    ASSERT_TRUE(platform::ReadWholeFile(SCENARIO, script));
    std::string golden;
    ASSERT_TRUE(platform::ReadWholeFile(GOLDEN, golden));
    platform::InputScript input;
    std::string error;
    ASSERT_TRUE(input.Parse(script, error)) << error;

    // The room's furniture: a closed door up the room, a pile at the first
    // member's feet, and the level's encounter, spawned as its marker spawns
    // it, standing guard at the far end.
    auto door = std::make_unique<CObstructionItem>();
    door->interactiveType = INTERACTIVE_ITEM_OBSTRUCTION;
    ASSERT_TRUE(door->Spawn("door", THING_TYPE_INTERACTIVE_ITEM, CREATURE_FIGURE, &World(), Vector3(280, 180, 0)));
    door->hitPoints = 10;
    Add(std::move(door));
    AddPile(Vector3(170.0f, 20.0f, 0.0f));
    queue.PostMessage(ADDRESS_LEVEL, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER, ENCOUNTER, SPAWN, 0, 0,
                      INSTANCE, -1, 0, false, 0, 0, 0, 0, 0);
    Frame();
    ASSERT_EQ(OfType(THING_TYPE_MONSTER).size(), 2u);

    testsupport::MessageLog log(queue);
    for (uint32_t frame = 0; frame < FRAMES; ++frame) {
        if (input.Play(frame, window) > 0) log.Note("frame " + std::to_string(frame));
        Frame();
    }
    EXPECT_TRUE(input.IsFinished());
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_COMBAT);
    EXPECT_EQ(log.Text(), golden) << "The transcript of this run:\n" << log.Text() << "(end of the transcript)";
}

}  // namespace

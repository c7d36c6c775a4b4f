// The application's part of a level change: the ready-made party made from
// its templates on a world whose level holds the markers of a scratch
// marker map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cMessageManager.h"
#include "core/math/ColorValue.h"
#include "engine/figure/CFigureInstance.h"
#include "game/LevelArrival.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/MakeLMMFile.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"

namespace {

// The fixture builds a world around a marker map written to disk, and the tests then call
// PlacePartyAtStart on it. Load writes the markers to a scratch file and reads them back through
// the level's own marker manager, so it has to run before a party is placed. The tests read the
// result from the world's actor list and the captured log.
class ReadyMadePartyTest : public testing::Test {
protected:
    ReadyMadePartyTest() {
        game_.state.world = &world_;
        SetMessageManager(&queue_);
        // A constructor cannot hold gtest's ASSERT macros, which return from the function, so a
        // failure here is only recorded.
        EXPECT_TRUE(partitions_.Create(600));
        platform::MakeDirectory("data");
        platform::MakeDirectory("data/lmm");
    }
    ~ReadyMadePartyTest() override {
        // The actors and the level go while the queue is still installed. The global pointer is
        // cleared last, so it does not outlive queue_.
        world_.GetActorList().Clear();
        world_.GetLevel().Unload();
        SetMessageManager(nullptr);
    }
    void Load(const std::vector<sMarkerRecord>& markers) {
        ASSERT_TRUE(MakeLMMFile("data/lmm/level.lmm", markers.data(), static_cast<uint32_t>(markers.size()), nullptr,
                                0, 0, 0, 0));
        ASSERT_TRUE(world_.GetLevel().Init(&world_));
        CMarkerManager* manager = world_.GetMarkerManager();
        // The manager gets its partitions before LoadLmm, which takes the bare file name although
        // the map was written under data/lmm.
        manager->SetPartitionManager(&partitions_);
        ASSERT_TRUE(manager->LoadLmm("level.lmm"));
    }
    static void ExpectAt(const Vector3& actual, const Vector3& wanted) {
        EXPECT_NEAR(actual.x, wanted.x, 1e-3f);
        EXPECT_NEAR(actual.y, wanted.y, 1e-3f);
        EXPECT_NEAR(actual.z, wanted.z, 1e-3f);
    }

    // Members are destroyed in reverse order: world_ goes first, while the partitions and the
    // queue it was given still exist, and the scratch folder goes last.
    testsupport::TempDir dir_{true};
    testsupport::GameStateScope game_;
    testsupport::LogCapture log_;
    cMessageManager queue_;
    CMarkerPartitionManager partitions_;
    CWorld world_;
};

// Figure files for the six ready-made characters.
void WriteTemplateFigures() {
    for (const std::string base : {"6mf", "4mf", "6ft", "5FM", "8MK", "5FF"}) {
        figuretest::WriteFigure(base + "/" + base + ".nat", figuretest::MeshFigure());
        figuretest::WriteBank(base + "/" + base + ".cnb", {base + "idle.nab"}, figuretest::MovingClip(1000.0f, 0.0f, 0.0f));
    }
}

TEST_F(ReadyMadePartyTest, TheReadyMadePartyIsMadeFromItsTemplatesInFormation) {
    WriteTemplateFigures();
    Load({forge::MakeActorStartMarker({100, 200, 0}, 0, 3)});
    ASSERT_TRUE(PlacePartyAtStart(world_, 3, 0, 0, 0, 1, false));
    cActorList& things = world_.GetActorList();
    std::vector<CPlayerCharacter*> party;
    // The walk stops at the first thing of another type, so it counts on the characters standing
    // next to each other in the list.
    for (cRenderedThing* t = things.GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         t != nullptr && t->thingType == THING_TYPE_PLAYER_CHARACTER; t = t->next) {
        party.push_back(dynamic_cast<CPlayerCharacter*>(t));
    }
    // Fatal on purpose: the checks below index wanted and party by member, up to party[3].
    ASSERT_EQ(party.size(), 4u);
    // Each member is completed as every new character: the feats of its
    // race and class, its class features, and for the fourth (class 3)
    // the first feat of its list, 0x8000, with its 3 hit points.
    struct Wanted {
        // Serves both as the expected first class and as the index into classLevel.
        uint8_t characterClass;
        int32_t hitPoints;
        uint8_t strength;
        int32_t figureType;
        uint32_t variant;
        Vector3 at;
        uint32_t feats;
        uint32_t classFeatures;
    };
    // The marker stands at (100, 200), and the four slots lie 42 units from it along the axes: the
    // first at y 200 - 42 = 158, the second at x 100 - 42 = 58, the third at x 142, the fourth at
    // y 242.
    const Wanted wanted[] = {{6, 12, 18, 40, 4, {100, 158, 0}, 0x2800, 0x3},
                             {0, 14, 17, 42, 1, {58, 200, 0}, 0x2800, 0},
                             {5, 6, 12, 41, 2, {142, 200, 0}, 0x10001, 0x20},
                             {3, 5 + 3, 8, 55, 2, {100, 242, 0}, 0x8000, 0}};
    for (size_t k = 0; k < party.size(); ++k) {
        SCOPED_TRACE(k);
        const CPlayerCharacter& c = *party[k];
        EXPECT_EQ(c.classCount, 1);
        EXPECT_EQ(c.classOrder[0], wanted[k].characterClass);
        EXPECT_EQ(c.classLevel[wanted[k].characterClass], 1);
        EXPECT_EQ(c.hitPoints, wanted[k].hitPoints);
        EXPECT_EQ(c.GetMaxHitPoints(false), wanted[k].hitPoints);
        EXPECT_EQ(c.abilityScore[0], wanted[k].strength);
        EXPECT_EQ(c.figureTypeId, wanted[k].figureType);
        EXPECT_EQ(c.textureVariant, wanted[k].variant);
        ASSERT_NE(c.figure, nullptr);
        EXPECT_EQ(c.figure->GetBaseTextureVariant(), static_cast<int>(wanted[k].variant));
        EXPECT_EQ(ColorToARGB(c.ringColour), 0xff0000b7u);
        EXPECT_EQ(c.lobbyFlag, 1);
        EXPECT_EQ(c.featBits, wanted[k].feats);
        EXPECT_EQ(c.classAbilityBits, wanted[k].classFeatures);
        // The figure's idle clip carries its root 5 units along x; the
        // formation shows between the members.
        Vector3 at;
        Vector3 leader;
        c.GetPosition(at);
        party[0]->GetPosition(leader);
        // Taking the leader's place away cancels the shift all members share: for the second, (58,
        // 200) - (100, 158) = (-42, 42). That alone would also pass for a party moved as a whole,
        // so y, which the clip leaves alone, is checked absolutely as well.
        ExpectAt(at - leader, wanted[k].at - wanted[0].at);
        EXPECT_NEAR(at.y, wanted[k].at.y, 1e-3f);
    }
    EXPECT_EQ(party[3]->knownSpellCount, 7);
    // Index 6 is the last of the seven known spells.
    EXPECT_EQ(party[3]->knownSpells[6], 15);
    EXPECT_EQ(party[0]->knownSpellCount, 0);
    EXPECT_EQ(things.GetSelectedId(), static_cast<int32_t>(party[0]->id));
}

// The only marker has number 3 and angle 90, while number 8 is asked for. The marker's position is
// still used but its angle is not: the leader's y is 200 - 42 = 158, as in the unturned formation.
TEST_F(ReadyMadePartyTest, ASixMemberPartyAtAMissingNumberStandsAtAnyStartingPointFacingZero) {
    WriteTemplateFigures();
    Load({forge::MakeActorStartMarker({100, 200, 0}, 90, 3)});
    ASSERT_TRUE(PlacePartyAtStart(world_, 8, 0, 0, 0, 1, true));
    EXPECT_TRUE(log_.Contains("Could not find actor starting point."));
    // This message is kept for a level with no starting point at all; here one exists under
    // another number.
    EXPECT_FALSE(log_.Contains("Level does not contain any actor starting points."));
    std::vector<Vector3> places;
    for (cRenderedThing* t = world_.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         t != nullptr && t->thingType == THING_TYPE_PLAYER_CHARACTER; t = t->next) {
        Vector3 at;
        t->GetPosition(at);
        places.push_back(at);
    }
    ASSERT_EQ(places.size(), 6u);
    EXPECT_NEAR(places[0].y, 158.0f, 1e-3f);
    // From the leader's slot at (100, 158) this gives (40, 252), so the fifth member stands behind
    // the fourth's row at y 242 and the sixth mirrors it at (160, 252).
    ExpectAt(places[4] - places[0], Vector3(-60, 94, 0));
    ExpectAt(places[5] - places[0], Vector3(60, 94, 0));
}

TEST_F(ReadyMadePartyTest, ALevelWithoutStartingPointsKeepsThePointAndAMissingFigureFails) {
    Load({forge::MakeLightMarker({0, 0, 0}, 1, 1, 0)});
    // No figure files: the first character cannot be made.
    EXPECT_FALSE(PlacePartyAtStart(world_, -1, 5, 6, 7, 0, false));
    // The search for a start comes before the figures are needed, so its message is logged even
    // though the call fails.
    EXPECT_TRUE(log_.Contains("Level does not contain any actor starting points."));
    // The failed character must not stay behind in the actor list.
    EXPECT_EQ(world_.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER), nullptr);
}

}  // namespace

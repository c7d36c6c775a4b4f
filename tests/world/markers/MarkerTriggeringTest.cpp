/*
 * Fires and releases markers of one kind after another and looks at what each leaves behind. The
 * records are built in memory and handed to TriggerMarker and ReleaseMarkerObjects with a key of
 * the test's choosing; the map each test loads supplies the level and the encounters that records
 * refer to by index. Effects show up as things in the registry whose handle is the key, lights in
 * the scene, messages in the queue, fields of the game master, or sounds registered with the
 * level. The result of a release tells whether the marker stays fired.
 */
#include "world/markers/MarkerTriggering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "dialogue/DialogueDatabase.h"
#include "engine/scene/CLight.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "rules/CEncounter.h"
#include "rules/CTreasure.h"
#include "rules/TreasureTables.h"
#include "tests/support/ItemTableScope.h"
#include "tests/world/markers/MarkerLevelFixture.h"
#include "things/cActorList.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerKey.h"

namespace {

namespace layout = marker_map_layout;
using markertest::MarkerLevelFixture;

// The high byte is the partition and the low byte is one more than the marker's index, hence 5 for
// marker 4.
constexpr uint32_t KEY = 0x0305;  // partition 3, marker 4

class MarkerTriggeringTest : public MarkerLevelFixture {
protected:
    // True does not mean that something was made: a light of kind 0, a missing encounter and a
    // trap marker give true as well. False is the answer to a thing of the wrong type.
    bool Trigger(const sMarkerRecord& record, int32_t type = THING_TYPE_PLAYER_CHARACTER, uint32_t key = KEY) {
        return TriggerMarker(markers_, record.bytes, key, type);
    }
    // True keeps the marker fired, and false resets it so that it can fire again. A treasure pile
    // gives false while its loot is still there and true once it has been taken.
    bool Release(const sMarkerRecord& record, uint32_t key = KEY) {
        return ReleaseMarkerObjects(markers_, record.bytes, key);
    }
    // Returns the first match or null. The registry owns the thing, so the pointer must not be
    // used after a release has taken the thing down.
    cRenderedThing* WithHandle(uint32_t key, int32_t type) {
        for (cRenderedThing* thing = world_.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
            if (thing->handle == key && thing->thingType == type) return thing;
        }
        return nullptr;
    }
};

TEST_F(MarkerTriggeringTest, AThingMarkerPlacesItsModelTurnedByItsAngles) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    sMarkerRecord marker = forge::MakeThingMarker(Vector3(100, 200, 30), 2, "crate");
    // Four bytes on from the first angle is the third 16-bit one. It is given in degrees, and 90
    // comes back below as a facing of 1.5708 radians.
    marker.SetU16(layout::THING_ANGLES + 4, 90);
    marker.SetU8(layout::THING_OPACITY, 50);
    marker.SetU32(layout::THING_TAG, 77);
    marker.SetU32(layout::THING_TINT, 0xFF336699u);
    ASSERT_TRUE(Trigger(marker));
    cRenderedThing* thing = WithHandle(KEY, THING_TYPE_SCENERY);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(services_.loaded.back(), "crate.wsm");
    EXPECT_STREQ(thing->GetKindName(), "noninteractive thing");
    // The figure is 80 more than the number in the marker: 2 gives 82 here, and 35 gives 115 in
    // the next test.
    EXPECT_EQ(thing->figureTypeId, 82);
    EXPECT_EQ(thing->tag, 77);
    // Opacity is a percentage, so 50 becomes an alpha of 0.5.
    EXPECT_FLOAT_EQ(thing->alpha, 0.5f);
    EXPECT_FLOAT_EQ(thing->brightness, 1.0f);
    // The tint is packed as alpha, red, green and blue from the top byte down, so 0xFF336699 has a
    // red of 0x33, which is 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(thing->tint.r, 0x33 / 255.0f);
    EXPECT_NEAR(thing->GetFacing(), 1.5708f, 1e-4f);
    Vector3 forward, up;
    thing->GetForwardVector(forward);
    thing->GetUpVector(up);
    // A quarter turn about z carries the y axis to -x and leaves z alone, so up reads -1 in x
    // while forward still points along z.
    EXPECT_NEAR(up.x, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    Vector3 at;
    thing->GetPosition(at);
    EXPECT_EQ(at.x, 100.0f);
    EXPECT_EQ(at.y, 200.0f);
    EXPECT_EQ(ThingSerialOfId(thing->id), KEY);

    // Releasing takes it down; its fired state is kept.
    EXPECT_TRUE(Release(marker));
    // Checked through the registry by key, because thing no longer points to anything usable.
    EXPECT_EQ(CountWithHandle(KEY), 0);
}

TEST_F(MarkerTriggeringTest, ThePieceOfFigure115GetsTwoInvisibleBlockers) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    sMarkerRecord marker = forge::MakeThingMarker(Vector3(0, 0, 0), 35, "arch");
    ASSERT_TRUE(Trigger(marker));
    // The arch and its two blockers share the marker's key, so one release can find all three by
    // handle.
    EXPECT_EQ(CountWithHandle(KEY), 3);
    int blockers = 0;
    for (const cRenderedThing* thing = world_.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->figureTypeId != -13) continue;
        ++blockers;
        Vector3 at;
        thing->GetPosition(at);
        // The absolute value accepts 42 and -42 alike, so a blocker may stand on either side of
        // the arch.
        EXPECT_NEAR(std::fabs(at.x), 42.0f, 1e-4f);
        EXPECT_FLOAT_EQ(thing->alpha, 0.0f);
        EXPECT_FLOAT_EQ(thing->collisionRadius, 8.0f);
    }
    EXPECT_EQ(blockers, 2);
}

TEST_F(MarkerTriggeringTest, MarkersForPlayerCharactersRefuseOtherThings) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)}, {forge::MakeEncounter("ORCS", {1}, {{0, 0, 0}}, 4)});
    const sMarkerRecord markers[] = {forge::MakeSoundMarker({0, 0, 0}, "wind.wav"),
                                     forge::MakeEncounterMarker({0, 0, 0}, 0, 0),
                                     forge::MakeTreasureMarker({0, 0, 0}, 1),
                                     forge::MakeEncounterAreaMarker({0, 0, 0}, true, {0})};
    for (const sMarkerRecord& marker : markers) {
        EXPECT_FALSE(Trigger(marker, THING_TYPE_MONSTER)) << int(marker.GetType());
    }
    // An encounter marker is among the four, so the empty queue shows that the type is checked
    // before any spawn request goes out.
    EXPECT_TRUE(Take(ADDRESS_GAME_MASTER, 0).empty());
    // Things, lights and path nodes fire for anything.
    EXPECT_TRUE(Trigger(forge::MakeLightMarker({0, 0, 0}, 1, 2, 0), THING_TYPE_MONSTER));
}

TEST_F(MarkerTriggeringTest, AnEncounterMarkerAsksTheGameMasterToSpawnItsEncounter) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)}, {forge::MakeEncounter("ORCS", {1}, {{0, 0, 0}}, 4)});
    ASSERT_TRUE(Trigger(forge::MakeEncounterMarker({0, 0, 0}, 0, 40)));
    std::vector<sGameMessage> spawns = Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].code, GAMEMESSAGE_SPAWN_ENCOUNTER);
    EXPECT_EQ(spawns[0].senderType, ADDRESS_LEVEL);
    // p1 is the encounter's index in the map, p4 the 40 given to the marker and p5 the key, which
    // ties the encounter to its marker. p6 is -1 when no spawn time is sent.
    EXPECT_EQ(spawns[0].p1, 0);
    EXPECT_EQ(spawns[0].p2, 1);
    EXPECT_EQ(spawns[0].p4, 40);
    EXPECT_EQ(spawns[0].p5, static_cast<int32_t>(KEY));
    EXPECT_EQ(spawns[0].p6, -1);

    // A won encounter is not spawned again.
    game_.AddFlag(2, "orcs", 2);
    // The flag says orcs and the encounter ORCS, so names are matched without regard to case. The
    // trigger still returns true, and only the message is left out.
    ASSERT_TRUE(Trigger(forge::MakeEncounterMarker({0, 0, 0}, 0, 40)));
    EXPECT_TRUE(Take(ADDRESS_GAME_MASTER, 0).empty());
    EXPECT_TRUE(log_.Contains("Encounter marker ignored due to previous party victory.\n"));
    // The unconditional form does not look and carries the spawn time.
    sMarkerRecord timed = forge::MakeEncounterMarker({0, 0, 0}, 0, 40);
    timed.SetCondition(1, 1, "", 0);
    ASSERT_TRUE(Trigger(timed));
    // The victory flag is still set, so the one message that arrives shows that this form skips
    // the check that stopped the marker above.
    spawns = Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(spawns[0].p6), GetSystemTime());
    // An encounter the level lacks: a warning, nothing asked.
    log_.Clear();
    EXPECT_TRUE(Trigger(forge::MakeEncounterMarker({0, 0, 0}, 5, 40)));
    EXPECT_TRUE(log_.Contains("WARNING: could not find encounter data in marker!\n"));
    EXPECT_TRUE(Take(ADDRESS_GAME_MASTER, 0).empty());
}

TEST_F(MarkerTriggeringTest, AnEncounterAreaFillsTheRestListsAndStopsAtAMissingEncounter) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)},
         {forge::MakeEncounter("WOLVES", {1}, {{0, 0, 0}}, 4), forge::MakeEncounter("BEARS", {1}, {{0, 0, 0}}, 4)});
    // 42 occurs in neither list, so a place the trigger failed to write would stand out.
    master_.restEncountersA.fill(42);
    master_.restEncountersB.fill(42);
    game_.AddFlag(2, "BEARS", 2);
    sMarkerRecord area = forge::MakeEncounterAreaMarker({0, 0, 0}, true, {0, 1, -2, 9, 0});
    area.SetI32(layout::AREA_SECOND_LIST, 6);
    ASSERT_TRUE(Trigger(area));
    // 0 kept, 1 won already, -2 none, 9 missing: the walk ends there and the
    // places it did not reach hold nothing.
    const int32_t expectedA[10] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(master_.restEncountersA[static_cast<size_t>(i)], expectedA[i]) << i;
    // The 6 comes through although the level has only encounters 0 and 1, so unlike the first list
    // this value is not looked up in the level.
    EXPECT_EQ(master_.restEncountersB[0], 6);
    // Starts at 3, the place of the missing encounter 9, where the walk ended.
    for (int i = 3; i < 10; ++i) EXPECT_EQ(master_.restEncountersB[static_cast<size_t>(i)], -1) << i;
    // This counts the places walked and not the usable encounters: places 0, 1 and 2 were passed,
    // though only place 0 holds an encounter.
    EXPECT_EQ(master_.restEncounterCount, 3);
    // An empty list: no rest marker without presence, an empty one with it.
    ASSERT_TRUE(Trigger(forge::MakeEncounterAreaMarker({0, 0, 0}, false, {})));
    EXPECT_EQ(master_.restEncounterCount, -1);
    ASSERT_TRUE(Trigger(forge::MakeEncounterAreaMarker({0, 0, 0}, true, {})));
    EXPECT_EQ(master_.restEncounterCount, 0);
}

TEST_F(MarkerTriggeringTest, ADialogueMarkerAsksTheLevelForItsConversation) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    auto names = std::make_unique<sDialogueNameTable>();
    names->names = {{"welcome", "a"}, {"Gatekeep", "b"}};
    // The call returns a reference to the owning pointer, so this assignment installs the table
    // for the code under test.
    GetDialogueNameTable(0) = std::move(names);
    sMarkerRecord dialogue;
    dialogue.SetType(MARKER_TYPE_DIALOGUE);
    dialogue.SetText(layout::DIALOGUE_NAME, 9, "GATEKEEP");
    ASSERT_TRUE(Trigger(dialogue));
    const std::vector<sGameMessage> asked = Take(ADDRESS_LEVEL, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].code, GAMEMESSAGE_LEVEL_SOUND);
    // GATEKEEP finds Gatekeep at index 1 of the table, again without regard to case, and p1
    // carries that index.
    EXPECT_EQ(asked[0].p1, 1);
    dialogue.SetText(layout::DIALOGUE_NAME, 9, "nobody");
    EXPECT_TRUE(Trigger(dialogue));
    EXPECT_TRUE(Take(ADDRESS_LEVEL, 0).empty());
    EXPECT_TRUE(log_.Contains("TriggerMarker( MARKER_TYPE_DIALOGUE ) : Failed to find the dialog\n"));
    // The table is not part of the fixture and would otherwise still be there for later tests.
    GetDialogueNameTable(0).reset();
}

TEST_F(MarkerTriggeringTest, ALightMarkerLightsTheSceneUntilReleased) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    sMarkerRecord marker = forge::MakeLightMarker({10, 20, 30}, 2, 5.0f, 0x80FF0000u);
    marker.SetU8(layout::LIGHT_FLAGS, 1);
    ASSERT_TRUE(Trigger(marker));
    ASSERT_EQ(scene_.GetLightCount(), 1);
    // The light's node carries the marker's key as its number, which is how a release can find it
    // again.
    const auto* light = dynamic_cast<const CLight*>(scene_.FindNode(2, static_cast<int32_t>(KEY)));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->lightType, 2);
    // The marker's range of 5 arrives in the scene as 60, twelve times as much.
    EXPECT_FLOAT_EQ(light->range, 60.0f);
    EXPECT_FLOAT_EQ(light->colour.r, 1.0f);
    // 0x80FF0000 has 0x80 = 128 in its alpha byte and 0xFF in red.
    EXPECT_NEAR(light->colour.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(light->lightFlag, 1);
    EXPECT_TRUE(Release(marker));
    EXPECT_EQ(scene_.GetLightCount(), 0);
    // Kind 0 makes no light.
    EXPECT_TRUE(Trigger(forge::MakeLightMarker({0, 0, 0}, 0, 5.0f, 0)));
    EXPECT_EQ(scene_.GetLightCount(), 0);
}

TEST_F(MarkerTriggeringTest, TreasurePilesShowTheirContents) {
    sItemRecord sword = testsupport::MakeItemRecord(1);
    sword.modelIndex = 4;
    sItemRecord ring = testsupport::MakeItemRecord(9);
    // The table gives the sword index 0 and the ring index 1; the treasures below name items by
    // these indices.
    testsupport::ItemTableScope items({}, {sword, ring});
    auto treasure = [](uint16_t label, std::vector<uint16_t> entries) {
        sTreasureRecord record;
        record.label = label;
        for (size_t i = 0; i < entries.size(); ++i) record.entries[i].itemIndex = entries[i];
        return record;
    };
    // Treasures 1 and 2 hold the same sword and gold in opposite order and show different models,
    // so the order of the entries matters. Treasure 7 names item 40, far beyond the two items of
    // the table.
    InstallTreasureTable({treasure(1, {0, TREASURE_GOLD}), treasure(2, {TREASURE_GOLD, 0}),
                          treasure(3, {TREASURE_GOLD}), treasure(4, {1, 1}), treasure(5, {0, 1, 0}),
                          treasure(6, {}), treasure(7, {TREASURE_GOLD, 40})});
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    struct Case {
        uint16_t label;
        const char* model;
        int32_t modelIndex;
    };
    const Case cases[] = {
        {1, "armor.wsm", -1},                 // a sword then gold: a weapon is among them
        {2, GetItemModelName(4), 4},          // gold then the sword: the sword's own model
        {3, "goldpile.wsm", -1},
        {4, "pouch.wsm", -1},                 // two rings
        {5, "armor.wsm", -1},
        {6, nullptr, -1},                     // nothing to show: no pile
        {7, "goldpile.wsm", -1},              // an item the table lacks is passed over
    };
    uint32_t key = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each pile gets its own key, so WithHandle cannot pick up an earlier one. Label 1 gets 11
        // and label 2 gets 12, the keys that the releases at the end use.
        ++key;
        // The last loaded name alone could stem from an earlier case, as several rows share a
        // model. The growth of the list shows that this trigger loaded one.
        const size_t loadedBefore = services_.loaded.size();
        ASSERT_TRUE(Trigger(forge::MakeTreasureMarker({0, 0, 0}, c.label), THING_TYPE_PLAYER_CHARACTER, key));
        auto* pile = dynamic_cast<CTreasure*>(WithHandle(key, THING_TYPE_TREASURE));
        if (c.model == nullptr) {
            // The trigger itself succeeded; with no entries there is just nothing to place.
            EXPECT_EQ(pile, nullptr);
            continue;
        }
        ASSERT_NE(pile, nullptr);
        ASSERT_GT(services_.loaded.size(), loadedBefore);
        EXPECT_EQ(services_.loaded.back(), c.model);
        EXPECT_EQ(pile->treasureLabel, c.label);
        EXPECT_EQ(pile->modelIndex, c.modelIndex);
    }
    EXPECT_TRUE(log_.Contains("treasure 7 names item 40"));
    log_.Clear();
    EXPECT_TRUE(Trigger(forge::MakeTreasureMarker({0, 0, 0}, 99)));
    EXPECT_TRUE(log_.Contains("WARNING: could not find treasure associated with treasure marker!\n"));

    // A pile that still holds its loot comes back: its marker is reset.
    EXPECT_FALSE(Release(forge::MakeTreasureMarker({0, 0, 0}, 1), 11));
    EXPECT_EQ(CountWithHandle(11), 0);
    auto* taken = dynamic_cast<CTreasure*>(WithHandle(12, THING_TYPE_TREASURE));
    ASSERT_NE(taken, nullptr);
    // Clearing the label by hand stands for a player taking the loot. Without it, this release
    // would give false like the one before.
    taken->treasureLabel = CTreasure::NO_LABEL;
    EXPECT_TRUE(Release(forge::MakeTreasureMarker({0, 0, 0}, 2), 12));
    // Undoes InstallTreasureTable, whose table does not go away with the fixture.
    ReleaseTreasureTable();
}

// The game master holds an encounter of the number and instance, without
// members or world, as the only one of the level.
void HoldEncounter(CGameMaster& master, int32_t number, int32_t instance) {
    auto encounter = std::make_unique<CEncounter>();
    encounter->encounterNumber = number;
    // The instance is the key of the marker that spawned the encounter. A release under that key
    // removes the encounter from the game master.
    encounter->instance = instance;
    master.encounters[0] = std::move(encounter);
    master.encounterCount = 1;
}

TEST_F(MarkerTriggeringTest, ReleasingAnEncounterMarkerKeepsItOnlyAfterAWin) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)}, {forge::MakeEncounter("ORCS", {1}, {{0, 0, 0}}, 4)});
    const sMarkerRecord encounter = forge::MakeEncounterMarker({0, 0, 0}, 0, 0);
    // Release and saving have a column each because their answers can differ for the same flag.
    struct Case {
        const char* what;
        int8_t flag;  // 0: no flag
        bool keptOnRelease;
        bool keptInSaves;
        const char* log;
    };
    const Case cases[] = {
        {"never joined", 0, false, false, "Encounter marker trigger status reset -- combat never joined.\n"},
        {"fled", 1, false, false, "Encounter marker trigger status reset -- party fled.\n"},
        {"won", 2, true, true, nullptr},
        {"ended", 8, true, false, "party fled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the flag of the row before; otherwise the outcome would depend on the order of the
        // rows.
        game_.state.gameFlags.reset();
        if (c.flag != 0) game_.AddFlag(2, "ORCS", c.flag);
        // Set up anew in each row, because the release empties the game master's list.
        HoldEncounter(master_, 0, static_cast<int32_t>(KEY));
        log_.Clear();
        EXPECT_EQ(Release(encounter), c.keptOnRelease);
        // The game master lets go of the encounter the marker spawned.
        EXPECT_EQ(master_.encounterCount, 0u);
        EXPECT_TRUE(log_.Contains("removing encounter from marker removeencounter 0"));
        // The ended row names a log text but is kept on release, so its text is looked for only
        // after the save check below.
        if (c.log != nullptr && !c.keptOnRelease) {
            EXPECT_TRUE(log_.Contains(c.log));
        }
        // Without this, the line logged by the release could pass for one from
        // KeepEncounterMarkerState.
        log_.Clear();
        // Flag 8 is where the two answers part: the release keeps the marker fired, while this
        // call gives false and logs that the party fled.
        EXPECT_EQ(KeepEncounterMarkerState(markers_, encounter.bytes, KEY), c.keptInSaves);
        if (c.log != nullptr) {
            EXPECT_TRUE(log_.Contains(c.log));
        }
    }
    // Once per visit: kept whatever happened.
    sMarkerRecord visit = forge::MakeEncounterMarker({0, 0, 0}, 0, 0);
    visit.SetU8(layout::MARKER_TRIGGER_MODE, 1);
    game_.state.gameFlags.reset();
    // With no flags set, this is the situation of the never-joined row, which gave false both
    // times. The trigger mode of 1 alone turns both answers to true.
    EXPECT_TRUE(Release(visit));
    EXPECT_TRUE(KeepEncounterMarkerState(markers_, visit.bytes, KEY));
    // A program that is ending takes nothing down.
    services_.quitting = true;
    HoldEncounter(master_, 0, static_cast<int32_t>(KEY));
    // The same record gave false in the never-joined row. While the program is quitting, the
    // release gives true and leaves the encounter with the game master.
    EXPECT_TRUE(Release(encounter));
    EXPECT_EQ(master_.encounterCount, 1u);
}

TEST_F(MarkerTriggeringTest, ATrapMarkerIsReportedAndIgnored) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    sMarkerRecord trap;
    trap.SetType(MARKER_TYPE_TRAP);
    EXPECT_TRUE(Trigger(trap));
    EXPECT_TRUE(log_.Contains("ERROR: trap marker found, trap markers are not used!\n"));
    sMarkerRecord start = forge::MakeActorStartMarker({0, 0, 0}, 0, 1);
    EXPECT_TRUE(Trigger(start));
    // Covers both triggers: neither the trap nor the actor start has put a thing into the
    // registry.
    EXPECT_EQ(world_.GetActorList().GetCount(), 0);
}

// Sound markers with a sound system on the recording device.
class MarkerSoundTest : public MarkerTriggeringTest {
protected:
    // The device is installed before the sound system starts, and the package goes to the level,
    // from which triggers get it. The sound file is written here so that it exists before any test
    // body runs.
    MarkerSoundTest() {
        platform::audio::SetAudioDevice(&device_);
        sounds_.Init("Data\\Sound\\Redist");
        level_.package = sounds_.CreatePackage();
        EXPECT_TRUE(forge::WriteFile(dir_.File("Data/Sound/wind.wav"),
                                     forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 2205, 440.0f, 1))));
    }
    // Runs before the base destructor, so when the markers are unloaded there, the level no longer
    // offers a package. The device is detached last, after the sound system that uses it has shut
    // down.
    ~MarkerSoundTest() override {
        level_.package = nullptr;
        sounds_.Shutdown();
        platform::audio::SetAudioDevice(nullptr);
    }
    // The kinds share one file and differ in how they are played: 1 is a two-dimensional sound, 2
    // a stream that becomes the marker music, and 3 stands for music here.
    sMarkerRecord Sound(uint8_t kind, const char* name = "wind.wav") {
        sMarkerRecord marker = forge::MakeSoundMarker({10, 20, 0}, name);
        marker.SetU8(layout::SOUND_KIND, kind);
        marker.SetU16(layout::SOUND_RANGE, 10);
        marker.SetU8(layout::SOUND_VOLUME, 90);
        return marker;
    }

    platform::audio::RecordingAudioDevice device_;
    cSoundSystem sounds_;
};

TEST_F(MarkerSoundTest, SoundMarkersPlayAndRegisterWithTheirKey) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    ASSERT_TRUE(Trigger(Sound(0)));
    ASSERT_EQ(level_.markerSounds.size(), 1u);
    EXPECT_EQ(level_.markerSounds[0].second, KEY);
    // The first half of the pair is the slot in the package, the second the marker's key.
    EXPECT_TRUE(level_.package->IsPlaying(level_.markerSounds[0].first));
    // A two-dimensional sound waits while combat runs.
    game_.state.combatState = COMBAT_STATE_COMBAT;
    // The trigger returns true even though combat holds the sound back, so the result alone does
    // not tell whether anything plays. The same record is registered once combatState is back to
    // none.
    ASSERT_TRUE(Trigger(Sound(1)));
    EXPECT_EQ(level_.markerSounds.size(), 1u);
    game_.state.combatState = COMBAT_STATE_NONE;
    ASSERT_TRUE(Trigger(Sound(1)));
    EXPECT_EQ(level_.markerSounds.size(), 2u);
    // A sound that cannot be had plays nothing.
    ASSERT_TRUE(Trigger(Sound(0, "none.wav")));
    EXPECT_EQ(level_.markerSounds.size(), 2u);
    // A name that would leave the sound folder is refused.
    ASSERT_TRUE(Trigger(Sound(0, "../x.wav")));
    EXPECT_TRUE(log_.Contains("refused the sound name ../x.wav"));
    EXPECT_EQ(level_.markerSounds.size(), 2u);
    // Releasing stops it through the level.
    EXPECT_TRUE(Release(Sound(0)));
    // Two sounds were registered under KEY, yet the release makes a single stop call, by key and
    // not by slot.
    ASSERT_EQ(level_.stoppedSounds.size(), 1u);
    EXPECT_EQ(level_.stoppedSounds[0], KEY);
}

TEST_F(MarkerSoundTest, MusicMarkersReplaceTheLevelsMusic) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    // The level's own music already playing under that name: nothing new.
    level_.music = level_.package->AddSound("wind.wav", 0, 2, 1, 0, 100, 64, 0, 0, 0, 600.0f, 0);
    // Slot, name and playing state are set together, so that the marker asks for exactly what the
    // level is already playing.
    level_.musicName = "wind.wav";
    level_.package->Play(level_.music);
    const int32_t music = level_.music;
    ASSERT_TRUE(Trigger(Sound(3)));
    EXPECT_EQ(level_.music, music);
    // A stream takes over as the marker music and the level's music fades.
    ASSERT_TRUE(Trigger(Sound(2)));
    // -1 is what TestLevel starts with, so another value means that the trigger has set a slot of
    // its own.
    EXPECT_NE(level_.markerMusic, -1);
    EXPECT_TRUE(level_.package->IsPlaying(level_.markerMusic));
}

}  // namespace

// Where a real level's sound markers play, through the game object's own
// frames: each kind of sound near the party on its channel, at its
// marker's place on the ground or at none, looping, kept under its
// marker's key while the level's ten places last; a sound up the room waits
// until a member walks there and then plays on without a place.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/MarkerStates.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

namespace layout = marker_map_layout;

// Sound kinds of a sound marker: placed in the world, flat (no place),
// spoken (placed, its last flag set).
constexpr uint8_t PLACED = 0;
constexpr uint8_t FLAT = 1;
constexpr uint8_t SPOKEN = 4;
// Range in steps of 12 world units.
constexpr uint16_t RANGE_STEPS = 10;

struct SoundMarker {
    const char* name;
    uint8_t kind;
    Vector3 at;
};
// Ten sounds about the start point (100, 100), as many as the level keeps
// places for.
const std::array<SoundMarker, 10> NEAR_SOUNDS = {{
    {"drip0.wav", PLACED, {60, 60, 0}},
    {"drip1.wav", PLACED, {70, 60, 0}},
    {"drip2.wav", PLACED, {80, 60, 0}},
    {"drip3.wav", PLACED, {90, 60, 0}},
    {"drip4.wav", PLACED, {60, 70, 0}},
    {"drip5.wav", PLACED, {60, 80, 0}},
    {"drip6.wav", PLACED, {60, 90, 0}},
    {"drip7.wav", PLACED, {70, 70, 0}},
    {"wind.wav", FLAT, {80, 80, 0}},
    {"greet.wav", SPOKEN, {90, 90, 0}},
}};
// Up the room, where the first member walks to, with a reach of 30.
const SoundMarker FAR_SOUND = {"mill.wav", PLACED, {210, 360, 0}};
constexpr uint32_t FAR_RADIUS = 30;
const Vector3 DESTINATION(210.0f, 350.0f, 0.0f);
constexpr int MAX_WALK_FRAMES = 3000;

sMarkerRecord MakeSound(const SoundMarker& sound) {
    sMarkerRecord marker = forge::MakeSoundMarker(sound.at, sound.name);
    marker.SetU8(layout::SOUND_KIND, sound.kind);
    marker.SetU16(layout::SOUND_RANGE, RANGE_STEPS);
    marker.SetU8(layout::SOUND_VOLUME, 80);
    marker.SetU16(layout::SOUND_REPETITION, 0xFFFF);  // loops for good
    return marker;
}

// A placed sound stands where its marker does, set on the level's ground
// as the world places sounds (within a unit or two of the marker's point).
void ExpectOnTheGroundAt(const cSoundObject& sound, const Vector3& marker) {
    const std::array<float, 3> at = sound.GetPosition();
    EXPECT_NEAR(at[0], marker.x, 2.0f);
    EXPECT_NEAR(at[1], marker.y, 2.0f);
    EXPECT_NEAR(at[2], marker.z, 2.0f);
}

class MarkerSoundPlacesTest : public testsupport::PlayLevelFixture {
protected:
    void WriteMoreContent() override {
        testsupport::WriteWalkingFixtureFigures();
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        std::vector<SoundMarker> sounds(NEAR_SOUNDS.begin(), NEAR_SOUNDS.end());
        sounds.push_back(FAR_SOUND);
        for (const SoundMarker& sound : sounds) {
            level.markers.push_back(MakeSound(sound));
            ASSERT_TRUE(forge::WriteFile(std::string("data/sound/") + sound.name,
                                         forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 2205, 440.0f, 1))));
        }
        level.markers.back().SetU32(layout::MARKER_RADIUS, FAR_RADIUS);
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
    }

    CLevel& Level() { return World().GetLevel(); }
    cSoundPackage& Package() { return *Level().GetSoundPackage(); }
    // The level's sound of the name: its slot in the level's package, -1
    // when it has none.
    int32_t SlotOf(const char* name) {
        for (int32_t slot = 0; slot < Package().GetCount(); ++slot) {
            const cSoundObject* sound = Package().GetSound(slot);
            if (sound != nullptr && sound->GetName().find(name) != std::string::npos) return slot;
        }
        return -1;
    }
    // The key the level keeps the sound of the slot under; 0 when it keeps
    // none.
    uint32_t KeptUnder(int32_t slot) {
        for (const CLevel::MarkerSound& pair : Level().markerSounds) {
            if (pair.handle == slot) return pair.key;
        }
        return 0;
    }
};

TEST_F(MarkerSoundPlacesTest, EachKindPlaysOnItsChannelAtItsPlaceUnderItsMarkersKey) {
    ASSERT_NE(Level().GetSoundPackage(), nullptr);
    for (int frame = 0; frame < 3; ++frame) Frame();
    CMarkerManager& markers = *Level().GetMarkerManager();
    for (const SoundMarker& sound : NEAR_SOUNDS) {
        SCOPED_TRACE(sound.name);
        const int32_t slot = SlotOf(sound.name);
        ASSERT_NE(slot, -1) << "the marker made its sound";
        EXPECT_TRUE(Package().IsPlaying(slot));
        EXPECT_EQ(KeptUnder(slot), testsupport::FindMarkerKey(markers, sound.at)) << "kept under its marker's key";
        const cSoundObject& made = *Package().GetSound(slot);
        if (sound.kind == FLAT) {
            EXPECT_EQ(made.GetPosition(), (std::array<float, 3>{0.0f, 0.0f, 0.0f})) << "a flat sound has no place";
        } else {
            ExpectOnTheGroundAt(made, sound.at);
        }
        EXPECT_EQ(made.channel, sound.kind == PLACED ? 1 : (sound.kind == FLAT ? 2 : 3));
    }
    // Up the room nothing plays yet.
    EXPECT_EQ(SlotOf(FAR_SOUND.name), -1);
    EXPECT_EQ(*testsupport::FindMarkerState(markers, FAR_SOUND.at), 0);

    // They loop: still playing, under the same keys, well after their tenth
    // of a second has run out; their markers have fired.
    for (int frame = 0; frame < 30; ++frame) Frame();
    for (const SoundMarker& sound : NEAR_SOUNDS) {
        SCOPED_TRACE(sound.name);
        EXPECT_EQ(*testsupport::FindMarkerState(markers, sound.at), 1);
        const int32_t slot = SlotOf(sound.name);
        EXPECT_TRUE(Package().IsPlaying(slot));
        EXPECT_EQ(KeptUnder(slot), testsupport::FindMarkerKey(markers, sound.at));
    }

    // The first member walks there, as a click on the floor asks.
    queue.PostMessage(ADDRESS_THING, members[0], ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO,
                      static_cast<int32_t>(DESTINATION.x), static_cast<int32_t>(DESTINATION.y), 0, 0, 0, 0, 0, true, 0,
                      0, 0, 0, -1);
    for (int frame = 0; frame < MAX_WALK_FRAMES && SlotOf(FAR_SOUND.name) == -1; ++frame) Frame();
    const int32_t far = SlotOf(FAR_SOUND.name);
    ASSERT_NE(far, -1) << "the member reached the sound";
    EXPECT_TRUE(Package().IsPlaying(far));
    ExpectOnTheGroundAt(*Package().GetSound(far), FAR_SOUND.at);
    // The level's ten places are taken: the eleventh sound plays on without
    // one, and the ten keep theirs.
    EXPECT_EQ(KeptUnder(far), 0u);
    for (const SoundMarker& sound : NEAR_SOUNDS) {
        EXPECT_EQ(KeptUnder(SlotOf(sound.name)), testsupport::FindMarkerKey(markers, sound.at)) << sound.name;
    }
}

}  // namespace

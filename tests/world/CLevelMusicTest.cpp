#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/SystemTime.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/rand/Random.h"
#include "platform/time/TestClock.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/GeneratorDraws.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace {

// The outdoor level "test" (id 1) and the indoor level "nr_shrine" (id 5).
constexpr int32_t OUTDOOR_LEVEL = 1;
constexpr int32_t INDOOR_LEVEL = 5;

// A world's level with a sound system on the recording device and sound
// files written into a scratch data folder.
class LevelMusicTest : public testing::Test {
protected:
    LevelMusicTest() {
        platform::audio::SetAudioDevice(&device_);
        sounds_.Init("Data\\Sound\\Redist");
        services_.soundSystem = &sounds_;
        game_.state.world = &world_;
        StampSystemTime();
        CLevel::ambienceSet = CLevel::SET_DAY;
    }
    ~LevelMusicTest() override {
        Level().Unload();
        CLevel::ambienceSet = CLevel::SET_DAY;
        game_.state.world = nullptr;
        sounds_.Shutdown();
        platform::audio::SetAudioDevice(nullptr);
    }
    CLevel& Level() { return world_.GetLevel(); }
    void WriteSounds(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            ASSERT_TRUE(forge::WriteFile(dir_.File("Data/Sound/" + name),
                                         forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 2205, 440.0f, 1))));
        }
    }
    // Makes the level's package and loads the level's sounds.
    void LoadSounds(int32_t id) {
        ASSERT_TRUE(Level().Init(&world_));
        ASSERT_NE(Level().GetSoundPackage(), nullptr);
        ASSERT_TRUE(Level().LoadLevelSounds(id));
    }
    bool Playing(int32_t handle) {
        return handle != -1 && Level().GetSoundPackage()->IsPlaying(handle);
    }
    std::string Name(int32_t handle) {
        const cSoundObject* sound = Level().GetSoundPackage()->GetSound(handle);
        return sound != nullptr ? sound->GetName() : "";
    }

    testsupport::TempDir dir_{true};
    platform::ScopedTestClock clock_{5000};
    platform::audio::RecordingAudioDevice device_;
    cSoundSystem sounds_;
    testsupport::RecordingServices services_;
    testsupport::GameStateScope game_;
    CWorld world_;
};

TEST_F(LevelMusicTest, AtEighteenHoursTheLoadStartsTheNightLoopsAndTheFirstUpdateSwitchesToDay) {
    WriteSounds({"test_ambdloop1.wav", "test_ambnloop1.wav"});
    struct Case {
        float clock;
        // The set the level before left playing.
        int32_t setBefore;
        bool nightAtLoad;
        int32_t setAfterUpdate;
    };
    const Case cases[] = {{18.0f, CLevel::SET_DAY, true, CLevel::SET_DAY},
                          {18.5f, CLevel::SET_DAY, true, CLevel::SET_NIGHT},
                          {12.0f, CLevel::SET_NIGHT, false, CLevel::SET_DAY},
                          {5.0f, CLevel::SET_DAY, true, CLevel::SET_DAY},
                          {4.5f, CLevel::SET_NIGHT, true, CLevel::SET_NIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        world_.clock = c.clock;
        CLevel::ambienceSet = c.setBefore;
        LoadSounds(OUTDOOR_LEVEL);
        const int32_t day = Level().loopHandles[0][CLevel::SET_DAY];
        const int32_t night = Level().loopHandles[0][CLevel::SET_NIGHT];
        ASSERT_NE(day, -1);
        ASSERT_NE(night, -1);
        EXPECT_EQ(Playing(night), c.nightAtLoad);
        EXPECT_EQ(Playing(day), !c.nightAtLoad);
        // The load makes the set it started the set of the moment.
        EXPECT_EQ(CLevel::ambienceSet, c.nightAtLoad ? CLevel::SET_NIGHT : CLevel::SET_DAY);
        Level().UpdateAmbience(16.0f);
        EXPECT_EQ(CLevel::ambienceSet, c.setAfterUpdate);
        // A switch fades the loop that played and starts the other one.
        const bool switched = (c.setAfterUpdate == CLevel::SET_NIGHT) != c.nightAtLoad;
        const int32_t wanted = c.setAfterUpdate == CLevel::SET_NIGHT ? night : day;
        EXPECT_TRUE(Playing(wanted));
        const cSoundObject* fadingIn = Level().GetSoundPackage()->GetSound(wanted);
        const cSoundObject* fadingOut = Level().GetSoundPackage()->GetSound(wanted == day ? night : day);
        EXPECT_EQ(fadingIn->fadingIn, switched ? 1 : 0);
        EXPECT_EQ(fadingOut->fadingOut, switched ? 1 : 0);
        Level().Unload();
    }
}

TEST_F(LevelMusicTest, AnIndoorLevelHasOnlyItsDayAmbienceWhateverTheClock) {
    WriteSounds({"nr_shrine_amb1.wav", "nr_shrine_ambloop1.wav", "nr_shrine_ambdloop1.wav"});
    // The outdoor level loaded before must not decide the sets of this one.
    Level().outdoorFlag = 0;
    world_.clock = 23.0f;
    LoadSounds(INDOOR_LEVEL);
    EXPECT_EQ(Name(Level().loopHandles[0][CLevel::SET_DAY]), "nr_shrine_ambloop1.wav");
    EXPECT_EQ(Level().loopHandles[0][CLevel::SET_NIGHT], -1);
    EXPECT_NE(Level().oneShotHandles[0][CLevel::SET_DAY], -1);
    EXPECT_TRUE(Playing(Level().loopHandles[0][CLevel::SET_DAY]));
}

// A seed of the shared generator whose first draws pass the test.
uint32_t SeedWhere(const std::function<bool(const std::vector<int32_t>&)>& wanted) {
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        if (wanted(testsupport::GeneratorDraws(seed, 4))) return seed;
    }
    ADD_FAILURE() << "no seed gives the draws";
    return 1;
}

TEST_F(LevelMusicTest, AOneShotStartsWhenADrawModuloItsPeriodIsOneAndNeverWhilePlaying) {
    WriteSounds({"nr_shrine_amb1.wav", "nr_shrine_amb2.wav"});
    Level().outdoorFlag = 0;
    LoadSounds(INDOOR_LEVEL);
    const int32_t first = Level().oneShotHandles[0][CLevel::SET_DAY];
    const int32_t second = Level().oneShotHandles[1][CLevel::SET_DAY];
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    // A frame of 30 s: slot 1 rolls modulo 60000 x 1 / 30000 = 2, slot 2
    // modulo 4. A started one-shot takes two more draws for its pan: an
    // even one puts it left (0-32), an odd one right (127 - 0-32).
    const uint32_t firstStarts = SeedWhere(
        [](const std::vector<int32_t>& d) { return d[0] % 2 == 1 && d[1] % 2 == 1 && d[3] % 4 != 1; });
    platform::SeedRandom(firstStarts);
    const std::vector<int32_t> draws = testsupport::GeneratorDraws(firstStarts, 4);
    platform::SeedRandom(firstStarts);
    Level().UpdateAmbience(30000.0f);
    EXPECT_TRUE(Playing(first));
    EXPECT_FALSE(Playing(second));
    EXPECT_EQ(Level().GetSoundPackage()->GetSound(first)->parameters[4], 127 - draws[2] % 33);
    // While slot 1 plays it is not rolled: slot 2 alone takes a draw.
    uint64_t before = platform::RandomDrawCount();
    Level().UpdateAmbience(30000.0f);
    EXPECT_EQ(platform::RandomDrawCount() - before, Playing(second) ? 3u : 1u);

    // Slot 2 starts on its own draw, to the left.
    Level().Unload();
    LoadSounds(INDOOR_LEVEL);
    const int32_t secondAgain = Level().oneShotHandles[1][CLevel::SET_DAY];
    const uint32_t secondStarts = SeedWhere(
        [](const std::vector<int32_t>& d) { return d[0] % 2 == 0 && d[1] % 4 == 1 && d[2] % 2 == 0; });
    const std::vector<int32_t> later = testsupport::GeneratorDraws(secondStarts, 4);
    platform::SeedRandom(secondStarts);
    Level().UpdateAmbience(30000.0f);
    EXPECT_FALSE(Playing(Level().oneShotHandles[0][CLevel::SET_DAY]));
    EXPECT_TRUE(Playing(secondAgain));
    EXPECT_EQ(Level().GetSoundPackage()->GetSound(secondAgain)->parameters[4], later[3] % 33);

    // A frame of a minute makes slot 1's period 1: it is rolled and never
    // starts. Beyond two minutes neither slot is rolled at all.
    Level().Unload();
    LoadSounds(INDOOR_LEVEL);
    for (uint32_t seed = 1; seed < 50; ++seed) {
        platform::SeedRandom(seed);
        Level().UpdateAmbience(60000.0f);
        EXPECT_FALSE(Playing(Level().oneShotHandles[0][CLevel::SET_DAY])) << seed;
    }
    before = platform::RandomDrawCount();
    Level().UpdateAmbience(120001.0f);
    EXPECT_EQ(platform::RandomDrawCount(), before);
}

TEST_F(LevelMusicTest, AFrameOfNoTimeRollsNoOneShotSound) {
    WriteSounds({"nr_shrine_amb1.wav", "nr_shrine_ambloop1.wav"});
    LoadSounds(INDOOR_LEVEL);
    const int32_t oneShot = Level().oneShotHandles[0][CLevel::SET_DAY];
    ASSERT_NE(oneShot, -1);
    // Two frames within one millisecond, a negative and an undefined time,
    // and a frame so short that its chance lies beyond the integers.
    for (const float t : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 1e-30f}) {
        SCOPED_TRACE(t);
        const uint64_t before = platform::RandomDrawCount();
        Level().UpdateAmbience(t);
        EXPECT_FALSE(Playing(oneShot));
        // Only a frame that took time rolls.
        EXPECT_EQ(platform::RandomDrawCount() - before, t > 0.0f ? 1u : 0u);
    }
}

TEST_F(LevelMusicTest, CombatMusicClampsItsNumberAndFallsBackToALowerSting) {
    // Stings 0, 2 and 5; combat streams 1 to 10.
    std::vector<std::string> names = {"teste0.wav", "teste2.wav", "teste5.wav"};
    for (int n = 1; n <= 10; ++n) names.push_back("combat0" + std::to_string(n) + ".wav");
    WriteSounds(names);
    LoadSounds(OUTDOOR_LEVEL);
    struct Case {
        int n;
        int stream;
        const char* sting;
    };
    const Case cases[] = {{9, 5, "teste5.wav"}, {-1, 0, "teste0.wav"}, {4, 4, "teste2.wav"}, {1, 1, "teste0.wav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Level().PlayCombatMusic(c.n);
        for (int k = 0; k < CLevel::COMBAT_STREAM_COUNT; ++k) {
            EXPECT_EQ(Playing(Level().combatHandles[static_cast<size_t>(k)]), k == c.stream) << k;
        }
        std::vector<std::string> stings;
        for (int32_t handle : Level().stingHandles) {
            if (Playing(handle)) stings.push_back(Name(handle));
        }
        EXPECT_EQ(stings, std::vector<std::string>{c.sting});
        EXPECT_NE(Name(Level().combatHandles[static_cast<size_t>(c.stream)]).find(
                      "combat0" + std::to_string(c.stream + 1) + ".wav"),
                  std::string::npos);
        for (int32_t handle : Level().stingHandles) {
            if (handle != -1) Level().GetSoundPackage()->Stop(handle, true);
        }
        for (int32_t handle : Level().combatHandles) {
            if (handle != -1) Level().GetSoundPackage()->Stop(handle, true);
        }
    }
    EXPECT_EQ(Level().stingHandles[1], -1);
}

}  // namespace

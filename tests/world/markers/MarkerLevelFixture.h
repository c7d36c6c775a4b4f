#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/cMessageManager.h"
#include "engine/scene/CScene.h"
#include "gamemaster/CGameMaster.h"
#include "platform/time/TestClock.h"
#include "rules/CBrelActor.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"
#include "world/paths/CPathNodeList.h"

namespace markertest {

// The level the markers of a test belong to: the test's world and scene,
// two path-node lists on flat ground at height groundHeight, an optional
// sound package, and its marker sounds and music as plain fields.
class TestLevel : public cMarkerHost {
public:
    CWorld* GetWorld() override { return world; }
    CScene* GetScene() override { return scene; }
    CPathNodeList* GetPathNodeList(int index) override;
    float GetGroundHeight(float, float, float) override { return groundHeight; }
    float GetWorldClockHours() const override { return hours; }
    cSoundPackage* GetSoundPackage() override { return package; }
    void RegisterMarkerSound(int32_t slot, uint32_t key) override { markerSounds.emplace_back(slot, key); }
    void StopMarkerSound(uint32_t key) override { stoppedSounds.push_back(key); }
    int32_t GetMusicSlot() const override { return music; }
    const char* GetMusicName() const override { return musicName.c_str(); }
    void SetMusic(int32_t slot, const char* name) override {
        music = slot;
        musicName = name;
    }
    int32_t GetMarkerMusicSlot() const override { return markerMusic; }
    void SetMarkerMusicSlot(int32_t slot) override { markerMusic = slot; }

    CWorld* world = nullptr;
    CScene* scene = nullptr;
    CPathNodeList lists[2];
    float groundHeight = 5.0f;
    float hours = 12.0f;
    cSoundPackage* package = nullptr;
    std::vector<std::pair<int32_t, uint32_t>> markerSounds;
    std::vector<uint32_t> stoppedSounds;
    int32_t music = -1;
    std::string musicName;
    int32_t markerMusic = -1;
};

// A level of markers written with the map builder into a scratch data
// folder and loaded into a marker manager of the test's world, with a game
// master that runs, a message queue, recording system services, a settable
// clock and the log captured.
class MarkerLevelFixture : public testing::Test {
protected:
    MarkerLevelFixture();
    ~MarkerLevelFixture() override;

    // Builds "level.lmm" from the records (partition size on every axis) and
    // loads it.
    void Load(const std::vector<sMarkerRecord>& markers, const std::vector<sEncounterRecord>& encounters = {},
              float partitionSize = 240.0f);
    // A rules actor of the thing type standing at the point, added to the
    // registry and, for a player character, to the game master's party.
    CBrelActor* AddActor(int32_t type, const Vector3& at, bool inParty = true);
    // Moves the clock on and runs one activation pass (forced, so the
    // throttle does not skip it), or one throttled frame.
    void Frame(uint32_t milliseconds = 10);
    void ThrottledFrame(uint32_t milliseconds = 10);
    void Advance(uint32_t milliseconds);
    // The fired state (255 when there is none) and the key (0 none) of the
    // marker standing exactly at the point.
    uint8_t StateAt(const Vector3& point);
    uint32_t KeyAt(const Vector3& point);
    // The entry and index of the marker standing exactly at the point.
    bool FindMarker(const Vector3& point, sMarkerPartitionInfo*& entry, uint32_t& index);
    // Messages of a code waiting for an address.
    std::vector<sGameMessage> Take(int32_t type, int32_t id);
    // Things of the registry with the handle.
    int CountWithHandle(uint32_t key);

    testsupport::TempDir dir_{true};
    platform::ScopedTestClock clock_{100000};
    testsupport::GameStateScope game_;
    testsupport::RecordingServices services_;
    testsupport::LogCapture log_;
    cMessageManager queue_;
    CGameMaster master_;
    CWorld world_;
    CScene scene_;
    CMarkerPartitionManager partitions_;
    TestLevel level_;
    CMarkerManager markers_;
};

}  // namespace markertest

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cMessageManager.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/cCombatantHolding.h"
#include "platform/time/TestClock.h"
#include "rules/MonsterTables.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRulesActor.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"
#include "world/paths/CPathNodeList.h"

namespace testsupport {

// A level for encounters, fights and the scenarios built on them, made in a
// scratch data folder: a monster database, a figure file for every monster's
// figure type, a marker map holding the encounter records (and any markers),
// loaded into the world's marker manager; a running game master with its
// message queue, the combatant holding list, recording system services and
// a settable clock. Everything is installed while the object lives.
class EncounterLevel : public cMarkerHost {
public:
    EncounterLevel();
    ~EncounterLevel() override;
    EncounterLevel(const EncounterLevel&) = delete;
    EncounterLevel& operator=(const EncounterLevel&) = delete;

    // A monster record: id, figure type, name, hit dice, initiative,
    // experience value and character level (hit dice).
    sMonsterRecord& AddMonsterKind(uint32_t monsterId, uint32_t figureType, const std::string& name);
    // Writes the monster database and the figures, builds the marker map of
    // the encounters and markers and loads it. False when any step fails.
    bool Build(const std::vector<sEncounterRecord>& encounters, const std::vector<sMarkerRecord>& markers = {});
    // A player character at the point (no figure); InitLevel puts it in the
    // party.
    TestRulesActor* AddCharacter(const std::string& name, const Vector3& at, int32_t hitPoints);
    // Lays open ground under the level (1200 x 1200 about the origin, floor
    // at z 0) as its collision map, with the height bounds of level 1:
    // things stand, walk and cast on it as on a real level. False when the
    // map cannot be built.
    bool LayGround();
    // Starts the level in the game master.
    bool Start();
    // Moves the clock on and runs one game-master frame of the milliseconds.
    void Frame(uint32_t milliseconds);

    // cMarkerHost.
    CWorld* GetWorld() override { return &world; }
    CScene* GetScene() override { return nullptr; }
    CPathNodeList* GetPathNodeList(int index) override;
    float GetGroundHeight(float, float, float z) override { return z; }
    float GetWorldClockHours() const override { return 12.0f; }
    cSoundPackage* GetSoundPackage() override { return nullptr; }
    void RegisterMarkerSound(int32_t, uint32_t) override {}
    void StopMarkerSound(uint32_t) override {}
    int32_t GetMusicSlot() const override { return -1; }
    const char* GetMusicName() const override { return ""; }
    void SetMusic(int32_t, const char*) override {}
    int32_t GetMarkerMusicSlot() const override { return -1; }
    void SetMarkerMusicSlot(int32_t) override {}

    TempDir dir{true};
    platform::ScopedTestClock clock{100000};
    GameStateScope game;
    RecordingServices services;
    cMessageManager queue;
    cCombatantHolding holding;
    CWorld world;
    CGameMaster master;
    CMarkerPartitionManager partitions;
    CPathNodeList lists[2];
    std::vector<sMonsterRecord> monsters;
    // The natural attacks of each kind, by the kind's place.
    std::vector<std::vector<sNaturalAttack>> monsterAttacks;
    std::vector<std::string> monsterNames;
};

}  // namespace testsupport

/*
 * Assembles a level with encounters, markers and monsters around a game master, for tests that
 * play it frame by frame. Monster kinds are added first, because Build writes a figure for each
 * kind known by then, installs the monster tables, and builds and loads the marker file. Start
 * then hands the world to the master and Frame drives it. Much of the wiring goes through globals,
 * which the constructor sets and the destructor undoes.
 */
#include "tests/support/EncounterLevel.h"

#include "core/SystemTime.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/PathWorlds.h"
#include "things/cActorList.h"
#include "world/CLevel.h"
#include "world/MakeLMMFile.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"

namespace testsupport {

namespace {

constexpr float PARTITION_SIZE = 240.0f;
// The level of the table whose height bounds the open ground takes.
constexpr int32_t GROUND_LEVEL = 1;

}  // namespace

EncounterLevel::EncounterLevel() {
    GetObjectStateManager().Reset();
    SetMessageManager(&queue);
    StampSystemTime();
    game.state.world = &world;
    game.state.gameMaster = &master;
    game.state.gameMode = GAME_MODE_PLAY;
    SetCombatantHolding(&holding);
    partitions.Create(600);
    world.GetLevel().Init(&world);
    if (CMarkerManager* markers = world.GetMarkerManager()) {
        markers->SetPartitionManager(&partitions);
        markers->SetHost(this);
    }
    // Build writes its marker file into this folder.
    platform::MakeDirectory("data");
    platform::MakeDirectory("data/lmm");
}

// Empties the master, actors and markers while the message queue and holding are still installed.
// The global pointers to those two members are set to null here, before the members themselves are
// destroyed.
EncounterLevel::~EncounterLevel() {
    master.Clear();
    world.GetActorList().Clear();
    if (CMarkerManager* markers = world.GetMarkerManager()) markers->Unload();
    ReleaseMonsterTables();
    SetCombatantHolding(nullptr);
    game.state.world = nullptr;
    game.state.gameMaster = nullptr;
    SetMessageManager(nullptr);
    GetObjectStateManager().Reset();
}

// Two lists exist; any other index, negative ones included, gives null.
CPathNodeList* EncounterLevel::GetPathNodeList(int index) {
    return index == 0 || index == 1 ? &lists[index] : nullptr;
}

sMonsterRecord& EncounterLevel::AddMonsterKind(uint32_t monsterId, uint32_t figureType, const std::string& name) {
    sMonsterRecord record;
    record.monsterId = monsterId;
    record.figureType = figureType;
    record.nameLine = static_cast<uint32_t>(monsterNames.size());
    monsterNames.push_back(name);
    monsters.push_back(record);
    monsterAttacks.emplace_back();
    return monsters.back();
}

bool EncounterLevel::Build(const std::vector<sEncounterRecord>& encounters, const std::vector<sMarkerRecord>& markers) {
    for (const sMonsterRecord& record : monsters) {
        // A still idle clip, as real figures have: settling the pose of a
        // spawned monster leaves it on its spawn point.
        figuretest::WriteFigureOfType(record.figureType, figuretest::MeshFigure(), figuretest::CREATURE_CLIP_STATES,
                                      figuretest::WalkClip(), figuretest::StillClip());
    }
    // Gives every kind an attack entry, whatever the test did to either table since adding the
    // kinds.
    monsterAttacks.resize(monsters.size());
    InstallMonsterTables(monsters, monsterAttacks, monsterNames);
    // The partition size is global: the old one is saved, replaced for this build, and restored
    // before a failure can return.
    float x, y, z;
    GetMarkerPartitionSize(x, y, z);
    SetMarkerPartitionSize(PARTITION_SIZE, PARTITION_SIZE, PARTITION_SIZE);
    const bool built = MakeLMMFile("data/lmm/level.lmm", markers.data(), static_cast<uint32_t>(markers.size()),
                                   encounters.data(), static_cast<uint32_t>(encounters.size()), 0, 0, 0);
    SetMarkerPartitionSize(x, y, z);
    return built && world.GetMarkerManager()->LoadLmm("level.lmm");
}

TestRulesActor* EncounterLevel::AddCharacter(const std::string& name, const Vector3& at, int32_t hitPoints) {
    TestRulesActor* actor = AddTestActor(world, THING_TYPE_PLAYER_CHARACTER, at, hitPoints);
    // The actor may be null, so the name is set only on one that was made, and null is passed on
    // to the caller.
    if (actor != nullptr) actor->SetKindName(name.c_str());
    return actor;
}

bool EncounterLevel::LayGround() {
    CCollisionMap* map = world.GetCollisionMap();
    if (map == nullptr || !BuildCollisionMap({{"level", OpenGroundUnit()}}, "1 level 0 0 0", 0, *map)) return false;
    // Reached only once the map is built and loaded, so a failure leaves the actor list and level
    // id as they were.
    world.GetActorList().SetCollisionMap(map);
    // The ground's heights lie within the bounds of a level of the table.
    world.SetLevelId(GROUND_LEVEL);
    return true;
}

bool EncounterLevel::Start() { return master.InitLevel(&world); }

void EncounterLevel::Frame(uint32_t milliseconds) {
    // The clock moves and is stamped before the update, so the master sees the time at the end of
    // the frame. Only the master is updated here.
    clock->Advance(milliseconds);
    StampSystemTime();
    master.Update(static_cast<float>(milliseconds));
}

}  // namespace testsupport

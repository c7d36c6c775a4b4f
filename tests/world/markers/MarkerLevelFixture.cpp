/*
 * Builds a small running game around a marker manager and lets a test load a level, move time on,
 * run passes and look up single markers. The constructor joins world, scene, game master, message
 * queue and partitions; Load then writes a map file and reads it back through the manager, and
 * until it has run the lookups have nothing to find. StateAt and KeyAt both rest on FindMarker,
 * which goes from a point to its partition and on to the record inside it.
 */
#include "tests/world/markers/MarkerLevelFixture.h"

#include <memory>

#include "core/SystemTime.h"
#include "platform/fs/FileSystem.h"
#include "things/cActorList.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/MakeLMMFile.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/sMarkerPartitionInfo.h"

namespace markertest {

// Indices 0 and 1 have a list; any other index, negative ones included, gives null.
CPathNodeList* TestLevel::GetPathNodeList(int index) {
    return index == 0 || index == 1 ? &lists[index] : nullptr;
}

MarkerLevelFixture::MarkerLevelFixture() {
    GetObjectStateManager().Reset();
    SetMessageManager(&queue_);
    StampSystemTime();
    game_.state.world = &world_;
    game_.state.gameMaster = &master_;
    game_.state.gameMode = GAME_MODE_PLAY;
    master_.ready = 1;
    scene_.Init();
    level_.world = &world_;
    level_.scene = &scene_;
    EXPECT_TRUE(partitions_.Create(600));
    markers_.SetPartitionManager(&partitions_);
    markers_.SetActorList(&world_.GetActorList());
    markers_.SetHost(&level_);
    platform::MakeDirectory("data");
    platform::MakeDirectory("data/lmm");
}

MarkerLevelFixture::~MarkerLevelFixture() {
    // Unloading comes first, while the world, game master and message queue are still installed.
    // The members die after this body in reverse order of declaration, so markers_ goes before the
    // level, world and scene.
    markers_.Unload();
    game_.state.world = nullptr;
    game_.state.gameMaster = nullptr;
    SetMessageManager(nullptr);
    GetObjectStateManager().Reset();
}

void MarkerLevelFixture::Load(const std::vector<sMarkerRecord>& markers, const std::vector<sEncounterRecord>& encounters,
                              float partitionSize) {
    // The partition size is set outside the builder's arguments, so the old one is put back right
    // after the build. The result is asserted only then, because a failing ASSERT returns at once
    // and would leave the changed size behind for later tests.
    float x, y, z;
    GetMarkerPartitionSize(x, y, z);
    SetMarkerPartitionSize(partitionSize, partitionSize, partitionSize);
    const bool built = MakeLMMFile("data/lmm/level.lmm", markers.data(), static_cast<uint32_t>(markers.size()),
                                   encounters.data(), static_cast<uint32_t>(encounters.size()), 0, 0, 0);
    SetMarkerPartitionSize(x, y, z);
    ASSERT_TRUE(built);
    markers_.SetPartitionManager(&partitions_);
    ASSERT_TRUE(markers_.LoadLmm("level.lmm"));
}

CBrelActor* MarkerLevelFixture::AddActor(int32_t type, const Vector3& at, bool inParty) {
    auto actor = std::make_unique<CBrelActor>();
    actor->thingType = type;
    actor->SetPosition(at);
    // The pointer is taken before the move, which empties the unique_ptr; the registry owns the
    // actor from then on.
    CBrelActor* added = actor.get();
    EXPECT_TRUE(world_.GetActorList().Add(std::move(actor)));
    if (inParty && type == THING_TYPE_PLAYER_CHARACTER) {
        EXPECT_TRUE(master_.GetParty().AddPartyMember(static_cast<int32_t>(added->id)));
    }
    return added;
}

void MarkerLevelFixture::Advance(uint32_t milliseconds) {
    // The clock moves before the stamp; in the other order a pass would work with the time before
    // the step.
    clock_->Advance(milliseconds);
    StampSystemTime();
}

void MarkerLevelFixture::Frame(uint32_t milliseconds) {
    Advance(milliseconds);
    markers_.Update(static_cast<float>(milliseconds), true);
}

void MarkerLevelFixture::ThrottledFrame(uint32_t milliseconds) {
    Advance(milliseconds);
    markers_.Update(static_cast<float>(milliseconds), false);
}

// Use entry and index only after a true result: on a miss entry is null, or index equals
// markerCount.
bool MarkerLevelFixture::FindMarker(const Vector3& point, sMarkerPartitionInfo*& entry, uint32_t& index) {
    int i, j, k;
    markers_.CellOfPoint(point, i, j, k);
    entry = markers_.GetPartitionEntryAt(i, j, k);
    if (entry == nullptr) return false;
    const std::span<const uint8_t> image = markers_.GetImage();
    for (index = 0; index < entry->markerCount; ++index) {
        const uint8_t* record = image.data() + entry->offset + size_t{index} * marker_map_layout::MARKER_RECORD_SIZE;
        const Vector3 at = MarkerPosition(record);
        if (at.x == point.x && at.y == point.y && at.z == point.z) return true;
    }
    return false;
}

uint8_t MarkerLevelFixture::StateAt(const Vector3& point) {
    sMarkerPartitionInfo* entry = nullptr;
    uint32_t index = 0;
    if (!FindMarker(point, entry, index)) {
        ADD_FAILURE() << "no marker at " << point.x << ", " << point.y << ", " << point.z;
        return 255;
    }
    return entry->states[index];
}

uint32_t MarkerLevelFixture::KeyAt(const Vector3& point) {
    sMarkerPartitionInfo* entry = nullptr;
    uint32_t index = 0;
    return FindMarker(point, entry, index) ? MakeMarkerKey(entry->partition, index) : 0;
}

// Empties the queue for one receiver, so a second call returns only what has arrived since the
// first.
std::vector<sGameMessage> MarkerLevelFixture::Take(int32_t type, int32_t id) {
    std::vector<sGameMessage> taken;
    sGameMessage message;
    while (queue_.GetMessage(message, type, id) != 0) taken.push_back(message);
    return taken;
}

int MarkerLevelFixture::CountWithHandle(uint32_t key) {
    int count = 0;
    for (const cRenderedThing* thing = world_.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->handle == key) ++count;
    }
    return count;
}

}  // namespace markertest

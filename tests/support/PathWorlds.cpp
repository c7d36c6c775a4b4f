/*
 * Builds a level for path finding: open ground, a collision map, things in the actor list and path
 * nodes linked by id. The constructor readies the level, and BuildLevel fills the collision map
 * and hands it to the actor list. Place gives a thing its size by hand, whereas AddBlock writes a
 * model file and passes its name to Create. Things and nodes end up owned by the world's lists,
 * and the pointers returned here are only for looking at them.
 */
#include "tests/support/PathWorlds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rules/CBrelActor.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MeshModels.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/scene/WsmWriter.h"
#include "world/CLevel.h"
#include "world/FastSqrt.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace testsupport {

namespace {

// Any figure type outside the ranges that never block.
constexpr int32_t PLAIN_FIGURE = 1;
// The height of the body things made by the test stand in.
constexpr float BODY_HEIGHT = 60.0f;

}  // namespace

forge::WmcDesc OpenGroundUnit() {
    forge::WmcDesc unit;
    // The origin is the floor's low corner, 120 below its surface. The floor is 1200 on a side,
    // centred on (0, 0) at z = 0.
    unit.origin = Vector3(-600.0f, -600.0f, -120.0f);
    unit.counts[0] = 5;
    unit.counts[1] = 5;
    forge::AddFloor(unit, -600.0f, -600.0f, 600.0f, 600.0f, 0.0f);
    return unit;
}

PathWorld::PathWorld() {
    BuildFastSqrtTables();
    services_.modelCache = &cache_;
    game_.state.world = &world_;
    world_.GetLevel().Init(&world_);
    world_.SetLevelId(1);
}

PathWorld::~PathWorld() {
    // The things leave while the collision map is still attached and the game state still points
    // at the world.
    world_.GetActorList().Clear();
    world_.GetActorList().SetCollisionMap(nullptr);
    game_.state.world = nullptr;
}

bool PathWorld::BuildLevel(const forge::WmcDesc& unit) {
    // On failure the actor list keeps the map setting it had, so the result must be checked before
    // things are placed.
    if (!BuildCollisionMap({{"level", unit}}, "1 level 0 0 0", 0, Map())) return false;
    world_.GetActorList().SetCollisionMap(&Map());
    return true;
}

CCollisionMap& PathWorld::Map() { return *world_.GetCollisionMap(); }

CPathNodeList& PathWorld::Nodes() { return *world_.GetPathNodeList(0); }

void PathWorld::Place(std::unique_ptr<cRenderedThing> thing, int32_t type, const Vector3& at, float radius) {
    thing->Create("thing", type, nullptr, &world_, at);
    // No model was named in Create, so both radii and the box below are set by hand.
    thing->collisionRadius = radius;
    thing->modelRadius = radius;
    thing->figureTypeId = PLAIN_FIGURE;
    thing->SetGroundHeight(at.z);
    // A body as tall as a figure's: its heights follow from this box.
    thing->worldBox.SetExtents(at.x - radius, at.y - radius, at.z, at.x + radius, at.y + radius, at.z + BODY_HEIGHT);
    EXPECT_TRUE(world_.GetActorList().Add(std::move(thing)));
}

CBrelActor* PathWorld::AddActor(int32_t type, const Vector3& at, float radius) {
    return Add(std::make_unique<CBrelActor>(), type, at, radius);
}

cRenderedThing* PathWorld::AddBlock(int32_t type, const Vector3& at, float halfX, float halfY, float height,
                                    float radius) {
    // The counter gives each block its own file, "block0", "block1" and so on, so blocks of
    // different sizes never share a model.
    const std::string name = "block" + std::to_string(blocks_++);
    forge::WsmModel model;
    model.name = name;
    // Centred in x and y and standing on z = 0: half sizes 50 and 20 with height 40 give (-50,
    // -20, 0) to (50, 20, 40).
    forge::SetWsmBox(model, -halfX, -halfY, 0.0f, halfX, halfY, height);
    // One triangle is enough to touch all six sides of the box, as it joins two opposite corners.
    model.vertices = {MeshPoint(-halfX, -halfY, 0.0f), MeshPoint(halfX, -halfY, 0.0f),
                      MeshPoint(halfX, halfY, height)};
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 1, 2}, {}});
    EXPECT_TRUE(forge::WriteWsm("data/wsm/" + name + ".wsm", model));
    auto thing = std::make_unique<cRenderedThing>();
    cRenderedThing* raw = thing.get();
    // The model file was written above, so it exists by the time its name is passed on.
    thing->Create("block", type, (name + ".wsm").c_str(), &world_, at);
    // Unlike in Place, modelRadius and worldBox stay as Create left them.
    thing->collisionRadius = radius;
    thing->figureTypeId = PLAIN_FIGURE;
    thing->SetGroundHeight(at.z);
    EXPECT_TRUE(world_.GetActorList().Add(std::move(thing)));
    return raw;
}

CPathNode* PathWorld::AddNode(int32_t id, const Vector3& at, std::initializer_list<int32_t> links) {
    auto node = std::make_unique<CPathNode>();
    node->id = id;
    node->position = at;
    // Links are given as ids, not pointers: {2, 3} names nodes 2 and 3.
    std::vector<int32_t> ids(links);
    return Nodes().AddMarkerNode(std::move(node), ids);
}

}  // namespace testsupport

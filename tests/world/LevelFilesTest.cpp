// The map files of a small level, made by the content builder through the
// game's own builders, read back by the game's readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "engine/scene/WsdLayout.h"
#include "tests/support/TempDir.h"
#include "tools/forge/level/LevelFiles.h"
#include "world/CCollisionMap.h"
#include "world/CWorldMapData.h"
#include "world/FastSqrt.h"
#include "world/markers/CMarkerMapFile.h"

namespace {

TEST(LevelFilesTest, ASmallLevelsFilesReadBack) {
    testsupport::TempDir dir(true);
    BuildFastSqrtTables();
    const forge::LevelFilesDesc level = forge::MakeSmallLevel("test");
    ASSERT_TRUE(forge::WriteLevelFiles(".", level));

    CWorldMapData map;
    ASSERT_TRUE(map.Load("test.wmd"));
    EXPECT_EQ(map.GetUnitName(0), "testroom.mcz");
    EXPECT_EQ(map.GetDungeonFlag(), 0);

    CCollisionMap collision;
    ASSERT_TRUE(collision.LoadFile("test.lcm"));
    Vector3 hit;
    ASSERT_TRUE(collision.IntersectRay(100, 100, 100, 100, 100, -100, hit));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    EXPECT_TRUE(collision.IntersectSegment(100, 240, 50, 400, 240, 50, hit, true));

    CMarkerMapFile markers;
    ASSERT_TRUE(markers.Load("test.lmm"));
    uint32_t total = 0;
    for (uint32_t p = 0; p < markers.GetPartitionCount(); ++p) total += markers.GetMarkerCount(p);
    EXPECT_EQ(total, level.markers.size());
    sEncounterRecord pack;
    ASSERT_TRUE(markers.GetEncounter(0, pack));
    EXPECT_EQ(pack.GetName(), "pack");
    EXPECT_EQ(pack.GetMemberMonsterId(1), 200u);
    // The pack fights the party on its own: no faction of its is allied to
    // the party and no reinforcement follows it.
    EXPECT_EQ(pack.GetAlliedFaction(0), -1);
    EXPECT_EQ(pack.GetAlliedFaction(1), -1);
    EXPECT_EQ(pack.GetReinforcement(), -1);
    EXPECT_EQ(markers.GetCameraPosition().z, 600.0f);

    // The shared scene holds the level camera and the key light (kind 2)
    // and fill light (kind 0) the world's lighting colours.
    CScene scene;
    scene.Init();
    ASSERT_TRUE(scene.LoadWSD("scene.wsd"));
    EXPECT_NE(scene.GetNodeByKind(SCENE_NODE_CAMERA, 0), nullptr);
    std::vector<int32_t> kinds;
    for (const NodeListElement* light = scene.GetLightList(); light != nullptr; light = light->next.get()) {
        kinds.push_back(static_cast<const CLight*>(light->node.get())->lightType);
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 2}));
}

}  // namespace

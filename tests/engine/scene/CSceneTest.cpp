/*
 * Checks how a scene is read from the bytes of a scene file, how its nodes are linked into a tree,
 * and how its lights, camera and models are handled afterwards. A scene is initialised first,
 * given a model cache if its meshes need one, and then read. The read creates the nodes in one
 * list per kind, checks the parent ids and links the tree under a plain root. Lights can also be
 * added and removed at run time, or set aside as a group. The last two tests cover the matrices of
 * single nodes without a scene.
 */
#include "engine/scene/CScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/CCamera.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CMeshNode.h"
#include "engine/scene/CModelCache.h"
#include "engine/scene/CSceneNode.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/scene/WsdWriter.h"
#include "tools/forge/scene/WsmWriter.h"

namespace {

// Sets only the fields that all kinds share; the others keep the record's defaults. A parent id of
// 0 means that the node has no parent.
WSDFileNodeElementRecord Node(uint32_t kind, const char* name, int32_t id, int32_t parentId) {
    WSDFileNodeElementRecord record;
    record.kind = kind;
    record.name = name;
    record.id = id;
    record.parentId = parentId;
    return record;
}

bool Read(CScene& scene, const forge::WsdFile& file) {
    const std::vector<uint8_t> bytes = forge::BuildWsd(file);
    return scene.ReadWSD(bytes);
}

// A root (id 1, parent 0) with one node of every kind under it.
forge::WsdFile SmallScene() {
    // Tests change records by position, so the order counts: nodes[0] is the root and nodes[3] the
    // mesh.
    forge::WsdFile file;
    file.nodes.push_back(Node(SCENE_NODE_PLAIN, "root", 1, 0));
    WSDFileNodeElementRecord camera = Node(SCENE_NODE_CAMERA, "UnitCamera", 2, 1);
    camera.cameraWord = 1;
    camera.fieldOfView = 1.0471967f;
    camera.distance = 1000.0f;
    camera.nearPlane = 5.0f;
    camera.farPlane = 20000.0f;
    file.nodes.push_back(camera);
    WSDFileNodeElementRecord light = Node(SCENE_NODE_LIGHT, "lamp", 3, 1);
    light.lightType = 1;
    light.range = 300.0f;
    light.lightParameter = 0.25f;
    // The bytes are alpha, red, green and blue from the highest down, so this is full red with an
    // alpha of 128 / 255.
    light.colour = 0x80FF0000;
    light.lightFlag = 1;
    file.nodes.push_back(light);
    WSDFileNodeElementRecord mesh = Node(SCENE_NODE_MESH, "prop", 4, 1);
    mesh.meshBytes[0] = 7;
    mesh.meshFloats[1] = 2.5f;
    mesh.meshWords[0] = 9;
    file.nodes.push_back(mesh);
    return file;
}

}  // namespace

TEST(CSceneTest, ReadsEveryNodeKindWithItsValues) {
    forge::WsdFile file = SmallScene();
    // Longer than a node name may be; the read keeps the first 63 characters.
    file.nodes[0].name = std::string(100, 'n');
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, file));

    CSceneNode* root = scene.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), std::string(63, 'n'));
    EXPECT_EQ(root->GetKind(), SCENE_NODE_PLAIN);

    // The static_cast is not checked at run time. It is right because GetNodeByKind returns only
    // nodes of the kind asked for.
    auto* camera = static_cast<CCamera*>(scene.GetNodeByKind(SCENE_NODE_CAMERA, 0));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetName(), "UnitCamera");
    EXPECT_EQ(camera->GetProjectionKind(), 1u);
    EXPECT_FLOAT_EQ(camera->nearPlane, 5.0f);
    EXPECT_FLOAT_EQ(camera->farPlane, 20000.0f);
    // The window is worked out during the read from the record's own values: 2 * 1000 *
    // tan(1.0471967 / 2) = 1154.7.
    EXPECT_NEAR(camera->viewWidth, 1154.7f, 0.05f);
    EXPECT_EQ(camera->GetParent(), root);

    auto* light = static_cast<CLight*>(scene.GetNodeByKind(SCENE_NODE_LIGHT, 0));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->state, CLight::STATE_ON);
    EXPECT_EQ(light->lightType, 1);
    EXPECT_FLOAT_EQ(light->range, 300.0f);
    EXPECT_FLOAT_EQ(light->secondParameter, 0.25f);
    EXPECT_NEAR(light->colour.a, 128.0f / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(light->colour.r, 1.0f);
    EXPECT_FLOAT_EQ(light->colour.g, 0.0f);
    EXPECT_EQ(light->lightFlag, 1);
    // Lights read from a file have no owner, which is written as -1. FindNode relies on this
    // number.
    EXPECT_EQ(light->ownerId, -1);
    EXPECT_EQ(scene.GetLightCount(), 1);

    auto* mesh = static_cast<CMeshNode*>(scene.GetNodeByKind(SCENE_NODE_MESH, 0));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->storedBytes[0], 7);
    // SmallScene sets neither this byte nor the first float, so both show the default of 1.
    EXPECT_EQ(mesh->storedBytes[1], 1);
    EXPECT_FLOAT_EQ(mesh->storedFloats[0], 1.0f);
    EXPECT_FLOAT_EQ(mesh->storedFloats[1], 2.5f);
    EXPECT_EQ(mesh->storedWords[0], 9);
    // No model cache is attached and SmallScene names no model, so the node has none.
    EXPECT_EQ(mesh->modelId, 0);

    // The index counts from 0 within one kind. With a single light, index 1 is past the end and
    // gives null, as does an unknown kind.
    EXPECT_EQ(scene.GetNodeByKind(SCENE_NODE_LIGHT, 1), nullptr);
    EXPECT_EQ(scene.GetNodeByKind(SCENE_NODE_CAMERA, 5), nullptr);
    EXPECT_EQ(scene.GetNodeByKind(7, 0), nullptr);
}

TEST(CSceneTest, RefusesBadHeadersWithTheirMessages) {
    struct Case {
        const char* what;
        uint32_t version;
        uint32_t nodeType;
        uint32_t meshType;
        const char* message;
    };
    // Each row gets one header value wrong and the other two right, so the message can only come
    // from that value. Both 16 and 18 are refused, so a version close to the right one is not
    // enough.
    const Case cases[] = {
        {"version 16", 16, WSDFileElementType_Node, WSDFileElementType_Mesh, "Invalid .wsd version number."},
        {"version 18", 18, WSDFileElementType_Node, WSDFileElementType_Mesh, "Invalid .wsd version number."},
        {"node element", WSD_VERSION, 1, WSDFileElementType_Mesh, "Expected WSDFileElementType_Node."},
        {"mesh element", WSD_VERSION, WSDFileElementType_Node, 0, "Expected WSDFileElementType_Mesh."},
    };
    for (const Case& c : cases) {
        forge::WsdFile file = SmallScene();
        file.version = c.version;
        file.nodeElementType = c.nodeType;
        file.meshElementType = c.meshType;
        testsupport::LogCapture log;
        CScene scene;
        scene.Init();
        EXPECT_FALSE(Read(scene, file)) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        // A refused file must not leave a root behind, or the caller could take the scene for a
        // loaded one.
        EXPECT_EQ(scene.GetRoot(), nullptr) << c.what;
    }
}

TEST(CSceneTest, RefusesAFileCutAtEveryFieldBoundary) {
    const std::vector<uint8_t> whole = forge::BuildWsd(SmallScene());
    struct Cut {
        size_t length;
        const char* message;
    };
    // The version, element type and node count take 4 bytes each, so the records start at 12.
    // After the four records comes a last 4-byte element type. A cut on a boundary has to name the
    // field that would follow, and a cut inside a field has to name that field.
    const Cut cuts[] = {
        {0, "Can't read WSD Header File."},
        {3, "Can't read WSD Header File."},
        {4, "Can't read the file element type."},
        {8, "Can't read the Number of Nodes."},
        {12, "Can't read WSDFileNodeElementRecord."},
        {12 + WSD_NODE_RECORD_SIZE - 1, "Can't read WSDFileNodeElementRecord."},
        {12 + 3 * WSD_NODE_RECORD_SIZE + 200, "Can't read WSDFileNodeElementRecord."},
        {whole.size() - 4, "Can't read the file element type."},
        {whole.size() - 1, "Can't read the file element type."},
    };
    for (const Cut& cut : cuts) {
        // The cast gives the iterator a signed offset, which is what it adds.
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut.length));
        testsupport::LogCapture log;
        CScene scene;
        scene.Init();
        EXPECT_FALSE(scene.ReadWSD(bytes)) << cut.length;
        EXPECT_TRUE(log.Contains(cut.message)) << cut.length;
    }
}

TEST(CSceneTest, ACountLargerThanTheFileIsRefusedWithoutReadingPastIt) {
    forge::WsdFile file = SmallScene();
    // This count is stored in place of the real 4. The read has to stop when the bytes run out
    // after the four records, whatever the count says.
    file.nodeCount = 0x7FFFFFFF;
    testsupport::LogCapture log;
    CScene scene;
    scene.Init();
    EXPECT_FALSE(Read(scene, file));
    EXPECT_TRUE(log.Contains("Can't read WSDFileNodeElementRecord."));
}

TEST(CSceneTest, RefusesAnUnknownNodeKind) {
    forge::WsdFile file = SmallScene();
    // The known kinds are 0 to 3, so 4 is the first unknown one.
    file.nodes.push_back(Node(4, "odd", 9, 1));
    testsupport::LogCapture log;
    CScene scene;
    scene.Init();
    EXPECT_FALSE(Read(scene, file));
    EXPECT_TRUE(log.Contains("Can't create a scene node."));
}

TEST(CSceneTest, RefusesNodesThatWouldBeTheirOwnAncestor) {
    struct Case {
        const char* what;
        std::vector<WSDFileNodeElementRecord> nodes;
    };
    // Followed from child to parent, the chains are 5 to 5, then 5 to 6 to 5, then 1 to 3 to 2 to
    // 1. The loops mix kinds, so the check has to look for parents across all the lists and not
    // just among nodes of the same kind.
    const Case cases[] = {
        {"itself", {Node(SCENE_NODE_PLAIN, "root", 1, 0), Node(SCENE_NODE_PLAIN, "self", 5, 5)}},
        {"two-node loop",
         {Node(SCENE_NODE_PLAIN, "root", 1, 0), Node(SCENE_NODE_PLAIN, "a", 5, 6), Node(SCENE_NODE_LIGHT, "b", 6, 5)}},
        {"loop through the root",
         {Node(SCENE_NODE_PLAIN, "root", 1, 3), Node(SCENE_NODE_MESH, "a", 2, 1), Node(SCENE_NODE_CAMERA, "b", 3, 2)}},
    };
    for (const Case& c : cases) {
        forge::WsdFile file;
        file.nodes = c.nodes;
        testsupport::LogCapture log;
        CScene scene;
        scene.Init();
        EXPECT_FALSE(Read(scene, file)) << c.what;
        EXPECT_TRUE(log.Contains("names itself or an ancestor as its parent")) << c.what;
        // Nothing was linked, so every world matrix is still finite to compute.
        for (uint32_t kind = 0; kind < 4; ++kind) {
            // The loop ends when the index runs past the last node and the lookup gives null. The
            // nodes can still be reached after the refusal; only their links are missing.
            for (int n = 0; CSceneNode* node = scene.GetNodeByKind(kind, n); ++n) {
                EXPECT_EQ(node->GetParent(), nullptr) << c.what;
                float world[16];
                // The value is not looked at. With a closed chain of parents this call would never
                // come back, so returning is the check.
                node->GetWorldMatrix(world);
            }
        }
    }
}

TEST(CSceneTest, ChildrenFollowTheListOrderPlainMeshCameraLight) {
    forge::WsdFile file;
    // Written in the reverse of the linking order on purpose.
    file.nodes.push_back(Node(SCENE_NODE_LIGHT, "light", 10, 1));
    file.nodes.push_back(Node(SCENE_NODE_CAMERA, "camera", 11, 1));
    file.nodes.push_back(Node(SCENE_NODE_MESH, "mesh", 12, 1));
    // The root comes after nodes that name it as their parent, so links can only be made once all
    // the records have been read.
    file.nodes.push_back(Node(SCENE_NODE_PLAIN, "root", 1, 0));
    file.nodes.push_back(Node(SCENE_NODE_PLAIN, "plain", 13, 1));
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, file));
    std::vector<std::string> names;
    for (CSceneNode* child = scene.GetRoot()->GetFirstChild(); child; child = child->GetNextSibling()) {
        names.push_back(child->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "mesh", "camera", "light"}));
}

TEST(CSceneTest, ADuplicatedParentIdLinksEachChildOnce) {
    forge::WsdFile file;
    file.nodes.push_back(Node(SCENE_NODE_PLAIN, "root", 1, 0));
    file.nodes.push_back(Node(SCENE_NODE_PLAIN, "first", 5, 1));
    file.nodes.push_back(Node(SCENE_NODE_PLAIN, "second", 5, 1));
    // Parent id 5 fits two nodes. A node has a single next-sibling pointer and cannot stand in two
    // child lists, so it goes to the first match only.
    file.nodes.push_back(Node(SCENE_NODE_MESH, "child", 6, 5));
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, file));
    // Index 0 among the plain nodes is the root. Nodes of one kind keep the order of the file, so
    // the two with id 5 are at 1 and 2.
    CSceneNode* first = scene.GetNodeByKind(SCENE_NODE_PLAIN, 1);
    CSceneNode* second = scene.GetNodeByKind(SCENE_NODE_PLAIN, 2);
    CSceneNode* child = scene.GetNodeByKind(SCENE_NODE_MESH, 0);
    EXPECT_EQ(first->GetFirstChild(), child);
    EXPECT_EQ(second->GetFirstChild(), nullptr);
    EXPECT_EQ(child->GetParent(), first);
    EXPECT_EQ(child->GetNextSibling(), nullptr);
}

TEST(CSceneTest, AFileWithoutAParentlessPlainNodeHasNoRoot) {
    forge::WsdFile file;
    // This node has no parent either, but only a plain node can be the root.
    file.nodes.push_back(Node(SCENE_NODE_CAMERA, "camera", 1, 0));
    testsupport::LogCapture log;
    CScene scene;
    scene.Init();
    EXPECT_FALSE(Read(scene, file));
    EXPECT_TRUE(log.Contains("Can't Find Root Node."));
}

TEST(CSceneTest, LoadWsdOpensTheDataFolderAndReportsAMissingFile) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteWsd("data/wsd/scene.wsd", SmallScene()));
    CScene scene;
    scene.Init();
    // LoadWSD takes the bare file name and finds the file under data/wsd.
    EXPECT_TRUE(scene.LoadWSD("scene.wsd"));
    EXPECT_NE(scene.GetRoot(), nullptr);

    testsupport::LogCapture log;
    CScene missing;
    missing.Init();
    EXPECT_FALSE(missing.LoadWSD("absent.wsd"));
    EXPECT_TRUE(log.Contains("Could not open WSD file."));
}

TEST(CSceneTest, MeshNodesLoadTheirModelsAndGiveThemBackOnClear) {
    testsupport::TempDir dir(true);
    forge::WsmModel model;
    model.name = "crate";
    model.vertices.resize(3);
    model.vertices[1].x = 1.0f;
    model.vertices[2].y = 1.0f;
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 1, 2}, {}});
    ASSERT_TRUE(forge::WriteWsm("data/wsm/crate.wsm", model));
    forge::WsdFile file = SmallScene();
    file.nodes[3].modelName = "crate.wsm";

    // Declared before the scene and so destroyed after it, because the scene keeps a pointer to
    // the cache and gives its models back through it.
    CModelCache cache;
    CScene scene;
    scene.Init();
    // This has to come before the read, since that is when the mesh nodes load their models.
    scene.SetModelCache(&cache);
    ASSERT_TRUE(Read(scene, file));
    const int32_t modelId = scene.GetNodeByKind(SCENE_NODE_MESH, 0)->modelId;
    // 2 is the first id that a cache gives out.
    EXPECT_EQ(modelId, 2);
    EXPECT_NE(cache.Get(modelId), nullptr);
    scene.Clear();
    // The node held the only reference, so giving it back frees the model.
    EXPECT_EQ(cache.Get(modelId), nullptr);
    EXPECT_FALSE(scene.IsInitialised());
}

TEST(CSceneTest, FindNodeMatchesOwnerIdsOfDynamicLights) {
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, SmallScene()));
    CLight* dynamic = scene.AddDynamicLight();
    ASSERT_NE(dynamic, nullptr);
    // The owner id is what FindNode looks for below; the light's own node id is 212128.
    dynamic->ownerId = 4242;
    EXPECT_EQ(dynamic->GetName(), "Light01");
    EXPECT_EQ(dynamic->id, 212128);
    EXPECT_EQ(dynamic->lightType, 1);
    // The link goes one way: the light has the root as its parent, so it moves with it, but the
    // root does not list it as a child. A walk down from the root does not meet this light, while
    // the scene's light list does hold it.
    EXPECT_EQ(dynamic->GetParent(), scene.GetRoot());
    EXPECT_EQ(scene.GetLightCount(), 2);
    // The root's child list does not gain the light.
    for (CSceneNode* child = scene.GetRoot()->GetFirstChild(); child; child = child->GetNextSibling()) {
        EXPECT_NE(child, dynamic);
    }

    EXPECT_EQ(scene.FindNode(SCENE_NODE_LIGHT, 4242), dynamic);
    // The lamp from the file has the owner id -1, so -1 finds it.
    EXPECT_EQ(scene.FindNode(SCENE_NODE_LIGHT, -1), scene.GetNodeByKind(SCENE_NODE_LIGHT, 0));
    EXPECT_EQ(scene.FindNode(SCENE_NODE_LIGHT, 7), nullptr);
    EXPECT_EQ(scene.FindNode(4, 4242), nullptr);

    EXPECT_TRUE(scene.HoldsLight(dynamic));
    EXPECT_TRUE(scene.RemoveLight(dynamic));
    EXPECT_EQ(scene.GetLightCount(), 1);
    EXPECT_FALSE(scene.HoldsLight(dynamic));
    // The light is gone, so its pointer serves only as an address to look for. A second removal
    // finds nothing and gives false.
    EXPECT_FALSE(scene.RemoveLight(dynamic));
}

TEST(CSceneTest, RemovingALightWithChildrenLeavesNoPointerToIt) {
    forge::WsdFile file = SmallScene();
    // Parent 3 is the lamp, so this plain node hangs below a light.
    file.nodes.push_back(Node(SCENE_NODE_PLAIN, "under the lamp", 20, 3));
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, file));
    auto* lamp = static_cast<CLight*>(scene.GetNodeByKind(SCENE_NODE_LIGHT, 0));
    CSceneNode* child = scene.GetNodeByKind(SCENE_NODE_PLAIN, 1);
    ASSERT_EQ(child->GetParent(), lamp);
    ASSERT_TRUE(scene.RemoveLight(lamp));
    // The child stays in the scene and loses only its parent. If the old pointer were left, the
    // world matrix below would be computed through a node that is gone.
    EXPECT_EQ(child->GetParent(), nullptr);
    // The other side has to be cleared as well: the root must not keep the lamp among its
    // children.
    for (CSceneNode* node = scene.GetRoot()->GetFirstChild(); node; node = node->GetNextSibling()) {
        EXPECT_NE(node->GetKind(), SCENE_NODE_LIGHT);
    }
    float world[16];
    child->GetWorldMatrix(world);
}

// A screen that lights its figures itself sets the level's lights aside:
// only its own light lights the scene until they come back, in front of
// what was added meanwhile; a light an effect removes meanwhile is removed
// from wherever it is.
TEST(CSceneTest, LightsSetAsideComeBackInFrontOfThoseAddedMeanwhile) {
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, SmallScene()));
    const CSceneNode* lamp = scene.GetNodeByKind(SCENE_NODE_LIGHT, 0);
    CLight* effect = scene.AddDynamicLight();
    CLight* spent = scene.AddDynamicLight();
    ASSERT_EQ(scene.GetLightCount(), 3);
    ASSERT_TRUE(scene.SetLightsAside());
    EXPECT_TRUE(scene.AreLightsSetAside());
    // A second call must not replace the lights already set aside with the present list, or the
    // first ones would be lost.
    EXPECT_FALSE(scene.SetLightsAside()) << "set aside once only";
    EXPECT_EQ(scene.GetLightList(), nullptr);
    CLight* own = scene.AddDynamicLight();
    // Only lights in use are counted; the three set aside are not.
    EXPECT_EQ(scene.GetLightCount(), 1);
    EXPECT_EQ(scene.GetLightList()->node.get(), own);
    // An effect ends while its light is set aside.
    EXPECT_TRUE(scene.HoldsLight(spent));
    // Holding and removing cover the lights set aside too, so an effect can end without knowing
    // where its light is kept.
    EXPECT_TRUE(scene.RemoveLight(spent));
    EXPECT_FALSE(scene.HoldsLight(spent));
    // An effect starts while the lights are set aside.
    CLight* started = scene.AddDynamicLight();
    // The screen's own light goes before the restore, or it would stay among the level's lights.
    EXPECT_TRUE(scene.RemoveLight(own));
    scene.RestoreLights();
    EXPECT_FALSE(scene.AreLightsSetAside());
    std::vector<const CSceneNode*> order;
    // The lights set aside come first in their old order, without the one removed meanwhile, and
    // the one started meanwhile follows.
    for (const NodeListElement* e = scene.GetLightList(); e != nullptr; e = e->next.get()) order.push_back(e->node.get());
    EXPECT_EQ(order, (std::vector<const CSceneNode*>{lamp, effect, started}));
    // Nothing is set aside: restoring changes nothing.
    scene.RestoreLights();
    EXPECT_EQ(scene.GetLightCount(), 3);
    // Clearing the scene forgets lights set aside.
    ASSERT_TRUE(scene.SetLightsAside());
    scene.Clear();
    EXPECT_FALSE(scene.AreLightsSetAside());
    EXPECT_FALSE(scene.HoldsLight(effect));
}

TEST(CSceneTest, ScaleCameraDistanceHalvesTheViewWindow) {
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, SmallScene()));
    auto* camera = static_cast<CCamera*>(scene.GetNodeByKind(SCENE_NODE_CAMERA, 0));
    const float before = camera->viewWidth;
    // The window is proportional to the distance. Going from 1000 to 500 takes it from about
    // 1154.7 to about 577.35, so the scaling has to update the projection too.
    scene.ScaleCameraDistance(0.5f);
    EXPECT_FLOAT_EQ(camera->distance, 500.0f);
    EXPECT_NEAR(camera->viewWidth, before * 0.5f, 1e-3f);
    // The window is square, so the old width serves for the height as well.
    EXPECT_NEAR(camera->viewHeight, before * 0.5f, 1e-3f);
}

TEST(CSceneTest, UpdateLightsRunsEveryLight) {
    CScene scene;
    scene.Init();
    ASSERT_TRUE(Read(scene, SmallScene()));
    CLight* dynamic = scene.AddDynamicLight();
    // One call has to reach both the light read from the file and the one added at run time.
    scene.UpdateLights(0.25f);
    EXPECT_FLOAT_EQ(static_cast<CLight*>(scene.GetNodeByKind(SCENE_NODE_LIGHT, 0))->time, 0.25f);
    EXPECT_FLOAT_EQ(dynamic->time, 0.25f);
}

TEST(CSceneNodeTest, WorldMatricesChainAndFollowAParentMovedForASibling) {
    CSceneNode parent;
    CSceneNode first;
    CSceneNode second;
    parent.AddChild(&first);
    parent.AddChild(&second);
    // Elements 12 to 14 hold the translation. With the child's (1, 2, 3) below, the world position
    // is (11, 22, 33).
    float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    parent.SetLocalMatrix(translate);
    float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    first.SetLocalMatrix(local);
    second.SetLocalMatrix(local);

    float world[16];
    first.GetWorldMatrix(world);
    EXPECT_FLOAT_EQ(world[12], 11.0f);
    second.GetWorldMatrix(world);
    EXPECT_FLOAT_EQ(world[13], 22.0f);
    // Computing the world matrix clears the node's changed flag.
    EXPECT_FALSE(first.IsChanged());

    translate[12] = 100.0f;
    parent.SetLocalMatrix(translate);
    // Only the parent was moved, so a node also counts as changed when its parent is.
    EXPECT_TRUE(second.IsChanged());
    first.GetWorldMatrix(world);
    EXPECT_FLOAT_EQ(world[12], 101.0f);
    // The parent's flag is clear again, yet the sibling sees the move.
    second.GetWorldMatrix(world);
    // A sibling that went by the parent's flag alone would still give the old 11 here.
    EXPECT_FLOAT_EQ(world[12], 101.0f);

    // Unlinks both children, so that no node goes out of scope while another still points to it.
    first.Detach();
    second.Detach();
}

TEST(CSceneNodeTest, SetLocalMatrixNormalisesTheAxisColumns) {
    CSceneNode node;
    // The axes are scaled by 2, 3 and 4. The scale is taken out and the translation (5, 6, 7)
    // stays as it is.
    const float scaled[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    node.SetLocalMatrix(scaled);
    const float* m = node.GetLocalMatrix();
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[5], 1.0f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_FLOAT_EQ(m[12], 5.0f);
    EXPECT_TRUE(node.IsChanged());
}

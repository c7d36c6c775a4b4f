/*
 * Builds a small scene whose nodes refer to their parents by id, and a second one whose parents
 * form a ring.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/scene/WsdWriter.h"

namespace forge {

std::vector<CorpusInput> WsdCorpus() {
    WSDFileNodeElementRecord root;
    root.name = "Scene Root";
    root.id = 1;
    root.parentId = 0;
    WSDFileNodeElementRecord camera;
    camera.kind = SCENE_NODE_CAMERA;
    camera.name = "Camera01";
    camera.id = 2;
    camera.parentId = 1;
    camera.fieldOfView = 0.8f;
    camera.distance = 500.0f;
    camera.nearPlane = 10.0f;
    camera.farPlane = 5000.0f;
    WSDFileNodeElementRecord light;
    light.kind = SCENE_NODE_LIGHT;
    light.name = "Light01";
    light.id = 3;
    light.parentId = 1;
    light.lightType = 1;
    light.range = 300.0f;
    light.colour = 0xFFFFC080;
    light.localMatrix[12] = 40.0f;
    WSDFileNodeElementRecord mesh;
    mesh.kind = SCENE_NODE_MESH;
    mesh.name = "Box01";
    mesh.id = 4;
    // The mesh hangs from the camera, not from the root, which makes the tree three levels deep.
    mesh.parentId = 2;
    mesh.modelName = "box.wsm";

    WsdFile scene;
    scene.nodes = {root, camera, light, mesh};
    // Works on a copy, so the good scene keeps its root. With the change the parents run from 1 to
    // 4 to 2 and back to 1, and light 3 hangs from that ring.
    WsdFile loop = scene;
    loop.nodes[0].parentId = 4;  // every node has a parent: no root
    return {{"four-nodes", BuildWsd(scene)}, {"parent-loop", BuildWsd(loop)}};
}

}  // namespace forge

/*
 * Answers the mesh kind, which sends the node to the scene's mesh list.
 */
#include "engine/scene/CMeshNode.h"

#include "engine/scene/WsdLayout.h"

uint32_t CMeshNode::GetKind() const {
    return SCENE_NODE_MESH;
}

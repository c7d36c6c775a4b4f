#pragma once

#include <cstdint>

#include "engine/scene/CSceneNode.h"

// A scene node that shows a model of the model cache (its model id, in the
// base). The other values come from the scene file and are kept as read.
class CMeshNode : public CSceneNode {
public:
    uint32_t GetKind() const override;

    uint8_t storedBytes[3] = {0, 1, 1};
    float storedFloats[2] = {1.0f, 0.0f};
    int32_t storedWords[2] = {-1, 0};
};

// ".wsd" scenes: the reader, the node tree it links and its lights.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/scene/CScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CScene scene;
    scene.Init();
    scene.ReadWSD(std::span<const uint8_t>(data, size));
    scene.UpdateLights(0.25f);
    scene.ScaleCameraDistance(1.5f);
    for (uint32_t kind = 0; kind < 5; ++kind) {
        scene.GetNodeByKind(kind, 0);
        scene.FindNode(kind, 4);
    }
    return 0;
}

#pragma once

#include "engine/display/CD3DRenderer.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CModelCache.h"
#include "engine/textures/CTextureManager.h"

class CWorld;

namespace testsupport {

class HeadlessScreen;

// A renderer drawing on an open headless screen, with a texture manager that
// takes its formats from the screen's device and a model cache that loads
// its textures through that manager; frames are seen through the
// view-window camera at the origin looking along +z, far plane at 1000.
class TexturedRenderer {
public:
    explicit TexturedRenderer(HeadlessScreen& screen);
    TexturedRenderer(const TexturedRenderer&) = delete;
    TexturedRenderer& operator=(const TexturedRenderer&) = delete;

    // Finds the texture formats and hands the cache and the manager to the
    // renderer; a failure is a test failure. The renderer's Init is left to
    // the test.
    bool Open();
    // Clears the screen's target and depth, then renders the world's frame.
    void RenderClearedFrame(CWorld& world);

    CTextureManager textures;
    CModelCache models;
    CD3DRenderer renderer;
    CCamera camera;

private:
    HeadlessScreen& screen_;
};

}  // namespace testsupport

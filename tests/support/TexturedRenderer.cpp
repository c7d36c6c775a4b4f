/*
 * Wires a texture manager, a model cache and a renderer together on a borrowed headless screen.
 * Construction prepares only the renderer and the camera; Open makes the links and has to succeed
 * before RenderClearedFrame can show textured models.
 */
#include "tests/support/TexturedRenderer.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessScreen.h"
#include "world/CWorld.h"

namespace testsupport {

TexturedRenderer::TexturedRenderer(HeadlessScreen& screen)
    : renderer(screen.device.get(), screen.width, screen.height, screen.depth), screen_(screen) {
    camera.cameraWord = 1;
    camera.farPlane = 1000.0f;
    camera.UpdateProjection();
}

bool TexturedRenderer::Open() {
    const bool found = textures.FindTextureFormats(screen_.device.get(), &screen_.system);
    EXPECT_TRUE(found);
    // On failure the cache and the renderer stay unlinked.
    if (!found) return false;
    models.SetTextureManager(&textures);
    renderer.SetModelCache(&models);
    renderer.SetTextureManager(&textures);
    return true;
}

void TexturedRenderer::RenderClearedFrame(CWorld& world) {
    screen_.device->Clear(0, nullptr, platform::gfx::CLEAR_TARGET | platform::gfx::CLEAR_DEPTH, 0x00000000, 1.0f);
    renderer.RenderFrame(&world, &camera);
}

}  // namespace testsupport

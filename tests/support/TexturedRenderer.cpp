#include "tests/support/TexturedRenderer.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessScreen.h"

namespace testsupport {

TexturedRenderer::TexturedRenderer(HeadlessScreen& screen)
    : renderer(screen.device.get(), screen.width, screen.height, screen.depth), screen_(screen) {}

bool TexturedRenderer::Open() {
    const bool found = textures.FindTextureFormats(screen_.device.get(), &screen_.system);
    EXPECT_TRUE(found);
    if (!found) return false;
    models.SetTextureManager(&textures);
    renderer.SetModelCache(&models);
    renderer.SetTextureManager(&textures);
    return true;
}

}  // namespace testsupport

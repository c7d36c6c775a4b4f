/*
 * Supplies the fixed camera, the projection without perspective and the viewport used to draw
 * figures, and maps a world point to screen pixels. Points are row vectors multiplied from the
 * left, so a matrix holds its translation in the fourth row. ProjectToScreen applies view,
 * projection and viewport in that order, and should be given the same three that the figure is
 * drawn with.
 */
#include "screens/frontend/RosterView.h"

#include "engine/scene/CCamera.h"

namespace {

constexpr float HALF_TURN = 3.14159f;
constexpr float EYE_Y = -500.0f;
constexpr float EYE_Z = 300.0f;
constexpr float DEPTH_SCALE = 0.0001f;
constexpr float PARTY_WIDTH = 500.0f;
constexpr float RING_WIDTH = 420.0f;
constexpr uint32_t VIEWPORT_X = 100;
constexpr uint32_t VIEWPORT_SIZE = 600;

}  // namespace

platform::gfx::ViewportDesc RosterViewport() {
    platform::gfx::ViewportDesc viewport;
    viewport.x = VIEWPORT_X;
    viewport.y = 0;
    viewport.width = VIEWPORT_SIZE;
    viewport.height = VIEWPORT_SIZE;
    return viewport;
}

platform::gfx::Matrix4x4 FigureViewMatrix(float targetZ) {
    // The half turn about the vertical axis sets the camera's roll, so that
    // after the aim world z is up on the screen and world x to the right.
    float node[16];
    MakeAxisAngleMatrix(node, 0.0f, 0.0f, 1.0f, HALF_TURN);
    node[12] = 0.0f;
    node[13] = EYE_Y;
    node[14] = EYE_Z;
    CCamera camera;
    camera.SetLocalMatrix(node);
    // Must come after SetLocalMatrix, because the aim starts from the position and roll set there.
    camera.LookAt(0.0f, 0.0f, targetZ);
    float view[16];
    camera.BuildMatrices(view);
    platform::gfx::Matrix4x4 matrix;
    for (int row = 0; row < 4; ++row) {
        // The flat array is laid out row by row, so view[12] lands in m[3][0].
        for (int column = 0; column < 4; ++column) matrix.m[row][column] = view[row * 4 + column];
    }
    return matrix;
}

// Sets only the diagonal and relies on the other elements starting at zero. The width must not be
// 0.
platform::gfx::Matrix4x4 FigureProjection(float worldWidth, float aspect) {
    platform::gfx::Matrix4x4 matrix;
    // Half the width reaches the edge: with a width of 500, x = 250 gives 2 / 500 * 250 = 1.
    matrix.m[0][0] = 2.0f / worldWidth;
    // Aspect is width over height: a width of 400 at aspect 2 shows 200 units vertically, so
    // figures keep their proportions.
    matrix.m[1][1] = 2.0f * aspect / worldWidth;
    matrix.m[2][2] = DEPTH_SCALE;
    matrix.m[3][3] = 1.0f;
    return matrix;
}

platform::gfx::Matrix4x4 RosterProjection(bool partyPlace) {
    return FigureProjection(partyPlace ? PARTY_WIDTH : RING_WIDTH, 1.0f);
}

void ProjectToScreen(const platform::gfx::Matrix4x4& view, const platform::gfx::Matrix4x4& projection,
                     const platform::gfx::ViewportDesc& viewport, float x, float y, float z, float& screenX,
                     float& screenY) {
    const float point[4] = {x, y, z, 1.0f};
    float viewed[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) viewed[column] += point[row] * view.m[row][column];
    }
    float clip[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) clip[column] += viewed[row] * projection.m[row][column];
    }
    // Avoids a division by zero; a projection from FigureProjection passes w through unchanged.
    const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
    // With clipX -1 and clipWidth 2, the centre x = 0 lands at 100 + 1 / 2 * 600 = 400 in the
    // roster viewport.
    screenX = static_cast<float>(viewport.x) +
              (clip[0] / w - viewport.clipX) / viewport.clipWidth * static_cast<float>(viewport.width);
    // Subtracts from clipY, the top edge, because screen y grows downwards while clip y grows
    // upwards.
    screenY = static_cast<float>(viewport.y) +
              (viewport.clipY - clip[1] / w) / viewport.clipHeight * static_cast<float>(viewport.height);
}

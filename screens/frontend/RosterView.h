#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/RenderTypes.h"

// Where the roster and the model page stand their figures and how they look
// at them: a camera at (0, -500, 300) aimed at a point above the origin,
// world x to the right of the screen and z up, with an orthographic
// projection C world units wide. Game thread only.

struct sRosterPlace {
    // Hot spot on the screen (pixels).
    int32_t hotSpotX;
    int32_t hotSpotY;
    // Where the figure stands (world units).
    float x;
    float y;
    float z;
};

inline constexpr int32_t RING_PLACES = 8;
inline constexpr int32_t PARTY_PLACES = 4;
inline constexpr int32_t RING_HOT_SPOT_WIDTH = 79;
inline constexpr int32_t RING_HOT_SPOT_HEIGHT = 130;
inline constexpr int32_t PARTY_HOT_SPOT_WIDTH = 90;
inline constexpr int32_t PARTY_HOT_SPOT_HEIGHT = 110;

inline constexpr std::array<sRosterPlace, RING_PLACES> RING_LAYOUT = {{{358, 20, -3, 0, 171},
                                                                      {475, 58, 78, 0, 140},
                                                                      {547, 188, 131, 0, 40},
                                                                      {475, 318, 78, 0, -60},
                                                                      {358, 355, -3, 0, -91},
                                                                      {241, 318, -84, 0, -60},
                                                                      {171, 188, -134, 0, 40},
                                                                      {241, 58, -84, 0, 140}}};
inline constexpr std::array<sRosterPlace, PARTY_PLACES> PARTY_LAYOUT = {
    {{180, 490, -145, 0, -228}, {290, 490, -55, 0, -228}, {400, 490, 36, 0, -228}, {518, 490, 135, 0, -228}}};

// The name label under a ring place: 400 wide, centred on the hot spot,
// under it.
inline int32_t RingLabelX(int32_t place) { return RING_LAYOUT[place].hotSpotX + RING_HOT_SPOT_WIDTH / 2 - 200; }
inline int32_t RingLabelY(int32_t place) { return RING_LAYOUT[place].hotSpotY + RING_HOT_SPOT_HEIGHT; }

// The roster's viewport: x 100, y 0, 600 x 600.
platform::gfx::ViewportDesc RosterViewport();

// The camera's view matrix (row vectors) for a look at the point (0, 0,
// targetZ) from (0, -500, 300).
platform::gfx::Matrix4x4 FigureViewMatrix(float targetZ);
// The orthographic projection: x by 2 / width, y by 2 aspect / width, depth
// by 0.0001.
platform::gfx::Matrix4x4 FigureProjection(float worldWidth, float aspect);
// The roster's projection: 500 units across for a party place, 420 for a
// ring place.
platform::gfx::Matrix4x4 RosterProjection(bool partyPlace);

// A world point through view, projection and viewport to screen pixels.
void ProjectToScreen(const platform::gfx::Matrix4x4& view, const platform::gfx::Matrix4x4& projection,
                     const platform::gfx::ViewportDesc& viewport, float x, float y, float z, float& screenX,
                     float& screenY);

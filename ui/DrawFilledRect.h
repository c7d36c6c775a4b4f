#pragma once

#include <cstdint>

// Fills a screen rectangle with one colour (0xAARRGGBB) as two
// pre-transformed triangles through the display's 3D device. The caller has
// begun the scene and set the states: the texture stage takes colour and
// alpha from the diffuse colour, alpha blending is on for a translucent
// colour and the depth test is off. Nothing happens without a device.
void DrawFilledRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);

// The set-up DrawFilledRect needs: begins a scene of the display's device
// with identity transforms, colour and alpha from the vertex colour, alpha
// blending and no depth test. False (nothing begun) without a device.
bool BeginFilledRects();
// Ends that scene and switches alpha blending off.
void EndFilledRects();

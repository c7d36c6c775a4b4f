#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/CFacePlane.h"
#include "core/math/Vector3.h"

namespace forge {

// A collision partition file (".wmc"): a box from origin to origin + counts
// x cellSize cut into partitions, and the triangles of the unit in its local
// coordinates. Each triangle is stored in every partition its bounds touch.
struct WmcDesc {
    Vector3 origin;
    Vector3 cellSize{240.0f, 240.0f, 240.0f};
    uint32_t counts[3] = {1, 1, 1};
    uint8_t reusable = 0;
    std::vector<CFacePlane> elements;
};

// A triangle through the three points, its normal (p1 - p0) x (p2 - p1)
// made unit length: counter-clockwise seen from above is a floor.
CFacePlane MakeTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2);
// Two triangles of an axis-aligned rectangle: a floor (normal up) at height
// z over x0..x1, y0..y1.
void AddFloor(WmcDesc& desc, float x0, float y0, float x1, float y1, float z);
// A wall in the plane x = x0 from y0 to y1 and z0 to z1 (normal along x).
void AddWallX(WmcDesc& desc, float x0, float y0, float y1, float z0, float z1);
// A wall in the plane y = y0 from x0 to x1 and z0 to z1 (normal along y).
void AddWallY(WmcDesc& desc, float y0, float x0, float x1, float z0, float z1);

// A 480 x 480 unit cut into 2 x 2 partitions of 240 (z from -120 to 120): a
// floor at z 0 over all of it and a wall in the plane x = 300, 100 high.
WmcDesc MakeRoomUnit();

std::vector<uint8_t> BuildWmc(const WmcDesc& desc);
bool WriteWmc(std::string_view path, const WmcDesc& desc);

}  // namespace forge

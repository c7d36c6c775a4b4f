#pragma once

#include <cstdint>

#include "engine/scene/WsmLayout.h"
#include "tools/forge/scene/WsmWriter.h"

namespace testsupport {

// A mesh vertex at (x, y, z) with the given diffuse colour; normal and
// texture coordinates left at zero.
MeshVertex MeshPoint(float x, float y, float z, uint32_t diffuse = 0);

// "square": a square of side 200 about the z axis in the plane at z, two
// triangles drawn with the named texture ("" for none), texture u running
// with x and v against y.
forge::WsmModel SquareModel(const char* texture, float z);

// "crate": a box 60 wide (x), 40 deep (y) and 30 high standing on z = 0 about
// the z axis, one untextured triangle.
forge::WsmModel CrateModel();

}  // namespace testsupport

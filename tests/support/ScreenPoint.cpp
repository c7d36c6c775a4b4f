/*
 * Projects a world point through the world's screen matrix and divides by w to find its pixel.
 */
#include "tests/support/ScreenPoint.h"

#include <cmath>

#include "world/CWorld.h"

namespace testsupport {

bool ScreenPointOf(const CWorld& world, const Vector3& point, int32_t& x, int32_t& y) {
    const Matrix4& m = world.screenMatrix;
    const float sx = point.x * m[0].x + point.y * m[1].x + point.z * m[2].x + m[3].x;
    const float sy = point.x * m[0].y + point.y * m[1].y + point.z * m[2].y + m[3].y;
    const float w = point.x * m[0].w + point.y * m[1].w + point.z * m[2].w + m[3].w;
    // Tested before the divisions. On this path x and y keep the caller's values, while a point
    // off the screen still writes them.
    if (w <= 0.0f) return false;
    x = static_cast<int32_t>(std::floor(sx / w));
    y = static_cast<int32_t>(std::floor(sy / w));
    return x >= 0 && x < 800 && y >= 0 && y < 600;
}

}  // namespace testsupport

#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

class CWorld;

namespace testsupport {

// The screen pixel where the world's current view shows a world point;
// false behind the camera or off the 800 x 600 screen.
bool ScreenPointOf(const CWorld& world, const Vector3& point, int32_t& x, int32_t& y);

}  // namespace testsupport

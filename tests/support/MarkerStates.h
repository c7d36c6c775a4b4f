#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

class CMarkerManager;

namespace testsupport {

// The fired-state byte of the level's marker standing exactly at the point;
// null when no marker stands there.
uint8_t* FindMarkerState(CMarkerManager& markers, const Vector3& point);
// The key of the level's marker standing exactly at the point (what the
// things and sounds it makes are known by); 0 when no marker stands there.
uint32_t FindMarkerKey(CMarkerManager& markers, const Vector3& point);

}  // namespace testsupport

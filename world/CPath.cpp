#include "world/CPath.h"

#include <cmath>

CPath::CPath() = default;

CPath::~CPath() = default;

void CPath::Reset() {
    waypoints_.clear();
    ownerId = -1;
}

float CPath::GetLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < waypoints_.size(); ++i) length += Distance3D(waypoints_[i - 1], waypoints_[i]);
    return length;
}

const Vector3* CPath::GetLastWaypoint() const {
    return waypoints_.empty() ? nullptr : &waypoints_.back();
}

float Distance3D(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

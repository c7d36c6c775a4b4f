#pragma once

#include <cstdint>
#include <vector>

#include "core/math/Vector3.h"

// A planned walking path: its waypoints in order and the thing it belongs to.
class CPath {
public:
    CPath();
    ~CPath();

    // Empties the path and sets its owner to -1, keeping the storage.
    void Reset();
    void AddWaypoint(const Vector3& point) { waypoints_.push_back(point); }
    int GetWaypointCount() const { return static_cast<int>(waypoints_.size()); }
    // Sum of the segment lengths between waypoints; 0 for an empty path.
    float GetLength() const;
    // The last waypoint, or null for an empty path.
    const Vector3* GetLastWaypoint() const;

    int32_t ownerId = -1;

private:
    std::vector<Vector3> waypoints_;
};

// Euclidean distance of two points.
float Distance3D(const Vector3& a, const Vector3& b);

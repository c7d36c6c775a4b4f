#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

// Free functions on points shared by the collision geometry and the path
// planner (the unit scaling, ScaleToUnitLength, is Vector3's own). Every root
// here is exact (FastSqrt is for the collision map's inner loops only).
// Headings are degrees in the ground plane: 0 toward -y, +90 toward +x, -90
// toward -x, 180 toward +y.

// Euclidean distance of two points.
float Distance3D(const Vector3& a, const Vector3& b);
// The squared distance, without a root.
float DistanceSquared3D(const Vector3& a, const Vector3& b);
// Distance in the ground plane, from x and y only.
float Distance2D(const Vector3& a, const Vector3& b);
// The point of segment a-b nearest to p, over all three coordinates; b when a
// and b coincide.
void ClosestPointOnSegment(Vector3& out, const Vector3& p, const Vector3& a, const Vector3& b);
// The ground-plane heading from one point toward another, -180 .. 180. Two
// points with the same x and y have no heading: the answer is then 0.
float HeadingDegrees(const Vector3& from, const Vector3& to);
// Where a target lies as an observer facing a heading in degrees sees it
// (heading 0 faces -y, 90 faces +x): 0 in front (less than 90 degrees from
// the facing), 3 behind (150 degrees or more), 1 or 2 at either side. A
// target on the observer's own spot counts as in front.
int32_t GetRelativeFacing(const Vector3& targetPosition, const Vector3& observerPosition, float facingDegrees);
// The real roots of a t^2 + b t + c = 0. With a exactly 0 the one root -c / b
// goes into both outputs; false when a and b are both 0 (no single root) or
// when the roots are not real. On false the outputs are untouched.
bool SolveQuadratic(float a, float b, float c, float& t1, float& t2);
// Where the line through p and q crosses the circle of the radius around the
// centre, in the ground plane: the two parameters along p -> q (0 at p, 1 at
// q, not clamped), smaller first. False when the line misses the circle, and
// when p and q have the same x and y (no line).
bool SegmentCircleParams(const Vector3& centre, const Vector3& p, const Vector3& q, float radius, float& tNear,
                         float& tFar);

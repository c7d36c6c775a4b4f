/*
 * Computes distances, nearest points, headings and line-circle crossings, keeping no state between
 * calls. The 3D distances and the segment function use z; the others work in the ground plane.
 * SegmentCircleParams turns its geometry into a quadratic, lets SolveQuadratic find the roots and
 * then puts them in order. HeadingDegrees and GetRelativeFacing share one angle convention, so a
 * heading from the first can be passed as the facing of the second.
 */
#include "world/VectorHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
// Directions shorter than this have no heading.
constexpr double MIN_DIRECTION_LENGTH = 1e-10;
// Angles are compared on a grid of a ten-thousandth of a degree, so that a
// target placed at exactly 90 or 150 degrees is not moved across the border
// by rounding in the trigonometry.
constexpr double ANGLE_GRID = 1e4;

}  // namespace

float Distance3D(const Vector3& a, const Vector3& b) { return std::sqrt(DistanceSquared3D(a, b)); }

float DistanceSquared3D(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

float Distance2D(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

void ClosestPointOnSegment(Vector3& out, const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 d = b - a;
    const float lengthSquared = d * d;
    // A segment without length would make the division below 0 / 0.
    if (lengthSquared == 0.0f) {
        out = b;
        return;
    }
    // The product of two vectors is their dot product, so t is where p projects onto the line, as
    // a fraction of the way from a to b. For a (0,0,0), b (10,0,0) and p (3,4,0) it is 30 / 100 =
    // 0.3, which gives (3,0,0). Values outside 0 .. 1 fall back to the nearer end.
    const float t = ((p - a) * d) / lengthSquared;
    if (t > 1.0f) {
        out = b;
    } else if (t < 0.0f) {
        out = a;
    } else {
        out = a + t * d;
    }
}

float HeadingDegrees(const Vector3& from, const Vector3& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return 0.0f;
    const float ux = dx / length;
    // Rounding can push the cosine a hair past 1; acos would then give NaN.
    const float cosine = std::clamp(-(dy / length), -1.0f, 1.0f);
    // The arc cosine yields 0 .. 180 and cannot tell left from right; the sign of the x part adds
    // that. An offset of (3,4) gives acos(-0.8), about 143.1, and (-3,4) gives -143.1. Straight
    // toward +y the x part is 0 and the answer is +180.
    const float heading = std::acos(cosine) * RADIANS_TO_DEGREES;
    return ux < 0.0f ? -heading : heading;
}

bool SolveQuadratic(float a, float b, float c, float& t1, float& t2) {
    if (a == 0.0f) {
        if (b == 0.0f) return false;
        t1 = t2 = -c / b;
        return true;
    }
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return false;
    const float root = std::sqrt(discriminant);
    // t1 is the larger root only while a is positive: t^2 - 5t + 6 gives 3 and 2, the same
    // equation negated gives 2 and 3. Callers that need an order must sort.
    t1 = (root - b) / (2.0f * a);
    t2 = (-b - root) / (2.0f * a);
    return true;
}

bool SegmentCircleParams(const Vector3& centre, const Vector3& p, const Vector3& q, float radius, float& tNear,
                         float& tFar) {
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float fx = p.x - centre.x;
    const float fy = p.y - centre.y;
    // Coefficients of |p + t(q - p) - centre|^2 = radius^2. With the centre at the origin, p
    // (-5,0), q (5,0) and radius 3 they are 100, -100 and 16, and the roots are 0.2 and 0.8. A
    // line that just touches the circle gives the same value twice.
    const float a = dx * dx + dy * dy;
    if (a == 0.0f) return false;
    const float b = 2.0f * (fx * dx + fy * dy);
    const float c = fx * fx + fy * fy - radius * radius;
    float first = 0.0f;
    float second = 0.0f;
    if (!SolveQuadratic(a, b, c, first, second)) return false;
    if (first < second) {
        tNear = first;
        tFar = second;
    } else {
        tNear = second;
        tFar = first;
    }
    return true;
}

int32_t GetRelativeFacing(const Vector3& targetPosition, const Vector3& observerPosition, float facingDegrees) {
    double dx = static_cast<double>(targetPosition.x) - static_cast<double>(observerPosition.x);
    double dy = static_cast<double>(targetPosition.y) - static_cast<double>(observerPosition.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= MIN_DIRECTION_LENGTH) return 0;
    dx /= length;
    dy /= length;
    const double radians = static_cast<double>(facingDegrees) * (std::numbers::pi / 180.0);
    const double fx = std::sin(radians);
    const double fy = -std::cos(radians);
    const double cosine = std::clamp(fx * dx + fy * dy, -1.0, 1.0);
    // With the grid, 149.99996 becomes 150 and counts as behind.
    double angle = std::round(std::acos(cosine) * (180.0 / std::numbers::pi) * ANGLE_GRID) / ANGLE_GRID;
    // The sign of the cross product supplies the side that the arc cosine lacks. Facing 0 is the
    // vector (0,-1); a target toward +x gives +1, so the angle stays +90 and the result is 1,
    // while one toward -x gives 2.
    if (fx * dy - fy * dx < 0.0) angle = -angle;
    if (std::fabs(angle) < 90.0) return 0;
    if (std::fabs(angle) >= 150.0) return 3;
    return angle > 0.0 ? 1 : 2;
}

/*
 * Derives lighting normals and bounding boxes from figure geometry. ComputeSegmentNormals sums
 * face normals per vertex, and the two bounds functions yield the minimum and maximum that
 * MakeBoneBox expands into a box record.
 */
#include "engine/figure/FigureGeometry.h"

#include <cmath>

namespace {

// Scales v to unit length; a zero (or non-finite) length leaves it at zero.
void Normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The negated test also catches a NaN length, which a plain comparison with zero would let
    // through to the divisions.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        v[0] = v[1] = v[2] = 0.0f;
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

// out must not be a or b, since later components still read the inputs.
void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Adds the unit face normal of (i0, i1, i2) to the three vertices; odd strip
// triangles have the reversed winding.
void AddFaceNormal(std::vector<SegmentVertex>& vertices, int32_t i0, int32_t i1, int32_t i2, bool reversed) {
    const int32_t count = static_cast<int32_t>(vertices.size());
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) return;
    const float* p0 = vertices[i0].position;
    const float* p1 = vertices[i1].position;
    const float* p2 = vertices[i2].position;
    // Both edges end at p1, and swapping them in the cross product flips the normal. With p0
    // (0,0,0), p1 (1,0,0) and p2 (0,1,0) the result is (0,0,1), or (0,0,-1) when reversed.
    const float toP2[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    const float toP0[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    float normal[3];
    if (reversed) {
        Cross(toP0, toP2, normal);
    } else {
        Cross(toP2, toP0, normal);
    }
    // Unit length before adding gives each face equal weight, whatever its area.
    Normalise(normal);
    for (int32_t index : {i0, i1, i2}) {
        for (int axis = 0; axis < 3; ++axis) vertices[index].normal[axis] += normal[axis];
    }
}

// Needs min <= max on entry; then a value below min cannot also be above max, and the else is
// enough.
void Widen(const float p[3], float min[3], float max[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < min[axis]) {
            min[axis] = p[axis];
        } else if (p[axis] > max[axis]) {
            max[axis] = p[axis];
        }
    }
}

}  // namespace

void ComputeSegmentNormals(SegmentGeometry& geometry) {
    for (SegmentVertex& vertex : geometry.vertices) {
        vertex.normal[0] = vertex.normal[1] = vertex.normal[2] = 0.0f;
    }
    for (const SkinCommand& command : geometry.commands) {
        const std::vector<int32_t>& indices = command.corners.vertexIndices;
        const size_t count = indices.size();
        if (command.kind == SKIN_COMMAND_LIST) {
            for (size_t n = 0; n + 2 < count; n += 3) {
                AddFaceNormal(geometry.vertices, indices[n], indices[n + 1], indices[n + 2], false);
            }
        } else if (command.kind == SKIN_COMMAND_STRIP && count >= 3) {
            // Five corners give the triangles 0-1-2, 1-2-3 (reversed) and 2-3-4.
            for (size_t n = 0; n + 2 < count; ++n) {
                AddFaceNormal(geometry.vertices, indices[n], indices[n + 1], indices[n + 2], (n % 2) == 1);
            }
        }
    }
    for (SegmentVertex& vertex : geometry.vertices) Normalise(vertex.normal);
}

void GetSegmentBounds(const SegmentGeometry& geometry, float min[3], float max[3]) {
    for (int axis = 0; axis < 3; ++axis) min[axis] = max[axis] = 0.0f;
    for (const SegmentVertex& vertex : geometry.vertices) Widen(vertex.position, min, max);
}

void GetPartVertexBounds(const SkinMeshGeometry& geometry, int part, float min[3], float max[3]) {
    for (int axis = 0; axis < 3; ++axis) min[axis] = max[axis] = 0.0f;
    for (const SkinVertex& vertex : geometry.vertices) {
        if (vertex.partIndex == part) Widen(vertex.position, min, max);
    }
}

void MakeBoneBox(BoneBoxRecord* records, int index, const float min[3], const float max[3]) {
    BoneBoxRecord& box = records[index];
    // Corners 0 to 3 go round the face at the minimum z, 4 to 7 round the one at the maximum z in
    // the same order.
    const float xs[8] = {min[0], max[0], max[0], min[0], min[0], max[0], max[0], min[0]};
    const float ys[8] = {min[1], min[1], max[1], max[1], min[1], min[1], max[1], max[1]};
    const float zs[8] = {min[2], min[2], min[2], min[2], max[2], max[2], max[2], max[2]};
    for (int corner = 0; corner < 8; ++corner) {
        box.corners[corner][0] = xs[corner];
        box.corners[corner][1] = ys[corner];
        box.corners[corner][2] = zs[corner];
    }
    float lengthSquared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = (max[axis] - min[axis]) * 0.5f;
        box.centre[axis] = min[axis] + half;
        lengthSquared += half * half;
    }
    // Half the box diagonal: from (0,0,0) to (2,4,4) the halves are 1, 2, 2, so the radius is 3.
    box.radius = std::sqrt(lengthSquared);
}

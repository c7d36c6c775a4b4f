/*
 * Checks the geometry helpers on shapes small enough to work out by hand: vertex normals from
 * triangle commands, bounds of a segment or of one part's vertices, and the box record built from
 * such bounds. Corner indices pass through the normal computation unchecked by the caller, so bad
 * ones are part of the tests.
 */
#include "engine/figure/FigureGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Corners 0 to 3 run counter-clockwise seen from +z. The caller picks the command kind and the
// indices, including invalid ones.
SegmentGeometry Quad(uint32_t kind, std::vector<int32_t> indices) {
    // A unit square in the z = 0 plane.
    SegmentGeometry g;
    const float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& p : positions) {
        SegmentVertex v;
        for (int a = 0; a < 3; ++a) {
            v.position[a] = p[a];
            v.normal[a] = 42.0f;  // stale values must be cleared
        }
        g.vertices.push_back(v);
    }
    SkinCommand command;
    command.kind = kind;
    command.corners.vertexIndices = indices;
    // Texture indices run parallel to the vertex indices, so both lists get the same length.
    command.corners.textureIndices.assign(indices.size(), 0);
    g.commands.push_back(command);
    return g;
}

void ExpectNormal(const SegmentVertex& v, float x, float y, float z) {
    EXPECT_NEAR(v.normal[0], x, 1e-6f);
    EXPECT_NEAR(v.normal[1], y, 1e-6f);
    EXPECT_NEAR(v.normal[2], z, 1e-6f);
}

TEST(FigureGeometryTest, ListAndStripGiveTheSameFacingWithAlternatingWinding) {
    // (P1 - P2) x (P1 - P0) for the counter-clockwise corners 0, 1, 2 points up +z.
    SegmentGeometry list = Quad(SKIN_COMMAND_LIST, {0, 1, 2, 0, 2, 3});
    // For corners 0, 1, 2 the product is (0, -1, 0) x (1, 0, 0) = (0, 0, 1).
    ComputeSegmentNormals(list);
    for (const SegmentVertex& v : list.vertices) ExpectNormal(v, 0, 0, 1);

    // A strip 0 1 3 2: the second triangle (1, 3, 2) is odd and reverses.
    SegmentGeometry strip = Quad(SKIN_COMMAND_STRIP, {0, 1, 3, 2});
    ComputeSegmentNormals(strip);
    for (const SegmentVertex& v : strip.vertices) ExpectNormal(v, 0, 0, 1);
}

TEST(FigureGeometryTest, OtherKindsShortStripsAndBadCornersAddNothing) {
    struct Case {
        uint32_t kind;
        std::vector<int32_t> indices;
    };
    // In turn: a command that draws no triangles, a strip too short for one, an index past the
    // four vertices and a negative index. One bad corner discards the whole triangle, so its good
    // corners gain nothing either.
    const Case cases[] = {
        {SKIN_COMMAND_TEXTURE, {0, 1, 2}},
        {SKIN_COMMAND_STRIP, {0, 1}},
        {SKIN_COMMAND_LIST, {0, 1, 9}},
        {SKIN_COMMAND_LIST, {0, -1, 2}},
    };
    for (const Case& c : cases) {
        SegmentGeometry g = Quad(c.kind, c.indices);
        ComputeSegmentNormals(g);
        // Unused vertices keep a zero normal instead of a non-finite one.
        for (const SegmentVertex& v : g.vertices) ExpectNormal(v, 0, 0, 0);
    }
}

TEST(FigureGeometryTest, DegenerateTriangleLeavesFiniteNormals) {
    // The first triangle repeats corner 1 and has a zero product; the second still gives corner 0
    // its full +z normal. Corner 3 is in neither.
    SegmentGeometry g = Quad(SKIN_COMMAND_LIST, {0, 1, 1, 0, 1, 2});
    ComputeSegmentNormals(g);
    ExpectNormal(g.vertices[0], 0, 0, 1);
    ExpectNormal(g.vertices[3], 0, 0, 0);
    for (const SegmentVertex& v : g.vertices) {
        for (float n : v.normal) EXPECT_TRUE(std::isfinite(n));
    }
}

TEST(FigureGeometryTest, BoundsAlwaysContainTheOrigin) {
    SegmentGeometry g;
    SegmentVertex v;
    v.position[0] = v.position[1] = v.position[2] = 5.0f;
    g.vertices.assign(3, v);
    float min[3];
    float max[3];
    GetSegmentBounds(g, min, max);
    for (int a = 0; a < 3; ++a) {
        // All vertices sit at 5, yet the minimum is 0, because the bounds start from the origin
        // and only grow.
        EXPECT_EQ(min[a], 0.0f);
        EXPECT_EQ(max[a], 5.0f);
    }

    SkinMeshGeometry mesh;
    const float points[3][3] = {{-1, 2, 3}, {4, -5, 6}, {100, 100, 100}};
    const int16_t parts[3] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SkinVertex sv;
        for (int a = 0; a < 3; ++a) sv.position[a] = points[i][a];
        sv.partIndex = parts[i];
        mesh.vertices.push_back(sv);
    }
    GetPartVertexBounds(mesh, 1, min, max);
    // Part 1 owns the first two points only, so the 100s are left out. Its z values are 3 and 6,
    // and the origin lowers the minimum to 0.
    const float wantMin[3] = {-1, -5, 0};
    const float wantMax[3] = {4, 2, 6};
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(min[a], wantMin[a]);
        EXPECT_EQ(max[a], wantMax[a]);
    }
    // No vertex belongs to part 7, so the box shrinks to a point and nothing is left over from the
    // previous call.
    GetPartVertexBounds(mesh, 7, min, max);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(max[a] - min[a], 0.0f);
}

TEST(FigureGeometryTest, BoneBoxHasCornersCentreAndRadius) {
    BoneBoxRecord boxes[3] = {};
    const float min[3] = {0, 0, 0};
    const float max[3] = {2, 4, 4};
    MakeBoneBox(boxes, 1, min, max);
    const BoneBoxRecord& box = boxes[1];
    EXPECT_FLOAT_EQ(box.centre[0], 1.0f);
    EXPECT_FLOAT_EQ(box.centre[1], 2.0f);
    EXPECT_FLOAT_EQ(box.centre[2], 2.0f);
    // Half the diagonal of a 2 x 4 x 4 box: sqrt(1 + 4 + 4) = 3.
    EXPECT_FLOAT_EQ(box.radius, 3.0f);
    // Corners go round the low z face first and then round the high z face in the same order, so
    // corner c + 4 lies directly above corner c.
    const float corners[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0},
                                 {0, 0, 4}, {2, 0, 4}, {2, 4, 4}, {0, 4, 4}};
    for (int c = 0; c < 8; ++c) {
        for (int a = 0; a < 3; ++a) EXPECT_EQ(box.corners[c][a], corners[c][a]) << c;
    }
    // Only the record at the given index is written; its neighbours stay zero.
    EXPECT_EQ(boxes[0].radius, 0.0f);
    EXPECT_EQ(boxes[2].radius, 0.0f);
}

}  // namespace

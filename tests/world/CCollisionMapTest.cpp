/*
 * Builds small levels from generated units and checks what the loaded map answers to segment, ray
 * and moving-body queries, which cells it gathers, what it draws for debugging and which files it
 * refuses. A build writes data/lcm/level.lcm and fills the fixture's map, so some tests read or
 * patch that file while others just query the map. A face's normal z makes it a wall or a floor,
 * and the query kinds differ in which of the two they accept. Queries also leave a list of
 * candidate cells behind, which the tests inspect and the candidate drawing relies on.
 */
#include "world/CCollisionMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/ByteFile.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CollisionMapLayout.h"
#include "world/FastSqrt.h"

namespace {

namespace gfx = platform::gfx;
namespace layout = collision_map_layout;

// The directory is declared before the map, so it is constructed first and destroyed after the map
// is gone.
class CollisionMapTest : public testing::Test {
protected:
    void SetUp() override { BuildFastSqrtTables(); }

    // The source text has to match gridForm: 1 goes with a grid such as "1 1 t", 0 with a list
    // that starts with a count and gives each group a name and an offset. The result replaces the
    // content of the shared map member.
    bool Build(const std::vector<std::pair<std::string, forge::WmcDesc>>& units, const std::string& source,
               uint8_t gridForm) {
        return testsupport::BuildCollisionMap(units, source, gridForm, map);
    }

    testsupport::TempDir dir{true};
    CCollisionMap map;
};

using testsupport::GetFloat;
using testsupport::GetWord;
using testsupport::PutWord;

TEST_F(CollisionMapTest, GridSourceOfOneUnitWritesItsHeaderAndCells) {
    ASSERT_TRUE(Build({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1));
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("data/lcm/level.lcm");
    // After the header come one 128-byte partition file name, one 16-byte group record and four
    // cells of 12 bytes each. The fixed offsets below follow from this order, so a change to any
    // record size shifts those behind it.
    ASSERT_EQ(bytes.size(), layout::LCM_HEADER_SIZE + 128 + 16 + 4 * 12);
    // The version word; the loader is expected to refuse 1 and 3.
    EXPECT_EQ(GetWord(bytes, 0), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "data/lcm/level.lcm");
    // The box: corner 0 is the maximum, corner 6 the minimum.
    EXPECT_EQ(GetFloat(bytes, 132), 480.0f);
    // Corners are three floats of 4 bytes, so corner 0 has its z at 132 + 8 = 140, and corner 6
    // starts at 132 + 72 = 204.
    EXPECT_EQ(GetFloat(bytes, 140), 120.0f);
    EXPECT_EQ(GetFloat(bytes, 132 + 6 * 12), 0.0f);
    EXPECT_EQ(GetFloat(bytes, 132 + 6 * 12 + 8), -120.0f);
    EXPECT_EQ(GetFloat(bytes, 540), 240.0f);
    EXPECT_EQ(GetFloat(bytes, 548), 240.0f);
    EXPECT_EQ(bytes[552], 1);  // grid form: the dungeon flag
    // The flag takes one byte of its word; the other three must be written as zero.
    EXPECT_EQ(bytes[553] | bytes[554] | bytes[555], 0);
    // The cell counts along x, y and z: 2 * 2 * 1 gives the four cells.
    EXPECT_EQ(GetWord(bytes, 556), 2u);
    EXPECT_EQ(GetWord(bytes, 560), 2u);
    EXPECT_EQ(GetWord(bytes, 564), 1u);
    EXPECT_EQ(GetWord(bytes, 568), 1u);
    EXPECT_EQ(GetWord(bytes, 572), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[576])), "t.wmc");
    // The group record begins with the index of its partition file, followed by its offset as
    // floats.
    EXPECT_EQ(GetWord(bytes, 704), 0u);
    EXPECT_EQ(GetFloat(bytes, 708), 0.0f);
    // Cell (1, 0, 0) holds the two floor triangles and the two wall ones.
    const size_t cells = 576 + 128 + 16;
    // With two rows per column, cell (1, 0, 0) has index 1 * 2 + 0 = 2. A cell's first word is its
    // group and its third, 8 bytes in, the number of elements; cell 0 has just the two floor
    // triangles.
    EXPECT_EQ(GetWord(bytes, cells + 2 * 12), 0u);
    EXPECT_EQ(GetWord(bytes, cells + 2 * 12 + 8), 4u);
    EXPECT_EQ(GetWord(bytes, cells + 8), 2u);

    EXPECT_EQ(map.GetPartitionFileCount(), 1);
    EXPECT_EQ(map.GetGroupCount(), 1);
    EXPECT_EQ(map.GetCellCount(), 4);
    EXPECT_EQ(map.GetDungeonFlag(), 1);
    // The diagonal is that of a single cell, 240 * sqrt(3) or about 415.7, not that of the level.
    EXPECT_FLOAT_EQ(map.GetCellDiagonal(), std::sqrt(3.0f * 240.0f * 240.0f));
}

TEST_F(CollisionMapTest, SegmentAndRayQueriesFindTheNearestElementOfTheirKind) {
    ASSERT_TRUE(Build({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1));
    struct Case {
        const char* what;
        Vector3 a, b;
        int query;  // 0 segment, 1 segment walls only, 2 ray
        bool hits;
        Vector3 hit;
    };
    const Case cases[] = {
        {"down onto the floor", {100, 100, 50}, {100, 100, -50}, 0, true, {100, 100, 0}},
        {"walls only skip the floor", {100, 100, 50}, {100, 100, -50}, 1, false, {}},
        {"across to the wall", {100, 240, 50}, {400, 240, 50}, 1, true, {300, 240, 50}},
        {"back from beyond the wall", {460, 240, 50}, {100, 240, 50}, 0, true, {300, 240, 50}},
        {"the ray skips the wall", {100, 240, 50}, {400, 240, 50}, 2, false, {}},
        {"the ray finds the floor", {350, 100, 50}, {350, 100, -50}, 2, true, {350, 100, 0}},
        {"the wall is nearer than the floor", {350, 240, 60}, {250, 240, -40}, 0, true, {300, 240, 10}},
        {"above the wall", {100, 240, 150}, {400, 240, 150}, 0, false, {}},
    };
    for (const Case& c : cases) {
        // The values of -1 match no expected hit, so a miss that writes to the output shows up.
        Vector3 hit(-1.0f, -1.0f, -1.0f);
        bool found = false;
        if (c.query == 2) {
            found = map.IntersectRay(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, hit);
        } else {
            // The last argument restricts the segment to walls. Without it the nearest element of
            // either kind wins: from (350, 240, 60) to (250, 240, -40) the wall at x = 300 is met
            // halfway at height 10, before the floor, which is reached at 0.6 of the way.
            found = map.IntersectSegment(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, hit, c.query == 1);
        }
        EXPECT_EQ(found, c.hits) << c.what;
        if (!c.hits) {
            EXPECT_EQ(hit.x, -1.0f) << c.what << ": the hit stays untouched";
            continue;
        }
        EXPECT_NEAR(hit.x, c.hit.x, 1e-3f) << c.what;
        EXPECT_NEAR(hit.y, c.hit.y, 1e-3f) << c.what;
        EXPECT_NEAR(hit.z, c.hit.z, 1e-3f) << c.what;
    }
}

TEST_F(CollisionMapTest, GatheringClampsToTheGridAndOrdersCellsByDistance) {
    ASSERT_TRUE(Build({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1));
    Vector3 hit;
    // Wholly outside the box on x, not crossing it: the boundary cells of
    // that axis are still gathered.
    EXPECT_FALSE(map.IntersectSegment(-500, 100, 50, -400, 300, 50, hit, false));
    // On x the range is clamped to column 0, and y from 100 to 300 covers rows 0 and 1. That gives
    // cells 0 and 1, with the start's row first.
    ASSERT_EQ(map.GetCandidateCount(), 2);
    EXPECT_EQ(map.GetCandidateCell(0), 0);
    EXPECT_EQ(map.GetCandidateCell(1), 1);
    // A segment inside one cell tests only that cell.
    map.IntersectSegment(260, 260, 50, 270, 280, 60, hit, false);
    ASSERT_EQ(map.GetCandidateCount(), 1);
    // Both ends fall in column 1, row 1, which is cell 1 * 2 + 1 = 3.
    EXPECT_EQ(map.GetCandidateCell(0), 3);
    // Across the map: the start's cell first, the far corner last.
    map.IntersectSegment(470, 10, 50, 10, 470, 50, hit, false);
    // The candidates fill the rectangle spanned by both ends, here the whole 2 by 2 grid. The
    // start at (470, 10) is in cell 2 and the end at (10, 470) in cell 1; cells 0 and 3 are
    // equally far from the start, so their order is left to the next test.
    ASSERT_EQ(map.GetCandidateCount(), 4);
    EXPECT_EQ(map.GetCandidateCell(0), 2);
    EXPECT_EQ(map.GetCandidateCell(3), 1);
    // An index equal to the count is out of range and yields -1.
    EXPECT_EQ(map.GetCandidateCell(4), -1);
}

// Cells at the same distance from the start's cell keep the order they were
// gathered in (along x, then y): a few cells about a step and the whole
// level under a long segment alike.
TEST_F(CollisionMapTest, CellsAtEqualDistanceKeepTheirGatheredOrder) {
    forge::WmcDesc unit;
    unit.origin = Vector3(0.0f, 0.0f, -120.0f);
    // Six cells of 80 cover the same 480 units as the room, but give enough cells for many equal
    // distances.
    unit.cellSize = Vector3(80.0f, 80.0f, 240.0f);
    unit.counts[0] = 6;
    unit.counts[1] = 6;
    forge::AddFloor(unit, 0.0f, 0.0f, 480.0f, 480.0f, 0.0f);
    ASSERT_TRUE(Build({{"t", unit}}, "1 1 t", 1));
    ASSERT_EQ(map.GetCellCount(), 36);
    struct Case {
        const char* what;
        Vector3 a, b;
        // The columns and rows are the coordinates divided by 80 and rounded down, for example 300
        // / 80 = 3.75 gives row 3.
        int startColumn, startRow, endColumn, endRow;
    };
    const Case cases[] = {
        {"three by three from a corner", {100, 100, 50}, {260, 260, 50}, 1, 1, 3, 3},
        {"three by three from the far corner", {260, 260, 50}, {100, 100, 50}, 3, 3, 1, 1},
        {"a row", {20, 300, 50}, {460, 300, 50}, 0, 3, 5, 3},
        {"the whole level from a corner", {470, 10, 50}, {10, 470, 50}, 5, 0, 0, 5},
        {"the whole level from inside", {250, 170, 50}, {10, 470, 50}, 3, 2, 0, 5},
    };
    for (const Case& c : cases) {
        Vector3 hit;
        map.IntersectSegment(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, hit, false);
        // By squared steps from the start's cell, and along x, then y, among
        // equals.
        const int columns[2] = {std::min(c.startColumn, c.endColumn), std::max(c.startColumn, c.endColumn)};
        const int rows[2] = {std::min(c.startRow, c.endRow), std::max(c.startRow, c.endRow)};
        std::vector<int> expected;
        // Squared distance in a 6 by 6 grid is at most 25 + 25 = 50, so this bound misses no cell.
        // Scanning the rectangle anew for each distance keeps equals in x, then y order. From (1,
        // 1) to (3, 3) the list becomes 7, 8, 13, 14, 9, 19, 15, 20, 21.
        for (int steps = 0; steps <= 50; ++steps) {
            for (int i = columns[0]; i <= columns[1]; ++i) {
                for (int j = rows[0]; j <= rows[1]; ++j) {
                    const int di = i - c.startColumn;
                    const int dj = j - c.startRow;
                    if (di * di + dj * dj == steps) expected.push_back(6 * i + j);
                }
            }
        }
        std::vector<int> gathered;
        for (int k = 0; k < map.GetCandidateCount(); ++k) gathered.push_back(map.GetCandidateCell(k));
        EXPECT_EQ(gathered, expected) << c.what;
    }
}

// The limit is inclusive and ignores the sign: 0.55 and -0.55 are walls, while 0.5501 either way
// is a floor.
TEST_F(CollisionMapTest, NormalZOfExactlyTheLimitCountsAsAWall) {
    struct Case {
        float normalZ;
        bool wall;
    };
    const Case cases[] = {{0.55f, true}, {-0.55f, true}, {0.0f, true}, {0.5501f, false}, {-0.5501f, false}};
    int n = 0;
    for (const Case& c : cases) {
        // A slope through the origin, the segment along x crossing it.
        const float s = std::sqrt(1.0f - c.normalZ * c.normalZ);
        // The normal has unit length and is perpendicular to the direction below it, since -s * z
        // + z * s = 0. The triangle thus lies in the plane it claims, and the origin is the
        // midpoint between its apex and the middle of its base.
        const Vector3 normal(s, 0.0f, c.normalZ);
        const Vector3 down(-c.normalZ, 0.0f, s);
        CFacePlane slope;
        slope.Set(Vector3(0, -100, 0) - 100.0f * down, Vector3(0, 100, 0) - 100.0f * down,
                  Vector3(0, 0, 0) + 100.0f * down, normal);
        forge::WmcDesc unit;
        unit.origin = Vector3(-240, -240, -240);
        unit.counts[0] = unit.counts[1] = unit.counts[2] = 2;
        unit.elements.push_back(slope);
        // A new name per case, s0, s1 and so on, keeps a case from reading the unit file of an
        // earlier one.
        const std::string name = "s" + std::to_string(n++);
        map.Release();
        ASSERT_TRUE(Build({{name, unit}}, "1\n" + name + " 0 0 0\n", 0)) << c.normalZ;
        Vector3 hit;
        // Walls-only segments and rays must split the cases between them, and the unrestricted
        // segment below must hit in each. That last check proves a miss comes from the kind of
        // element and not from the geometry. For 0.55 the crossing is near x = -0.33.
        EXPECT_EQ(map.IntersectSegment(-100, 0, 0.5f, 100, 0, 0.5f, hit, true), c.wall) << c.normalZ;
        EXPECT_EQ(map.IntersectRay(-100, 0, 0.5f, 100, 0, 0.5f, hit), !c.wall) << c.normalZ;
        EXPECT_TRUE(map.IntersectSegment(-100, 0, 0.5f, 100, 0, 0.5f, hit, false)) << c.normalZ;
        Vector3 edges[6];
        // The count goes in as the capacity in edges and comes back as the number written. An edge
        // takes two points, so three edges need the six vectors.
        int count = 3;
        map.CollideMovingSphere(Vector3(-50, -50, -50), Vector3(50, 50, 50), edges, count, true);
        EXPECT_EQ(count > 0, c.wall) << c.normalZ;
    }
}

// Uses a single wall in the plane x = 300, so the expected edges can be worked out by hand.
class MovingBodyTest : public CollisionMapTest {
protected:
    // One wall triangle: (300, 100, 0), (300, 200, 0), (300, 200, 100).
    void SetUp() override {
        CollisionMapTest::SetUp();
        forge::WmcDesc unit;
        unit.origin = Vector3(0, 0, -120);
        unit.elements.push_back(forge::MakeTriangle(Vector3(300, 100, 0), Vector3(300, 200, 0), Vector3(300, 200, 100)));
        unit.counts[0] = 2;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a map that failed to build.
        ASSERT_TRUE(Build({{"w", unit}}, "1 1 w", 1));
    }

    // Edge i occupies points 2 * i and 2 * i + 1. The direction matters: an edge returned with its
    // ends swapped fails.
    void ExpectEdge(const Vector3* edges, int i, const Vector3& start, const Vector3& end) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(edges[2 * i][axis], start[axis], 1e-3f) << "edge " << i << " start, axis " << axis;
            EXPECT_NEAR(edges[2 * i + 1][axis], end[axis], 1e-3f) << "edge " << i << " end, axis " << axis;
        }
    }
};

TEST_F(MovingBodyTest, ATriangleAboveTheBodysBottomGivesItsThreeEdges) {
    Vector3 edges[40];
    int count = 20;
    // The two vectors are the lowest and highest corner of the body's box. Its bottom at -10 is
    // below the triangle, so the edges come back untrimmed in corner order.
    map.CollideMovingSphere(Vector3(250, 50, -10), Vector3(350, 250, 150), edges, count, true);
    ASSERT_EQ(count, 3);
    ExpectEdge(edges, 0, {300, 100, 0}, {300, 200, 0});
    ExpectEdge(edges, 1, {300, 200, 0}, {300, 200, 100});
    ExpectEdge(edges, 2, {300, 200, 100}, {300, 100, 0});
}

TEST_F(MovingBodyTest, ATriangleCrossingTheBottomGivesItsCrossSectionAndTrimmedEdges) {
    Vector3 edges[40];
    int count = 20;
    map.CollideMovingSphere(Vector3(250, 50, 50), Vector3(350, 250, 150), edges, count, true);
    ASSERT_EQ(count, 3);
    // The bottom at 50 cuts the slanted edge from (300, 200, 100) to (300, 100, 0) halfway, at y =
    // 150, and the upright one at y = 200. The section between these points comes first, then the
    // two edges trimmed from the top corner down; the base edge at height 0 is dropped.
    ExpectEdge(edges, 0, {300, 150, 50}, {300, 200, 50});
    ExpectEdge(edges, 1, {300, 200, 100}, {300, 200, 50});
    ExpectEdge(edges, 2, {300, 200, 100}, {300, 150, 50});
}

TEST_F(MovingBodyTest, TheCapacityLimitsTheEdgesAndBodiesAwayGetNone) {
    Vector3 edges[40];
    int count = 0;
    map.CollideMovingSphere(Vector3(250, 50, -10), Vector3(350, 250, 150), edges, count, true);
    EXPECT_EQ(count, 0);
    // The count has to be set again before each call, because the previous one overwrote it with
    // its result. Of the three edges this body would get, two fit.
    count = 2;
    map.CollideMovingSphere(Vector3(250, 50, -10), Vector3(350, 250, 150), edges, count, true);
    EXPECT_EQ(count, 2);
    count = 20;
    map.CollideMovingSphere(Vector3(10, 10, -10), Vector3(100, 90, 150), edges, count, true);
    EXPECT_EQ(count, 0);
    // Wholly above the body.
    count = 20;
    // The body's top is at -10 and the triangle starts at 0, so overlap in x and y is not enough.
    map.CollideMovingSphere(Vector3(250, 50, -110), Vector3(350, 250, -10), edges, count, true);
    EXPECT_EQ(count, 0);
}

TEST_F(CollisionMapTest, FloorsCountForTheMovingBodyOnlyWithoutWallsOnlyAndAreLogged) {
    ASSERT_TRUE(Build({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1));
    testsupport::LogCapture log;
    Vector3 edges[40];
    int count = 20;
    // The body stands in the corner cell, which holds the floor but not the wall. With walls only,
    // the floor is passed over without a log line; the second call takes it and logs it.
    map.CollideMovingSphere(Vector3(10, 10, -10), Vector3(100, 90, 150), edges, count, true);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(log.Lines().empty());
    count = 20;
    map.CollideMovingSphere(Vector3(10, 10, -10), Vector3(100, 90, 150), edges, count, false);
    EXPECT_GT(count, 0);
    EXPECT_TRUE(log.Contains("Colliding Planes: we're actually checking a ground plane\n"));
}

TEST_F(CollisionMapTest, ListSourcePlacesGroupsAtTheirOffsetsAndLaterGroupsWinOverlaps) {
    forge::WmcDesc low;
    low.origin = Vector3(0, 0, -120);
    forge::AddFloor(low, 0, 0, 240, 240, 0);
    forge::WmcDesc high = low;
    // The copy keeps the origin and cell layout but must lose the floor at 0, or the unit would
    // have two floors.
    high.elements.clear();
    forge::AddFloor(high, 0, 0, 240, 240, 50);
    // The second and third groups share the offset 240 and so compete for the same cell, which is
    // why three groups give two cells.
    ASSERT_TRUE(Build({{"low", low}, {"high", high}}, "3\nlow 0 0 0\nhigh 240 0 0\nlow 240 0 0\n", 0));
    // Files at their last occurrence: high, then low.
    EXPECT_EQ(map.GetPartitionFileCount(), 2);
    EXPECT_EQ(map.GetGroupCount(), 3);
    EXPECT_EQ(map.GetCellCount(), 2);
    EXPECT_EQ(map.GetDungeonFlag(), 0);
    Vector3 hit;
    ASSERT_TRUE(map.IntersectRay(100, 100, 100, 100, 100, -100, hit));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    // The third group covers the second.
    ASSERT_TRUE(map.IntersectRay(340, 100, 100, 340, 100, -100, hit));
    // Falling from 100, the ray would meet a floor at 50 first if the second group still held the
    // cell.
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    // The hit is in level coordinates: it stays at 340, although the unit's own floor ends at 240.
    EXPECT_FLOAT_EQ(hit.x, 340.0f);
}

TEST_F(CollisionMapTest, AnEmptyOrReleasedMapAnswersNothing) {
    Vector3 hit(7, 7, 7);
    EXPECT_FALSE(map.IntersectSegment(0, 0, 0, 100, 100, 100, hit, false));
    EXPECT_FALSE(map.IntersectRay(0, 0, 100, 0, 0, -100, hit));
    Vector3 edges[2];
    int count = 1;
    map.CollideMovingSphere(Vector3(0, 0, 0), Vector3(10, 10, 10), edges, count, false);
    // The capacity of 1 must be replaced by 0 even with no map loaded, or a caller would read an
    // edge that was not written.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(map.GetCandidateCount(), 0);

    ASSERT_TRUE(Build({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1));
    map.Release();
    EXPECT_FALSE(map.IntersectRay(100, 100, 50, 100, 100, -50, hit));
    EXPECT_EQ(map.GetCellCount(), 0);
    // Checked last, so it covers the misses on the empty map as well as the one after the release.
    EXPECT_EQ(hit.x, 7.0f);
}

TEST_F(CollisionMapTest, DebugDrawingsShowTheGeometryOnlyWithTheRenderDebugKeys) {
    ASSERT_TRUE(Build({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1));
    testsupport::GameStateScope scope;
    testsupport::RecordingDevice device;
    map.DebugDraw(device, false);
    EXPECT_TRUE(device.draws.empty());

    scope.state.renderDebugKeys = 1;
    // The second argument chooses the depth test: false draws over everything with Always, true
    // uses LessEqual.
    map.DebugDraw(device, false);
    ASSERT_EQ(device.draws.size(), 1u);
    const testsupport::RecordingDevice::Draw& lines = device.draws[0];
    EXPECT_EQ(lines.type, gfx::PrimitiveType::LineList);
    EXPECT_EQ(lines.layout, 0x042u);
    // Floors in all four cells, the wall in the two cells of x 240..480.
    EXPECT_EQ(lines.vertexCount, (4 * 2 + 2 * 2) * 6u);
    EXPECT_EQ(lines.states.at(gfx::RenderState::DepthWrite), 0u);
    EXPECT_EQ(lines.states.at(gfx::RenderState::DepthFunc), static_cast<uint32_t>(gfx::CompareFunc::Always));
    EXPECT_EQ(lines.states.at(gfx::RenderState::BlendEnable), 1u);
    int floors = 0, walls = 0;
    for (uint32_t v = 0; v < lines.vertexCount; ++v) {
        const uint32_t colour = lines.Word(v, 3);
        floors += colour == 0xF11111FFu;
        walls += colour == 0xFFFFFFFFu;
    }
    // The 48 floor and 24 wall vertices add up to the 72 drawn, so no vertex has a third colour.
    EXPECT_EQ(floors, 4 * 2 * 6);
    EXPECT_EQ(walls, 2 * 2 * 6);

    Vector3 hit;
    // This query comes first because it sets the candidates to be drawn. It gathers just the cell
    // around (100, 100), whose two floor triangles give the six vertices.
    ASSERT_TRUE(map.IntersectRay(100, 100, 50, 100, 100, -50, hit));
    map.DebugDrawCandidates(device, true);
    ASSERT_EQ(device.draws.size(), 2u);
    const testsupport::RecordingDevice::Draw& triangles = device.draws[1];
    EXPECT_EQ(triangles.type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(triangles.vertexCount, 2 * 3u);
    EXPECT_EQ(triangles.Word(0, 3), 0xFF000000u);
    EXPECT_EQ(triangles.states.at(gfx::RenderState::DepthWrite), 1u);
    EXPECT_EQ(triangles.states.at(gfx::RenderState::DepthFunc), static_cast<uint32_t>(gfx::CompareFunc::LessEqual));
}

TEST_F(CollisionMapTest, LowWallsHaveTheirOwnColour) {
    forge::WmcDesc unit;
    unit.origin = Vector3(0, 0, -120);
    // The wall is 20 high, against 100 in the room, whose walls are drawn in white.
    forge::AddWallX(unit, 100, 0, 200, 0, 20);
    ASSERT_TRUE(Build({{"k", unit}}, "1 1 k", 1));
    testsupport::GameStateScope scope;
    scope.state.renderDebugKeys = 1;
    testsupport::RecordingDevice device;
    map.DebugDraw(device, true);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].Word(0, 3), 0xF11FF111u);
    EXPECT_EQ(device.draws[0].states.at(gfx::RenderState::DepthFunc),
              static_cast<uint32_t>(gfx::CompareFunc::LessEqual));
}

// Hostile ".lcm" files: each is the good map with one field broken; the load
// fails with a log line and no read strays outside the file.
TEST_F(CollisionMapTest, BrokenFilesAreRefusedWithALogLine) {
    ASSERT_TRUE(Build({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1));
    const std::vector<uint8_t> good = testsupport::ReadFileBytes("data/lcm/level.lcm");
    const size_t groups = 576 + 128;
    const size_t cells = groups + 16;
    // Stands for the full length, so the resize below is skipped.
    constexpr size_t ALL = SIZE_MAX;
    struct Case {
        const char* what;
        size_t keep;  // bytes kept
        // Each pair is a byte offset and the word to put there. In the wrapping case the counts
        // multiply to 2^31 * 2^31 * 4 = 2^64, which is 0 in 64 bits, so a size check on the
        // wrapped product would pass.
        std::vector<std::pair<size_t, uint32_t>> patches;
        const char* log;
    };
    const Case cases[] = {
        {"empty", 0, {}, "too short"},
        {"cut in the header", 300, {}, "too short"},
        {"version 1", ALL, {{0, 1}}, "Invalid .lcm version number.\n"},
        {"version 3", ALL, {{0, 3}}, "Invalid .lcm version number.\n"},
        {"cut in the cells", cells + 20, {}, "fewer bytes"},
        {"more cells than bytes", ALL, {{556, 0x10000}}, "fewer bytes"},
        {"cell count wraps", ALL, {{556, 0x80000000}, {560, 0x80000000}, {564, 4}}, "fewer bytes"},
        {"file count beyond the data", ALL, {{568, 0x01000000}}, "fewer bytes"},
        {"cell size zero", ALL, {{540, 0}}, "cell size"},
        {"cell size not a number", ALL, {{544, 0x7FC00000}}, "cell size"},
        {"missing partition file", ALL, {{576, 0x78}}, "partition file"},
        {"partition file outside the data", ALL, {{576, 0x2F2E2E}}, "partition file"},
        {"group names no file", ALL, {{groups, 1}}, "names partition file"},
        {"cell names no group", ALL, {{cells, 1}}, "names group"},
        {"cell names a negative group", ALL, {{cells, 0xFFFFFFFE}}, "names group"},
        {"elements beyond the partition file", ALL, {{cells + 8, 0x00100000}}, "beyond"},
        {"offset beyond the partition file", ALL, {{cells + 4, 0xFFFFFFF0}}, "beyond"},
    };
    for (const Case& c : cases) {
        // Starts from the good bytes each time, so a case carries only its own damage.
        std::vector<uint8_t> bytes = good;
        if (c.keep != ALL) bytes.resize(c.keep);
        for (const auto& [offset, value] : c.patches) PutWord(bytes, offset, value);
        ASSERT_TRUE(forge::WriteFile("data/lcm/bad.lcm", bytes));
        // Created per case and after the file is written, so the expected text cannot come from an
        // earlier load.
        testsupport::LogCapture log;
        CCollisionMap bad;
        EXPECT_FALSE(bad.LoadFile("bad.lcm")) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
        // A refused file must leave the map empty and still fit to be queried, not half filled
        // with the counts read before the error.
        EXPECT_EQ(bad.GetCellCount(), 0) << c.what;
        Vector3 hit;
        EXPECT_FALSE(bad.IntersectSegment(0, 0, 0, 480, 480, 0, hit, false)) << c.what;
    }
    CCollisionMap missing;
    // LoadFile takes the bare name and looks under data/lcm; an absent file is an ordinary failure
    // that returns false.
    EXPECT_FALSE(missing.LoadFile("nothere.lcm"));
}

}  // namespace

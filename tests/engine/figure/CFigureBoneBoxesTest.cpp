/*
 * Checks the rest bounds, the sphere bounds and the exact bounds of a posed figure against boxes
 * worked out by hand. The fixture owns the box records and lends them by pointer; a test fills a
 * record, places the parts, binds the figure and then asks for bounds. UpdateSpheres gives the
 * coarse bounds and makes earlier world boxes stale, and ComputeBounds then turns the real
 * corners.
 */
#include "engine/figure/CFigureBoneBoxes.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/figure/NmFigure.h"
#include "tests/engine/figure/SkinFixture.h"

namespace {

void ExpectPoint(const float* actual, float x, float y, float z) {
    EXPECT_NEAR(actual[0], x, 1e-4f);
    EXPECT_NEAR(actual[1], y, 1e-4f);
    EXPECT_NEAR(actual[2], z, 1e-4f);
}

class CFigureBoneBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        figuretest::MakeTwoPartFigure(figure);
        records.assign(128, BoneBoxRecord{});
        // The vector has its full size before its pointer is lent and must not grow later: tests
        // write records through the same memory after this call.
        boxes.SetBoxRecords(records.data(), static_cast<int>(records.size()));
    }
    NmFigure figure;
    std::vector<BoneBoxRecord> records;
    CFigureBoneBoxes boxes;
};

TEST_F(CFigureBoneBoxesTest, FigureWithoutBoxesIsBoundedByItsPosition) {
    figure.SetPosition({3.0f, 4.0f, 5.0f});
    // Part 1 stands at x = 40, but its zeroed record is an empty box, so it must not stretch the
    // bounds.
    figuretest::PlacePart(figure.GetPart(1), 0, 40.0f, 0.0f, 0.0f);
    boxes.Bind(&figure);
    float min[3];
    float max[3];
    boxes.GetRestBounds(min, max);
    ExpectPoint(min, 3, 4, 5);
    ExpectPoint(max, 3, 4, 5);
    EXPECT_EQ(boxes.GetFootprintRadius(), 0.0f);
    boxes.UpdateSpheres();
    ExpectPoint(boxes.GetCurrentMin(), 3, 4, 5);
    ExpectPoint(boxes.GetCurrentMax(), 3, 4, 5);
    boxes.ComputeBounds();
    ExpectPoint(boxes.GetCurrentMin(), 3, 4, 5);
    ExpectPoint(boxes.GetCurrentMax(), 3, 4, 5);
}

TEST_F(CFigureBoneBoxesTest, BoxesGiveRestBoundsFootprintSpheresAndExactBounds) {
    const float low[3] = {-1.0f, -2.0f, 0.0f};
    const float high[3] = {1.0f, 2.0f, 10.0f};
    MakeBoneBox(records.data(), 1, low, high);
    figuretest::PlacePart(figure.GetPart(1), 0, 10.0f, 0.0f, 0.0f);
    boxes.Bind(&figure);
    float min[3];
    float max[3];
    boxes.GetRestBounds(min, max);
    // The origin (the figure's position) always counts.
    ExpectPoint(min, 0, -2, 0);
    // The part's offset of 10 moves the box from x -1..1 to 9..11; joined with the origin that is
    // 0..11, and half of it is the footprint 5.5.
    ExpectPoint(max, 11, 2, 10);
    EXPECT_FLOAT_EQ(boxes.GetFootprintRadius(), 5.5f);
    EXPECT_TRUE(boxes.IsEmptyBox(0));
    EXPECT_FALSE(boxes.IsEmptyBox(1));

    // A quarter turn about z: the sphere follows the centre, the exact box
    // turns with the bone.
    figuretest::PlacePart(figure.GetPart(1), 1, 10.0f, 0.0f, 0.0f);
    boxes.UpdateSpheres();
    const float r = records[1].radius;
    ExpectPoint(boxes.GetSphere(1).centre, 10, 0, 5);
    // The radius is half the box diagonal, sqrt(1 + 4 + 25) or about 5.48, so the sphere starts at
    // x = 4.52 and the origin still sets the minimum x.
    ExpectPoint(boxes.GetCurrentMin(), 0, -r, 5 - r);
    ExpectPoint(boxes.GetCurrentMax(), 10 + r, r, 5 + r);
    EXPECT_FALSE(boxes.GetWorldBox(1).computed);
    boxes.ComputeBounds();
    EXPECT_TRUE(boxes.GetWorldBox(1).computed);
    // After the turn the half widths swap: x covers 10 - 2 to 10 + 2 and y covers -1 to 1.
    ExpectPoint(boxes.GetCurrentMin(), 0, -1, 0);
    ExpectPoint(boxes.GetCurrentMax(), 12, 1, 10);
    // Corner 0 of the record in world space.
    const float* c0 = records[1].corners[0];
    ExpectPoint(boxes.GetWorldBox(1).corners[0], 10 - c0[1], c0[0], c0[2]);
    // The next pose update marks the boxes stale again.
    boxes.UpdateSpheres();
    EXPECT_FALSE(boxes.GetWorldBox(1).computed);
}

}  // namespace

#include "platform/window/Letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, ThePictureKeepsItsShapeCentredWithBarsOnTheSidesLeftOver) {
    struct Case {
        int width;
        int height;
        platform::PictureRect expected;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1280, 960, {0, 0, 1280, 960}},
        {1600, 600, {400, 0, 800, 600}},     // wider: bars left and right
        {800, 1000, {0, 200, 800, 600}},     // taller: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},  // a wide full screen
        {1000, 751, {0, 0, 1000, 750}},      // a row over stays black
        {0, 600, {0, 0, 0, 0}},
        {800, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const platform::PictureRect rect = platform::LetterboxRect(c.width, c.height);
        EXPECT_EQ(rect.x, c.expected.x) << c.width << " x " << c.height;
        EXPECT_EQ(rect.y, c.expected.y) << c.width << " x " << c.height;
        EXPECT_EQ(rect.width, c.expected.width) << c.width << " x " << c.height;
        EXPECT_EQ(rect.height, c.expected.height) << c.width << " x " << c.height;
    }
}

TEST(LetterboxTest, AnOutputPixelMapsToThePicturePixelUnderItsCentreAndTheBarsToTheEdges) {
    struct Case {
        int width;
        int height;
        int x;
        int y;
        int pictureX;
        int pictureY;
    };
    const Case cases[] = {
        {800, 600, 0, 0, 0, 0},
        {800, 600, 799, 599, 799, 599},
        {800, 600, 400, 300, 400, 300},
        {1600, 1200, 1, 1, 0, 0},        // twice the size: two output pixels a picture pixel
        {1600, 1200, 2, 3, 1, 1},
        {1600, 1200, 1599, 1199, 799, 599},
        {1600, 600, 399, 300, 0, 300},   // on the left bar: the picture's left edge
        {1600, 600, 0, 0, 0, 0},
        {1600, 600, 400, 0, 0, 0},
        {1600, 600, 1199, 599, 799, 599},
        {1600, 600, 1200, 10, 799, 10},  // on the right bar
        {800, 1000, 100, 50, 100, 0},    // above the picture
        {800, 1000, 100, 950, 100, 599}, // below it
        {400, 300, 200, 150, 401, 301},  // half the size: the centre between two pixels
        {400, 300, 399, 299, 799, 599},
        {800, 600, -5, 900, 0, 599},     // outside the window, while a button is held
        {0, 0, 10, 10, 400, 300},        // no output: the centre
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        platform::OutputToPicture(c.width, c.height, c.x, c.y, x, y);
        EXPECT_EQ(x, c.pictureX) << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
        EXPECT_EQ(y, c.pictureY) << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
    }
}

}  // namespace

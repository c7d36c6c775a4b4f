/*
 * Checks the time that pictures follow in its two modes: the platform clock, or a count of the
 * frames HeadlessPresenter shows. Switching to frames starts from the current time, and switching
 * back returns to the platform clock.
 */
#include "platform/time/PictureClock.h"

#include <gtest/gtest.h>

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/HeadlessPresenter.h"
#include "platform/gfx/Surface.h"
#include "platform/time/TestClock.h"
#include "tests/support/Surfaces.h"

namespace {

TEST(PictureClockTest, ItIsThePlatformClockUnlessKeptToTheFramesTheHeadlessPresenterShows) {
    platform::ScopedTestClock clock(5000);
    platform::gfx::DrawSystem system(nullptr);
    platform::gfx::Surface* image = testsupport::MakeSurface(system, 4, 4, platform::gfx::PixelLayout::Rgb565);
    platform::gfx::HeadlessPresenter presenter;

    EXPECT_FALSE(platform::ArePicturesKeptToFrames());
    clock->Advance(40);
    presenter.Present(*image);  // not counted while the platform clock is followed
    EXPECT_EQ(platform::PictureTimeMs(), 5040u);

    platform::KeepPicturesToFrames(true);
    EXPECT_TRUE(platform::ArePicturesKeptToFrames());
    clock->Advance(100000);  // the machine's time no longer counts
    EXPECT_EQ(platform::PictureTimeMs(), 5040u);
    for (int frame = 0; frame < 59; ++frame) presenter.Present(*image);
    // 59 * 1000 / 60 is 983.3, cut to 983. The sixtieth frame lands on exactly 1000; adding a
    // rounded 16 ms per frame would give only 960.
    EXPECT_EQ(platform::PictureTimeMs(), 5040u + 983u);  // 59 / 60 of a second
    presenter.Present(*image);
    EXPECT_EQ(platform::PictureTimeMs(), 6040u);

    platform::KeepPicturesToFrames(false);
    // The platform clock kept running meanwhile: 5000 + 40 + 100000.
    EXPECT_EQ(platform::PictureTimeMs(), 105040u);
    image->Release();
}

}  // namespace

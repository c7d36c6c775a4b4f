#include "platform/gfx/detail/SdlPresenter.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "platform/window/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace platform::gfx;

// A window of the library's dummy video driver, which keeps its pixels in
// memory, and a 5-6-5 picture of its size to show in it.
class SdlPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window_ = platform::CreateSdlWindow();
        ASSERT_TRUE(window_->Open({"Zarn 2", false}));
        presenter_ = std::make_unique<detail::SdlPresenter>(static_cast<SDL_Window*>(window_->NativeHandle()));
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
        desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.format = FormatOfLayout(PixelLayout::Rgb565);
        ASSERT_EQ(system_.CreateSurface(desc, picture_), RESULT_OK);
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) Put(x, y, static_cast<uint16_t>(x * 7 + y * 131));
        }
    }
    void TearDown() override {
        presenter_.reset();
        if (picture_ != nullptr) picture_->Release();
        if (window_) window_->Destroy();
        unsetenv("SDL_VIDEODRIVER");
    }

    void Put(uint32_t x, uint32_t y, uint16_t value) { std::memcpy(picture_->Row(y) + x * 2, &value, 2); }

    // What the window shows equals the picture, pixel by pixel.
    void ExpectShown() {
        std::vector<uint16_t> shown;
        ASSERT_TRUE(presenter_->ReadShown(shown));
        ASSERT_EQ(shown.size(), static_cast<size_t>(kWidth) * kHeight);
        uint32_t wrong = 0;
        for (uint32_t y = 0; y < kHeight; ++y) {
            wrong += std::memcmp(shown.data() + static_cast<size_t>(y) * kWidth, picture_->Row(y), kWidth * 2) != 0;
        }
        EXPECT_EQ(wrong, 0u) << "rows that differ from the picture";
    }

    static constexpr uint32_t kWidth = 800;
    static constexpr uint32_t kHeight = 600;
    DrawSystem system_{nullptr};
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<detail::SdlPresenter> presenter_;
    Surface* picture_ = nullptr;
};

TEST_F(SdlPresenterTest, SendsOnlyTheRowsThatChangedAndTheWindowShowsEachPictureWhole) {
    ASSERT_EQ(presenter_->Present(*picture_), RESULT_OK);
    EXPECT_EQ(presenter_->RowsSent(), kHeight);
    ExpectShown();

    // Nothing new to show: nothing is sent, the frame still counts.
    ASSERT_EQ(presenter_->Present(*picture_), RESULT_OK);
    EXPECT_EQ(presenter_->RowsSent(), 0u);
    EXPECT_EQ(presenter_->FrameCount(), 2u);
    ExpectShown();

    // A ring on the ground and the clock on the bar: two bands.
    for (uint32_t y = 200; y < 240; ++y) Put(300 + y % 50, y, 0xFFFF);
    Put(700, 580, 0x1234);
    ASSERT_EQ(presenter_->Present(*picture_), RESULT_OK);
    EXPECT_EQ(presenter_->RowsSent(), 41u);
    ExpectShown();

    // The first row and the last.
    Put(0, 0, 1);
    Put(kWidth - 1, kHeight - 1, 2);
    ASSERT_EQ(presenter_->Present(*picture_), RESULT_OK);
    EXPECT_EQ(presenter_->RowsSent(), 2u);
    ExpectShown();
}

}  // namespace

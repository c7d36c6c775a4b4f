/*
 * Stands in for a render device where a test needs only its list of texture formats. The
 * constructor's list comes back from EnumerateTextureFormats, and UsualTextureFormats supplies a
 * typical one. The other calls keep no state: those returning a Result report success, so code
 * under test runs on as if the device had obeyed.
 */
#pragma once

#include <vector>

#include "platform/gfx/RenderDevice.h"

namespace enginetest {

// A 3D device for the texture tests: it offers the texture formats it is
// given and accepts every other call without drawing.
class TestDevice : public platform::gfx::RenderDevice {
public:
    using Result = platform::gfx::Result;
    explicit TestDevice(std::vector<platform::gfx::PixelFormat> formats) : formats_(std::move(formats)) {}

    Result BeginScene() override { return platform::gfx::RESULT_OK; }
    Result EndScene() override { return platform::gfx::RESULT_OK; }
    Result SetRenderState(platform::gfx::RenderState, uint32_t) override { return platform::gfx::RESULT_OK; }
    // Values given to SetRenderState are not remembered, so reading a state back yields 0 whatever
    // was set. The same holds for the texture stage states.
    Result GetRenderState(platform::gfx::RenderState, uint32_t& value) const override {
        value = 0;
        return platform::gfx::RESULT_OK;
    }
    Result SetTextureStageState(uint32_t, platform::gfx::TextureStageState, uint32_t) override {
        return platform::gfx::RESULT_OK;
    }
    Result GetTextureStageState(uint32_t, platform::gfx::TextureStageState, uint32_t& value) const override {
        value = 0;
        return platform::gfx::RESULT_OK;
    }
    // The surface is neither stored nor touched, so its lifetime stays wholly with the caller.
    Result SetTexture(uint32_t, platform::gfx::Surface*) override { return platform::gfx::RESULT_OK; }
    Result SetTransform(platform::gfx::TransformKind, const platform::gfx::Matrix4x4&) override {
        return platform::gfx::RESULT_OK;
    }
    // Reports success but leaves the matrix as it was; a caller has to initialise it before
    // reading it. GetViewport treats its argument alike.
    Result GetTransform(platform::gfx::TransformKind, platform::gfx::Matrix4x4&) const override {
        return platform::gfx::RESULT_OK;
    }
    Result SetViewport(const platform::gfx::ViewportDesc&) override { return platform::gfx::RESULT_OK; }
    Result GetViewport(platform::gfx::ViewportDesc&) const override { return platform::gfx::RESULT_OK; }
    Result Clear(uint32_t, const platform::gfx::Rect*, uint32_t, uint32_t, float) override {
        return platform::gfx::RESULT_OK;
    }
    Result DrawPrimitive(platform::gfx::PrimitiveType, uint32_t, const void*, uint32_t, uint32_t) override {
        return platform::gfx::RESULT_OK;
    }
    Result DrawIndexedPrimitive(platform::gfx::PrimitiveType, uint32_t, const void*, uint32_t, const uint16_t*,
                                uint32_t, uint32_t) override {
        return platform::gfx::RESULT_OK;
    }
    // Returns a copy in the constructor's order, which matters to code that takes the first match.
    std::vector<platform::gfx::PixelFormat> EnumerateTextureFormats() const override { return formats_; }
    // There is no surface to draw on, so code run against this device must cope with null here.
    platform::gfx::Surface* RenderTarget() const override { return nullptr; }

private:
    std::vector<platform::gfx::PixelFormat> formats_;
};

// The three formats the texture manager needs, after a few it must pass by.
inline std::vector<platform::gfx::PixelFormat> UsualTextureFormats() {
    using platform::gfx::PixelLayout;
    // Has the 5-6-5 colour masks but is marked as luminance. A search that compared only bit count
    // and masks would stop at this entry instead of reaching Rgb565 further down.
    platform::gfx::PixelFormat luminance{platform::gfx::PIXEL_LUMINANCE, 16, 0xF800, 0x07E0, 0x001F, 0, 0, 0};
    return {luminance,
            platform::gfx::FormatOfLayout(PixelLayout::Argb8888),
            platform::gfx::FormatOfLayout(PixelLayout::Argb4444),
            platform::gfx::FormatOfLayout(PixelLayout::Rgb565),
            platform::gfx::FormatOfLayout(PixelLayout::Argb1555)};
}

}  // namespace enginetest

#include "platform/gfx/detail/SdlPresenter.h"

#include "platform/debug/DebugOutput.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/PixelConvert.h"

#include <SDL.h>

#include <string>

namespace platform::gfx::detail {

SdlPresenter::SdlPresenter(SDL_Window* window) : window_(window) {}

SdlPresenter::~SdlPresenter() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

bool SdlPresenter::Prepare(uint32_t width, uint32_t height) {
    if (window_ == nullptr) return false;
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) {
            if (!reported_) {
                WriteDebugOutput(std::string("SdlPresenter::Present : (ERROR) : no renderer: ") + SDL_GetError() + "\n");
                reported_ = true;
            }
            return false;
        }
    }
    if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     static_cast<int>(width), static_cast<int>(height));
        if (texture_ == nullptr) {
            if (!reported_) {
                WriteDebugOutput(std::string("SdlPresenter::Present : (ERROR) : no texture: ") + SDL_GetError() + "\n");
                reported_ = true;
            }
            return false;
        }
        textureWidth_ = width;
        textureHeight_ = height;
        SDL_RenderSetLogicalSize(renderer_, static_cast<int>(width), static_cast<int>(height));
    }
    return true;
}

Result SdlPresenter::Present(const Surface& image) {
    ++frames_;
    if (!Prepare(image.Width(), image.Height())) return RESULT_GENERIC_FAILURE;
    const PixelLayout layout = image.Layout();
    if (layout == PixelLayout::Rgb565) {
        SDL_UpdateTexture(texture_, nullptr, image.Row(0), image.Pitch());
    } else {
        const uint32_t bpp = BytesPerPixel(layout);
        converted_.resize(static_cast<size_t>(image.Width()) * image.Height());
        for (uint32_t y = 0; y < image.Height(); ++y) {
            const uint8_t* row = image.Row(y);
            for (uint32_t x = 0; x < image.Width(); ++x)
                converted_[static_cast<size_t>(y) * image.Width() + x] =
                    static_cast<uint16_t>(ArgbToRgb565(RawToArgb(ReadRaw(row + x * bpp, bpp), layout)));
        }
        SDL_UpdateTexture(texture_, nullptr, converted_.data(), static_cast<int>(image.Width() * 2));
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return RESULT_OK;
}

void SdlPresenter::SetFullScreen(bool fullScreen) {
    if (window_ != nullptr) SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace platform::gfx::detail

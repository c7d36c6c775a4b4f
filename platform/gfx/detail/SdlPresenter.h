#pragma once

#include "platform/gfx/Presenter.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform::gfx::detail {

// Shows frames in an SDL window: the image is copied into a streaming
// texture of its own size in 5-6-5 and scaled to the window keeping its
// shape (black bars where the window is wider or taller).
class SdlPresenter : public Presenter {
public:
    // The window stays the window module's; the presenter owns its renderer
    // and texture.
    explicit SdlPresenter(SDL_Window* window);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    Result Present(const Surface& image) override;
    void SetFullScreen(bool fullScreen) override;
    uint32_t FrameCount() const override { return frames_; }

private:
    bool Prepare(uint32_t width, uint32_t height);

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t textureWidth_ = 0;
    uint32_t textureHeight_ = 0;
    uint32_t frames_ = 0;
    bool reported_ = false;
    std::vector<uint16_t> converted_;
};

}  // namespace platform::gfx::detail

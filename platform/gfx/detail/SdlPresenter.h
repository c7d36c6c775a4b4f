#pragma once

#include "platform/gfx/Presenter.h"
#include "platform/gfx/detail/ChangedRows.h"
#include "platform/window/Letterbox.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace platform::gfx::detail {

// Shows frames in an SDL window: the image is copied into a streaming
// texture of its own size in 5-6-5 and scaled to the window keeping its
// shape (black bars where the window is wider or taller). Only what changed
// since the last frame is sent: nothing for the same picture again, and the
// changed rows alone where the window keeps its pixels and shows the picture
// at its own size; the whole picture again once the window was uncovered.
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
    // Rows of the picture the last frame sent to the window (tests).
    uint32_t RowsSent() const { return rowsSent_; }
    // Reads what the window shows where the picture stands, in 5-6-5, row
    // by row (tests); false when it cannot be read.
    bool ReadShown(std::vector<uint16_t>& pixels);

private:
    bool Prepare(uint32_t width, uint32_t height);
    // Notes that the window showed again (uncovered, restored).
    static int WatchWindow(void* presenter, SDL_Event* event);

    SDL_Window* window_;
    uint32_t windowId_ = 0;  // the window's events are told by it, also after the window is gone
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t textureWidth_ = 0;
    uint32_t textureHeight_ = 0;
    uint32_t frames_ = 0;
    bool reported_ = false;
    std::vector<uint16_t> converted_;
    bool software_ = false;  // the library's software renderer
    PictureRect place_{};
    std::atomic<bool> exposed_{false};
    ChangedRows shown_;
    uint32_t rowsSent_ = 0;
};

}  // namespace platform::gfx::detail

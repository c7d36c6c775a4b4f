#include "platform/gfx/detail/SdlPresenter.h"

#include "platform/debug/DebugOutput.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/PixelConvert.h"
#include "platform/window/Letterbox.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::gfx::detail {
namespace {

constexpr unsigned int GL_RENDERER_NAME = 0x1F01;

// Whether the renderer draws through an OpenGL driver that itself runs on
// the processor (the software rasterisers of the common Linux drivers): it
// spends more, on a pool of threads of its own, to show the picture than the
// library's own software renderer, which only copies it into the window.
bool IsProcessorOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") != 0 ||
        SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GL_RENDERER_NAME) : nullptr;
    if (name == nullptr) return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    return text.find("llvmpipe") != std::string_view::npos || text.find("softpipe") != std::string_view::npos ||
           text.find("Software Rasterizer") != std::string_view::npos;
}

// Whether the machine has a graphics card's device: a direct-rendering node
// or the device of the vendor driver that does without them. Without one any
// OpenGL driver draws on the processor, and merely starting it would leave
// its pool of threads behind for the rest of the run.
bool HasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidiactl", error);
}

// The renderer for the window: one the graphics card draws with, unless the
// machine has none or its OpenGL driver runs on the processor; otherwise the
// library's software renderer, which copies into the window's own pixels.
// Null when none opens.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = nullptr;
    if (HasGraphicsDevice()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (renderer != nullptr && IsProcessorOpenGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (renderer == nullptr) {
        // The window's pixels are the display server's shared memory, not a
        // texture of yet another OpenGL context.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info;
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        WriteLogLine(std::string("SdlPresenter : the picture is shown through the ") + info.name +
                         " renderer\n");
    }
    return renderer;
}

}  // namespace

SdlPresenter::SdlPresenter(SDL_Window* window) : window_(window) {
    if (window_ == nullptr) return;
    windowId_ = SDL_GetWindowID(window_);
    SDL_AddEventWatch(&SdlPresenter::WatchWindow, this);
}

SdlPresenter::~SdlPresenter() {
    if (window_ != nullptr) SDL_DelEventWatch(&SdlPresenter::WatchWindow, this);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

int SdlPresenter::WatchWindow(void* presenter, SDL_Event* event) {
    auto* self = static_cast<SdlPresenter*>(presenter);
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != self->windowId_) return 0;
    const uint8_t what = event->window.event;
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED) {
        self->exposed_.store(true);
    }
    return 0;
}

bool SdlPresenter::Prepare(uint32_t width, uint32_t height) {
    if (window_ == nullptr) return false;
    if (renderer_ == nullptr) {
        renderer_ = CreateRenderer(window_);
        if (renderer_ == nullptr) {
            if (!reported_) {
                WriteLogLine(std::string("SdlPresenter::Present : (ERROR) : no renderer: ") + SDL_GetError() + "\n");
                reported_ = true;
            }
            return false;
        }
        SDL_RendererInfo info;
        software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        // A window of another size than the picture shows it filtered, so
        // that no row or column of it drops out or doubles.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     static_cast<int>(width), static_cast<int>(height));
        if (texture_ == nullptr) {
            if (!reported_) {
                WriteLogLine(std::string("SdlPresenter::Present : (ERROR) : no texture: ") + SDL_GetError() + "\n");
                reported_ = true;
            }
            return false;
        }
        textureWidth_ = width;
        textureHeight_ = height;
        shown_.Forget();
    }
    return true;
}

Result SdlPresenter::Present(const Surface& image) {
    ++frames_;
    if (!Prepare(image.Width(), image.Height())) return RESULT_GENERIC_FAILURE;
    const uint8_t* rows = image.Row(0);
    size_t pitch = image.Pitch();
    const PixelLayout layout = image.Layout();
    if (layout != PixelLayout::Rgb565) {
        const uint32_t bpp = BytesPerPixel(layout);
        converted_.resize(static_cast<size_t>(image.Width()) * image.Height());
        for (uint32_t y = 0; y < image.Height(); ++y) {
            const uint8_t* row = image.Row(y);
            for (uint32_t x = 0; x < image.Width(); ++x)
                converted_[static_cast<size_t>(y) * image.Width() + x] =
                    static_cast<uint16_t>(ArgbToRgb565(RawToArgb(ReadRaw(row + x * bpp, bpp), layout)));
        }
        rows = reinterpret_cast<const uint8_t*>(converted_.data());
        pitch = static_cast<size_t>(image.Width()) * 2;
    }
    // The picture's place in the window as it is now (resized, or full
    // screen); the window maps the pointer back through the same rectangle.
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const PictureRect place = LetterboxRect(outputWidth, outputHeight);
    // Only the library's software renderer keeps the window's pixels from
    // one frame to the next, and only a picture shown at its own size maps
    // its rows to the window's one for one; anything else is sent whole.
    const bool placeMoved = place.x != place_.x || place.y != place_.y || place.width != place_.width ||
                            place.height != place_.height;
    const bool rowsMap = software_ && place.width == static_cast<int>(image.Width()) &&
                         place.height == static_cast<int>(image.Height());
    if (placeMoved || exposed_.exchange(false)) shown_.Forget();
    place_ = place;
    const std::vector<RowBand>& bands =
        shown_.Compare(rows, pitch, static_cast<size_t>(image.Width()) * 2, image.Height());
    // A picture the same as the one on screen is not sent again.
    rowsSent_ = 0;
    if (bands.empty()) return RESULT_OK;
    const bool whole = bands.size() == 1 && bands[0].top == 0 && bands[0].bottom == image.Height();
    if (whole || !rowsMap) {
        SDL_UpdateTexture(texture_, nullptr, rows, static_cast<int>(pitch));
        // Black bars where the picture leaves some of the window; a picture
        // that fills it covers every pixel, and clearing first would only be
        // undone.
        if (place.x != 0 || place.y != 0 || place.width != outputWidth || place.height != outputHeight) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        const SDL_Rect target{place.x, place.y, place.width, place.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        rowsSent_ = image.Height();
    } else {
        for (const RowBand& band : bands) {
            const int height = static_cast<int>(band.bottom - band.top);
            const SDL_Rect source{0, static_cast<int>(band.top), place.width, height};
            const SDL_Rect target{place.x, place.y + source.y, place.width, height};
            SDL_UpdateTexture(texture_, &source, rows + pitch * band.top, static_cast<int>(pitch));
            SDL_RenderCopy(renderer_, texture_, &source, &target);
            rowsSent_ += band.bottom - band.top;
        }
    }
    SDL_RenderPresent(renderer_);
    return RESULT_OK;
}

bool SdlPresenter::ReadShown(std::vector<uint16_t>& pixels) {
    if (renderer_ == nullptr || place_.width <= 0 || place_.height <= 0) return false;
    pixels.resize(static_cast<size_t>(place_.width) * static_cast<size_t>(place_.height));
    const SDL_Rect area{place_.x, place_.y, place_.width, place_.height};
    return SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB565, pixels.data(), place_.width * 2) == 0;
}

void SdlPresenter::SetFullScreen(bool fullScreen) {
    if (window_ != nullptr) SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace platform::gfx::detail

#pragma once

#include "platform/gfx/Presenter.h"

namespace platform::gfx {

// Presents nowhere: each frame is counted, nothing else.
class HeadlessPresenter : public Presenter {
public:
    Result Present(const Surface& image) override;
    void SetFullScreen(bool fullScreen) override;
    uint32_t FrameCount() const override { return frames_; }

private:
    uint32_t frames_ = 0;
};

}  // namespace platform::gfx

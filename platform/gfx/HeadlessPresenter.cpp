/*
 * Succeeds for each image without reading it, counting the frame in frames_ and through
 * CountPresentedFrame.
 */
#include "platform/gfx/HeadlessPresenter.h"

#include "platform/time/PictureClock.h"

namespace platform::gfx {

Result HeadlessPresenter::Present(const Surface&) {
    ++frames_;
    CountPresentedFrame();
    return RESULT_OK;
}

void HeadlessPresenter::SetFullScreen(bool) {}

}  // namespace platform::gfx

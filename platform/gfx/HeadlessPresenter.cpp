#include "platform/gfx/HeadlessPresenter.h"

namespace platform::gfx {

Result HeadlessPresenter::Present(const Surface&) {
    ++frames_;
    return RESULT_OK;
}

void HeadlessPresenter::SetFullScreen(bool) {}

}  // namespace platform::gfx

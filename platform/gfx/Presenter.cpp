/*
 * Chooses the presenter by the handle alone: null gives the headless one, any other value is taken
 * as an SDL_Window pointer.
 */
#include "platform/gfx/Presenter.h"

#include "platform/gfx/HeadlessPresenter.h"
#include "platform/gfx/detail/SdlPresenter.h"

namespace platform::gfx {

std::unique_ptr<Presenter> Presenter::ForWindow(void* nativeWindow) {
    if (nativeWindow == nullptr) return std::make_unique<HeadlessPresenter>();
    return std::make_unique<detail::SdlPresenter>(static_cast<SDL_Window*>(nativeWindow));
}

}  // namespace platform::gfx

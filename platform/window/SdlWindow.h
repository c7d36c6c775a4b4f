#pragma once

#include <memory>

#include "platform/window/Window.h"

namespace platform {

// A window of the SDL library (not yet opened). Its native handle is the
// library's window object, for the graphics module.
std::unique_ptr<Window> CreateSdlWindow();

}  // namespace platform

/*
 * Opening only sets the open flag, so it cannot fail.
 */
#include "platform/window/HeadlessWindow.h"

namespace platform {

bool HeadlessWindow::Open(const WindowSettings&) {
    SetOpen(true);
    return true;
}

}  // namespace platform

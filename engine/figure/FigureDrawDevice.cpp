/*
 * Holds one device pointer for the whole process, null until set; installing another simply
 * replaces it.
 */
#include "engine/figure/FigureDrawDevice.h"

namespace {

platform::gfx::RenderDevice* installedDevice = nullptr;

}  // namespace

void SetFigureDrawDevice(platform::gfx::RenderDevice* device) {
    installedDevice = device;
}

platform::gfx::RenderDevice* GetFigureDrawDevice() {
    return installedDevice;
}

/*
 * Starts a headless display and a backdrop tile streamer on its device, then publishes both
 * through the recording services.
 */
#include "tests/support/WorldDisplay.h"

#include <gtest/gtest.h>

#include "engine/display/DisplayDeviceList.h"

namespace testsupport {

WorldDisplay::WorldDisplay() {
    SetDisplayDrawSystem(&drawSystem);
    // A window with a back buffer and a depth buffer.
    EXPECT_EQ(display.Initialize(&window, nullptr, &drawSystem.Devices(0)[0].id, nullptr, 6), 0u);
    BackdropDevice device;
    device.drawSystem = display.GetDrawSystem();
    device.device = display.GetDevice();
    device.depthBuffer = display.GetDepthBuffer();
    tiles = std::make_unique<CBackdropTiles>(device, 128, 128, 800, 600, 0);
    services.display = &display;
    services.backdropTiles = tiles.get();
}

WorldDisplay::~WorldDisplay() {
    // The tiles were built on the display's device, so they go before the display releases it.
    tiles.reset();
    display.ReleaseAll();
    SetDisplayDrawSystem(nullptr);
}

}  // namespace testsupport

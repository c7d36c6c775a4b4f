#pragma once

#include <memory>

#include "engine/display/CD3DDisplay.h"
#include "engine/textures/CBackdropTiles.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/RecordingServices.h"

namespace testsupport {

// What a world needs of the system to start: an 800 x 600 headless display
// with a back buffer and a depth buffer, and the backdrop tile streamer
// drawing through it, both handed out by recording services installed for
// the object's lifetime. A step that fails is a test failure.
class WorldDisplay {
public:
    WorldDisplay();
    ~WorldDisplay();
    WorldDisplay(const WorldDisplay&) = delete;
    WorldDisplay& operator=(const WorldDisplay&) = delete;

    platform::gfx::DrawSystem drawSystem{nullptr};
    platform::HeadlessWindow window;
    CD3DDisplay display;
    std::unique_ptr<CBackdropTiles> tiles;
    RecordingServices services;
};

}  // namespace testsupport

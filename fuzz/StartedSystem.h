#pragma once

#include <cstdint>
#include <memory>

#include "core/cMessageManager.h"
#include "game/CSystem.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"

class CGame;

namespace fuzzsupport {

// The system object the games of a harness run on, started once for the
// process over the demo data folder with the demo's levels and figures: the
// string table, a headless display with the backdrop streamer, a silent
// sound system, the interface, the marker partition cache, an installed
// message queue and a test clock. Debug logging is off.
struct StartedSystem {
    platform::gfx::DrawSystem drawSystem{nullptr};
    platform::HeadlessWindow window;
    CSystem system;
    cMessageManager queue;
    std::unique_ptr<platform::ScopedTestClock> clock;
};
// Null when it could not be started.
StartedSystem* SharedStartedSystem();

// Frames of the game's hub; after each the clock goes on by the frame time
// and the system time is stamped.
void RunHubFrames(CGame& game, StartedSystem& started, int frames, uint32_t frameMs);

}  // namespace fuzzsupport

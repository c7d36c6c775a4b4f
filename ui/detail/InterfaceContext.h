#pragma once

#include <cstdint>

namespace platform::gfx {
class DrawSystem;
class RenderDevice;
class Surface;
}  // namespace platform::gfx
class cInterfaceManager;

// What the widgets read of the rest of the game: the display (through the
// system services), the interface manager, the input manager's mouse, the
// system time and the game mode. Each answers safely (null, 0, false) when the
// service is missing.
namespace ui::detail {

platform::gfx::DrawSystem* DisplayDrawSystem();
platform::gfx::Surface* DisplayBackBuffer();
platform::gfx::RenderDevice* DisplayDevice();
cInterfaceManager* SystemInterfaceManager();

int32_t MouseX();
int32_t MouseY();
// The system time in milliseconds (stamped once a frame).
uint32_t Now();
// True while the game state says play (game mode 0); false without a
// game state.
bool IsPlayMode();
// The game mode; the front-end mode without a game state.
int32_t GameMode();

// True while the play screen's in-game pop-up menu is open.
bool IsGamePopupMenuOpen();

// Posts a widget's message: sender (8, sender id), p1 and p4 as given, all
// other parameters 0, no delay. Widget messages concern this machine's
// interface only, so they never carry the network flag: the session would
// otherwise hand every code its filter lets through (a reply box's 59, an
// item menu's choice 2, a screen's own codes) to the other machines.
void PostWidgetMessage(int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1 = 0,
                       int32_t p4 = 0);

}  // namespace ui::detail

/*
 * Answers the widgets' questions about display, mouse, time and game mode by asking the global
 * services anew on each call, so no pointer is kept here that could go stale. Messages go the
 * other way, from a widget into the message queue.
 */
#include "ui/detail/InterfaceContext.h"

#include "core/GameMessageAddress.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/cWindowService.h"
#include "core/sGameState.h"
#include "ui/cInterfaceManager.h"

namespace ui::detail {

platform::gfx::DrawSystem* DisplayDrawSystem() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetDrawSystem() : nullptr;
}

platform::gfx::Surface* DisplayBackBuffer() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetBackBuffer() : nullptr;
}

platform::gfx::RenderDevice* DisplayDevice() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetRenderDevice() : nullptr;
}

cInterfaceManager* SystemInterfaceManager() { return GetInterfaceManager(); }

int32_t MouseX() { return GetInputManager().GetMouseX(); }

int32_t MouseY() { return GetInputManager().GetMouseY(); }

uint32_t Now() { return GetSystemTime(); }

int32_t GameMode() {
    const sGameState* state = GetGameState();
    // The front-end mode stands in for a missing state, so that IsPlayMode answers false then.
    return state != nullptr ? state->gameMode : GAME_MODE_FRONT_END;
}

bool IsPlayMode() { return GameMode() == GAME_MODE_PLAY; }

bool IsGamePopupMenuOpen() { return GetWindowService().IsPopupMenuOpen(); }

void PostWidgetMessage(int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1,
                       int32_t p4) {
    cMessageManager* queue = GetMessageManager();
    // Without a queue the message is dropped, and the sender is not told.
    if (queue == nullptr) return;
    // The two zeros after p1 hold the places of the parameters between p1 and p4.
    queue->PostMessage(ADDRESS_INTERFACE, senderId, recipientType, recipientId, code, p1, 0, 0, p4, 0, 0, 0, false, 0,
                       0, 0, 0, 0);
}

}  // namespace ui::detail

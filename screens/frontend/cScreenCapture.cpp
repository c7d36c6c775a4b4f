/*
 * Copies the back buffer into a system-memory surface and gives that surface to the interface
 * manager as its background. The object owns the surface, while the manager is only pointed at it,
 * so Release takes it away from the manager first.
 */
#include "screens/frontend/cScreenCapture.h"

#include "core/DebugLog.h"
#include "core/cSystemServices.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Surface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cInterfaceManager.h"

namespace gfx = platform::gfx;

namespace {

// Raised when Take succeeds and lowered when Release finds a surface, so failed takes and repeated
// releases leave it balanced.
int32_t liveCaptures = 0;

}  // namespace

cScreenCapture::~cScreenCapture() { Release(); }

int32_t cScreenCapture::GetLiveCount() { return liveCaptures; }

bool cScreenCapture::TakeWhole(const char* owner) {
    if (!Take(owner, true)) return false;
    cInterfaceManager* interface = ScreenInterface();
    // The id is read after the picture is drawn, so widgets already in it are not drawn again.
    // Take has shown the surface with limit 0; the second call passes the new limit.
    if (interface != nullptr) firstLiveId_ = interface->GetNextId();
    ShowAsBackground();
    return true;
}

bool cScreenCapture::Take(const char* owner, bool drawInterface) {
    // The old capture goes even if the new one fails, and firstLiveId_ returns to 0.
    Release();
    cSystemServices* services = GetSystemServices();
    gfx::DrawSystem* drawSystem = services != nullptr ? services->GetDrawSystem() : nullptr;
    gfx::Surface* backBuffer = services != nullptr ? services->GetBackBuffer() : nullptr;
    if (drawSystem == nullptr || backBuffer == nullptr) return false;

    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH | gfx::DESC_PIXEL_FORMAT;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY;
    desc.width = backBuffer->Width();
    desc.height = backBuffer->Height();
    desc.format = gfx::FormatOfLayout(backBuffer->Layout());
    gfx::Surface* surface = nullptr;
    if (gfx::Failed(drawSystem->CreateSurface(desc, surface)) || surface == nullptr) {
        DebugLog("%s: (ERROR) :Activate(): Couldn't create temporary offscreen buffer.\n", owner);
        return false;
    }
    cInterfaceManager* interface = ScreenInterface();
    // Drawing must come before the copy, or the widgets would be missing from the picture.
    if (drawInterface && interface != nullptr) interface->Draw();
    if (gfx::Failed(surface->Blt(nullptr, backBuffer, nullptr, gfx::BLT_WAIT, nullptr))) {
        DebugLog("%s: (ERROR) :Activate(): Couldn't blit front buffer to offscreen buffer.\n", owner);
        surface->Release();
        return false;
    }
    surface_ = surface;
    ++liveCaptures;
    ShowAsBackground();
    return true;
}

void cScreenCapture::Release() {
    if (surface_ == nullptr) return;
    if (cInterfaceManager* interface = ScreenInterface()) interface->SetOffscreenSurface(nullptr);
    surface_->Release();
    surface_ = nullptr;
    firstLiveId_ = 0;
    --liveCaptures;
}

void cScreenCapture::ShowAsBackground() const {
    if (surface_ == nullptr) return;
    if (cInterfaceManager* interface = ScreenInterface()) interface->SetOffscreenSurface(surface_, firstLiveId_);
}

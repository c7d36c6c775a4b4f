/*
 * Draws a loading picture with a progress bar and presents each step itself, without waiting for a
 * normal frame. Activate draws the picture and the empty tube into the back buffer and copies that
 * to screenCopy; every later progress call puts the copy back, draws the fill and the tube over
 * it, and presents. SetPictureName has to come before Activate, which reads the path, and
 * Deactivate gives back the picture, the textures and the copy.
 */
#include "screens/ingame/CLoadingInterface.h"

#include <algorithm>
#include <cstring>

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/cSystemServices.h"
#include "engine/display/CD3DDisplay.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Surface.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceManager.h"

namespace gfx = platform::gfx;

namespace {

// Null when the services do not exist yet or are gone, so callers test the result.
CD3DDisplay* Display() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetDisplay() : nullptr;
}

}  // namespace

CLoadingInterface::CLoadingInterface() = default;

CLoadingInterface::~CLoadingInterface() { Deactivate(); }

void CLoadingInterface::SetPictureName(std::string_view name) {
    // Clearing the whole buffer first guarantees the closing zero, since at most 255 of the 256
    // bytes are copied after it. For the same reason the name must not point into picturePath
    // itself.
    std::memset(picturePath, 0, sizeof picturePath);
    std::memcpy(picturePath, name.data(), std::min(name.size(), sizeof picturePath - 1));
}

sScreenQuad CLoadingInterface::FillQuad(float fraction) {
    sScreenQuad quad;
    quad.left = static_cast<float>(BAR_LEFT);
    quad.top = static_cast<float>(BAR_TOP);
    // The width is cut to whole pixels: a fraction of 0.5 gives 156.5, drawn as 156.
    quad.width = static_cast<float>(static_cast<int32_t>(fraction * static_cast<float>(BAR_WIDTH)));
    quad.height = static_cast<float>(BAR_HEIGHT);
    // The texture is uncovered from its right end, so its right edge travels with the tip of the
    // bar: at 0.25 the quad shows u from 0.75 to 1.0, and at 1.0 the whole texture.
    quad.u0 = 1.0f - fraction;
    quad.u1 = 1.0f;
    return quad;
}

sScreenQuad CLoadingInterface::TubeQuad() {
    sScreenQuad quad;
    quad.left = static_cast<float>(BAR_LEFT);
    quad.top = static_cast<float>(BAR_TOP);
    quad.width = static_cast<float>(BAR_WIDTH);
    quad.height = static_cast<float>(BAR_HEIGHT);
    return quad;
}

void CLoadingInterface::Activate() {
    if (cInterfaceManager* interface = WindowInterface()) {
        // A picture left by an earlier Activate is removed first, so that calling this twice does
        // not leave two widgets.
        RemoveWindowWidget(pictureId);
        pictureId = PlaceWidget(interface->AddArt(picturePath, 0, 0, 600, 800, 0x8410));
    }
    fraction = 0.0f;
    if (fillTexture == -1) fillTexture = AddQuadTexture("LoadingColor.ink");
    if (tubeTexture == -1) tubeTexture = AddQuadTexture("LoadingTube.ink");
    cSystemServices* services = GetSystemServices();
    if (cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr) {
        sound->StopAll();
        sound->UpdateAll();
    }
    // This has to run before the back buffer is copied below: the copy must hold the picture and
    // the tube without any fill, as the redraws start from it.
    Draw();
    CD3DDisplay* display = Display();
    if (display == nullptr || display->GetDrawSystem() == nullptr || display->GetBackBuffer() == nullptr) return;
    if (screenCopy != nullptr) {
        screenCopy->Release();
        screenCopy = nullptr;
    }
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY;
    desc.width = static_cast<uint32_t>(display->GetWidth());
    desc.height = static_cast<uint32_t>(display->GetHeight());
    if (gfx::Failed(display->GetDrawSystem()->CreateSurface(desc, screenCopy)) || screenCopy == nullptr) {
        // With no copy the bar still works; UpdateProgressBar then skips the restoring blit and
        // draws straight over what the back buffer holds.
        screenCopy = nullptr;
        DebugLog("CLoadingInterface::Activate() : Couldn't create temporary offscreen buffer.\n");
        return;
    }
    if (gfx::Failed(screenCopy->Blt(nullptr, display->GetBackBuffer(), nullptr, gfx::BLT_WAIT, nullptr))) {
        DebugLog("CLoadingInterface::Activate() : Couldn't blit back buffer to offscreen buffer.\n");
    }
}

void CLoadingInterface::DrawBar(bool fill) {
    gfx::RenderDevice* device = ScreenQuadDevice();
    if (device == nullptr || !BeginQuadScene(*device, true)) return;
    // The fill goes first so that the tube lies over it.
    if (fill) DrawScreenQuad(*device, QuadTexture(fillTexture), FillQuad(fraction));
    DrawScreenQuad(*device, QuadTexture(tubeTexture), TubeQuad());
    EndQuadScene(*device);
}

void CLoadingInterface::Draw() {
    cInterfaceManager* interface = WindowInterface();
    if (cInterfaceObject* picture = interface != nullptr ? interface->GetObject(pictureId) : nullptr) picture->Draw();
    DrawBar(false);
}

void CLoadingInterface::UpdateProgressBar() {
    CD3DDisplay* display = Display();
    // The blit is the last term of the condition, so it runs only when both surfaces exist, and
    // the body is reached only when it fails. The bar is drawn and presented in either case.
    if (screenCopy != nullptr && display != nullptr && display->GetBackBuffer() != nullptr &&
        gfx::Failed(display->GetBackBuffer()->Blt(nullptr, screenCopy, nullptr, gfx::BLT_WAIT, nullptr))) {
        DebugLog("CLoadingInterface::UpdateProgressBar() : Couldn't blit offscreen buffer to back buffer.\n");
    }
    DrawBar(true);
    if (display != nullptr) display->PresentFrame();
}

void CLoadingInterface::AddProgress(float step) {
    // Capped at the full bar: 0.95 plus a step of 0.1 gives 1.0.
    fraction = std::min(fraction + step, 1.0f);
    UpdateProgressBar();
}

void CLoadingInterface::AdvanceProgress(float value) {
    // With the bar at 0.6, a value of 0.4 leaves it there, and 1.3 raises it to 1.0.
    if (value > fraction) fraction = std::min(value, 1.0f);
    UpdateProgressBar();
}

void CLoadingInterface::Deactivate() {
    RemoveWindowWidget(pictureId);
    ReleaseQuadTexture(fillTexture);
    ReleaseQuadTexture(tubeTexture);
    if (screenCopy != nullptr) {
        screenCopy->Release();
        // Cleared so that a second call, such as the one from the destructor, does not release the
        // surface again.
        screenCopy = nullptr;
    }
}

#pragma once

#include <cstdint>
#include <string_view>

#include "screens/ingame/ScreenQuad.h"

namespace platform::gfx {
class Surface;
}

// The full-screen picture with a progress bar shown while the game does long
// work on its one thread (a level change, loading a saved game, the
// dialogue database). Nothing else is drawn meanwhile, so every raise of the
// bar redraws the bar over a copy of the screen and presents the frame. The
// bar is a tube texture over a fill texture whose width follows the
// fraction done; the fraction only grows.
class CLoadingInterface {
public:
    static constexpr int PATH_SIZE = 256;
    static constexpr int32_t BAR_LEFT = 246;
    static constexpr int32_t BAR_TOP = 522;
    static constexpr int32_t BAR_WIDTH = 313;
    static constexpr int32_t BAR_HEIGHT = 16;

    CLoadingInterface();
    virtual ~CLoadingInterface();
    CLoadingInterface(const CLoadingInterface&) = delete;
    CLoadingInterface& operator=(const CLoadingInterface&) = delete;

    // The picture shown behind the bar (cut to PATH_SIZE - 1 characters);
    // before Activate.
    void SetPictureName(std::string_view name);
    const char* GetPictureName() const { return picturePath; }
    // Shows the picture, takes the bar's textures, stops every sound, draws,
    // and keeps a copy of the screen for the redraws.
    void Activate();
    // Draws the picture and the empty tube; does not present.
    void Draw();
    // The copy of the screen, the fill and the tube, then the frame shown.
    void UpdateProgressBar();
    // Adds the step to the fraction (at most 1.0) and redraws.
    void AddProgress(float step);
    // Raises the fraction to the value when it is larger (at most 1.0) and
    // redraws; a smaller value redraws without moving the bar.
    virtual void AdvanceProgress(float value);
    void Deactivate();
    float GetProgress() const { return fraction; }

    // The quads of the bar at a fraction.
    static sScreenQuad FillQuad(float fraction);
    static sScreenQuad TubeQuad();

    char picturePath[PATH_SIZE] = {};
    int32_t pictureId = -1;
    int32_t spareId = -1;
    int32_t fillTexture = -1;
    int32_t tubeTexture = -1;
    platform::gfx::Surface* screenCopy = nullptr;
    float fraction = 0.0f;

private:
    // Draws the fill (when asked) and the tube in one scene.
    void DrawBar(bool fill);
};

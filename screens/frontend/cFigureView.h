#pragma once

#include <cstdint>

#include "core/math/Vector3.h"
#include "platform/gfx/RenderTypes.h"

class CLight;
class cAnimatingThing;

// Where one figure is drawn and how it is looked at: the viewport, the
// camera's view matrix and the projection (row vectors), and the point of
// the view's world that the thing's position is moved to for the draw.
struct sFigureShot {
    platform::gfx::ViewportDesc viewport;
    platform::gfx::Matrix4x4 view;
    platform::gfx::Matrix4x4 projection;
    Vector3 at;
};

// The live figures that a screen over play draws itself (the character
// sheet, the trade window): while the view is open the current world's
// scene lights only with the view's two lights, a point light and an
// ambient fill light, because the level's own lights are set aside; each
// frame the screen draws its figures between Begin and End, each through
// its own shot, with the weapon and shield models its hands hold hanging on
// the figure's bones. The figures stay where they stand in the world; only
// the draw moves them. Game thread only.
class cFigureView {
public:
    // The light kinds of the scene: a point light and an ambient light.
    static constexpr int32_t POINT_LIGHT = 1;
    static constexpr int32_t AMBIENT_LIGHT = 2;

    cFigureView() = default;
    // Closes the view.
    ~cFigureView();
    cFigureView(const cFigureView&) = delete;
    cFigureView& operator=(const cFigureView&) = delete;

    // Sets the current world scene's lights aside and adds the point light
    // (range 10000, neither flag, at (0, -180, 240)) and the fill light.
    // Nothing while open, or without a world or scene.
    void Open();
    // Removes the two lights and puts the scene's lights back; nothing when
    // the world's scene is no longer the one opened on (its lights went with
    // it).
    void Close();
    bool IsOpen() const { return pointLight_ != nullptr; }

    // The grey levels of the two lights (0 to 1, alpha 0).
    void SetLights(float point, float fill);

    // Starts a frame's figures: keeps the device's viewport and begins the
    // scene with depth tests (less or equal) and depth writes. False, and
    // nothing is drawn, without a device or a renderer.
    bool Begin();
    // Ends the scene and makes the kept viewport current again.
    void End();
    // Draws the thing's figure with its current pose through the shot: the
    // depth buffer cleared, the thing's position moved to the shot's point,
    // the point light 180 units in front of it and 240 above; a figure hidden
    // in the world is shown for the draw. A character or creature also shows
    // each equipped item of a hand on the hand's bone ("weapon", "shield" or
    // "bow"), lit by the view's lights; an item whose bone the figure lacks
    // is left out. Nothing outside Begin and End.
    void Draw(cAnimatingThing& thing, const sFigureShot& shot);

    // The bone that an equipped hand item hangs on: "weapon" for the weapon
    // hand (slot bit 0x40), else "shield" for a shield (item kind 5) in the
    // off hand (0x20), else "bow"; null for an item held in neither hand.
    static const char* HandBone(uint16_t slotMask, uint16_t kind);

    CLight* GetPointLight() const { return pointLight_; }
    CLight* GetFillLight() const { return fillLight_; }

private:
    void DrawHandItems(cAnimatingThing& thing, const Vector3& position, const Vector3& at);

    CLight* pointLight_ = nullptr;
    CLight* fillLight_ = nullptr;
    // The scene opened on, told apart by its serial; never dereferenced.
    const void* scene_ = nullptr;
    uint64_t sceneSerial_ = 0;
    bool lightsSetAside_ = false;
    bool drawing_ = false;
    platform::gfx::ViewportDesc savedViewport_;
};

#pragma once

#include <cstdint>

#include "core/math/ColorValue.h"

struct NodeListElement;

// What the skins keep in their owner from one draw to the next. The owner
// reads the translucent flag (its draw pass) and sets refreshScreenMatrix
// when its figure must be projected anew (a state change, a move).
struct FigureSkinMemo {
    // Set once a texture with an alpha channel was drawn or the owner was
    // drawn partly transparent; never cleared by the skins.
    uint8_t translucent = 0;
    // View x projection with the viewport folded in (row vectors, element
    // 4r + c), and the camera view offset at which it was made.
    float screenMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float screenViewX = 0.0f;
    float screenViewY = 0.0f;
    uint8_t refreshScreenMatrix = 1;
    // Counts the lighting calls; the single-mesh skin relights on every
    // other one.
    uint32_t lightingFrame = 0;
    // The segmented skin stores the rest footprint of its first drawn
    // segment: four corners at the lowest z.
    uint8_t footprintStored = 0;
    float footprint[4][3] = {};
};

// What a figure instance needs of the world object that owns it. The world
// objects implement it; the figure code only calls it. The defaults describe
// a plain visible figure in an empty world, tinted white.
class CFigureOwner {
public:
    virtual ~CFigureOwner();

    // Moves the owner to the figure's position (called at every pose update,
    // which is how root motion moves the owner).
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void GetPosition(float out[3]) const;

    // The renderer draws the owner in its shadow pass.
    virtual bool IsInShadowPass() const { return false; }
    // The figure was posed in this frame (its vertices must move).
    virtual bool WasPosedThisFrame() const { return true; }
    virtual bool IsOwnerVisible() const { return true; }
    virtual bool CastsShadow() const { return true; }
    // Drawn see-through where scenery hides it.
    virtual bool HasSilhouette() const { return false; }
    // 0 flat tint, 1 scene lights, 2 ambient lights only, 3 baked (segmented
    // figures; the mesh skin treats it as 2).
    virtual int GetLightingMode() const { return 0; }
    // 0..1.
    virtual float GetAlpha() const { return 1.0f; }
    virtual float GetBrightness() const { return 1.0f; }
    virtual ColorValue GetTint() const { return ColorValue{1.0f, 1.0f, 1.0f, 1.0f}; }
    // 2 player character, 4 monster.
    virtual int GetThingType() const { return 0; }
    // Named in texture-log lines.
    virtual int GetModelNumber() const { return 0; }
    virtual float GetCollisionRadius() const { return 0.0f; }
    // Height of the ground under the figure's feet.
    virtual float GetFootHeight() const { return 0.0f; }
    // In an exclusive state other than standing and walking: its screen
    // matrix is made anew at every draw.
    virtual bool IsBusy() const { return false; }
    // The lights of the owner's world (null: no world or no light list), its
    // ambient colour, and the camera's current view offset in pixels.
    virtual const NodeListElement* GetLightList() const { return nullptr; }
    virtual ColorValue GetAmbientColour() const { return ColorValue{}; }
    virtual void GetViewOffset(float& x, float& y) const;
    // The owner's own round shadow (segmented figures at the lower shadow
    // detail).
    virtual void DrawShadow() {}

    FigureSkinMemo skinMemo;
};

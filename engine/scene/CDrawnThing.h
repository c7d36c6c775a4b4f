#pragma once

#include <cstdint>

class CD3DRenderer;
class Matrix4;
class Vector3;

// Lighting modes of a drawn thing's model.
enum ThingLightingMode : int32_t {
    // Flat colour from the tint.
    LIGHTING_FLAT = 0,
    // Lit by the scene's lights, normals refreshed first.
    LIGHTING_LIT = 1,
    // Lit by the scene's lights.
    LIGHTING_AMBIENT = 2,
    // The ambient tint baked into the vertex colours.
    LIGHTING_TINT = 3,
};

// What the renderer's draw passes and the model drawing ask of a thing of
// the world they draw. The world's rendered things implement it; the engine
// only calls it, and a thing's own draw operations call back into the
// renderer. The flags named here are the thing's own: the visible flag, the
// off-screen flag of the world's screen-bounds pass, the translucent flag,
// the shadow-pass flag and the lid flag.
class CDrawnThing {
public:
    // How the passes pick a thing: figures (characters and creatures) have
    // their rings and a pass of their own, so do equipment objects; all else
    // is scenery.
    enum class DrawGroup { Scenery, Figure, Equipment };

    virtual ~CDrawnThing();

    // The next thing of the world's walk in registry order; null after the
    // last.
    virtual CDrawnThing* GetNextDrawnThing() const = 0;
    virtual DrawGroup GetDrawGroup() const = 0;
    virtual bool IsShown() const = 0;
    virtual bool IsOffScreen() const = 0;
    // Set by the model drawing once a texture of the model blends or the
    // thing's alpha is below 1; the passes then draw it among the
    // translucent things.
    virtual bool IsTranslucent() const = 0;
    virtual void MarkTranslucent() = 0;
    // Set by the model drawing once a model part named "lid..." was drawn:
    // the depth test stays on for the rest of the model.
    virtual bool IsLidDrawn() const = 0;
    virtual void MarkLidDrawn() = 0;
    // The renderer sets the flag around the thing's draw in its shadow pass.
    virtual void SetShadowPass(bool on) = 0;
    // Which model draw ran last: plain (false) or projected to the screen.
    virtual void SetScreenSpaceDraw(bool on) = 0;

    // The model of the model cache (0 none), its colouring and the number
    // the texture log names it by (its figure type, -1 none).
    virtual int32_t GetModelId() const = 0;
    // Nominally 0 .. 1; the drawing clamps it.
    virtual float GetModelAlpha() const = 0;
    virtual float GetModelBrightness() const = 0;
    virtual int32_t GetModelLightingMode() const = 0;
    virtual int32_t GetFigureTypeId() const = 0;

    virtual void GetPosition(Vector3& out) const = 0;
    // Rows: right, up and forward vectors (fourth element 0), then the
    // position with 1.
    virtual void GetPlacement(Matrix4& out) const = 0;
    // The placement through the view and projection (row vectors, into the
    // viewport's clip space), and the scroll of the view in pixels since it
    // was made.
    virtual const Matrix4& GetScreenTransform() const = 0;
    virtual int GetScreenX() const = 0;
    virtual int GetScreenY() const = 0;

    // The thing's draw, once per pass, and its selection ring under it at
    // the origin of the world transform the renderer set.
    virtual void Draw(CD3DRenderer& renderer) = 0;
    virtual void DrawIndicatorRing(CD3DRenderer& renderer) = 0;
};

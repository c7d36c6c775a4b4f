#pragma once

#include <cstdint>

#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

class CD3DRenderer;
class CWorld;
class cActorList;

// Thing types that the renderer tells apart.
enum ThingType : int32_t {
    THING_TYPE_SCENERY = 0,
    THING_TYPE_PLAYER_CHARACTER = 2,
    THING_TYPE_CREATURE = 3,
    THING_TYPE_MONSTER = 4,
    THING_TYPE_MISSILE = 5,
    THING_TYPE_EQUIPMENT = 6,
    THING_TYPE_TREASURE = 7,
    THING_TYPE_INTERACTIVE_ITEM = 8,
    // Things that only keep a model loaded (the game object's cache things).
    THING_TYPE_CACHE = 10,
};

// Lighting modes of a rendered thing's model.
enum ThingLightingMode : int32_t {
    LIGHTING_FLAT = 0,
    LIGHTING_LIT = 1,
    LIGHTING_AMBIENT = 2,
    LIGHTING_TINT = 3,
};

// A world object with a model of the model cache, a placement and the
// colouring the renderer's draw passes use. The renderer draws it through
// Draw, which calls back into the renderer for its colours, its opaque draw
// and its hidden silhouette.
class cRenderedThing {
public:
    cRenderedThing();
    virtual ~cRenderedThing();
    cRenderedThing(const cRenderedThing&) = delete;
    cRenderedThing& operator=(const cRenderedThing&) = delete;

    // The renderer's draw pass for this thing. Outside the shadow pass it
    // prepares the model's colours, sets the device's world matrix to the
    // placement and draws the model opaque, then as a hidden silhouette when
    // the silhouette flag is set or the thing is a treasure pile.
    virtual void Draw(CD3DRenderer& renderer);
    // Colours or lights the model by the lighting mode.
    virtual void PrepareColour(CD3DRenderer& renderer);
    // Writes the packed tint into every vertex of the model.
    virtual void ApplyTintToModel(CD3DRenderer& renderer);
    virtual void DrawOccluded(CD3DRenderer& renderer);
    virtual void DrawOpaque(CD3DRenderer& renderer);
    // The selection ring and the pulsing destination marker at a point;
    // drawn by the rendered-thing drawing, nothing here.
    virtual void DrawIndicatorRing(CD3DRenderer& renderer);
    virtual void DrawPulsingMarker(CD3DRenderer& renderer, const Vector3& point);

    // Names the thing, gives it its registry type and world, places it and
    // loads its model through the model cache (model id 0 when it cannot be
    // loaded; the thing then has no model). True.
    bool Create(const char* thingName, int32_t kind, const char* modelFile, CWorld* owner, const Vector3& position);

    // Per-frame update (dt in milliseconds). A plain rendered thing has
    // nothing of its own to advance yet.
    virtual void Update(float dt);
    // 1 for things that carry a figure, 0 otherwise.
    virtual int32_t HasFigure() const { return 0; }

    virtual void SetPosition(const Vector3& position);
    virtual void GetPosition(Vector3& out) const;
    // The figure's own position for things with a figure; the position
    // otherwise.
    virtual void GetVisualPosition(Vector3& out) const;
    // Rows: right, up and forward vectors, then the position.
    void GetPlacement(Matrix4& out) const;
    void SetPlacementAxes(const Vector3& right, const Vector3& up, const Vector3& forward);
    // Scroll of the view since the thing's screen transform was cached, in
    // pixels.
    int GetScreenX() const { return 0; }
    int GetScreenY() const { return 0; }

    uint32_t id = 0;
    int32_t modelId = 0;
    int32_t thingType = THING_TYPE_SCENERY;
    int32_t lightingMode = LIGHTING_LIT;
    float alpha = 1.0f;
    uint8_t visible = 1;
    float brightness = 1.0f;
    ColorValue tint{1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t silhouette = 1;
    uint32_t packedTint = 0xFFFFFFFF;
    uint8_t offScreen = 0;
    uint8_t shadowPass = 0;
    // Set by the model drawing when a texture blends or the alpha is below 1.
    uint8_t transparent = 0;
    // Set by the model drawing once a model part named "lid..." was drawn.
    uint8_t lidDrawn = 0;
    float markerOpacity = 1.0f;
    int32_t figureTypeId = -1;
    // Which draw ran last: 0 plain, 1 projected to the screen.
    uint8_t screenSpaceDraw = 0;
    // The model's transform to the screen: placement x view x projection.
    Matrix4 screenTransform;
    CWorld* world = nullptr;
    cActorList* registry = nullptr;
    cRenderedThing* next = nullptr;
    char name[32] = {};

protected:
    Matrix4 placement_;

private:
    // The model reference Create took from the model cache, given back by
    // the destructor.
    bool holdsModel_ = false;
};

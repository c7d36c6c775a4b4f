#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math/CBoundingBox.h"
#include "core/math/CRPControlObject.h"
#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "engine/scene/CDrawnThing.h"
#include "things/ThingTypes.h"

class CD3DRenderer;
class CMesh;
class CPath;
class CTextureAnimSet;
class CWorld;
class cActorList;
class cAnimatingThing;
class cFileHandle;
struct sItemRecord;

// Rows of the figure-type table's collision radius that are not radii.
constexpr float COLLISION_RADIUS_FROM_BOX = -1.0f;
constexpr float COLLISION_RADIUS_FROM_MODEL = -2.0f;

// The first class of the world-object tree that stands in a level: a point
// mass with a model of the model cache, a kind name, a thing type and id, a
// placement, a lazily rebuilt world box with its heights, a collision radius,
// a tint and lighting mode, the selection ring's set-up and an optional
// texture animation set. Every world object derives from it; the registry
// (cActorList) owns the things of a world and calls them only through the
// virtual operations declared here and in the subclasses. The renderer draws
// it as a CDrawnThing (its lighting modes, ThingLightingMode, are declared
// there).
//
// Collision shapes: a collision radius of 0 or more is an upright cylinder of
// that radius; a negative radius makes the world box the shape.
class cRenderedThing : public CRPControlObject, public CDrawnThing {
public:
    cRenderedThing();
    // Runs this class's Release whatever the dynamic class.
    ~cRenderedThing() override;
    cRenderedThing(const cRenderedThing&) = delete;
    cRenderedThing& operator=(const cRenderedThing&) = delete;

    // Per frame (dt in milliseconds): the ring pulse follows the system
    // clock, the texture animation advances, the bounds go stale. The point
    // mass is not stepped.
    void Update(float dt) override;
    // Looks the figure-type record up and creates the thing from its figure
    // file; the collision radius comes from the record (-2 computes it from
    // the model). False, radius 0, for an id the table does not hold.
    virtual bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
                       const Vector3& position);
    // Loads the model (a thing without a figure) or takes the ring and marker
    // textures (a figure-bearing thing), names and places the thing. True;
    // a model that cannot be loaded leaves the model id 0.
    virtual bool Create(const char* kindName, int32_t type, const char* modelFile, CWorld* owner,
                        const Vector3& position);
    // Gives back the model reference, frees the kind name and the texture
    // animation set. Safe to call again.
    virtual void Release();
    // Reserved; does nothing.
    virtual void Hook10(int32_t first, int32_t second);
    // Drains the thing's messages; nothing for things that take none.
    virtual void ProcessMessages();
    virtual void HideInfoBubble();

    // The renderer's draw of the thing, once per pass; the renderer sets
    // the shadow-pass flag around its shadow pass. Outside it the texture
    // animation is rebound (even while the thing is hidden). A visible thing
    // refreshes its transform caches when its placement changed, draws its
    // shadow (shadow pass: projected at shadow detail 2, a blob at 1 for
    // types 0, 2 and 4) or prepares its colours and draws its model opaque
    // (other passes) under its placement, and hands itself to the occluded
    // silhouette pass when its silhouette flag is set or it is a treasure
    // pile.
    void Draw(CD3DRenderer& renderer) override;
    // The model flattened onto the ground beside the thing, untextured.
    virtual void DrawProjectedShadow(CD3DRenderer& renderer);
    // The blob shadow: "shadow02.ink" on the model's footprint, grown by
    // 30 % of its mean half size, 2 units above the thing's foot.
    virtual void DrawShadow(CD3DRenderer& renderer);
    // Colours or lights the model by the lighting mode: flat tint (0), lit
    // with refreshed normals (1), ambient tint (3), lit (2 and any other).
    virtual void PrepareColour(CD3DRenderer& renderer);
    // Every vertex colour becomes brightness x the world's figure light x the
    // vertex's baked light, with the thing's alpha.
    virtual void ApplyTintToModel(CD3DRenderer& renderer);
    // The silhouette where scenery hides the model: only at actor detail 2
    // or for treasure piles, never while the front end runs.
    virtual void DrawOccluded(CD3DRenderer& renderer);
    virtual void DrawOpaque(CD3DRenderer& renderer);
    // The shadow vertices of BuildProjectedShadow projected on the
    // processor, without texture; triangle lists and strips are drawn,
    // ignored and texture commands skipped, any other command ends it.
    virtual void DrawUntextured(CD3DRenderer& renderer);
    // The selection ring under the thing, at the origin of the world
    // transform the renderer set: shown when its ring flag is set, or when
    // the indicators are on and it is a character, creature or monster;
    // 20 units x ring scale (x pulse scale while pulsing), in the ring
    // colour. A ring style outside 0-2 draws nothing.
    void DrawIndicatorRing(CD3DRenderer& renderer) override;
    // The pulsing destination marker at a point: "xmarker.ink" 15 to 18
    // units across as the system clock swings, the ring colour with the
    // marker opacity as alpha.
    virtual void DrawPulsingMarker(CD3DRenderer& renderer, const Vector3& point);

    // The thing's part of a saved game: nothing here, true.
    virtual bool LoadFile(cFileHandle* file, CWorld* owner);
    virtual bool SaveFile(cFileHandle* file);

    // The previous position takes the current one; the position becomes p.
    virtual void SetPosition(const Vector3& position);
    void GetPosition(Vector3& out) const override;
    // Where the thing is seen; the position here.
    virtual Vector3& GetVisualPosition(Vector3& out) const;
    // The three orientation rows: third, second and first. SetForward fills
    // the first with the world's up (0, 0, 1) and the second with the facing,
    // so the "up" vector of a rendered thing is its facing.
    virtual Vector3& GetRightVector(Vector3& out) const;
    virtual Vector3& GetUpVector(Vector3& out) const;
    virtual Vector3& GetForwardVector(Vector3& out) const;
    // SetOrientation((0, 0, 1), direction).
    virtual void SetForward(const Vector3& direction);
    // First row = a normalised, second = b normalised, third = second x
    // first.
    virtual void SetOrientation(const Vector3& first, const Vector3& second);
    // Axis-aligned corners of the world box.
    virtual void GetExtents(Vector3& minimum, Vector3& maximum);
    // The carrier of an equipment object; -1 for everything else.
    virtual int32_t GetOwnerId() const;
    virtual void SetOwnerId(int32_t id);
    // Non-zero for things that carry a figure.
    virtual int32_t HasFigure() const;
    // Stores the lighting mode (0-3) and returns it.
    virtual int32_t SetLightingMode(int32_t mode);
    virtual bool IsDown() const;
    // Doors that close their path nodes.
    virtual bool BlocksPathNodes() const;
    // The refreshed world box.
    virtual void GetBoundsCopy(CBoundingBox& out);
    // GetBoundsCopy with every face moved outward by the margin; true.
    virtual bool GetExpandedBounds(CBoundingBox& out, float margin);
    virtual bool GetBoundingBox(CBoundingBox& out);
    virtual void DebugDrawBounds(CD3DRenderer& renderer);
    // Half the larger horizontal extent of the model's own box; 0 without
    // a model.
    virtual float ComputeModelRadius();
    // Puts the texture animation's current frame on the model's animated
    // parts; true.
    virtual bool RebindTextureAnims();
    // The registry's highlight of a thing type switched on or off; each
    // class decides whether the type concerns it.
    virtual void SetHighlight(int32_t type, bool on);
    // Both this thing and the other are player characters.
    virtual bool BothPlayerCharacters(const cRenderedThing* other) const;
    virtual void InvalidateBounds();
    // Things that never block movers (items that let them pass).
    virtual bool IsNonBlocking() const;
    // The world box becomes the model's box placed by the placement matrix;
    // unchanged without a model.
    virtual void ReloadModelBounds();
    virtual float SetFacing(float angle);
    virtual float GetFacing() const;
    // At a level change the old scene deletes its lights: a thing forgets
    // the lights it made, and makes them again in the new scene. Nothing
    // here.
    virtual void ForgetSceneLights();

    // What the registry, the path tests and the world's queries ask of any
    // thing that the rules classes answer; a thing without rules answers as
    // described.
    // Hit points counted with the temporary ones; NO_HIT_POINTS (alive).
    static constexpr int32_t NO_HIT_POINTS = 0x7FFFFFFF;
    virtual int32_t GetHitPoints() const;
    // The 64-bit creature-type mask; 0.
    virtual uint64_t GetTypeMask() const;
    // The unique tag given to the thing by its marker; null.
    virtual const char* GetUniqueTag() const;
    // An interactive item that stands open; false.
    virtual bool IsOpen() const;
    // The state of an obstruction item (doors, rubble, walls); -1 for
    // everything that is no obstruction.
    virtual int32_t GetObstructionState() const;
    // An obstruction whose blocker stands in it; false.
    virtual bool IsBlockingObstruction() const;
    // An obstruction whose door flag (the look behind it) is set; false.
    virtual bool IsDoor() const;
    // An obstruction copies the ids of the two path nodes it stands between
    // into out; false, out untouched, for everything else.
    virtual bool GetObstructionPathNodes(int32_t out[2]) const;
    // A container item, whose contents stay with it; false.
    virtual bool IsContainer() const;
    // The item record of an equipment object; null.
    virtual const sItemRecord* GetEquipmentRecord() const;
    // A game effect of the type is on the thing; false.
    virtual bool HasGameEffect(int32_t effectType) const;
    // The level a character was last recorded in; -1 (none).
    virtual int32_t GetRecordedLevel() const;
    // The thing as an animating thing; null for one without a figure
    // class.
    virtual const cAnimatingThing* AsAnimating() const;
    // The rules' target (the thing the thing's action is meant for): true
    // with target set; false, target untouched, for a thing without rules.
    virtual bool GetRulesTarget(int32_t& target) const;
    // Forgets the rules' target; nothing.
    virtual void ClearRulesTarget();
    // The action the thing is about to carry out and its argument: true
    // with both set (-1: none); false, both untouched, without rules.
    virtual bool GetPendingAction(int32_t& action, int32_t& argument) const;
    // A character that leaves play at a level change hands the story items
    // it carries to the game master, so that they are not lost; nothing.
    virtual void LeaveStoryItems();

    // The pulse of rings and markers at a system time: 1.0 to 1.2, one swing
    // every 1571 ms.
    static float PulseScaleAt(uint32_t milliseconds);
    // Replaces the kind name by a copy of the text (null clears it).
    void SetKindName(const char* text);
    const char* GetKindName() const { return name.c_str(); }
    void SetThingType(int32_t type) { thingType = type; }
    // The collision radius from the figure-type record: 0 for ids of 0 or
    // below and ids not in the table; -1 (box) kept; -2 computed from the
    // model.
    void SetCollisionRadius(int32_t figureTypeId);
    void SetGroundHeight(float height) { groundHeight = height; }
    // The height of the thing's base: the ground height for player
    // characters and monsters, the carrier's for an equipment object (up the
    // chain of carriers), the position z otherwise.
    float GetFootHeight() const;
    // Refresh the bounds first.
    float GetTopHeight();
    float GetBottomHeight();
    float GetCentreHeight();
    // Rebuilds the world box and the heights when they are stale.
    void RefreshBounds();
    // Rows: right, up and forward vectors (fourth element 0), then the
    // position with 1.
    void GetPlacement(Matrix4& out) const override;
    // Scroll of the view since the thing's transforms were cached, in
    // pixels: the recorded view origin minus the world's current one,
    // truncated; 0 without world-map data.
    int GetScreenX() const override;
    int GetScreenY() const override;
    // The ring texture of the ring style, -1 for a style outside 0-2.
    int32_t GetRingTexture() const;
    // White lines joining the path's waypoints (at most 50), while the
    // render debug keys are on.
    void DebugDrawPath(CD3DRenderer& renderer, const CPath& path);
    // The transform caches: view x projection of the device, and the
    // device's world transform x that.
    void RefreshViewProjection(CD3DRenderer& renderer);
    void RefreshWorldViewProjection(CD3DRenderer& renderer);
    // The model's vertices placed and leaned onto the plane 0.5 above the
    // thing's foot into the model's shadow vertices: each vertex moves
    // toward +x and +y by 5/12 of its height above that plane.
    void BuildProjectedShadow();
    // Places the thing from a matrix laid out as GetPlacement's.
    void SetTransform(const Matrix4& m);
    // Keep and restore the lighting mode and the tint (packed, so components
    // come back rounded down to multiples of 1/255).
    void SaveTint();
    void RestoreTint();
    // A floating text 80 units above the thing, for one second, through the
    // interface manager; the first flag is false for pure white.
    void ShowFloatingText(const char* text, int32_t red, int32_t green, int32_t blue, bool flag);
    // Replaces the texture animation set by the named one; false (and none
    // kept) when it cannot be loaded.
    bool LoadTextureAnimSet(const char* setName);
    CTextureAnimSet* GetTextureAnimSet() const { return textureAnims_.get(); }
    bool AreBoundsValid() const { return boundsValid != 0; }

    // What the renderer reads and marks of the thing: the fields below, the
    // next thing of the registry chain, and the thing type as a draw group
    // (the creature types are figures).
    CDrawnThing* GetNextDrawnThing() const override { return next; }
    DrawGroup GetDrawGroup() const override;
    bool IsShown() const override { return visible != 0; }
    bool IsOffScreen() const override { return offScreen != 0; }
    bool IsTranslucent() const override { return transparent != 0; }
    void MarkTranslucent() override { transparent = 1; }
    bool IsLidDrawn() const override { return lidDrawn != 0; }
    void MarkLidDrawn() override { lidDrawn = 1; }
    void SetShadowPass(bool on) override { shadowPass = on ? 1 : 0; }
    void SetScreenSpaceDraw(bool on) override { screenSpaceDraw = on ? 1 : 0; }
    int32_t GetModelId() const override { return modelId; }
    float GetModelAlpha() const override { return alpha; }
    float GetModelBrightness() const override { return brightness; }
    int32_t GetModelLightingMode() const override { return lightingMode; }
    int32_t GetFigureTypeId() const override { return figureTypeId; }
    const Matrix4& GetScreenTransform() const override { return worldViewProjection; }

    // Overlap tests. This thing is the obstacle unless stated.
    // A cylinder is tested in the ground plane; a box thing's box grown by r
    // is tested at its centre height, whatever z is given.
    bool IntersectsSphere(float x, float y, float z, float r);
    bool OverlapsWithMargin(cRenderedThing& other, float margin);
    bool Overlaps(cRenderedThing& other);
    // This thing is the mover; the reference height h is compared with the
    // other's foot height.
    bool OverlapsInHeight(cRenderedThing& other, float h);
    // The push that moves the mover, wanting to stand at wanted, out of this
    // thing (z 0 for a cylinder); (0, 0, 0) when it is free.
    Vector3& ComputePushOut(Vector3& out, cRenderedThing& mover, const Vector3& wanted);
    // No player character, monster or creature of the main world stands in
    // this thing.
    bool IsPlacementFree();
    // The owning world's registry finds another thing in the way.
    bool IsOverlappingAny();

    // Fields, in the order of the object's record.
    ThingId id = 0;
    // The answer of HasFigure; never set in this class.
    uint32_t figureWord = 0;
    // Model-cache id; 0 = none.
    int32_t modelId = 0;
    // Key of the marker that created the thing; 0 = none.
    uint32_t handle = 0;
    // 0, 1, 2 select "circle.ink", "circle2.ink", "circle3.ink"; anything
    // else: no ring.
    int32_t ringStyle = 0;
    uint8_t ringShown = 0;
    ColorValue ringColour{1.0f, 1.0f, 1.0f, 1.0f};
    float ringScale = 1.0f;
    int32_t ringTextures[3] = {-1, -1, -1};
    uint8_t pulseOn = 0;
    // 1.0 to 1.2 while pulsing.
    float pulseScale = 1.0f;
    int32_t markerTexture = -1;
    float groundHeight = 0.0f;
    // Set by the animation update when the figure was posed this frame.
    uint8_t poseUpdated = 0;
    // Takes part in thing-to-thing collision.
    uint8_t collides = 1;
    // Negative: the box is the collision shape.
    float collisionRadius = 0.0f;
    // The position the thing was spawned at.
    Vector3 spawnPoint;
    cActorList* registry = nullptr;
    // Where the registry's grid keeps the thing (cThingGrid).
    struct sGridPlace {
        static constexpr int32_t NOT_FILED = -1;
        // The grid's list: NOT_FILED, apart, or a cell's.
        int32_t list = NOT_FILED;
        uint32_t slot = 0;
        int64_t key = 0;
        // Joined since the registry's last walk began.
        bool fresh = false;
        // Grows along the registry's chain.
        uint64_t chainOrder = 0;
    };
    sGridPlace gridPlace;
    // The id the registry's index files the thing under while it is linked.
    ThingId indexedId = 0;
    // Given by the registry when it adds the thing, from a count that never
    // goes back: an id passes to a new thing once its thing is gone, the
    // serial never does, so a holder of an id tells the thing it chose from
    // one that came later under the same id. 0 until added.
    uint64_t registrySerial = 0;
    CWorld* world = nullptr;
    // The kind name given to Create; rules actors keep their actor name here.
    std::string name;
    int32_t thingType = THING_TYPE_SCENERY;
    // Set when this machine drives the thing; always set outside network
    // games.
    uint8_t localControl = 1;
    // Carried through the actor's save record; nothing else reads them.
    float generalValue = 0.0f;
    uint8_t generalFlag = 0;
    int32_t lightingMode = LIGHTING_LIT;
    float alpha = 1.0f;
    uint8_t visible = 1;
    uint8_t castsShadow = 1;
    float brightness = 1.0f;
    ColorValue tint{1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t silhouette = 1;
    int32_t savedLightingMode = LIGHTING_LIT;
    uint32_t packedTint = 0xFFFFFFFFu;
    // The thing's box and position in screen space, written by the world's
    // visibility pass.
    CBoundingBox viewBox;
    Vector3 viewPosition;
    // Set by the world's screen-bounds pass; the renderer skips such things.
    uint8_t offScreen = 0;
    // Copied from the creating marker; nothing here reads it.
    int32_t tag = -1;
    // This machine drives the thing: 1 unless a network game runs and this
    // machine is not its server.
    uint8_t authority = 1;
    // Set from game packets; an actor with authority or this flag reports
    // its movement to the other machines.
    uint8_t remoteReport = 0;
    int32_t figureTypeId = -1;
    uint8_t shadowPass = 0;
    // Which draw ran last: 0 plain, 1 projected to the screen.
    uint8_t screenSpaceDraw = 0;
    // The transform caches of the drawing, refreshed when the placement
    // changes: the last placement drawn (placementCached is 0 until the
    // first draw), view x projection, placement x view x projection, and
    // the left and top of the world's visible map rectangle at that time.
    uint8_t placementCached = 0;
    Matrix4 cachedPlacement;
    Matrix4 viewProjection;
    Matrix4 worldViewProjection;
    float viewOriginX = 0.0f;
    float viewOriginY = 0.0f;
    // Asks the figure drawing to project the figure anew.
    int32_t figureRefresh = 1;
    // Counted up by the skinned-figure drawing.
    int32_t drawCounter = 0;
    // Set by the model and figure drawing when the thing is see-through.
    uint8_t transparent = 0;
    // The segmented-figure drawing stores the four shadow corners here.
    uint8_t useStoredShadowQuad = 0;
    // Set by the model drawing once a model part named "lid..." was drawn.
    uint8_t lidDrawn = 0;
    Vector3 storedShadowQuad[4];
    float markerOpacity = 1.0f;
    // Next thing of the registry chain.
    cRenderedThing* next = nullptr;
    uint8_t boundsValid = 0;
    CBoundingBox worldBox;
    float bottom = 0.0f;
    float top = 0.0f;
    float centre = 0.0f;
    float modelRadius = 0.0f;
    float facing = 0.0f;
    // Rules state kept on every thing and read only by the rules and the game
    // master: noticed by a monster or the game master, alerted, fading,
    // active, and two scale values.
    uint8_t noticed = 0;
    uint8_t alerted = 0;
    uint8_t fadeFlag = 0;
    uint8_t activeFlag = 0;
    float scale = 1.0f;
    float scale2 = 0.0f;

protected:
    // Tells the registry, which files things by position.
    void PositionChanged() override;

private:
    // The model of the model cache, null without one.
    CMesh* GetModel() const;
    // The blob shadow's four corners in world space, before their height is
    // set: the model's footprint grown outward, or the stored quad, or four
    // points at the origin without either.
    void ComputeShadowQuad(Vector3 (&quad)[4]) const;

    std::unique_ptr<CTextureAnimSet> textureAnims_;
};

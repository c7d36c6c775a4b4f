#pragma once

#include <cstdint>
#include <memory>

#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "engine/display/CDrawnWorld.h"
#include "world/markers/cMarkerStateStorage.h"

class CBackdropTiles;
class CCameraman;
class CCollisionMap;
class CFigureCache;
class CLevel;
class CMarkerManager;
class CPathNodeList;
class CScene;
class CWorldMapData;
class cActorList;
class cGroup;
class cRenderedThing;
struct NodeListElement;

// The playable world: the level it holds, the camera controller, the thing
// registry, the group, the figure cache, the time of day and the lighting it
// gives, and the screen matrix of the current frame. The game object makes
// two: the main world the player sees, and the cache world (the game state's
// cache-world word), which only keeps a registry of things whose figures
// stay loaded ahead of need. The renderer draws it as a CDrawnWorld. Game
// thread only.
class CWorld : public CDrawnWorld {
public:
    // Lighting modes: fading toward a spell's override colours, fading back
    // from them, following the time of day.
    enum LightingMode : int32_t { LIGHTING_OVERRIDE = 0, LIGHTING_RETURNING = 1, LIGHTING_NATURAL = 2 };
    // Hours of game time that pass per hour of free play.
    static constexpr float GAME_HOURS_PER_HOUR = 10.0f;
    // The fixed screen the edge scrolling tests the pointer against.
    static constexpr int32_t SCROLL_EDGE = 10;
    static constexpr int32_t SCREEN_WIDTH = 800;
    static constexpr int32_t SCREEN_HEIGHT = 600;
    static constexpr float SCROLL_FACTOR = 0.5f;

    // The level (not loaded), no camera controller, the clock at 12.0, both
    // light colours white (alpha 0), both override colours zero.
    CWorld();
    // Release.
    virtual ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Makes the world ready for play: the clock at 12.0 and natural light.
    // The system's display must exist. The cache world stops there; the main
    // world initialises its level's containers, takes the system's backdrop
    // streamer, makes its camera controller, empties the marker-state
    // storage and loads the rules tables unless they are loaded. False at
    // the first failure (what was made stays for Release).
    bool Init();
    // Frees what Init and play made: every thing of the registry; for the
    // main world also the group, the level, the figures, the camera
    // controller and the rules tables.
    void Release();
    // One frame of the main world, dt in milliseconds: the clock (in free
    // play), the camera, the screen matrix, the level, the things, the
    // group, the lighting, the debug time key, the things' screen places and the
    // backdrop's view.
    void Update(float dt);
    // Edge and arrow-key scrolling of the camera.
    virtual void HandleCameraKeys(float dt);
    // Takes the level scene's first camera as the camera controller's camera
    // and derives the camera frame from it.
    virtual void SetupView();
    // SetupView, then the camera's home, the level's map-view frame and the
    // backdrop's depth scale.
    void SetupCamera();

    // Changes the level: keeps the marker states of the level left, unloads
    // it (a single-player reload of the same level keeps its scene, maps and
    // camera), loads the new one, gives back its marker states, sets up the
    // camera and the backdrop at the start marker of the number, and puts
    // the camera in party framing. False (logged, the world left without a
    // level) when the level cannot be initialised or loaded.
    bool LoadLevel(int32_t id, int32_t startMarker);
    // Unloads the backdrop tiles and the level.
    void UnloadLevel();
    // The id of the loaded level, 0 when none.
    int32_t GetLevelId() const;
    void SetLevelId(int32_t id);
    // The actor starting point of the number (-1 any): its position and its
    // heading in whole degrees. False, both left as they were, when the
    // level has none.
    bool FindStartPoint(int32_t number, Vector3& position, float& degrees);
    // Stands the player characters of the registry (all but the focus
    // thing) in formation at the actor starting point of the number (-1
    // any), facing its heading; when the number is below -1 or no such point
    // exists, around the point facing 0. True.
    bool PlaceThing(int32_t startNumber, const Vector3& point);
    // Formation slots: offsets in the starting point's frame.
    static constexpr int FORMATION_SLOTS = 6;
    // Whole degrees of a starting point's heading to radians.
    static constexpr float DEGREES_TO_RADIANS = 0.01745328f;
    // A placed member runs one update of this many ms so that it stands
    // posed.
    static constexpr float PLACEMENT_UPDATE_MS = 1000.0f;
    // Slot k's offset turned by the heading (radians).
    static Vector3 FormationOffset(int slot, float heading);

    // Queries. Line of sight answers 1 when clear, 0 when blocked: from thing
    // a to thing b with both ends raised by the eye height, through the
    // level (only the level with levelOnly set) and the things in between
    // (actors only with includeActors set).
    uint8_t LineOfSight(int32_t a, int32_t b, uint8_t includeActors, float eyeHeight, uint8_t levelOnly);
    // From the thing raised by the eye height to the point raised likewise.
    uint8_t LineOfSightToPoint(int32_t id, float x, float y, float z, int32_t unused, uint8_t includeActors,
                               float eyeHeight);
    // Between two points, skipping the thing of skipId.
    uint8_t LineOfSightFromPoint(int32_t skipId, const Vector3& p, const Vector3& q, uint8_t includeActors);
    // Asks the game master to move the mover to the target (12 short of a
    // treasure pile) when a path exists; false when either is missing or no
    // path can be planned.
    bool WalkThingTo(int32_t moverId, int32_t targetId, int32_t unused);
    // The pick ray under a screen pixel: origin, then unit direction. Left
    // as given while there is no camera.
    void ScreenToRay(int32_t x, int32_t y, Vector3 ray[2]);
    // Where the pick ray meets the ground plane z = 0; (0, 0, 0) while there
    // is no camera.
    Vector3& ScreenToGround(Vector3& out, int32_t x, int32_t y);
    // The screen matrix from the camera as it stands; kept without a camera.
    void UpdateVisibleArea();
    // A world point through the screen matrix: (x, y, z, 1) times the
    // matrix, its first three components, without division by w.
    Vector3& WorldToView(const Vector3& point, Vector3& out) const;
    // A world point's painted-backdrop pixel as fractions of the map's
    // pixel width and height.
    void GetMapFraction(const Vector3& point, float& x, float& y) const;
    // View positions and boxes of the visible things; then the screen matrix
    // goes to the particle engine.
    void UpdateThingVisibility();
    // Off-screen flags of the visible things.
    void UpdateScreenBounds();
    // The head of the level scene's light list, or null without a scene.
    const NodeListElement* GetLightList() const override;

    // What the renderer's frame reads of the world: the level's world-map
    // data and backdrop, the backdrop light and screen matrix, the registry's
    // things, the group's destination markers, the path-node lists, the
    // markers near the player characters (two marker cells around each) and
    // the collision map. The things the renderer hands back are this
    // world's own rendered things.
    bool HasWorldMapData() const override;
    CBackdropTiles* GetMapBackdrop() const override;
    bool ShowsBackdrop() const override;
    ColorValue GetBackdropLight() const override { return backdropLightColour; }
    const Matrix4& GetScreenMatrix() const override { return screenMatrix; }
    CDrawnThing* GetFirstDrawnThing() override;
    void DrawDestinationMarker(CD3DRenderer& renderer, CDrawnThing& thing) override;
    const CPathNodeDisplay* GetPathNodeDisplay(int index) const override;
    void VisitDebugMarkers(const std::function<void(const sDebugMarker&)>& visit) override;
    bool HasCollisionMap() const override;
    void DrawCollisionDebug(platform::gfx::RenderDevice& device, bool candidates, bool depthTest) override;

    // Lighting. An override (set) fades both colours toward the given ones
    // at rate colour units per second (above 0 brightens, else darkens);
    // clearing it fades back to the natural colours.
    void SetLightingTarget(uint8_t override, float rate, const ColorValue& backdrop, const ColorValue& figure);
    // Once a frame from the update (dt in milliseconds).
    void UpdateLighting(float clock, float dt);
    // The natural colours for the clock (outdoors) or the level's ambient
    // colour (indoors), then the lights.
    void ApplyNaturalLighting(float clock);
    // The key light of the level scene takes the figure light with red,
    // green and blue halved, the fill light the figure light itself.
    void ApplyLights();

    // The camera controller, null before Init.
    CCameraman* GetCameraman() const { return cameraman_.get(); }
    cActorList& GetActorList() { return *actorList_; }
    const cActorList& GetActorList() const { return *actorList_; }
    cGroup& GetGroup() { return *group_; }
    // A saved game's load: a new, empty registry takes the old one's place
    // (whose things are deleted), with the level's collision map, and the
    // level's markers make their things into it.
    void ReplaceActorList();
    // A saved game's load: a new, empty group takes the old one's place.
    void ReplaceGroup();
    // The figure parts, skins and animations the world's figures share.
    CFigureCache* GetFigureCache() const { return figureCache_.get(); }
    CLevel& GetLevel() { return *level_; }
    const CLevel& GetLevel() const { return *level_; }
    // The level's objects, null while the level is not initialised.
    CScene* GetScene() const;
    CWorldMapData* GetWorldMapData() const;
    CCollisionMap* GetCollisionMap() const;
    // The level's two path-node lists (index 0 or 1; null otherwise).
    CPathNodeList* GetPathNodeList(int index) const;
    // The level's marker manager, null while the level is not initialised.
    CMarkerManager* GetMarkerManager() const;
    // The fired states of the markers of the levels the party has left, by
    // level id; saved games carry it.
    cMarkerStateStorage& GetMarkerStateStorage() { return markerStates_; }
    // The system's backdrop streamer once Init found one (not owned), null
    // before. It is asked of the system each time, so a world that outlives
    // the system's streamer reaches none.
    CBackdropTiles* GetBackdropTiles() const;

    // The first player character of the registry, null when none.
    cRenderedThing* firstCharacter = nullptr;

    // The light of the painted backdrop (its light grid reads it) and of
    // the 3D things (the scene's key and fill lights and every thing's tint
    // take it).
    ColorValue backdropLightColour;
    ColorValue figureLightColour;
    // World point to screen pixel (view, projection and viewport; row
    // vectors, translation in row 3), rebuilt each frame; the identity until
    // the world has a camera.
    Matrix4 screenMatrix;
    // Time of day in hours; the update keeps it within 0 .. 24 while it
    // advances.
    float clock = 12.0f;
    int32_t lightingMode = LIGHTING_NATURAL;
    ColorValue overrideBackdropColour;
    ColorValue overrideFigureColour;
    float fadeRate = 0.0f;

private:
    bool IsCacheWorld() const;

    std::unique_ptr<CLevel> level_;
    std::unique_ptr<CFigureCache> figureCache_;
    std::unique_ptr<cActorList> actorList_;
    std::unique_ptr<cGroup> group_;
    cMarkerStateStorage markerStates_;
    std::unique_ptr<CCameraman> cameraman_;
    // Init found the system's backdrop streamer.
    bool usesBackdropTiles_ = false;
    // Set once Init loaded (or found) the rules tables: Release frees them.
    bool holdsTables_ = false;
};

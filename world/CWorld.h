#pragma once

#include <cstdint>
#include <memory>

#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "world/markers/cMarkerStateStorage.h"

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
class Vector3;
struct NodeListElement;

// A world: its registry of things, its group, and what the renderer reads of
// its current level each frame (scene lights, world-map data, backdrop flag,
// ambient colour).
class CWorld {
public:
    CWorld();
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Prepares the world for play. No level is loaded yet, so the world
    // starts with an empty registry and level id 0. The main world (any
    // world but the game state's cache world) also loads the rules tables'
    // files unless they are loaded (LoadTableFiles); false when that fails.
    bool Init();
    // Frees what Init and the play made: every thing of the registry, and
    // for the main world the rules tables.
    void Release();
    // Per-frame update (dt in milliseconds). Without a level, a camera and
    // things that move there is nothing to advance yet.
    void Update(float dt);
    // The arrow keys scroll the camera; there is no camera without a level.
    void HandleCameraKeys(float dt);
    // The id of the loaded level, 0 when none; the level change sets it.
    int32_t GetLevelId() const { return levelId_; }
    void SetLevelId(int32_t id) { levelId_ = id; }
    // Creates the party's player characters at the level's start markers.
    // Making characters is not built yet: false, and no party is placed.
    bool PlacePartyAtStart(int32_t startMarker, float x, float y, float z, uint8_t value, bool sixMembers);
    // Places the party at the actor starting point of the number (-1: any).
    // Party placement is not built yet: false, and nothing moves.
    bool PlaceThing(int32_t startNumber, const Vector3& point);
    // The point of the ground plane z = 0 under a screen point; (0, 0, 0)
    // while the camera controller has no camera.
    Vector3& ScreenToGround(Vector3& out, int32_t x, int32_t y);
    // A world point through the screen matrix: (x, y, z, 1) times the
    // matrix, its first three components, without division by w.
    Vector3& WorldToView(const Vector3& point, Vector3& out) const;
    // Whether thing a sees thing b, both ends of the sight line raised by
    // the eye height on the third axis. The level's sight test is not built
    // yet: no thing sees another (false).
    bool LineOfSight(int32_t a, int32_t b, float unused, float eyeHeight, float segmentValue) const;
    // The world's one camera controller.
    CCameraman* GetCameraman() const { return cameraman_.get(); }
    // The first player character of the registry, null when none.
    cRenderedThing* firstCharacter = nullptr;
    bool IsInitialised() const { return initialised_; }

    cActorList& GetActorList() { return *actorList_; }
    cGroup& GetGroup() { return *group_; }
    // The figure parts, skins and animations the world's figures share.
    CFigureCache* GetFigureCache() const { return figureCache_.get(); }

    // The current level's scene (not owned), null when none.
    void SetScene(CScene* scene) { scene_ = scene; }
    CScene* GetScene() const { return scene_; }
    // The head of the current scene's light list, or null without a scene.
    const NodeListElement* GetLightList() const;

    // The current level's world-map data (not owned), null when none: the
    // renderer draws no world frame without it.
    void SetWorldMapData(CWorldMapData* data) { worldMapData_ = data; }
    CWorldMapData* GetWorldMapData() const { return worldMapData_; }

    // The current level's collision map (not owned), null when none: the
    // renderer's collision display draws it, and the registry's things
    // collide with its walls.
    void SetCollisionMap(CCollisionMap* map);
    CCollisionMap* GetCollisionMap() const { return collisionMap_; }
    // The world's level: the ground under a point.
    CLevel& GetLevel() { return *level_; }
    const CLevel& GetLevel() const { return *level_; }

    // The level's two path-node lists (index 0 or 1; null otherwise) and its
    // marker manager.
    CPathNodeList* GetPathNodeList(int index) const;
    CMarkerManager& GetMarkerManager() { return *markerManager_; }
    // The fired states of the markers of the levels the party has left, by
    // level id; saved games carry it.
    cMarkerStateStorage& GetMarkerStateStorage() { return markerStates_; }

    // The level has a pre-rendered backdrop.
    uint8_t backdropFlag = 0;
    ColorValue ambientColour{1.0f, 0.0f, 0.0f, 0.0f};
    // The light that falls on the level's things (alpha, red, green, blue);
    // a rendered thing in the ambient-tint lighting mode takes it into its
    // vertex colours. White until the world's lighting sets it.
    ColorValue figureLightColour{1.0f, 1.0f, 1.0f, 1.0f};
    // World point to screen pixel (view, projection and viewport; row
    // vectors, translation in row 3), rebuilt each frame; the identity until
    // the world sets it.
    Matrix4 screenMatrix;

private:
    bool IsCacheWorld() const;

    bool initialised_ = false;
    int32_t levelId_ = 0;
    std::unique_ptr<CFigureCache> figureCache_;
    std::unique_ptr<cActorList> actorList_;
    std::unique_ptr<cGroup> group_;
    std::unique_ptr<CLevel> level_;
    std::unique_ptr<CPathNodeList> pathNodes_[2];
    std::unique_ptr<CMarkerManager> markerManager_;
    cMarkerStateStorage markerStates_;
    std::unique_ptr<CCameraman> cameraman_;
    CScene* scene_ = nullptr;
    CWorldMapData* worldMapData_ = nullptr;
    CCollisionMap* collisionMap_ = nullptr;
};

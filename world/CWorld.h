#pragma once

#include <cstdint>
#include <memory>

#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"

class CScene;
class CWorldMapData;
class cActorList;
class cGroup;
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

    cActorList& GetActorList() { return *actorList_; }
    cGroup& GetGroup() { return *group_; }

    // The current level's scene (not owned), null when none.
    void SetScene(CScene* scene) { scene_ = scene; }
    CScene* GetScene() const { return scene_; }
    // The head of the current scene's light list, or null without a scene.
    const NodeListElement* GetLightList() const;

    // The current level's world-map data (not owned), null when none: the
    // renderer draws no world frame without it.
    void SetWorldMapData(CWorldMapData* data) { worldMapData_ = data; }
    CWorldMapData* GetWorldMapData() const { return worldMapData_; }

    // The level has a pre-rendered backdrop.
    uint8_t backdropFlag = 0;
    ColorValue ambientColour{1.0f, 0.0f, 0.0f, 0.0f};
    // World point to screen pixel (view, projection and viewport; row
    // vectors, translation in row 3), rebuilt each frame; the identity until
    // the world sets it.
    Matrix4 screenMatrix;

private:
    std::unique_ptr<cActorList> actorList_;
    std::unique_ptr<cGroup> group_;
    CScene* scene_ = nullptr;
    CWorldMapData* worldMapData_ = nullptr;
};

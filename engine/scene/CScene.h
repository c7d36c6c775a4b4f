#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/scene/NodeListElement.h"

class CCamera;
class CLight;
class CModelCache;
class CSceneNode;

// A level's scene: a tree of nodes read from a ".wsd" file, kept in four
// lists by kind (mesh nodes, cameras, lights, plain nodes). The level takes
// its camera from it and lights the world with its lights; effects add and
// remove dynamic lights at run time.
class CScene {
public:
    CScene();
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Clears the lists once and marks the scene initialised; later calls do
    // nothing.
    void Init();
    // The cache that mesh nodes load their models through (not owned).
    void SetModelCache(CModelCache* cache) { modelCache_ = cache; }

    // Opens the file through the data-file layer and reads it; false with a
    // debug-log line on any failure (nodes read so far stay in the scene).
    bool LoadWSD(const char* fileName);
    // Reads a scene file's bytes.
    bool ReadWSD(std::span<const uint8_t> bytes);

    // Deletes every node and list element; every field is cleared, the
    // initialised flag too.
    void Clear();

    // The n-th node (from 0) of a kind's list, or null.
    CSceneNode* GetNodeByKind(uint32_t kind, int n) const;
    // The first node of the kind's list whose owner id equals the id; kinds
    // above 3 give null.
    CSceneNode* FindNode(uint32_t kind, int32_t ownerId) const;
    int GetLightCount() const;
    // Whether the light is in the light list or among the lights set aside.
    bool HoldsLight(const CLight* light) const;
    // The head of the light list, or null.
    const NodeListElement* GetLightList() const { return heads_[LIST_LIGHTS].get(); }
    CSceneNode* GetRoot() const { return root_; }
    bool IsInitialised() const { return initialised_; }
    // A number no other scene of the process had: a scene made where a
    // deleted one stood is still told apart from it.
    uint64_t GetSerial() const { return serial_; }

    // A new point light (kind 1) in state 1, named "Light01", id 212128,
    // parented to the root without entering its child list, appended to the
    // light list.
    CLight* AddDynamicLight();
    // Removes and deletes a light of the light list (or of the lights set
    // aside); false when it is in neither.
    bool RemoveLight(CLight* light);
    // Sets the light list aside: until RestoreLights only the lights added
    // from now on light what is drawn (a screen that lights its figures
    // itself). False, and nothing changes, while lights are set aside
    // already.
    bool SetLightsAside();
    // Puts the lights set aside back in front of those added meanwhile.
    void RestoreLights();
    bool AreLightsSetAside() const { return lightsAside_; }
    // Every camera's distance times the factor, then its view window anew.
    void ScaleCameraDistance(float factor);
    // Updates every light in list order; elapsed time in seconds.
    void UpdateLights(float elapsedSeconds);

private:
    enum ListIndex { LIST_MESHES = 0, LIST_CAMERAS = 1, LIST_LIGHTS = 2, LIST_NODES = 3, LIST_COUNT = 4 };
    static int ListOfKind(uint32_t kind);
    void AddNode(std::unique_ptr<CSceneNode> node);
    bool LinkHierarchy();
    CSceneNode* FindRoot() const;

    CSceneNode* root_ = nullptr;
    CModelCache* modelCache_ = nullptr;
    std::unique_ptr<NodeListElement> heads_[LIST_COUNT];
    std::unique_ptr<NodeListElement> asideLights_;
    bool lightsAside_ = false;
    bool initialised_ = false;
    uint64_t serial_;
};

/*
 * Builds a scene from a node file and keeps its nodes in linked lists, one per kind, that own
 * them. LoadWSD fetches the bytes and ReadWSD turns each record into a node; once all are listed,
 * LinkHierarchy ties them into a tree by id and FindRoot picks its top. The tree links are plain
 * pointers, so a node must be detached before it is deleted on its own. SetModelCache must come
 * before a load for mesh nodes to get models, and again after Clear, which forgets the cache.
 */
#include "engine/scene/CScene.h"

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CMeshNode.h"
#include "engine/scene/CModelCache.h"
#include "engine/scene/CSceneNode.h"
#include "engine/scene/WsdLayout.h"

namespace {

// The serials handed to scenes so far.
std::atomic<uint64_t> sceneSerials{0};

constexpr int32_t DYNAMIC_LIGHT_ID = 212128;

// Reads one node record; the reader must hold WSD_NODE_RECORD_SIZE bytes.
void ReadNodeRecord(ByteReader& in, WSDFileNodeElementRecord& record) {
    const size_t start = in.Position();
    record.kind = in.U32();
    record.name = in.FixedString(WSD_NODE_NAME_SIZE);
    record.id = in.I32();
    record.parentId = in.I32();
    for (float& value : record.localMatrix) value = in.F32();
    switch (record.kind) {
    case SCENE_NODE_CAMERA:
        record.cameraWord = in.U32();
        record.fieldOfView = in.F32();
        record.distance = in.F32();
        record.nearPlane = in.F32();
        record.farPlane = in.F32();
        break;
    case SCENE_NODE_LIGHT:
        record.lightType = in.I32();
        record.range = in.F32();
        record.lightParameter = in.F32();
        record.colour = in.U32();
        record.lightFlag = in.U8();
        break;
    case SCENE_NODE_MESH:
        record.modelName = in.FixedString(WSD_MESH_MODEL_NAME_SIZE);
        for (uint8_t& value : record.meshBytes) value = in.U8();
        in.Skip(1);
        for (float& value : record.meshFloats) value = in.F32();
        for (int32_t& value : record.meshWords) value = in.I32();
        break;
    default:
        break;
    }
    // Kinds read different amounts, so this jump puts the reader at the next record whatever was
    // read.
    in.Seek(start + WSD_NODE_RECORD_SIZE);
}

}  // namespace

CScene::CScene() : serial_(++sceneSerials) {}

CScene::~CScene() {
    Clear();
}

void CScene::Init() {
    if (initialised_) return;
    for (auto& head : heads_) head.reset();
    asideLights_.reset();
    lightsAside_ = false;
    root_ = nullptr;
    initialised_ = true;
}

// The list number is not the kind: plain nodes are kind 0 but list 3, mesh nodes kind 3 but list
// 0. Other kinds give -1, which must not be used as an index.
int CScene::ListOfKind(uint32_t kind) {
    switch (kind) {
    case SCENE_NODE_PLAIN:
        return LIST_NODES;
    case SCENE_NODE_CAMERA:
        return LIST_CAMERAS;
    case SCENE_NODE_LIGHT:
        return LIST_LIGHTS;
    case SCENE_NODE_MESH:
        return LIST_MESHES;
    default:
        return -1;
    }
}

// Models are released before the lists go, since the nodes hold the model ids. A cache that is set
// must still exist here, also when the destructor calls this, and must be the one the nodes loaded
// from.
void CScene::Clear() {
    if (modelCache_ != nullptr) {
        // Mesh nodes took one model reference each when they were read.
        for (const NodeListElement* e = heads_[LIST_MESHES].get(); e != nullptr; e = e->next.get()) {
            if (e->node->modelId != 0) modelCache_->Release(e->node->modelId);
        }
    }
    for (auto& head : heads_) head.reset();
    asideLights_.reset();
    lightsAside_ = false;
    root_ = nullptr;
    modelCache_ = nullptr;
    initialised_ = false;
}

// Appends at the tail, so a list keeps file order and GetNodeByKind counts in it. The node's kind
// must be one of the four, as the list number is used directly as an index.
void CScene::AddNode(std::unique_ptr<CSceneNode> node) {
    const int list = ListOfKind(node->GetKind());
    auto element = std::make_unique<NodeListElement>();
    element->node = std::move(node);
    std::unique_ptr<NodeListElement>* link = &heads_[list];
    while (*link) link = &(*link)->next;
    *link = std::move(element);
}

bool CScene::LoadWSD(const char* fileName) {
    cFileHandle file;
    if (fileName == nullptr || file.OpenUntrusted(fileName, "rb") != 0) {
        DebugLog("Could not open WSD file.\n");
        return false;
    }
    std::string contents;
    const bool read = file.ReadRest(contents);
    file.Close();
    if (!read) {
        DebugLog("Could not open WSD file.\n");
        return false;
    }
    return ReadWSD(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()));
}

// Expects the version, the node element type, a node count, that many records of fixed size, then
// the mesh element type; nothing behind that is read. The scene should hold no nodes beforehand,
// because LinkHierarchy links every listed node and a second AddChild of one node would spoil its
// sibling chain.
bool CScene::ReadWSD(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    const uint32_t version = in.U32();
    if (!in.Ok()) {
        DebugLog("Can't read WSD Header File.\n");
        return false;
    }
    if (version != WSD_VERSION) {
        DebugLog("Invalid .wsd version number.\n");
        return false;
    }
    const uint32_t elementType = in.U32();
    if (!in.Ok()) {
        DebugLog("Can't read the file element type.\n");
        return false;
    }
    if (elementType != WSDFileElementType_Node) {
        DebugLog("Expected WSDFileElementType_Node.\n");
        return false;
    }
    const uint32_t nodeCount = in.U32();
    if (!in.Ok()) {
        DebugLog("Can't read the Number of Nodes.\n");
        return false;
    }
    for (uint32_t i = 0; i < nodeCount; ++i) {
        // ReadNodeRecord makes no length check of its own. Testing here also ends the loop with
        // the data when the count promises more records than the file holds.
        if (!in.Has(WSD_NODE_RECORD_SIZE)) {
            DebugLog("Can't read WSDFileNodeElementRecord.\n");
            return false;
        }
        WSDFileNodeElementRecord record;
        ReadNodeRecord(in, record);

        std::unique_ptr<CSceneNode> node;
        switch (record.kind) {
        case SCENE_NODE_PLAIN:
            node = std::make_unique<CSceneNode>();
            break;
        case SCENE_NODE_CAMERA: {
            auto camera = std::make_unique<CCamera>();
            camera->cameraWord = record.cameraWord;
            camera->fieldOfView = record.fieldOfView;
            camera->distance = record.distance;
            camera->UpdateProjection();
            camera->nearPlane = record.nearPlane;
            camera->farPlane = record.farPlane;
            node = std::move(camera);
            break;
        }
        case SCENE_NODE_LIGHT: {
            auto light = std::make_unique<CLight>(CLight::STATE_ON);
            light->lightType = record.lightType;
            light->range = record.range;
            light->secondParameter = record.lightParameter;
            ColorFromARGB(light->colour, record.colour);
            light->lightFlag = record.lightFlag;
            node = std::move(light);
            break;
        }
        case SCENE_NODE_MESH: {
            auto mesh = std::make_unique<CMeshNode>();
            for (int k = 0; k < 3; ++k) mesh->storedBytes[k] = record.meshBytes[k];
            for (int k = 0; k < 2; ++k) mesh->storedFloats[k] = record.meshFloats[k];
            for (int k = 0; k < 2; ++k) mesh->storedWords[k] = record.meshWords[k];
            // The reference taken here is given back in Clear. Without a name or a cache, or when
            // Load fails, modelId is 0 and the node stays in the scene without a model.
            if (!record.modelName.empty() && modelCache_ != nullptr) {
                mesh->modelId = modelCache_->Load(record.modelName.c_str(), 0);
            }
            node = std::move(mesh);
            break;
        }
        default:
            DebugLog("Can't create a scene node.\n");
            return false;
        }
        node->SetName(record.name);
        node->id = record.id;
        node->parentId = record.parentId;
        node->SetLocalMatrix(record.localMatrix);
        if (record.kind == SCENE_NODE_LIGHT) node->ownerId = -1;
        AddNode(std::move(node));
    }
    const uint32_t nextElement = in.U32();
    if (!in.Ok()) {
        DebugLog("Can't read the file element type.\n");
        return false;
    }
    if (nextElement != WSDFileElementType_Mesh) {
        DebugLog("Expected WSDFileElementType_Mesh.\n");
        return false;
    }
    // Linking waits for the last record because a parent may stand later in the file than its
    // child.
    if (!LinkHierarchy()) return false;
    root_ = FindRoot();
    if (root_ == nullptr) {
        DebugLog("Can't Find Root Node.\n");
        return false;
    }
    return true;
}

// Works in three passes: index the nodes by id and by parent id, check for cycles, then link. No
// link is made before the check has passed. A parent's children end up in the linking order, each
// kind in list order.
bool CScene::LinkHierarchy() {
    // Every node in linking order: plain nodes, mesh nodes, cameras, lights.
    std::vector<CSceneNode*> order;
    for (int list : {LIST_NODES, LIST_MESHES, LIST_CAMERAS, LIST_LIGHTS}) {
        for (const NodeListElement* e = heads_[list].get(); e != nullptr; e = e->next.get()) {
            order.push_back(e->node.get());
        }
    }
    // A node becomes the child of the first node in that order whose id is
    // its parent id; a second node of the same id gets no link, so no node
    // enters two sibling chains.
    std::unordered_map<int32_t, CSceneNode*> firstWithId;
    std::unordered_map<int32_t, std::vector<CSceneNode*>> childrenOfId;
    for (CSceneNode* node : order) firstWithId.emplace(node->id, node);
    for (CSceneNode* node : order) childrenOfId[node->parentId].push_back(node);

    // Refuse a file in which a node would be its own ancestor: the tree must
    // stay finite. Each node has at most one parent, so following parents
    // from every node finds every cycle.
    std::unordered_map<const CSceneNode*, int> mark;  // 1 on the current walk, 2 done
    for (CSceneNode* start : order) {
        std::vector<CSceneNode*> walk;
        CSceneNode* node = start;
        // The walk stops above a node whose parent id is unknown, or at a marked node. If node 1
        // names 2 as its parent and 2 names 1, it marks 1, then 2, and returns to 1 with mark 1: a
        // cycle. Mark 2 means the rest of the path was walked before without one.
        while (node != nullptr && mark[node] == 0) {
            mark[node] = 1;
            walk.push_back(node);
            auto parent = firstWithId.find(node->parentId);
            node = parent == firstWithId.end() ? nullptr : parent->second;
        }
        if (node != nullptr && mark[node] == 1) {
            DebugLog("CScene::LinkHierarchy : (ERROR) : node %d names itself or an ancestor as its parent.\n",
                     static_cast<int>(node->id));
            return false;
        }
        // Without this, a later walk that joins this path would be taken for a cycle.
        for (CSceneNode* done : walk) mark[done] = 2;
    }

    for (CSceneNode* parent : order) {
        // A later node with the same id would otherwise add the same children a second time.
        if (firstWithId[parent->id] != parent) continue;
        auto children = childrenOfId.find(parent->id);
        if (children == childrenOfId.end()) continue;
        for (CSceneNode* child : children->second) parent->AddChild(child);
    }
    return true;
}

// Needs the links made first, since the parent pointers are what it tests. It considers plain
// nodes only; when several have no parent, the first in file order wins.
CSceneNode* CScene::FindRoot() const {
    for (const NodeListElement* e = heads_[LIST_NODES].get(); e != nullptr; e = e->next.get()) {
        if (e->node->GetParent() == nullptr) return e->node.get();
    }
    return nullptr;
}

CSceneNode* CScene::GetNodeByKind(uint32_t kind, int n) const {
    const int list = ListOfKind(kind);
    if (list < 0 || n < 0) return nullptr;
    const NodeListElement* e = heads_[list].get();
    for (int i = 0; e != nullptr && i < n; ++i) e = e->next.get();
    return e != nullptr ? e->node.get() : nullptr;
}

CSceneNode* CScene::FindNode(uint32_t kind, int32_t ownerId) const {
    const int list = ListOfKind(kind);
    if (list < 0) return nullptr;
    for (const NodeListElement* e = heads_[list].get(); e != nullptr; e = e->next.get()) {
        if (e->node->ownerId == ownerId) return e->node.get();
    }
    return nullptr;
}

int CScene::GetLightCount() const {
    int count = 0;
    for (const NodeListElement* e = heads_[LIST_LIGHTS].get(); e != nullptr; e = e->next.get()) ++count;
    return count;
}

// Compares addresses and does not read the light, so null simply gives false.
bool CScene::HoldsLight(const CLight* light) const {
    for (const NodeListElement* list : {heads_[LIST_LIGHTS].get(), asideLights_.get()}) {
        for (const NodeListElement* e = list; e != nullptr; e = e->next.get()) {
            if (e->node.get() == light) return true;
        }
    }
    return false;
}

CLight* CScene::AddDynamicLight() {
    auto light = std::make_unique<CLight>(CLight::STATE_ON);
    light->SetName("Light01");
    light->id = DYNAMIC_LIGHT_ID;
    light->lightType = 1;
    // The light's world matrix is built on the root's, yet a walk over the root's children does
    // not meet the light.
    light->SetParentOnly(root_);
    CLight* result = light.get();
    AddNode(std::move(light));
    return result;
}

bool CScene::RemoveLight(CLight* light) {
    if (light == nullptr) return false;
    std::unique_ptr<NodeListElement>* link = &heads_[LIST_LIGHTS];
    while (*link && (*link)->node.get() != light) link = &(*link)->next;
    if (!*link) {
        link = &asideLights_;
        while (*link && (*link)->node.get() != light) link = &(*link)->next;
    }
    if (!*link) return false;
    // The local owner keeps the light alive until Detach has run and deletes it on return, after
    // which the caller's pointer is dead.
    std::unique_ptr<NodeListElement> element = std::move(*link);
    *link = std::move(element->next);
    // A light read from the file may be in a parent's child list or have
    // children of its own; unhook it so nothing points at it once deleted.
    element->node->Detach();
    return true;
}

bool CScene::SetLightsAside() {
    // A second move would overwrite asideLights_ and delete the lights it holds.
    if (lightsAside_) return false;
    asideLights_ = std::move(heads_[LIST_LIGHTS]);
    lightsAside_ = true;
    return true;
}

void CScene::RestoreLights() {
    if (!lightsAside_) return;
    // The tail is the first empty link, which is asideLights_ itself when every light set aside
    // was removed meanwhile. Two lights aside and one added give a list of three, the added one
    // last.
    std::unique_ptr<NodeListElement>* tail = &asideLights_;
    while (*tail) tail = &(*tail)->next;
    *tail = std::move(heads_[LIST_LIGHTS]);
    heads_[LIST_LIGHTS] = std::move(asideLights_);
    lightsAside_ = false;
}

// Factors build up: two calls with 0.5 leave a quarter of the distance.
void CScene::ScaleCameraDistance(float factor) {
    for (const NodeListElement* e = heads_[LIST_CAMERAS].get(); e != nullptr; e = e->next.get()) {
        auto* camera = static_cast<CCamera*>(e->node.get());
        camera->distance *= factor;
        camera->UpdateProjection();
    }
}

void CScene::UpdateLights(float elapsedSeconds) {
    // The next link is read after Update, so an Update must not remove its own light. Lights set
    // aside get no elapsed time.
    for (const NodeListElement* e = heads_[LIST_LIGHTS].get(); e != nullptr; e = e->next.get()) {
        e->node->Update(elapsedSeconds);
    }
}

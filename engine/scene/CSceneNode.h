#pragma once

#include <cstdint>
#include <string>

// One node of a level's scene tree: a local matrix placed under its parent.
// Matrices are 16 floats, row after row, used with row vectors (a point p
// becomes p x M; rows 0-2 are the node's axes, row 3 its position).
//
// The parent, sibling and child links do not own anything: the scene owns
// every node through its kind lists.
class CSceneNode {
public:
    CSceneNode();
    virtual ~CSceneNode();
    CSceneNode(const CSceneNode&) = delete;
    CSceneNode& operator=(const CSceneNode&) = delete;

    // 0 plain node, 1 camera, 2 light, 3 mesh node (SceneNodeKind).
    virtual uint32_t GetKind() const;
    // Elapsed time in seconds; only lights do anything.
    virtual void Update(float elapsedSeconds);

    // Copies the matrix, normalises each of the first three columns of its
    // upper 3 x 3 part (when not shorter than 1e-10) and marks the node
    // changed.
    void SetLocalMatrix(const float matrix[16]);
    const float* GetLocalMatrix() const { return localMatrix_; }
    // Moves the node: writes row 3 of the local matrix (through
    // SetLocalMatrix) and marks it changed.
    void SetPosition(float x, float y, float z);
    // The local matrix times the parent's world matrix (the local matrix alone
    // without a parent), recomputed only when the node or an ancestor changed
    // since it was last asked; clears the changed flags on the way.
    void GetWorldMatrix(float out[16]);
    // Appends the node at the end of this node's child list.
    void AddChild(CSceneNode* node);
    // Takes the node out of its parent's child list and leaves its own
    // children without a parent, so nothing points at it any more.
    void Detach();
    // True when this node's or any ancestor's changed flag is set.
    bool IsChanged() const;

    CSceneNode* GetParent() const { return parent_; }
    CSceneNode* GetFirstChild() const { return firstChild_; }
    CSceneNode* GetNextSibling() const { return nextSibling_; }
    // A parent that does not list the node as a child (dynamic lights hang
    // under the root this way).
    void SetParentOnly(CSceneNode* parent) { parent_ = parent; }

    void SetName(const std::string& name);
    const std::string& GetName() const { return name_; }

    int32_t id = 0;
    int32_t parentId = 0;
    // Mesh nodes: the model of the model cache, 0 = none.
    int32_t modelId = 0;
    // Whoever created a dynamic light; -1 for lights read from a scene file.
    int32_t ownerId = 0;

protected:
    // Replaces the local matrix as given, without normalising and without
    // marking the node changed.
    void OverwriteLocalMatrix(const float matrix[16]);

private:
    CSceneNode* parent_ = nullptr;
    CSceneNode* nextSibling_ = nullptr;
    CSceneNode* firstChild_ = nullptr;
    float localMatrix_[16];
    float worldMatrix_[16];
    bool changed_ = true;
    // Counts the recomputations of the world matrix; a child compares the
    // parent's count with the one it last built from, so a parent recomputed
    // on behalf of a sibling still makes this node rebuild.
    uint32_t worldVersion_ = 0;
    uint32_t parentVersionSeen_ = 0;
    std::string name_;
};

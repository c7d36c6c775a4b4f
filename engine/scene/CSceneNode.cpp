/*
 * Keeps a node's place in the tree and computes its world matrix on demand. SetLocalMatrix only
 * stores the matrix and sets the changed flag; GetWorldMatrix later rebuilds the stale nodes from
 * the top ancestor down to this one. Version counts pass a rebuild on to the children, even when
 * it was done for another node.
 */
#include "engine/scene/CSceneNode.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/scene/detail/SceneMatrix.h"
#include "engine/scene/WsdLayout.h"

CSceneNode::CSceneNode() {
    SetIdentityMatrix(localMatrix_);
    SetIdentityMatrix(worldMatrix_);
}

CSceneNode::~CSceneNode() = default;

uint32_t CSceneNode::GetKind() const {
    return SCENE_NODE_PLAIN;
}

void CSceneNode::Update(float) {}

void CSceneNode::SetLocalMatrix(const float matrix[16]) {
    std::memcpy(localMatrix_, matrix, sizeof(localMatrix_));
    for (int column = 0; column < 3; ++column) {
        float& a = localMatrix_[column];
        float& b = localMatrix_[column + 4];
        float& c = localMatrix_[column + 8];
        const float length = std::sqrt(a * a + b * b + c * c);
        // A near-zero column is left as it is, which avoids dividing by zero. Column (0, 3, 4) has
        // length 5 and becomes (0, 0.6, 0.8); row 3, the position, is not touched.
        if (length >= 1e-10f) {
            a /= length;
            b /= length;
            c /= length;
        }
    }
    changed_ = true;
}

void CSceneNode::SetPosition(float x, float y, float z) {
    float matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = localMatrix_[i];
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    SetLocalMatrix(matrix);
}

void CSceneNode::OverwriteLocalMatrix(const float matrix[16]) {
    std::memcpy(localMatrix_, matrix, sizeof(localMatrix_));
}

bool CSceneNode::IsChanged() const {
    for (const CSceneNode* node = this; node != nullptr; node = node->parent_) {
        if (node->changed_) return true;
    }
    return false;
}

void CSceneNode::GetWorldMatrix(float out[16]) {
    // Walk from the top ancestor down, so a deep tree needs no recursion.
    std::vector<CSceneNode*> chain;
    for (CSceneNode* node = this; node != nullptr; node = node->parent_) chain.push_back(node);
    for (size_t i = chain.size(); i-- > 0;) {
        CSceneNode* node = chain[i];
        const CSceneNode* parent = node->parent_;
        // If the parent's count is 3 and this node last saw 2, it rebuilds and raises its own
        // count, so its children follow when they are asked.
        const bool stale =
            node->changed_ || (parent != nullptr && parent->worldVersion_ != node->parentVersionSeen_);
        if (stale) {
            if (parent != nullptr) {
                MultiplySceneMatrix(node->worldMatrix_, node->localMatrix_, parent->worldMatrix_);
                node->parentVersionSeen_ = parent->worldVersion_;
            } else {
                std::memcpy(node->worldMatrix_, node->localMatrix_, sizeof(node->worldMatrix_));
            }
            node->changed_ = false;
            ++node->worldVersion_;
        }
    }
    std::memcpy(out, worldMatrix_, sizeof(worldMatrix_));
}

// The node must not be in a child list already: its sibling link is overwritten and the old chain
// is not mended.
void CSceneNode::AddChild(CSceneNode* node) {
    if (node == nullptr) return;
    node->parent_ = this;
    node->nextSibling_ = nullptr;
    if (firstChild_ == nullptr) {
        firstChild_ = node;
        return;
    }
    CSceneNode* last = firstChild_;
    while (last->nextSibling_ != nullptr) last = last->nextSibling_;
    last->nextSibling_ = node;
}

void CSceneNode::Detach() {
    if (parent_ != nullptr) {
        CSceneNode** link = &parent_->firstChild_;
        while (*link != nullptr && *link != this) link = &(*link)->nextSibling_;
        // A node given its parent by SetParentOnly is not in the list; the walk then ends at null
        // and nothing is unlinked.
        if (*link == this) *link = nextSibling_;
    }
    parent_ = nullptr;
    nextSibling_ = nullptr;
    for (CSceneNode* child = firstChild_; child != nullptr;) {
        CSceneNode* next = child->nextSibling_;
        child->parent_ = nullptr;
        child->nextSibling_ = nullptr;
        // The cached world matrix still includes the old parent. With no parent left to compare
        // counts with, only the flag forces a rebuild.
        child->changed_ = true;
        child = next;
    }
    firstChild_ = nullptr;
}

void CSceneNode::SetName(const std::string& name) {
    name_ = name.substr(0, SCENE_NODE_NAME_MAX);
}

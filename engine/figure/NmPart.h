#pragma once

#include <cstdint>
#include <memory>

#include "engine/figure/NmMatrix.h"
#include "engine/figure/NmVector3.h"

class NmAnimPair;
class NmAnimResult;

// One bone of a figure's part tree. It owns its driver (a cross-fade of clip
// players), its first child and its next sibling. After a pose update its
// matrix is the bone's world matrix (bone space to world).
class NmPart {
public:
    // No links; a restarted cross-fade as driver; identity matrix; dirty.
    explicit NmPart(uint32_t id);
    virtual ~NmPart();
    NmPart(const NmPart&) = delete;
    NmPart& operator=(const NmPart&) = delete;

    // Poses this part's next siblings, then this part and its subtree, on the
    // shared matrix stack (one push per level).
    virtual void UpdatePose();

    // Destroys the part's children and following siblings; the part stays.
    void DestroyLinked();
    NmAnimPair* GetDriver() const { return driver_.get(); }

    // Starts a clip player on the bone. A cross-fade still running becomes
    // the outgoing side of a new one instead of being cut. Null drops every
    // clip: the bone returns to rest at once.
    void PlayClip(std::unique_ptr<NmAnimResult> player);
    void SetBlendStart(float delay);
    void SetBlendTime(float time);

    // top := top x figure matrix x this part's matrix; the part's matrix
    // becomes the product. The stack is neither pushed nor popped.
    void ComposeWorldMatrix(const NmMatrix& figureMatrix);
    // False when the matrix is exactly as at the last call (and the part is
    // not dirty); otherwise remembers it and returns true.
    bool TakeMatrixChange();

    uint32_t GetId() const { return id_; }
    NmPart* GetNextSibling() const { return nextSibling_.get(); }
    NmPart* GetFirstChild() const { return firstChild_.get(); }
    void SetNextSibling(std::unique_ptr<NmPart> part) { nextSibling_ = std::move(part); }
    void SetFirstChild(std::unique_ptr<NmPart> part) { firstChild_ = std::move(part); }
    // Rest offset from the parent (parent space) and rest angles (radians).
    void SetRestTransform(const NmVector3& translation, const NmVector3& angles);
    const NmVector3& GetRestTranslation() const { return restTranslation_; }
    const NmVector3& GetRestAngles() const { return restAngles_; }
    const NmMatrix& GetMatrix() const { return matrix_; }
    NmMatrix& GetMatrix() { return matrix_; }

protected:
    // identity x translate(rest) x rotate z, y, x (rest angles) into m.
    void ApplyRestTransform(NmMatrix& m) const;

    std::unique_ptr<NmAnimPair> driver_;
    NmVector3 restTranslation_;
    NmVector3 restAngles_;
    NmMatrix matrix_;
    NmMatrix previousMatrix_;
    bool dirty_ = true;
    std::unique_ptr<NmPart> nextSibling_;
    std::unique_ptr<NmPart> firstChild_;
    uint32_t id_;
};

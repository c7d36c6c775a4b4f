#pragma once

#include <cstdint>
#include <vector>

#include "engine/figure/FigureGeometry.h"

class NmFigure;

// Every bone's box and sphere in world space. The spheres (each rest box's
// centre through the bone's world matrix, with the box's radius) give a
// cheap bounding box of the posed figure at every pose update; the exact
// world boxes are transformed on demand, one bone at a time, for line of
// sight, picking and exact bounds. Binding also gives the rest-pose bounds
// and the footprint radius that the owner uses as its collision radius.
//
// A bone whose eight rest corners are all equal has no box and never counts
// in any bounds.
class CFigureBoneBoxes {
public:
    struct Sphere {
        float centre[3] = {0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
    };
    struct WorldBox {
        // In the corner order of the rest box record.
        float corners[8][3] = {};
        bool computed = false;
    };

    // The rest boxes of the skin set, one per part index (not owned).
    void SetBoxRecords(const BoneBoxRecord* records, int count);
    // Binds the figure in its current (rest) pose: sphere radii, rest bounds
    // and footprint radius.
    void Bind(NmFigure* figure);
    // Sphere centres and the current bounds from them; marks every world box
    // stale.
    void UpdateSpheres();
    // World corners of bone n (nothing for a bone outside the figure).
    void ComputeBoneBox(int n);
    // Exact current bounds from the world boxes, computing the stale ones.
    void ComputeBounds();

    int GetBoneCount() const { return boneCount_; }
    const Sphere& GetSphere(int bone) const { return spheres_[bone]; }
    const WorldBox& GetWorldBox(int bone) const { return boxes_[bone]; }
    // True when the bone's rest corners are all equal (it has no box).
    bool IsEmptyBox(int bone) const;
    float GetFootprintRadius() const { return footprintRadius_; }
    void GetRestBounds(float min[3], float max[3]) const;
    const float* GetCurrentMin() const { return currentMin_; }
    const float* GetCurrentMax() const { return currentMax_; }

private:
    void StartBounds(float min[3], float max[3]) const;

    NmFigure* figure_ = nullptr;
    const BoneBoxRecord* records_ = nullptr;
    int recordCount_ = 0;
    int boneCount_ = 0;
    std::vector<Sphere> spheres_;
    std::vector<WorldBox> boxes_;
    float currentMin_[3] = {0.0f, 0.0f, 0.0f};
    float currentMax_[3] = {0.0f, 0.0f, 0.0f};
    float restMin_[3] = {0.0f, 0.0f, 0.0f};
    float restMax_[3] = {0.0f, 0.0f, 0.0f};
    float footprintRadius_ = 0.0f;
};

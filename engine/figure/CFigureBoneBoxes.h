#pragma once

#include <vector>

#include "engine/figure/FigureGeometry.h"

class NmFigure;

// Every bone's box and sphere in world space. This form binds the skin set's
// rest boxes to the figure and keeps each bone's sphere (the rest box's
// centre through the bone's world matrix, and its radius) current at every
// pose update; the exact world boxes and bounds come with the skins.
class CFigureBoneBoxes {
public:
    struct Sphere {
        float centre[3] = {0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
    };

    // The rest boxes of the skin set, one per part index (not owned).
    void SetBoxRecords(const BoneBoxRecord* records, int count);
    void Bind(NmFigure* figure);
    void UpdateSpheres();

    int GetBoneCount() const { return boneCount_; }
    const Sphere& GetSphere(int bone) const { return spheres_[bone]; }

private:
    NmFigure* figure_ = nullptr;
    const BoneBoxRecord* records_ = nullptr;
    int recordCount_ = 0;
    int boneCount_ = 0;
    std::vector<Sphere> spheres_;
};

/*
 * Keeps world-space spheres and boxes for a figure's bones and derives bounds from them. The box
 * records must be set before Bind, which sizes the arrays by them and measures the pose the figure
 * is in. After a pose change UpdateSpheres refreshes the cheap bounds and marks the boxes stale;
 * ComputeBounds then fills the stale boxes and overwrites the same current bounds with the exact
 * ones. The figure and the records are borrowed, so both must outlive their use here.
 */
#include "engine/figure/CFigureBoneBoxes.h"

#include "engine/figure/NmFigure.h"
#include "engine/figure/NmPart.h"

namespace {

void Grow(float min[3], float max[3], const float point[3]) {
    for (int i = 0; i < 3; ++i) {
        if (point[i] < min[i]) {
            min[i] = point[i];
        }
        if (point[i] > max[i]) {
            max[i] = point[i];
        }
    }
}

bool AllCornersEqual(const float corners[8][3]) {
    for (int c = 1; c < 8; ++c) {
        for (int i = 0; i < 3; ++i) {
            if (corners[c][i] != corners[0][i]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void CFigureBoneBoxes::SetBoxRecords(const BoneBoxRecord* records, int count) {
    records_ = records;
    recordCount_ = records != nullptr && count > 0 ? count : 0;
}

// Bounds grow from the figure's position, not from an inverted box, so they contain that point
// even when no bone has a box; min and max are then equal.
void CFigureBoneBoxes::StartBounds(float min[3], float max[3]) const {
    const NmVector3 position = figure_ != nullptr ? figure_->GetPosition() : NmVector3{};
    min[0] = max[0] = position.x;
    min[1] = max[1] = position.y;
    min[2] = max[2] = position.z;
}

bool CFigureBoneBoxes::IsEmptyBox(int bone) const {
    // The range test comes first because it guards the index into records_; a bone out of range
    // counts as empty.
    return bone < 0 || bone >= boneCount_ || AllCornersEqual(records_[bone].corners);
}

void CFigureBoneBoxes::Bind(NmFigure* figure) {
    figure_ = figure;
    boneCount_ = figure != nullptr ? figure->GetPartCount() : 0;
    // Records are indexed by part, so parts beyond the last record get no sphere and no box.
    if (boneCount_ > recordCount_) {
        boneCount_ = recordCount_;
    }
    if (boneCount_ > NmFigure::MAX_PARTS) {
        boneCount_ = NmFigure::MAX_PARTS;
    }
    spheres_.assign(static_cast<size_t>(boneCount_), Sphere());
    boxes_.assign(static_cast<size_t>(boneCount_), WorldBox());
    for (int bone = 0; bone < boneCount_; ++bone) {
        spheres_[bone].radius = records_[bone].radius;
    }
    StartBounds(restMin_, restMax_);
    for (int bone = 0; bone < boneCount_; ++bone) {
        if (IsEmptyBox(bone)) {
            continue;
        }
        const NmMatrix& matrix = figure_->GetPart(bone)->GetMatrix();
        for (const float* corner : records_[bone].corners) {
            float world[3];
            matrix.TransformPoint(corner, world);
            Grow(restMin_, restMax_, world);
        }
    }
    const float width = restMax_[0] - restMin_[0];
    const float depth = restMax_[1] - restMin_[1];
    // Half the longer side on the first two axes: a rest box 40 wide and 60 deep gives 30. The
    // third axis plays no part.
    footprintRadius_ = 0.5f * (width > depth ? width : depth);
    StartBounds(currentMin_, currentMax_);
}

void CFigureBoneBoxes::UpdateSpheres() {
    if (figure_ == nullptr) {
        return;
    }
    StartBounds(currentMin_, currentMax_);
    for (int bone = 0; bone < boneCount_; ++bone) {
        boxes_[bone].computed = false;
        Sphere& sphere = spheres_[bone];
        // The centre moves even for a bone without a box, so GetSphere stays current; only the
        // bounds skip such a bone.
        figure_->GetPart(bone)->GetMatrix().TransformPoint(records_[bone].centre, sphere.centre);
        if (IsEmptyBox(bone)) {
            continue;
        }
        const float low[3] = {sphere.centre[0] - sphere.radius, sphere.centre[1] - sphere.radius,
                              sphere.centre[2] - sphere.radius};
        const float high[3] = {sphere.centre[0] + sphere.radius, sphere.centre[1] + sphere.radius,
                               sphere.centre[2] + sphere.radius};
        Grow(currentMin_, currentMax_, low);
        Grow(currentMin_, currentMax_, high);
    }
}

void CFigureBoneBoxes::ComputeBoneBox(int n) {
    if (figure_ == nullptr || n < 0 || n >= boneCount_) {
        return;
    }
    const NmMatrix& matrix = figure_->GetPart(n)->GetMatrix();
    for (int c = 0; c < 8; ++c) {
        matrix.TransformPoint(records_[n].corners[c], boxes_[n].corners[c]);
    }
    boxes_[n].computed = true;
}

void CFigureBoneBoxes::ComputeBounds() {
    if (figure_ == nullptr) {
        return;
    }
    StartBounds(currentMin_, currentMax_);
    for (int bone = 0; bone < boneCount_; ++bone) {
        if (!boxes_[bone].computed) {
            ComputeBoneBox(bone);
        }
        // Equal rest corners pass through one matrix and stay equal, so testing the world corners
        // also skips the bones without a box.
        if (AllCornersEqual(boxes_[bone].corners)) {
            continue;
        }
        for (const float* corner : boxes_[bone].corners) {
            Grow(currentMin_, currentMax_, corner);
        }
    }
}

void CFigureBoneBoxes::GetRestBounds(float min[3], float max[3]) const {
    for (int i = 0; i < 3; ++i) {
        min[i] = restMin_[i];
        max[i] = restMax_[i];
    }
}

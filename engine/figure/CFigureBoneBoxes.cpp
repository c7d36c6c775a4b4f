#include "engine/figure/CFigureBoneBoxes.h"

#include "engine/figure/NmFigure.h"
#include "engine/figure/NmPart.h"

void CFigureBoneBoxes::SetBoxRecords(const BoneBoxRecord* records, int count) {
    records_ = records;
    recordCount_ = records != nullptr && count > 0 ? count : 0;
}

void CFigureBoneBoxes::Bind(NmFigure* figure) {
    figure_ = figure;
    boneCount_ = figure != nullptr ? figure->GetPartCount() : 0;
    if (boneCount_ > recordCount_) {
        boneCount_ = recordCount_;
    }
    spheres_.assign(static_cast<size_t>(boneCount_), Sphere());
}

void CFigureBoneBoxes::UpdateSpheres() {
    if (figure_ == nullptr) {
        return;
    }
    for (int bone = 0; bone < boneCount_; ++bone) {
        const NmPart* part = figure_->GetPart(bone);
        if (part == nullptr) {
            continue;
        }
        part->GetMatrix().TransformPoint(records_[bone].centre, spheres_[bone].centre);
        spheres_[bone].radius = records_[bone].radius;
    }
}

#include "engine/figure/TqSkinSegD3D.h"

#include "engine/figure/CFigureTextureSource.h"
#include "engine/figure/FigureGeometry.h"

TqSkinSegD3D::TqSkinSegD3D() = default;

TqSkinSegD3D::~TqSkinSegD3D() {
    for (int n = 0; n < segmentCount_; ++n) {
        if (segments_[n] == nullptr) {
            continue;
        }
        for (const SkinCommand& command : segments_[n]->commands) {
            if (command.kind == SKIN_COMMAND_TEXTURE) {
                RemoveFigureTextureRef(command.textureId);
            }
        }
    }
}

bool TqSkinSegD3D::SetSegmentGeometry(int n, const SegmentGeometry* segment) {
    if (n < 0 || n >= MAX_SEGMENTS) {
        return false;
    }
    segments_[n] = segment;
    return true;
}

void TqSkinSegD3D::SetSegmentCount(int count) {
    segmentCount_ = count < 0 ? 0 : (count > MAX_SEGMENTS ? MAX_SEGMENTS : count);
}

void TqSkinSegD3D::Draw() {}

const SegmentGeometry* TqSkinSegD3D::GetSegment(int n) const {
    return n >= 0 && n < segmentCount_ ? segments_[n] : nullptr;
}

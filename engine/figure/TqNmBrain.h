#pragma once

#include "engine/figure/NmBrain.h"

// The brain every figure gets: all motion comes from the part drivers, so
// each hook leaves the figure as it is.
class TqNmBrain : public NmBrain {
public:
    void Think() override;
    void ApplyPose() override;
    void AfterDraw() override;
    void AfterBind() override;
};

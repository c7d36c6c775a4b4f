#pragma once

#include "engine/figure/NmFigure.h"

class NmSkin;

// A figure with a skin that draws it and a brain that is told about each
// update, bind and draw. Neither is owned by the figure (the figure instance
// owns them).
class NmFigureSkin : public NmFigure {
public:
    NmFigureSkin(NmSkin* skin, NmBrain* brain);

    // With a root part and a skin: brain Think, the figure's update, brain
    // ApplyPose. Nothing otherwise.
    void Update() override;
    // Attaches the skin to the part list, then brain AfterBind; nothing
    // without a skin.
    void BindSkin() override;
    NmBrain* GetBrain() const override { return brain_; }

    // Draws the skin when there is one, then brain AfterDraw.
    void DrawSkin();

    NmSkin* GetSkin() const { return skin_; }
    void SetSkin(NmSkin* skin) { skin_ = skin; }

private:
    NmSkin* skin_;
    NmBrain* brain_;
};

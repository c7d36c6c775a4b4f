#pragma once

class NmFigureSkin;
class TqSkinMeshD3D;

// A figure's controller: the hook through which a figure could steer its own
// motion around each pose update and draw. The figure and the single-mesh
// skin are set by the figure instance and not owned.
class NmBrain {
public:
    virtual ~NmBrain();

    virtual void Think() = 0;
    virtual void ApplyPose() = 0;
    virtual void AfterDraw() = 0;
    virtual void AfterBind();

    void SetFigure(NmFigureSkin* figure) { figure_ = figure; }
    NmFigureSkin* GetFigure() const { return figure_; }
    void SetSkin(TqSkinMeshD3D* skin) { skin_ = skin; }
    TqSkinMeshD3D* GetSkin() const { return skin_; }

private:
    NmFigureSkin* figure_ = nullptr;
    TqSkinMeshD3D* skin_ = nullptr;
};

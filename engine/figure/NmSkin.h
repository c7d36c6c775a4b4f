#pragma once

class NmFigure;
class NmPart;
class CFigureOwner;

// The base of the figure skins: knows the part list of the figure it draws,
// the world object that owns the figure, and whether the figure is shown.
class NmSkin {
public:
    virtual ~NmSkin();

    // part list := the figure's part list.
    virtual void AttachFigure(NmFigure* figure);
    // Draws the figure; draws nothing while the figure is hidden.
    virtual void Draw() = 0;

    NmPart* const* GetParts() const { return parts_; }
    int GetPartCount() const { return partCount_; }
    void SetOwner(CFigureOwner* owner) { owner_ = owner; }
    CFigureOwner* GetOwner() const { return owner_; }
    // Hidden figures keep their clocks and poses; only the draw is skipped.
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }

private:
    NmPart* const* parts_ = nullptr;
    int partCount_ = 0;
    CFigureOwner* owner_ = nullptr;
    bool visible_ = true;
};

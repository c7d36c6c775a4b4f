#pragma once

// What a figure instance needs of the world object that owns it. The world
// objects implement it; the figure code only calls it.
class CFigureOwner {
public:
    virtual ~CFigureOwner();

    // Moves the owner to the figure's position (called at every pose update,
    // which is how root motion moves the owner).
    virtual void SetPosition(float x, float y, float z) = 0;
};

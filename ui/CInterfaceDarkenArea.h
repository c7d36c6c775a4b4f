#pragma once

#include <cstdint>

#include "ui/cInterfaceObject.h"

// Shades a rectangle of the screen with a translucent colour through the 3D
// device (behind pop-up boxes). It has no surface, no timed life and no
// tooltip.
class CInterfaceDarkenArea : public cInterfaceObject {
public:
    CInterfaceDarkenArea();
    ~CInterfaceDarkenArea() override;

    // Places the area over (x, y, width, height). True.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    // Blends the colour over the area clipped to the clip rectangle; nothing
    // while invisible. True.
    bool Draw() override;
    bool Update(float elapsed) override;

    // 0xAARRGGBB; the alpha is the opacity.
    void SetColour(uint32_t colour) { colour_ = colour; }
    uint32_t GetColour() const { return colour_; }

private:
    uint32_t colour_ = 0x80000000u;
};

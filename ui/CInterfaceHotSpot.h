#pragma once

#include <cstdint>

#include "ui/cInterfaceObject.h"

// An invisible clickable rectangle that posts its click message to its
// owner: on the left release after a press over it (wherever the release
// happens), or, with post on press, at once on the press (with its sound).
class CInterfaceHotSpot : public cInterfaceObject {
public:
    CInterfaceHotSpot();
    ~CInterfaceHotSpot() override;

    bool Update(float elapsed) override;
    int32_t SetMouseState(int32_t event) override { return ClickableSetMouseState(event); }

    void SetPostOnPress(bool postOnPress) { postOnPress_ = postOnPress ? 1 : 0; }

private:
    uint8_t postOnPress_ = 0;
};

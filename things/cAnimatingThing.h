#pragma once

#include <cstdint>

#include "things/cRenderedThing.h"

class cSoundPackage;

// A rendered thing that carries an animated figure.
class cAnimatingThing : public cRenderedThing {
public:
    cAnimatingThing();
    ~cAnimatingThing() override;

    int32_t HasFigure() const override { return isFigure; }

    // Every animating thing counts as carrying a figure.
    int32_t isFigure = 1;
    // The thing's own sounds (the sound system's package), null when none.
    cSoundPackage* soundPackage = nullptr;
};

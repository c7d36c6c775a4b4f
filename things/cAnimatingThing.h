#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "things/cRenderedThing.h"

class cSoundPackage;

// A rendered thing that carries an animated figure.
class cAnimatingThing : public cRenderedThing {
public:
    cAnimatingThing();
    ~cAnimatingThing() override;

    int32_t HasFigure() const override { return isFigure; }
    // For n 1-21 whether exclusive action state n is set; for 0 whether any
    // of the states 2-20 is set. False outside 0-21.
    bool IsInState(int n) const;

    // Every animating thing counts as carrying a figure.
    int32_t isFigure = 1;
    // The thing's own sounds (the sound system's package), null when none.
    cSoundPackage* soundPackage = nullptr;
    // The 22 exclusive action states (0 idle, 2 walking, 3 attack, 4 hit
    // reaction, ...); which are set is up to the animation code.
    static constexpr int STATE_COUNT = 22;
    std::array<uint8_t, STATE_COUNT> states{};
};

#include "things/cAnimatingThing.h"

cAnimatingThing::cAnimatingThing() = default;

cAnimatingThing::~cAnimatingThing() = default;

bool cAnimatingThing::IsInState(int n) const {
    if (n == 0) {
        for (int state = 2; state <= 20; ++state) {
            if (states[static_cast<std::size_t>(state)] != 0) return true;
        }
        return false;
    }
    return n > 0 && n < STATE_COUNT && states[static_cast<std::size_t>(n)] != 0;
}

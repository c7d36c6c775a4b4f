/*
 * Keeps one shared clock whose time address stays valid between calls.
 */
#include "engine/figure/NmClock.h"

void NmClock::Advance(float ms) {
    time += ms;
    step = ms;
}

NmClock& GameTimeTotal() {
    static NmClock clock;
    return clock;
}

const float* DefaultAnimClock() {
    return &GameTimeTotal().time;
}

#pragma once

// An animation clock: the time in milliseconds and the step of its last
// advance. Its owner advances it; the clip players, transitions and figures
// that read it never write it.
struct NmClock {
    float time = 0.0f;
    float step = 0.0f;

    // time += ms; step = ms.
    void Advance(float ms);
};

// The shared default animation clock. The thing registry (and the
// conversation frame pump) advance it once a frame; every clip player and
// transition reads its time until it is given a clock of its own.
NmClock& GameTimeTotal();

// Address of the default clock's time: the clock a new player or transition
// reads.
const float* DefaultAnimClock();

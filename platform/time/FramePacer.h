#pragma once

#include <cstdint>

namespace platform {

// Keeps the frames of a loop to a rate, as a display's refresh would: each
// frame ends at the end of its slot of 1/rate seconds, sleeping through what
// is left of it, so a game that has little to draw rests between frames. A
// frame that runs past its slot starts the next one at once; one more than a
// whole slot late starts the schedule anew from then rather than hurrying to
// catch up. Runs on the platform clock in force (GetClock), so a test clock
// drives it. Without a rate (0, the default) frames follow each other at once,
// as a headless run that counts its frames wants. Game thread only.
class FramePacer {
public:
    // Frames a second to keep to, 0 for none; the schedule starts anew.
    void SetRate(uint32_t framesPerSecond);
    uint32_t Rate() const { return rate_; }

    // The end of a frame: sleeps until the end of its slot. The first frame
    // after SetRate only starts the schedule.
    void EndFrame();

private:
    // Moves the time line on by the platform clock's milliseconds since the
    // last look (the clock's wrap-around included).
    void Look();

    uint32_t rate_ = 0;
    bool started_ = false;
    uint32_t lastMs_ = 0;
    uint64_t nowUs_ = 0;
    uint64_t dueUs_ = 0;
};

// The pacer of the program's frame loops; the shell sets its rate.
FramePacer& GetFramePacer();

}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>

#include "engine/figure/NmVector3.h"

class NmMatrix;

// A root-motion result: each sample gives where the root stands in its clip
// and how far it moved since the previous sample, measured through a matrix
// that the caller supplies. Owned through std::unique_ptr; a cross-fade owns
// its two sides. Clocks, rates and modes are those of the clip players.
class NmTransResult {
public:
    NmTransResult();
    virtual ~NmTransResult();
    NmTransResult(const NmTransResult&) = delete;
    NmTransResult& operator=(const NmTransResult&) = delete;

    // Clock time address (ms), not owned; null selects the default clock.
    virtual void SetClock(const float* clock) = 0;
    // Writes the clip's root position at the clock into out (for a pair with
    // the root offset added) and returns the motion since the previous sample
    // (planar in m's frame: its z is 0). m transforms positions as points.
    virtual const NmVector3* SampleRoot(NmVector3& out, const NmMatrix& m) = 0;
    const NmVector3* GetRootOffset() const { return &rootOffset_; }
    virtual void Restart() = 0;
    virtual void SetMode(int mode);
    virtual std::unique_ptr<NmTransResult> Clone() const = 0;
    // Marker time in ms; -1.0 when absent.
    virtual float GetEventTime(uint32_t id) const;

    int GetMode() const { return mode_; }
    float GetRate() const { return rate_; }
    void SetRate(float rate) { rate_ = rate; }
    const float* GetClock() const { return clock_; }
    const NmVector3& GetMotion() const { return motion_; }

protected:
    float Now() const { return *clock_; }
    // Blends positions by the mode: step, eased or linear.
    void BlendPosition(const NmVector3& a, const NmVector3& b, float f, NmVector3& out) const;
    // Copies mode (through SetMode), motion and rate.
    void CopyStateTo(NmTransResult& other) const;
    static const float* ClockOrDefault(const float* clock);

    float rate_ = 1.0f;
    const float* clock_;
    NmVector3 motion_;
    NmVector3 rootOffset_;
    int mode_ = 3;
};

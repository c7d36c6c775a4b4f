#pragma once

#include <cstdint>
#include <memory>

#include "engine/figure/NmVector3.h"
#include "engine/figure/Quaternion.h"

// How a result blends between two keys (and a cross-fade between its two
// sides).
enum InterpolationMode : int {
    INTERPOLATION_STEP = 0,       // the earlier key; the later one only at exactly 1.0
    INTERPOLATION_LINEAR = 1,     // QuatLerp, linear translation
    INTERPOLATION_SPHERICAL = 2,  // QuatSlerp, linear translation
    INTERPOLATION_EASED = 3,      // both at SmoothStep of the fraction (the default)
};

// An animation result: asked at any moment, it gives one bone's rotation and
// translation for the current value of its clock. Results are owned through
// std::unique_ptr; a cross-fade owns its two sides.
class NmAnimResult {
public:
    NmAnimResult();
    virtual ~NmAnimResult();
    NmAnimResult(const NmAnimResult&) = delete;
    NmAnimResult& operator=(const NmAnimResult&) = delete;

    // The rotation at the clock's time; the address stays valid until the
    // next sample or until the result goes.
    virtual const Quaternion* SampleRotations() = 0;
    // The translation at the clock's time; a zero vector in the base.
    virtual const NmVector3* SampleTranslation();
    // The clock is the address of a clock time in milliseconds, owned by the
    // caller and never written here; null selects the shared default clock.
    virtual void SetClock(const float* clock) = 0;
    // Starts over at the clock's current time.
    virtual void Restart() = 0;
    virtual void SetMode(int mode);
    // Time in ms of the marker with that id in this result's clip; -1.0 when
    // there is none.
    virtual float GetEventTime(uint32_t id) const;
    virtual std::unique_ptr<NmAnimResult> Clone() const = 0;

    int GetMode() const { return mode_; }
    float GetRate() const { return rate_; }
    void SetRate(float rate) { rate_ = rate; }
    const float* GetClock() const { return clock_; }
    const Quaternion& GetRotation() const { return rotation_; }

protected:
    float Now() const { return *clock_; }
    // Writes the blend of a (weight 1 - f) and b (weight f) into out by the
    // mode; false (out untouched) for a mode that blends nothing.
    bool BlendRotation(const Quaternion& a, const Quaternion& b, float f, Quaternion& out) const;
    void BlendTranslation(const NmVector3& a, const NmVector3& b, float f, NmVector3& out) const;
    // Copies rotation, mode (through SetMode) and rate.
    void CopyStateTo(NmAnimResult& other) const;
    static const float* ClockOrDefault(const float* clock);

    Quaternion rotation_;
    float rate_ = 1.0f;
    const float* clock_;
    int mode_ = INTERPOLATION_EASED;
};

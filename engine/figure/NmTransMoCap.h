#pragma once

#include "engine/figure/NmTransResult.h"

class NmRootTrack;

// Plays one clip's root-motion track forward, once or looping. The track is
// not owned and must outlive the transition.
class NmTransMoCap : public NmTransResult {
public:
    // Looping on, start time 0, last position 0, root offset from the track.
    explicit NmTransMoCap(const NmRootTrack* track);

    void SetClock(const float* clock) override;
    const NmVector3* SampleRoot(NmVector3& out, const NmMatrix& m) override;
    // Start time := clock now; last position 0.
    void Restart() override;
    // A forward transition on the same track with the same mode, motion,
    // rate, looping, start time and last position, reading the default
    // clock; the clone of a backward transition plays forward too.
    std::unique_ptr<NmTransResult> Clone() const override;
    float GetEventTime(uint32_t id) const override;

    void SetLooping(bool looping) { looping_ = looping; }
    bool IsLooping() const { return looping_; }
    float GetStartTime() const { return startTime_; }
    const NmVector3& GetLastPosition() const { return last_; }
    const NmRootTrack* GetTrack() const { return track_; }

protected:
    // True when the clip loops and the time t has passed its end.
    bool MustWrap(float t) const;
    // out := p; motion := (m p) - last in x and y, -last.z in z; last :=
    // ((m p).x, (m p).y, 0).
    void Bookkeep(const NmVector3& p, NmVector3& out, const NmMatrix& m);
    // Motion and out at the clip position of time t (hold at the last key).
    void SampleAt(float t, NmVector3& out, const NmMatrix& m);
    // Clears motion, out and last when more than one loop was missed; true
    // then.
    bool MissedLoop(float pastEnd, NmVector3& out);
    void CopyTransitionStateTo(NmTransMoCap& other) const;

    bool looping_ = true;
    float startTime_ = 0.0f;
    const NmRootTrack* track_;
    NmVector3 last_;

private:
    // The end of the old loop and the start of the new one in one motion.
    void WrapRoot(NmVector3& out, const NmMatrix& m);
};

std::unique_ptr<NmTransMoCap> CreateTransMoCap(const NmRootTrack* track);

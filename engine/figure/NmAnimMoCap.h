#pragma once

#include "engine/figure/NmAnimResult.h"

class NmKeyTrack;

// Plays one bone's key track forward, once or looping, at a rate. The track
// is not owned and must outlive the player.
class NmAnimMoCap : public NmAnimResult {
public:
    // Looping on, start time 0. A player without a track samples its own
    // (identity) rotation and a zero translation.
    explicit NmAnimMoCap(const NmKeyTrack* track);

    const Quaternion* SampleRotations() override;
    const NmVector3* SampleTranslation() override;
    void SetClock(const float* clock) override;
    // Start time := clock now; rotation identity; translation 0.
    void Restart() override;
    float GetEventTime(uint32_t id) const override;
    // A forward player on the same track with the same rotation, mode, rate,
    // looping and start time, reading the default clock; the clone of a
    // backward player plays forward too.
    std::unique_ptr<NmAnimResult> Clone() const override;

    void SetLooping(bool looping) { looping_ = looping; }
    bool IsLooping() const { return looping_; }
    float GetStartTime() const { return startTime_; }
    const NmKeyTrack* GetTrack() const { return track_; }

protected:
    // Clip time (clock - start) x rate; a looping clip is folded into its
    // duration and its start time moved on by the whole loops.
    float ClipTime();
    void CopyPlayerStateTo(NmAnimMoCap& other) const;

    NmVector3 translation_;
    bool looping_ = true;
    float startTime_ = 0.0f;
    const NmKeyTrack* track_;
};

// A new forward player on the track (looping, start 0); the caller sets
// looping and rate, gives it a clock and restarts it.
std::unique_ptr<NmAnimMoCap> CreateMoCap(const NmKeyTrack* track);

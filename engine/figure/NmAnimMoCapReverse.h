#pragma once

#include "engine/figure/NmAnimMoCap.h"

// Plays one bone's key track backward, from the clip's end to its start,
// once or looping, with the time rules of the forward player.
class NmAnimMoCapReverse : public NmAnimMoCap {
public:
    explicit NmAnimMoCapReverse(const NmKeyTrack* track);

    const Quaternion* SampleRotations() override;
    const NmVector3* SampleTranslation() override;
    // Duration minus the marker's time; -1.0 when there is no such marker.
    float GetEventTime(uint32_t id) const override;

private:
    // Clip time counted back from the end; 0 once the start is passed.
    float ReverseClipTime();
};

std::unique_ptr<NmAnimMoCapReverse> CreateMoCapReverse(const NmKeyTrack* track);

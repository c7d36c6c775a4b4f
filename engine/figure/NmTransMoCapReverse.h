#pragma once

#include "engine/figure/NmTransMoCap.h"

// Plays one clip's root-motion track backward: the first sample after a
// restart stands at the clip's end, and the root moves toward the clip's
// start.
class NmTransMoCapReverse : public NmTransMoCap {
public:
    explicit NmTransMoCapReverse(const NmRootTrack* track);

    const NmVector3* SampleRoot(NmVector3& out, const NmMatrix& m) override;
    // As the forward transition, then the next sample starts from the end.
    void Restart() override;
    // Duration minus the marker's time; -1.0 when absent.
    float GetEventTime(uint32_t id) const override;

private:
    void WrapRoot(NmVector3& out, const NmMatrix& m);

    bool firstSample_ = false;
};

std::unique_ptr<NmTransMoCapReverse> CreateTransMoCapReverse(const NmRootTrack* track);

/*
 * Samples the same root-motion track from its end toward its start. Elapsed time still runs
 * forward and is mirrored against the duration just before the key lookup, so the forward class's
 * wrap test, sampling and bookkeeping can be reused. After a restart the first sample sets the
 * last position to the clip's end. Passing the start of a looping clip joins the rest of the old
 * pass to the beginning of the next.
 */
#include "engine/figure/NmTransMoCapReverse.h"

#include "engine/figure/NmMatrix.h"
#include "engine/figure/NmRootTrack.h"
#include "engine/figure/detail/ClipTime.h"

NmTransMoCapReverse::NmTransMoCapReverse(const NmRootTrack* track) : NmTransMoCap(track) {}

std::unique_ptr<NmTransMoCapReverse> CreateTransMoCapReverse(const NmRootTrack* track) {
    return std::make_unique<NmTransMoCapReverse>(track);
}

void NmTransMoCapReverse::Restart() {
    NmTransMoCap::Restart();
    firstSample_ = true;
}

const NmVector3* NmTransMoCapReverse::SampleRoot(NmVector3& out, const NmMatrix& m) {
    if (track_ == nullptr || track_->GetKeyCount() < 1) {
        motion_ = NmVector3();
        out = NmVector3();
        return &motion_;
    }
    const int count = track_->GetKeyCount();
    if (count == 1) {
        Bookkeep(track_->GetKey(0), out, m);
        return &motion_;
    }
    // Without this seed the first motion would contain the whole distance from the origin to the
    // end key. For an end at x 10 under an identity matrix, a sample at t 0 now reports 0, not 10.
    if (firstSample_) {
        const NmVector3 end = TransformByMatrix(m, track_->GetKey(count - 1));
        last_ = NmVector3{end.x, end.y, 0.0f};
        firstSample_ = false;
    }
    float t = (Now() - startTime_) * rate_;
    if (MustWrap(t)) {
        WrapRoot(out, m);
        WrapLoopTime(t, startTime_, track_->GetDuration(), rate_);
        return &motion_;
    }
    // With a duration of 1000, t 300 reads the track at 700. A clip that does not loop holds at
    // time 0 once t exceeds the duration.
    float back = track_->GetDuration() - t;
    if (back < 0.0f) {
        back = 0.0f;
    }
    SampleAt(back, out, m);
    return &motion_;
}

void NmTransMoCapReverse::WrapRoot(NmVector3& out, const NmMatrix& m) {
    const float duration = track_->GetDuration();
    const float pastEnd = (Now() - startTime_) * rate_ - duration;
    if (MissedLoop(pastEnd, out)) {
        return;
    }
    const NmVector3 start = TransformByMatrix(m, track_->GetKey(0));
    motion_ = NmVector3{start.x - last_.x, start.y - last_.y, 0.0f - last_.z};
    last_ = NmVector3{start.x, start.y, 0.0f};

    const int j = track_->FindKey(duration - pastEnd);
    const NmVector3& endKey = track_->GetKey(track_->GetKeyCount() - 1);
    // When j is the last key the span is 0, and the zero fraction selects the end key.
    const float span = duration - track_->GetKeyTime(j);
    NmVector3 p;
    BlendPosition(endKey, track_->GetKey(j), span != 0.0f ? pastEnd / span : 0.0f, p);
    out = p;
    const NmVector3 moved = TransformByMatrix(m, p);
    const NmVector3 end = TransformByMatrix(m, endKey);
    motion_.x += moved.x - end.x;
    motion_.y += moved.y - end.y;
    last_ = NmVector3{moved.x, moved.y, 0.0f};
}

float NmTransMoCapReverse::GetEventTime(uint32_t id) const {
    float time = 0.0f;
    if (track_ == nullptr || !track_->FindMarker(id, time)) {
        return -1.0f;
    }
    return track_->GetDuration() - time;
}


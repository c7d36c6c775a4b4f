#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/NullAudioDevice.h"

namespace platform::audio {

// The silent device with a log of the calls made to it and scriptable
// failures, for tests. Each call that changes something is logged as one
// line: its name and its arguments ("StartSample 3", "SetSamplePan 3 95",
// "AllocateSample -> 3"). Voice input is available unless switched off;
// captured blocks are delivered by the test. The frames queued on each fed
// stream are kept, also after it closes.
class RecordingAudioDevice final : public NullAudioDevice {
public:
    RecordingAudioDevice();

    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Number of logged calls equal to the line, or beginning with it when
    // it ends in a space.
    int Count(const std::string& call) const;

    void FailStartup() { startupFails_ = true; }
    // The next `count` output opens fail.
    void FailOutputOpens(int32_t count) { failingOutputOpens_ = count; }
    void SetInputAvailable(bool available) { inputAvailable_ = available; }
    void Set3DProviderCount(int32_t count) { providerCount_ = count; }
    void SetMusicAvailable(bool available) { musicAvailable_ = available; }

    // Ends a playing sound of any kind at once, as if it reached its end.
    void Finish(int32_t handle);
    // Hands a captured block to the open input's callback.
    void DeliverInput(std::span<const uint8_t> block);

    bool QueueStreamPcm(int32_t stream, std::span<const int16_t> samples) override;
    // Every sample queued on a fed stream, in order; empty for any other.
    std::vector<int16_t> FedSamples(int32_t stream) const;
    // Frames for which a started, unpaused fed stream had nothing to play:
    // what a listener hears as gaps.
    uint64_t DryFrames(int32_t stream);

    // What the device holds for a sound; zeros for an unknown handle.
    int32_t VolumeOf(int32_t handle);
    int32_t PanOf(int32_t handle);
    int32_t FilterOf(int32_t handle);
    bool IsInputOpen() const { return inputHandle_ != NO_HANDLE; }

private:
    std::map<int32_t, std::vector<int16_t>> fed_;
};

}  // namespace platform::audio

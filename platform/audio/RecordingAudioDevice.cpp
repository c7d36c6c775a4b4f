/*
 * Adds test hooks to the silent device: a test can end a sound, push captured input and read back
 * the state of a voice. Queued samples are kept in `fed_` under the stream's handle, apart from
 * the voices themselves. The lookups by handle fall back to a neutral value when no voice is
 * found.
 */
#include "platform/audio/RecordingAudioDevice.h"

namespace platform::audio {

RecordingAudioDevice::RecordingAudioDevice() {
    recording_ = true;
    inputAvailable_ = true;
}

// "StartSample 3" counts only that exact line, while "StartSample " with its trailing space also
// counts "StartSample 12". An empty string is compared whole, as back() needs a character.
int RecordingAudioDevice::Count(const std::string& call) const {
    int count = 0;
    const bool prefix = !call.empty() && call.back() == ' ';
    for (const std::string& line : calls_) {
        if (prefix ? line.rfind(call, 0) == 0 : line == call) ++count;
    }
    return count;
}

void RecordingAudioDevice::Finish(int32_t handle) {
    if (Voice* voice = FindAny(handle)) {
        voice->status = PlayStatus::Done;
        voice->position = voice->dataBytes;
    }
}

void RecordingAudioDevice::DeliverInput(std::span<const uint8_t> block) {
    if (inputHandle_ == NO_HANDLE || input_.callback == nullptr) return;
    input_.callback(block.data(), static_cast<uint32_t>(block.size()), input_.user);
}

bool RecordingAudioDevice::QueueStreamPcm(int32_t stream, std::span<const int16_t> samples) {
    // The base class decides first, so refused samples never enter the record.
    if (!NullAudioDevice::QueueStreamPcm(stream, samples)) return false;
    std::vector<int16_t>& kept = fed_[stream];
    kept.insert(kept.end(), samples.begin(), samples.end());
    return true;
}

std::vector<int16_t> RecordingAudioDevice::FedSamples(int32_t stream) const {
    const auto found = fed_.find(stream);
    return found != fed_.end() ? found->second : std::vector<int16_t>();
}

uint64_t RecordingAudioDevice::DryFrames(int32_t stream) {
    // The returned count is dropped; the call is made for its effect on the voice before `dry` is
    // read.
    GetFedStreamPlayed(stream);
    Voice* voice = Find(stream, VoiceKind::Stream);
    return voice != nullptr && voice->fed ? static_cast<uint64_t>(voice->dry) : 0;
}

int32_t RecordingAudioDevice::VolumeOf(int32_t handle) {
    Voice* voice = FindAny(handle);
    return voice != nullptr ? voice->volume : 0;
}

int32_t RecordingAudioDevice::PanOf(int32_t handle) {
    Voice* voice = FindAny(handle);
    return voice != nullptr ? voice->pan : 0;
}

int32_t RecordingAudioDevice::FilterOf(int32_t handle) {
    Voice* voice = FindAny(handle);
    return voice != nullptr ? voice->filter : NO_HANDLE;
}

}  // namespace platform::audio

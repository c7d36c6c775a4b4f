#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/XmiConverter.h"
#include "platform/audio/detail/PcmSource.h"

namespace platform::audio::detail {

// A MIDI sequence rendered by the software synthesiser at 44100 samples per
// second in stereo. Instruments come from the first of: the instrument set
// given (a SoundFont or any bank the synthesiser reads), the SoundFont file
// given; without any the sequence keeps its pace and renders silence. It ends
// with its last event, where a loop starts it over.
class SequencePcm final : public PcmSource {
public:
    static constexpr uint32_t RATE = 44100;

    SequencePcm(MidiSequence sequence, std::span<const uint8_t> instruments, const std::string& soundFontPath);
    ~SequencePcm() override;

    // True when some instruments loaded.
    bool HasInstruments() const { return fontId_ >= 0; }

    uint32_t Channels() const override { return 2; }
    uint32_t Rate() const override { return RATE; }
    uint64_t Frames() const override { return endFrame_; }
    size_t Read(int16_t* samples, size_t frames) override;
    // Restarts the sequence (any frame: from its start) with all notes off.
    bool Seek(uint64_t frame) override;

private:
    struct Synth;
    uint64_t FrameOf(uint32_t tick) const;

    std::unique_ptr<Synth> synth_;
    MidiSequence sequence_;
    int fontId_ = -1;
    size_t nextEvent_ = 0;
    uint64_t frame_ = 0;
    uint64_t endFrame_ = 0;
};

}  // namespace platform::audio::detail

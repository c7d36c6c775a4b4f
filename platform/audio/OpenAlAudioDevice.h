#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// The real sound device: OpenAL Soft mixes and places every voice (with its
// effect extension for reverb and filters, and its capture for voice input),
// the sound-file library decodes wave (PCM, ADPCM) and MP3 data, and the
// software synthesiser renders music. Voices are fed from a service thread
// every few milliseconds; with the loopback option there is no thread and no
// sound card: the caller renders the mix into memory with Render.
class OpenAlAudioDevice final : public AudioDevice {
public:
    struct Options {
        // Mix into memory (Render) instead of a sound card.
        bool loopback = false;
        // A General MIDI SoundFont for music when no instrument set loads;
        // empty: the [platform] setting "soundfont", else the system's.
        std::string soundFont;
    };

    OpenAlAudioDevice();
    explicit OpenAlAudioDevice(Options options);
    ~OpenAlAudioDevice() override;

    // True when the system's default output device opens. What the sound
    // libraries print meanwhile goes to the debug log; `why` gets the first
    // line of it (empty when they said nothing).
    static bool CanOpenOutput(std::string& why);

    // Loopback only: mixes `frames` frames of 16-bit stereo at 44100
    // samples per second into `samples`, feeding the voices as it goes.
    void Render(int16_t* samples, size_t frames);

    bool Startup() override;
    void Shutdown() override;
    std::string LastError() const override;
    void SetAlternateOutput(bool alternate) override;
    bool OpenOutput() override;
    void CloseOutput() override;
    int32_t OpenInput(const InputSettings& settings) override;
    void CloseInput(int32_t input) override;

    std::vector<int32_t> List3DProviders() override;
    bool Open3DProvider(int32_t provider) override;
    void Close3DProvider(int32_t provider) override;
    int32_t Open3DListener(int32_t provider) override;
    void Close3DListener(int32_t listener) override;
    void SetListenerPosition(int32_t listener, float x, float y, float z) override;
    void SetListenerOrientation(int32_t listener, float faceX, float faceY, float faceZ, float upX, float upY,
                                float upZ) override;
    bool OpenMusicOutput(int32_t device) override;
    void CloseMusicOutput() override;

    int32_t AllocateSample() override;
    void ReleaseSample(int32_t sample) override;
    void InitSample(int32_t sample) override;
    bool SetSampleFile(int32_t sample, std::span<const uint8_t> image) override;
    bool SetSampleFileAs(int32_t sample, std::string_view extension, std::span<const uint8_t> image) override;
    void SetSampleType(int32_t sample, int32_t format) override;
    void StartSample(int32_t sample) override;
    void StopSample(int32_t sample) override;
    void ResumeSample(int32_t sample) override;
    void SetSampleVolume(int32_t sample, int32_t volume) override;
    void SetSamplePan(int32_t sample, int32_t pan) override;
    void SetSampleLoopCount(int32_t sample, int32_t count) override;
    void SetSampleLoopBlock(int32_t sample, int32_t start, int32_t end) override;
    uint32_t GetSamplePosition(int32_t sample) override;
    void SetSamplePosition(int32_t sample, uint32_t position) override;
    void SetSampleReverb(int32_t sample, float level, float reflectTime, float decayTime) override;
    void SetSamplePlaybackRate(int32_t sample, int32_t rate) override;
    PlayStatus GetSampleStatus(int32_t sample) override;
    void SetSampleProcessor(int32_t sample, int32_t stage, int32_t filter) override;
    void SetSampleFilterValue(int32_t sample, std::string_view attribute, float value) override;
    void SetSampleFilterInteger(int32_t sample, std::string_view attribute, int32_t value) override;

    int32_t Allocate3DSample(int32_t provider) override;
    void Release3DSample(int32_t sample) override;
    bool Set3DSampleFile(int32_t sample, std::span<const uint8_t> image) override;
    void Set3DSampleDistances(int32_t sample, float largest, float smallest) override;
    void Set3DSamplePosition(int32_t sample, float x, float y, float z) override;
    void Set3DSampleOrientation(int32_t sample, float faceX, float faceY, float faceZ, float upX, float upY,
                                float upZ) override;
    void Set3DSampleLoopCount(int32_t sample, int32_t count) override;
    void Start3DSample(int32_t sample) override;
    void Stop3DSample(int32_t sample) override;
    void Resume3DSample(int32_t sample) override;
    void Set3DSampleVolume(int32_t sample, int32_t volume) override;
    void Set3DSamplePlaybackRate(int32_t sample, int32_t rate) override;
    PlayStatus Get3DSampleStatus(int32_t sample) override;

    int32_t OpenStream(std::string_view path) override;
    void CloseStream(int32_t stream) override;
    void StartStream(int32_t stream) override;
    void PauseStream(int32_t stream, bool paused) override;
    void ServiceStream(int32_t stream) override;
    void SetStreamVolume(int32_t stream, int32_t volume) override;
    void SetStreamPan(int32_t stream, int32_t pan) override;
    void SetStreamLoopCount(int32_t stream, int32_t count) override;
    void SetStreamReverb(int32_t stream, float level, float reflectTime, float decayTime) override;
    void SetStreamPlaybackRate(int32_t stream, int32_t rate) override;
    PlayStatus GetStreamStatus(int32_t stream) override;
    int32_t OpenFedStream(uint32_t rate, uint32_t channels) override;
    uint64_t GetFedStreamPlayed(int32_t stream) override;
    bool QueueStreamPcm(int32_t stream, std::span<const int16_t> samples) override;

    int32_t AllocateSequence() override;
    void ReleaseSequence(int32_t sequence) override;
    bool InitSequence(int32_t sequence, std::span<const uint8_t> image, int32_t number) override;
    void StartSequence(int32_t sequence) override;
    void EndSequence(int32_t sequence) override;
    void StopSequence(int32_t sequence) override;
    void ResumeSequence(int32_t sequence) override;
    void SetSequenceVolume(int32_t sequence, int32_t volume, int32_t milliseconds) override;
    void SetSequenceLoopCount(int32_t sequence, int32_t count) override;
    PlayStatus GetSequenceStatus(int32_t sequence) override;

    int32_t OpenInstrumentDevice(uint32_t rate, uint32_t bits, uint32_t channels) override;
    void CloseInstrumentDevice(int32_t device) override;
    int32_t LoadInstrumentSet(int32_t device, std::span<const uint8_t> image) override;
    void UnloadInstrumentSet(int32_t device, int32_t set) override;
    void CompactInstruments(int32_t device) override;
    void SetInstrumentReverb(int32_t device, float level, float reflectTime, float decayTime) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::audio

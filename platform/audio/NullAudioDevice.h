#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// The silent device of headless runs: every call is accepted as a working
// device would accept it and nothing is heard. Sounds keep their state and
// their pace on the picture clock (PictureClock.h), so a one-shot sample is done once its
// length has passed and a sequence once its last event has. It offers one 3D
// provider, music output and no voice input. A fed stream takes in its
// frames at once and plays them away at its rate.
//
// Failures and the call log are scriptable for tests (RecordingAudioDevice).
class NullAudioDevice : public AudioDevice {
public:
    NullAudioDevice();
    ~NullAudioDevice() override;

    bool Startup() override;
    void Shutdown() override;
    std::string LastError() const override { return lastError_; }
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

protected:
    enum class VoiceKind { Sample, Sample3D, Stream, Sequence };

    // What the device knows of one playing object.
    struct Voice {
        VoiceKind kind = VoiceKind::Sample;
        bool loaded = false;
        PlayStatus status = PlayStatus::Free;
        bool paused = false;  // streams: paused on top of their status
        bool fed = false;     // fed streams: dataBytes counts the frames waiting
        uint64_t played = 0;  // fed streams: frames played
        double dry = 0;       // fed streams: frames the stream had nothing to play for
        uint32_t dataBytes = 0;  // length in units of position (bytes; ticks for sequences)
        double unitsPerMs = 0;   // pace of the position
        double position = 0;
        uint32_t lastTime = 0;
        int32_t loopCount = 1;
        int32_t loopsDone = 0;
        uint32_t loopStart = 0;
        uint32_t loopEnd = 0;  // 0: the end of the data
        int32_t volume = 127;
        int32_t pan = 64;
        int32_t rate = 0;
        int32_t filter = NO_HANDLE;
        uint32_t channels = 0;
        float x = 0, y = 0, z = 0;
    };

    // The voice a handle names when it is of the kind; null otherwise.
    Voice* Find(int32_t handle, VoiceKind kind);
    // The voice a handle names, of any kind; null when none.
    Voice* FindAny(int32_t handle);
    // Appends a call to the log when recording.
    void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool recording_ = false;
    std::vector<std::string> calls_;
    // Scripted behaviour: output opens that fail before one succeeds, and
    // which optional parts exist.
    bool startupFails_ = false;
    int32_t failingOutputOpens_ = 0;
    bool inputAvailable_ = false;
    int32_t providerCount_ = 1;
    bool musicAvailable_ = true;
    InputSettings input_;
    int32_t inputHandle_ = NO_HANDLE;

private:
    int32_t NewHandle() { return nextHandle_++; }
    int32_t AddVoice(VoiceKind kind);
    void Release(int32_t handle, VoiceKind kind);
    bool LoadSample(Voice& voice, std::span<const uint8_t> image, bool mp3);
    void Start(Voice& voice);
    void Halt(Voice& voice);
    void Resume(Voice& voice);
    // Moves the position on by the clock time since the last look.
    void Advance(Voice& voice);
    PlayStatus Status(int32_t handle, VoiceKind kind);

    std::map<int32_t, Voice> voices_;
    std::string lastError_;
    int32_t nextHandle_ = 1;
    bool started_ = false;
    bool outputOpen_ = false;
    int32_t openProvider_ = NO_HANDLE;
    int32_t instrumentDevice_ = NO_HANDLE;
};

}  // namespace platform::audio

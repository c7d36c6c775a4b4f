#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

// Every object of the audio device (output driver, voice input, 3D provider,
// listener, sample, 3D sample, stream, sequence, instrument device and set,
// filter) is named by an int handle; NO_HANDLE means none. Calls with a
// handle that names nothing do nothing and give the failure result.
constexpr int32_t NO_HANDLE = -1;

// Volumes and pans are 0-127 (pan 0 left, 64 centre, 127 right). A loop
// count of 0 repeats forever, n plays the data n times. Sample positions and
// loop blocks are byte offsets into the sound's data (its samples after the
// file header, in the file's own encoding); an end of 0 or past the data
// means its end. Reverb: level 0-1, reflection and decay time in seconds.
// Playback rates are samples per second (0 or less keeps the file's rate).

enum class PlayStatus : int32_t {
    Free,     // allocated or released, nothing started
    Done,     // played to its end
    Playing,  // started and sounding
    Stopped,  // halted by a stop or a pause; resumes where it was
};

// What a sound file's bytes hold, from their signature.
enum class FileType : int32_t {
    Unknown,
    Wave,             // RIFF WAVE: PCM, ADPCM or MPEG data
    Mp3,              // MPEG audio (ID3 tag or frame sync first)
    Xmi,              // extended MIDI: IFF FORM XDIR or FORM XMID
    InstrumentSet,    // a DLS instrument collection (RIFF DLS)
    SoundFont,        // a SoundFont 2 bank (RIFF sfbk)
};

// The description of a wave file, from its format and data chunks.
struct WaveInfo {
    uint32_t format = 0;      // 1 PCM, 2 ADPCM (Microsoft or IMA), else the file's format tag
    uint32_t channels = 0;
    uint32_t rate = 0;        // samples per second
    uint32_t bits = 0;        // bits per sample as stored
    uint32_t blockAlign = 0;  // bytes of one block of samples
    uint32_t dataOffset = 0;  // where the sample data starts in the file
    uint32_t dataBytes = 0;   // bytes of sample data
};

// Attribute of a filter: integer or floating point value, or a kind a
// caller cannot set.
enum class AttributeKind : int32_t { Integer, Float, Other };

struct FilterAttribute {
    std::string name;
    AttributeKind kind = AttributeKind::Other;
};

struct FilterInfo {
    int32_t handle = NO_HANDLE;
    std::string name;
};

// Receives each captured block of voice input, on the device's input thread.
using InputCallback = void (*)(const void* block, uint32_t bytes, intptr_t user);

struct InputSettings {
    int32_t device = -1;           // -1: the default input device
    uint32_t rate = 8000;          // samples per second, mono, 16 bits
    uint32_t bufferBytes = 1024;   // bytes per captured block
    InputCallback callback = nullptr;
    intptr_t user = 0;
};

// The mix of the digital output: 44100 frames per second of 16-bit stereo.
// Fed streams in this format play without conversion.
constexpr uint32_t OUTPUT_RATE = 44100;
constexpr uint32_t OUTPUT_CHANNELS = 2;

// Rates and channel counts a fed stream takes, and how many seconds of its
// frames may wait to be played.
constexpr uint32_t FED_STREAM_MIN_RATE = 8000;
constexpr uint32_t FED_STREAM_MAX_RATE = 192000;
constexpr uint32_t FED_STREAM_MAX_CHANNELS = 2;
constexpr uint32_t FED_STREAM_SECONDS = 10;

// Sample formats for SetSampleType.
constexpr int32_t SAMPLE_FORMAT_MONO_16 = 1;
constexpr int32_t SAMPLE_FORMAT_STEREO_16 = 3;

// The sound device of the game: plain samples, positional samples on a 3D
// provider, streams from disk, MIDI sequences played through an instrument
// set, filters and voice input. Three back ends implement it: a real one
// over the host's audio libraries, a silent one for headless runs and a
// recording one for tests. Game thread only, except the input callback.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Start-up and shut-down of the device library. Startup false: no sound
    // at all. LastError describes the latest failure ("" when none).
    virtual bool Startup() = 0;
    virtual void Shutdown() = 0;
    virtual std::string LastError() const = 0;
    // Chooses the alternative output path for the next OpenOutput.
    virtual void SetAlternateOutput(bool alternate) = 0;

    // Digital output: OUTPUT_RATE frames per second, 16-bit stereo.
    virtual bool OpenOutput() = 0;
    virtual void CloseOutput() = 0;

    // Voice input: blocks go to the callback until CloseInput or Shutdown.
    virtual int32_t OpenInput(const InputSettings& settings) = 0;
    virtual void CloseInput(int32_t input) = 0;

    // 3D providers, opened one at a time; the listener lives on one.
    virtual std::vector<int32_t> List3DProviders() = 0;
    virtual bool Open3DProvider(int32_t provider) = 0;
    virtual void Close3DProvider(int32_t provider) = 0;
    virtual int32_t Open3DListener(int32_t provider) = 0;
    virtual void Close3DListener(int32_t listener) = 0;
    virtual void SetListenerPosition(int32_t listener, float x, float y, float z) = 0;
    virtual void SetListenerOrientation(int32_t listener, float faceX, float faceY, float faceZ, float upX, float upY,
                                        float upZ) = 0;

    // Music output: device -1 the preferred synthesiser, -2 the fallback.
    virtual bool OpenMusicOutput(int32_t device) = 0;
    virtual void CloseMusicOutput() = 0;

    // Files and filters, the same on every back end: the kind of a file
    // from its signature; the description of a wave file; an ADPCM wave
    // decoded into a 16-bit PCM wave image; the DLS instrument set held
    // inside another file (a RIFF chunk of form DLS); the filters on offer
    // and the attributes each takes.
    virtual FileType GetFileType(std::span<const uint8_t> image);
    virtual bool GetWaveInfo(std::span<const uint8_t> image, WaveInfo& info);
    virtual bool DecompressAdpcm(std::span<const uint8_t> image, std::vector<uint8_t>& pcm);
    virtual bool ExtractInstrumentSet(std::span<const uint8_t> image, std::vector<uint8_t>& set);
    virtual std::vector<FilterInfo> ListFilters();
    virtual std::vector<FilterAttribute> ListFilterAttributes(int32_t filter);

    // Plain samples. The image passed to SetSampleFile need not outlive the
    // call. SetSampleFile takes wave files only; SetSampleFileAs decodes the
    // image as the file type its extension names (".mp3", ".wav").
    virtual int32_t AllocateSample() = 0;
    virtual void ReleaseSample(int32_t sample) = 0;
    virtual void InitSample(int32_t sample) = 0;
    virtual bool SetSampleFile(int32_t sample, std::span<const uint8_t> image) = 0;
    virtual bool SetSampleFileAs(int32_t sample, std::string_view extension, std::span<const uint8_t> image) = 0;
    virtual void SetSampleType(int32_t sample, int32_t format) = 0;
    // Bytes of the smallest buffer that a sample of this rate and format
    // streams through: about 64 ms, rounded up to 256 bytes.
    virtual uint32_t MinimumSampleBufferSize(uint32_t rate, int32_t format);
    virtual void StartSample(int32_t sample) = 0;
    // Halts the sample where it is; ResumeSample goes on from there.
    virtual void StopSample(int32_t sample) = 0;
    virtual void ResumeSample(int32_t sample) = 0;
    virtual void SetSampleVolume(int32_t sample, int32_t volume) = 0;
    virtual void SetSamplePan(int32_t sample, int32_t pan) = 0;
    virtual void SetSampleLoopCount(int32_t sample, int32_t count) = 0;
    virtual void SetSampleLoopBlock(int32_t sample, int32_t start, int32_t end) = 0;
    virtual uint32_t GetSamplePosition(int32_t sample) = 0;
    virtual void SetSamplePosition(int32_t sample, uint32_t position) = 0;
    virtual void SetSampleReverb(int32_t sample, float level, float reflectTime, float decayTime) = 0;
    virtual void SetSamplePlaybackRate(int32_t sample, int32_t rate) = 0;
    virtual PlayStatus GetSampleStatus(int32_t sample) = 0;
    // Installs a filter (NO_HANDLE: none) into a processing stage of the
    // sample, and sets a filter attribute for this sample.
    virtual void SetSampleProcessor(int32_t sample, int32_t stage, int32_t filter) = 0;
    virtual void SetSampleFilterValue(int32_t sample, std::string_view attribute, float value) = 0;
    virtual void SetSampleFilterInteger(int32_t sample, std::string_view attribute, int32_t value) = 0;

    // Positional samples on the open 3D provider; mono PCM wave images.
    virtual int32_t Allocate3DSample(int32_t provider) = 0;
    virtual void Release3DSample(int32_t sample) = 0;
    virtual bool Set3DSampleFile(int32_t sample, std::span<const uint8_t> image) = 0;
    virtual void Set3DSampleDistances(int32_t sample, float largest, float smallest) = 0;
    virtual void Set3DSamplePosition(int32_t sample, float x, float y, float z) = 0;
    virtual void Set3DSampleOrientation(int32_t sample, float faceX, float faceY, float faceZ, float upX, float upY,
                                        float upZ) = 0;
    virtual void Set3DSampleLoopCount(int32_t sample, int32_t count) = 0;
    virtual void Start3DSample(int32_t sample) = 0;
    virtual void Stop3DSample(int32_t sample) = 0;
    virtual void Resume3DSample(int32_t sample) = 0;
    virtual void Set3DSampleVolume(int32_t sample, int32_t volume) = 0;
    virtual void Set3DSamplePlaybackRate(int32_t sample, int32_t rate) = 0;
    virtual PlayStatus Get3DSampleStatus(int32_t sample) = 0;

    // Streams, decoded from a file while they play. The path is resolved
    // like every data path.
    virtual int32_t OpenStream(std::string_view path) = 0;
    virtual void CloseStream(int32_t stream) = 0;
    virtual void StartStream(int32_t stream) = 0;
    virtual void PauseStream(int32_t stream, bool paused) = 0;
    virtual void ServiceStream(int32_t stream) = 0;
    virtual void SetStreamVolume(int32_t stream, int32_t volume) = 0;
    virtual void SetStreamPan(int32_t stream, int32_t pan) = 0;
    virtual void SetStreamLoopCount(int32_t stream, int32_t count) = 0;
    virtual void SetStreamReverb(int32_t stream, float level, float reflectTime, float decayTime) = 0;
    virtual void SetStreamPlaybackRate(int32_t stream, int32_t rate) = 0;
    virtual PlayStatus GetStreamStatus(int32_t stream) = 0;

    // Fed streams: the caller hands over the frames (16-bit samples,
    // interleaved, of the rate and channel count given at the open) while
    // the stream plays. Start, pause, volume, pan, status and close are the
    // stream calls above. A fed stream that runs dry stays playing, silent,
    // and goes on with the next frames queued; it is never done. Open fails
    // (NO_HANDLE) without digital output or with a rate or channel count
    // outside the FED_STREAM_ limits. QueueStreamPcm refuses (false, nothing
    // queued) a block that is not whole frames or that would leave more than
    // FED_STREAM_SECONDS of frames waiting.
    virtual int32_t OpenFedStream(uint32_t rate, uint32_t channels) = 0;
    virtual bool QueueStreamPcm(int32_t stream, std::span<const int16_t> samples) = 0;
    // Frames of a fed stream heard since it started (a dry stream hears
    // nothing); 0 for a handle that names no fed stream.
    virtual uint64_t GetFedStreamPlayed(int32_t stream) = 0;

    // MIDI sequences from XMI images (sequence number within the file).
    virtual int32_t AllocateSequence() = 0;
    virtual void ReleaseSequence(int32_t sequence) = 0;
    virtual bool InitSequence(int32_t sequence, std::span<const uint8_t> image, int32_t number) = 0;
    virtual void StartSequence(int32_t sequence) = 0;
    // Stops the sequence for good (EndSequence) or halts it (StopSequence).
    virtual void EndSequence(int32_t sequence) = 0;
    virtual void StopSequence(int32_t sequence) = 0;
    virtual void ResumeSequence(int32_t sequence) = 0;
    virtual void SetSequenceVolume(int32_t sequence, int32_t volume, int32_t milliseconds) = 0;
    virtual void SetSequenceLoopCount(int32_t sequence, int32_t count) = 0;
    virtual PlayStatus GetSequenceStatus(int32_t sequence) = 0;

    // The instrument device that sequences play through, and the instrument
    // set loaded into it.
    virtual int32_t OpenInstrumentDevice(uint32_t rate, uint32_t bits, uint32_t channels) = 0;
    virtual void CloseInstrumentDevice(int32_t device) = 0;
    virtual int32_t LoadInstrumentSet(int32_t device, std::span<const uint8_t> image) = 0;
    virtual void UnloadInstrumentSet(int32_t device, int32_t set) = 0;
    virtual void CompactInstruments(int32_t device) = 0;
    virtual void SetInstrumentReverb(int32_t device, float level, float reflectTime, float decayTime) = 0;

protected:
    // The limits of fed streams, the same on every back end: whether a
    // stream of this format may open, and whether a block of `samples`
    // samples may join `waitingFrames` frames not yet played.
    static bool IsFedFormat(uint32_t rate, uint32_t channels);
    static bool TakesFedBlock(uint32_t rate, uint32_t channels, uint64_t waitingFrames, size_t samples);
};

// The device in force: the one a test installed, else the one the
// [platform] setting "audio" asks for ("off": silent; otherwise the real
// device, or the silent one with a log line when no output device opens).
AudioDevice& GetAudioDevice();
// Installs a device (not owned); nullptr goes back to the setting's device.
void SetAudioDevice(AudioDevice* device);

}  // namespace platform::audio

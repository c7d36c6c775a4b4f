/*
 * Plays nothing but keeps time as if it did. Samples, 3D samples, streams and sequences are all
 * voices in one table, found by handle and kind, and share the same start, halt, resume and status
 * code. No thread moves them: Advance works out a voice's position from the picture clock when a
 * call needs it. Sounds are still opened with the decoder and sequences converted, so bad files
 * fail and lengths follow the data. When recording is on, calls are also kept as lines of text,
 * and some failures can be set up beforehand.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundFileType.h"
#include "platform/audio/WaveFile.h"
#include "platform/audio/XmiConverter.h"
#include "platform/audio/XmiLayout.h"
#include "platform/time/PictureClock.h"

namespace platform::audio {

NullAudioDevice::NullAudioDevice() = default;

NullAudioDevice::~NullAudioDevice() = default;

// Adds one printf-style line to the call record, or does nothing when recording is off. A line
// longer than 255 characters is cut by vsnprintf, which matters for calls that write a path or an
// attribute name.
void NullAudioDevice::Note(const char* format, ...) {
    if (!recording_) return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    calls_.emplace_back(line);
}

// The kind must match as well as the handle, so a stream's handle given to a sample call finds
// nothing and the call has no effect on the stream.
NullAudioDevice::Voice* NullAudioDevice::Find(int32_t handle, VoiceKind kind) {
    auto found = voices_.find(handle);
    return found != voices_.end() && found->second.kind == kind ? &found->second : nullptr;
}

NullAudioDevice::Voice* NullAudioDevice::FindAny(int32_t handle) {
    auto found = voices_.find(handle);
    return found != voices_.end() ? &found->second : nullptr;
}

int32_t NullAudioDevice::AddVoice(VoiceKind kind) {
    const int32_t handle = NewHandle();
    // Indexing creates the entry with a voice's default settings; only the kind is filled in here.
    voices_[handle].kind = kind;
    return handle;
}

// The lookup by kind comes first, so a handle of another kind, or one released before, erases
// nothing.
void NullAudioDevice::Release(int32_t handle, VoiceKind kind) {
    if (Find(handle, kind) != nullptr) voices_.erase(handle);
}

bool NullAudioDevice::Startup() {
    Note("Startup");
    if (startupFails_) {
        lastError_ = "the sound device does not start";
        return false;
    }
    started_ = true;
    return true;
}

// Drops the voices along with the open output, provider, input and instrument device, so old
// handles find nothing afterwards. OpenOutput then fails until Startup has succeeded again.
void NullAudioDevice::Shutdown() {
    Note("Shutdown");
    voices_.clear();
    inputHandle_ = NO_HANDLE;
    outputOpen_ = false;
    openProvider_ = NO_HANDLE;
    instrumentDevice_ = NO_HANDLE;
    started_ = false;
}

void NullAudioDevice::SetAlternateOutput(bool alternate) { Note("SetAlternateOutput %d", alternate ? 1 : 0); }

bool NullAudioDevice::OpenOutput() {
    Note("OpenOutput");
    if (!started_ || failingOutputOpens_ > 0) {
        // Counts down the failures still to come: with 2 set on a started device, two opens fail
        // and the third succeeds. A call before Startup uses one up too.
        if (failingOutputOpens_ > 0) --failingOutputOpens_;
        lastError_ = "the output device is busy";
        return false;
    }
    outputOpen_ = true;
    return true;
}

void NullAudioDevice::CloseOutput() {
    Note("CloseOutput");
    outputOpen_ = false;
}

int32_t NullAudioDevice::OpenInput(const InputSettings& settings) {
    Note("OpenInput %d %u %u", settings.device, settings.rate, settings.bufferBytes);
    if (!inputAvailable_) {
        lastError_ = "no input device";
        return NO_HANDLE;
    }
    // The settings are stored only when the open succeeds; a refused open leaves the earlier ones
    // as they were.
    input_ = settings;
    inputHandle_ = NewHandle();
    return inputHandle_;
}

void NullAudioDevice::CloseInput(int32_t input) {
    Note("CloseInput %d", input);
    // Only the latest input's handle closes it; an outdated handle leaves the current input open.
    if (input == inputHandle_) inputHandle_ = NO_HANDLE;
}

std::vector<int32_t> NullAudioDevice::List3DProviders() {
    std::vector<int32_t> providers;
    // Providers are simply numbered from 1 to the configured count, the range Open3DProvider
    // checks against.
    for (int32_t i = 1; i <= providerCount_; ++i) providers.push_back(i);
    return providers;
}

bool NullAudioDevice::Open3DProvider(int32_t provider) {
    Note("Open3DProvider %d", provider);
    // One provider at a time: a second open fails until Close3DProvider is called, even for the
    // provider already open.
    if (provider < 1 || provider > providerCount_ || openProvider_ != NO_HANDLE) return false;
    openProvider_ = provider;
    return true;
}

void NullAudioDevice::Close3DProvider(int32_t provider) {
    Note("Close3DProvider %d", provider);
    if (provider == openProvider_) openProvider_ = NO_HANDLE;
}

int32_t NullAudioDevice::Open3DListener(int32_t provider) {
    Note("Open3DListener %d", provider);
    // NO_HANDLE needs its own test: with no provider open, openProvider_ is NO_HANDLE too, and the
    // comparison alone would accept it.
    return provider == openProvider_ && provider != NO_HANDLE ? NewHandle() : NO_HANDLE;
}

void NullAudioDevice::Close3DListener(int32_t listener) { Note("Close3DListener %d", listener); }

void NullAudioDevice::SetListenerPosition(int32_t listener, float x, float y, float z) {
    Note("SetListenerPosition %d %g %g %g", listener, x, y, z);
}

void NullAudioDevice::SetListenerOrientation(int32_t listener, float faceX, float faceY, float faceZ, float upX,
                                             float upY, float upZ) {
    Note("SetListenerOrientation %d %g %g %g %g %g %g", listener, faceX, faceY, faceZ, upX, upY, upZ);
}

bool NullAudioDevice::OpenMusicOutput(int32_t device) {
    Note("OpenMusicOutput %d", device);
    if (!musicAvailable_) lastError_ = "no music output";
    return musicAvailable_;
}

void NullAudioDevice::CloseMusicOutput() { Note("CloseMusicOutput"); }

// Samples.

int32_t NullAudioDevice::AllocateSample() {
    // Allocation comes before the note so that the record can show the resulting handle, or -1
    // when the output is closed.
    const int32_t handle = outputOpen_ ? AddVoice(VoiceKind::Sample) : NO_HANDLE;
    Note("AllocateSample -> %d", handle);
    return handle;
}

void NullAudioDevice::ReleaseSample(int32_t sample) {
    Note("ReleaseSample %d", sample);
    Release(sample, VoiceKind::Sample);
}

void NullAudioDevice::InitSample(int32_t sample) {
    Note("InitSample %d", sample);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) *voice = Voice{};
}

// Opens the image with the decoder to learn its length and sets up the voice's clock; the decoded
// samples are not kept. Positions are bytes of the stored data, so unitsPerMs is bytes per
// millisecond: a 16-bit mono wave of one second at 22050 Hz has 44100 bytes over 1000 ms, giving
// 44.1. On failure the voice keeps what it had before.
bool NullAudioDevice::LoadSample(Voice& voice, std::span<const uint8_t> image, bool mp3) {
    SoundDecoder decoder;
    if (!decoder.OpenMemory(image, mp3 ? SoundDecoder::Accept::Mp3 : SoundDecoder::Accept::Wave)) return false;
    WaveInfo info;
    // An MP3 has no data chunk to measure, so the whole image counts as its data, any tags
    // included.
    voice.dataBytes = !mp3 && GetWaveInfo(image, info) ? info.dataBytes : static_cast<uint32_t>(image.size());
    const double ms = static_cast<double>(decoder.Frames()) * 1000.0 / decoder.Rate();
    // A sound without frames would divide by zero here. With 0 units per millisecond its position
    // stands still instead.
    voice.unitsPerMs = ms > 0 ? voice.dataBytes / ms : 0;
    voice.channels = decoder.Channels();
    voice.loaded = true;
    // A new file ends whatever the voice was playing; it has to be started again.
    voice.status = PlayStatus::Free;
    voice.position = 0;
    return true;
}

bool NullAudioDevice::SetSampleFile(int32_t sample, std::span<const uint8_t> image) {
    Note("SetSampleFile %d %zu", sample, image.size());
    Voice* voice = Find(sample, VoiceKind::Sample);
    return voice != nullptr && LoadSample(*voice, image, false);
}

bool NullAudioDevice::SetSampleFileAs(int32_t sample, std::string_view extension, std::span<const uint8_t> image) {
    // The extension is a view that need not end in a zero byte, so its length goes along as the
    // precision.
    Note("SetSampleFileAs %d %.*s %zu", sample, static_cast<int>(extension.size()), extension.data(), image.size());
    Voice* voice = Find(sample, VoiceKind::Sample);
    if (voice == nullptr) return false;
    // Only all-lower and all-upper spellings match; ".Mp3" is refused.
    if (extension == ".mp3" || extension == ".MP3") return LoadSample(*voice, image, true);
    if (extension == ".wav" || extension == ".WAV") return LoadSample(*voice, image, false);
    return false;
}

void NullAudioDevice::SetSampleType(int32_t sample, int32_t format) {
    Note("SetSampleType %d %d", sample, format);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) voice->channels = format == SAMPLE_FORMAT_STEREO_16 ? 2 : 1;
}

// Plays from the beginning, also when the voice was already playing or paused, and ignores a voice
// with nothing loaded. The loop count and volume stay as set. For a fed stream dataBytes is left
// alone, so frames queued before the start are still there to play.
void NullAudioDevice::Start(Voice& voice) {
    if (!voice.loaded) return;
    voice.position = 0;
    voice.loopsDone = 0;
    voice.paused = false;
    voice.status = PlayStatus::Playing;
    // Time counts from here; without this the first Advance would add the time that passed before
    // the start.
    voice.lastTime = PictureTimeMs();
}

void NullAudioDevice::Halt(Voice& voice) {
    // Brings the voice up to date first. A sound that ran out since the last look becomes Done and
    // not Stopped, so a later Resume does not bring it back.
    Advance(voice);
    if (voice.status == PlayStatus::Playing) voice.status = PlayStatus::Stopped;
}

void NullAudioDevice::Resume(Voice& voice) {
    // Only a halted voice resumes; one that is free, done or already playing is left as it is.
    if (voice.status != PlayStatus::Stopped) return;
    voice.status = PlayStatus::Playing;
    // The time spent halted must not count as played.
    voice.lastTime = PictureTimeMs();
}

// Moves a voice to the present by adding the time since the last call, then applies the loops or
// the end of the data. Position and dataBytes share one unit, which depends on the kind: stored
// bytes for samples, frames for streams, ticks for sequences. Callers run this before they read or
// change anything that depends on the position.
void NullAudioDevice::Advance(Voice& voice) {
    const uint32_t now = PictureTimeMs();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t elapsed = now - voice.lastTime;
    // Updated even for a voice that is not moving, so that halted or paused time is dropped and
    // not added later.
    voice.lastTime = now;
    if (voice.status != PlayStatus::Playing || voice.paused) return;
    voice.position += elapsed * voice.unitsPerMs;
    // In a fed stream dataBytes is the number of frames still waiting, and position holds just the
    // part of a frame carried over. At 44.1 frames per ms with 100 waiting, 1 ms plays 44, leaves
    // 56 and carries 0.1. With only 30 waiting it plays 30, adds the other 14.1 to dry and carries
    // nothing, so silence is not charged to frames queued later. The status stays Playing.
    if (voice.fed) {
        // The frames played leave the queue; a dry stream waits for more.
        const double played = std::min(std::floor(voice.position), static_cast<double>(voice.dataBytes));
        voice.dataBytes -= static_cast<uint32_t>(played);
        voice.played += static_cast<uint64_t>(played);
        if (voice.dataBytes == 0) voice.dry += voice.position - played;
        voice.position = voice.dataBytes > 0 ? voice.position - played : 0;
        return;
    }
    // Repeats because one long step may cross the loop end several times. With 1000 bytes, a count
    // of 3 and position 2500, two rounds bring it to 1500 and then 500 with loopsDone at 2; the
    // next time it reaches 1000 the voice is done.
    for (;;) {
        // An end of 0, or one at or past the data, means the end of the data.
        const double end = voice.loopEnd > 0 && voice.loopEnd < voice.dataBytes ? voice.loopEnd : voice.dataBytes;
        // A start at or past the end falls back to 0, so the loop's length cannot be negative.
        const double start = voice.loopStart < end ? voice.loopStart : 0;
        // The first pass counts as one of the n plays, hence the plus one: a count of 1 never
        // jumps back.
        const bool loopsLeft = voice.loopCount == 0 || voice.loopsDone + 1 < voice.loopCount;
        if (voice.position < end) return;
        // The length test keeps an endless loop over empty data from spinning here for ever; such
        // a voice falls through and is done.
        if (loopsLeft && end > start) {
            // Subtracting the loop's length, not setting the position to its start, keeps the
            // overshoot and so the timing.
            voice.position -= end - start;
            if (voice.loopCount != 0) ++voice.loopsDone;
            continue;
        }
        // After the last repeat the data behind the loop block still plays: with a block ending at
        // 600 of 1000 bytes, the voice is done at 1000.
        if (voice.position < voice.dataBytes) return;
        voice.position = voice.dataBytes;
        voice.status = PlayStatus::Done;
        return;
    }
}

// Nothing announces the end of a sound; the change from Playing to Done happens here, when the
// status is asked for. An unknown handle, or one of another kind, reads as Free.
PlayStatus NullAudioDevice::Status(int32_t handle, VoiceKind kind) {
    Voice* voice = Find(handle, kind);
    if (voice == nullptr) return PlayStatus::Free;
    Advance(*voice);
    return voice->status;
}

void NullAudioDevice::StartSample(int32_t sample) {
    Note("StartSample %d", sample);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) Start(*voice);
}

void NullAudioDevice::StopSample(int32_t sample) {
    Note("StopSample %d", sample);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) Halt(*voice);
}

void NullAudioDevice::ResumeSample(int32_t sample) {
    Note("ResumeSample %d", sample);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) Resume(*voice);
}

void NullAudioDevice::SetSampleVolume(int32_t sample, int32_t volume) {
    Note("SetSampleVolume %d %d", sample, volume);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) voice->volume = volume;
}

void NullAudioDevice::SetSamplePan(int32_t sample, int32_t pan) {
    Note("SetSamplePan %d %d", sample, pan);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) voice->pan = pan;
}

void NullAudioDevice::SetSampleLoopCount(int32_t sample, int32_t count) {
    Note("SetSampleLoopCount %d %d", sample, count);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) {
        voice->loopCount = count;
        // The new count starts afresh, so repeats already played are not held against it.
        voice->loopsDone = 0;
    }
}

void NullAudioDevice::SetSampleLoopBlock(int32_t sample, int32_t start, int32_t end) {
    Note("SetSampleLoopBlock %d %d %d", sample, start, end);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) {
        // Negative offsets become 0, which Advance reads as the start or the end of the data.
        voice->loopStart = start > 0 ? static_cast<uint32_t>(start) : 0;
        voice->loopEnd = end > 0 ? static_cast<uint32_t>(end) : 0;
    }
}

uint32_t NullAudioDevice::GetSamplePosition(int32_t sample) {
    Voice* voice = Find(sample, VoiceKind::Sample);
    if (voice == nullptr) return 0;
    Advance(*voice);
    return static_cast<uint32_t>(voice->position);
}

void NullAudioDevice::SetSamplePosition(int32_t sample, uint32_t position) {
    Note("SetSamplePosition %d %u", sample, position);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) {
        // Time up to now is settled at the old position; otherwise the next Advance would add it
        // to the new one.
        Advance(*voice);
        // A position past the data is held at its end, where a playing voice with no repeats left
        // is done at the next look.
        voice->position = position < voice->dataBytes ? position : voice->dataBytes;
    }
}

void NullAudioDevice::SetSampleReverb(int32_t sample, float level, float reflectTime, float decayTime) {
    Note("SetSampleReverb %d %g %g %g", sample, level, reflectTime, decayTime);
}

void NullAudioDevice::SetSamplePlaybackRate(int32_t sample, int32_t rate) {
    Note("SetSamplePlaybackRate %d %d", sample, rate);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) voice->rate = rate;
}

PlayStatus NullAudioDevice::GetSampleStatus(int32_t sample) { return Status(sample, VoiceKind::Sample); }

void NullAudioDevice::SetSampleProcessor(int32_t sample, int32_t stage, int32_t filter) {
    Note("SetSampleProcessor %d %d %d", sample, stage, filter);
    if (Voice* voice = Find(sample, VoiceKind::Sample)) voice->filter = filter;
}

void NullAudioDevice::SetSampleFilterValue(int32_t sample, std::string_view attribute, float value) {
    Note("SetSampleFilterValue %d %.*s %g", sample, static_cast<int>(attribute.size()), attribute.data(), value);
}

void NullAudioDevice::SetSampleFilterInteger(int32_t sample, std::string_view attribute, int32_t value) {
    Note("SetSampleFilterInteger %d %.*s %d", sample, static_cast<int>(attribute.size()), attribute.data(), value);
}

// 3D samples.

int32_t NullAudioDevice::Allocate3DSample(int32_t provider) {
    const int32_t handle =
        provider == openProvider_ && provider != NO_HANDLE ? AddVoice(VoiceKind::Sample3D) : NO_HANDLE;
    Note("Allocate3DSample %d -> %d", provider, handle);
    return handle;
}

void NullAudioDevice::Release3DSample(int32_t sample) {
    Note("Release3DSample %d", sample);
    Release(sample, VoiceKind::Sample3D);
}

bool NullAudioDevice::Set3DSampleFile(int32_t sample, std::span<const uint8_t> image) {
    Note("Set3DSampleFile %d %zu", sample, image.size());
    Voice* voice = Find(sample, VoiceKind::Sample3D);
    // The mono test has to come last, since LoadSample is what fills in the channel count.
    return voice != nullptr && LoadSample(*voice, image, false) && voice->channels == 1;
}

void NullAudioDevice::Set3DSampleDistances(int32_t sample, float largest, float smallest) {
    Note("Set3DSampleDistances %d %g %g", sample, largest, smallest);
}

void NullAudioDevice::Set3DSamplePosition(int32_t sample, float x, float y, float z) {
    Note("Set3DSamplePosition %d %g %g %g", sample, x, y, z);
    if (Voice* voice = Find(sample, VoiceKind::Sample3D)) {
        voice->x = x;
        voice->y = y;
        voice->z = z;
    }
}

void NullAudioDevice::Set3DSampleOrientation(int32_t sample, float faceX, float faceY, float faceZ, float upX,
                                             float upY, float upZ) {
    Note("Set3DSampleOrientation %d %g %g %g %g %g %g", sample, faceX, faceY, faceZ, upX, upY, upZ);
}

void NullAudioDevice::Set3DSampleLoopCount(int32_t sample, int32_t count) {
    Note("Set3DSampleLoopCount %d %d", sample, count);
    if (Voice* voice = Find(sample, VoiceKind::Sample3D)) voice->loopCount = count;
}

void NullAudioDevice::Start3DSample(int32_t sample) {
    Note("Start3DSample %d", sample);
    if (Voice* voice = Find(sample, VoiceKind::Sample3D)) Start(*voice);
}

void NullAudioDevice::Stop3DSample(int32_t sample) {
    Note("Stop3DSample %d", sample);
    if (Voice* voice = Find(sample, VoiceKind::Sample3D)) Halt(*voice);
}

void NullAudioDevice::Resume3DSample(int32_t sample) {
    Note("Resume3DSample %d", sample);
    if (Voice* voice = Find(sample, VoiceKind::Sample3D)) Resume(*voice);
}

void NullAudioDevice::Set3DSampleVolume(int32_t sample, int32_t volume) {
    Note("Set3DSampleVolume %d %d", sample, volume);
    if (Voice* voice = Find(sample, VoiceKind::Sample3D)) voice->volume = volume;
}

void NullAudioDevice::Set3DSamplePlaybackRate(int32_t sample, int32_t rate) {
    Note("Set3DSamplePlaybackRate %d %d", sample, rate);
}

PlayStatus NullAudioDevice::Get3DSampleStatus(int32_t sample) { return Status(sample, VoiceKind::Sample3D); }

// Streams.

int32_t NullAudioDevice::OpenStream(std::string_view path) {
    SoundDecoder decoder;
    int32_t handle = NO_HANDLE;
    // The decoder is opened just to check the file and measure it, and goes away when this call
    // returns.
    if (outputOpen_ && decoder.OpenFile(path)) {
        handle = AddVoice(VoiceKind::Stream);
        Voice& voice = voices_[handle];
        voice.dataBytes = static_cast<uint32_t>(decoder.Frames());
        // Stream positions count frames, so the rate alone gives the speed: 48000 Hz is 48 frames
        // per ms, whatever the channel count.
        voice.unitsPerMs = decoder.Rate() / 1000.0;
        voice.channels = decoder.Channels();
        voice.loaded = true;
    }
    Note("OpenStream %.*s -> %d", static_cast<int>(path.size()), path.data(), handle);
    return handle;
}

void NullAudioDevice::CloseStream(int32_t stream) {
    Note("CloseStream %d", stream);
    Release(stream, VoiceKind::Stream);
}

void NullAudioDevice::StartStream(int32_t stream) {
    Note("StartStream %d", stream);
    if (Voice* voice = Find(stream, VoiceKind::Stream)) Start(*voice);
}

void NullAudioDevice::PauseStream(int32_t stream, bool paused) {
    Note("PauseStream %d %d", stream, paused ? 1 : 0);
    if (Voice* voice = Find(stream, VoiceKind::Stream)) {
        // Settles the time before the change: on pausing, what has played so far is counted; on
        // going on, the paused time is dropped.
        Advance(*voice);
        voice->paused = paused;
    }
}

void NullAudioDevice::ServiceStream(int32_t stream) {
    // Adds no line to the record; it only brings the position up to the clock.
    if (Voice* voice = Find(stream, VoiceKind::Stream)) Advance(*voice);
}

void NullAudioDevice::SetStreamVolume(int32_t stream, int32_t volume) {
    Note("SetStreamVolume %d %d", stream, volume);
    if (Voice* voice = Find(stream, VoiceKind::Stream)) voice->volume = volume;
}

void NullAudioDevice::SetStreamPan(int32_t stream, int32_t pan) {
    Note("SetStreamPan %d %d", stream, pan);
    if (Voice* voice = Find(stream, VoiceKind::Stream)) voice->pan = pan;
}

void NullAudioDevice::SetStreamLoopCount(int32_t stream, int32_t count) {
    Note("SetStreamLoopCount %d %d", stream, count);
    if (Voice* voice = Find(stream, VoiceKind::Stream)) voice->loopCount = count;
}

void NullAudioDevice::SetStreamReverb(int32_t stream, float level, float reflectTime, float decayTime) {
    Note("SetStreamReverb %d %g %g %g", stream, level, reflectTime, decayTime);
}

void NullAudioDevice::SetStreamPlaybackRate(int32_t stream, int32_t rate) {
    Note("SetStreamPlaybackRate %d %d", stream, rate);
}

PlayStatus NullAudioDevice::GetStreamStatus(int32_t stream) { return Status(stream, VoiceKind::Stream); }

int32_t NullAudioDevice::OpenFedStream(uint32_t rate, uint32_t channels) {
    int32_t handle = NO_HANDLE;
    if (outputOpen_ && IsFedFormat(rate, channels)) {
        handle = AddVoice(VoiceKind::Stream);
        Voice& voice = voices_[handle];
        // Marks the stream for the queue branch of Advance. Its dataBytes then counts waiting
        // frames, and QueueStreamPcm and GetFedStreamPlayed accept it; a stream from OpenStream is
        // refused there.
        voice.fed = true;
        voice.unitsPerMs = rate / 1000.0;
        voice.rate = static_cast<int32_t>(rate);
        voice.channels = channels;
        voice.loaded = true;
    }
    Note("OpenFedStream %u %u -> %d", rate, channels, handle);
    return handle;
}

bool NullAudioDevice::QueueStreamPcm(int32_t stream, std::span<const int16_t> samples) {
    Voice* voice = Find(stream, VoiceKind::Stream);
    bool queued = false;
    if (voice != nullptr && voice->fed) {
        // Must come before the block is added. Frames already played leave the queue and make room
        // under the limit, and time spent dry is booked as silence; otherwise that gap would use
        // up the new frames at once.
        Advance(*voice);
        queued = TakesFedBlock(static_cast<uint32_t>(voice->rate), voice->channels, voice->dataBytes, samples.size());
        // The queue counts frames, not samples: 882 stereo samples add 441. TakesFedBlock has made
        // sure that the division leaves no rest.
        if (queued) voice->dataBytes += static_cast<uint32_t>(samples.size() / voice->channels);
    }
    Note("QueueStreamPcm %d %zu%s", stream, samples.size(), queued ? "" : " refused");
    return queued;
}

uint64_t NullAudioDevice::GetFedStreamPlayed(int32_t stream) {
    Voice* voice = Find(stream, VoiceKind::Stream);
    if (voice == nullptr || !voice->fed) return 0;
    // Without this the count would stand at the last look and miss the frames played since.
    Advance(*voice);
    return voice->played;
}

// Sequences.

int32_t NullAudioDevice::AllocateSequence() {
    // Sequences depend on the music output being available, not on the digital output being open
    // as samples and streams do.
    const int32_t handle = musicAvailable_ ? AddVoice(VoiceKind::Sequence) : NO_HANDLE;
    Note("AllocateSequence -> %d", handle);
    return handle;
}

void NullAudioDevice::ReleaseSequence(int32_t sequence) {
    Note("ReleaseSequence %d", sequence);
    Release(sequence, VoiceKind::Sequence);
}

// Converts the chosen sequence only to learn its last tick, which becomes the voice's length; the
// events are dropped. Positions are ticks at the fixed rate of the converter. A failed conversion
// leaves the voice unchanged.
bool NullAudioDevice::InitSequence(int32_t sequence, std::span<const uint8_t> image, int32_t number) {
    Note("InitSequence %d %zu %d", sequence, image.size(), number);
    Voice* voice = Find(sequence, VoiceKind::Sequence);
    MidiSequence converted;
    if (voice == nullptr || !ConvertXmi(image, number, converted)) return false;
    voice->dataBytes = converted.endTick;
    voice->unitsPerMs = xmi::TICKS_PER_SECOND / 1000.0;
    voice->loaded = true;
    voice->status = PlayStatus::Free;
    return true;
}

void NullAudioDevice::StartSequence(int32_t sequence) {
    Note("StartSequence %d", sequence);
    if (Voice* voice = Find(sequence, VoiceKind::Sequence)) Start(*voice);
}

void NullAudioDevice::EndSequence(int32_t sequence) {
    Note("EndSequence %d", sequence);
    // Done, unlike Stopped, cannot be resumed; only StartSequence plays the sequence again, from
    // its beginning.
    if (Voice* voice = Find(sequence, VoiceKind::Sequence)) voice->status = PlayStatus::Done;
}

void NullAudioDevice::StopSequence(int32_t sequence) {
    Note("StopSequence %d", sequence);
    if (Voice* voice = Find(sequence, VoiceKind::Sequence)) Halt(*voice);
}

void NullAudioDevice::ResumeSequence(int32_t sequence) {
    Note("ResumeSequence %d", sequence);
    if (Voice* voice = Find(sequence, VoiceKind::Sequence)) Resume(*voice);
}

void NullAudioDevice::SetSequenceVolume(int32_t sequence, int32_t volume, int32_t milliseconds) {
    Note("SetSequenceVolume %d %d %d", sequence, volume, milliseconds);
    // The target volume is stored at once; the fade time appears only in the record.
    if (Voice* voice = Find(sequence, VoiceKind::Sequence)) voice->volume = volume;
}

void NullAudioDevice::SetSequenceLoopCount(int32_t sequence, int32_t count) {
    Note("SetSequenceLoopCount %d %d", sequence, count);
    if (Voice* voice = Find(sequence, VoiceKind::Sequence)) voice->loopCount = count;
}

PlayStatus NullAudioDevice::GetSequenceStatus(int32_t sequence) { return Status(sequence, VoiceKind::Sequence); }

// Instruments.

int32_t NullAudioDevice::OpenInstrumentDevice(uint32_t rate, uint32_t bits, uint32_t channels) {
    // There is one instrument device: opening it again returns the handle already given out,
    // whatever format is asked for.
    if (musicAvailable_ && instrumentDevice_ == NO_HANDLE) instrumentDevice_ = NewHandle();
    Note("OpenInstrumentDevice %u %u %u -> %d", rate, bits, channels, instrumentDevice_);
    return instrumentDevice_;
}

void NullAudioDevice::CloseInstrumentDevice(int32_t device) {
    Note("CloseInstrumentDevice %d", device);
    if (device == instrumentDevice_) instrumentDevice_ = NO_HANDLE;
}

int32_t NullAudioDevice::LoadInstrumentSet(int32_t device, std::span<const uint8_t> image) {
    const FileType type = DetectFileType(image);
    // The signature alone decides: a DLS or SoundFont image gets a handle, and only while its
    // device is open. No instruments are read from it.
    const bool loads = device == instrumentDevice_ && device != NO_HANDLE &&
                       (type == FileType::InstrumentSet || type == FileType::SoundFont);
    const int32_t handle = loads ? NewHandle() : NO_HANDLE;
    Note("LoadInstrumentSet %d %zu -> %d", device, image.size(), handle);
    return handle;
}

void NullAudioDevice::UnloadInstrumentSet(int32_t device, int32_t set) {
    Note("UnloadInstrumentSet %d %d", device, set);
}

void NullAudioDevice::CompactInstruments(int32_t device) { Note("CompactInstruments %d", device); }

void NullAudioDevice::SetInstrumentReverb(int32_t device, float level, float reflectTime, float decayTime) {
    Note("SetInstrumentReverb %d %g %g %g", device, level, reflectTime, decayTime);
}

}  // namespace platform::audio

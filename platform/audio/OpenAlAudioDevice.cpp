/*
 * Plays samples, 3D samples, streams and music sequences through one OpenAL context. Each playing
 * object is a voice in a map, named by a handle and fed from a PCM source: a decoded image, a file
 * being decoded, a queue the caller fills or a rendered sequence. The calls find the voice under
 * one mutex and pass the request on. A service thread tops up the voices and delivers captured
 * input; on a loopback device Render does this work instead. Startup must come before OpenOutput,
 * and voices, the 3D provider and music need an open output.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/audio/SoundDecoder.h"
#include "platform/audio/WaveFile.h"
#include "platform/audio/XmiConverter.h"
#include "platform/audio/detail/AlVoice.h"
#include "platform/audio/detail/Efx.h"
#include "platform/audio/detail/PcmSource.h"
#include "platform/audio/detail/SequencePcm.h"
#include "platform/config/Config.h"
#include "platform/debug/ConsoleCapture.h"
#include "platform/debug/DebugOutput.h"

namespace platform::audio {

namespace {

using detail::AlVoice;

// The rate asked of both the real and the loopback context, in the integer type that OpenAL's
// attribute lists take.
constexpr ALCint MIX_RATE = static_cast<ALCint>(OUTPUT_RATE);
// The one 3D provider: OpenAL's own positioning.
constexpr int32_t PROVIDER = 1;
// How often the service thread feeds the voices.
constexpr auto SERVICE_PERIOD = std::chrono::milliseconds(10);
// Frames mixed per step of a loopback render.
constexpr size_t RENDER_BLOCK = 1024;
// Longest sample decoded whole: ten minutes of 44.1 kHz stereo.
constexpr size_t MAX_DECODED_FRAMES = 44100u * 60 * 10;
// Frames asked of the decoder per read; DecodeWhole grows its buffer by this much before each one.
constexpr size_t DECODE_CHUNK = 4096;
// Where the system's General MIDI sound-font package puts its default.
constexpr const char* SYSTEM_SOUND_FONT = "/usr/share/sounds/sf2/default-GM.sf2";

// All kinds share one handle space, so a handle is checked against the kind its caller expects: a
// stream's handle given to a sample call finds nothing. Fed streams count as Stream.
enum class Kind { Sample, Sample3D, Stream, Sequence };

// One slot of the voice map. Erasing it destroys the voice, and with it the source that fed points
// into. The pointer stays good because a stream gets its source once, when it is opened, and
// InitSample swaps voices of the Sample kind alone.
struct Entry {
    Kind kind = Kind::Sample;
    std::unique_ptr<AlVoice> voice;
    // The queue of a fed stream, owned by its voice; null for other voices.
    detail::FedPcm* fed = nullptr;
};

// Decodes a whole image; null when the decoder does not take it.
std::unique_ptr<detail::MemoryPcm> DecodeWhole(std::span<const uint8_t> image, SoundDecoder::Accept accept) {
    // Reads chunk by chunk until the decoder gives nothing more, as the length is not asked for
    // beforehand. An image that yields no frame, or more than the limit, gives null rather than a
    // cut sound. The limit counts frames at the image's own rate: 26,460,000 are ten minutes at
    // 44100 Hz but twenty at 22050 Hz.
    SoundDecoder decoder;
    if (!decoder.OpenMemory(image, accept)) return nullptr;
    std::vector<int16_t> samples;
    size_t frames = 0;
    for (;;) {
        // Sizes count single values, not frames: with 4096 stereo frames read, the buffer grows to
        // (4096 + 4096) * 2 = 16384 values and the next read lands at value 8192.
        samples.resize((frames + DECODE_CHUNK) * decoder.Channels());
        const size_t got = decoder.Read(samples.data() + frames * decoder.Channels(), DECODE_CHUNK);
        frames += got;
        // The limit is tested after each chunk, so an overlong image stops at most one chunk past
        // it instead of filling memory.
        if (got == 0 || frames > MAX_DECODED_FRAMES) break;
    }
    if (frames == 0 || frames > MAX_DECODED_FRAMES) return nullptr;
    // Drops the unused tail of the last chunk, which would otherwise play as silence after the
    // sound.
    samples.resize(frames * decoder.Channels());
    return std::make_unique<detail::MemoryPcm>(decoder.Channels(), decoder.Rate(), std::move(samples));
}

}  // namespace

// The device's state, and helpers that expect the caller to hold the mutex. With and Run take the
// lock themselves, and StopService must be called without it, so none of these three may be called
// under the lock. The destructor calls the close helpers unlocked, once the service thread has
// ended.
struct OpenAlAudioDevice::Impl {
    Options options;
    mutable std::mutex mutex;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Handed to each new voice. It is loaded for an open device and reset when that device closes.
    detail::Efx efx;
    std::string lastError;
    bool started = false;
    bool alternate = false;
    std::map<int32_t, Entry> voices;
    // One counter serves voices, listeners, the input, the instrument device and instrument sets.
    // It is not set back by Shutdown, so a handle kept from before does not come to name a newer
    // object.
    int32_t nextHandle = 1;
    int32_t openProvider = NO_HANDLE;
    // Gates new sequences and the instrument device. Music has no output of its own and is mixed
    // in the same context as the other voices.
    bool musicOpen = false;
    // Set once the warning about missing instruments is written, so a run of silent sequences logs
    // it a single time.
    bool silentMusicLogged = false;
    int32_t instrumentDevice = NO_HANDLE;
    int32_t instrumentSet = NO_HANDLE;
    // A copy of the loaded set's image; it counts as loaded only while instrumentSet holds a
    // handle.
    std::vector<uint8_t> instruments;
    ALCdevice* capture = nullptr;
    InputSettings input;
    int32_t inputHandle = NO_HANDLE;
    // Scratch block reused by each poll, so the samples a callback receives are overwritten by the
    // next block and must be copied if they are to be kept.
    std::vector<int16_t> captured;
    std::thread service;
    // Atomic because the service loop tests it, and StopService clears it, without the lock.
    std::atomic<bool> running{false};
    // Looked up when a loopback output opens and null otherwise, which is how Render knows that it
    // can mix.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // Null for an unknown handle as well as for one of another kind. The pointer is good while the
    // lock is held, since another thread may release the voice after that.
    AlVoice* Find(int32_t handle, Kind kind) {
        auto found = voices.find(handle);
        return found != voices.end() && found->second.kind == kind ? found->second.voice.get() : nullptr;
    }

    // Makes a voice and files it under a new handle. The context is tested first because a voice
    // is built from OpenAL objects, which need a current context. A voice that comes out invalid
    // is dropped and uses up no handle.
    int32_t Add(Kind kind) {
        if (context == nullptr) return NO_HANDLE;
        auto voice = std::make_unique<AlVoice>(efx, kind == Kind::Sample3D);
        if (!voice->IsValid()) {
            lastError = "no voice left";
            return NO_HANDLE;
        }
        const int32_t handle = nextHandle++;
        voices[handle] = Entry{kind, std::move(voice), nullptr};
        return handle;
    }

    // Runs an action on the voice a handle names when it is of the kind.
    template <typename Action>
    void With(int32_t handle, Kind kind, Action action) {
        std::lock_guard<std::mutex> lock(mutex);
        if (AlVoice* voice = Find(handle, kind)) action(*voice);
    }

    // Ends the service thread; the caller must not hold the lock, which the
    // thread takes.
    void StopService() {
        // The exchange lets one caller win, so the thread is joined once and later calls do
        // nothing. Joining before the context is torn down matters, as the thread works on voices
        // that live in it.
        if (running.exchange(false) && service.joinable()) service.join();
    }

    // Gives each voice its turn to take in more sound. It must run often enough that no voice
    // plays out what it has buffered.
    void ServiceAll() {
        for (auto& [handle, entry] : voices) entry.voice->Service();
    }

    // Hands captured sound to the input's callback in whole blocks. With bufferBytes at 3200 a
    // block is 1600 mono 16-bit frames; if 4000 are waiting, the callback runs twice with 3200
    // bytes each and 800 frames stay for the next poll. The callback runs with the mutex held, so
    // it must not call back into the device: the mutex is not recursive and the call would
    // deadlock.
    void PollCapture() {
        if (capture == nullptr || input.callback == nullptr) return;
        const ALCsizei blockFrames = static_cast<ALCsizei>(input.bufferBytes / 2);
        // Without this a block of zero frames would keep the loop below running for ever, as
        // available would never shrink.
        if (blockFrames <= 0) return;
        ALCint available = 0;
        alcGetIntegerv(capture, ALC_CAPTURE_SAMPLES, 1, &available);
        captured.resize(static_cast<size_t>(blockFrames));
        while (available >= blockFrames) {
            alcCaptureSamples(capture, captured.data(), blockFrames);
            input.callback(captured.data(), static_cast<uint32_t>(blockFrames) * 2, input.user);
            available -= blockFrames;
        }
    }

    // Body of the service thread. The lock is let go before the sleep, so other calls get their
    // turn between passes, and a stop request is seen after the current pass and one sleep at the
    // latest.
    void Run() {
        while (running.load()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ServiceAll();
                PollCapture();
            }
            std::this_thread::sleep_for(SERVICE_PERIOD);
        }
    }

    // The first source that has a path wins: the device's options, then the "soundfont" platform
    // setting, then the system's default file. The first two are returned without looking at the
    // disk; the last is used only when it exists.
    std::string SoundFontPath() const {
        if (!options.soundFont.empty()) return options.soundFont;
        const std::string configured = GetConfig().GetPlatformSetting("soundfont", "");
        if (!configured.empty()) return configured;
        std::error_code error;
        // The overload with an error code reports a path that cannot be examined as absent instead
        // of throwing.
        return std::filesystem::exists(SYSTEM_SOUND_FONT, error) ? SYSTEM_SOUND_FONT : "";
    }

    // Takes the output down in the order OpenAL needs: voices while their context is still
    // current, then the context once it is no longer current, then the device, which cannot be
    // closed while it has a context. It also copes with a half-opened output whose context is
    // null. The service thread must have ended already, or not yet have been started.
    void CloseOutput() {
        voices.clear();
        if (context != nullptr) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device != nullptr) alcCloseDevice(device);
        device = nullptr;
        efx = detail::Efx{};
        openProvider = NO_HANDLE;
    }

    // Leaves the input settings as they are; PollCapture goes by the null capture device. Does
    // nothing harmful when no input is open.
    void CloseInput() {
        if (capture != nullptr) {
            alcCaptureStop(capture);
            alcCaptureCloseDevice(capture);
        }
        capture = nullptr;
        inputHandle = NO_HANDLE;
    }
};

OpenAlAudioDevice::OpenAlAudioDevice() : OpenAlAudioDevice(Options{}) {}

// Opens nothing: the options are kept for OpenOutput and SoundFontPath to read.
OpenAlAudioDevice::OpenAlAudioDevice(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

// The thread goes first because it uses the Impl through a reference and would outlive it
// otherwise.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    impl_->StopService();
    impl_->CloseInput();
    impl_->CloseOutput();
}

// A probe that opens the default device and closes it at once, needing no device object's state.
// The reason is filled from whatever lines were caught, so the result to go by is the returned
// value.
bool OpenAlAudioDevice::CanOpenOutput(std::string& why) {
    // The library and the system's sound layer under it say on standard
    // error why no device opens: that goes to the log instead.
    ConsoleCapture console;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device != nullptr) alcCloseDevice(device);
    why = LogCaughtLines(console.Take(), "Audio : the sound library: ");
    return device != nullptr;
}

// Fills the buffer with interleaved 16-bit stereo, so it must have room for frames * 2 values. A
// request for 2500 frames runs as blocks of 1024, 1024 and 452, the last starting at value 4096.
// Servicing before each block lets voices refill during a long render, and taking the lock per
// block lets other calls in between.
void OpenAlAudioDevice::Render(int16_t* samples, size_t frames) {
    for (size_t done = 0; done < frames;) {
        const size_t block = std::min(RENDER_BLOCK, frames - done);
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->ServiceAll();
        impl_->PollCapture();
        if (impl_->renderSamples != nullptr && impl_->device != nullptr) {
            impl_->renderSamples(impl_->device, samples + done * 2, static_cast<ALCsizei>(block));
        } else {
            // No open loopback device: the block is still written, as silence, so the caller never
            // reads stale memory.
            std::fill(samples + done * 2, samples + (done + block) * 2, int16_t{0});
        }
        done += block;
    }
}

// Touches no hardware; it sets the flag that OpenOutput asks for.
bool OpenAlAudioDevice::Startup() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->started = true;
    return true;
}

// Ends the thread before taking the lock, since the thread may be waiting for that lock and the
// join would never return. Every voice handle is dead afterwards, and Startup is needed before
// another OpenOutput.
void OpenAlAudioDevice::Shutdown() {
    impl_->StopService();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->CloseInput();
    impl_->CloseOutput();
    impl_->musicOpen = false;
    impl_->instrumentDevice = impl_->instrumentSet = NO_HANDLE;
    impl_->instruments.clear();
    impl_->started = false;
}

std::string OpenAlAudioDevice::LastError() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->lastError;
}

// Read by the next OpenOutput that opens a device; an output already open stays where it is.
void OpenAlAudioDevice::SetAlternateOutput(bool alternate) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->alternate = alternate;
}

// Opens the device, then the context, then the parts that depend on them, and starts the service
// thread last. A failure on the way leaves no device open, so the call can be repeated, for
// instance after SetAlternateOutput.
bool OpenAlAudioDevice::OpenOutput() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Impl& impl = *impl_;
    if (!impl.started) {
        impl.lastError = "the sound device is not started";
        return false;
    }
    // Already open counts as success. It also keeps a second service thread from being assigned
    // over the running one, which would terminate the program.
    if (impl.device != nullptr) return true;
    if (impl.options.loopback) {
        // The loopback calls are an OpenAL Soft extension and are looked up at run time. Both are
        // needed: a device that opens but cannot be rendered would be of no use.
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        impl.renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        impl.device = openLoopback != nullptr && impl.renderSamples != nullptr ? openLoopback(nullptr) : nullptr;
    } else {
        const ALCchar* name = nullptr;
        // Without a device, the query gives a list of names, each ended by a zero character. Read
        // as a plain string it is the first name, so the alternate output is the first device
        // listed. Where the extension or a name is lacking, the default device opens.
        if (impl.alternate && alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
            name = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
        ConsoleCapture console;
        impl.device = alcOpenDevice(name != nullptr && name[0] != '\0' ? name : nullptr);
        LogCaughtLines(console.Take(), "Audio : the sound library: ");
    }
    if (impl.device == nullptr) {
        impl.lastError = "no output device opens";
        return false;
    }
    // A loopback device has no format of its own, so channels and sample type must be stated along
    // with the rate. Stereo 16-bit matches the two values per frame that Render counts on. The
    // zero ends the list.
    const ALCint loopbackAttributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, MIX_RATE, 0};
    const ALCint attributes[] = {ALC_FREQUENCY, MIX_RATE, 0};
    impl.context = alcCreateContext(impl.device, impl.options.loopback ? loopbackAttributes : attributes);
    // The context must be current before any al call works, including those made for voices.
    // CloseOutput also handles the case where no context was made.
    if (impl.context == nullptr || alcMakeContextCurrent(impl.context) != ALC_TRUE) {
        impl.lastError = "the output device takes no 44100 Hz stereo mix";
        impl.CloseOutput();
        return false;
    }
    // Belongs to the context, so it is set anew with each one. Gain falls with distance beyond the
    // reference distance: with a rolloff of 1, a reference of 10 and a distance of 40 it is 10 /
    // (10 + 30) = 0.25. Nearer than the reference it stays at 1.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    impl.efx.Load(impl.device);
    if (!impl.options.loopback) {
        // The flag is set before the thread exists, or its loop could end at once. The lock is
        // still held here, so the first pass waits until this call has returned.
        impl.running = true;
        impl.service = std::thread([&impl] { impl.Run(); });
    }
    return true;
}

// The thread is joined before the lock is taken, as in Shutdown. The input is left open, but its
// blocks are delivered only while the service thread runs or Render is called.
void OpenAlAudioDevice::CloseOutput() {
    impl_->StopService();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->CloseOutput();
}

// Opens the default capture device for 16-bit mono at the requested rate. One input can be open at
// a time, and a buffer under 2 bytes is refused because it holds no frame. The callback is later
// called from the service thread, or from Render on a loopback device.
int32_t OpenAlAudioDevice::OpenInput(const InputSettings& settings) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Impl& impl = *impl_;
    if (impl.capture != nullptr || settings.bufferBytes < 2) {
        impl.lastError = "the input device is busy";
        return NO_HANDLE;
    }
    // Room for four callback blocks, so that a late poll loses nothing at once: 3200 bytes make
    // blocks of 1600 frames and a buffer of 6400.
    const auto frames = static_cast<ALCsizei>(settings.bufferBytes / 2 * 4);
    ConsoleCapture console;
    impl.capture = alcCaptureOpenDevice(nullptr, settings.rate, AL_FORMAT_MONO16, frames);
    const std::string why = LogCaughtLines(console.Take(), "Audio : the sound library: ");
    if (impl.capture == nullptr) {
        impl.lastError = why.empty() ? "no input device opens" : "no input device opens (" + why + ")";
        return NO_HANDLE;
    }
    alcCaptureStart(impl.capture);
    impl.input = settings;
    impl.inputHandle = impl.nextHandle++;
    return impl.inputHandle;
}

// Callbacks run under the same lock, so none is in progress or still to come once this returns. A
// handle from an earlier input closes nothing.
void OpenAlAudioDevice::CloseInput(int32_t input) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (input == impl_->inputHandle && input != NO_HANDLE) impl_->CloseInput();
}

// The provider exists only along with an open output.
std::vector<int32_t> OpenAlAudioDevice::List3DProviders() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->context == nullptr) return {};
    return {PROVIDER};
}

bool OpenAlAudioDevice::Open3DProvider(int32_t provider) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->context == nullptr || provider != PROVIDER) return false;
    impl_->openProvider = provider;
    return true;
}

// Also releases all 3D samples, whose handles find nothing from then on. Plain samples, streams
// and sequences play on.
void OpenAlAudioDevice::Close3DProvider(int32_t provider) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (provider != impl_->openProvider) return;
    impl_->openProvider = NO_HANDLE;
    for (auto entry = impl_->voices.begin(); entry != impl_->voices.end();) {
        // erase returns the next entry; stepping on from the erased one would use a dead iterator.
        entry = entry->second.kind == Kind::Sample3D ? impl_->voices.erase(entry) : std::next(entry);
    }
}

// OpenAL has one listener per context, so the handle is a mere token and the setters below ignore
// it. The NO_HANDLE test is needed because the open provider has that same value when none is
// open.
int32_t OpenAlAudioDevice::Open3DListener(int32_t provider) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (provider != impl_->openProvider || provider == NO_HANDLE) return NO_HANDLE;
    return impl_->nextHandle++;
}

void OpenAlAudioDevice::Close3DListener(int32_t listener) { static_cast<void>(listener); }

void OpenAlAudioDevice::SetListenerPosition(int32_t listener, float x, float y, float z) {
    static_cast<void>(listener);
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->context != nullptr) alListener3f(AL_POSITION, x, y, z);
}

void OpenAlAudioDevice::SetListenerOrientation(int32_t listener, float faceX, float faceY, float faceZ, float upX,
                                               float upY, float upZ) {
    static_cast<void>(listener);
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // OpenAL takes both vectors in one array, the facing direction first and the up direction
    // after it.
    const ALfloat orientation[6] = {faceX, faceY, faceZ, upX, upY, upZ};
    if (impl_->context != nullptr) alListenerfv(AL_ORIENTATION, orientation);
}

// The device number is ignored. Music needs the common context, so OpenOutput must have succeeded
// first.
bool OpenAlAudioDevice::OpenMusicOutput(int32_t device) {
    static_cast<void>(device);
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->musicOpen = impl_->context != nullptr;
    if (!impl_->musicOpen) impl_->lastError = "no output for music";
    return impl_->musicOpen;
}

// Stops new sequences from being allocated; those already there keep their voices.
void OpenAlAudioDevice::CloseMusicOutput() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->musicOpen = false;
}

// Samples.

int32_t OpenAlAudioDevice::AllocateSample() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->Add(Kind::Sample);
}

void OpenAlAudioDevice::ReleaseSample(int32_t sample) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->Find(sample, Kind::Sample) != nullptr) impl_->voices.erase(sample);
}

// Puts a new voice under the same handle, so nothing set on the old one, such as volume, pan or
// sound, carries over. The new voice is made before the old one goes; if it is invalid, the sample
// keeps the old one unchanged.
void OpenAlAudioDevice::InitSample(int32_t sample) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->Find(sample, Kind::Sample) == nullptr) return;
    auto voice = std::make_unique<AlVoice>(impl_->efx, false);
    if (voice->IsValid()) impl_->voices[sample].voice = std::move(voice);
}

// The header is read for the data's length in the file, which is passed on beside the decoded
// sound because the two sizes differ when the data is compressed. On any failure the voice keeps
// the source it had. Decoding is done under the lock, so the other voices are not serviced until
// it ends.
bool OpenAlAudioDevice::SetSampleFile(int32_t sample, std::span<const uint8_t> image) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sample, Kind::Sample);
    WaveInfo info;
    if (voice == nullptr || !ReadWaveInfo(image, info)) return false;
    auto pcm = DecodeWhole(image, SoundDecoder::Accept::Wave);
    if (!pcm) return false;
    voice->SetSource(std::move(pcm), info.dataBytes);
    return true;
}

// Goes by the extension, with its dot and all in one case: ".mp3" and ".MP3" are taken, ".Mp3" is
// not.
bool OpenAlAudioDevice::SetSampleFileAs(int32_t sample, std::string_view extension, std::span<const uint8_t> image) {
    // Must come before the lock below, since SetSampleFile takes the same non-recursive mutex.
    if (extension == ".wav" || extension == ".WAV") return SetSampleFile(sample, image);
    if (extension != ".mp3" && extension != ".MP3") return false;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sample, Kind::Sample);
    if (voice == nullptr) return false;
    auto pcm = DecodeWhole(image, SoundDecoder::Accept::Mp3);
    if (!pcm) return false;
    // For MP3 the length passed on is that of the whole image, tags and frame headers included.
    voice->SetSource(std::move(pcm), static_cast<uint32_t>(image.size()));
    return true;
}

// Nothing to set: channels and rate come from the decoded image.
void OpenAlAudioDevice::SetSampleType(int32_t sample, int32_t format) {
    static_cast<void>(sample);
    static_cast<void>(format);
}

// This and the setters after it go through With: the voice is looked up and changed under one
// lock, and an unknown handle, or one of another kind, is passed over silently.
void OpenAlAudioDevice::StartSample(int32_t sample) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.Start(); });
}
void OpenAlAudioDevice::StopSample(int32_t sample) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.Halt(); });
}
void OpenAlAudioDevice::ResumeSample(int32_t sample) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.Resume(); });
}
void OpenAlAudioDevice::SetSampleVolume(int32_t sample, int32_t volume) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetVolume(volume); });
}
void OpenAlAudioDevice::SetSamplePan(int32_t sample, int32_t pan) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetPan(pan); });
}
void OpenAlAudioDevice::SetSampleLoopCount(int32_t sample, int32_t count) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetLoopCount(count); });
}
void OpenAlAudioDevice::SetSampleLoopBlock(int32_t sample, int32_t start, int32_t end) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetLoopBlock(start, end); });
}
void OpenAlAudioDevice::SetSamplePosition(int32_t sample, uint32_t position) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetPosition(position); });
}
void OpenAlAudioDevice::SetSampleReverb(int32_t sample, float level, float reflectTime, float decayTime) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetReverb(level, reflectTime, decayTime); });
}
void OpenAlAudioDevice::SetSamplePlaybackRate(int32_t sample, int32_t rate) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetRate(rate); });
}
// The stage is ignored, so whichever stage is named, the filter is set on the voice as a whole.
void OpenAlAudioDevice::SetSampleProcessor(int32_t sample, int32_t stage, int32_t filter) {
    static_cast<void>(stage);
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetFilter(filter); });
}
void OpenAlAudioDevice::SetSampleFilterValue(int32_t sample, std::string_view attribute, float value) {
    impl_->With(sample, Kind::Sample, [&](AlVoice& voice) { voice.SetFilterValue(attribute, value); });
}
// The voice has a single float setter for filter attributes, shared by both calls.
void OpenAlAudioDevice::SetSampleFilterInteger(int32_t sample, std::string_view attribute, int32_t value) {
    impl_->With(sample, Kind::Sample,
                [&](AlVoice& voice) { voice.SetFilterValue(attribute, static_cast<float>(value)); });
}

// Gives 0 for an unknown handle, which cannot be told from a sample at its start.
uint32_t OpenAlAudioDevice::GetSamplePosition(int32_t sample) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sample, Kind::Sample);
    return voice != nullptr ? voice->GetPosition() : 0;
}

// A released or unknown handle reads as Free, and so do its counterparts for the other kinds.
PlayStatus OpenAlAudioDevice::GetSampleStatus(int32_t sample) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sample, Kind::Sample);
    return voice != nullptr ? voice->Status() : PlayStatus::Free;
}

// 3D samples.

int32_t OpenAlAudioDevice::Allocate3DSample(int32_t provider) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (provider != impl_->openProvider || provider == NO_HANDLE) return NO_HANDLE;
    return impl_->Add(Kind::Sample3D);
}

void OpenAlAudioDevice::Release3DSample(int32_t sample) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->Find(sample, Kind::Sample3D) != nullptr) impl_->voices.erase(sample);
}

bool OpenAlAudioDevice::Set3DSampleFile(int32_t sample, std::span<const uint8_t> image) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sample, Kind::Sample3D);
    WaveInfo info;
    // OpenAL positions mono sound only and plays stereo without placing it, so anything but one
    // channel is refused, before the cost of decoding.
    if (voice == nullptr || !ReadWaveInfo(image, info) || info.channels != 1) return false;
    auto pcm = DecodeWhole(image, SoundDecoder::Accept::Wave);
    if (!pcm) return false;
    voice->SetSource(std::move(pcm), info.dataBytes);
    return true;
}

void OpenAlAudioDevice::Set3DSampleDistances(int32_t sample, float largest, float smallest) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.SetDistances(largest, smallest); });
}
void OpenAlAudioDevice::Set3DSamplePosition(int32_t sample, float x, float y, float z) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.SetPlace(x, y, z); });
}
void OpenAlAudioDevice::Set3DSampleOrientation(int32_t sample, float faceX, float faceY, float faceZ, float upX,
                                               float upY, float upZ) {
    // Sources radiate the same way in every direction; nothing to turn.
    static_cast<void>(sample);
    static_cast<void>(faceX);
    static_cast<void>(faceY);
    static_cast<void>(faceZ);
    static_cast<void>(upX);
    static_cast<void>(upY);
    static_cast<void>(upZ);
}
void OpenAlAudioDevice::Set3DSampleLoopCount(int32_t sample, int32_t count) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.SetLoopCount(count); });
}
void OpenAlAudioDevice::Start3DSample(int32_t sample) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.Start(); });
}
void OpenAlAudioDevice::Stop3DSample(int32_t sample) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.Halt(); });
}
void OpenAlAudioDevice::Resume3DSample(int32_t sample) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.Resume(); });
}
void OpenAlAudioDevice::Set3DSampleVolume(int32_t sample, int32_t volume) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.SetVolume(volume); });
}
void OpenAlAudioDevice::Set3DSamplePlaybackRate(int32_t sample, int32_t rate) {
    impl_->With(sample, Kind::Sample3D, [&](AlVoice& voice) { voice.SetRate(rate); });
}

PlayStatus OpenAlAudioDevice::Get3DSampleStatus(int32_t sample) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sample, Kind::Sample3D);
    return voice != nullptr ? voice->Status() : PlayStatus::Free;
}

// Streams.

int32_t OpenAlAudioDevice::OpenStream(std::string_view path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto pcm = detail::DecoderPcm::Open(path);
    if (!pcm) {
        impl_->lastError = "the stream's file cannot be decoded";
        return NO_HANDLE;
    }
    const int32_t handle = impl_->Add(Kind::Stream);
    if (handle != NO_HANDLE) impl_->voices[handle].voice->SetSource(std::move(pcm), 0);
    return handle;
}

void OpenAlAudioDevice::CloseStream(int32_t stream) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->Find(stream, Kind::Stream) != nullptr) impl_->voices.erase(stream);
}

void OpenAlAudioDevice::StartStream(int32_t stream) {
    impl_->With(stream, Kind::Stream, [&](AlVoice& voice) { voice.Start(); });
}
// Uses the same Halt and Resume as samples do, with no separate pause flag kept here.
void OpenAlAudioDevice::PauseStream(int32_t stream, bool paused) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(stream, Kind::Stream);
    if (voice == nullptr) return;
    if (paused) {
        voice->Halt();
    } else {
        voice->Resume();
    }
}
// An extra turn for one stream on top of the regular servicing; the lock keeps the two from
// overlapping.
void OpenAlAudioDevice::ServiceStream(int32_t stream) {
    impl_->With(stream, Kind::Stream, [&](AlVoice& voice) { voice.Service(); });
}
void OpenAlAudioDevice::SetStreamVolume(int32_t stream, int32_t volume) {
    impl_->With(stream, Kind::Stream, [&](AlVoice& voice) { voice.SetVolume(volume); });
}
void OpenAlAudioDevice::SetStreamPan(int32_t stream, int32_t pan) {
    impl_->With(stream, Kind::Stream, [&](AlVoice& voice) { voice.SetPan(pan); });
}
void OpenAlAudioDevice::SetStreamLoopCount(int32_t stream, int32_t count) {
    impl_->With(stream, Kind::Stream, [&](AlVoice& voice) { voice.SetLoopCount(count); });
}
void OpenAlAudioDevice::SetStreamReverb(int32_t stream, float level, float reflectTime, float decayTime) {
    impl_->With(stream, Kind::Stream, [&](AlVoice& voice) { voice.SetReverb(level, reflectTime, decayTime); });
}
void OpenAlAudioDevice::SetStreamPlaybackRate(int32_t stream, int32_t rate) {
    impl_->With(stream, Kind::Stream, [&](AlVoice& voice) { voice.SetRate(rate); });
}

PlayStatus OpenAlAudioDevice::GetStreamStatus(int32_t stream) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(stream, Kind::Stream);
    return voice != nullptr ? voice->Status() : PlayStatus::Free;
}

// Opens a stream with an empty queue that QueueStreamPcm fills. The format is checked first, so a
// refused one takes no voice.
int32_t OpenAlAudioDevice::OpenFedStream(uint32_t rate, uint32_t channels) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!IsFedFormat(rate, channels)) {
        impl_->lastError = "a fed stream takes 1 or 2 channels at 8000 to 192000 frames per second";
        return NO_HANDLE;
    }
    const int32_t handle = impl_->Add(Kind::Stream);
    if (handle == NO_HANDLE) return NO_HANDLE;
    auto pcm = std::make_unique<detail::FedPcm>(channels, rate);
    Entry& entry = impl_->voices[handle];
    // Noted before the move below hands ownership to the voice and leaves pcm null.
    entry.fed = pcm.get();
    entry.voice->SetSource(std::move(pcm), 0);
    return handle;
}

// Takes a block whole or not at all: on false nothing was queued and the caller can offer it again
// later. The size passed to the check counts single values, so 100 stereo frames are 200.
bool OpenAlAudioDevice::QueueStreamPcm(int32_t stream, std::span<const int16_t> samples) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto found = impl_->voices.find(stream);
    // No test of the kind is needed, since fed is set for fed streams alone; an ordinary stream is
    // refused here.
    if (found == impl_->voices.end() || found->second.fed == nullptr) return false;
    detail::FedPcm& fed = *found->second.fed;
    if (!TakesFedBlock(fed.Rate(), fed.Channels(), fed.Waiting(), samples.size())) return false;
    fed.Queue(samples);
    return true;
}

uint64_t OpenAlAudioDevice::GetFedStreamPlayed(int32_t stream) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto found = impl_->voices.find(stream);
    if (found == impl_->voices.end() || found->second.fed == nullptr) return 0;
    // Asks the voice, not the queue: frames that have left the queue may still wait in buffers
    // unheard.
    return found->second.voice->HeardFrame();
}

// Sequences.

int32_t OpenAlAudioDevice::AllocateSequence() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->musicOpen) return NO_HANDLE;
    return impl_->Add(Kind::Sequence);
}

void OpenAlAudioDevice::ReleaseSequence(int32_t sequence) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->Find(sequence, Kind::Sequence) != nullptr) impl_->voices.erase(sequence);
}

// Converts the chosen sequence of an XMI image to MIDI and gives the voice a source that renders
// it. Instruments are fixed at this point: a sequence initialised before LoadInstrumentSet is
// given no set and has to be initialised again to get one. The SoundFont path is passed along in
// either case.
bool OpenAlAudioDevice::InitSequence(int32_t sequence, std::span<const uint8_t> image, int32_t number) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sequence, Kind::Sequence);
    MidiSequence converted;
    if (voice == nullptr || !ConvertXmi(image, number, converted)) return false;
    const std::span<const uint8_t> instruments =
        impl_->instrumentSet != NO_HANDLE ? std::span<const uint8_t>(impl_->instruments) : std::span<const uint8_t>();
    auto pcm = std::make_unique<detail::SequencePcm>(std::move(converted), instruments, impl_->SoundFontPath());
    // Lacking instruments is not a failure: the sequence is still set up and the call returns
    // true, so a caller waiting on its status need not treat silence specially.
    if (!pcm->HasInstruments() && !impl_->silentMusicLogged) {
        impl_->silentMusicLogged = true;
        WriteLogLine(
            "Audio : (WARNING) : no instruments for music (no usable instrument set or SoundFont); "
            "music is silent\n");
    }
    voice->SetSource(std::move(pcm), 0);
    return true;
}

void OpenAlAudioDevice::StartSequence(int32_t sequence) {
    impl_->With(sequence, Kind::Sequence, [&](AlVoice& voice) { voice.Start(); });
}
void OpenAlAudioDevice::EndSequence(int32_t sequence) {
    impl_->With(sequence, Kind::Sequence, [&](AlVoice& voice) { voice.End(); });
}
void OpenAlAudioDevice::StopSequence(int32_t sequence) {
    impl_->With(sequence, Kind::Sequence, [&](AlVoice& voice) { voice.Halt(); });
}
void OpenAlAudioDevice::ResumeSequence(int32_t sequence) {
    impl_->With(sequence, Kind::Sequence, [&](AlVoice& voice) { voice.Resume(); });
}
// The fade time is ignored and the new volume is passed on at once.
void OpenAlAudioDevice::SetSequenceVolume(int32_t sequence, int32_t volume, int32_t milliseconds) {
    static_cast<void>(milliseconds);
    impl_->With(sequence, Kind::Sequence, [&](AlVoice& voice) { voice.SetVolume(volume); });
}
void OpenAlAudioDevice::SetSequenceLoopCount(int32_t sequence, int32_t count) {
    impl_->With(sequence, Kind::Sequence, [&](AlVoice& voice) { voice.SetLoopCount(count); });
}

PlayStatus OpenAlAudioDevice::GetSequenceStatus(int32_t sequence) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    AlVoice* voice = impl_->Find(sequence, Kind::Sequence);
    return voice != nullptr ? voice->Status() : PlayStatus::Free;
}

// Instruments.

int32_t OpenAlAudioDevice::OpenInstrumentDevice(uint32_t rate, uint32_t bits, uint32_t channels) {
    static_cast<void>(rate);
    static_cast<void>(bits);
    static_cast<void>(channels);
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->musicOpen || impl_->instrumentDevice != NO_HANDLE) return NO_HANDLE;
    impl_->instrumentDevice = impl_->nextHandle++;
    return impl_->instrumentDevice;
}

void OpenAlAudioDevice::CloseInstrumentDevice(int32_t device) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (device != impl_->instrumentDevice || device == NO_HANDLE) return;
    // A set belongs to its device, so its handle and bytes go too.
    impl_->instrumentDevice = impl_->instrumentSet = NO_HANDLE;
    impl_->instruments.clear();
}

// Takes an instrument set or a SoundFont, told apart by content. The bytes are copied, so the
// caller may free the image afterwards. A second load replaces the first, whose handle then no
// longer unloads anything. It has no effect on which set earlier sequences were initialised with.
int32_t OpenAlAudioDevice::LoadInstrumentSet(int32_t device, std::span<const uint8_t> image) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const FileType type = GetFileType(image);
    if (device != impl_->instrumentDevice || device == NO_HANDLE ||
        (type != FileType::InstrumentSet && type != FileType::SoundFont)) {
        return NO_HANDLE;
    }
    impl_->instruments.assign(image.begin(), image.end());
    impl_->instrumentSet = impl_->nextHandle++;
    return impl_->instrumentSet;
}

void OpenAlAudioDevice::UnloadInstrumentSet(int32_t device, int32_t set) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // The NO_HANDLE test keeps a call with two empty handles from passing as a match when nothing
    // is open.
    if (device != impl_->instrumentDevice || set != impl_->instrumentSet || set == NO_HANDLE) return;
    impl_->instrumentSet = NO_HANDLE;
    impl_->instruments.clear();
}

// Nothing to compact: a set is kept as one block of bytes.
void OpenAlAudioDevice::CompactInstruments(int32_t device) { static_cast<void>(device); }

// Sets the reverb on the sequences allocated at this moment. The values are not stored, so a
// sequence allocated later needs another call.
void OpenAlAudioDevice::SetInstrumentReverb(int32_t device, float level, float reflectTime, float decayTime) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (device != impl_->instrumentDevice || device == NO_HANDLE) return;
    for (auto& [handle, entry] : impl_->voices) {
        if (entry.kind == Kind::Sequence) entry.voice->SetReverb(level, reflectTime, decayTime);
    }
}

}  // namespace platform::audio

/*
 * Plays a movie file into the back buffer and keeps its sound stream in step. Open finds the file
 * and sets the area and flags, Play starts it, and each Update handles keys, lets the sound
 * position steer the picture timing, decodes or recopies a picture and feeds more sound. The
 * playing and paused flags are the shared state: whatever changes them calls SyncSound, which
 * brings the device stream into line. PlayMovieToTheEnd wraps this in a blocking loop with its own
 * window and frame handling.
 */
#include "ui/cMovie.h"

#include <cstring>
#include <string>
#include <string_view>

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/InstallKey.h"
#include "core/cSystemServices.h"
#include "ui/cMovieScreen.h"
#include "platform/audio/AudioDevice.h"
#include "platform/config/Config.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Surface.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/time/Clock.h"
#include "platform/time/FramePacer.h"
#include "platform/window/Window.h"

namespace {

cMovieScreen* movieScreen = nullptr;

// Movies carrying a folder of their own or a parent step could reach files
// outside the movie folders.
bool IsPlainName(std::string_view name) {
    // OpenFile turns a null name into an empty one, so this test refuses both.
    if (name.empty()) return false;
    // "intro.bik" passes, while "a/b.bik" is refused; the next test also refuses any two dots in a
    // row, even inside a name such as "a..b".
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

void FillBlack(platform::gfx::Surface* surface) {
    if (surface == nullptr) return;
    platform::gfx::BltFx fx;
    fx.fillColor = 0;
    surface->Blt(nullptr, nullptr, nullptr, platform::gfx::BLT_COLOR_FILL, &fx);
}

// The movie's width that is centred on the screen with black borders.
constexpr uint32_t CENTRED_WIDTH = 640;

// The movie volume of a channel at its full level.
constexpr int32_t FULL_MOVIE_VOLUME = 32768;

// The sound device while the sound system has digital output; null otherwise.
platform::audio::AudioDevice* SoundDevice() {
    // The sound methods look the device up on each call instead of keeping the pointer, so once
    // digital output is closed they leave the device alone.
    cSystemServices* services = GetSystemServices();
    cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
    if (sound == nullptr || !sound->IsDigitalOpen()) return nullptr;
    return &sound->Device();
}

}  // namespace

// Blocks until the movie stops, a close or quit message arrives, the services ask to quit, or the
// picture stalls. Play has to come first, as the loop runs only while the movie is playing.
void PlayMovieToTheEnd(cMovie& movie) {
    platform::Window* window = platform::GetMainWindow();
    uint32_t shownFrame = movie.GetCurrentFrame();
    uint32_t shownAt = platform::TimeMs();
    while (movie.IsPlaying()) {
        if (window != nullptr) {
            window->PumpEvents();
            platform::WindowMessage message;
            bool ending = false;
            platform::WindowMessage kept;
            // The queue is drained completely and messages other than close and quit are dropped.
            // The ending message is posted back only after the drain, for the caller's own loop to
            // see; posted inside this loop, it would be taken out again at once.
            while (window->RemoveMessage(message)) {
                if (message.type == platform::WindowMessageType::CLOSE ||
                    message.type == platform::WindowMessageType::QUIT) {
                    ending = true;
                    kept = message;
                }
            }
            if (ending) {
                window->PostMessage(kept);
                movie.Stop();
                break;
            }
        }
        cSystemServices* services = GetSystemServices();
        if (services != nullptr && services->IsQuitRequested()) {
            movie.Stop();
            break;
        }
        movie.Update();
        if (cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr) sound->UpdateAll();
        if (cMovieScreen* screen = GetMovieScreen()) screen->PresentFrame();
        platform::GetFramePacer().EndFrame();
        const uint32_t now = platform::TimeMs();
        // A pause restarts the stall timer, so a movie paused by key or held on its last picture
        // is not ended as stalled.
        if (movie.GetCurrentFrame() != shownFrame || movie.IsPaused()) {
            shownFrame = movie.GetCurrentFrame();
            shownAt = now;
        } else if (now - shownAt > STALL_LIMIT_MS) {
            DebugLog("PlayMovieToTheEnd : (WARNING) : the movie shows no new picture; ended.\n");
            movie.Stop();
        }
    }
}

cMovieScreen* GetMovieScreen() { return movieScreen; }

// Only the pointer is stored, so the screen must outlive its registration or be replaced here
// first.
void SetMovieScreen(cMovieScreen* screen) { movieScreen = screen; }

cMovie::cMovie() = default;

cMovie::~cMovie() { Close(); }

bool cMovie::IsOpen() const { return movie_ != nullptr && movie_->IsOpen(); }

uint32_t cMovie::GetCurrentFrame() const { return IsOpen() ? movie_->CurrentFrame() : 0; }

uint32_t cMovie::GetFrameCount() const { return IsOpen() ? movie_->FrameCount() : 0; }

// Tries the local movie folder first, then the same folder below the configured install source.
// The decoder moves into movie_ only after a successful open, so a failure leaves movie_ as it
// was. Names and paths over their limits are refused, not cut.
bool cMovie::OpenFile(const char* name) {
    const std::string_view movieName = name != nullptr ? std::string_view(name) : std::string_view();
    if (!IsPlainName(movieName) || movieName.size() > static_cast<size_t>(MAX_NAME_LENGTH)) {
        DebugLog("cMovie::Open : (ERROR) : refused movie name %.*s\n", MAX_NAME_LENGTH, name != nullptr ? name : "");
        return false;
    }
    auto decoder = std::make_unique<platform::MovieDecoder>();
    const std::string local = std::string(".\\Data\\Bink\\") + std::string(movieName);
    if (decoder->Open(local)) {
        movie_ = std::move(decoder);
        return true;
    }

    std::string source;
    if (!platform::GetConfig().GetValue(INSTALL_KEY, INSTALL_SOURCE_VALUE, source) || source.empty()) return false;
    if (source.size() > static_cast<size_t>(MAX_INSTALL_SOURCE_LENGTH)) {
        DebugLog("cMovie::Open : (ERROR) : install source longer than %d characters\n", MAX_INSTALL_SOURCE_LENGTH);
        return false;
    }
    std::string path = source;
    // Accepts a source with or without a closing separator: "D:\Game" and "D:\Game\" both lead to
    // "D:\Game\Data\Bink\".
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    path += "Data\\Bink\\";
    path += movieName;
    if (path.size() > static_cast<size_t>(MAX_PATH_LENGTH)) {
        DebugLog("cMovie::Open : (ERROR) : movie path longer than %d characters\n", MAX_PATH_LENGTH);
        return false;
    }
    if (!decoder->Open(path)) return false;
    movie_ = std::move(decoder);
    return true;
}

void cMovie::Open(const char* name, bool clearScreen, const platform::gfx::Rect* rect, bool skippable,
                  bool keepPlaying, bool holdAtEnd) {
    // The former movie and its stream go first, even if the new file then fails to open. The area
    // and flags below are set in either case; without a movie, Play and Update do nothing with
    // them.
    Close();
    if (OpenFile(name)) {
        cSystemServices* services = GetSystemServices();
        const cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
        const int32_t channelVolume =
            sound != nullptr ? sound->GetChannelVolume(SOUND_CHANNEL_EFFECTS) : cSoundSystem::MAX_VOLUME;
        const float step = static_cast<float>(FULL_MOVIE_VOLUME) / static_cast<float>(cSoundSystem::MAX_VOLUME);
        // Scales the channel level to the movie range and caps it at 32767. With a MAX_VOLUME of
        // 127, level 64 becomes 16513, and 127 hits the cap. This must precede OpenSound, which
        // reads volume_; RestartSound reuses it, so later channel changes do not reach a running
        // movie.
        volume_ = static_cast<int32_t>(static_cast<float>(channelVolume) * step);
        if (volume_ > FULL_MOVIE_VOLUME - 1) volume_ = FULL_MOVIE_VOLUME - 1;
        OpenSound();
    }

    cMovieScreen* screen = GetMovieScreen();
    if (clearScreen) {
        platform::gfx::Rect viewport;
        if (screen != nullptr) screen->GetViewportRect(viewport);
        left_ = viewport.left;
        top_ = viewport.top;
        right_ = viewport.right;
        bottom_ = viewport.bottom;
        if (screen != nullptr) {
            FillBlack(screen->GetBackBuffer());
            screen->PresentFrame();
            // Blackened a second time so that the movie starts on black whatever the present left
            // in the back buffer.
            FillBlack(screen->GetBackBuffer());
        }
    } else if (rect != nullptr) {
        left_ = rect->left;
        top_ = rect->top;
        right_ = rect->right;
        bottom_ = rect->bottom;
    } else {
        // An empty area makes CopyToBackBuffer draw nothing, though the movie still runs and
        // sounds.
        left_ = top_ = right_ = bottom_ = 0;
    }
    skippable_ = skippable ? 1 : 0;
    keepPlaying_ = keepPlaying ? 1 : 0;
    holdAtEnd_ = holdAtEnd ? 1 : 0;
    playing_ = 0;
    paused_ = 0;
    pauseKeyLatch_ = 0;
}

void cMovie::Play() {
    platform::KeyState& keys = platform::GetKeyState();
    // Key presses from before the movie are dropped, so that they do not skip or pause it in its
    // first Update.
    keys.Discard(platform::KEY_SPACE);
    keys.Discard(platform::KEY_ESCAPE);
    keys.Discard('P');
    if (!IsOpen()) return;
    // A movie that ran out stays on its last frame, so playing it again starts from the first
    // picture with a new stream. One stopped earlier goes on where it was.
    if (movie_->CurrentFrame() >= movie_->FrameCount()) {
        movie_->GoToFirstFrame();
        RestartSound();
    }
    if (!IsOpen()) return;
    playing_ = 1;
    // Sound is queued before SyncSound starts the stream, so that the stream has something to play
    // from the beginning.
    FeedSound();
    SyncSound();
}

void cMovie::Pause(bool paused) {
    if (IsOpen()) movie_->SetPaused(paused);
    paused_ = paused ? 1 : 0;
    SyncSound();
}

// The movie stays open on its current frame and the stream is paused, not closed; Play can
// continue both.
void cMovie::Stop() {
    playing_ = 0;
    SyncSound();
}

void cMovie::Update() {
    if (!IsOpen()) return;
    if (skippable_ != 0) {
        platform::KeyState& keys = platform::GetKeyState();
        if (keys.IsDown('P')) {
            // The latch turns one long press of P into one change; it opens again when the key is
            // up.
            if (pauseKeyLatch_ == 0) {
                pauseKeyLatch_ = 1;
                Pause(paused_ == 0);
            }
        } else {
            pauseKeyLatch_ = 0;
        }
        if (keys.IsDown(platform::KEY_SPACE) || keys.IsDown(platform::KEY_ESCAPE)) Stop();
    }
    if (playing_ == 0) return;

    cMovieScreen* screen = GetMovieScreen();
    // A centred movie does not cover the borders, so the whole buffer is blackened while the first
    // picture is up.
    if (movie_->Width() == CENTRED_WIDTH && movie_->CurrentFrame() <= 1 && screen != nullptr) {
        FillBlack(screen->GetBackBuffer());
    }
    // Comes before IsFrameDue so that the decision uses the position just heard.
    FollowSound();
    if (movie_->IsFrameDue()) {
        DecodeFrame();
    } else {
        // No new picture is due, but the caller presents each time round, so the last one is
        // copied again.
        CopyToBackBuffer();
    }
    // DecodeFrame may have stopped or paused the movie, hence the new test of both flags.
    if (playing_ != 0 && paused_ == 0) FeedSound();
}

// Shows the current frame, then decides how to go on. At the last frame a movie without
// keepPlaying_ stops, one with holdAtEnd_ as well pauses on the picture, and one with keepPlaying_
// alone loops. Stopping and holding skip NextFrame, which leaves the frame number at the count,
// the sign Play uses to start over.
void cMovie::DecodeFrame() {
    movie_->DoFrame();
    CopyToBackBuffer();
    const bool last = movie_->CurrentFrame() >= movie_->FrameCount();
    if (keepPlaying_ == 0) {
        if (last) {
            Stop();
            return;
        }
    } else if (holdAtEnd_ != 0 && last) {
        Pause(true);
        return;
    } else if (last) {
        // Looping: the movie starts over, and its sound with it.
        movie_->GoToFirstFrame();
        RestartSound();
        FeedSound();
        SyncSound();
        return;
    }
    movie_->NextFrame();
}

void cMovie::CopyToBackBuffer() {
    cMovieScreen* screen = GetMovieScreen();
    platform::gfx::Surface* target = screen != nullptr ? screen->GetBackBuffer() : nullptr;
    if (target == nullptr || target->Layout() != platform::gfx::PixelLayout::Rgb565) return;

    const int32_t movieWidth = static_cast<int32_t>(movie_->Width());
    const int32_t movieHeight = static_cast<int32_t>(movie_->Height());
    int32_t x = left_;
    int32_t y = top_;
    // An 800 by 600 area starting at 0, 0 puts a 640 by 480 movie at x 80, y 60.
    if (movie_->Width() == CENTRED_WIDTH) {
        x = (right_ - movieWidth) / 2;
        y = (bottom_ - movieHeight) / 2;
    }
    // The copy never reads past the movie's picture nor writes past the
    // rectangle or the back buffer.
    int32_t width = right_ - left_ < movieWidth ? right_ - left_ : movieWidth;
    int32_t height = bottom_ - top_ < movieHeight ? bottom_ - top_ : movieHeight;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    // What lies left of the buffer is skipped in the source too: a 320-wide movie at x -20 is read
    // from column 20, with 300 columns left to copy.
    if (x < 0) {
        sourceX = -x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        sourceY = -y;
        height += y;
        y = 0;
    }
    const int32_t surfaceWidth = static_cast<int32_t>(target->Width());
    const int32_t surfaceHeight = static_cast<int32_t>(target->Height());
    if (x + width > surfaceWidth) width = surfaceWidth - x;
    if (y + height > surfaceHeight) height = surfaceHeight - y;
    if (width <= 0 || height <= 0) return;

    platform::gfx::Rect area{x, y, x + width, y + height};
    platform::gfx::LockedRect locked;
    if (platform::gfx::Failed(target->Lock(&area, locked, platform::gfx::LOCK_WRITE_ONLY))) return;
    const uint16_t* pixels = movie_->Pixels().data();
    for (int32_t row = 0; row < height; ++row) {
        // The lock covers only the area, so bits already points at its top-left pixel and x and y
        // are not added again. Target rows step by the pitch, source rows by the movie's width.
        uint8_t* destination = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(row) * locked.pitch;
        const uint16_t* source = pixels + static_cast<ptrdiff_t>(sourceY + row) * movieWidth + sourceX;
        std::memcpy(destination, source, static_cast<size_t>(width) * 2);
    }
    target->Unlock();
}

void cMovie::Close() {
    if (movie_) {
        // Stop and CloseSound come before the reset because CloseSound still has to tell the
        // decoder that no sound is wanted.
        Stop();
        CloseSound();
        movie_.reset();
    }
    paused_ = 0;
}

void cMovie::OpenSound() {
    platform::audio::AudioDevice* device = SoundDevice();
    if (device == nullptr || !movie_->HasSound()) return;
    sound_ = device->OpenFedStream(platform::audio::OUTPUT_RATE, platform::audio::OUTPUT_CHANNELS);
    if (sound_ == platform::audio::NO_HANDLE) return;
    // The movie's volume back on the device's 0-127 scale, rounded: the
    // channel's own level.
    device->SetStreamVolume(sound_, (volume_ * cSoundSystem::MAX_VOLUME + FULL_MOVIE_VOLUME / 2) / FULL_MOVIE_VOLUME);
    // The decoder is asked for sound only once a stream exists to take it. The stream is not
    // started here; SyncSound does that when the movie plays.
    movie_->SetSoundWanted(true);
}

// Without a device the handle is just forgotten. The flags and the fed count go back to zero
// because they describe this one stream.
void cMovie::CloseSound() {
    platform::audio::AudioDevice* device = SoundDevice();
    if (sound_ != platform::audio::NO_HANDLE && device != nullptr) device->CloseStream(sound_);
    sound_ = platform::audio::NO_HANDLE;
    soundStarted_ = 0;
    soundPaused_ = 0;
    soundFed_ = 0;
    if (movie_) movie_->SetSoundWanted(false);
}

// A new stream counts its played sound from zero again, which matches a movie sent back to its
// first frame, and sound still queued in the old stream is dropped.
void cMovie::RestartSound() {
    CloseSound();
    if (IsOpen()) OpenSound();
}

void cMovie::FeedSound() {
    platform::audio::AudioDevice* device = SoundDevice();
    if (sound_ == platform::audio::NO_HANDLE || device == nullptr) return;
    movie_->ReadSound(soundBlock_);
    if (!soundBlock_.empty() && device->QueueStreamPcm(sound_, soundBlock_)) {
        // Counts sample frames, not single samples: with two channels, a block of 4096 values adds
        // 2048. FollowSound compares this with the device's played count.
        soundFed_ += soundBlock_.size() / platform::audio::OUTPUT_CHANNELS;
    }
}

void cMovie::FollowSound() {
    platform::audio::AudioDevice* device = SoundDevice();
    if (sound_ == platform::audio::NO_HANDLE || device == nullptr || soundStarted_ == 0) return;
    const uint64_t heard = device->GetFedStreamPlayed(sound_);
    // Once the whole sound has been heard, the pictures go on by the clock.
    if (movie_->IsSoundOver() && heard >= soundFed_) return;
    // Converts played sample frames to milliseconds: at a rate of 44100, 22050 frames are 500 ms.
    // The 64-bit count leaves ample room for the product.
    movie_->FollowSound(heard * 1000 / platform::audio::OUTPUT_RATE);
}

// Compares what the stream should do with what it does and calls the device only on a difference,
// so repeated calls do no harm. A stream not yet started stays untouched until the movie runs.
void cMovie::SyncSound() {
    platform::audio::AudioDevice* device = SoundDevice();
    if (sound_ == platform::audio::NO_HANDLE || device == nullptr) return;
    const bool run = playing_ != 0 && paused_ == 0;
    if (soundStarted_ == 0) {
        if (!run) return;
        device->StartStream(sound_);
        soundStarted_ = 1;
    } else if (run == (soundPaused_ != 0)) {
        device->PauseStream(sound_, !run);
    }
    soundPaused_ = run ? 0 : 1;
}

/*
 * Plays small encoded movies through a cMovie and checks pixels, frame numbers and recorded device
 * calls. The picture goes to an 800 x 600 buffer in memory, time comes from a test clock that
 * moves only when a test advances it, and sound goes to a recording device. The order is Open,
 * Play, then one Update per clock step, because Update is what draws, reads the keys and feeds
 * sound. While a movie runs, GetCurrentFrame is one ahead of the picture shown; at the end it
 * stays on the last frame. The sound fixture builds on the plain one and adds a sound system whose
 * start is left to the test.
 */
#include "ui/cMovie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/cSoundSystem.h"
#include "core/cSystemServices.h"
#include "ui/cMovieScreen.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/config/Config.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Surface.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/time/PictureClock.h"
#include "platform/time/TestClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

using platform::gfx::Rect;
using platform::gfx::Surface;

constexpr uint16_t WHITE = 0xFFFF;

// An 800 x 600 back buffer in memory that counts presented frames.
class TestScreen final : public cMovieScreen {
public:
    // Registers itself as the movie screen only after the buffer exists, so a movie opened during
    // its lifetime finds a surface to draw on.
    TestScreen() : drawSystem_(nullptr) {
        platform::gfx::SurfaceDesc desc;
        desc.fields = platform::gfx::DESC_CAPS | platform::gfx::DESC_WIDTH | platform::gfx::DESC_HEIGHT |
                      platform::gfx::DESC_PIXEL_FORMAT;
        // System memory lets Pixel read the rows directly.
        desc.caps = platform::gfx::CAPS_OFFSCREEN_PLAIN | platform::gfx::CAPS_SYSTEM_MEMORY;
        desc.width = 800;
        desc.height = 600;
        desc.format = platform::gfx::FormatOfLayout(platform::gfx::PixelLayout::Rgb565);
        drawSystem_.CreateSurface(desc, backBuffer_);
        SetMovieScreen(this);
    }
    // Unregisters before releasing the buffer, so the global pointer does not outlast the surface.
    // The body runs before the members are destroyed, so the surface goes while its draw system
    // still exists.
    ~TestScreen() override {
        SetMovieScreen(nullptr);
        if (backBuffer_ != nullptr) backBuffer_->Release();
    }
    void GetViewportRect(Rect& rect) const override { rect = Rect{0, 0, 800, 600}; }
    Surface* GetBackBuffer() override { return backBuffer_; }
    void PresentFrame() override { ++presented; }

    // Gives the buffer a known content, so a test can tell pixels the movie wrote from pixels it
    // left alone.
    void Fill(uint16_t value) {
        platform::gfx::BltFx fx;
        fx.fillColor = value;
        backBuffer_->Blt(nullptr, nullptr, nullptr, platform::gfx::BLT_COLOR_FILL, &fx);
    }
    // Builds the 5-6-5 value from two bytes, low byte first: 0x00 then 0xF8 gives 0xF800, full
    // red. Nothing checks the range, so x must be 0 to 799 and y 0 to 599.
    uint16_t Pixel(int x, int y) const {
        const uint8_t* row = backBuffer_->Row(static_cast<uint32_t>(y));
        return static_cast<uint16_t>(row[x * 2] | (row[x * 2 + 1] << 8));
    }

    int presented = 0;

private:
    platform::gfx::DrawSystem drawSystem_;
    Surface* backBuffer_ = nullptr;
};

// The services a movie reaches: the sound system only.
class SoundServices final : public cSystemServices {
public:
    bool LoadModel(const char*, int, int32_t&) override { return false; }
    void ReleaseModel(int32_t) override {}
    void UpdateSounds() override {}
    cSoundSystem* GetSoundSystem() override { return soundSystem.get(); }
    // Null until the sound fixture fills it, and GetSoundSystem then returns null too.
    std::unique_ptr<cSoundSystem> soundSystem;
};

// Red in 5-6-5 after the encoder's own conversion.
bool IsRed(uint16_t pixel) { return (pixel >> 11) >= 28 && ((pixel >> 5) & 0x3F) <= 4 && (pixel & 0x1F) <= 4; }

// Members are built in the order declared and destroyed in reverse, so the screen goes first and
// the temporary folder last. Movies and the configuration are written below that folder and opened
// by relative name.
class cMovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp and the test body is not run, but TearDown still is. It
        // therefore has to cope with a fixture that was only partly set up.
        if (testsupport::FindEncoder().empty()) GTEST_SKIP() << "the ffmpeg encoder is not installed";
        platform::SetKeyState(&keys);
        platform::ReloadConfig("zarn2.ini");
    }
    void TearDown() override {
        platform::SetKeyState(nullptr);
        platform::ReloadConfig("zarn2.ini");
    }
    // A movie of the given width under the local movie folder.
    void MakeMovie(const std::string& name, int width, int height, int frames) {
        // Ten frames a second, so a frame lasts 100 ms, in the red that IsRed recognises. A failed
        // ASSERT leaves only this helper; the calling test carries on with the failure recorded.
        ASSERT_TRUE(testsupport::EncodeTestMovie(dir.File("Data/Bink/" + name), width, height, frames, 10, "0xFF0000"));
    }
    // A key stays down until it is released here, over as many Updates as happen in between.
    void Key(int scanCode, bool down) { keys.HandleKey(scanCode, down); }

    testsupport::TempDir dir{true};
    platform::ScopedTestClock clock{1000};
    platform::KeyState keys;
    TestScreen screen;
};

TEST_F(cMovieTest, MovieOf640PixelsIsCentredOnBlack) {
    MakeMovie("wide.bik", 640, 480, 3);
    // White beforehand proves that the black border was painted by the movie and was not simply
    // there.
    screen.Fill(WHITE);
    cMovie movie;
    // The last three arguments are, in order: whether keys may skip or pause the movie, whether it
    // goes on at its end, and, together with that, whether it holds the last picture instead of
    // looping.
    movie.Open("wide.bik", true, nullptr, true, false, false);
    ASSERT_TRUE(movie.IsOpen());
    EXPECT_EQ(screen.presented, 1);  // both buffers were cleared to black
    movie.Play();
    ASSERT_TRUE(movie.IsPlaying());
    movie.Update();
    // (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60.
    EXPECT_EQ(screen.Pixel(0, 0), 0);
    EXPECT_EQ(screen.Pixel(79, 300), 0);
    EXPECT_TRUE(IsRed(screen.Pixel(80, 60)));
    // The last pixel inside is 80 + 640 - 1 = 719 across and 60 + 480 - 1 = 539 down. The checks
    // around it take the first pixel outside each edge.
    EXPECT_TRUE(IsRed(screen.Pixel(719, 539)));
    EXPECT_EQ(screen.Pixel(720, 300), 0);
    EXPECT_EQ(screen.Pixel(400, 59), 0);
    EXPECT_EQ(screen.Pixel(400, 540), 0);
}

TEST_F(cMovieTest, OtherWidthsGoToTheRectangleCorner) {
    MakeMovie("small.bik", 32, 16, 2);
    screen.Fill(WHITE);
    cMovie movie;
    // Left, top, right, bottom. Only the corner counts: the 32 x 16 picture is not stretched to
    // the rectangle and covers 100 to 131 across and 200 to 215 down.
    const Rect rect{100, 200, 300, 400};
    movie.Open("small.bik", false, &rect, false, false, false);
    movie.Play();
    movie.Update();
    EXPECT_TRUE(IsRed(screen.Pixel(100, 200)));
    EXPECT_TRUE(IsRed(screen.Pixel(131, 215)));
    EXPECT_EQ(screen.Pixel(132, 200), WHITE);
    EXPECT_EQ(screen.Pixel(99, 200), WHITE);
    // Neither Open nor Update presented anything here, and the white around the picture survived.
    EXPECT_EQ(screen.presented, 0);
}

TEST_F(cMovieTest, PlaysEachFrameWhenDueStopsAtTheEndAndRestarts) {
    MakeMovie("five.bik", 32, 16, 5);
    cMovie movie;
    movie.Open("five.bik", true, nullptr, false, false, false);
    ASSERT_EQ(movie.GetFrameCount(), 5u);
    movie.Play();
    movie.Update();
    EXPECT_EQ(movie.GetCurrentFrame(), 2u);
    movie.Update();  // the second frame is not due yet
    EXPECT_EQ(movie.GetCurrentFrame(), 2u);
    // The first Update showed frame 1. Four steps of 100 ms show frames 2, 3, 4 and 5, and showing
    // the fifth ends the movie, which leaves the current frame at 5 instead of moving on to 6.
    for (int frame = 0; frame < 4; ++frame) {
        clock->Advance(100);
        movie.Update();
    }
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_EQ(movie.GetCurrentFrame(), 5u);
    // Play on a finished movie rewinds it; the current frame is 1 until the next Update shows it.
    movie.Play();
    EXPECT_TRUE(movie.IsPlaying());
    EXPECT_EQ(movie.GetCurrentFrame(), 1u);
}

TEST_F(cMovieTest, KeptToTheFramesAMovieTakesAsManyFramesHoweverFastTheMachineRuns) {
    // Five pictures at ten a second: the last is shown 0.4 s in, the 25th
    // frame at the 60 a second a headless run's pictures keep to, whatever
    // the clock does between the frames.
    MakeMovie("five.bik", 32, 16, 5);
    const uint32_t clockSteps[] = {0, 1, 250};  // a frozen clock, a fast machine, a slow one
    std::vector<int> framesTaken;
    for (const uint32_t step : clockSteps) {
        // This switch outlives the movie, so it is turned off again at the end of each pass. An
        // early exit from the loop body would leave it on for later tests.
        platform::KeepPicturesToFrames(true);
        cMovie movie;
        movie.Open("five.bik", true, nullptr, false, false, false);
        movie.Play();
        int frames = 0;
        // The bound of 1000 ends the loop if a movie never finishes, which a frozen clock could
        // otherwise cause.
        while (movie.IsPlaying() && frames < 1000) {
            movie.Update();
            // In this mode the count of presented frames moves the movie's time on, so the pass
            // with a clock step of 0 ends as well.
            platform::CountPresentedFrame();
            clock->Advance(step);
            ++frames;
        }
        platform::KeepPicturesToFrames(false);
        framesTaken.push_back(frames);
    }
    // The last picture is due after 0.4 x 60 = 24 frames and so falls in the 25th; one frame
    // either way is allowed. The other two runs must match the first exactly.
    EXPECT_GE(framesTaken[0], 24);
    EXPECT_LE(framesTaken[0], 26);
    EXPECT_EQ(framesTaken[1], framesTaken[0]);
    EXPECT_EQ(framesTaken[2], framesTaken[0]);
}

TEST_F(cMovieTest, HoldAtTheEndPausesOnTheLastFrame) {
    MakeMovie("hold.bik", 32, 16, 2);
    cMovie movie;
    movie.Open("hold.bik", true, nullptr, false, true, true);
    movie.Play();
    movie.Update();
    clock->Advance(100);
    movie.Update();
    // Holding counts as playing and paused at once, unlike a normal end, where IsPlaying turns
    // false.
    EXPECT_TRUE(movie.IsPlaying());
    EXPECT_TRUE(movie.IsPaused());
    EXPECT_EQ(movie.GetCurrentFrame(), 2u);
}

TEST_F(cMovieTest, SpaceOrEscapeStopOnlySkippableMovies) {
    MakeMovie("skip.bik", 32, 16, 5);
    for (int key : {platform::SCAN_SPACE, platform::SCAN_ESCAPE}) {
        for (bool skippable : {false, true}) {
            cMovie movie;
            movie.Open("skip.bik", true, nullptr, skippable, false, false);
            // The key goes down before Play and no new press follows, so this shows that the skip
            // keys are read as held and not as fresh presses.
            Key(key, true);
            movie.Play();  // a key already down is still held
            movie.Update();
            EXPECT_EQ(movie.IsPlaying(), !skippable) << "key " << key << " skippable " << skippable;
            // The key state belongs to the fixture and outlives the movie, so a key left down
            // would stop the next pass's movie too.
            Key(key, false);
        }
    }
}

TEST_F(cMovieTest, PTogglesPauseOncePerPress) {
    MakeMovie("pause.bik", 32, 16, 5);
    cMovie movie;
    movie.Open("pause.bik", true, nullptr, true, false, false);
    movie.Play();
    movie.Update();
    Key(platform::SCAN_P, true);
    movie.Update();
    EXPECT_TRUE(movie.IsPaused());
    // Ten frames' worth of time, which must neither advance the paused movie nor be caught up
    // later.
    clock->Advance(1000);
    movie.Update();  // still held: no second toggle, and no frame advances
    EXPECT_TRUE(movie.IsPaused());
    EXPECT_EQ(movie.GetCurrentFrame(), 2u);
    // The Update after the release sees the key up, so the next press counts as a new one.
    Key(platform::SCAN_P, false);
    movie.Update();
    EXPECT_TRUE(movie.IsPaused());
    Key(platform::SCAN_P, true);
    movie.Update();
    EXPECT_FALSE(movie.IsPaused());
    // Only the 100 ms since resuming count, so the movie moves from frame 2 to 3. Had the paused
    // second counted, it would be far beyond that.
    clock->Advance(100);
    movie.Update();
    EXPECT_EQ(movie.GetCurrentFrame(), 3u);
}

// The flag that allows skipping also governs pausing.
TEST_F(cMovieTest, PKeyIsIgnoredByUnskippableMovies) {
    MakeMovie("fixed.bik", 32, 16, 5);
    cMovie movie;
    movie.Open("fixed.bik", true, nullptr, false, false, false);
    movie.Play();
    Key(platform::SCAN_P, true);
    movie.Update();
    EXPECT_FALSE(movie.IsPaused());
}

TEST_F(cMovieTest, FallsBackToTheInstallSource) {
    // A second folder stands in for the install medium. The movie exists only there, so opening it
    // proves that the local folder was tried without success and the configured source was used.
    testsupport::TempDir medium;
    ASSERT_TRUE(testsupport::EncodeTestMovie(medium.File("Data/Bink/remote.bik"), 32, 16, 2, 10, "0xFF0000"));
    ASSERT_TRUE(forge::WriteTextFile(dir.File("zarn2.ini"),
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\n"
                                     "InstallSource=" + medium.Path() + "\n"));
    // SetUp loaded the configuration before this file was written, so it has to be read again.
    platform::ReloadConfig("zarn2.ini");
    cMovie movie;
    movie.Open("remote.bik", true, nullptr, true, false, false);
    EXPECT_TRUE(movie.IsOpen());
    movie.Play();
    EXPECT_TRUE(movie.IsPlaying());
}

TEST_F(cMovieTest, MissingMovieStaysClosedAndNeverPlays) {
    cMovie movie;
    movie.Open("absent.bik", true, nullptr, true, false, false);
    EXPECT_FALSE(movie.IsOpen());
    // Play and Update on a movie that failed to open do nothing, so a caller need not check IsOpen
    // first.
    movie.Play();
    EXPECT_FALSE(movie.IsPlaying());
    movie.Update();
    EXPECT_FALSE(movie.IsPlaying());
}

TEST_F(cMovieTest, RefusesNamesThatLeaveTheMovieFolders) {
    MakeMovie("inside.bik", 32, 16, 2);
    // This file really exists one level up, so a refusal cannot be confused with a missing file.
    ASSERT_TRUE(testsupport::EncodeTestMovie(dir.File("outside.bik"), 32, 16, 2, 10, "0xFF0000"));
    const std::string longName = std::string(200, 'a') + ".bik";
    // The names climb out with either kind of slash, enter a subfolder, start at the root, run to
    // 204 characters or are empty. One of them leads back to the existing inside.bik and is
    // refused all the same: the name itself is judged, not the place it resolves to.
    for (const std::string& name :
         {std::string("../outside.bik"), std::string("..\\outside.bik"), std::string("sub/inside.bik"),
          std::string("..\\Bink\\inside.bik"), std::string("/etc/passwd"), longName, std::string("")}) {
        // A new capture for each name keeps the message of an earlier refusal from satisfying the
        // check.
        testsupport::LogCapture log;
        cMovie movie;
        movie.Open(name.c_str(), true, nullptr, true, false, false);
        EXPECT_FALSE(movie.IsOpen()) << name;
        EXPECT_TRUE(log.Contains("cMovie::Open : (ERROR) : refused movie name")) << name;
    }
}

TEST_F(cMovieTest, OverlongInstallSourceFailsCleanly) {
    ASSERT_TRUE(forge::WriteTextFile(dir.File("zarn2.ini"),
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\n"
                                     "InstallSource=" + std::string(600, 'x') + "\n"));
    platform::ReloadConfig("zarn2.ini");
    testsupport::LogCapture log;
    cMovie movie;
    // The movie is not in the local folder, which makes Open go on to the install source and meet
    // its length limit.
    movie.Open("absent.bik", true, nullptr, true, false, false);
    EXPECT_FALSE(movie.IsOpen());
    EXPECT_TRUE(log.Contains("install source longer than"));
}

// The movie's sound through a sound system started on a recording device.
class cMovieSoundTest : public cMovieTest {
protected:
    static constexpr int TONE_HZ = 1000;
    static constexpr int TONE_FRAMES = 20;  // two seconds at 10 frames per second
    static constexpr double MIX_RATE = 44100.0;

    void SetUp() override {
        cMovieTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before sound is set up.
        if (IsSkipped()) return;
        platform::audio::SetAudioDevice(&device);
        system.soundSystem = std::make_unique<cSoundSystem>();
        SetSystemServices(&system);
    }
    // Undoes SetUp from the outside in: the services are withdrawn first, then the sound system
    // shuts down while its device is still installed, and the device goes last. After a skip there
    // is no sound system, hence the test for null.
    void TearDown() override {
        SetSystemServices(nullptr);
        if (system.soundSystem) system.soundSystem->Shutdown();
        system.soundSystem.reset();
        platform::audio::SetAudioDevice(nullptr);
        cMovieTest::TearDown();
    }
    // Kept out of SetUp because one test also plays movies with a sound system that was never
    // started.
    void StartSound() { ASSERT_TRUE(system.soundSystem->Init("Data\\Sound\\Redist")); }
    void MakeToneMovie(const std::string& name) {
        ASSERT_TRUE(testsupport::EncodeTestMovieWithTone(dir.File("Data/Bink/" + name), 32, 16, TONE_FRAMES, 10,
                                                         "0xFF0000", TONE_HZ, 22050));
    }
    // The fed stream the device opened last; -1 when none.
    int32_t FedStream() const {
        int32_t stream = -1;
        for (const std::string& call : device.Calls()) {
            // A call that does not fit the pattern leaves the number as it was, and a later match
            // overwrites an earlier one, so the last opened stream remains.
            std::sscanf(call.c_str(), "OpenFedStream 44100 2 -> %d", &stream);
        }
        return stream;
    }
    // The samples of the two channels alternate, so two of them make one frame.
    size_t FedFrames(int32_t stream) const { return device.FedSamples(stream).size() / 2; }
    // Updates the playing movie every 100 ms until it ends.
    void PlayToTheEnd(cMovie& movie) {
        // At most 100 steps, or ten seconds, which ends the loop for a movie that would never
        // stop.
        for (int step = 0; step < 100 && movie.IsPlaying(); ++step) {
            movie.Update();
            clock->Advance(100);
        }
    }

    platform::audio::RecordingAudioDevice device;
    SoundServices system;
};

TEST_F(cMovieSoundTest, AMovieToneIsFedToTheDeviceInStepsAtTheEffectsLevel) {
    MakeToneMovie("tone.bik");
    StartSound();
    system.soundSystem->SetChannelVolume(SOUND_CHANNEL_EFFECTS, 100);
    cMovie movie;
    movie.Open("tone.bik", true, nullptr, true, false, false);
    const int32_t stream = FedStream();
    ASSERT_NE(stream, -1);
    // Checked before Play: Open already creates the stream and sets its volume, while starting it
    // is left to Play.
    EXPECT_EQ(device.Count("SetStreamVolume " + std::to_string(stream) + " 100"), 1);
    EXPECT_EQ(device.Count("StartStream "), 0);
    movie.Play();
    EXPECT_EQ(device.Count("StartStream " + std::to_string(stream)), 1);
    // Only a little ahead of the pictures, never the whole sound at once.
    movie.Update();
    // Between 22050 and 35280 frames, that is 0.5 to 0.8 s, after one Update. This lead is what
    // carries the sound over slow game frames.
    EXPECT_GT(FedFrames(stream), MIX_RATE * 0.5);
    EXPECT_LT(FedFrames(stream), MIX_RATE * 0.8);
    PlayToTheEnd(movie);
    ASSERT_FALSE(movie.IsPlaying());

    const std::vector<int16_t> samples = device.FedSamples(stream);
    const size_t frames = samples.size() / 2;
    // Two seconds of sound would be 88200 frames; 86877 to 92610 are accepted.
    EXPECT_GT(frames, MIX_RATE * 1.97);
    EXPECT_LT(frames, MIX_RATE * 2.1);
    // A mono tone: both channels alike, loud, at its pitch (upward zero
    // crossings of the left channel over the middle second).
    double energy = 0;
    int crossings = 0;
    bool sameChannels = true;
    // Starting half a second in avoids the beginning and end of the tone, and keeps the look back
    // at the previous frame inside the samples.
    const size_t from = static_cast<size_t>(MIX_RATE * 0.5);
    const size_t to = static_cast<size_t>(MIX_RATE * 1.5);
    for (size_t frame = from; frame < to; ++frame) {
        const int16_t left = samples[frame * 2];
        sameChannels = sameChannels && left == samples[frame * 2 + 1];
        energy += static_cast<double>(left) * left;
        // A wave crosses zero upwards once per period, so one second of a 1000 Hz tone gives about
        // 1000 crossings; 20 more or fewer are accepted.
        crossings += samples[(frame - 1) * 2] < 0 && left >= 0 ? 1 : 0;
    }
    EXPECT_TRUE(sameChannels);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(to - from)), 1000.0);
    EXPECT_NEAR(crossings, TONE_HZ, TONE_HZ / 50);

    movie.Close();
    EXPECT_EQ(device.Count("CloseStream " + std::to_string(stream)), 1);
}

TEST_F(cMovieSoundTest, PauseHoldsTheSoundAndStopEndsIt) {
    MakeToneMovie("pause.bik");
    StartSound();
    cMovie movie;
    movie.Open("pause.bik", true, nullptr, true, false, false);
    const std::string stream = std::to_string(FedStream());
    movie.Play();
    movie.Update();
    Key(platform::SCAN_P, true);
    movie.Update();
    EXPECT_EQ(device.Count("PauseStream " + stream + " 1"), 1);
    // Paused, the movie's clock stands and no sound is fed.
    const size_t fed = FedFrames(FedStream());
    // As long as the whole movie, so any time leaking through the pause would show up as sound
    // fed.
    clock->Advance(2000);
    movie.Update();
    EXPECT_EQ(FedFrames(FedStream()), fed);
    Key(platform::SCAN_P, false);
    movie.Update();
    Key(platform::SCAN_P, true);
    movie.Update();
    EXPECT_EQ(device.Count("PauseStream " + stream + " 0"), 1);
    clock->Advance(300);
    movie.Update();
    EXPECT_GT(FedFrames(FedStream()), fed);
    Key(platform::SCAN_P, false);
    Key(platform::SCAN_SPACE, true);
    movie.Update();
    EXPECT_FALSE(movie.IsPlaying());
    // The first was the pause by P. Stopping with the space bar pauses the stream again, and it is
    // closed only by Close.
    EXPECT_EQ(device.Count("PauseStream " + stream + " 1"), 2);
    movie.Close();
    EXPECT_EQ(device.Count("CloseStream " + stream), 1);
}

TEST_F(cMovieSoundTest, PlayingAgainFromTheEndStartsTheSoundOver) {
    MakeToneMovie("again.bik");
    StartSound();
    cMovie movie;
    movie.Open("again.bik", true, nullptr, false, false, false);
    movie.Play();
    PlayToTheEnd(movie);
    const int32_t first = FedStream();
    movie.Play();
    const int32_t second = FedStream();
    EXPECT_NE(second, first);
    EXPECT_EQ(device.Count("CloseStream " + std::to_string(first)), 1);
    EXPECT_EQ(device.Count("StartStream " + std::to_string(second)), 1);
    PlayToTheEnd(movie);
    // Equal lengths show that the second round fed the whole sound, with nothing missing and
    // nothing left over from the first.
    EXPECT_EQ(device.FedSamples(second).size(), device.FedSamples(first).size());
}

TEST_F(cMovieSoundTest, ASlowGameDropsFramesAndHearsNoGap) {
    struct SlowCase {
        bool tone;
        uint32_t stepMs;
    };
    MakeToneMovie("tone.bik");
    MakeMovie("mute.bik", 32, 16, TONE_FRAMES);
    StartSound();
    // Both steps stay below the half second of sound fed ahead, so the device should not run dry
    // between two Updates. The silent movie has no stream and is measured by the clock instead.
    for (const SlowCase& slow : {SlowCase{true, 250}, SlowCase{true, 450}, SlowCase{false, 250}}) {
        // Without this, the silent case would still find the stream opened by the case before it.
        device.ClearCalls();
        cMovie movie;
        movie.Open(slow.tone ? "tone.bik" : "mute.bik", true, nullptr, false, false, false);
        const int32_t stream = FedStream();
        ASSERT_EQ(stream != -1, slow.tone);
        movie.Play();
        uint32_t elapsed = 0;
        while (movie.IsPlaying() && elapsed < 10000) {
            movie.Update();
            // The frame shown is the one of the time heard (at 10 frames a
            // second); the one after it is current. Until the two seconds of
            // the movie are over the sound has never run dry.
            const uint32_t heard =
                slow.tone ? static_cast<uint32_t>(device.GetFedStreamPlayed(stream) * 1000 / 44100) : elapsed;
            // With 250 ms heard, frame 3 is shown and 250 / 100 + 2 = 4 is current, so frame 2 was
            // dropped. After the end the current frame no longer runs ahead, so the formula does
            // not apply.
            if (movie.IsPlaying()) {
                EXPECT_EQ(movie.GetCurrentFrame(), heard / 100 + 2) << elapsed;
            }
            if (slow.tone && elapsed < 2000) {
                EXPECT_EQ(heard, elapsed) << slow.stepMs;
                EXPECT_EQ(device.DryFrames(stream), 0u) << elapsed;
            }
            clock->Advance(slow.stepMs);
            elapsed += slow.stepMs;
        }
        EXPECT_EQ(movie.GetCurrentFrame(), static_cast<uint32_t>(TONE_FRAMES)) << slow.stepMs;
        // The last picture is due at 1900 ms. Up to one step may pass before an Update reaches it,
        // and the loop adds another after that Update. With 450 ms the movie ends in the Update at
        // 2250, leaving 2700 against a limit of 2800.
        EXPECT_LE(elapsed, 1900 + 2 * slow.stepMs) << slow.stepMs;
    }
}

TEST_F(cMovieSoundTest, PicturesWaitForAStalledSoundAtMostASecond) {
    MakeToneMovie("stall.bik");
    StartSound();
    cMovie movie;
    movie.Open("stall.bik", true, nullptr, false, false, false);
    const int32_t stream = FedStream();
    movie.Play();
    movie.Update();
    ASSERT_EQ(movie.GetCurrentFrame(), 2u);
    // The output stops playing the movie's sound behind its back.
    device.PauseStream(stream, true);
    for (int step = 0; step < 5; ++step) {
        clock->Advance(200);
        movie.Update();
        EXPECT_EQ(movie.GetCurrentFrame(), 2u) << step;
    }
    // After five waits of 200 ms the second is used up and the clock takes over. Only the new 200
    // ms count, so the frame goes from 2 to 4 and the waiting time is not made up.
    clock->Advance(200);
    movie.Update();
    EXPECT_EQ(movie.GetCurrentFrame(), 4u);
    PlayToTheEnd(movie);
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_EQ(movie.GetCurrentFrame(), static_cast<uint32_t>(TONE_FRAMES));
}

TEST_F(cMovieSoundTest, ALoopingMovieStartsItsSoundOverWithItsPictures) {
    MakeToneMovie("loop.bik");
    StartSound();
    cMovie movie;
    movie.Open("loop.bik", true, nullptr, false, true, false);
    const int32_t first = FedStream();
    movie.Play();
    // Updates fall at 0, 100 and so on up to 2000 ms. The twentieth picture is due at 1900, so the
    // last of the 21 already belongs to the second round.
    for (int step = 0; step < 21; ++step) {
        movie.Update();
        clock->Advance(100);
    }
    EXPECT_TRUE(movie.IsPlaying());
    const int32_t second = FedStream();
    EXPECT_NE(second, first);
    EXPECT_EQ(device.Count("CloseStream " + std::to_string(first)), 1);
    EXPECT_EQ(device.Count("StartStream " + std::to_string(second)), 1);
    // The second round keeps to its own sound from its first frame on.
    for (int step = 0; step < 5; ++step) {
        movie.Update();
        const uint64_t heardMs = device.GetFedStreamPlayed(second) * 1000 / 44100;
        // Time is taken from the new stream, which began at zero, so nothing of the first round
        // enters the sum.
        EXPECT_EQ(movie.GetCurrentFrame(), heardMs / 100 + 2) << step;
        clock->Advance(100);
    }
    EXPECT_EQ(device.DryFrames(second), 0u);
}

TEST_F(cMovieSoundTest, WithoutSoundOrWithoutADeviceTheMoviePlaysSilently) {
    struct Case {
        bool tone;
        bool soundStarted;
    };
    MakeToneMovie("tone.bik");
    MakeMovie("mute.bik", 32, 16, 5);
    // A silent movie with sound running, a movie with sound but no started system, and neither.
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        device.ClearCalls();
        if (c.soundStarted) StartSound();
        cMovie movie;
        movie.Open(c.tone ? "tone.bik" : "mute.bik", true, nullptr, false, false, false);
        movie.Play();
        PlayToTheEnd(movie);
        EXPECT_EQ(movie.GetCurrentFrame(), movie.GetFrameCount()) << c.tone << c.soundStarted;
        EXPECT_EQ(device.Count("OpenFedStream "), 0) << c.tone << c.soundStarted;
        // Ends the system after each pass, so the one started for the first case is not running in
        // the next two.
        system.soundSystem->Shutdown();
    }
}

TEST_F(cMovieSoundTest, CutMoviesPlayWhatTheyHold) {
    MakeToneMovie("whole.bik");
    const std::string whole = dir.File("Data/Bink/whole.bik");
    const uintmax_t size = std::filesystem::file_size(whole);
    StartSound();
    for (const double part : {0.02, 0.3, 0.5, 0.9}) {
        device.ClearCalls();
        const std::string name = "cut" + std::to_string(static_cast<int>(part * 100)) + ".bik";
        const std::string path = dir.File("Data/Bink/" + name);
        // The copy fails if the target exists, so every part needs a file name of its own: cut2,
        // cut30, cut50 and cut90.
        std::filesystem::copy_file(whole, path);
        std::filesystem::resize_file(path, static_cast<uintmax_t>(static_cast<double>(size) * part));
        cMovie movie;
        movie.Open(name.c_str(), true, nullptr, false, false, false);
        movie.Play();
        PlayToTheEnd(movie);
        EXPECT_FALSE(movie.IsPlaying()) << name;
        const int32_t stream = FedStream();
        // A heavily cut file may fail to open or have no sound, and both are accepted; Play and
        // Update must merely cope with it.
        if (movie.IsOpen() && stream != -1) {
            // The share of the two seconds that is left, plus 0.6 s of tolerance: a part of 0.3
            // allows 0.3 x 2 + 0.6 = 1.2 s, or 52920 frames.
            EXPECT_LE(FedFrames(stream), MIX_RATE * (part * 2.0 + 0.6)) << name;
        }
        movie.Close();
    }
}

}  // namespace

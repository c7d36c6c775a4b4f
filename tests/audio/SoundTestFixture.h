#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/cSoundSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/time/TestClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

class cSoundPackage;

namespace soundtest {

// A sound system started on the recording device in a fresh working folder
// whose "Data/Sound" folder the test fills, with a settable clock and the
// debug log captured.
class SoundTest : public ::testing::Test {
protected:
    SoundTest();
    ~SoundTest() override;

    // Writes a file into Data/Sound.
    void WriteSound(const std::string& name, const std::vector<uint8_t>& bytes);
    // A mono (or stereo) 16-bit PCM tone of `frames` frames at 22050 Hz.
    static std::vector<uint8_t> Tone(uint32_t frames = 4410, uint32_t channels = 1);

    // The device handle of the last sample allocated, from the call log.
    int32_t LastHandle(const std::string& allocation) const;

    testsupport::TempDir dir{true};
    platform::ScopedTestClock clock{1000};
    platform::audio::RecordingAudioDevice device;
    testsupport::LogCapture log;
    std::unique_ptr<cSoundSystem> system;
    cSoundPackage* package = nullptr;
};

}  // namespace soundtest

/*
 * Sets up a sound system that talks to a recording device, so that tests can read its effects from
 * a call log. The constructor installs the device before Init and the destructor takes it out
 * after the system has gone.
 */
#include "tests/audio/SoundTestFixture.h"

#include <charconv>

#include "audio/cSoundPackage.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"

namespace soundtest {

SoundTest::SoundTest() {
    platform::audio::SetAudioDevice(&device);
    system = std::make_unique<cSoundSystem>();
    system->Init("Data\\Sound\\Redist");
    package = system->CreatePackage();
    // Drops what the start-up recorded, so a test's counts begin at zero.
    device.ClearCalls();
    log.Clear();
}

SoundTest::~SoundTest() {
    system.reset();
    platform::audio::SetAudioDevice(nullptr);
}

void SoundTest::WriteSound(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(forge::WriteFile(dir.File("Data/Sound/" + name), bytes));
}

std::vector<uint8_t> SoundTest::Tone(uint32_t frames, uint32_t channels) {
    return forge::BuildPcmWav(channels, 22050, forge::SineTone(22050, frames, 440.0f, channels));
}

int32_t SoundTest::LastHandle(const std::string& allocation) const {
    int32_t handle = -1;
    for (const std::string& call : device.Calls()) {
        const size_t arrow = call.find(" -> ");
        if (call.rfind(allocation, 0) != 0 || arrow == std::string::npos) continue;
        // Skips the four characters of the arrow; a later match overwrites an earlier one, so the
        // newest handle wins.
        std::from_chars(call.data() + arrow + 4, call.data() + call.size(), handle);
    }
    return handle;
}

}  // namespace soundtest

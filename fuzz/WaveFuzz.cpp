// Sound files: the wave reader, the decoder the devices play wave and MP3
// data through, and the search for an instrument set held in a file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundFileType.h"
#include "platform/audio/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    platform::audio::WaveInfo info;
    platform::audio::ReadWaveInfo(bytes, info);
    std::vector<uint8_t> set;
    platform::audio::FindInstrumentSet(bytes, set);
    for (auto accept : {platform::audio::SoundDecoder::Accept::Wave, platform::audio::SoundDecoder::Accept::Mp3}) {
        platform::audio::SoundDecoder decoder;
        if (!decoder.OpenMemory(bytes, accept)) continue;
        std::vector<int16_t> samples(1024 * decoder.Channels());
        for (int block = 0; block < 64 && decoder.Read(samples.data(), 1024) > 0; ++block) {
        }
    }
    return 0;
}

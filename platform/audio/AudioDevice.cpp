/*
 * Answers the questions about files, filters and fed streams that need no open output, and hands
 * out the one device in force. DecompressAdpcm builds on GetWaveInfo, and both filter lists draw
 * on the same catalogue, so a handle from ListFilters fits ListFilterAttributes.
 */
#include "platform/audio/AudioDevice.h"

#include <memory>

#include "platform/audio/AudioDeviceFactory.h"
#include "platform/audio/FilterCatalogue.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundFileType.h"
#include "platform/audio/WaveFile.h"
#include "platform/audio/WaveLayout.h"

namespace platform::audio {

namespace {

AudioDevice* installed = nullptr;
std::unique_ptr<AudioDevice> ownDevice;

// Longest decoded sound kept in memory: ten minutes of 44.1 kHz stereo.
constexpr uint64_t MAX_DECODED_FRAMES = 44100ull * 60 * 10;

}  // namespace

FileType AudioDevice::GetFileType(std::span<const uint8_t> image) { return DetectFileType(image); }

bool AudioDevice::GetWaveInfo(std::span<const uint8_t> image, WaveInfo& info) {
    if (!ReadWaveInfo(image, info)) return false;
    // Both ADPCM kinds report one value. DecompressAdpcm relies on this: its single format test
    // must let IMA files through too.
    if (info.format == wave::FORMAT_IMA_ADPCM) info.format = wave::FORMAT_ADPCM;
    return true;
}

bool AudioDevice::DecompressAdpcm(std::span<const uint8_t> image, std::vector<uint8_t>& pcm) {
    WaveInfo info;
    if (!GetWaveInfo(image, info) || info.format != wave::FORMAT_ADPCM) return false;
    SoundDecoder decoder;
    // The length is checked before the sample buffer is sized from it, so an overlong sound is
    // refused before it takes memory.
    if (!decoder.OpenMemory(image, SoundDecoder::Accept::Wave) || decoder.Frames() > MAX_DECODED_FRAMES) return false;
    std::vector<int16_t> samples(static_cast<size_t>(decoder.Frames()) * decoder.Channels());
    const size_t frames = decoder.Read(samples.data(), static_cast<size_t>(decoder.Frames()));
    // Read may deliver fewer frames than announced; the cut keeps the unused zeros out of the
    // wave.
    samples.resize(frames * decoder.Channels());
    pcm = BuildPcmWave(decoder.Channels(), decoder.Rate(), samples);
    return true;
}

bool AudioDevice::IsFedFormat(uint32_t rate, uint32_t channels) {
    return rate >= FED_STREAM_MIN_RATE && rate <= FED_STREAM_MAX_RATE && channels >= 1 &&
           channels <= FED_STREAM_MAX_CHANNELS;
}

bool AudioDevice::TakesFedBlock(uint32_t rate, uint32_t channels, uint64_t waitingFrames, size_t samples) {
    if (channels == 0 || samples % channels != 0) return false;
    // Exactly the limit still fits: at 8000 Hz it is 80000 frames, so 79000 waiting accept a
    // stereo block of 2000 samples (1000 frames) but not one of 2002.
    return waitingFrames + samples / channels <= static_cast<uint64_t>(rate) * FED_STREAM_SECONDS;
}

uint32_t AudioDevice::MinimumSampleBufferSize(uint32_t rate, int32_t format) {
    const uint32_t bytesPerFrame = format == SAMPLE_FORMAT_STEREO_16 ? 4 : 2;
    const uint32_t bytes = rate * bytesPerFrame * 64 / 1000;
    // Example: 22050 Hz mono gives 2822 bytes, rounded up to 12 blocks of 256, or 3072.
    return (bytes + 255) / 256 * 256;
}

bool AudioDevice::ExtractInstrumentSet(std::span<const uint8_t> image, std::vector<uint8_t>& set) {
    return FindInstrumentSet(image, set);
}

std::vector<FilterInfo> AudioDevice::ListFilters() {
    std::vector<FilterInfo> filters;
    int32_t handle = 1;
    for (const FilterEntry& entry : FilterCatalogue()) filters.push_back({handle++, std::string(entry.name)});
    return filters;
}

std::vector<FilterAttribute> AudioDevice::ListFilterAttributes(int32_t filter) {
    std::vector<FilterAttribute> attributes;
    if (const FilterEntry* entry = FindFilter(filter)) {
        for (const FilterAttributeEntry& attribute : entry->attributes)
            attributes.push_back({std::string(attribute.name), attribute.kind});
    }
    return attributes;
}

AudioDevice& GetAudioDevice() {
    if (installed != nullptr) return *installed;
    // Made at first use and then kept, so later calls do not choose again, even after an installed
    // device has come and gone.
    if (!ownDevice) ownDevice = CreateAudioDevice();
    return *ownDevice;
}

void SetAudioDevice(AudioDevice* device) { installed = device; }

}  // namespace platform::audio

#pragma once

#include <cstdint>

// Byte layout of RIFF WAVE files, shared by the reader and the writers.
namespace platform::audio::wave {

constexpr uint32_t RIFF_TAG = 0x46464952;  // "RIFF"
constexpr uint32_t WAVE_TAG = 0x45564157;  // "WAVE"
constexpr uint32_t FORMAT_TAG = 0x20746d66;  // "fmt "
constexpr uint32_t DATA_TAG = 0x61746164;  // "data"
constexpr uint32_t FACT_TAG = 0x74636166;  // "fact"

constexpr uint32_t RIFF_HEADER_SIZE = 12;  // tag, size, form type
constexpr uint32_t CHUNK_HEADER_SIZE = 8;  // tag, size; bodies are padded to even sizes
constexpr uint32_t FORMAT_SIZE = 16;       // the plain format body
constexpr uint32_t ADPCM_FORMAT_SIZE = 20; // plus extra size and samples per block
constexpr uint32_t PCM_HEADER_SIZE = RIFF_HEADER_SIZE + CHUNK_HEADER_SIZE + FORMAT_SIZE + CHUNK_HEADER_SIZE;

// Offsets inside the format body.
constexpr uint32_t FORMAT_TAG_AT = 0;
constexpr uint32_t CHANNELS_AT = 2;
constexpr uint32_t RATE_AT = 4;
constexpr uint32_t BYTE_RATE_AT = 8;
constexpr uint32_t BLOCK_ALIGN_AT = 12;
constexpr uint32_t BITS_AT = 14;
constexpr uint32_t EXTRA_SIZE_AT = 16;
constexpr uint32_t SAMPLES_PER_BLOCK_AT = 18;

constexpr uint32_t FORMAT_PCM = 1;
constexpr uint32_t FORMAT_ADPCM = 2;      // Microsoft ADPCM
constexpr uint32_t FORMAT_IMA_ADPCM = 0x11;
constexpr uint32_t FORMAT_MPEG_LAYER3 = 0x55;

// Other RIFF forms the sound files use.
constexpr uint32_t DLS_FORM = 0x20534c44;     // "DLS "
constexpr uint32_t SOUNDFONT_FORM = 0x6b626673;  // "sfbk"

// Limits a file must keep to be played.
constexpr uint32_t MAX_CHANNELS = 2;
constexpr uint32_t MIN_RATE = 1000;
constexpr uint32_t MAX_RATE = 192000;

}  // namespace platform::audio::wave

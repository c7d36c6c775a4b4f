/*
 * Builds a SoundFont bank in memory from the inside out: records go into one ByteWriter per table,
 * Chunk wraps each table, and List groups the chunks that end up inside one RIFF chunk. The tables
 * refer to each other by index, from preset through bag and generator to instrument, and from
 * there to the sample header. A record's range ends where the next record's begins, so these
 * tables need a closing record.
 */
#include "tools/forge/audio/SoundFontWriter.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "core/ByteWriter.h"

namespace forge {

namespace {

// The first letter sits in the lowest byte, so a little-endian write spells the tag in reading
// order. The array length of 5 admits just four letters and the closing zero.
constexpr uint32_t Tag(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24);
}

// The sample: ten cycles of 440 Hz at 44000 samples per second, looped from
// its second cycle on, followed by the 46 zero samples the format asks for.
constexpr uint32_t SAMPLE_RATE = 44000;
// 44000 / 440 is exactly 100 frames, so a loop can close between two cycles without a jump.
constexpr uint32_t CYCLE = 100;
constexpr uint32_t SAMPLE_FRAMES = 10 * CYCLE;
constexpr uint32_t SAMPLE_PADDING = 46;
constexpr uint8_t ROOT_KEY = 69;
constexpr size_t NAME_SIZE = 20;

// Generator numbers.
constexpr uint16_t GEN_INSTRUMENT = 41;
constexpr uint16_t GEN_SAMPLE = 53;
constexpr uint16_t GEN_SAMPLE_MODES = 54;
constexpr uint16_t LOOP_CONTINUOUSLY = 1;
constexpr uint16_t MONO_SAMPLE = 1;

void Chunk(ByteWriter& out, uint32_t tag, const std::vector<uint8_t>& body) {
    out.U32(tag);
    out.U32(static_cast<uint32_t>(body.size()));
    out.Bytes(body.data(), body.size());
    // The pad byte keeps the next chunk at an even offset and is not counted in the size: a body
    // of 5 bytes takes 8 + 5 + 1.
    if (body.size() % 2 != 0) out.U8(0);
}

std::vector<uint8_t> List(uint32_t type, const ByteWriter& chunks) {
    ByteWriter body;
    body.U32(type);
    body.Bytes(chunks.Data().data(), chunks.Size());
    return body.Take();
}

std::vector<uint8_t> Name(std::string_view text, size_t size) {
    ByteWriter name;
    name.FixedString(text, size);
    return name.Take();
}

void Bag(ByteWriter& out, uint16_t generator) {
    out.U16(generator);
    // The modulator index stays 0, as the modulator tables hold nothing but their closing record.
    out.U16(0);
}

void Generator(ByteWriter& out, uint16_t kind, uint16_t amount) {
    out.U16(kind);
    out.U16(amount);
}

void Preset(ByteWriter& out, std::string_view name, uint16_t bag) {
    out.FixedString(name, NAME_SIZE);
    // Program and bank, both 0. The whole record has to come to 38 bytes, since readers find the
    // presets by that stride.
    out.U16(0);
    out.U16(0);
    out.U16(bag);
    out.U32(0);
    out.U32(0);
    out.U32(0);
}

void Instrument(ByteWriter& out, std::string_view name, uint16_t bag) {
    out.FixedString(name, NAME_SIZE);
    out.U16(bag);
}

void SampleHeader(ByteWriter& out, std::string_view name, uint32_t start, uint32_t end, uint32_t loopStart,
                  uint32_t loopEnd, uint32_t rate, uint8_t key, uint16_t type) {
    out.FixedString(name, NAME_SIZE);
    // These four positions count sample frames within smpl, not bytes.
    out.U32(start);
    out.U32(end);
    out.U32(loopStart);
    out.U32(loopEnd);
    out.U32(rate);
    out.U8(key);
    out.I8(0);
    out.U16(0);
    out.U16(type);
}

}  // namespace

std::vector<uint8_t> BuildSineSoundFont() {
    ByteWriter info;
    ByteWriter version;
    version.U16(2);
    version.U16(1);
    Chunk(info, Tag("ifil"), version.Data());
    Chunk(info, Tag("isng"), Name("EMU8000", 8));
    Chunk(info, Tag("INAM"), Name("Sine", 6));

    ByteWriter samples;
    for (uint32_t i = 0; i < SAMPLE_FRAMES; ++i)
        samples.I16(static_cast<int16_t>(std::lround(std::sin(2.0 * std::numbers::pi * i / CYCLE) * 16000.0)));
    // Two bytes for each 16-bit frame, so 92 bytes of zeros.
    samples.Zeros(SAMPLE_PADDING * 2);
    ByteWriter sampleData;
    Chunk(sampleData, Tag("smpl"), samples.Data());

    ByteWriter presets;
    Preset(presets, "Sine", 0);
    Preset(presets, "EOP", 1);
    ByteWriter presetBags;
    Bag(presetBags, 0);
    Bag(presetBags, 1);
    ByteWriter presetGenerators;
    Generator(presetGenerators, GEN_INSTRUMENT, 0);
    Generator(presetGenerators, 0, 0);
    ByteWriter instruments;
    Instrument(instruments, "Sine", 0);
    Instrument(instruments, "EOI", 1);
    ByteWriter instrumentBags;
    Bag(instrumentBags, 0);
    // The instrument's one zone covers generators 0 and 1, so the closing bag starts at 2. Adding
    // a generator to the zone moves this number.
    Bag(instrumentBags, 2);
    ByteWriter instrumentGenerators;
    Generator(instrumentGenerators, GEN_SAMPLE_MODES, LOOP_CONTINUOUSLY);
    // The sample generator has to be the last of its zone, after the loop mode. With no key range
    // given, the zone answers to every key.
    Generator(instrumentGenerators, GEN_SAMPLE, 0);
    Generator(instrumentGenerators, 0, 0);
    ByteWriter modulators;
    modulators.Zeros(10);
    ByteWriter headers;
    // The loop runs from frame 100 up to but not including frame 1000. Frame 1000 is the first
    // padding zero, the same value as frame 100, so the wrap is smooth.
    SampleHeader(headers, "Sine", 0, SAMPLE_FRAMES, CYCLE, SAMPLE_FRAMES, SAMPLE_RATE, ROOT_KEY, MONO_SAMPLE);
    SampleHeader(headers, "EOS", 0, 0, 0, 0, 0, 0, 0);

    ByteWriter presetData;
    // The format fixes the order of these nine chunks.
    Chunk(presetData, Tag("phdr"), presets.Data());
    Chunk(presetData, Tag("pbag"), presetBags.Data());
    Chunk(presetData, Tag("pmod"), modulators.Data());
    Chunk(presetData, Tag("pgen"), presetGenerators.Data());
    Chunk(presetData, Tag("inst"), instruments.Data());
    Chunk(presetData, Tag("ibag"), instrumentBags.Data());
    Chunk(presetData, Tag("imod"), modulators.Data());
    Chunk(presetData, Tag("igen"), instrumentGenerators.Data());
    Chunk(presetData, Tag("shdr"), headers.Data());

    ByteWriter lists;
    Chunk(lists, Tag("LIST"), List(Tag("INFO"), info));
    Chunk(lists, Tag("LIST"), List(Tag("sdta"), sampleData));
    Chunk(lists, Tag("LIST"), List(Tag("pdta"), presetData));
    ByteWriter out;
    Chunk(out, Tag("RIFF"), List(Tag("sfbk"), lists));
    return out.Take();
}

}  // namespace forge

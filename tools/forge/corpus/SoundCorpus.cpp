#include "core/ByteWriter.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/audio/XmiWriter.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

// A wave whose data chunk claims far more bytes than follow it.
std::vector<uint8_t> OverlongData() {
    std::vector<uint8_t> image = BuildPcmWav(1, 8000, SineTone(8000, 40, 200.0f, 1));
    image[40] = 0xFF;
    image[41] = 0xFF;
    image[42] = 0xFF;
    image[43] = 0x7F;
    return image;
}

// A format chunk followed by a last chunk of odd size that ends exactly at
// the end of the bytes, so its pad byte lies past them.
std::vector<uint8_t> OddLastChunk() {
    std::vector<uint8_t> image = BuildPcmWav(1, 8000, SineTone(8000, 4, 200.0f, 1));
    image.resize(36);
    ByteWriter out;
    out.Bytes(image.data(), image.size());
    out.Bytes("LIST", 4);
    out.U32(3);
    out.Bytes("abc", 3);
    return out.Take();
}

// An instrument set inside other bytes, its size one byte past the end.
std::vector<uint8_t> CutInstrumentSet() {
    ByteWriter out;
    out.Zeros(3);
    out.Bytes("RIFF", 4);
    out.U32(13);
    out.Bytes("DLS colh", 8);
    out.U32(0);
    return out.Take();
}

}  // namespace

std::vector<CorpusInput> WaveCorpus() {
    return {
        {"pcm-mono", BuildPcmWav(1, 11025, SineTone(11025, 200, 440.0f, 1))},
        {"pcm-stereo", BuildPcmWav(2, 22050, SineTone(22050, 100, 440.0f, 2, {0.5f, 0.25f}))},
        {"ima-adpcm", BuildImaAdpcmWav(11025, SineTone(11025, 600, 300.0f, 1))},
        {"overlong-data", OverlongData()},
        {"cut-instrument-set", CutInstrumentSet()},
        {"regression-odd-last-chunk", OddLastChunk()},
    };
}

std::vector<CorpusInput> XmiCorpus() {
    return {
        {"two-notes", BuildXmi({{XmiProgram(0, 0, 5), XmiNote(0, 0, 60, 100, 60), XmiNote(60, 0, 64, 90, 60),
                                 XmiEnd(120)}})},
        {"two-sequences", BuildXmi({{XmiNote(0, 1, 40, 1, 1)}, {XmiController(500, 2, 7, 100), XmiEnd(600)}})},
        {"long-duration", BuildXmi({{XmiEvent{0, {0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}}})},
    };
}

}  // namespace forge

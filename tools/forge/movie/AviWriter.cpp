/*
 * Builds an uncompressed AVI movie in memory: the header lists, then each picture followed by its
 * share of the sound, then the index. Begin writes a chunk's code and a placeholder size, and End
 * patches that size once the body is there, so the pairs must nest like brackets. BuildAvi asks
 * movie.paint for every pixel and collects the index entries while it writes the frames, since
 * their offsets are known only then.
 */
#include "tools/forge/movie/AviWriter.h"

#include <algorithm>
#include <string_view>

#include "core/ByteWriter.h"

namespace forge {

namespace {

constexpr uint32_t AVIF_HASINDEX = 0x10;
constexpr uint32_t AVIIF_KEYFRAME = 0x10;
constexpr uint32_t BYTES_PER_PIXEL = 3;

// Reads exactly four characters, so a shorter code must not be passed.
void FourCc(ByteWriter& writer, std::string_view code) { writer.Bytes(code.data(), 4); }

// Starts a chunk or list and returns the offset of its size word.
size_t Begin(ByteWriter& writer, std::string_view code) {
    FourCc(writer, code);
    const size_t sizeAt = writer.Size();
    writer.U32(0);
    return sizeAt;
}

void End(ByteWriter& writer, size_t sizeAt) {
    // The size covers the body only, hence the 4 taken off for the size word itself. The padding
    // byte that keeps chunks on even offsets comes after the patch and is not counted: a 5-byte
    // body has size 5 and takes 6 bytes.
    writer.PatchU32(sizeAt, static_cast<uint32_t>(writer.Size() - sizeAt - 4));
    if (writer.Size() % 2 != 0) writer.U8(0);
}

// One row of the index, kept until the frames are done. The size leaves out the chunk's 8-byte
// header.
struct IndexEntry {
    const char* code;
    uint32_t offset;
    uint32_t size;
};

// Rate divided by scale gives the units per second, and length counts those units: frames for
// pictures, samples for sound.
void StreamHeader(ByteWriter& writer, std::string_view type, std::string_view handler, uint32_t scale, uint32_t rate,
                  uint32_t length, uint32_t bufferSize, uint32_t sampleSize, uint32_t width, uint32_t height) {
    const size_t header = Begin(writer, "strh");
    FourCc(writer, type);
    // An empty handler has no four characters to copy, so a zero word takes its place.
    if (handler.empty()) {
        writer.U32(0);
    } else {
        FourCc(writer, handler);
    }
    writer.U32(0);  // flags
    writer.U16(0);  // priority
    writer.U16(0);  // language
    writer.U32(0);  // initial frames
    writer.U32(scale);
    writer.U32(rate);
    writer.U32(0);  // start
    writer.U32(length);
    writer.U32(bufferSize);
    writer.U32(0xFFFFFFFFu);  // quality
    writer.U32(sampleSize);
    // The destination rectangle as left, top, right and bottom.
    writer.U16(0);
    writer.U16(0);
    writer.U16(static_cast<uint16_t>(width));
    writer.U16(static_cast<uint16_t>(height));
    End(writer, header);
}

}  // namespace

std::vector<uint8_t> BuildAvi(const ForgedMovie& movie) {
    // The width rule keeps each row a multiple of 4 bytes, as bitmap rows must be, without
    // padding: 4 pixels take 12 bytes, while 5 would take 15 and need one more.
    if (movie.width == 0 || movie.height == 0 || movie.width % 4 != 0 || movie.framesPerSecond == 0 ||
        movie.frameCount == 0 || !movie.paint || (!movie.sound.empty() && movie.soundRate == 0)) {
        return {};
    }
    const bool sound = !movie.sound.empty();
    const uint32_t frameBytes = movie.width * movie.height * BYTES_PER_PIXEL;
    // Samples per picture, rounded up so that a fraction is not lost with every frame: 22050 at 10
    // frames gives 2205, at 12 frames 1838 instead of 1837.5.
    const uint32_t soundPerFrame = sound ? (movie.soundRate + movie.framesPerSecond - 1) / movie.framesPerSecond : 0;

    ByteWriter writer;
    const size_t riff = Begin(writer, "RIFF");
    FourCc(writer, "AVI ");
    const size_t headers = Begin(writer, "LIST");
    FourCc(writer, "hdrl");
    const size_t main = Begin(writer, "avih");
    // Microseconds per frame, 100000 at 10 frames per second.
    writer.U32(1000000 / movie.framesPerSecond);
    writer.U32(frameBytes * movie.framesPerSecond + soundPerFrame * 2 * movie.framesPerSecond);
    writer.U32(0);
    writer.U32(AVIF_HASINDEX);
    writer.U32(movie.frameCount);
    writer.U32(0);
    writer.U32(sound ? 2 : 1);
    writer.U32(frameBytes);
    writer.U32(movie.width);
    writer.U32(movie.height);
    writer.Zeros(16);
    End(writer, main);

    const size_t video = Begin(writer, "LIST");
    FourCc(writer, "strl");
    StreamHeader(writer, "vids", "DIB ", 1, movie.framesPerSecond, movie.frameCount, frameBytes, 0, movie.width,
                 movie.height);
    const size_t videoFormat = Begin(writer, "strf");
    // The picture format is a 40-byte BITMAPINFOHEADER. Its positive height declares rows stored
    // from the bottom up, which the frame loop must follow.
    writer.U32(40);
    writer.I32(static_cast<int32_t>(movie.width));
    writer.I32(static_cast<int32_t>(movie.height));
    writer.U16(1);
    writer.U16(24);
    writer.U32(0);  // uncompressed
    writer.U32(frameBytes);
    writer.Zeros(16);
    End(writer, videoFormat);
    End(writer, video);

    if (sound) {
        const size_t audio = Begin(writer, "LIST");
        FourCc(writer, "strl");
        // Scale 2 with twice the sound rate still means soundRate samples per second; both are
        // counted in bytes of 2-byte samples.
        StreamHeader(writer, "auds", "", 2, movie.soundRate * 2, static_cast<uint32_t>(movie.sound.size()),
                     soundPerFrame * 2, 2, 0, 0);
        const size_t audioFormat = Begin(writer, "strf");
        writer.U16(1);  // PCM
        writer.U16(1);  // mono
        writer.U32(movie.soundRate);
        writer.U32(movie.soundRate * 2);
        writer.U16(2);
        writer.U16(16);
        End(writer, audioFormat);
        End(writer, audio);
    }
    End(writer, headers);

    std::vector<IndexEntry> index;
    const size_t frames = Begin(writer, "LIST");
    // Taken after the size word, so index offsets count from the "movi" code and the first picture
    // is at 4.
    const size_t moviStart = writer.Size();
    FourCc(writer, "movi");
    size_t soundAt = 0;
    for (uint32_t frame = 0; frame < movie.frameCount; ++frame) {
        // Recorded before Begin, so that the offset points at the chunk's header and not its body.
        index.push_back({"00db", static_cast<uint32_t>(writer.Size() - moviStart), frameBytes});
        const size_t picture = Begin(writer, "00db");
        // Rows from the bottom, blue first.
        for (uint32_t row = 0; row < movie.height; ++row) {
            const uint32_t y = movie.height - 1 - row;
            for (uint32_t x = 0; x < movie.width; ++x) {
                const uint32_t colour = movie.paint(frame, x, y);
                writer.U8(static_cast<uint8_t>(colour));
                writer.U8(static_cast<uint8_t>(colour >> 8));
                writer.U8(static_cast<uint8_t>(colour >> 16));
            }
        }
        End(writer, picture);
        if (sound && soundAt < movie.sound.size()) {
            // The last share may be smaller, and once the samples run out the remaining pictures
            // get no sound chunk.
            const size_t count = std::min<size_t>(soundPerFrame, movie.sound.size() - soundAt);
            index.push_back({"01wb", static_cast<uint32_t>(writer.Size() - moviStart), static_cast<uint32_t>(count * 2)});
            const size_t samples = Begin(writer, "01wb");
            for (size_t i = 0; i < count; ++i) writer.I16(movie.sound[soundAt + i]);
            End(writer, samples);
            soundAt += count;
        }
    }
    End(writer, frames);

    const size_t indexChunk = Begin(writer, "idx1");
    for (const IndexEntry& entry : index) {
        FourCc(writer, entry.code);
        // Each uncompressed picture stands on its own, so every entry can be a key frame.
        writer.U32(AVIIF_KEYFRAME);
        writer.U32(entry.offset);
        writer.U32(entry.size);
    }
    End(writer, indexChunk);
    End(writer, riff);
    return writer.Data();
}

}  // namespace forge

/*
 * Checks DepthAdler32 and InflateDepthWords against zlib itself. Bytes makes repeatable noise,
 * Compress turns it into a zlib stream, and the stream test then damages, cuts or re-labels copies
 * of that stream. Each case states its verdict, which is first confirmed with zlib's own decode
 * and only then demanded of InflateDepthWords, so a wrong entry in the table is told apart from a
 * wrong decoder.
 */
#include "engine/textures/DepthInflate.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A linear congruential generator, so a seed gives the same bytes on every run. The top byte is
// taken because the low bits of such a generator repeat after short periods.
std::vector<uint8_t> Bytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& words) {
    // compressBound gives the worst-case size; compress then overwrites length with the size
    // really used, and the resize drops the rest.
    uLongf length = compressBound(static_cast<uLong>(words.size()));
    std::vector<uint8_t> stream(length);
    EXPECT_EQ(compress(stream.data(), &length, words.data(), static_cast<uLong>(words.size())), Z_OK);
    stream.resize(length);
    return stream;
}

// What the library's one-call decode says of the stream.
bool LibraryTakes(const std::vector<uint8_t>& stream, size_t size) {
    std::vector<uint8_t> out(size);
    uLongf length = static_cast<uLongf>(size);
    // A stream that decodes to more than size bytes fails in uncompress, while a shorter one
    // succeeds and is caught only by comparing length.
    return uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())) == Z_OK && length == size;
}

TEST(DepthInflateTest, TheChecksumIsTheLibrarysForEveryLengthAndByte) {
    // Lengths about the eight-byte steps and the blocks the sums are
    // reduced after; all 0xFF bytes give the largest sums.
    const size_t lengths[] = {0, 1, 7, 8, 9, 15, 5551, 5552, 5553, 5560, 11104, 11111, 32768, 65536 + 3};
    for (size_t length : lengths) {
        for (const std::vector<uint8_t>& bytes : {Bytes(length, 3), std::vector<uint8_t>(length, 0xFF)}) {
            // The inner call returns Adler-32's starting value, 1, which is also the result
            // expected for length 0.
            const uint32_t library = static_cast<uint32_t>(
                adler32(adler32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
            EXPECT_EQ(DepthAdler32(bytes.data(), bytes.size()), library) << length << " bytes";
        }
    }
}

TEST(DepthInflateTest, StreamsAreTakenAndRefusedAsTheLibraryTakesAndRefusesThem) {
    constexpr size_t SIZE = 32768;
    const std::vector<uint8_t> words = Bytes(SIZE, 11);
    // Words that compress well, as depth does, and words that do not.
    std::vector<uint8_t> smooth(SIZE);
    for (size_t i = 0; i < SIZE; ++i) smooth[i] = static_cast<uint8_t>(i / 97);
    struct Case {
        std::string name;
        std::vector<uint8_t> stream;
        bool taken;
    };
    std::vector<Case> cases;
    const std::vector<uint8_t> good = Compress(words);
    cases.push_back({"noisy words", good, true});
    cases.push_back({"smooth words", Compress(smooth), true});
    std::vector<uint8_t> trailing = Compress(smooth);
    trailing.insert(trailing.end(), {1, 2, 3});
    cases.push_back({"bytes after the checksum", trailing, true});
    // The last four bytes of a zlib stream are its checksum, so the first two offsets leave the
    // coded data whole; offsets 40 and 3 lie behind the two header bytes, in the data.
    for (size_t byte : {good.size() - 1, good.size() - 4, size_t{40}, size_t{3}}) {
        std::vector<uint8_t> damaged = good;
        damaged[byte] ^= 0x10;
        cases.push_back({"damaged byte " + std::to_string(byte), damaged, false});
    }
    for (size_t cut : {good.size() - 1, good.size() - 4, good.size() / 2, size_t{2}, size_t{1}, size_t{0}}) {
        cases.push_back({"cut to " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + cut), false});
    }
    cases.push_back({"too few words", Compress(std::vector<uint8_t>(words.begin(), words.end() - 2)), false});
    std::vector<uint8_t> longer = words;
    longer.push_back(0);
    cases.push_back({"too many words", Compress(longer), false});
    std::vector<uint8_t> dictionary = good;
    // The flags byte with the dictionary bit and its check bits made again.
    const int flags = (dictionary[1] & 0xC0) | 0x20;
    // The two header bytes, read as one big-endian number, must be a multiple of 31. With a first
    // byte of 0x78 and flags of 0xA0, 0x78A0 % 31 is 4, so 27 is added and the byte becomes 0xBB.
    // The outer % 31 turns 31 into 0, which keeps the sum within the low five bits and off the
    // dictionary bit.
    dictionary[1] = static_cast<uint8_t>(flags + (31 - (dictionary[0] << 8 | flags) % 31) % 31);
    cases.push_back({"a preset dictionary", dictionary, false});
    std::vector<uint8_t> window = good;
    window[0] = 0x88;  // a window of 2^16
    // 0x8800 % 31 is 3, so this byte is 28; with the header check met, the window size is what
    // remains to refuse.
    window[1] = static_cast<uint8_t>((31 - (0x8800 % 31)) % 31);
    cases.push_back({"a window too large", window, false});

    for (const Case& c : cases) {
        ASSERT_EQ(LibraryTakes(c.stream, SIZE), c.taken) << c.name;
        std::vector<uint8_t> out(SIZE);
        EXPECT_EQ(InflateDepthWords(c.stream.data(), c.stream.size(), out.data(), SIZE), c.taken) << c.name;
        if (c.taken) {
            // The name picks the expected words: a new accepted case built from the noisy words
            // has to be added to this condition.
            EXPECT_EQ(out, c.name == "noisy words" ? words : smooth) << c.name;
        }
    }
}

}  // namespace

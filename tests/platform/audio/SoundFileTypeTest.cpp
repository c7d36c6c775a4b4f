/*
 * Feeds small file images to the type detection and to the search for an instrument set inside a
 * larger block of bytes. Both work on the bytes alone, without a file name, so short, empty and
 * cut images are part of the input they must take.
 */
#include "platform/audio/SoundFileType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/forge/audio/SoundFontWriter.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/audio/XmiWriter.h"

namespace {

using platform::audio::FileType;

// Makes a RIFF image of 8 + size bytes: the header, the form name and zeros. Only the low two
// bytes of the size are written, so size must stay below 65536.
std::vector<uint8_t> Riff(const char* form, uint32_t size) {
    std::vector<uint8_t> bytes(8 + size, 0);
    const uint8_t head[] = {'R', 'I', 'F', 'F', static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 0, 0};
    std::copy(std::begin(head), std::end(head), bytes.begin());
    // The form name counts as part of size, so a size under 4 cuts it instead of writing past the
    // end.
    std::copy_n(form, std::min<uint32_t>(size, 4), bytes.begin() + 8);
    return bytes;
}

TEST(SoundFileTypeTest, SignaturesNameTheKind) {
    struct Case {
        std::vector<uint8_t> image;
        FileType type;
    };
    // A container's outer signature is not enough: RIFF with an AVI form and FORM with AIFF are
    // both Unknown. Three bytes of "RIFF" or no bytes at all are Unknown too.
    const std::vector<Case> cases{
        {forge::BuildPcmWav(1, 8000, forge::SineTone(8000, 8, 100.0f, 1)), FileType::Wave},
        {forge::BuildXmi({{forge::XmiEnd(0)}}), FileType::Xmi},
        {Riff("DLS ", 12), FileType::InstrumentSet},
        {forge::BuildSineSoundFont(), FileType::SoundFont},
        {{'I', 'D', '3', 3, 0}, FileType::Mp3},
        {{0xFF, 0xFB, 0x90, 0x00}, FileType::Mp3},
        {Riff("AVI ", 12), FileType::Unknown},
        {{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'}, FileType::Unknown},
        {{}, FileType::Unknown},
        {{'R', 'I', 'F'}, FileType::Unknown},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(platform::audio::DetectFileType(cases[i].image), cases[i].type) << "case " << i;
}

TEST(SoundFileTypeTest, AnInstrumentSetIsFoundInsideOtherBytesOnlyWhenItFitsWhole) {
    std::vector<uint8_t> image(5, 0x42);
    const std::vector<uint8_t> set = Riff("DLS ", 20);
    image.insert(image.end(), set.begin(), set.end());
    std::vector<uint8_t> found;
    ASSERT_TRUE(platform::audio::FindInstrumentSet(image, found));
    // The result starts at the set itself, without the 5 bytes before it.
    EXPECT_EQ(found, set);
    // Cut one byte short of its declared size: not found.
    image.resize(5 + set.size() - 1);
    EXPECT_FALSE(platform::audio::FindInstrumentSet(image, found));
    EXPECT_FALSE(platform::audio::FindInstrumentSet({}, found));
}

}  // namespace

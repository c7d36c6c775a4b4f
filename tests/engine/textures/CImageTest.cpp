/*
 * Checks how a CImage is filled from ink files, converted between pixel formats and written out as
 * TGA. The forge helpers build the input, good or deliberately damaged, below data/ink, and the
 * image loads it by its bare name. Raw ink data keeps its own format, while a JPEG stream is
 * decoded to 24-bit pixels whose size comes from the stream and not from the ink header. Refusals
 * are recognised by their log line, so a LogCapture has to exist before the call that fails.
 */
#include "engine/textures/CImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cFileHandle.h"
#include "platform/fs/File.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/textures/InkWriter.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace {

// Joins the bytes of one pixel with the lowest first, whatever the pixel size. For 24 bits, pixel
// 1 starts at byte 3, and the bytes 56 34 12 give 0x123456. Formats below 8 bits have no whole
// byte per pixel, so they would give 0.
uint32_t PixelWord(const CImage& image, uint32_t index) {
    const uint32_t bytes = image.GetFormat().bitsPerPixel / 8;
    const uint8_t* at = image.GetPixels() + index * bytes;
    uint32_t word = 0;
    for (uint32_t i = 0; i < bytes; ++i) word |= uint32_t{at[i]} << (8 * i);
    return word;
}

// Repeats one three-byte sample for width * height pixels, the layout the encoder takes for colour
// pictures. A single colour survives JPEG coding nearly unchanged, so the decoded pixels can be
// compared within a small tolerance.
std::vector<uint8_t> SolidSamples(uint32_t width, uint32_t height, uint8_t c0, uint8_t c1, uint8_t c2) {
    std::vector<uint8_t> samples;
    for (uint32_t i = 0; i < width * height; ++i) samples.insert(samples.end(), {c0, c1, c2});
    return samples;
}

TEST(CImageTest, ReadsRawInkImagesInEachFormat) {
    testsupport::TempDir dir(true);
    struct Case {
        const ImagePixelFormat* format;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {&g565PixelFormat, {0xF800, 0x07E0, 0x001F, 0x1234, 0xFFFF, 0x0000}},
        {&g1555PixelFormat, {0x8000, 0x7C00, 0x03E0, 0x001F, 0xABCD, 0x0001}},
        {&g4444PixelFormat, {0xF000, 0x0F00, 0x00F0, 0x000F, 0x1234, 0x8421}},
        {&g888PixelFormat, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000001}},
        {&g8888PixelFormat, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x12345678, 0x80808080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format->formatId);
        ASSERT_TRUE(forge::WriteInk("data/ink/raw.ink", forge::MakeRawInk(*c.format, 3, 2, c.pixels)));
        CImage image;
        ASSERT_TRUE(image.LoadFromFile("raw.ink"));
        EXPECT_EQ(image.GetFormat(), *c.format);
        EXPECT_EQ(image.GetWidth(), 3u);
        EXPECT_EQ(image.GetHeight(), 2u);
        EXPECT_EQ(image.GetCompression(), 0u);
        // Six pixels take 12 bytes at 16 bits, 18 at 24 bits and 24 at 32 bits, with no padding at
        // the end of a row.
        EXPECT_EQ(image.GetDataSize(), 6 * c.format->bitsPerPixel / 8);
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(PixelWord(image, i), c.pixels[i]) << i;
    }
}

TEST(CImageTest, ReadsAnImageAtAnOffsetOfAnOpenFile) {
    testsupport::TempDir dir(true);
    // Filler on both sides of the ink shows that positions count from the given offset. A reader
    // that measured from the start of the file would take 0xEE bytes for the header.
    std::vector<uint8_t> bytes(40, 0xEE);
    const std::vector<uint8_t> ink = forge::BuildInk(forge::MakeRawInk(g565PixelFormat, 2, 1, {0x1111, 0x2222}));
    bytes.insert(bytes.end(), ink.begin(), ink.end());
    bytes.insert(bytes.end(), 10, 0xEE);
    ASSERT_TRUE(forge::WriteFile("data/ink/packed.ink", bytes));

    cFileHandle handle;
    ASSERT_EQ(handle.Open("packed.ink", "rb"), 0);
    CImage image;
    ASSERT_TRUE(image.ReadFromHandle(&handle, 40));
    EXPECT_EQ(PixelWord(image, 0), 0x1111u);
    EXPECT_EQ(PixelWord(image, 1), 0x2222u);
}

TEST(CImageTest, AJpegInkBecomesFormat5AtTheDecodersSize) {
    testsupport::TempDir dir(true);
    // The header claims a 4 x 4 565 image; the stream is 8 x 5. The first
    // component the decoder gives is blue, the lowest byte of the word.
    const std::vector<uint8_t> stream = forge::EncodeJpeg(8, 5, SolidSamples(8, 5, 40, 120, 200));
    ASSERT_FALSE(stream.empty());
    ASSERT_TRUE(forge::WriteInk("data/ink/photo.ink", forge::MakeJpegInk(g565PixelFormat, 4, 4, stream)));

    CImage image;
    ASSERT_TRUE(image.LoadFromFile("photo.ink"));
    // The decoder's output decides the format; the 565 written in the ink header has no effect.
    // The compression mark is 0 afterwards, as the buffer now holds plain pixels.
    EXPECT_EQ(image.GetFormat(), g888PixelFormat);
    EXPECT_EQ(image.GetWidth(), 8u);
    EXPECT_EQ(image.GetHeight(), 5u);
    EXPECT_EQ(image.GetCompression(), 0u);
    EXPECT_EQ(image.GetDataSize(), 8u * 5u * 3u);
    for (uint32_t i = 0; i < 40; ++i) {
        const uint32_t word = PixelWord(image, i);
        // JPEG is lossy, so the components may be off by up to 3. The samples 40, 120, 200 are
        // told apart by wide gaps, which means a swapped component order would still fail.
        EXPECT_NEAR(static_cast<int>(word & 0xFF), 40, 3);
        EXPECT_NEAR(static_cast<int>((word >> 8) & 0xFF), 120, 3);
        EXPECT_NEAR(static_cast<int>(word >> 16), 200, 3);
    }
}

TEST(CImageTest, RefusesInconsistentInkFilesAndKeepsItsImage) {
    testsupport::TempDir dir(true);
    std::vector<uint8_t> noise(32 * 32 * 3);
    // Samples that jump between 0 and 250 compress badly. The stream gets long enough that cutting
    // 40 bytes from its end, further down, still lands in the coded data and leaves the header
    // whole.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 % 251);
    const std::vector<uint8_t> jpeg = forge::EncodeJpeg(32, 32, noise);
    // The last argument asks for one component, hence 16 samples for 4 x 4 pixels instead of 48.
    const std::vector<uint8_t> grey = forge::EncodeJpeg(4, 4, std::vector<uint8_t>(16, 128), 1);
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(grey.empty());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logLine;
    };
    std::vector<Case> cases;
    {
        // Data shorter than 4 x 4 pixels of 16 bits: the data size agrees
        // with the file, but a reader of the pixels would run past it.
        forge::InkImage image = forge::MakeRawInk(g565PixelFormat, 4, 4, std::vector<uint32_t>(15, 0x1234));
        // Fifteen words are 30 bytes, while 4 x 4 pixels of 16 bits need 32.
        cases.push_back({"raw data short of the picture", forge::BuildInk(image), "short of 4 x 4 pixels"});
    }
    {
        forge::InkImage image = forge::MakeRawInk(g565PixelFormat, 2, 2, {1, 2, 3, 4});
        // The four pixels take 8 bytes, so a size of 9 reaches one byte past the end of the file.
        image.dataSizeField = 9;
        cases.push_back({"data size past the end", forge::BuildInk(image), "runs past the end"});
    }
    {
        std::vector<uint8_t> bytes = forge::BuildInk(forge::MakeRawInk(g565PixelFormat, 1, 1, {1}));
        bytes.resize(60);
        cases.push_back({"header cut short", bytes, "header at 0 is cut short"});
    }
    {
        forge::InkImage image = forge::MakeJpegInk(g565PixelFormat, 4, 4, std::vector<uint8_t>(64, 0x55));
        cases.push_back({"not a JPEG stream", forge::BuildInk(image), "IMAGE: JPG file header is invalid!"});
    }
    {
        // Cut inside the coded data, past the header.
        std::vector<uint8_t> cut(jpeg.begin(), jpeg.end() - 40);
        cases.push_back({"cut JPEG stream", forge::BuildInk(forge::MakeJpegInk(g565PixelFormat, 4, 4, cut)),
                         "IMAGE: decompress from JPG resulted in errors, possibly from corrupt data."});
    }
    {
        cases.push_back({"grey JPEG stream", forge::BuildInk(forge::MakeJpegInk(g565PixelFormat, 4, 4, grey)),
                         "does not decode to 24-bit colour"});
    }
    for (const bool progressive : {false, true}) {
        // A few hundred bytes that declare gigabytes of pixels: refused from
        // the header, before anything is allocated for the picture.
        std::vector<uint8_t> huge = forge::EncodeJpeg(8, 8, SolidSamples(8, 8, 1, 2, 3), 3, 100, progressive);
        // Changes just the declared size; the coded data is still that of an 8 x 8 picture. At
        // three bytes a pixel, 17153 x 56064 would need 2,884,997,376 bytes, more than a signed
        // 32-bit number can hold.
        ASSERT_TRUE(forge::SetJpegDeclaredSize(huge, 17153, 56064));
        cases.push_back({progressive ? "progressive JPEG declaring 17153 x 56064" : "JPEG declaring 17153 x 56064",
                         forge::BuildInk(forge::MakeJpegInk(g565PixelFormat, 8, 8, huge)),
                         "the stream declares 17153 x 56064 pixels, more than 4096 x 4096"});
    }
    // 48 bits make whole bytes and are refused all the same, so it is not enough for a size to be
    // a multiple of 8.
    for (const uint32_t bits : {0u, 4u, 8u, 12u, 48u}) {
        // Raw pixels the reader has no word size for; with fewer than 8 bits
        // the size check alone would pass an empty buffer.
        ImagePixelFormat format = g565PixelFormat;
        format.bitsPerPixel = bits;
        // The pixel list is empty on purpose, while the size is the largest that fits 16 bits. The
        // picture is built as 565 first and gets its odd format afterwards.
        forge::InkImage image = forge::MakeRawInk(g565PixelFormat, 65535, 65535, {});
        image.format = format;
        cases.push_back({"raw pixels of an unsupported size", forge::BuildInk(image), "bits are not 16, 24 or 32 bits wide"});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good image is 1555 and 1 x 2, unlike the damaged files, which are marked 565.
        // Format, height and second pixel can therefore tell whether a refused load replaced part
        // of it.
        ASSERT_TRUE(forge::WriteInk("data/ink/good.ink", forge::MakeRawInk(g1555PixelFormat, 1, 2, {7, 9})));
        ASSERT_TRUE(forge::WriteFile("data/ink/bad.ink", c.bytes));
        CImage image;
        ASSERT_TRUE(image.LoadFromFile("good.ink"));
        testsupport::LogCapture log;
        EXPECT_FALSE(image.LoadFromFile("bad.ink"));
        EXPECT_TRUE(log.Contains(c.logLine)) << (log.Lines().empty() ? "" : log.Lines().front());
        // For JPEG streams the test makes no promise about the earlier image. The choice hangs on
        // the case's name, so a new case that decodes a stream needs "JPEG" in capitals in its
        // text.
        if (std::string(c.what).find("JPEG") == std::string::npos) {
            // Refused before anything changed.
            EXPECT_EQ(image.GetFormat(), g1555PixelFormat);
            EXPECT_EQ(image.GetHeight(), 2u);
            EXPECT_EQ(PixelWord(image, 1), 9u);
        }
    }
}

TEST(CImageTest, RefusesNamesThatLeaveTheDataFolders) {
    testsupport::TempDir dir(true);
    // The file really exists one level above data/ink. A refusal of "../secret.ink" therefore
    // comes from the name and not from a missing file.
    ASSERT_TRUE(forge::WriteInk("data/secret.ink", forge::MakeRawInk(g565PixelFormat, 1, 1, {1})));
    CImage image;
    EXPECT_FALSE(image.LoadFromFile("../secret.ink"));
    EXPECT_FALSE(image.LoadFromFile("missing.ink"));
}

TEST(CImageTest, ReusesItsBufferForAnImageOfTheSameDataSize) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteInk("data/ink/a.ink", forge::MakeRawInk(g565PixelFormat, 2, 2, {1, 2, 3, 4})));
    ASSERT_TRUE(forge::WriteInk("data/ink/b.ink", forge::MakeRawInk(g1555PixelFormat, 4, 1, {5, 6, 7, 8})));
    CImage image;
    ASSERT_TRUE(image.LoadFromFile("a.ink"));
    // Both files hold 8 bytes of pixels, 2 x 2 and 4 x 1 at 16 bits. Equal data size is what
    // counts here, not equal shape or format, so the address must stay the same.
    const uint8_t* buffer = image.GetPixels();
    ASSERT_TRUE(image.LoadFromFile("b.ink"));
    EXPECT_EQ(image.GetPixels(), buffer);
    EXPECT_EQ(PixelWord(image, 3), 8u);

    // Free leaves an image without a buffer that can still be loaded again, as the last lines
    // show.
    image.Free();
    EXPECT_EQ(image.GetDataSize(), 0u);
    EXPECT_EQ(image.GetPixels(), nullptr);
    ASSERT_TRUE(image.LoadFromFile("a.ink"));
    EXPECT_EQ(PixelWord(image, 3), 4u);
}

TEST(CImageTest, ConvertsPixelFormatsBitForBit) {
    struct Case {
        const ImagePixelFormat* from;
        const ImagePixelFormat* to;
        uint32_t in;
        uint32_t out;
    };
    // Fields are widened or cut from the top bits, without rounding. 0x123456 to 5-6-5 gives red
    // 0x12 >> 3 = 2, green 0x34 >> 2 = 13 and blue 0x56 >> 3 = 10, together 0x11AA. From 4-4-4-4,
    // 0xF8C3 loses its alpha; red 8 becomes 16, green 12 becomes 48 and blue 3 becomes 6, together
    // 0x8606.
    const Case cases[] = {
        // 5-6-5 to 1-5-5-5: alpha 0, the lowest green bit dropped.
        {&g565PixelFormat, &g1555PixelFormat, 0xFFFF, 0x7FFF},
        {&g565PixelFormat, &g1555PixelFormat, 0xF81F, 0x7C1F},
        {&g565PixelFormat, &g1555PixelFormat, 0x07E0, 0x03E0},
        {&g565PixelFormat, &g1555PixelFormat, 0x0020, 0x0000},
        {&g565PixelFormat, &g1555PixelFormat, 0x0840, 0x0420},
        // 1-5-5-5 to 5-6-5: the alpha bit is lost, the new lowest green bit 0.
        {&g1555PixelFormat, &g565PixelFormat, 0xFFFF, 0xFFDF},
        {&g1555PixelFormat, &g565PixelFormat, 0x8000, 0x0000},
        {&g1555PixelFormat, &g565PixelFormat, 0x03E0, 0x07C0},
        {&g1555PixelFormat, &g565PixelFormat, 0x7C01, 0xF801},
        // Widening keeps zero low bits; 24 and 32 bits are little-endian.
        {&g565PixelFormat, &g888PixelFormat, 0xF800, 0xF80000},
        {&g565PixelFormat, &g888PixelFormat, 0x07FF, 0x00FCF8},
        {&g888PixelFormat, &g565PixelFormat, 0x123456, 0x11AA},
        {&g1555PixelFormat, &g8888PixelFormat, 0x8421, 0x80080808},
        {&g8888PixelFormat, &g1555PixelFormat, 0x7FFFFFFF, 0x7FFF},
        {&g8888PixelFormat, &g1555PixelFormat, 0x80000000, 0x8000},
        {&g8888PixelFormat, &g888PixelFormat, 0xAB123456, 0x123456},
        {&g4444PixelFormat, &g565PixelFormat, 0xF8C3, 0x8606},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from->formatId << " -> " << c.to->formatId << " " << std::hex << c.in);
        CImage image;
        ASSERT_TRUE(image.Create(2, 1, *c.from));
        const uint32_t bytes = c.from->bitsPerPixel / 8;
        // Fills the second pixel and leaves the first as Create made it, which must read as 0
        // after the conversion. A wrong step between source or target pixels would show in one of
        // the two.
        for (uint32_t i = 0; i < bytes; ++i) image.GetPixels()[bytes + i] = static_cast<uint8_t>(c.in >> (8 * i));
        ASSERT_TRUE(image.ConvertFormat(*c.to));
        EXPECT_EQ(image.GetFormat(), *c.to);
        EXPECT_EQ(image.GetDataSize(), 2 * c.to->bitsPerPixel / 8);
        EXPECT_EQ(PixelWord(image, 0), 0u);
        EXPECT_EQ(PixelWord(image, 1), c.out);
    }
}

TEST(CImageTest, ConversionToTheSameIdChangesNothing) {
    CImage image;
    ASSERT_TRUE(image.Create(1, 1, g565PixelFormat));
    image.GetPixels()[0] = 0x34;
    image.GetPixels()[1] = 0x12;
    // The masks are those of 1555 but the id says 565. The id alone decides: the call reports
    // success and leaves both the pixels and the stored format as they were.
    ImagePixelFormat otherMasks = g1555PixelFormat;
    otherMasks.formatId = IMAGE_FORMAT_565;
    EXPECT_TRUE(image.ConvertFormat(otherMasks));
    EXPECT_EQ(image.GetFormat(), g565PixelFormat);
    EXPECT_EQ(PixelWord(image, 0), 0x1234u);

    CImage empty;
    // An image without pixels has nothing to convert, so this is a failure and not an empty
    // success.
    EXPECT_FALSE(empty.ConvertFormat(g1555PixelFormat));
}

TEST(CImageTest, ConvertsOnlyPixelSizesItCanRead) {
    // Pixels of fewer than 8 bits would take no bytes each: the conversion
    // would write a large buffer from nothing.
    ImagePixelFormat nibbles = g4444PixelFormat;
    nibbles.bitsPerPixel = 4;
    CImage image;
    // Create accepts the 4-bit format; the refusal comes later, from the conversion.
    ASSERT_TRUE(image.Create(1000, 1000, nibbles));
    testsupport::LogCapture log;
    EXPECT_FALSE(image.ConvertFormat(g565PixelFormat));
    EXPECT_TRUE(log.Contains("cannot convert 4-bit pixels to 16 bits"));
    EXPECT_EQ(image.GetFormat(), nibbles);

    // The same image is created anew, now to try the other direction: a 4-bit target is refused
    // like a 4-bit source, and the image keeps its format.
    ASSERT_TRUE(image.Create(2, 2, g565PixelFormat));
    EXPECT_FALSE(image.ConvertFormat(nibbles));
    EXPECT_EQ(image.GetFormat(), g565PixelFormat);
}

TEST(CImageTest, ALargestDecodedSizeBoundsJpegStreams) {
    testsupport::TempDir dir(true);
    const std::vector<uint8_t> stream = forge::EncodeJpeg(16, 8, SolidSamples(16, 8, 9, 9, 9));
    ASSERT_TRUE(forge::WriteInk("data/ink/photo.ink", forge::MakeJpegInk(g565PixelFormat, 16, 8, stream)));
    struct Case {
        uint32_t width, height;
        bool loads;
    };
    // The limit is inclusive and holds for width and height separately. 16 x 8 passes at exactly
    // its own size, and exceeding one side by a single pixel is enough for a refusal.
    const Case cases[] = {{16, 8, true}, {15, 8, false}, {16, 7, false}, {4096, 4096, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CImage image;
        // The limit has to be set before the load, since it is compared with the size in the
        // stream's header.
        image.SetLargestDecodedSize(c.width, c.height);
        testsupport::LogCapture log;
        EXPECT_EQ(image.LoadFromFile("photo.ink"), c.loads);
        EXPECT_EQ(log.Contains("the stream declares 16 x 8 pixels"), !c.loads);
    }
}

TEST(CImageTest, SavesA16BitTgaOf1555Pixels) {
    testsupport::TempDir dir(true);
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, g565PixelFormat));
    const uint16_t pixels[6] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0000, 0x8410};
    for (int i = 0; i < 6; ++i) {
        image.GetPixels()[2 * i] = static_cast<uint8_t>(pixels[i]);
        image.GetPixels()[2 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    }
    // Saving converts the image itself to 1555, as the format check at the end of this part shows.
    // Code that still needs the 565 pixels afterwards has to keep its own copy.
    ASSERT_TRUE(image.SaveTGA("snapshot0.tga"));

    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile("snapshot0.tga", bytes));
    // The image's rows run from the bottom up; the file holds the top row
    // first and says so (the origin at the upper left), so that viewers that
    // ignore a TGA file's origin show it right side up too.
    const std::vector<uint8_t> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 16, 0x20,
                                           0x1F, 0x00, 0x00, 0x00, 0x10, 0x42, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(image.GetFormat(), g1555PixelFormat);

    CImage empty;
    EXPECT_FALSE(empty.SaveTGA("snapshot1.tga"));
    // The refused save must not leave an empty file behind either.
    EXPECT_FALSE(platform::File().Open("snapshot1.tga", "rb"));
}

}  // namespace

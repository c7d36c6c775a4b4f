/*
 * Checks the texture manager from the choice of device formats through loading and reference
 * counting to drawing, banks and its own log. FindTextureFormats has to succeed before textures
 * are added, and it also brings in the device's size rules. A name is looked up among the textures
 * already loaded, then in the open bank, then in the data folder. Two logs are examined:
 * LogCapture for messages given during a call, and texture.err, which is read after the manager
 * has ended.
 */
#include "engine/textures/CTextureManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fs/File.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "tests/engine/textures/TestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/textures/CnkWriter.h"
#include "tools/forge/textures/InkWriter.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace {

namespace gfx = platform::gfx;

// Used through FinishLog, which ends the manager first. The result of the read is not checked, so
// an unreadable log shows up as a text that does not match.
std::string TextureLog() {
    std::string text;
    platform::ReadWholeFile("texture.err", text);
    return text;
}

// Gives the whole picture one word, so that checking the first pixel of a surface is enough to
// tell which image it came from.
forge::InkImage Solid1555(uint32_t width, uint32_t height, uint32_t word) {
    return forge::MakeRawInk(g1555PixelFormat, width, height, std::vector<uint32_t>(width * height, word));
}

// Joins the first two bytes of row 0, low byte first: 23 81 gives 0x8123. The shift binds tighter
// than the |, so no brackets are needed. Meaningful for 16-bit surfaces.
uint16_t FirstWord(gfx::Surface* surface) {
    return static_cast<uint16_t>(surface->Row(0)[0] | surface->Row(0)[1] << 8);
}

// Keeps the manager behind a pointer so that a test can end it early, to read its log, or replace
// it by one with other device rules. It is declared last and so destroyed first, before the device
// and the draw system it was given.
class CTextureManagerTest : public testing::Test {
protected:
    void SetUp() override { Start(0); }

    void Start(uint32_t textureCaps) {
        // Ends the old manager before the new one is built. The assignment alone would build the
        // new one first, and for a moment two managers would share the same log file.
        manager_.reset();
        manager_ = std::make_unique<CTextureManager>();
        gfx::DeviceDesc desc;
        desc.textureCaps = textureCaps;
        ASSERT_TRUE(manager_->FindTextureFormats(&device_, &system_, &desc));
    }

    // Ends the manager so its texture log is complete on disk.
    std::string FinishLog() {
        manager_.reset();
        return TextureLog();
    }

    testsupport::TempDir dir_{true};
    gfx::DrawSystem system_{nullptr};
    enginetest::TestDevice device_{enginetest::UsualTextureFormats()};
    std::unique_ptr<CTextureManager> manager_;
};

TEST(CTextureManagerFormatsTest, NeedsEachOfTheThreeTextureFormats) {
    testsupport::TempDir dir(true);
    gfx::DrawSystem system(nullptr);
    const std::vector<gfx::PixelFormat> usual = enginetest::UsualTextureFormats();
    struct Case {
        gfx::PixelLayout missing;
        const char* line;
    };
    const Case cases[] = {
        {gfx::PixelLayout::Argb1555, "Can't find support for 1555 texture format.\n"},
        {gfx::PixelLayout::Rgb565, "Can't find support for 565 texture format.\n"},
        {gfx::PixelLayout::Argb4444, "Can't find support for 4444 texture format.\n"},
    };
    for (const Case& c : cases) {
        // Offers the usual formats except one, so that the refusal and its message can be tied to
        // that single format.
        std::vector<gfx::PixelFormat> offered;
        for (const gfx::PixelFormat& format : usual) {
            if (gfx::LayoutOfFormat(format) != c.missing) offered.push_back(format);
        }
        enginetest::TestDevice device(offered);
        CTextureManager manager;
        testsupport::LogCapture log;
        EXPECT_FALSE(manager.FindTextureFormats(&device, &system));
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    // With the full list the call succeeds, which shows that the refusals above came from the
    // removed format. The device description is optional and left out here.
    enginetest::TestDevice device(usual);
    CTextureManager manager;
    EXPECT_TRUE(manager.FindTextureFormats(&device, &system));
}

TEST_F(CTextureManagerTest, OneNameGivesOneIdUntilTheLastReferenceGoes) {
    ASSERT_TRUE(forge::WriteInk("data/ink/stone.ink", Solid1555(4, 2, 0x8123)));
    const int first = manager_->AddTextureRef("stone.ink", 1);
    // Ids start at 1, which leaves 0 free to mean no texture.
    ASSERT_EQ(first, 1);
    EXPECT_EQ(manager_->AddTextureRef("stone.ink", 1), first);
    EXPECT_EQ(manager_->GetRefCount(first), 2);

    gfx::Surface* texture = manager_->getD3DTexture(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Layout(), gfx::PixelLayout::Argb1555);
    EXPECT_EQ(texture->Width(), 4u);
    EXPECT_EQ(texture->Height(), 2u);
    EXPECT_EQ(FirstWord(texture), 0x8123);

    manager_->RemoveTextureRef(first);
    EXPECT_TRUE(manager_->IsKnownTexture(first));
    // The second removal matches the second AddTextureRef. From here on the id names nothing, and
    // asking for its texture gives null.
    manager_->RemoveTextureRef(first);
    EXPECT_FALSE(manager_->IsKnownTexture(first));
    EXPECT_EQ(manager_->getD3DTexture(first), nullptr);
    manager_->RemoveTextureRef(first);  // ignored

    // Loaded again, it is a new texture with a new id.
    EXPECT_EQ(manager_->AddTextureRef("stone.ink", 1), 2);
}

TEST_F(CTextureManagerTest, NamesDifferingInCaseAreTwoTextures) {
    ASSERT_TRUE(forge::WriteInk("data/ink/moss.ink", Solid1555(1, 1, 1)));
    const int lower = manager_->AddTextureRef("moss.ink", 1);
    // The manager compares loaded names exactly, yet the search for the file still finds moss.ink.
    // The result is one file loaded twice under two ids, unlike the lookup inside a bank, which
    // ignores case.
    const int upper = manager_->AddTextureRef("MOSS.ink", 1);
    EXPECT_GT(lower, 0);
    EXPECT_GT(upper, 0);
    EXPECT_NE(lower, upper);
}

TEST_F(CTextureManagerTest, AFailedLoadUsesUpAnId) {
    ASSERT_TRUE(forge::WriteInk("data/ink/good.ink", Solid1555(1, 1, 1)));
    // The id is taken before the file is read and not handed back on failure, so the next texture
    // gets 2 and id 1 stays unknown.
    EXPECT_EQ(manager_->AddTextureRef("missing.ink", 1), -1);
    EXPECT_EQ(manager_->GetLastId(), 1);
    EXPECT_EQ(manager_->AddTextureRef("good.ink", 1), 2);
    EXPECT_FALSE(manager_->IsKnownTexture(1));
    EXPECT_EQ(FinishLog(), "file missing.ink: File Not Found\n\n");
}

TEST_F(CTextureManagerTest, RefusesTooLongNamesWithoutUsingAnId) {
    // 76 + 4 = 80 characters, one too many. This check comes before an id is taken, so the last id
    // is still 0, unlike after a missing file.
    const std::string name = std::string(76, 'n') + ".ink";
    testsupport::LogCapture log;
    EXPECT_EQ(manager_->AddTextureRef(name.c_str(), 1), -1);
    EXPECT_TRUE(log.Contains("texture name of 80 characters is too long"));
    EXPECT_EQ(manager_->GetLastId(), 0);
}

TEST_F(CTextureManagerTest, ImagesTheDeviceCannotTakeAreRefusedWithTheirReasons) {
    ASSERT_TRUE(forge::WriteInk("data/ink/wide.ink", Solid1555(100, 50, 0x7FFF)));
    std::vector<uint8_t> samples(8 * 8 * 3, 90);
    ASSERT_TRUE(forge::WriteInk("data/ink/photo.ink",
                                forge::MakeJpegInk(g565PixelFormat, 8, 8, forge::EncodeJpeg(8, 8, samples))));
    ASSERT_TRUE(forge::WriteInk("data/ink/fine.ink", Solid1555(100, 50, 0x7FFF)));

    // Without size rules a 100 x 50 texture loads as it is.
    const int fine = manager_->AddTextureRef("fine.ink", 1);
    uint32_t width = 0;
    uint32_t height = 0;
    ImagePixelFormat format;
    ASSERT_TRUE(manager_->GetTextureInfo(fine, width, height, format));
    EXPECT_EQ(width, 100u);
    EXPECT_EQ(height, 50u);

    testsupport::LogCapture log;
    // The decoded JPEG is a 24-bit image, and no surface is made for that format.
    EXPECT_EQ(manager_->AddTextureRef("photo.ink", 1), -1);
    EXPECT_TRUE(log.Contains("CTextureManager::createDDTextureSurfaceSurface() : Requested pixel format is unsupported."));

    // With power-of-two sizes the surface for 100 x 50 would be 128 x 64. The image is not
    // stretched, and a copy to a surface of another size is refused, hence the reason in the log.
    Start(gfx::TEXTURE_CAPS_POW2);
    EXPECT_EQ(manager_->AddTextureRef("wide.ink", 1), -1);
    // The earlier failure of photo.ink is not in this text: a new manager starts its log afresh.
    EXPECT_EQ(FinishLog(), "file wide.ink: Unable to copy to DD surface\n\n");
}

TEST_F(CTextureManagerTest, AJpegTextureIsAnUnknownFormat) {
    std::vector<uint8_t> samples(8 * 8 * 3, 90);
    ASSERT_TRUE(forge::WriteInk("data/ink/photo.ink",
                                forge::MakeJpegInk(g565PixelFormat, 8, 8, forge::EncodeJpeg(8, 8, samples))));
    EXPECT_EQ(manager_->AddTextureRef("photo.ink", 1), -1);
    // One failed load leaves two entries, first the cause and then the step that failed because of
    // it.
    EXPECT_EQ(FinishLog(), "file photo.ink: Unknown pixel format\n\nfile photo.ink: Unable to create DD Surface\n\n");
}

TEST(CTextureManagerSizeTest, SizeRulesOfTheDeviceShapeTheSurface) {
    struct Case {
        uint32_t caps;
        uint32_t width, height;
        uint32_t surfaceWidth, surfaceHeight;
    };
    // Sides are rounded up to a power of two and then, for square-only devices, both are set to
    // the larger one. 100 x 20 becomes 128 x 32 and then 128 x 128. Sides that already fit, such
    // as 64 and 1, stay as they are.
    const Case cases[] = {
        {gfx::TEXTURE_CAPS_POW2, 100, 50, 128, 64},
        {gfx::TEXTURE_CAPS_POW2, 64, 1, 64, 1},
        {gfx::TEXTURE_CAPS_SQUARE_ONLY, 100, 50, 100, 100},
        {gfx::TEXTURE_CAPS_POW2 | gfx::TEXTURE_CAPS_SQUARE_ONLY, 100, 20, 128, 128},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir(true);
        gfx::DrawSystem system(nullptr);
        enginetest::TestDevice device(enginetest::UsualTextureFormats());
        CTextureManager manager;
        gfx::DeviceDesc desc;
        desc.textureCaps = c.caps;
        ASSERT_TRUE(manager.FindTextureFormats(&device, &system, &desc));
        ASSERT_TRUE(forge::WriteInk("data/ink/t.ink", Solid1555(c.width, c.height, 1)));
        // A load works just where the surface keeps the size of the picture, which of these cases
        // is 64 x 1 alone.
        const bool fits = c.width == c.surfaceWidth && c.height == c.surfaceHeight;
        const int id = manager.AddTextureRef("t.ink", 1);
        EXPECT_EQ(id != -1, fits) << c.width << " x " << c.height;
        if (fits) {
            EXPECT_EQ(manager.getD3DTexture(id)->Width(), c.surfaceWidth);
        }
    }
}

TEST_F(CTextureManagerTest, IdsThatNameNothingGiveNoTexture) {
    testsupport::LogCapture log;
    // Id 0 stands for no texture and gives null without a message. Other ids that name nothing are
    // reported.
    EXPECT_EQ(manager_->getD3DTexture(0), nullptr);
    EXPECT_FALSE(log.Contains("no known texture"));
    EXPECT_EQ(manager_->getD3DTexture(-1), nullptr);
    EXPECT_TRUE(log.Contains("getD3DTexture: no known texture -1\n"));
    EXPECT_EQ(manager_->getD3DTexture(5), nullptr);
    EXPECT_TRUE(log.Contains("getD3DTexture: no known texture 5\n"));
    // IsKnownTexture is the quiet way to ask: the log below has lines for the two getD3DTexture
    // calls and none for this one.
    EXPECT_FALSE(manager_->IsKnownTexture(-1));
    EXPECT_EQ(FinishLog(), "getD3DTexture: no known texture -1\ngetD3DTexture: no known texture 5\n");
}

TEST_F(CTextureManagerTest, ALostTextureIsReloadedWhenDrawn) {
    ASSERT_TRUE(forge::WriteInk("data/ink/lava.ink", Solid1555(2, 2, 0x7C00)));
    const int id = manager_->AddTextureRef("lava.ink", 1);
    ASSERT_GT(id, 0);
    // The manager is not told of the loss. It notices on the next getD3DTexture and repairs the
    // texture there, so callers should fetch the surface anew before drawing.
    system_.LoseSurfaces();
    testsupport::LogCapture log;
    gfx::Surface* texture = manager_->getD3DTexture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->IsLost(), gfx::RESULT_OK);
    // The right pixel shows that the picture was loaded again, not just that the surface became
    // usable.
    EXPECT_EQ(FirstWord(texture), 0x7C00);
    EXPECT_TRUE(log.Contains("getD3DTexture: DDSurface is lost or something repaired 1\n"));
    log.Clear();
    // A texture that is not lost is returned as it is, the same surface and without a log line.
    EXPECT_EQ(manager_->getD3DTexture(id), texture);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CTextureManagerTest, ABankIsSearchedWhileOpenWhateverTheCase) {
    // "armor.ink" exists in the bank with 0x0022 and, just below, in the data folder with 0x0033.
    // The word read back tells which of the two was used.
    ASSERT_TRUE(forge::WriteCnk("data/ink/knight.cnk", {{"Shield.INK", Solid1555(1, 1, 0x0011)},
                                                       {"armor.ink", Solid1555(2, 1, 0x0022)}}));
    ASSERT_TRUE(forge::WriteInk("data/ink/armor.ink", Solid1555(1, 1, 0x0033)));

    // The bank's name comes from the last part of the figure path with a new ending:
    // Anims/knight/knight.nat leads to data/ink/knight.cnk.
    ASSERT_EQ(manager_->OpenBank("Anims/knight/knight.nat"), 1);
    const int shield = manager_->AddTextureRef("shield.ink", 1);
    // The texture is remembered as "ARMOR.INK", the spelling asked for. The later request for
    // "armor.ink" is thus a new name and is loaded again, this time from the folder.
    const int armor = manager_->AddTextureRef("ARMOR.INK", 1);
    ASSERT_GT(shield, 0);
    ASSERT_GT(armor, 0);
    EXPECT_EQ(FirstWord(manager_->getD3DTexture(shield)), 0x0011);
    EXPECT_EQ(FirstWord(manager_->getD3DTexture(armor)), 0x0022);
    manager_->CloseBank();

    // With the bank closed the name comes from the data folder.
    const int loose = manager_->AddTextureRef("armor.ink", 1);
    EXPECT_EQ(FirstWord(manager_->getD3DTexture(loose)), 0x0033);
    // This name is already loaded, so the same id comes back although its bank is closed.
    EXPECT_EQ(manager_->AddTextureRef("shield.ink", 1), shield);
}

TEST_F(CTextureManagerTest, RefusesBanksItCannotTrust) {
    ASSERT_TRUE(forge::WriteCnk("data/ink/good.cnk", {{"a.ink", Solid1555(1, 1, 0x0044)}}));
    // Opened first so that the end of the test can show that failed attempts do not close or
    // replace it.
    ASSERT_EQ(manager_->OpenBank("figures/good.nat"), 1);

    std::vector<forge::CnkEntry> many(751, {"x.ink", Solid1555(1, 1, 1)});
    std::vector<uint8_t> cut = forge::BuildCnk({{"a.ink", Solid1555(1, 1, 1)}, {"b.ink", Solid1555(1, 1, 1)}});
    // Keeps the 8-byte header, the first entry of 56 bytes and 20 bytes of the second: 84 in
    // total, so the table ends in the middle of an entry.
    cut.resize(8 + 56 + 20);
    struct Case {
        const char* figure;
        std::vector<uint8_t> bank;
        const char* line;
    };
    const Case cases[] = {
        {"f/many.nat", forge::BuildCnk(many), "751 entries, more than 750"},
        {"f/long.nat", forge::BuildCnk({{std::string(52, 'L'), Solid1555(1, 1, 1)}}), "fills its field"},
        {"f/cut.nat", cut, "the entry table is cut short"},
        {"f/short.nat", {1, 0, 0}, "the bank header is cut short"},
        {"noslash.nat", {}, "no bank for figure file noslash.nat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        const std::string figure = c.figure;
        // An empty list of bytes means that no bank file is written. The name without a slash is
        // such a case and must be refused by its form.
        if (!c.bank.empty()) {
            // The stem keeps its dot: for "f/many.nat" it starts at 2 and takes 10 - 1 - 4 = 5
            // characters, "many.", to which "cnk" is added.
            const std::string stem = figure.substr(figure.find('/') + 1, figure.size() - figure.find('/') - 4);
            ASSERT_TRUE(forge::WriteFile("data/ink/" + stem + "cnk", c.bank));
        }
        testsupport::LogCapture log;
        EXPECT_EQ(manager_->OpenBank(c.figure), -1);
        EXPECT_TRUE(log.Contains(c.line));
    }
    EXPECT_EQ(manager_->OpenBank("f/absent.nat"), -1);

    // The good bank is still the one in use.
    const int id = manager_->AddTextureRef("A.INK", 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(FirstWord(manager_->getD3DTexture(id)), 0x0044);
}

TEST_F(CTextureManagerTest, ABankEntryWhoseImageIsDamagedFailsThatTextureOnly) {
    std::vector<uint8_t> bank = forge::BuildCnk({{"a.ink", Solid1555(2, 2, 1)}, {"b.ink", Solid1555(1, 1, 2)}});
    // Point entry a past the end of the file.
    bank[8 + 52] = 0xF0;
    // An entry is a 52-byte name followed by its position, low byte first. The two bytes together
    // set the position to 0xFFF0, 65520, far beyond this small bank.
    bank[8 + 53] = 0xFF;
    ASSERT_TRUE(forge::WriteFile("data/ink/bad.cnk", bank));
    // Opening does not look at the images, so the bank is accepted. The bad position matters when
    // that entry is loaded, and entry b stays usable.
    ASSERT_EQ(manager_->OpenBank("x/bad.nat"), 1);
    EXPECT_EQ(manager_->AddTextureRef("a.ink", 1), -1);
    const int b = manager_->AddTextureRef("b.ink", 1);
    ASSERT_GT(b, 0);
    EXPECT_EQ(FirstWord(manager_->getD3DTexture(b)), 2);
}

TEST_F(CTextureManagerTest, PicturesBeyondTheDevicesLargestTextureAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> samples(8 * 8 * 3, 90);
    std::vector<uint8_t> huge = forge::EncodeJpeg(8, 8, samples);
    // Just the declared size is changed; the coded data is still 8 x 8. The refusal must therefore
    // come from the stream's header.
    ASSERT_TRUE(forge::SetJpegDeclaredSize(huge, 65500, 65500));
    ASSERT_TRUE(forge::WriteCnk("data/ink/giant.cnk", {{"huge.ink", forge::MakeJpegInk(g565PixelFormat, 8, 8, huge)}}));
    ASSERT_EQ(manager_->OpenBank("f/giant.nat"), 1);
    testsupport::LogCapture log;
    EXPECT_EQ(manager_->AddTextureRef("huge.ink", 1), -1);
    // The device description here sets no limits of its own, and 4096 x 4096 applies. The same
    // check covers images read from a bank.
    EXPECT_TRUE(log.Contains("the stream declares 65500 x 65500 pixels, more than 4096 x 4096"));
    manager_->CloseBank();

    // A device with smaller textures narrows the limit.
    ASSERT_TRUE(forge::WriteInk("data/ink/photo.ink",
                                forge::MakeJpegInk(g565PixelFormat, 8, 8, forge::EncodeJpeg(8, 8, samples))));
    manager_ = std::make_unique<CTextureManager>();
    gfx::DeviceDesc small;
    // The width of 8 is just allowed; the height of 8 against 4 is what makes the load fail.
    small.maxTextureWidth = 8;
    small.maxTextureHeight = 4;
    ASSERT_TRUE(manager_->FindTextureFormats(&device_, &system_, &small));
    // Drops the lines of the first load, so the next check cannot be met by an older message.
    log.Clear();
    EXPECT_EQ(manager_->AddTextureRef("photo.ink", 1), -1);
    EXPECT_TRUE(log.Contains("the stream declares 8 x 8 pixels, more than 8 x 4"));
}

// Follows one texture name through two additions and two removals. The manager writes extra lines
// for it, and their exact text and order are compared.
TEST_F(CTextureManagerTest, TheWallTextureIsTracedInTheLog) {
    ASSERT_TRUE(forge::WriteInk("data/ink/wall04.ink", Solid1555(1, 1, 1)));
    const int id = manager_->AddTextureRef("wall04.ink", 1);
    manager_->AddTextureRef("wall04.ink", 1);
    manager_->RemoveTextureRef(id);
    manager_->RemoveTextureRef(id);
    manager_->WriteLog("end\n");
    // The counts are those after the change: 2 after the second addition, then 1 and 0. The
    // deletion is noted after the count has reached 0, and the line from WriteLog goes into the
    // same file in order.
    EXPECT_EQ(FinishLog(),
              "****Adding wall texture\n"
              "****adding wall texture ref texture ref 2\n"
              "****removing wall texture ref texture ref 1\n"
              "****removing wall texture ref texture ref 0\n"
              "****Deleting wall texture ref 0\n"
              "end\n");
}

}  // namespace

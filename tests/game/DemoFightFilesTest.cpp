// The files a fight in the demo asks for: the tune a fight's start plays and
// the pool a wounded creature bleeds, read through the game's own readers
// under the names the game asks for them by.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "effects/ParticleResource.h"
#include "engine/scene/CMesh.h"
#include "engine/textures/CImage.h"
#include "platform/audio/WaveFile.h"
#include "platform/fs/File.h"
#include "tests/support/TempDir.h"
#include "tools/forge/demo/DemoLevels.h"

namespace {

// The pool's pictures in the particle texture table, first to last, and its
// model in the mesh table.
constexpr int32_t FIRST_POOL_PICTURE = 672;
constexpr int32_t LAST_POOL_PICTURE = 690;
constexpr int32_t POOL_MODEL = 15;

// The pixels of a 4-4-4-4 picture whose opacity is above half.
int OpaquePixels(const CImage& image) {
    const uint8_t* pixels = image.GetPixels();
    int count = 0;
    for (uint32_t n = 0; n < image.GetWidth() * image.GetHeight(); ++n) {
        if ((pixels[2 * n + 1] >> 4) > 7) ++count;
    }
    return count;
}

// A fight's start plays the tune of its track: the first for foes of the
// party's level, the second for foes a level above it (the cache's ghouls,
// met before a level-up).
TEST(DemoFightFilesTest, EachFightsTuneIsADemoLoopOfItsOwn) {
    testsupport::TempDir dir;
    ASSERT_TRUE(forge::WriteDemoLevels(dir.Path()));
    std::set<std::string> tunes;
    for (const char* name : {"data/sound/combat01.wav", "data/sound/combat02.wav"}) {
        std::string bytes;
        ASSERT_TRUE(platform::ReadWholeFile(dir.File(name), bytes)) << name;
        const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        platform::audio::WaveInfo info;
        ASSERT_TRUE(platform::audio::ReadWaveInfo(image, info)) << name;
        EXPECT_EQ(info.format, 1u) << name;
        EXPECT_EQ(info.channels, 1u) << name;
        // A loop of at least a second, not a click.
        EXPECT_GE(info.dataBytes / 2, info.rate) << name;
        tunes.insert(bytes);
    }
    EXPECT_EQ(tunes.size(), 2u) << "each track has a tune of its own";
}

TEST(DemoFightFilesTest, TheBloodPoolsPicturesGrowFrameByFrameOnItsModel) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteDemoLevels("."));
    int before = 0;
    for (int32_t index = FIRST_POOL_PICTURE; index <= LAST_POOL_PICTURE; ++index) {
        const ParticleResource* record = GetParticleTexture(index);
        ASSERT_NE(record, nullptr);
        CImage picture;
        ASSERT_TRUE(picture.LoadFromFile(record->name)) << record->name;
        ASSERT_EQ(picture.GetFormat().bitsPerPixel, 16u) << record->name;
        const int opaque = OpaquePixels(picture);
        EXPECT_GT(opaque, before) << record->name << " does not spread beyond the picture before it";
        EXPECT_LT(opaque, static_cast<int>(picture.GetWidth() * picture.GetHeight())) << record->name;
        before = opaque;
    }
    const ParticleResource* model = GetParticleMesh(POOL_MODEL);
    ASSERT_NE(model, nullptr);
    CMesh mesh;
    ASSERT_TRUE(mesh.LoadFromFile(model->name, 0, nullptr)) << model->name;
    EXPECT_FALSE(mesh.commands.empty());
    EXPECT_EQ(mesh.commands.front().type, static_cast<uint32_t>(MESH_COMMAND_SET_TEXTURE))
        << "the effect sets its picture of the moment in the first texture command";
}

}  // namespace

/*
 * Checks the fixed tables behind the effects: texture and mesh records with their file names,
 * frame lists, and colour ramps. The tests read these globals directly and build nothing first.
 * The frame list tests lean on the texture table, because a list holds texture numbers and the
 * names found under them show whether its frames belong together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effects/ColorRamp.h"
#include "effects/ParticleFrameList.h"
#include "effects/ParticleResource.h"

namespace {

// Cuts the extension and the digits just before it, so numbered files of one run compare equal:
// "blast09.ink" and "blast01.ink" both give "blast", while "point.ink" gives "point". The name
// must contain a dot, since the digit scan starts from its position.
std::string StemOf(const std::string& name) {
    size_t end = name.rfind('.');
    size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    return name.substr(0, start);
}

TEST(ParticleResourceTest, TextureTableHoldsTheNamedFilesByIndex) {
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {{0, ""},
                          {1, "point.ink"},
                          {2, "bolt.ink"},
                          {3, "blast01.ink"},
                          {11, "blast09.ink"},
                          {12, "shadow02.ink"},
                          {14, "glowbllA.ink"},
                          {35, "cure09.ink"},
                          {109, "inflict00.ink"},
                          {263, "fire.ink"},
                          {265, "smokedrk.ink"},
                          {446, "bolt.ink"},
                          {503, "circleg00.ink"},
                          {663, "beam1.ink"},
                          {666, "beam4.ink"},
                          {690, "bloodp18.ink"},
                          {708, "spawn16.ink"}};
    for (const Case& c : cases) EXPECT_STREQ(gParticleTextures[c.index].name, c.name) << c.index;
    // Starts at 1 because entry 0 has an empty name, for which size() - 4 would wrap round and
    // make substr throw.
    for (int i = 1; i < PARTICLE_TEXTURE_COUNT; ++i) {
        const std::string name = gParticleTextures[i].name;
        EXPECT_EQ(name.substr(name.size() - 4), ".ink") << i;
        EXPECT_EQ(gParticleTextures[i].handle, -1) << i;
    }
    EXPECT_EQ(GetParticleTexture(PARTICLE_TEXTURE_COUNT), nullptr);
    EXPECT_EQ(GetParticleTexture(-1), nullptr);
    EXPECT_EQ(GetParticleTexture(708), &gParticleTextures[708]);
}

TEST(ParticleResourceTest, MeshTableNamesItsSeventeenRecords) {
    // Sized by the constant, so a larger mesh count would leave null names at the end and fail the
    // comparison. The match is case-sensitive: records 1 and 7 differ only in the capital S.
    const char* names[PARTICLE_MESH_COUNT] = {"",           "Sphere.wsm",   "hemi.wsm",     "geosphere01.wsm",
                                              "cone3f.wsm", "cone6f.wsm",   "cyl6f.wsm",    "sphere.wsm",
                                              "wounds.wsm", "fireball.wsm", "tangle.wsm",   "blast.wsm",
                                              "ghshrine.wsm", "mossaliv.wsm", "mossdead.wsm", "blood.wsm",
                                              "spawn.wsm"};
    for (int i = 0; i < PARTICLE_MESH_COUNT; ++i) {
        EXPECT_STREQ(gParticleMeshes[i].name, names[i]) << i;
        EXPECT_EQ(gParticleMeshes[i].handle, -1) << i;
    }
    // The longest name fills its field up to the terminating zero.
    EXPECT_EQ(std::strlen(gParticleMeshes[3].name), 15u);
    EXPECT_EQ(gParticleMeshes[3].name[15], '\0');
    EXPECT_EQ(GetParticleMesh(PARTICLE_MESH_COUNT), nullptr);
}

TEST(ParticleFrameListTest, EveryListRunsThroughTheNumberedFilesOfOneRun) {
    for (int n = 0; n < PARTICLE_FRAME_LIST_COUNT; ++n) {
        const ParticleFrameList& list = gParticleFrameLists[n];
        // Stops the test on an empty list, because the stem is taken from frames[0].
        ASSERT_GT(list.count, 0) << n;
        const std::string stem = StemOf(gParticleTextures[list.frames[0]].name);
        for (int i = 0; i < list.count; ++i) {
            ASSERT_GT(list.frames[i], 0) << n;
            ASSERT_LT(list.frames[i], PARTICLE_TEXTURE_COUNT) << n;
            EXPECT_EQ(StemOf(gParticleTextures[list.frames[i]].name), stem) << n << " frame " << i;
        }
    }
}

TEST(ParticleFrameListTest, ListsWithTheirOwnOrder) {
    const ParticleFrameList& cure = gParticleFrameLists[2];
    ASSERT_EQ(cure.count, 10);
    // This list runs backwards through the textures, from 35 down to 26.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cure.frames[i], 35 - i);
    EXPECT_STREQ(gParticleTextures[cure.frames[0]].name, "cure09.ink");

    const ParticleFrameList& blood = gParticleFrameLists[50];
    ASSERT_EQ(blood.count, 20);
    EXPECT_EQ(blood.frames[0], 672);
    EXPECT_EQ(blood.frames[18], 690);
    // The last texture is entered twice, which is how textures 672 to 690, nineteen in number,
    // fill twenty places.
    EXPECT_EQ(blood.frames[19], 690);

    EXPECT_EQ(gParticleFrameLists[0].count, 9);
    EXPECT_EQ(gParticleFrameLists[51].count, 17);
    EXPECT_EQ(gParticleFrameLists[51].frames[16], 708);
    // A frame outside the list reads the nearest end.
    EXPECT_EQ(blood.At(25), 690);
    EXPECT_EQ(blood.At(-1), 672);
}

TEST(ColorRampTest, RampsHoldTwoColoursExceptOneOfThreeAndThreeEmpty) {
    for (int n = 0; n < COLOR_RAMP_COUNT; ++n) {
        // Span() gives the number of colours as a float: three for ramp 1, none from ramp 18 up,
        // two for the rest.
        const float expected = n == 1 ? 3.0f : (n >= 18 ? 0.0f : 2.0f);
        EXPECT_EQ(gColorRamps[n].Span(), expected) << n;
    }
    const ColorRamp& smoke = gColorRamps[12];
    EXPECT_FLOAT_EQ(smoke.colours[0].r, 0.45f);
    EXPECT_FLOAT_EQ(smoke.colours[0].g, 0.353f);
    EXPECT_FLOAT_EQ(smoke.colours[0].b, 0.247f);
    EXPECT_FLOAT_EQ(gColorRamps[7].colours[1].a, 0.2f);
}

TEST(ColorRampTest, PositionsAtTheEndReadTheLastColourAndEmptyRampsBlack) {
    const ColorRamp& ramp = gColorRamps[3];  // green, then blue
    EXPECT_EQ(ramp.At(2).b, 1.0f);
    EXPECT_EQ(ramp.At(-4).g, 1.0f);
    // A position equal to the span (2.0 here) gives the last colour itself, pure blue, and is not
    // wrapped to the first. Positions between 1 and 2 do mix the two, so 1.5 gives half green and
    // half blue.
    const ColorValue end = ramp.Blend(ramp.Span());
    EXPECT_EQ(end.b, 1.0f);
    EXPECT_EQ(end.g, 0.0f);
    // Half-way past the last colour runs back toward the first.
    const ColorValue back = ramp.Blend(1.5f);
    EXPECT_FLOAT_EQ(back.g, 0.5f);
    EXPECT_FLOAT_EQ(back.b, 0.5f);
    const ColorValue none = gColorRamps[19].Blend(0.5f);
    EXPECT_EQ(none.a, 0.0f);
    EXPECT_EQ(none.r, 0.0f);
}

}  // namespace

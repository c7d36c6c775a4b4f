/*
 * Builds the global particle template table once for the suite and then checks it mostly by
 * census: how many templates share a value, which values occur at all, and which numbered rows
 * hold the exceptions. Totals are taken either over the whole table or over the filled rows, those
 * with a non-zero MaxParticles, and many of them must add up with one another across tests. A few
 * rows are also read field by field. Because the tests share one table, a test that changes it has
 * to build it again, as the last one does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "effects/CParticleSystem.h"
#include "effects/ColorRamp.h"
#include "effects/ParticleFrameList.h"
#include "effects/ParticleTemplateTable.h"
#include "tests/effects/EffectsTestSupport.h"

namespace {

using Predicate = std::function<bool(const ParticleTemplate&)>;

class ParticleTemplateTableTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test, so a change made to the
    // table by one test stays visible to those after it until the next build.
    static void SetUpTestSuite() { BuildParticleTemplates(); }

    // Goes over the whole table, unfilled rows included. A predicate that a cleared row could
    // satisfy, such as a test for zero, therefore has to ask for Filled() itself.
    static int Count(const Predicate& predicate) {
        int n = 0;
        for (const ParticleTemplate& t : gParticleTemplates) n += predicate(t) ? 1 : 0;
        return n;
    }
    static bool Filled(const ParticleTemplate& t) { return t.MaxParticles != 0; }
    // Counts the filled rows by value; the 19 cleared ones are left out, so the counts of one
    // histogram add up to 503. Callers must name Value explicitly, because a lambda converts to
    // the function pointer but cannot have the type deduced from it. The map is ordered, so
    // begin() holds the smallest value and rbegin() the largest.
    template <typename Value>
    static std::map<Value, int> Histogram(Value (*field)(const ParticleTemplate&)) {
        std::map<Value, int> counts;
        for (const ParticleTemplate& t : gParticleTemplates) {
            if (Filled(t)) ++counts[field(t)];
        }
        return counts;
    }
    // The values by falling frequency.
    template <typename Value>
    static std::vector<Value> MostCommon(std::map<Value, int> counts, size_t n) {
        std::vector<std::pair<int, Value>> order;
        for (const auto& [value, count] : counts) order.emplace_back(count, value);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Value> top;
        for (size_t i = 0; i < n && i < order.size(); ++i) top.push_back(order[i].second);
        return top;
    }
    // White here means fully opaque as well: alpha must be 1 along with the three colour channels.
    static bool IsWhite(const ColorValue& c) { return c.a == 1.0f && c.r == 1.0f && c.g == 1.0f && c.b == 1.0f; }
};

// Template numbers that no build step fills. The test below also counts the unfilled rows as 19,
// the length of this list, so the list is complete: an extra gap or a newly filled row breaks one
// check or the other.
const std::vector<int> UNFILLED = {1, 2, 3, 4, 5, 12, 13, 14, 175, 176, 179, 180, 515, 516, 517, 518, 519, 520, 521};

TEST_F(ParticleTemplateTableTest, UnfilledTemplatesStayClearedAndCannotStart) {
    // Declared before the loop so that it outlives the emitters, which are created and destroyed
    // once per pass.
    effectstest::EngineScope engine;
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return !Filled(t); }), 19);
    for (int number : UNFILLED) {
        const ParticleTemplate& t = gParticleTemplates[number];
        EXPECT_EQ(t.MaxParticles, 0) << number;
        EXPECT_EQ(t.EmissionRate, 0.0f) << number;
        // A cleared row is not all zeros: the chain length and the fade-in rate both rest at 1.
        EXPECT_EQ(t.ChainLength, 1) << number;
        EXPECT_EQ(t.FadeInRate, 1.0f) << number;
        EXPECT_EQ(t.EmitterType, 0) << number;
        EXPECT_EQ(t.Color.a, 0.0f) << number;
        CParticleSystem emitter;
        EXPECT_FALSE(emitter.Start(t)) << number;
    }
}

TEST_F(ParticleTemplateTableTest, EmitterTypesAndRenderKindsAsCounted) {
    std::map<std::pair<int32_t, int32_t>, int> pairs;
    for (const ParticleTemplate& t : gParticleTemplates) {
        if (Filled(t)) ++pairs[{t.EmitterType, t.RenderKind}];
    }
    // Comparing the whole map also rules out pairs that are not listed, such as a ring drawn as a
    // sprite. The counts add up to 503, which with the 19 unfilled rows makes a table of 522.
    const std::map<std::pair<int32_t, int32_t>, int> expected = {
        {{EMITTER_FOUNTAIN, RENDER_SPRITE}, 194}, {{EMITTER_RING, RENDER_RING}, 161},
        {{EMITTER_SHELL, RENDER_SPRITE}, 62},     {{EMITTER_VORTEX, RENDER_SPRITE}, 48},
        {{EMITTER_ORBIT, RENDER_SPRITE}, 15},     {{EMITTER_ORBIT, RENDER_MESH}, 18},
        {{EMITTER_BOLT, RENDER_BOLT}, 4},         {{EMITTER_RIBBON, RENDER_RIBBON}, 1}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(gParticleTemplates[0].EmitterType, EMITTER_RIBBON);
}

TEST_F(ParticleTemplateTableTest, ParticleCountsRatesAndChains) {
    // The three counts below split this one completely: 160 + 28 + 1 = 189. So one of the 161 ring
    // templates has more than one particle, as do five of the 33 orbit templates.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MaxParticles == 1; }), 189);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MaxParticles == 1 && t.EmitterType == EMITTER_RING; }), 160);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MaxParticles == 1 && t.EmitterType == EMITTER_ORBIT; }), 28);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MaxParticles == 1 && t.EmitterType == EMITTER_VORTEX; }), 1);
    auto counts = Histogram<int32_t>([](const ParticleTemplate& t) { return t.MaxParticles; });
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 10000);
    // Removes the 189 single-particle templates, which would otherwise head the list of common
    // values.
    counts.erase(1);
    EXPECT_EQ(MostCommon(counts, 7), (std::vector<int32_t>{25, 300, 2000, 120, 50, 200, 250}));

    const auto rates = Histogram<float>([](const ParticleTemplate& t) { return t.EmissionRate; });
    EXPECT_EQ(rates.begin()->first, 1.0f);
    EXPECT_EQ(rates.rbegin()->first, 6000.0f);
    EXPECT_EQ(MostCommon(rates, 6), (std::vector<float>{30, 12, 5, 15, 60, 10}));
    // at() is needed because the map is const, and it throws when no template has the value, so a
    // missing rate fails the test instead of reading as zero.
    EXPECT_EQ(rates.at(3000.0f), 14);

    const auto chains = Histogram<int32_t>([](const ParticleTemplate& t) { return t.ChainLength; });
    EXPECT_EQ(chains, (std::map<int32_t, int>{{1, 498}, {30, 1}, {300, 4}}));
    EXPECT_EQ(gParticleTemplates[0].ChainLength, 30);
}

TEST_F(ParticleTemplateTableTest, FlagWordsAsCounted) {
    const auto flags = Histogram<uint32_t>([](const ParticleTemplate& t) { return t.Flags; });
    // Keys are whole flag words, so a template counts under its exact combination and not once per
    // flag. The words containing EMF_FRAME_ANIM add up to 156 + 15 + 7 + 1 = 179, the same number
    // as the templates with a frame list in the next test.
    const std::map<uint32_t, int> expected = {{EMF_NO_FADE_IN, 220},
                                              {EMF_FRAME_ANIM, 156},
                                              {0, 50},
                                              {EMF_RAMP_CYCLE, 21},
                                              {EMF_RAMP_CYCLE | EMF_NO_FADE_IN, 18},
                                              {EMF_FRAME_ANIM | EMF_NO_FADE_IN, 15},
                                              {EMF_ORBIT_FOLLOW, 11},
                                              {EMF_ORBIT_FOLLOW | EMF_FRAME_ANIM, 7},
                                              {EMF_ORBIT_FOLLOW | EMF_NO_FADE_IN, 4},
                                              {EMF_FIXED_ALPHA | EMF_FRAME_ANIM | EMF_NO_FADE_IN, 1}};
    EXPECT_EQ(flags, expected);
    EXPECT_EQ(gParticleTemplates[510].Flags, EMF_FIXED_ALPHA | EMF_FRAME_ANIM | EMF_NO_FADE_IN);
}

TEST_F(ParticleTemplateTableTest, PicturesTexturesFrameListsAndMeshes) {
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Texture != 0; }), 325);
    // Each filled template needs a picture from a texture, a frame list or both. With 325 textures
    // and 179 frame lists over 503 filled rows, exactly one row has both: 325 + 179 - 503 = 1,
    // which is template 307 in the samples below.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return Filled(t) && t.Texture == 0 && t.FrameList == nullptr; }), 0);
    std::map<int32_t, int> listTypes;
    for (const ParticleTemplate& t : gParticleTemplates) {
        // Without a list the period must stay zero; the range checks further down apply only to
        // templates that have one.
        if (t.FrameList == nullptr) {
            EXPECT_EQ(t.FrameListPeriod, 0.0f);
            continue;
        }
        ++listTypes[t.EmitterType];
        EXPECT_TRUE(t.Flags & EMF_FRAME_ANIM);
        EXPECT_GE(t.FrameListPeriod, 0.3f);
        EXPECT_LE(t.FrameListPeriod, 2.0f);
        EXPECT_NE(t.FrameList, &gParticleFrameLists[0]);
    }
    EXPECT_EQ(listTypes,
              (std::map<int32_t, int>{{EMITTER_RING, 160}, {EMITTER_ORBIT, 15}, {EMITTER_SHELL, 3}, {EMITTER_FOUNTAIN, 1}}));
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.FrameList != nullptr && t.FrameListPeriod == 0.5f; }), 60);

    std::set<int32_t> meshes;
    for (const ParticleTemplate& t : gParticleTemplates) {
        // Index 0 stands for no mesh, matching the empty name of mesh record 0. The 18 templates
        // left over equal the 18 orbit emitters drawn as meshes in the count of emitter types.
        if (t.MeshIndex == 0) continue;
        meshes.insert(t.MeshIndex);
        EXPECT_EQ(t.RenderKind, RENDER_MESH);
    }
    EXPECT_EQ(meshes, (std::set<int32_t>{1, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MeshIndex != 0; }), 18);

    // Expected picture sources for single templates. A texture or mesh of 0 means none, and so
    // does a frame list of -1, because 0 is a real list number.
    struct Picture {
        int number;
        int32_t texture;
        int frameList;
        int32_t mesh;
    };
    const Picture pictures[] = {{0, 14, -1, 0},   {7, 263, -1, 0},  {19, 0, 2, 0},   {75, 0, 4, 1},
                                {81, 2, -1, 0},   {88, 77, -1, 0},  {210, 303, -1, 11}, {307, 328, 27, 0},
                                {483, 0, 49, 12}, {510, 0, 50, 15}, {513, 0, 51, 16}};
    for (const Picture& p : pictures) {
        const ParticleTemplate& t = gParticleTemplates[p.number];
        EXPECT_EQ(t.Texture, p.texture) << p.number;
        // Compares addresses, so the template must point into the shared list table; a copy with
        // the same frames would fail.
        EXPECT_EQ(t.FrameList, p.frameList < 0 ? nullptr : &gParticleFrameLists[p.frameList]) << p.number;
        EXPECT_EQ(t.MeshIndex, p.mesh) << p.number;
    }
}

TEST_F(ParticleTemplateTableTest, RampsColoursAndLifetimes) {
    std::map<int, int> ramps;
    for (const ParticleTemplate& t : gParticleTemplates) {
        if (t.ColorRamp == nullptr) continue;
        // Subtracting the start of the table turns the pointer into a ramp number, which is only
        // meaningful while ColorRamp points into gColorRamps.
        ++ramps[static_cast<int>(t.ColorRamp - gColorRamps)];
        const float p = t.RampPeriod;
        EXPECT_TRUE(p == 0.5f || p == 1.0f || p == 2.0f || p == 3.0f || p == 3.5f) << p;
    }
    // The ramps in use lie between 12 and 17, and each of those holds two colours, so no template
    // points at one of the empty ramps from 18 up.
    EXPECT_EQ(ramps, (std::map<int, int>{{12, 18}, {13, 1}, {14, 2}, {16, 17}, {17, 5}}));

    // 501 of the 503 filled templates are white. The two others are 98 and 409, checked next, with
    // full red, about half green and no blue.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return IsWhite(t.Color); }), 501);
    for (int number : {98, 409}) {
        const ColorValue& c = gParticleTemplates[number].Color;
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
        EXPECT_EQ(c.b, 0.0f);
    }

    const auto lifetimes = Histogram<float>([](const ParticleTemplate& t) { return t.Lifetime; });
    EXPECT_EQ(lifetimes.at(1.0f), 149);
    EXPECT_EQ(lifetimes.at(2.0f), 89);
    EXPECT_EQ(lifetimes.at(0.0f), 51);
    // The seven templates at the longest lifetime match the seven homing templates counted in a
    // later test, which requires this lifetime of each of them.
    EXPECT_EQ(lifetimes.at(30.0f), 7);
    EXPECT_EQ(lifetimes.rbegin()->first, 30.0f);
    // A zero lifetime is allowed only for fountain, shell and vortex emitters; the 51 templates
    // counted above must all be of these types.
    EXPECT_EQ(Count([](const ParticleTemplate& t) {
                  return Filled(t) && t.Lifetime == 0.0f && t.EmitterType != EMITTER_FOUNTAIN &&
                         t.EmitterType != EMITTER_SHELL && t.EmitterType != EMITTER_VORTEX;
              }),
              0);
}

TEST_F(ParticleTemplateTableTest, SizesFadesAndSwitches) {
    std::vector<std::tuple<float, float, uint8_t>> pulses;
    for (const ParticleTemplate& t : gParticleTemplates) {
        // Takes a row if any one of the three fields is set, so a half-filled pulse setting shows
        // up as an extra entry. The later sort makes the comparison independent of where the rows
        // stand in the table.
        if (t.MaxSize != 0.0f || t.MinSize != 0.0f || t.PulseGrowing) pulses.emplace_back(t.MaxSize, t.MinSize, t.PulseGrowing);
    }
    std::sort(pulses.begin(), pulses.end());
    EXPECT_EQ(pulses, (std::vector<std::tuple<float, float, uint8_t>>{{20.0f, 5.0f, 1}, {35.0f, 5.0f, 1}}));
    auto sizes = Histogram<float>([](const ParticleTemplate& t) { return t.StartSize; });
    // Drops templates without a start size, so that the most common real size is found.
    sizes.erase(0.0f);
    EXPECT_EQ(MostCommon(sizes, 1), std::vector<float>{12.0f});

    std::vector<float> fadeOuts;
    for (const ParticleTemplate& t : gParticleTemplates) {
        if (!Filled(t)) continue;
        EXPECT_GE(t.FadeInRate, 0.25f);
        EXPECT_LE(t.FadeInRate, 4.0f);
        EXPECT_GE(t.MaxAlpha, 0.0f);
        EXPECT_LE(t.MaxAlpha, 1.5f);
        fadeOuts.push_back(t.FadeOutRate);
    }
    // Sorting puts the two outliers at the end: 1000, which belongs to the ribbon in template 0,
    // and 30. The third from the end then proves that the other rates are at most 4.
    std::sort(fadeOuts.begin(), fadeOuts.end());
    EXPECT_GE(fadeOuts.front(), 0.1f);
    EXPECT_EQ(fadeOuts.back(), 1000.0f);
    EXPECT_EQ(fadeOuts[fadeOuts.size() - 2], 30.0f);
    EXPECT_LE(fadeOuts[fadeOuts.size() - 3], 4.0f);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return Filled(t) && t.MaxAlpha == 1.0f; }), 387);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Additive == 1; }), 448);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.NoDepthTest == 1; }), 11);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MotionBlur == 1; }), 28);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.RandomRotation == 1; }), 25);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.LiveWhileEmitting == 1; }), 13);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.SpinRate != 0.0f; }), 55);
    // Expecting no template outside the limits is how this suite checks a range over the whole
    // table: spin rates lie between -3 and 2, zero included.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.SpinRate < -3.0f || t.SpinRate > 2.0f; }), 0);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.UseOrientation == 1; }), 9);
}

TEST_F(ParticleTemplateTableTest, SpeedsDistancesAndAccelerations) {
    auto speeds = Histogram<float>([](const ParticleTemplate& t) { return t.Speed; });
    // Without this, begin() below would give the zero of templates that have no speed instead of
    // the slowest real one, 0.2.
    speeds.erase(0.0f);
    EXPECT_EQ(speeds.at(30.0f), 85);
    EXPECT_EQ(speeds.at(60.0f), 40);
    EXPECT_EQ(speeds.begin()->first, 0.2f);
    EXPECT_EQ(speeds.rbegin()->first, 1000.0f);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MaxDistance == 600.0f; }), 20);
    // The same count for "equals 600" and "not zero" means that 600 is the only distance in use.
    // The ring height limit is checked the same way: 155 templates have one, they are all rings
    // and the value is 2000, which leaves six of the 161 rings without a limit.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.MaxDistance != 0.0f; }), 20);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.RingHeightLimit == 2000.0f && t.EmitterType == EMITTER_RING; }),
              155);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.RingHeightLimit != 0.0f; }), 155);

    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Acceleration != Vector3(); }), 31);
    // Acceleration acts along z only. The checks that follow hold it between -1200 and 100 and
    // show that both ends occur.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Acceleration.x != 0.0f || t.Acceleration.y != 0.0f; }), 0);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Acceleration.z == 100.0f; }), 17);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Acceleration.z < -1200.0f || t.Acceleration.z > 100.0f; }), 0);
    EXPECT_GE(Count([](const ParticleTemplate& t) { return t.Acceleration.z == -1200.0f; }), 1);

    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.PositionOffset != Vector3(); }), 134);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.PositionOffset.z != 0.0f; }), 76);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.PositionOffset.z == 60.0f; }), 29);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.PositionOffset.z < -40.0f || t.PositionOffset.z > 480.0f; }), 0);
    // 76 templates are offset in z and 65 in x or y, against 134 with any offset, so 76 + 65 - 134
    // = 7 are offset both ways.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.PositionOffset.x != 0.0f || t.PositionOffset.y != 0.0f; }), 65);

    std::set<std::pair<float, float>> growths;
    int grown = 0;
    for (const ParticleTemplate& t : gParticleTemplates) {
        if (t.MeshGrowth == Vector3()) continue;
        ++grown;
        EXPECT_EQ(t.RenderKind, RENDER_MESH);
        // Growing meshes widen equally in x and y and keep their height, so one number describes
        // each growth in the check after the loop.
        EXPECT_EQ(t.MeshGrowth.x, t.MeshGrowth.y);
        EXPECT_EQ(t.MeshGrowth.z, 0.0f);
        growths.insert({t.MeshGrowth.x, t.MeshGrowth.z});
    }
    EXPECT_EQ(grown, 6);
    for (const auto& [xy, z] : growths) EXPECT_TRUE(xy == 4.25f || xy == 6.5f || xy == 7.0f || xy == 11.0f) << xy << z;
}

TEST_F(ParticleTemplateTableTest, FlightsHomingFittingAndLevels) {
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Moving && t.FlightSpeed == 400.0f; }), 36);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Moving && (t.FlightSpeed == 350.0f || t.FlightSpeed == 300.0f); }),
              4);
    // Equals 36 + 4 from the two checks above, so no moving template flies at a speed other than
    // 400, 350 or 300.
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.Moving; }), 40);
    std::map<float, int> homing;
    for (const ParticleTemplate& t : gParticleTemplates) {
        if (!t.HomingParticles) continue;
        EXPECT_EQ(t.Lifetime, 30.0f);
        ++homing[t.HomingStartSpeed];
    }
    EXPECT_EQ(homing.at(350.0f), 4);
    int homingCount = 0;
    for (const auto& [speed, count] : homing) {
        EXPECT_TRUE(speed == 350.0f || speed == 325.0f || speed == 100.0f) << speed;
        homingCount += count;
    }
    // Four of the seven home at 350, which leaves three to be shared by 325 and 100.
    EXPECT_EQ(homingCount, 7);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.HomingAcceleration == 250.0f || t.HomingAcceleration == 175.0f; }),
              2);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.HomingAcceleration != 0.0f; }), 2);

    std::vector<int> tails;
    std::vector<int> levels;
    std::vector<std::pair<int, float>> fitted;
    std::vector<int> heights;
    // Loops by number because the lists below record which templates are meant. Rows are met in
    // ascending order, so the expected lists must be ascending too.
    for (int n = 0; n < PARTICLE_TEMPLATE_COUNT; ++n) {
        const ParticleTemplate& t = gParticleTemplates[n];
        if (t.FrameTailLoop) tails.push_back(n);
        if (t.LevelScaled) levels.push_back(n);
        if (t.FitToFigure) fitted.emplace_back(n, t.FitReferenceSize);
        if (t.FitOffsetHeight) heights.push_back(n);
    }
    EXPECT_EQ(tails, (std::vector<int>{78, 510}));
    EXPECT_EQ(gParticleTemplates[78].FrameTailFirst, 14);
    EXPECT_EQ(gParticleTemplates[78].FrameTailLast, 15);
    // Positions in the frame list, not texture numbers. Template 510 uses list 50, whose places 18
    // and 19 both hold texture 690, so a loop over this tail keeps showing the same picture.
    EXPECT_EQ(gParticleTemplates[510].FrameTailFirst, 18);
    EXPECT_EQ(gParticleTemplates[510].FrameTailLast, 19);
    EXPECT_EQ(gParticleTemplates[78].FrameTailPeriod, 1.0f);
    EXPECT_EQ(Count([](const ParticleTemplate& t) { return t.SnapToGround; }), 1);
    EXPECT_TRUE(gParticleTemplates[78].SnapToGround);
    std::vector<int> expectedLevels = {123, 128};
    // A run of 47 templates that takes in the whole fire field, 234 to 265.
    for (int n = 234; n <= 280; ++n) expectedLevels.push_back(n);
    EXPECT_EQ(levels, expectedLevels);
    EXPECT_EQ(fitted, (std::vector<std::pair<int, float>>{
                          {75, 48}, {76, 48}, {199, 48}, {200, 48}, {298, 48}, {299, 48}, {304, 48}, {305, 48}, {510, 55}}));
    // A subset of the fitted templates above: the second of each neighbouring pair, such as 76
    // beside 75. Template 510 is fitted but not in this list.
    EXPECT_EQ(heights, (std::vector<int>{76, 200, 299, 305}));
}

// Covers unfilled rows as well. Vectors and the matrix are compared with default-constructed
// values, so the expected contents follow those constructors. A build step that starts to set one
// of these fields has to change this test with it.
TEST_F(ParticleTemplateTableTest, FieldsTheTableNeverSetsStayZero) {
    for (const ParticleTemplate& t : gParticleTemplates) {
        EXPECT_EQ(t.RampPhaseStart, 0.0f);
        EXPECT_EQ(t.ChainPhaseSpread, 0.0f);
        EXPECT_EQ(t.Position, Vector3());
        EXPECT_EQ(t.Direction, Vector3());
        EXPECT_EQ(t.Orientation, Matrix4());
        EXPECT_EQ(t.StartPoint, Vector3());
        EXPECT_EQ(t.Target, Vector3());
        EXPECT_EQ(t.Velocity, Vector3());
        EXPECT_EQ(t.Arrived, 0);
        EXPECT_EQ(t.MeshUniformScale, 0.0f);
        EXPECT_EQ(t.GroundOffset, 0.0f);
        EXPECT_EQ(t.FixedAlpha, 0.0f);
        EXPECT_EQ(t.DashPattern, nullptr);
        for (float channel : {t.Color.a, t.Color.r, t.Color.g, t.Color.b}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
    }
}

// Reads a sample row for several emitter types, including their TypeParams. F() and I() use one
// slot numbering for floats and integers: the bolt row has F(5), I(6) and F(7) side by side. Which
// slot holds which kind depends on the emitter type, so slot 2 is a float for the shell and an
// integer for the spiral.
TEST_F(ParticleTemplateTableTest, TellingRowsHoldTheirValues) {
    const ParticleTemplate& fire = gParticleTemplates[7];
    EXPECT_EQ(fire.EmitterType, EMITTER_FOUNTAIN);
    EXPECT_EQ(fire.MaxParticles, 2000);
    EXPECT_EQ(fire.EmissionRate, 45.0f);
    EXPECT_EQ(fire.Flags, EMF_NO_FADE_IN);
    EXPECT_EQ(fire.Speed, 20.0f);
    EXPECT_EQ(fire.StartSize, 30.0f);
    EXPECT_EQ(fire.ShrinkRate, 24.0f);
    EXPECT_EQ(fire.FadeOutRate, 2.0f);
    EXPECT_EQ(fire.Moving, 1);
    EXPECT_EQ(fire.FlightSpeed, 400.0f);
    EXPECT_EQ(fire.Lifetime, 0.0f);
    // Slots 1 to 6 alternate between 0.5 and -0.5, starting with the positive value in slot 1.
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(fire.TypeParams.F(slot), slot % 2 == 1 ? 0.5f : -0.5f) << slot;

    const ParticleTemplate& smoke = gParticleTemplates[8];
    EXPECT_EQ(smoke.MaxParticles, 1000);
    EXPECT_EQ(smoke.Flags, EMF_RAMP_CYCLE);
    EXPECT_EQ(smoke.ColorRamp, &gColorRamps[12]);
    EXPECT_EQ(smoke.RampPeriod, 1.0f);
    EXPECT_EQ(smoke.Lifetime, 0.5f);
    EXPECT_EQ(smoke.MaxDistance, 600.0f);
    EXPECT_EQ(smoke.GrowRate, 32.0f);
    EXPECT_EQ(smoke.StartSizeMax, 18.0f);
    EXPECT_EQ(smoke.FadeInRate, 2.0f);
    EXPECT_EQ(smoke.FadeOutRate, 0.25f);
    EXPECT_FLOAT_EQ(smoke.MaxAlpha, 0.7f);
    EXPECT_EQ(smoke.Additive, 0);

    const ParticleTemplate& shell = gParticleTemplates[9];
    EXPECT_EQ(shell.EmitterType, EMITTER_SHELL);
    EXPECT_EQ(shell.EmissionRate, 3000.0f);
    EXPECT_FLOAT_EQ(shell.Lifetime, 0.55f);
    EXPECT_EQ(shell.TypeParams.F(0), 240.0f);
    EXPECT_EQ(shell.TypeParams.F(1), 240.0f);
    EXPECT_EQ(shell.TypeParams.F(2), 60.0f);

    const ParticleTemplate& ring = gParticleTemplates[19];
    EXPECT_EQ(ring.FrameList, &gParticleFrameLists[2]);
    EXPECT_EQ(ring.TypeParams.I(1), 14);
    EXPECT_EQ(ring.TypeParams.F(3), 1600.0f);
    EXPECT_EQ(ring.TypeParams.F(4), 10.0f);
    EXPECT_EQ(ring.TypeParams.F(6), 10.0f);
    EXPECT_EQ(ring.TypeParams.F(17), 125.0f);
    EXPECT_EQ(ring.TypeParams.F(30), 4.0f);
    EXPECT_EQ(ring.RingHeightLimit, 2000.0f);
    EXPECT_EQ(ring.FadeInRate, 1.25f);

    const ParticleTemplate& sphere = gParticleTemplates[75];
    EXPECT_EQ(sphere.Flags, EMF_FRAME_ANIM | EMF_ORBIT_FOLLOW);
    EXPECT_EQ(sphere.LiveWhileEmitting, 1);
    EXPECT_EQ(sphere.Lifetime, 5.0f);
    EXPECT_EQ(sphere.MaxAlpha, 0.5f);
    EXPECT_EQ(sphere.FitReferenceSize, 48.0f);

    const ParticleTemplate& bolt = gParticleTemplates[81];
    EXPECT_EQ(bolt.ChainLength, 300);
    EXPECT_EQ(bolt.TypeParams.F(0), 30.0f);
    EXPECT_EQ(bolt.TypeParams.F(2), 16.0f);
    EXPECT_EQ(bolt.TypeParams.F(3), 20.0f);
    EXPECT_EQ(bolt.TypeParams.F(5), 50.0f);
    EXPECT_EQ(bolt.TypeParams.I(6), 10);
    EXPECT_FLOAT_EQ(bolt.TypeParams.F(7), 0.15f);
    EXPECT_EQ(bolt.TypeParams.F(8), 24.0f);

    const ParticleTemplate& spiral = gParticleTemplates[88];
    EXPECT_EQ(spiral.EmissionRate, 230.0f);
    EXPECT_EQ(spiral.TypeParams.I(2), 120);
    EXPECT_EQ(spiral.TypeParams.F(7), 5.0f);
    EXPECT_EQ(spiral.TypeParams.F(9), 100.0f);

    const ParticleTemplate& ribbon = gParticleTemplates[0];
    EXPECT_EQ(ribbon.Speed, 12.0f);
    EXPECT_EQ(ribbon.FadeOutRate, 1000.0f);
    EXPECT_FLOAT_EQ(ribbon.MaxAlpha, 0.3f);
}

// Fire 234 and smoke 250 stand at the centre, and fifteen copies of each follow them, fire in 235
// to 249 and smoke in 251 to 265. Only the offset is expected to differ among the fields checked.
TEST_F(ParticleTemplateTableTest, TheFireFieldIsBuiltByCopies) {
    const float offsets[15][2] = {{22.5506f, 0},         {-2, 20.5506f},         {-22.5506f, 0},       {1, -21.5506f},
                                  {15.946f, 15.946f},    {-13.946f, 17.946f},    {15.946f, -18.946f},  {-12.946f, -18.946f},
                                  {0, 2.5506f},          {2.5506f, 0},           {19.5506f, -5},       {6, 12.5506f},
                                  {-15.5506f, -3},       {8, -15.5506f},         {14.946f, 10.946f}};
    const ParticleTemplate& fire = gParticleTemplates[234];
    const ParticleTemplate& smoke = gParticleTemplates[250];
    EXPECT_EQ(fire.PositionOffset, Vector3());
    EXPECT_EQ(smoke.PositionOffset, Vector3());
    EXPECT_EQ(fire.MaxParticles, 25);
    EXPECT_EQ(fire.EmissionRate, 15.0f);
    EXPECT_EQ(smoke.MaxParticles, 250);
    EXPECT_EQ(smoke.ColorRamp, &gColorRamps[12]);
    for (int k = 1; k <= 15; ++k) {
        const ParticleTemplate& f = gParticleTemplates[234 + k];
        const ParticleTemplate& s = gParticleTemplates[250 + k];
        // Row k - 1 holds the offset of copy k, so templates 235 and 251 both sit at (22.5506, 0).
        // Each smoke must share the place of its fire, as the next check demands.
        EXPECT_EQ(f.PositionOffset, Vector3(offsets[k - 1][0], offsets[k - 1][1], 0.0f)) << k;
        EXPECT_EQ(s.PositionOffset, f.PositionOffset) << k;
        EXPECT_EQ(f.Texture, fire.Texture);
        EXPECT_EQ(f.StartSize, fire.StartSize);
        EXPECT_EQ(s.Texture, smoke.Texture);
        EXPECT_EQ(s.GrowRate, smoke.GrowRate);
    }
    // Template 233 is the caster's flame, not a copy of the fire.
    EXPECT_EQ(gParticleTemplates[233].Texture, 571);
}

TEST_F(ParticleTemplateTableTest, ALaterBuildStepWins) {
    // Template 209 is written by more than one build step and these are the values left at the
    // end, so the order of the steps matters to it.
    const ParticleTemplate& t = gParticleTemplates[209];
    EXPECT_EQ(t.MaxParticles, 50);
    EXPECT_EQ(t.EmissionRate, 10.0f);
    EXPECT_EQ(t.Texture, 77);
}

TEST_F(ParticleTemplateTableTest, ABuildStartsFromTheClearedTable) {
    // Template 3 is filled by no step, so only clearing the table can undo this value. Template 7
    // is filled, and its rate has to come back from its own step. The build also restores the
    // table for other tests in the suite.
    gParticleTemplates[3].MaxParticles = 99;
    gParticleTemplates[7].EmissionRate = 1.0f;
    BuildParticleTemplates();
    EXPECT_EQ(gParticleTemplates[3].MaxParticles, 0);
    EXPECT_EQ(gParticleTemplates[7].EmissionRate, 45.0f);
}

}  // namespace

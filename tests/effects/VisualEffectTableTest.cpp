/*
 * Checks the table of visual effects, where a definition owns an array of components and each
 * component points to a particle template. The suite builds the templates first and the effects
 * after them, and the tests then follow the pointers from effect to component to template. Most
 * checks are totals over the components of the whole table; the later ones read single effects
 * closely. The last test frees the components and has to build them again, because the table is
 * shared by the suite.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "effects/CVisualEffect.h"
#include "effects/ParticleTemplateTable.h"
#include "effects/VisualEffectDef.h"

namespace {

class VisualEffectTableTest : public ::testing::Test {
protected:
    // Runs once for the suite. The tests read template values through the components, so both
    // tables have to be built before the first test.
    static void SetUpTestSuite() {
        BuildParticleTemplates();
        CVisualEffect::InitVisualEffectData();
    }

    // Visits the components of the whole table and counts those that satisfy the predicate. The
    // null check matters because freeing the data clears the pointers but leaves the counts. A
    // predicate may also collect data and return false, as the bone census does.
    template <typename Fn>
    static int CountComponents(Fn predicate) {
        int n = 0;
        for (const VisualEffectDef& d : gVisualEffectTable) {
            for (int k = 0; k < d.componentCount && d.components; ++k) n += predicate(d.components[k]) ? 1 : 0;
        }
        return n;
    }
    // Gives the template number by subtracting the start of the table, so the pointer must lead
    // into gParticleTemplates.
    static int TemplateOf(const VisualEffectComponent& c) {
        return static_cast<int>(c.particleTemplate - gParticleTemplates);
    }
    // White light colours have an alpha of 0, unlike template colours, whose white has an alpha of
    // 1.
    static bool IsWhite(const ColorValue& c) { return c.a == 0.0f && c.r == 1.0f && c.g == 1.0f && c.b == 1.0f; }
};

TEST_F(VisualEffectTableTest, ThreeHundredDefinitionsHaveComponents) {
    std::map<int, int> sizes;
    std::vector<int> empty;
    int components = 0;
    for (int id = 0; id < VISUAL_EFFECT_COUNT; ++id) {
        const VisualEffectDef& d = gVisualEffectTable[id];
        EXPECT_EQ(d.kind, 0);
        EXPECT_EQ(d.reserved, 0.0f);
        EXPECT_EQ(d.colour.a + d.colour.r + d.colour.g + d.colour.b, 0.0f);
        // An empty definition must have no array either; skipping it here lets the check below
        // demand one for the rest.
        if (d.componentCount == 0) {
            empty.push_back(id);
            EXPECT_EQ(d.components, nullptr);
            continue;
        }
        ASSERT_NE(d.components, nullptr);
        ++sizes[d.componentCount];
        components += d.componentCount;
    }
    EXPECT_EQ(empty, (std::vector<int>{0, 1, 3, 4, 5, 6, 94, 95}));
    EXPECT_EQ(components, 618);
    // Effects by number of components: 300 in all, which with the eight empty ids makes 308.
    // Weighted by size they give the total above, 121 x 1 + 127 x 2 and so on up to 1 x 34 = 618.
    EXPECT_EQ(sizes, (std::map<int, int>{{1, 121}, {2, 127}, {3, 25}, {4, 13}, {5, 7}, {6, 4}, {8, 1}, {15, 1}, {34, 1}}));
}

TEST_F(VisualEffectTableTest, DurationsPersistenceAndTheSecondFlag) {
    int computed = 0;
    std::vector<int> open;
    std::vector<int> persistent;
    std::vector<int> second;
    for (int id = 0; id < VISUAL_EFFECT_COUNT; ++id) {
        const VisualEffectDef& d = gVisualEffectTable[id];
        // A duration is 0, -1 or a real length between 500 and 30000. Empty ids are not skipped in
        // this loop, so their durations are looked at too.
        if (d.duration == 0.0f) ++computed;
        if (d.duration == -1.0f) open.push_back(id);
        if (d.duration > 0.0f) {
            EXPECT_GE(d.duration, 500.0f) << id;
            EXPECT_LE(d.duration, 30000.0f) << id;
        }
        if (d.persistent) persistent.push_back(id);
        if (d.secondFlag) second.push_back(id);
    }
    EXPECT_EQ(computed, 116);
    EXPECT_EQ(open, (std::vector<int>{31, 52, 81, 127, 144, 158, 205, 208, 215, 220, 226, 229}));
    std::vector<int> expectedPersistent = {2, 37, 42, 172, 174, 195, 199, 201, 218};
    // The runs are appended in ascending order to match the scan by id. Id 273 is left out between
    // the last two runs, so they cannot be joined.
    for (int id = 232; id <= 239; ++id) expectedPersistent.push_back(id);
    for (int id = 248; id <= 272; ++id) expectedPersistent.push_back(id);
    for (int id = 274; id <= 282; ++id) expectedPersistent.push_back(id);
    for (int id : {285, 288, 289, 291, 292, 297, 298, 299, 300, 302, 303, 304, 306}) expectedPersistent.push_back(id);
    EXPECT_EQ(persistent, expectedPersistent);
    EXPECT_EQ(second, (std::vector<int>{39, 92, 211}));
}

TEST_F(VisualEffectTableTest, LightsTimingAndBonesAsCounted) {
    // 384 of the 618 components carry a light. The counts below show how uniform these are: five
    // are not white, and 31 have a range other than 0.
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.lightFlag != 0; }), 384);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.lightFlag && IsWhite(c.lightColour); }), 379);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.lightFlag && c.fadeInRate == 1.5f; }), 372);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.lightFlag && c.fadeOutRate == 0.8f; }), 344);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.lightFlag && c.lightRange == 0.0f; }), 353);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) {
                  // A component without a light must leave its light settings at zero, so a value
                  // set without the flag is caught here.
                  return !c.lightFlag && (c.fadeInRate != 0.0f || c.fadeOutRate != 0.0f || c.lightRange != 0.0f ||
                                          c.lightColour.r != 0.0f);
              }),
              0);

    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.startTime == 0.0f; }), 476);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) {
                  return c.startTime != 0.0f && (c.startTime < 200.0f || c.startTime > 5500.0f);
              }),
              0);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.duration == -1.0f; }), 307);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) { return c.duration == 0.0f; }), 246);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) {
                  return c.duration > 0.0f && (c.duration < 200.0f || c.duration > 30000.0f);
              }),
              0);

    std::map<std::string, int> bones;
    // Used only to visit the components: the lambda fills the map and returns false, and the count
    // is dropped. The counts expected below add up to 291, so the other 327 components name no
    // bone.
    CountComponents([&](const VisualEffectComponent& c) {
        if (c.boneName[0] != '\0') ++bones[c.boneName];
        return false;
    });
    const std::map<std::string, int> expected = {
        {"Bip01_R_Hand", 123}, {"Bip01_L_Hand", 104},    {"Bip01_Head", 30},      {"orrery_bone", 23},
        {"Bip01_Spine", 2},    {"Bip01_L_Forearm", 2},   {"Bip01_R_Forearm", 2}, {"Bip01_L_Calf", 1},
        {"Bip01_R_Calf", 1},   {"Bip01_R_Foot", 1},      {"eye", 1},             {"drjaw1", 1}};
    EXPECT_EQ(bones, expected);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) {
                  return std::strcmp(c.secondBoneName, "Bip01_L_Hand") == 0;
              }),
              16);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) {
                  return c.aimAtBone && std::strcmp(c.aimBoneName, "Bip01_Head") == 0;
              }),
              5);
}

TEST_F(VisualEffectTableTest, EveryComponentNamesAStartableTemplateAndRunTimeFieldsAreClear) {
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) {
                  // The null test comes first so that the template is read only when there is one.
                  // A template with no particles cannot start, so no component may use one.
                  return c.particleTemplate == nullptr || c.particleTemplate->MaxParticles == 0;
              }),
              0);
    EXPECT_EQ(CountComponents([](const VisualEffectComponent& c) {
                  return c.arrivalTime != 0.0f || c.light != nullptr || c.lightScene != nullptr || c.pending != 0;
              }),
              0);
    for (int32_t place : EffectTextureCache) EXPECT_EQ(place, -1);
}

TEST_F(VisualEffectTableTest, TheFireFieldFliesThirtyTwoEmittersFromTheCastersHands) {
    const VisualEffectDef& d = gVisualEffectTable[127];
    ASSERT_EQ(d.componentCount, 34);
    EXPECT_EQ(d.duration, -1.0f);
    // Component k uses template 234 + k: the first sixteen are the fires 234 to 249, the next
    // sixteen the smokes 250 to 265. The last two components, checked separately, put template 233
    // on the hands.
    for (int k = 0; k < 32; ++k) {
        const VisualEffectComponent& c = d.components[k];
        EXPECT_EQ(TemplateOf(c), 234 + k);
        EXPECT_EQ(c.startTime, 400.0f);
        EXPECT_EQ(c.duration, 0.0f);
        EXPECT_TRUE(c.arrivalTimed);
        EXPECT_FALSE(c.lightFlag);
        EXPECT_TRUE(c.particleTemplate->LevelScaled);
    }
    for (int k = 32; k < 34; ++k) {
        const VisualEffectComponent& c = d.components[k];
        EXPECT_EQ(TemplateOf(c), 233);
        EXPECT_EQ(c.duration, 1500.0f);
        EXPECT_TRUE(c.followBone);
        EXPECT_TRUE(c.lightFlag);
        EXPECT_TRUE(IsWhite(c.lightColour));
    }
    EXPECT_STREQ(d.components[32].boneName, "Bip01_R_Hand");
    EXPECT_STREQ(d.components[33].boneName, "Bip01_L_Hand");
    EXPECT_EQ(gParticleTemplates[234].Lifetime, 0.0f);
    EXPECT_EQ(gParticleTemplates[250].Lifetime, 0.5f);
}

TEST_F(VisualEffectTableTest, WorkedReadingsOfFlyingAndBoneEffects) {
    const VisualEffectDef& missiles = gVisualEffectTable[229];
    ASSERT_EQ(missiles.componentCount, 2);
    EXPECT_EQ(TemplateOf(missiles.components[0]), 428);
    EXPECT_EQ(TemplateOf(missiles.components[1]), 429);
    EXPECT_TRUE(missiles.components[0].arrivalTimed && missiles.components[1].arrivalTimed);
    // The second missile starts at 400, and only the first carries a light, so the pair is lit
    // once.
    EXPECT_EQ(missiles.components[1].startTime, 400.0f);
    EXPECT_TRUE(missiles.components[0].lightFlag);
    EXPECT_FALSE(missiles.components[1].lightFlag);

    const VisualEffectDef& command = gVisualEffectTable[52];
    ASSERT_EQ(command.componentCount, 1);
    const VisualEffectComponent& c = command.components[0];
    EXPECT_EQ(TemplateOf(c), 98);
    EXPECT_TRUE(c.arrivalTimed && c.aimAtBone && c.startAtBone && c.lightFlag);
    EXPECT_STREQ(c.boneName, "Bip01_Head");
    EXPECT_STREQ(c.aimBoneName, "Bip01_Head");
    EXPECT_EQ(c.duration, 1000.0f);

    const VisualEffectDef& wound = gVisualEffectTable[301];
    ASSERT_EQ(wound.componentCount, 1);
    EXPECT_EQ(TemplateOf(wound.components[0]), 510);
    EXPECT_EQ(wound.components[0].startTime, 1750.0f);
    EXPECT_EQ(wound.components[0].duration, 0.0f);
    EXPECT_EQ(gParticleTemplates[510].Lifetime, 10.0f);
    EXPECT_EQ(gParticleTemplates[510].FitReferenceSize, 55.0f);

    const VisualEffectDef& flames = gVisualEffectTable[123];
    ASSERT_EQ(flames.componentCount, 6);
    EXPECT_EQ(flames.duration, 2000.0f);
    const char* bones[] = {"Bip01_Head", "Bip01_Spine", "Bip01_L_Forearm", "Bip01_R_Forearm", "Bip01_L_Calf", "Bip01_R_Calf"};
    for (int k = 0; k < 6; ++k) {
        const VisualEffectComponent& part = flames.components[k];
        EXPECT_EQ(TemplateOf(part), 222);
        EXPECT_TRUE(part.followBone);
        EXPECT_STREQ(part.boneName, bones[k]);
        // Only the part on the spine has a light, though all six use the same template. Its fade
        // rates and range, checked below, differ from the common values of 1.5, 0.8 and 0.
        EXPECT_EQ(part.lightFlag != 0, k == 1);
    }
    EXPECT_EQ(flames.components[1].fadeInRate, 0.0f);
    EXPECT_EQ(flames.components[1].fadeOutRate, 1.0f);
    EXPECT_EQ(flames.components[1].lightRange, 500.0f);
}

TEST_F(VisualEffectTableTest, FreeingKeepsTheCountsAndABuildRestoresTheTable) {
    CVisualEffect::FreeVisualEffectData();
    for (const VisualEffectDef& d : gVisualEffectTable) EXPECT_EQ(d.components, nullptr);
    // The count outlives the array, so code that walks the components after a free must test the
    // pointer and not rely on the count.
    EXPECT_EQ(gVisualEffectTable[127].componentCount, 34);
    // Puts the components back for other tests that share the table. Component 5 of effect 127
    // must again lead to template 234 + 5 = 239.
    CVisualEffect::InitVisualEffectData();
    ASSERT_NE(gVisualEffectTable[127].components, nullptr);
    EXPECT_EQ(TemplateOf(gVisualEffectTable[127].components[5]), 239);
}

}  // namespace

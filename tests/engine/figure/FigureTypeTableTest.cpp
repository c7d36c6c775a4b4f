/*
 * Compares the static figure table and the animation name tables with known values, so that a
 * mistyped or misplaced row fails with its id. Some checks walk the table by index and rely on a
 * row's index being its model id; others go through FindFigureType, which hands out pointers into
 * the same table. Ids fall into three consecutive ranges, creatures 0 to 13, characters 14 to 65
 * and objects 66 to 326, and the object range is checked against the folder in each path.
 */
#include "engine/figure/FigureTypeTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(FigureTypeTableTest, HoldsEveryModelIdInOrderThenTheEndMark) {
    // The 327 model ids plus one end mark make 328 rows. ASSERT stops the test on a wrong size,
    // since the loop and the end mark check below index by FIGURE_TYPE_COUNT.
    ASSERT_EQ(sizeof FigureTypeTable / sizeof FigureTypeTable[0], 328u);
    for (int32_t id = 0; id < FIGURE_TYPE_COUNT; ++id) {
        const FigureTypeRecord& record = FigureTypeTable[id];
        EXPECT_EQ(record.modelId, id);
        const std::string path = record.figurePath;
        EXPECT_GT(path.size(), 4u) << id;
        EXPECT_EQ(path.substr(path.size() - 4), ".nat") << id;
        EXPECT_NE(path.find('/'), std::string::npos) << id;
        EXPECT_GE(record.animationCount, 0) << id;
        EXPECT_EQ(record.tintFlag, 0) << id;
    }
    const FigureTypeRecord& end = FigureTypeTable[FIGURE_TYPE_COUNT];
    EXPECT_EQ(end.modelId, 327);
    EXPECT_STREQ(end.figurePath, "");
    EXPECT_EQ(end.animationCount, 0);
    EXPECT_EQ(end.explicitClips, nullptr);
    EXPECT_EQ(end.radius, 0.0f);
}

TEST(FigureTypeTableTest, RangesAndTheirFirstAndLastRecords) {
    struct Case {
        int32_t id;
        const char* path;
        int32_t animationCount;
        float radius;
    };
    // Ids 0 and 13, 14 and 65, 66 and 326 are the first and last rows of the three ranges; a row
    // added or dropped in between would shift one of them. The other rows sample values inside the
    // ranges, negative radii among them.
    const Case cases[] = {
        {0, "arracat/arr.nat", 6, 42},         {13, "ghoul/gho.nat", 10, 24},
        {14, "anorrweyn/ano.nat", 3, 24},      {65, "3MK/3MK.nat", 46, 16},
        {66, "objects/Slug.nat", 0, -1},       {326, "objects/glyphm_y.nat", 0, 0},
        {72, "objects/Door6.nat", 0, 0},       {80, "objects/barrel.nat", 1, -2},
        {22, "6mm/6mm.nat", 46, 16},           {174, "objects/portal.nat", 3, 0},
        {316, "objects/spawnanm.nat", 1, 60},  {318, "objects/br_platform.nat", 1, -1},
    };
    for (const Case& c : cases) {
        const FigureTypeRecord* record = FindFigureType(c.id);
        ASSERT_NE(record, nullptr) << c.id;
        EXPECT_STREQ(record->figurePath, c.path) << c.id;
        EXPECT_EQ(record->animationCount, c.animationCount) << c.id;
        EXPECT_EQ(record->radius, c.radius) << c.id;
    }
    // 14 creatures, 52 characters, 261 objects: exactly the objects live in
    // the "objects" folder.
    int objects = 0;
    for (int32_t id = 0; id < FIGURE_TYPE_COUNT; ++id) {
        const bool inObjects = std::string(FigureTypeTable[id].figurePath).starts_with("objects/");
        EXPECT_EQ(inObjects, id >= FIRST_OBJECT_MODEL) << id;
        objects += inObjects;
    }
    EXPECT_EQ(objects, 261);
    EXPECT_EQ(FIRST_OBJECT_MODEL - FIRST_CHARACTER_MODEL, 52);
}

TEST(FigureTypeTableTest, TotalsOfTheTranscribedColumns) {
    // Sums over the table as published, to catch a mistyped row.
    int32_t clips = 0;
    // Small whole numbers add up exactly in a float, so the total can be compared for equality.
    // Negative radii such as -1 enter the sum as they stand and lower it.
    float radii = 0.0f;
    int fromModel = 0;
    int asIs = 0;
    int withoutClips = 0;
    for (int32_t id = 0; id < FIGURE_TYPE_COUNT; ++id) {
        const FigureTypeRecord& record = FigureTypeTable[id];
        clips += record.animationCount;
        radii += record.radius;
        fromModel += record.radius == FIGURE_RADIUS_FROM_MODEL;
        asIs += record.radius == -1.0f;
        withoutClips += record.animationCount == 0;
    }
    EXPECT_EQ(clips, 2156);
    EXPECT_EQ(radii, 3236.0f);
    EXPECT_EQ(fromModel, 10);
    EXPECT_EQ(asIs, 92);
    EXPECT_EQ(withoutClips, 122);
}

TEST(FigureTypeTableTest, FlagsAndExplicitListsSitOnTheirRecordsOnly) {
    const std::set<int32_t> deathVariants = {5, 7, 13, 17, 18, 19, 20};
    for (int32_t id = 0; id < FIGURE_TYPE_COUNT; ++id) {
        const FigureTypeRecord& record = FigureTypeTable[id];
        EXPECT_EQ(record.deathVariants, deathVariants.count(id) ? 1 : 0) << id;
        EXPECT_EQ(record.explicitClips != nullptr, id == 2 || id == 4) << id;
    }
    struct Entry {
        int32_t action;
        const char* name;
    };
    // The order is that of the clip list, not of the action ids: position 2 holds action 6 and
    // position 6 holds action 2.
    const Entry entries[] = {{0, "idle"}, {1, "walk"}, {6, "hit"},   {7, "at1"},
                             {8, "at2"},  {3, "p2f"},  {2, "death"}, {11, "perch"}};
    for (const auto& [id, prefix] : {std::pair<int32_t, std::string>{2, "dragonkin/drg"}, {4, "gargoyle/gar"}}) {
        const FigureTypeRecord* record = FindFigureType(id);
        ASSERT_EQ(record->animationCount, 8);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(record->explicitClips[k].actionId, entries[k].action);
            // Folder, figure prefix and clip name are joined, so id 2 with k = 2 must give
            // "dragonkin/drghit.nab".
            EXPECT_EQ(record->explicitClips[k].clipPath, prefix + entries[k].name + ".nab");
        }
    }
}

TEST(FigureTypeTableTest, SeveralIdsShareOneFigureFile) {
    // The radius belongs to the record and not to the file: ids 30 and 33 name the same figure yet
    // differ, 24 against 16.
    const int32_t ids[] = {30, 32, 33, 35, 40};
    const float radii[] = {24, 24, 16, 24, 16};
    for (int i = 0; i < 5; ++i) {
        const FigureTypeRecord* record = FindFigureType(ids[i]);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->figurePath, "6mf/6mf.nat");
        EXPECT_EQ(record->radius, radii[i]);
    }
}

TEST(FigureTypeTableTest, FindFigureTypeRefusesIdsOutsideTheTable) {
    EXPECT_EQ(FindFigureType(0), &FigureTypeTable[0]);
    EXPECT_EQ(FindFigureType(326), &FigureTypeTable[326]);
    // Id 327 has a row, the end mark, but it must stay hidden from lookups; negative ids must not
    // index before the table.
    for (int32_t id : {327, 328, 100000, -1, -327}) EXPECT_EQ(FindFigureType(id), nullptr) << id;
}

TEST(FigureTypeTableTest, AnimationNameTables) {
    EXPECT_EQ(sizeof MonsterAnimNames / ANIM_NAME_SIZE, 14u);
    EXPECT_EQ(sizeof CharacterAnimNames / ANIM_NAME_SIZE, 46u);
    EXPECT_EQ(sizeof ObjectAnimSuffixes / ANIM_NAME_SIZE, 6u);
    EXPECT_STREQ(MonsterAnimNames[0], "idle");
    EXPECT_STREQ(MonsterAnimNames[2], "death");
    EXPECT_STREQ(MonsterAnimNames[13], "turn");
    EXPECT_STREQ(CharacterAnimNames[2], "death");
    EXPECT_STREQ(CharacterAnimNames[12], "atbow");
    EXPECT_STREQ(CharacterAnimNames[45], "at2pu");
    EXPECT_STREQ(ObjectAnimSuffixes[0], "_break");
    EXPECT_STREQ(ObjectAnimSuffixes[5], "_move");
    std::set<std::string> characterNames;
    for (const auto& name : CharacterAnimNames) {
        // The length must stay below the row width to leave room for the terminating zero.
        EXPECT_LT(std::strlen(name), static_cast<size_t>(ANIM_NAME_SIZE));
        characterNames.insert(name);
    }
    // The set drops duplicates, so 46 entries mean that no two names are equal.
    EXPECT_EQ(characterNames.size(), 46u);
}

}  // namespace

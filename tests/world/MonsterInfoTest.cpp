/*
 * Fills the monster list from text and checks how lines become records, how leaders and companions
 * are picked from them, and where the file's limits lie. Random values are passed in by the
 * caller, so each pick can be worked out by hand. A record's index matters as much as its
 * contents, because companion weight j belongs to record j.
 */
#include "world/MonsterInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

// A comment line is dropped without using up a record, so goblin is record 0. Blank and incomplete
// lines do use one up, which puts troll at index 4. An edit that skipped blank lines would shift
// the companion weights onto other monsters.
TEST(MonsterInfoTest, LinesFillRecordsInOrderAndCommentsTakeNoPlace) {
    MonsterInfo list;
    list.LoadFromText(
        "// name id guardian min max weights\r\n"
        "goblin 12 0 0 20 0 5 3 -1 7\r\n"
        "ogre 13 1 10 10 -1 4 -1\n"
        "\n"
        "short 14 0\n"
        "troll 15 0 5 30 1 2 3\n");
    const sMonsterInfoRecord* goblin = list.GetRecord(0);
    // Fatal, since the lines after it read through the pointer.
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->name, "goblin");
    EXPECT_EQ(goblin->monsterId, 12);
    EXPECT_EQ(goblin->guardian, 0);
    EXPECT_EQ(goblin->maximumDifficulty, 20);
    EXPECT_EQ(goblin->companionWeights[0], 0);
    EXPECT_EQ(goblin->companionWeights[1], 5);
    EXPECT_EQ(goblin->companionWeights[2], 3);
    EXPECT_EQ(goblin->companionWeights[3], 0) << "the negative weight ends the list";
    EXPECT_EQ(goblin->companionWeights[4], 0);
    const sMonsterInfoRecord* ogre = list.GetRecord(1);
    EXPECT_EQ(ogre->companionWeights[0], -1) << "entry 0 keeps a negative weight";
    EXPECT_EQ(ogre->companionWeights[1], 4);
    EXPECT_EQ(ogre->companionWeights[2], 0);
    // The blank line and the line without its numbers take places but are
    // never eligible.
    EXPECT_EQ(list.GetRecord(2)->guardian, -1);
    EXPECT_EQ(list.GetRecord(3)->name, "short");
    EXPECT_EQ(list.GetRecord(3)->guardian, -1);
    EXPECT_EQ(list.GetRecord(4)->monsterId, 15);
    // Record 5 was not filled by a line, and its guardian value of -1 keeps it from matching a
    // guardian value of 0 or 1.
    EXPECT_EQ(list.GetRecord(5)->guardian, -1);
    // Indexes run from 0 to 109; 110 is the first past the end and gives a null pointer, as does
    // -1.
    EXPECT_EQ(list.GetRecord(110), nullptr);
    EXPECT_EQ(list.GetRecord(-1), nullptr);
    EXPECT_EQ(list.FindById(15), 4);
    EXPECT_EQ(list.FindById(99), -1);
}

TEST(MonsterInfoTest, LeadersArePickedAmongTheEligibleByTheRandomValue) {
    MonsterInfo list;
    list.LoadFromText(
        "a 1 0 0 20\n"
        "b 2 0 10 10\n"
        "c 3 0 0 385\n"
        "d 4 1 0 385\n"
        "e 5 2 0 385\n"
        "f 6 0 5 15\n");
    struct Case {
        int32_t difficulty;
        bool guardian;
        int32_t random;
        int32_t monster;
    };
    // The value is taken modulo the number of eligible records. At difficulty 10 these are a, b, c
    // and f, so 6 mod 4 = 2 picks c, monster 3. Monster 5 has guardian value 2 and is eligible
    // neither with the flag nor without it.
    const Case cases[] = {
        {10, false, 0, 1}, {10, false, 1, 2}, {10, false, 2, 3}, {10, false, 3, 6}, {10, false, 6, 3},
        {5, false, 7, 3},  // a, c and f: 7 mod 3 picks the second
        {11, false, 1, 3},  // b only at 10
        {-5, false, 1, 3},  // held to 0: a and c
        {400, false, 0, 3}, {400, true, 5, 4},  // held to 385
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.PickMonsterFromDifficulty(c.difficulty, c.guardian, c.random), c.monster)
            << c.difficulty << " " << c.guardian << " " << c.random;
    }
    MonsterInfo none;
    // The range 50 to 60 does not cover difficulty 10, so nothing is eligible; a monster still
    // comes back, along with a log line.
    none.LoadFromText("x 9 0 50 60\n");
    testsupport::LogCapture log;
    EXPECT_EQ(none.PickMonsterFromDifficulty(10, false, 3), 9);
    EXPECT_TRUE(log.Contains("MonsterInfo::PickMonsterFromDifficulty could not find random monster in appropriate range.\n"));
}

TEST(MonsterInfoTest, CompanionsFollowTheRunningTotalOfTheWeights) {
    MonsterInfo list;
    list.LoadFromText(
        "lead 10 0 0 20 0 5 3\n"
        "one 11 0 0 20\n"
        "two 12 0 0 20\n"
        "alone 13 0 0 20 0 0\n");
    // Weights 0, 5, 3: r = 0 and 1 to 5 choose entry 1, 6 and 7 entry 2.
    const int32_t expected[] = {11, 11, 11, 11, 11, 11, 12, 12, 11};
    for (int32_t r = 0; r < 9; ++r) EXPECT_EQ(list.PickCompanion(0, r), expected[r]) << r;
    testsupport::LogCapture log;
    // The weights of record 3 add up to 0, so there is nothing to divide by; the first record's
    // monster is returned and the index is logged. An index of -1 ends the same way.
    EXPECT_EQ(list.PickCompanion(3, 4), 10);
    EXPECT_EQ(log.Lines().back(), "3");
    EXPECT_EQ(list.PickCompanion(-1, 4), 10);
    EXPECT_EQ(log.Lines().back(), "-1");
}

TEST(MonsterInfoTest, TheFileIsReadOnceWithItsLimits) {
    testsupport::TempDir dir(true);
    MonsterInfo list;
    // With no file yet the load fails, but the records can still be read and are marked as not
    // eligible.
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.GetRecord(0)->guardian, -1);

    std::string text;
    for (int i = 0; i < 111; ++i) text += "m" + std::to_string(i) + " " + std::to_string(100 + i) + " 0 0 9\n";
    // A name longer than 63 characters and numbers past 15 characters.
    text = std::string(80, 'n') + " 7 0 1 2 0000000000000000003 4\n" + text;
    ASSERT_TRUE(forge::WriteTextFile("data/rand/MONSINFO.NFO", text));
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.GetRecord(0)->name, std::string(63, 'n'));
    EXPECT_EQ(list.GetRecord(0)->companionWeights[0], 0) << "an overlong number ends the weights";
    EXPECT_EQ(list.GetRecord(109)->monsterId, 208);
    EXPECT_EQ(list.FindById(209), -1) << "the 111th creature line is ignored";

    // A line may hold all 110 weights and more.
    std::string full = "all 1 0 0 9";
    // Writes 112 weights, two more than a record holds; the last one kept is number 110 at index
    // 109.
    for (int j = 0; j < 112; ++j) full += " " + std::to_string(j + 1);
    MonsterInfo weights;
    weights.LoadFromText(full);
    EXPECT_EQ(weights.GetRecord(0)->companionWeights[109], 110);
}

}  // namespace

#include "dialogue/ConversationTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "rules/cItem.h"
#include "tests/support/GameStateScope.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

class ConversationTablesTest : public testing::Test {
protected:
    ConversationTablesTest() {
        auto variables = std::make_unique<sDialogueNameTable>();
        variables->names = {{"gold", ""}, {"QUESTLONGNAME", ""}, {"questlon", ""}};
        GetDialogueNameTable(VARIABLE_NAMES) = std::move(variables);
        GetDialogueVariables()[0] = 0;
        GetDialogueVariables()[1] = 4;
        GetDialogueVariables()[2] = 9;
        auto names = std::make_unique<sDialogueNameTable>();
        names->names = {{"intro", ""}, {"Gatekeep", ""}, {"INTRO", ""}};
        GetDialogueNameTable(0) = std::move(names);
        GetConversationValues()[0] = 1;
        GetConversationValues()[2] = 6;
    }
    ~ConversationTablesTest() override {
        GetDialogueNameTable(VARIABLE_NAMES).reset();
        for (int i = 0; i < 3; ++i) GetDialogueVariables()[i] = 0;
        GetDialogueNameTable(0).reset();
        GetConversationValues()[0] = 0;
        GetConversationValues()[2] = 0;
    }

    testsupport::GameStateScope game_;
};

TEST_F(ConversationTablesTest, ValuesFrom128TestForInequality) {
    struct Case {
        ConditionTable table;
        const char* name;
        uint8_t v;
        bool holds;
    };
    const Case cases[] = {
        {CONDITION_TABLE_VARIABLES, "GOLD", 0, true},
        {CONDITION_TABLE_VARIABLES, "gold", 128, false},
        {CONDITION_TABLE_VARIABLES, "gold", 129, true},
        // Two names alike in their first 8 characters: the later decides.
        {CONDITION_TABLE_VARIABLES, "questlon", 9, true},
        {CONDITION_TABLE_VARIABLES, "questlon", 4, false},
        {CONDITION_TABLE_VARIABLES, "silver", 0, false},
        {CONDITION_TABLE_VARIABLES, "silver", 129, false},
        {CONDITION_TABLE_CONVERSATIONS, "intro", 6, true},
        {CONDITION_TABLE_CONVERSATIONS, "intro", 1, false},
        {CONDITION_TABLE_CONVERSATIONS, "gatekeep", 0, true},
        {CONDITION_TABLE_CONVERSATIONS, "gatekeep", 128, false},
        {CONDITION_TABLE_CONVERSATIONS, "nobody", 128, false},
        // An encounter without a flag counts as 0.
        {CONDITION_TABLE_ENCOUNTERS, "ORCS", 0, true},
        {CONDITION_TABLE_ENCOUNTERS, "ORCS", 1, false},
        {CONDITION_TABLE_ENCOUNTERS, "ORCS", 128, false},
        {CONDITION_TABLE_ENCOUNTERS, "ORCS", 130, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckTableVariable2(c.table, c.name, c.v), c.holds) << c.name << " " << int(c.v);
    }
}

TEST_F(ConversationTablesTest, AWonEncounterCountsAsTwoForThreeAndNotFor131) {
    game_.AddFlag(2, "ORCS", 2);
    game_.AddFlag(3, "WOLVES", 2);
    EXPECT_TRUE(CheckTableVariable2(CONDITION_TABLE_ENCOUNTERS, "orcs", 3));
    EXPECT_TRUE(CheckTableVariable2(CONDITION_TABLE_ENCOUNTERS, "orcs", 2));
    EXPECT_FALSE(CheckTableVariable2(CONDITION_TABLE_ENCOUNTERS, "orcs", 131));
    EXPECT_FALSE(CheckTableVariable2(CONDITION_TABLE_ENCOUNTERS, "orcs", 0));
    // Only flags of kind 2 are encounter outcomes.
    EXPECT_TRUE(CheckTableVariable2(CONDITION_TABLE_ENCOUNTERS, "wolves", 0));
}

TEST_F(ConversationTablesTest, ObjectStatesComeFromFlagsThenItems) {
    CWorld world;
    game_.state.world = &world;
    auto item = std::make_unique<cItem>();
    item->SetUniqueId("LEVER");
    item->state = 15;
    ASSERT_TRUE(world.GetActorList().Add(std::move(item)));
    EXPECT_TRUE(CheckTableVariable("lever", 1));
    EXPECT_FALSE(CheckTableVariable("lever", 2));
    EXPECT_TRUE(CheckTableVariable("lever", 130));
    EXPECT_FALSE(CheckTableVariable("crank", 129));
    game_.AddFlag(3, "LEVER", 4);
    EXPECT_TRUE(CheckTableVariable("lever", 4));
    EXPECT_TRUE(CheckTableVariable("lever", 1));
    world.GetActorList().Clear();
    game_.state.world = nullptr;
}

TEST_F(ConversationTablesTest, ConversationsAreFoundByTheirFirstEightCharacters) {
    EXPECT_EQ(Find_Conversation("INTRO"), 0);
    EXPECT_EQ(Find_Conversation("gateKEEPER"), 1);
    EXPECT_EQ(Find_Conversation("gatekee"), -1);
    GetDialogueNameTable(0).reset();
    EXPECT_EQ(Find_Conversation("intro"), -1);
}

}  // namespace

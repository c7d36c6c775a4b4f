/*
 * Checks the lookups behind dialogue conditions: variables, conversation values, encounter
 * outcomes and object states. The fixture fills process-wide name and value tables, and each test
 * asks whether a name meets a condition byte. Names match without regard to case and, in the
 * variable and conversation tables, by their first eight characters. The last test also follows
 * the counter that limits error messages, which lives on between calls and tests.
 */
#include "dialogue/ConversationTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "dialogue/ScriptDebug.h"
#include "rules/cItem.h"
#include "tests/support/GameStateScope.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

// The name tables and values are global, so whatever the constructor sets the destructor must put
// back, or later tests in the same process would see it.
class ConversationTablesTest : public testing::Test {
protected:
    ConversationTablesTest() {
        auto variables = std::make_unique<sDialogueNameTable>();
        // Cut to eight characters, the second and third names are the same, with values 4 and 9,
        // so the result shows which entry decides.
        variables->names = {{"gold", ""}, {"QUESTLONGNAME", ""}, {"questlon", ""}};
        GetDialogueNameTable(VARIABLE_NAMES) = std::move(variables);
        GetDialogueVariables()[0] = 0;
        GetDialogueVariables()[1] = 4;
        GetDialogueVariables()[2] = 9;
        auto names = std::make_unique<sDialogueNameTable>();
        // The first and third names differ only in case and hold 1 and 6. Gatekeep gets no value
        // and reads as 0.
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

// Below 128 the byte must equal the stored value; from 128 on, the value must differ from the byte
// less 128. So 128 means not 0 and 129 means not 1. A name missing from the variable or
// conversation table fails both forms, but a missing encounter reads as 0, so 130 holds for it
// because 0 is not 2.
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

// A stored outcome of 2 meets a test for 3 as well as for 2. The negated test agrees: 131 means
// not 3, and since 2 counts as 3 there, it fails.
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
    // In this state the lever meets condition 1 but not 2, so the negated 130 holds.
    item->state = 15;
    ASSERT_TRUE(world.GetActorList().Add(std::move(item)));
    EXPECT_TRUE(CheckTableVariable("lever", 1));
    EXPECT_FALSE(CheckTableVariable("lever", 2));
    EXPECT_TRUE(CheckTableVariable("lever", 130));
    // An object found in neither source fails even a negated test.
    EXPECT_FALSE(CheckTableVariable("crank", 129));
    game_.AddFlag(3, "LEVER", 4);
    // The flag is an additional source and does not hide the item: 4 holds through the flag while
    // 1 still holds through the item's state.
    EXPECT_TRUE(CheckTableVariable("lever", 4));
    EXPECT_TRUE(CheckTableVariable("lever", 1));
    // The world is a local and dies before the fixture does, so the game state must not keep
    // pointing to it.
    world.GetActorList().Clear();
    game_.state.world = nullptr;
}

TEST_F(ConversationTablesTest, ConversationsAreFoundByTheirFirstEightCharacters) {
    // Here the first of two equal names wins, index 0, whereas the value test above takes the
    // later one.
    EXPECT_EQ(Find_Conversation("INTRO"), 0);
    EXPECT_EQ(Find_Conversation("gateKEEPER"), 1);
    // Seven characters do not match an eight-character name; a prefix is not enough.
    EXPECT_EQ(Find_Conversation("gatekee"), -1);
    GetDialogueNameTable(0).reset();
    EXPECT_EQ(Find_Conversation("intro"), -1);
}

// Stands in for the interface and turns each message into one string with its position and
// lifetime, so a test can compare text and placement together.
class RecordingInterface : public cInterfaceManager {
public:
    int32_t ShowMessage(const char* text, int32_t x, int32_t y, float life, float, float, float, bool, bool) override {
        shown.push_back(std::string(text) + " @" + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(static_cast<int>(life)));
        return -1;
    }
    std::vector<std::string> shown;
};

TEST_F(ConversationTablesTest, UnknownNamesAreReportedOncePer5000CallsWhileScriptDebugIsOn) {
    RecordingInterface interface;
    SetInterfaceManager(&interface);
    struct Case {
        ConditionTable table;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {CONDITION_TABLE_VARIABLES, "SILVERSMITH",
         "ERROR: (CheckTableVariable) : SILVERSM not found in variables list block @250,500 10000"},
        {CONDITION_TABLE_CONVERSATIONS, "nobody", "ERROR: (CheckTableVariable) : nobody not found in dialogs list block @250,500 10000"},
    };
    for (const Case& c : cases) {
        SetScriptDebug(true);
        // Run up to a report, wherever earlier calls left the count.
        for (int call = 0; call <= 5001 && interface.shown.empty(); ++call) {
            EXPECT_FALSE(CheckTableVariable2(c.table, c.name, 0));
        }
        ASSERT_EQ(interface.shown.size(), 1u) << c.name;
        EXPECT_EQ(interface.shown[0], c.shown);
        // After a report the next 5,000 failed lookups stay silent, and the one after them reports
        // again.
        for (int call = 0; call < 5000; ++call) CheckTableVariable2(c.table, c.name, 0);
        EXPECT_EQ(interface.shown.size(), 1u) << c.name;
        CheckTableVariable2(c.table, c.name, 0);
        EXPECT_EQ(interface.shown.size(), 2u) << c.name;
        // Without the switch nothing is shown, but the count starts again.
        SetScriptDebug(false);
        // These calls pass the point where a report is due. The count restarts there unseen, so
        // the first call after switching on again shows nothing.
        for (int call = 0; call < 5001; ++call) CheckTableVariable2(c.table, c.name, 0);
        EXPECT_EQ(interface.shown.size(), 2u) << c.name;
        SetScriptDebug(true);
        CheckTableVariable2(c.table, c.name, 0);
        EXPECT_EQ(interface.shown.size(), 2u) << c.name;
        interface.shown.clear();
    }
    // Both settings are global, and the interface is a local that is about to go out of scope.
    SetScriptDebug(false);
    SetInterfaceManager(nullptr);
}

}  // namespace

/*
 * Checks the developer console: the commands it understands, how a typed line is run, and how it
 * closes. The fixture fills the name tables for variables and conversations and hangs a game
 * master into the game state, since the commands look names up in the former and keep their flags
 * in the latter. RunCommand is tested directly as a function from line to answer; the other tests
 * build a console, which is active from its constructor on, and drive it through the input
 * manager, the mouse and the message queue.
 */
#include "screens/ingame/CDebugVRXInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "gamemaster/CGameMaster.h"
#include "tests/screens/WindowTest.h"
#include "tests/support/DialogueScope.h"
#include "ui/cInterfaceEditBox.h"

namespace {

class CDebugVRXInterfaceTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        windowtest::WindowTest::SetUp();
        auto variables = std::make_unique<sDialogueNameTable>();
        // The order fixes the indices checked later: gateopen is 0, Counter is 1 and GATEOPENED is
        // 2. The first and last share their first 8 letters on purpose, to show which of two
        // matches is taken.
        for (const char* name : {"gateopen", "Counter", "GATEOPENED"}) variables->names.push_back({name, ""});
        GetDialogueNameTable(VARIABLE_NAMES) = std::move(variables);
        auto conversations = std::make_unique<sDialogueNameTable>();
        for (const char* name : {"intro", "smith"}) conversations->names.push_back({name, ""});
        GetDialogueNameTable(CONVERSATION_NAMES) = std::move(conversations);
        state_.state.gameMaster = &master;
    }
    void TearDown() override {
        // The state points at a member of this fixture, so the pointer is cleared while the member
        // is still alive.
        state_.state.gameMaster = nullptr;
        windowtest::WindowTest::TearDown();
    }
    testsupport::DialogueScope dialogues;
    CGameMaster master;
};

TEST_F(CDebugVRXInterfaceTest, TheCommandTable) {
    struct Case {
        const char* line;
        const char* shown;
    };
    // In order: each line sees what the lines before it set.
    const Case cases[] = {
        {"v Counter 5", "variable : Counter updated"},
        {"V cOUNTER", "variable : cOUNTER value is 5"},
        {"v counter -3", "variable : counter value is 5"},
        // The last name that matches over 8 characters: GATEOPENED.
        {"v gateopenx 9", "variable : gateopen updated"},
        {"v nothing 1", "variable : nothing not found in variables list block"},
        {"d smith 4", "dialog : smith updated"},
        {"d SMITH", "dialog : SMITH value is 4"},
        {"d stranger", "dialog : stranger not found in dialogues list block"},
        {"c orcs", "encounter outcome : orcs value is 0"},
        {"c orcs 2", "Encounter outcome updated\n"},
        {"c orcs", "encounter outcome : orcs value is 2"},
        {"i door01 1", "Interactive state updated\n"},
        {"i door01", "interactive item : door01 value is 1"},
        {"c door01", "encounter outcome : door01 value is 0"},
        {"e 77", "ERROR: could not find equipment ID 77 in Equipment DB."},
        {"x anything 3", ""},
        {"v", "variable :  not found in variables list block"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CDebugVRXInterface::RunCommand(c.line), c.shown) << c.line;
    EXPECT_EQ(GetDialogueVariables()[1], 5);
    // The write to "gateopenx" went to index 2 alone, so the earlier match keeps its 0.
    EXPECT_EQ(GetDialogueVariables()[0], 0);
    EXPECT_EQ(GetDialogueVariables()[2], 9);
    EXPECT_EQ(GetConversationValues()[1], 4);
    // The "c" command keeps its values under flag kind 2 and "i" under kind 3, which is why door01
    // is 1 for one and 0 for the other in the table above.
    EXPECT_EQ(master.GetGameFlag("orcs", 2), 2);
    EXPECT_EQ(master.GetGameFlag("door01", 3), 1);
}

TEST_F(CDebugVRXInterfaceTest, EnterCarriesTheLineOutAndAsksTheGameToCloseTheConsole) {
    CDebugVRXInterface console;
    EXPECT_TRUE(console.IsActive());
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    for (char c : std::string("v counter 12")) input_.OnChar(static_cast<unsigned char>(c));
    console.Update();
    auto* box = dynamic_cast<cInterfaceEditBox*>(Manager().GetObject(console.editBoxId));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetText(), "v counter 12");
    input_.OnChar('\r');
    console.Update();
    // One update after Enter nothing has reached the game yet; by the end of the second the
    // command has run and the close is posted.
    EXPECT_TRUE(Drain(ADDRESS_GAME, 0).empty());
    console.Update();
    EXPECT_EQ(GetDialogueVariables()[1], 12);
    const std::vector<sGameMessage> close = Drain(ADDRESS_GAME, 0);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(close[0].senderType, CDebugVRXInterface::OWN_TYPE);
    // The console has merely asked to be closed. Text entry stays on until the game really closes
    // it.
    EXPECT_TRUE(input_.IsTextEntryOn());
    // Nothing of the console travels to other machines.
    for (const sGameMessage& sent : forwarder_.forwarded) EXPECT_NE(sent.senderType, CDebugVRXInterface::OWN_TYPE);
}

TEST_F(CDebugVRXInterfaceTest, TheConsoleLeavesTheSaveScreensAddressAlone) {
    CDebugVRXInterface console;
    // An accept sent to the developer window's address must stay in the queue. If the console took
    // it, the drain below would come back empty.
    queue_.PostMessage(ADDRESS_INTERFACE, 3, ADDRESS_DEVELOPER_WINDOW, 0, GAMEMESSAGE_ACCEPT, 0, 0, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    console.Update();
    EXPECT_EQ(Drain(ADDRESS_DEVELOPER_WINDOW, 0).size(), 1u);
    EXPECT_TRUE(Drain(ADDRESS_GAME, 0).empty());
}

TEST_F(CDebugVRXInterfaceTest, TheCancelButtonClosesThroughTheGameObjectAndDeactivatePutsPlayBack) {
    // The inner block ends the console's life through its destructor, so the widget count and
    // input mode after it show that destruction alone cleans up.
    const int32_t before = Manager().GetWidgetCount();
    {
        CDebugVRXInterface console;
        EXPECT_EQ(Manager().GetWidgetCount(), before + 5);
        Click(450, 340);
        const std::vector<sGameMessage> close = Drain(ADDRESS_GAME, 0);
        ASSERT_EQ(close.size(), 1u);
        EXPECT_EQ(close[0].code, GAMEMESSAGE_CLOSE);
        // The console's Update is not called here: the close carries the button's own id as sender
        // and goes straight to the game.
        EXPECT_EQ(close[0].senderId, console.cancelId);
    }
    EXPECT_EQ(Manager().GetWidgetCount(), before);
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
}

}  // namespace

/*
 * Drives the load screen as a player would, against real save files in a test folder. A test
 * writes saves, opens the screen, clicks rows and buttons, and then reads the messages that
 * reached the parent address or looks at what is left on disk. Clicks take effect only when the
 * screen is updated, which Open, Choose and Press do themselves. The table tests reuse one screen
 * and one folder, so each case clears the folder first and closes the screen last. The object
 * state manager is shared by the whole program and is therefore cleared as well.
 */
#include "screens/ingame/cLoadGameInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "platform/fs/FileSystem.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "tests/screens/SaveScreenTest.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/ForgeFile.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

// Answers are collected under this address, so it has to match the parent that SetUp gives the
// screen.
constexpr int32_t PARENT_TYPE = ADDRESS_SINGLE_PLAYER_MENU;
constexpr int32_t PARENT_ID = -1;

class cLoadGameInterfaceTest : public screentest::SaveScreenTest {
protected:
    void SetUp() override {
        SaveScreenTest::SetUp();
        // Starting in play mode makes both changes visible: opening must switch to interface mode,
        // and closing must bring play mode back.
        input_.SetInputMode(INPUTMODE_PLAY);
        screen.parentType = PARENT_TYPE;
        screen.parentId = PARENT_ID;
    }
    void TearDown() override {
        // Runs even when a test has closed the screen itself or stopped early at a failed ASSERT,
        // so closing twice has to be harmless.
        screen.Deactivate();
        GetObjectStateManager().Clear();
        SaveScreenTest::TearDown();
    }
    void Open(bool multiplayer = false) {
        screen.Activate(multiplayer);
        screen.Update();
    }
    void Choose(int32_t row) {
        ClickRow(screen.listId, row);
        screen.Update();
    }
    void Press(int32_t id) {
        ClickWidget(id);
        screen.Update();
    }
    // Keeps the order of the entries, so comparing the result checks the sorting as well as the
    // contents.
    std::vector<std::string> FileNames() {
        std::vector<std::string> names;
        for (const sSaveListEntry& entry : screen.GetEntries()) names.push_back(entry.fileName);
        return names;
    }

    cLoadGameInterface screen;
};

TEST_F(cLoadGameInterfaceTest, TheListHoldsTheFoldersReadableSavesNewestSingleSaveFirst) {
    struct Case {
        const char* what;
        std::vector<uint32_t> numbers;
        bool shortFile;
        std::vector<std::string> expected;
    };
    // Saves are expected by ascending number whatever the order of writing: 30, 10, 20 is listed
    // as 10, 20, 30.
    const Case cases[] = {
        {"no folder at all", {}, false, {}},
        {"saves written in any order", {30, 10, 20}, false,
         {"tqs_0000000010.sav", "tqs_0000000020.sav", "tqs_0000000030.sav"}},
        {"a file too short for a header", {7}, true, {"tqs_0000000007.sav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        for (uint32_t number : c.numbers) WriteSave(number, "save " + std::to_string(number));
        if (c.shortFile) {
            // Number 1 would come before save 7 if it were listed, so the expected single row
            // proves that the unreadable file was left out.
            ASSERT_TRUE(forge::WriteTextFile("savegames/tqs_0000000001.sav", "short"));
        }
        // Created for each case and before Open, because the headers are read while the screen
        // opens. The check below also demands that the message is absent when no file is short.
        testsupport::LogCapture log;
        Open();
        EXPECT_EQ(FileNames(), c.expected);
        ASSERT_NE(List(screen.listId), nullptr);
        EXPECT_EQ(List(screen.listId)->GetLineCount(), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(log.Contains("cLoadGameInterface::ProcessSaveFiles : Can't read file header."), c.shortFile);
        // Nothing is chosen yet.
        EXPECT_TRUE(Disabled(screen.acceptId));
        EXPECT_TRUE(Disabled(screen.deleteId));
        EXPECT_FALSE(Visible(screen.errorTextId));
        EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
        screen.Deactivate();
        EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
        EXPECT_EQ(WidgetCount(), 0);
    }
}

// Both folders hold a save, so a list with just "shared" shows that the folders are not mixed.
TEST_F(cLoadGameInterfaceTest, TheNetworkGamesFolderIsListedForAMultiplayerOpener) {
    WriteSave(5, "single");
    WriteSave(6, "shared", "./mpsaves");
    Open(true);
    EXPECT_EQ(screen.folder, "./mpsaves");
    ASSERT_EQ(screen.GetEntries().size(), 1u);
    EXPECT_EQ(screen.GetEntries()[0].saveName, "shared");
}

TEST_F(cLoadGameInterfaceTest, AcceptSendsTheChosenSavesNumberOnlyForAWellNamedSaveWithItsCompanion) {
    struct Case {
        const char* what;
        const char* fileName;
        bool companion;
        bool loads;
    };
    const Case cases[] = {
        {"a save with its companion", "tqs_0000000042.sav", true, true},
        {"a missing companion", "tqs_0000000042.sav", false, false},
        // As a save of number 0 it would load another game.
        {"a name not of the game's form", "mygame.sav", true, false},
        // Without the zero padding it would load "tqs_0000000042.sav".
        {"a number without its padding", "tqs_42.sav", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        // Every case starts as a proper save 42 with its companion. The case's name is then
        // applied by renaming both files, so a badly named save is refused for its name and not
        // for a missing companion.
        const std::string written = WriteSave(42, "the gate");
        const std::string path = std::string(FOLDER) + "/" + c.fileName;
        if (written != path) {
            ASSERT_TRUE(platform::RenameFile(written, path));
            ASSERT_TRUE(platform::RenameFile(StatePathOf(written), StatePathOf(path)));
        }
        if (!c.companion) {
            ASSERT_TRUE(platform::RemoveFile(StatePathOf(path)));
        }
        Open();
        Choose(0);
        // A row can be chosen and accepted whatever its name; the checks come only when Accept is
        // pressed.
        EXPECT_FALSE(Disabled(screen.acceptId));
        EXPECT_FALSE(Disabled(screen.deleteId));
        Press(screen.acceptId);
        // This is 1 after a refusal too, so it records the press and not a successful load.
        EXPECT_EQ(screen.accepted, 1);
        const std::vector<sGameMessage> answers = Take(PARENT_TYPE, PARENT_ID);
        if (c.loads) {
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].code, GAMEMESSAGE_LOAD_GAME);
            // The number comes from the file name: "tqs_0000000042.sav" gives 42.
            EXPECT_EQ(answers[0].p1, 42);
            EXPECT_EQ(answers[0].senderType, cLoadGameInterface::OWN_TYPE);
            EXPECT_FALSE(Visible(screen.errorTextId));
        } else {
            EXPECT_TRUE(answers.empty());
            EXPECT_TRUE(Visible(screen.errorTextId));
            // Choosing again takes the error text away.
            Choose(0);
            EXPECT_FALSE(Visible(screen.errorTextId));
        }
        screen.Deactivate();
    }
}

TEST_F(cLoadGameInterfaceTest, AMissingCompanionLeavesTheScreenOpenUntilCancelClosesIt) {
    const std::string path = WriteSave(42, "the gate");
    ASSERT_TRUE(platform::RemoveFile(StatePathOf(path)));
    Open();
    Choose(0);
    Press(screen.acceptId);
    // The refusal must not close the screen, otherwise the player could not pick another save.
    EXPECT_TRUE(screen.IsActive());
    Press(screen.cancelId);
    const std::vector<sGameMessage> answers = Take(PARENT_TYPE, PARENT_ID);
    // One message in all: the failed Accept sent nothing and Cancel sent the close.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(answers[0].senderType, ADDRESS_INTERFACE);
    EXPECT_EQ(screen.accepted, 1);
}

TEST_F(cLoadGameInterfaceTest, DeleteAsksAndRemovesTheSaveClearingTheStateManagerOnlyForItsOwnCompanion) {
    struct Case {
        const char* what;
        int32_t row;
        bool confirm;
    };
    // The state manager holds the companion of the first save.
    const Case cases[] = {
        {"the save whose companion the manager holds", 0, true},
        {"another save", 1, true},
        {"a question answered no", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        // The list is sorted by number, so row 0 is save 10 and row 1 is save 20. The checks below
        // rely on this when they use the row as an index into paths.
        const std::string paths[] = {WriteSave(10, "first"), WriteSave(20, "second")};
        clOBJECTSTATEMGR& states = GetObjectStateManager();
        states.Clear();
        // Makes the manager point at the companion of save 10, after Clear has removed what the
        // previous case left.
        states.MakeStatePath(paths[0]);
        Open();
        Choose(c.row);
        Press(screen.deleteId);
        ASSERT_NE(screen.GetConfirmation(), nullptr);
        EXPECT_TRUE(screen.GetConfirmation()->IsActive());
        EXPECT_EQ(screen.modal, 1);
        // While the question is open the screen's own buttons are blocked and its list is hidden,
        // so the answer has to come from the box.
        EXPECT_TRUE(Disabled(screen.acceptId));
        EXPECT_TRUE(Disabled(screen.cancelId));
        EXPECT_FALSE(Visible(screen.listId));
        ClickWidget(c.confirm ? screen.GetConfirmation()->acceptId : screen.GetConfirmation()->cancelId);
        // The box answers on its frame, the screen takes it on the next.
        screen.Update();
        screen.Update();
        EXPECT_EQ(screen.modal, 0);
        EXPECT_FALSE(screen.GetConfirmation()->IsActive());
        EXPECT_TRUE(Visible(screen.listId));
        const std::string& removed = paths[c.row];
        // Save and companion share one fate: both are gone after a yes and both remain after a no.
        EXPECT_EQ(platform::PathExists(removed), !c.confirm);
        EXPECT_EQ(platform::PathExists(StatePathOf(removed)), !c.confirm);
        // With two rows, 1 - row is the other save, which must survive in every case.
        EXPECT_TRUE(platform::PathExists(paths[1 - c.row]));
        // Only the first case clears the manager. Confirming row 1 deletes save 20, while the
        // manager still holds the path for save 10 and must keep it.
        const bool cleared = c.confirm && c.row == 0;
        EXPECT_EQ(states.GetPath(), cleared ? std::string() : StatePathOf(paths[0]));
        EXPECT_EQ(screen.GetEntries().size(), c.confirm ? 1u : 2u);
        if (c.confirm) {
            // The new list has no row chosen: the buttons go grey again.
            EXPECT_TRUE(Disabled(screen.acceptId));
            EXPECT_TRUE(Disabled(screen.deleteId));
        }
        EXPECT_FALSE(Disabled(screen.cancelId));
        // Deleting is settled within the screen; the parent hears nothing of it.
        EXPECT_TRUE(Take(PARENT_TYPE, PARENT_ID).empty());
        screen.Deactivate();
        EXPECT_EQ(WidgetCount(), 0);
    }
}

}  // namespace

/*
 * Drives the save screen frame by frame with clicks and typed characters and checks what comes out
 * of it: names handed to the host, messages to the parent, packets, files on disk and the input
 * manager's mode and text. The fixture gives the screen its parent address before a test opens it,
 * and most helpers pair an input with the frames that handle it. The typed text lives in the input
 * manager, so it outlasts the boxes the screen puts up. Tests that loop over cases reuse one
 * screen, clearing the folder before opening it and deactivating it afterwards.
 */
#include "screens/ingame/CSaveGameInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cNetworkSession.h"
#include "platform/fs/FileSystem.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "tests/screens/SaveScreenTest.h"
#include "ui/cInterfaceEditBox.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

constexpr int32_t PARENT_TYPE = ADDRESS_POPUP_MENU;
constexpr int32_t PARENT_ID = -1;
constexpr uint32_t ENTER = 13;

// A session that counts the packets of each kind it sends.
class CountingSession final : public cNetworkSession {
public:
    bool Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void*, uint32_t size) override {
        // Packets of another kind, target or size are accepted but not counted, so a save packet
        // sent to the wrong player shows as a count that is too low.
        if (kind == CSaveGameInterface::SAVE_PACKET && excludedPlayer == 0 && targetPlayer == -1 && size == 0) {
            ++savePackets;
        }
        return true;
    }
    int32_t GetSessionState() const override { return SESSION_STATE_RUNNING; }
    uint32_t GetWorldSeed() const override { return 0; }
    int32_t GetActorController(int32_t) const override { return -1; }
    bool IsLocalOwner(int32_t) const override { return true; }

    int savePackets = 0;
};

class CSaveGameInterfaceTest : public screentest::SaveScreenTest {
protected:
    // The mode starts as INPUTMODE_INTERFACE, so a test can see opening change it to
    // INPUTMODE_TEXT and deactivation put it back.
    void SetUp() override {
        SaveScreenTest::SetUp();
        input_.SetInputMode(INPUTMODE_INTERFACE);
        screen.parentType = PARENT_TYPE;
        screen.parentId = PARENT_ID;
    }
    // The screen goes first, while the fixture's services still exist. The object state manager is
    // reached through a global accessor and would carry its path into the next test. The session
    // may be a local of the test body, which has ended by now, so its pointer is cleared before
    // the base fixture shuts down.
    void TearDown() override {
        screen.Deactivate();
        GetObjectStateManager().Clear();
        frontEndServices_->session = nullptr;
        SaveScreenTest::TearDown();
    }
    void Open() {
        screen.Activate(false);
        screen.Update();
    }
    // Frames of the screen, as the pop-up menu runs them.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) screen.Update();
    }
    void Type(const std::string& text) {
        for (char c : text) input_.OnChar(static_cast<unsigned char>(c));
        screen.Update();
    }
    void Enter() {
        input_.OnChar(ENTER);
        screen.Update();
    }
    void Press(int32_t id) {
        ClickWidget(id);
        Frames(2);
    }
    std::string Shown() {
        const auto* box = dynamic_cast<const cInterfaceEditBox*>(Manager().GetObject(screen.editBoxId));
        return box != nullptr && box->GetText() != nullptr ? box->GetText() : "<none>";
    }
    // Taking the messages removes them from the queue, so a second call reports only what was
    // posted since.
    std::vector<int32_t> ParentCodes() {
        std::vector<int32_t> codes;
        for (const sGameMessage& message : Take(PARENT_TYPE, PARENT_ID)) codes.push_back(message.code);
        return codes;
    }

    CSaveGameInterface screen;
};

TEST_F(CSaveGameInterfaceTest, AnEmptyNameKeepsAcceptAndDeleteGreyAndEnterOnlyRearmsTheTyping) {
    Open();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    EXPECT_TRUE(input_.IsTextEntryOn());
    EXPECT_TRUE(Disabled(screen.acceptId));
    EXPECT_TRUE(Disabled(screen.deleteId));
    // Enter ends the typing, so the screen has to switch it on again within this frame; with an
    // empty name it hands nothing to the host.
    Enter();
    EXPECT_TRUE(input_.IsTextEntryOn());
    EXPECT_TRUE(host_.savedNames.empty());
    Type("gate");
    screen.Update();
    EXPECT_FALSE(Disabled(screen.acceptId));
    EXPECT_FALSE(Disabled(screen.deleteId));
    EXPECT_EQ(Shown(), "gate");
    ASSERT_NE(screen.GetTypedName(), nullptr);
    EXPECT_STREQ(screen.GetTypedName(), "gate");
    screen.Deactivate();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
    EXPECT_EQ(WidgetCount(), 0);
}

TEST_F(CSaveGameInterfaceTest, ChoosingASaveOfTheListMakesItsNameTheTypedOne) {
    WriteSave(10, "first");
    WriteSave(20, "second");
    Open();
    Type("scribbled");
    // Rows count from 0, so row 1 is the save written with 20, "second".
    ClickRow(screen.listId, 1);
    Frames(2);
    EXPECT_STREQ(input_.GetText(), "second");
    EXPECT_EQ(Shown(), "second");
    EXPECT_TRUE(screen.FindSaveByName("second"));
    EXPECT_FALSE(screen.FindSaveByName("scribbled"));
}

TEST_F(CSaveGameInterfaceTest, ANewNameSavesAtOnceAndATakenOneOnlyAfterTheQuestion) {
    struct Case {
        const char* what;
        const char* name;
        bool byEnter;
        // For a taken name: the question's answer.
        bool confirm;
        bool saved;
    };
    const Case cases[] = {
        {"a new name with Enter", "fresh", true, false, true},
        {"a new name with Accept", "fresh", false, false, true},
        {"a taken name, replaced", "taken", false, true, true},
        {"a taken name with Enter, replaced", "taken", true, true, true},
        {"a taken name, kept", "taken", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        WriteSave(10, "taken");
        host_.savedNames.clear();
        Open();
        Type(c.name);
        screen.Update();
        if (c.byEnter) {
            Enter();
        } else {
            Press(screen.acceptId);
        }
        const bool taken = std::string(c.name) == "taken";
        if (taken) {
            CConfirmationInterface* box = screen.GetOverwriteBox();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsActive());
            // modal is 1 while a box is up and goes back to 0 once the question is declined.
            // Meanwhile the list is hidden and the input mode leaves text.
            EXPECT_EQ(screen.modal, 1);
            EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
            EXPECT_FALSE(Visible(screen.listId));
            // The name stays typed while the question is up.
            EXPECT_TRUE(input_.IsTextEntryOn());
            EXPECT_STREQ(input_.GetText(), "taken");
            EXPECT_TRUE(host_.savedNames.empty());
            ClickWidget(c.confirm ? box->acceptId : box->cancelId);
            Frames(2);
        } else {
            screen.Update();
        }
        // Comparing the whole list catches a second save of the same name as well as a missing
        // one: "taken" replaced must give exactly one entry, "taken" kept none.
        EXPECT_EQ(host_.savedNames, c.saved ? std::vector<std::string>{c.name} : std::vector<std::string>{});
        if (c.saved) {
            EXPECT_EQ(ParentCodes(), std::vector<int32_t>{GAMEMESSAGE_CLOSE});
            EXPECT_TRUE(input_.IsTextEntryOn());
        } else {
            // Declining sends no close: the screen stays open with its list and text mode back,
            // ready for another name.
            EXPECT_TRUE(ParentCodes().empty());
            EXPECT_EQ(screen.modal, 0);
            EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
            EXPECT_TRUE(Visible(screen.listId));
        }
        screen.Deactivate();
    }
}

TEST_F(CSaveGameInterfaceTest, AFailedSaveIsTriedOnceReportedAndItsDismissalClosesTheScreen) {
    const std::string older = WriteSave(10, "older");
    host_.saveSucceeds = false;
    Open();
    Type("doomed");
    Enter();
    // Enter leaves the typing off while the failure shows; no second try.
    Frames(5);
    // One frame in Enter and five more have run by now; a screen that tried again each frame would
    // have recorded up to six names.
    EXPECT_EQ(host_.savedNames, std::vector<std::string>{"doomed"});
    ASSERT_NE(screen.GetMessageBox(), nullptr);
    EXPECT_TRUE(screen.GetMessageBox()->IsActive());
    EXPECT_EQ(screen.modal, 1);
    EXPECT_TRUE(Disabled(screen.cancelId));
    EXPECT_TRUE(ParentCodes().empty());
    // The screen removes no file of its own accord: the saves before stay.
    EXPECT_TRUE(platform::PathExists(older));
    EXPECT_TRUE(platform::PathExists(StatePathOf(older)));
    ClickWidget(screen.GetMessageBox()->buttonIds[0]);
    Frames(2);
    EXPECT_FALSE(screen.GetMessageBox()->IsActive());
    EXPECT_EQ(ParentCodes(), std::vector<int32_t>{GAMEMESSAGE_CLOSE});
    EXPECT_TRUE(input_.IsTextEntryOn());
    // Only "older" is listed: the failed attempt adds no entry, and dismissing the message starts
    // no second save.
    EXPECT_EQ(screen.GetEntries().size(), 1u);
    EXPECT_EQ(host_.savedNames.size(), 1u);
}

TEST_F(CSaveGameInterfaceTest, DeleteRemovesTheSaveOfTheTypedNameClearingTheStateManagerOnlyForItsCompanion) {
    struct Case {
        const char* what;
        const char* typed;
        // -1: no question is asked.
        int32_t removed;
    };
    const Case cases[] = {
        {"the save whose companion the manager holds", "first", 0},
        {"another save", "second", 1},
        {"a name no save carries", "nobody", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        const std::string paths[] = {WriteSave(10, "first"), WriteSave(20, "second")};
        clOBJECTSTATEMGR& states = GetObjectStateManager();
        states.Clear();
        states.MakeStatePath(paths[0]);
        Open();
        Type(c.typed);
        screen.Update();
        Press(screen.deleteId);
        if (c.removed < 0) {
            // The screen is shared by all cases, so a box made for an earlier one may still exist;
            // what matters is that it is not active.
            EXPECT_TRUE(screen.GetDeleteBox() == nullptr || !screen.GetDeleteBox()->IsActive());
            EXPECT_TRUE(screen.deletePath.empty());
            EXPECT_EQ(screen.modal, 0);
        } else {
            ASSERT_NE(screen.GetDeleteBox(), nullptr);
            ASSERT_TRUE(screen.GetDeleteBox()->IsActive());
            EXPECT_EQ(screen.deletePath, paths[c.removed]);
            EXPECT_EQ(screen.modal, 1);
            ClickWidget(screen.GetDeleteBox()->acceptId);
            Frames(2);
            EXPECT_FALSE(screen.GetDeleteBox()->IsActive());
            EXPECT_EQ(screen.modal, 0);
            // The typed name went with the save.
            EXPECT_STREQ(input_.GetText(), "");
        }
        // A save and its companion go together. With removed at 1, k = 0 must still exist and k =
        // 1 be gone; with -1 both stay, because k is never -1.
        for (int32_t k = 0; k < 2; ++k) {
            EXPECT_EQ(platform::PathExists(paths[k]), k != c.removed) << k;
            EXPECT_EQ(platform::PathExists(StatePathOf(paths[k])), k != c.removed) << k;
        }
        // Deleting "second" leaves the manager's path alone; only removing the save it belongs to
        // empties it.
        EXPECT_EQ(states.GetPath(), c.removed == 0 ? std::string() : StatePathOf(paths[0]));
        EXPECT_EQ(screen.GetEntries().size(), c.removed < 0 ? 2u : 1u);
        EXPECT_TRUE(host_.savedNames.empty());
        screen.Deactivate();
    }
}

TEST_F(CSaveGameInterfaceTest, InANetworkGameEachAttemptTellsTheOtherMachinesOnce) {
    CountingSession session;
    frontEndServices_->session = &session;
    WriteSave(10, "taken");
    Open();
    // A taken name: the question opens, the packet goes once, and Enter
    // while it is up sends no other.
    Type("taken");
    Press(screen.acceptId);
    EXPECT_EQ(session.savePackets, 1);
    Press(screen.acceptId);
    EXPECT_EQ(session.savePackets, 1);
    ASSERT_NE(screen.GetOverwriteBox(), nullptr);
    ClickWidget(screen.GetOverwriteBox()->cancelId);
    Frames(2);
    // A failed attempt started with Enter keeps the typing off for frames.
    host_.saveSucceeds = false;
    input_.BeginTextEntry();
    Type("doomed");
    Enter();
    Frames(5);
    // One packet is for "taken", sent before the question was answered and not taken back by
    // Cancel, and one for "doomed", which goes out although the save fails. The frames after that
    // failure add none.
    EXPECT_EQ(session.savePackets, 2);
    EXPECT_EQ(host_.savedNames.size(), 1u);
}

TEST_F(CSaveGameInterfaceTest, AClickOnTheNameBoxPostsNothing) {
    Open();
    // Opening asked the input manager to switch the typing on again.
    const std::vector<sGameMessage> toInput = Take(ADDRESS_INPUT_MANAGER, 0);
    ASSERT_EQ(toInput.size(), 1u);
    EXPECT_EQ(toInput[0].code, GAMEMESSAGE_TEXT_ENTERED);
    const auto* box = dynamic_cast<const cInterfaceEditBox*>(Manager().GetObject(screen.editBoxId));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->HasFocus());
    // The box already has the focus, so the click has nothing to change. The count covers the
    // whole queue, so a message posted to any address fails the test.
    ClickWidget(screen.editBoxId);
    // Nothing is left in the queue for an address nobody drains.
    EXPECT_EQ(queue_.GetCount(), 0);
    screen.Update();
    EXPECT_EQ(queue_.GetCount(), 0);
}

}  // namespace

/*
 * Exercises the dialog in which a typed line names the level to load. Characters pass through the
 * input manager into the edit box, and Enter posts an accept that the dialog handles one Update
 * later. The outcome is a level load for the game, a close to both the game and the owner, both of
 * these, or nothing. The parser is also tested alone, and the last test covers the text limit,
 * cancel and leaving text mode.
 */
#include "screens/frontend/CLevelSelectInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "tests/screens/FrontEndTest.h"
#include "tests/support/LogCapture.h"
#include "ui/cInterfaceEditBox.h"

namespace {

using screentest::FrontEndTest;

class CLevelSelectInterfaceTest : public FrontEndTest {
protected:
    // Types the line and presses Enter, then lets the dialog see it.
    void Enter(CLevelSelectInterface& dialog, const std::string& line) {
        // Plain char may be signed, so each character is handed over as an unsigned byte.
        for (char c : line) input_.OnChar(static_cast<uint8_t>(c));
        input_.OnChar('\r');
        dialog.Update();  // the text reaches the box; Enter posts the accept
        dialog.Update();  // the accept is handled
    }
};

TEST_F(CLevelSelectInterfaceTest, TheTypedLineDecidesTheLevelLoadAndTheCloses) {
    struct Case {
        std::string line;
        bool loads;
        // For "rand 6 5" p1 is 3 and p2 to p6 are the five parsed numbers: 6 and 5 as typed, then
        // 6, 1, 1 for those left out.
        std::vector<int32_t> params;  // p1 to p6 of the level load
        bool closes;
        bool sizeError;
        bool tooLarge = false;
    };
    // Names are case-sensitive: "Tut" loads nothing but still closes the dialog. An empty line
    // neither loads nor closes.
    const Case cases[] = {
        {"rand 6 5", true, {3, 6, 5, 6, 1, 1}, false, false},
        // The generator makes at most 6 x 6.
        {"rand 8 10", false, {}, true, false, true},
        {"rand 6 7", false, {}, true, false, true},
        {"rand 2 10", false, {}, true, true},
        {"tut", true, {31, 6, 1, 0, 0, 0}, true, false},
        {"tut 0 0 0 0", true, {31, -2, 0, 0, 0, 0}, true, false},
        {"Tut", false, {}, true, false},
        {"", false, {}, false, false},
        // A bare "rand" goes to the game object, which refuses the size.
        {"rand", true, {3, 6, 1, 0, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        // The log is captured anew for each line, so a message from an earlier case cannot satisfy
        // this one.
        testsupport::LogCapture log;
        CLevelSelectInterface dialog;
        dialog.SetOwner(ADDRESS_MAIN_MENU, -1);
        Enter(dialog, c.line);
        const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
        const std::vector<sGameMessage> menu = Take(ADDRESS_MAIN_MENU, -1);
        size_t closesToGame = 0;
        // Points into the game vector, which must stay unchanged while it is used.
        const sGameMessage* load = nullptr;
        for (const sGameMessage& message : game) {
            if (message.code == GAMEMESSAGE_CLOSE) ++closesToGame;
            if (message.code == GAMEMESSAGE_LEVEL_LOAD) load = &message;
            EXPECT_EQ(message.senderType, ADDRESS_DEVELOPER_WINDOW) << c.line;
        }
        EXPECT_EQ(load != nullptr, c.loads) << c.line;
        if (load != nullptr) {
            EXPECT_EQ(std::vector<int32_t>({load->p1, load->p2, load->p3, load->p4, load->p5, load->p6}), c.params)
                << c.line;
            // The load comes before the close.
            EXPECT_EQ(game.front().code, GAMEMESSAGE_LEVEL_LOAD) << c.line;
        }
        // The close goes to both addresses or to neither.
        EXPECT_EQ(closesToGame, c.closes ? 1u : 0u) << c.line;
        EXPECT_EQ(menu.size(), c.closes ? 1u : 0u) << c.line;
        // "rand 2 10" breaks both limits, and only the message about the lower one is expected.
        EXPECT_EQ(log.Contains("LEVEL LOAD failed: random dungeon must be at least 3 x 3 now!\n"), c.sizeError)
            << c.line;
        EXPECT_EQ(log.Contains("LEVEL LOAD failed: random dungeon must be at most 6 x 6!\n"), c.tooLarge) << c.line;
        // A random dungeon leaves the dialog taking text for the next line.
        if (c.line == "rand 6 5") {
            EXPECT_TRUE(input_.IsTextEntryOn());
        }
    }
}

TEST_F(CLevelSelectInterfaceTest, TheLineIsReadLikeANameAndFiveWholeNumbers) {
    struct Case {
        std::string line;
        std::string name;
        int32_t count;
        std::vector<int32_t> numbers;
    };
    // The count includes the name, so "rand 8 10" gives 3. Reading stops at the first field that
    // is no number: "tut 7 x 9" keeps 7 and never reaches 9. A number too large for 32 bits stops
    // it in the same way, and a sixth number is ignored. A name of 400 letters is cut to 255, but
    // its rest is skipped, so the 3 after it is still read.
    const Case cases[] = {
        {"rand 8 10", "rand", 3, {8, 10, 6, 1, 1}},
        {"  tut\t1 +2 -3 4 5 6", "tut", 6, {1, 2, -3, 4, 5}},
        {"tut 7 x 9", "tut", 2, {7, 6, 6, 1, 1}},
        {"tut 99999999999 1", "tut", 1, {6, 6, 6, 1, 1}},
        {"", "", 0, {6, 6, 6, 1, 1}},
        {std::string(400, 'a') + " 3", std::string(255, 'a'), 2, {3, 6, 6, 1, 1}},
    };
    for (const Case& c : cases) {
        const CLevelSelectInterface::sTypedLine typed = CLevelSelectInterface::ReadTypedLine(c.line);
        EXPECT_EQ(std::string(typed.name.data()), c.name) << c.line.substr(0, 20);
        EXPECT_EQ(typed.count, c.count) << c.line.substr(0, 20);
        EXPECT_EQ(std::vector<int32_t>(typed.numbers.begin(), typed.numbers.end()), c.numbers) << c.line.substr(0, 20);
    }
}

TEST_F(CLevelSelectInterfaceTest, TheTypedLineIsBoundedAndCancelClosesToBothOwners) {
    CLevelSelectInterface dialog;
    // Construction alone switches the input to text; no Activate is called.
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    // 600 characters are more than the box may hold, provided MAX_TEXT_LENGTH stays below that
    // number.
    for (int i = 0; i < 600; ++i) input_.OnChar('z');
    dialog.Update();
    const auto* box = dynamic_cast<const cInterfaceEditBox*>(Manager().GetObject(dialog.GetEditBoxId()));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetText(), nullptr);
    EXPECT_EQ(std::string(box->GetText()).size(), static_cast<size_t>(cInputManager::MAX_TEXT_LENGTH));

    // Set to a value other than 0 so that the reset by cancel can be seen.
    state_.state.gameStartKind = 1;
    ClickWidget(dialog.GetCancelButtonId());
    dialog.Update();
    EXPECT_EQ(Take(ADDRESS_GAME, 0).size(), 1u);
    EXPECT_EQ(Take(ADDRESS_MAIN_MENU, -1).size(), 1u);
    EXPECT_EQ(state_.state.gameStartKind, 0);
    // Cancel only posts its closes; text entry stays on until Deactivate.
    EXPECT_TRUE(input_.IsTextEntryOn());
    const int32_t saved = INPUTMODE_TEXT;
    dialog.Deactivate();
    // This demands only that text mode is left, not which mode follows it.
    EXPECT_NE(input_.GetInputMode(), saved);
    EXPECT_EQ(WidgetCount(), 0);
}

}  // namespace

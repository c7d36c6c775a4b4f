// The level-up screen reached through the game object's frames on a fixture
// level: an experience award opens it over play, the pointer chooses the
// class, the ability and the new spells on its pop-ups through the window's
// input, the character takes the level the game master answers, and combat
// closes the screen without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CAbilityPopInterface.h"
#include "screens/frontend/CClassPopInterface.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/frontend/CNewSpellsInterface.h"
#include "screens/frontend/CSpellsPopInterface.h"
#include "tests/game/ProgramGameFixture.h"

namespace {

using testsupport::Line;

constexpr int LEFT = 0;
// Button rows of the class pop-up by class, and of the ability pop-up.
constexpr int32_t CLASS_Y[8] = {107, 143, 179, 216, 253, 289, 325, 361};
constexpr int32_t ABILITY_Y[6] = {107, 153, 199, 246, 293, 339};

// Each test runs in the same order: Prepare leaves a character one experience point short and
// awards that point, the frames it runs open the screen, the Choose helpers click rows of the
// pop-ups, and PressOk returns the messages posted meanwhile so that they can be compared with
// expected lines.
class LevelUpEndToEndTest : public testsupport::ProgramGameFixture {
protected:
    CLevelUpInterface& Screen() { return *game.GetLevelUpScreen(); }
    CPlayerCharacter& Member(int slot) {
        // The result of Find is dereferenced unchecked, so the slot must hold a living entry of
        // the party.
        return *Find<CPlayerCharacter>(game.GetGameMaster()->GetParty().GetMember(slot));
    }
    // A click through the window's input; the messages the frames posted.
    std::vector<std::string> ClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        // The log opens after the pointer has moved, so it holds only what the press, the release
        // and the frames after them post.
        testsupport::MessageLog log(queue);
        window.InjectEvent(platform::InputEvent::Button(LEFT, true));
        Frame();
        // Press and release are injected in separate frames, so the interface sees the button held
        // for one frame before it goes up. The two further frames give follow-up messages time to
        // be posted and logged.
        window.InjectEvent(platform::InputEvent::Button(LEFT, false));
        Frame();
        Frame();
        Frame();
        return log.Lines();
    }
    // The number indexes CLASS_Y, so it must be 0 to 7. Class 3, for example, is clicked at x 252
    // + 86 = 338 and y 216 + 13 = 229.
    std::vector<std::string> ChooseClass(int32_t classNumber) { return ClickAt(252 + 86, CLASS_Y[classNumber] + 13); }
    std::vector<std::string> ChooseAbility(int32_t ability) { return ClickAt(252 + 86, ABILITY_Y[ability] + 13); }
    std::vector<std::string> PressOk() { return ClickAt(325 + 83, 509 + 33); }
    // Sets the character's classes and experience, then awards what brings
    // it to the experience given.
    void Prepare(CPlayerCharacter& pc, std::vector<std::pair<int, int>> classes, uint32_t experience) {
        // The classes are replaced, not added to: the count and all levels go to zero first, then
        // the list's order becomes the class order.
        pc.classCount = 0;
        pc.classLevel.fill(0);
        for (auto [classNumber, level] : classes) {
            pc.classOrder[pc.classCount++] = static_cast<uint8_t>(classNumber);
            pc.classLevel[static_cast<size_t>(classNumber)] = static_cast<uint8_t>(level);
        }
        // One point short of the target, so the award of 1 lands on it exactly: for 6000 the
        // character holds 5999 first. The value is unsigned, so the target must be at least 1.
        pc.experience = experience - 1;
        queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(pc.id),
                          GAMEMESSAGE_AWARD_EXPERIENCE, 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
        // The award is only queued above; these frames deliver it and let the screen open.
        for (int frame = 0; frame < 3; ++frame) Frame();
    }
    static bool Posted(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static int CountCode(const std::vector<std::string>& lines, int32_t code, int32_t recipientType) {
        // The closing colon keeps recipient 2 from also matching 21, and rfind from position 0
        // accepts the prefix only at the start of a line.
        const std::string prefix = std::to_string(code) + " 21:-1 -> " + std::to_string(recipientType) + ":";
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(LevelUpEndToEndTest, LevelFourAsksForTheClassThenTheAbilityAndTheCharacterTakesIt) {
    CPlayerCharacter& pc = Member(1);
    // Copied before the level is taken, since pc is a reference whose score changes later in the
    // test.
    const uint8_t strength = pc.abilityScore[0];
    Prepare(pc, {{0, 3}}, 6000);
    ASSERT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Screen().GetCharacter(), &pc);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    ASSERT_TRUE(Screen().GetClassPopup()->IsActive());
    // OK waits for a choice.
    EXPECT_TRUE(PressOk().empty() || CountCode(PressOk(), GAMEMESSAGE_ACCEPT, 21) == 0);
    ChooseClass(0);
    EXPECT_EQ(Screen().GetClassPopup()->chosenClass, 0);
    PressOk();
    ASSERT_NE(Screen().GetAbilityPopup(), nullptr);
    ASSERT_TRUE(Screen().GetAbilityPopup()->IsActive());
    ChooseAbility(0);
    // The ability pop-up's OK is the press that posts, carrying class 0 and ability 0 together.
    const std::vector<std::string> posted = PressOk();
    EXPECT_TRUE(Posted(posted, Line(GAMEMESSAGE_LEVEL_UP_CLASS, 21, -1, 2, static_cast<int32_t>(pc.id), {0, 0}, false)))
        << ::testing::PrintToString(posted);
    EXPECT_FALSE(Screen().IsOpen());
    // The screen closes on posting, before the level is taken; these frames carry the request and
    // its answer through the queue.
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_EQ(pc.classLevel[0], 4);
    EXPECT_EQ(pc.abilityScore[0], strength + 1);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

TEST_F(LevelUpEndToEndTest, LevelFiveAsksForTheClassOnly) {
    CPlayerCharacter& pc = Member(0);
    Prepare(pc, {{0, 4}}, 10000);
    ASSERT_TRUE(Screen().IsOpen());
    // Both fanfares of the demo folder are loaded, one of them heard.
    EXPECT_NE(Screen().fanfares[0], -1);
    EXPECT_NE(Screen().fanfares[1], -1);
    ChooseClass(0);
    const std::vector<std::string> posted = PressOk();
    // The second value is -1 because this level asks for no ability, so the class pop-up's OK
    // posts at once.
    EXPECT_TRUE(Posted(posted, Line(GAMEMESSAGE_LEVEL_UP_CLASS, 21, -1, 2, static_cast<int32_t>(pc.id), {0, -1}, false)))
        << ::testing::PrintToString(posted);
    EXPECT_FALSE(Screen().IsOpen());
}

TEST_F(LevelUpEndToEndTest, TheFirstClassThreeLevelPostsTheClassThenTwoSpellsThenTheLevelZeroSpells) {
    CPlayerCharacter& pc = Member(0);
    // The character has one level of class 0 and picks class 3, which it does not have yet, so its
    // first level there brings the spell step.
    Prepare(pc, {{0, 1}}, 1000);
    ASSERT_TRUE(Screen().IsOpen());
    ChooseClass(3);
    PressOk();
    CNewSpellsInterface* step = Screen().GetNewSpells();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->IsActive());
    CSpellsPopInterface* list = step->GetPopup();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->spellLevel, 1);
    EXPECT_EQ(list->requiredCount, 2);
    // A third line is needed so that the third press below has something to be refused on.
    ASSERT_GE(list->lineCount, 3);
    // Three presses select two lines; the third cannot be selected.
    for (int i = 0; i < 3; ++i) {
        // Positions come from the live button objects, so the clicks follow the list's layout; 4
        // units in from the corner lands on the line.
        const cInterfaceObject* line =
            system.interfaceManager->GetObject(list->lines[static_cast<size_t>(i)].button);
        ASSERT_NE(line, nullptr);
        ClickAt(line->GetX() + 4, line->GetY() + 4);
    }
    EXPECT_EQ(list->selectedCount, 2);
    // The chosen spells are read before OK, because that press closes the screen and the expected
    // message is built from them.
    const int32_t first = list->lines[0].spell;
    const int32_t second = list->lines[1].spell;
    const std::vector<std::string> posted = PressOk();
    const int32_t id = static_cast<int32_t>(pc.id);
    EXPECT_TRUE(Posted(posted, Line(GAMEMESSAGE_LEVEL_UP_CLASS, 21, -1, 2, id, {3, -1}, false)));
    EXPECT_TRUE(Posted(posted, Line(GAMEMESSAGE_LEVEL_UP_CHOICES, 21, -1, 2, id, {first, second, -1, -1, -1, -1},
                                    false)))
        << ::testing::PrintToString(posted);
    EXPECT_TRUE(Posted(posted, Line(GAMEMESSAGE_LEVEL_UP_CHOICES, 21, -1, 2, id, {0, 1, 2, 3, 4, -1}, false)));
    // Posted would still pass if a message were repeated, so the counts pin one class message and
    // two of choices, the chosen spells and the level-zero ones.
    EXPECT_EQ(CountCode(posted, GAMEMESSAGE_LEVEL_UP_CLASS, 2), 1);
    EXPECT_EQ(CountCode(posted, GAMEMESSAGE_LEVEL_UP_CHOICES, 2), 2);
    EXPECT_FALSE(Screen().IsOpen());
}

TEST_F(LevelUpEndToEndTest, CombatClosesTheScreenSilentlyAndTheLevelIsOfferedAgainAfter) {
    CPlayerCharacter& pc = Member(2);
    Prepare(pc, {{5, 1}}, 1000);
    ASSERT_TRUE(Screen().IsOpen());
    ChooseClass(5);
    // Opened after the class is chosen, so the log covers just the frame in which combat closes
    // the screen.
    testsupport::MessageLog log(queue);
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    Frame();
    EXPECT_FALSE(Screen().IsOpen());
    // The flag survives the closing, and the screen opens again below without a second award.
    EXPECT_EQ(pc.canLevelUp, 1);
    EXPECT_EQ(CountCode(log.Lines(), GAMEMESSAGE_LEVEL_UP_CLASS, 2), 0);
    GetGameState()->combatState = COMBAT_STATE_NONE;
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Screen().GetCharacter(), &pc);
    // The reopened screen starts without a choice: the earlier click on class 5 is not kept.
    EXPECT_EQ(Screen().GetClassPopup()->chosenClass, -1);
}

}  // namespace

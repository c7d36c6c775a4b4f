/*
 * Walks character creation from the race page to the saved roster file by pressing its buttons,
 * and checks the record, the pages and the character that result. The pages are numbered 0 race, 1
 * class, 2 alignment, 3 scores, 4 spells, 5 figures and 6 name, with the review after them. A test
 * has to go forward through them in order, because Next opens only when the page shown is
 * complete. What was chosen is read from GetChoices() after Next. The last tests save characters
 * and compare the roster folder, including saves that fail.
 */
#include "screens/frontend/CCharacterCreationInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "platform/fs/FileSystem.h"
#include "rules/CharacterFile.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "rules/CPlayerCharacter.h"
#include "rules/SpellTables.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CChoiceSheet.h"
#include "screens/frontend/CEquipSpellsSheet.h"
#include "screens/frontend/CMiniSheet.h"
#include "screens/frontend/CNameSheet.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CStatsSheet.h"
#include "screens/frontend/RosterFiles.h"
#include "screens/frontend/ScreenWidgets.h"
#include "tests/screens/RosterFixture.h"
#include "tests/support/LogCapture.h"
#include "things/cActorList.h"
#include "tools/forge/ForgeFile.h"
#include "ui/cInterfaceObject.h"

namespace {

using screentest::RosterFixture;

// Opens the creation screen through the roster's own button, so the roster's entries, selection
// and suspended state are real and can be checked after a save.
class CharacterCreationTest : public RosterFixture {
protected:
    void SetUp() override {
        RosterFixture::SetUp();
        OpenRoster();
        Press(roster_->GetGroupButton(CRoster::NEW));
        creation_ = roster_->GetCreation();
        // A fatal failure in SetUp keeps the test body from running, so the tests use creation_
        // without a null check.
        ASSERT_NE(creation_, nullptr);
    }
    // The cast result is dereferenced unchecked, so page must be 0, 1 or 2, the pages that are
    // choice sheets.
    CChoiceSheet& Choices(int32_t page) { return *dynamic_cast<CChoiceSheet*>(creation_->GetPage(page)); }
    CStatsSheet& Stats() { return *dynamic_cast<CStatsSheet*>(creation_->GetPage(3)); }
    // Picks the choice on the current choice page and presses Next.
    void Pick(int32_t choice) {
        // The page is looked up anew on each call, so successive calls move forward: Pick(0),
        // Pick(3), Pick(4) from the race page means race 0, class 3, alignment 4.
        Press(Choices(creation_->GetCurrentPage()).GetChoiceButton(choice));
        PressNext();
    }
    // Raises the rows from the top until nothing is left. With six scores of 8 and 25 points, row
    // 0 goes to 18 for 16 points, row 1 to 15 for 8, and row 2 takes the last point. The cost test
    // moves on to the next row when a step is too dear; without it the loop could keep pressing a
    // button that buys nothing.
    void SpendAllPoints() {
        CStatsSheet& stats = Stats();
        for (size_t row = 0; row < 6; ++row) {
            while (stats.GetPointsLeft() > 0 && stats.GetRows()[row].score < CStatsSheet::MAX_SCORE &&
                   CStatsSheet::CostOf(stats.GetRows()[row].score + 1) <= stats.GetPointsLeft()) {
                Press(stats.GetRows()[row].plusButton);
            }
        }
    }
    bool TabEnabled(int32_t page) { return !IsButtonDisabled(creation_->GetTab(page)); }

    // Borrowed from the roster. After a successful save GetCreation() returns null, and this
    // pointer must not be used again.
    CCharacterCreationInterface* creation_ = nullptr;
};

TEST_F(CharacterCreationTest, APageShownAgainShowsTheRecordedChoiceAndLeavingWithoutNextKeepsTheRecord) {
    Pick(2);
    ASSERT_EQ(creation_->GetCurrentPage(), 1);
    // Next stays closed while nothing is selected, which is why Pick selects before it presses
    // Next.
    EXPECT_TRUE(IsButtonDisabled(Choices(1).GetNextButton()));
    // Choose a class but go back with Previous: the record keeps no class.
    Press(Choices(1).GetChoiceButton(4));
    Press(creation_->GetPreviousButton());
    ASSERT_EQ(creation_->GetCurrentPage(), 0);
    // -1 means no choice, since 0 is a valid race, class and alignment.
    EXPECT_EQ(creation_->GetChoices().characterClass, -1);
    EXPECT_EQ(Choices(0).GetSelected(), 2);
    EXPECT_FALSE(IsButtonDisabled(Choices(0).GetNextButton()));
    // Back on page 0 the tab of page 1 is off, so the way forward is Next alone.
    EXPECT_FALSE(TabEnabled(1));
    // Next without a new click keeps the race.
    PressNext();
    EXPECT_EQ(creation_->GetChoices().race, 2);
    // The page takes its selection from the record, so the class 4 clicked before Previous does
    // not come back.
    EXPECT_EQ(Choices(1).GetSelected(), -1);
}

TEST_F(CharacterCreationTest, ARaceChangeClearsEveryLaterChoice) {
    Pick(0);
    Pick(3);
    Pick(4);
    SpendAllPoints();
    // Puts the spent scores in the record, so the reset checked below starts from 0 points left
    // rather than from an untouched record.
    PressNext();
    // Back to the race tab, another race.
    Press(creation_->GetTab(0));
    ASSERT_EQ(creation_->GetCurrentPage(), 0);
    Pick(1);
    const sCreationChoices& record = creation_->GetChoices();
    EXPECT_EQ(record.race, 1);
    EXPECT_EQ(record.characterClass, -1);
    EXPECT_EQ(record.alignment, -1);
    // The score preset by class 3 has to go as well: without a class the record holds six scores
    // of 8 and the full 25 points.
    EXPECT_EQ(record.abilityPoints, 25);
    EXPECT_EQ(record.abilities, (std::array<int32_t, 6>{8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(record.spells, (std::array<int32_t, 2>{-1, -1}));
    // The summary holds the race alone: its heading and its name.
    const auto& summary = creation_->GetSummary();
    // Slots that show nothing hold -1, so counting the others gives the number of widgets shown.
    EXPECT_EQ(std::count_if(summary.begin(), summary.end(), [](int32_t id) { return id != -1; }), 2);
}

TEST_F(CharacterCreationTest, EveryChoiceDescribesItselfWithItsRulesTablesText) {
    // The race, class and alignment pages show the texts of the rules'
    // tables, the ones the character sheet and the level-up show too.
    const auto expectTexts = [this](int32_t page, auto record) {
        // The table lookup is passed in as a function, so one check serves all three pages;
        // entry.choice is the key in each table.
        for (const sChoiceEntry& entry : Choices(page).GetEntries()) {
            // A fatal failure leaves only the lambda, not the test, but that is enough to keep a
            // null record from being read in the next check.
            ASSERT_NE(record(entry.choice), nullptr) << page << " " << entry.choice;
            EXPECT_EQ(entry.descriptionText, static_cast<int32_t>(record(entry.choice)->description))
                << page << " " << entry.choice;
        }
        // An empty page would pass the loop above without comparing anything.
        EXPECT_FALSE(Choices(page).GetEntries().empty());
    };
    expectTexts(0, GetRaceRecord);
    Pick(0);
    expectTexts(1, GetClassRecord);
    Pick(0);
    expectTexts(2, GetAlignmentRecord);
}

TEST_F(CharacterCreationTest, Class4PresetsWisdom14With19PointsAndTheAlignmentTable) {
    Pick(0);
    Pick(4);
    // Every alignment is open to class 4.
    for (const sChoiceEntry& entry : Choices(2).GetEntries()) EXPECT_FALSE(entry.disabled) << entry.choice;
    Pick(4);
    ASSERT_EQ(creation_->GetCurrentPage(), 3);
    EXPECT_EQ(Stats().GetRows()[4].score, 14);
    // Raising Wisdom from 8 to 14 takes six steps of 1 point each, and the preset is paid from the
    // same 25 points: 25 - 6 = 19.
    EXPECT_EQ(Stats().GetPointsLeft(), 19);

    struct Case {
        int32_t characterClass;
        std::vector<int32_t> allowed;
    };
    // The rule is asked directly here, without the pages. All nine alignments are tried for each
    // class, so a forbidden one let through fails just as an allowed one refused does: class 7
    // must accept 2, 5 and 8 and refuse the other six.
    for (const Case& c : {Case{1, {0, 1, 3, 4, 6, 7}}, Case{6, {8}}, Case{7, {2, 5, 8}}, Case{0, {0, 1, 2, 3, 4, 5, 6, 7, 8}}}) {
        for (int32_t alignment = 0; alignment <= 8; ++alignment) {
            const bool allowed = std::find(c.allowed.begin(), c.allowed.end(), alignment) != c.allowed.end();
            EXPECT_EQ(CAlignmentSheet::IsAllowed(c.characterClass, alignment), allowed)
                << c.characterClass << " " << alignment;
        }
    }
}

TEST_F(CharacterCreationTest, TheSummaryShowsTheAbilitiesOnlyOnceEveryPointIsSpent) {
    // Reads the summary again on each call, so the same lambda can be used after every step.
    const auto shown = [&] {
        const auto& summary = creation_->GetSummary();
        return std::count_if(summary.begin(), summary.end(), [](int32_t id) { return id != -1; });
    };
    Pick(0);
    // Class 4 presets Wisdom 14 in the record, with 19 points still to
    // spend: the summary holds the race and the class, each a heading and
    // a name.
    Pick(4);
    ASSERT_EQ(creation_->GetChoices().abilityPoints, 19);
    EXPECT_EQ(shown(), 4);
    Pick(4);
    // The alignment adds a heading and a name, 4 + 2. The preset Wisdom is still left out, because
    // 19 points are unspent.
    EXPECT_EQ(shown(), 6);
    // Spent and accepted: the abilities' heading, six names and six scores.
    SpendAllPoints();
    PressNext();
    ASSERT_EQ(creation_->GetChoices().abilityPoints, 0);
    EXPECT_EQ(shown(), 6 + 13);
}

TEST_F(CharacterCreationTest, AnotherClassClearsTheSpellsAndScoresWhileTheSameClassKeepsThem) {
    Pick(0);
    Pick(3);
    Pick(4);
    SpendAllPoints();
    PressNext();
    // Copied, because the record goes on changing while the test runs.
    const std::array<int32_t, 6> spent = creation_->GetChoices().abilities;
    // Guards the later comparison: if the scores were still all 8, a reset could not be told from
    // scores that were kept.
    ASSERT_NE(spent, (std::array<int32_t, 6>{8, 8, 8, 8, 8, 8}));
    auto& spells = *dynamic_cast<CEquipSpellsSheet*>(creation_->GetPage(4));
    Press(spells.GetLines()[0].button);
    Press(spells.GetLines()[1].button);
    PressNext();
    ASSERT_EQ(creation_->GetCurrentPage(), CMiniSheet::PAGE);
    ASSERT_NE(creation_->GetChoices().spells[1], -1);

    // The same class again through its tab: the scores and spells stay.
    Press(creation_->GetTab(1));
    // Next without a click accepts the class that the page shows from the record, which is class 3
    // again.
    PressNext();
    EXPECT_EQ(creation_->GetChoices().characterClass, 3);
    EXPECT_EQ(creation_->GetChoices().abilities, spent);
    EXPECT_EQ(creation_->GetChoices().abilityPoints, 0);
    EXPECT_NE(creation_->GetChoices().spells[0], -1);
    EXPECT_EQ(creation_->GetChoices().alignment, 4);

    // Class 0: the spells go, the scores are 8 again with 25 points.
    Press(creation_->GetTab(1));
    Pick(0);
    const sCreationChoices& record = creation_->GetChoices();
    EXPECT_EQ(record.characterClass, 0);
    EXPECT_EQ(record.spells, (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ(record.abilities, (std::array<int32_t, 6>{8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(record.abilityPoints, 25);
    EXPECT_EQ(record.alignment, -1);
    // Class 0 chooses no spells, so the tab of the spell page is closed along with the spells
    // being cleared.
    EXPECT_FALSE(TabEnabled(4));
}

TEST_F(CharacterCreationTest, TheAlignmentPageDisablesWhatTheClassForbids) {
    struct Case {
        int32_t characterClass;
        std::vector<int32_t> enabled;
    };
    // The lists are compared in order, so each must follow the order of the page's entries: class
    // 7 is written 8, 5, 2 here, although as a set it equals the 2, 5, 8 of the rule check.
    for (const Case& c : {Case{6, {8}}, Case{7, {8, 5, 2}}, Case{1, {7, 6, 4, 3, 1, 0}}}) {
        SCOPED_TRACE(c.characterClass);
        // Back to the race page for each class, through its tab.
        if (creation_->GetCurrentPage() != 0) Press(creation_->GetTab(0));
        // The race does not matter to this rule; it is picked only to reach the class page.
        Pick(0);
        Pick(c.characterClass);
        ASSERT_EQ(creation_->GetCurrentPage(), 2);
        std::vector<int32_t> enabled;
        for (const sChoiceEntry& entry : Choices(2).GetEntries()) {
            // The entry's flag and the real button must agree, or a forbidden alignment would look
            // closed in the data and still take a press.
            EXPECT_EQ(entry.disabled, IsButtonDisabled(entry.buttonId)) << entry.choice;
            if (!entry.disabled) enabled.push_back(entry.choice);
        }
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(CharacterCreationTest, TheSpellPageIsSkippedBothWaysForEveryClassBut3) {
    Pick(0);
    Pick(0);
    Pick(4);
    SpendAllPoints();
    PressNext();
    // Next goes from page 3 straight to 5, and Previous below goes from 5 to 3. Both directions
    // need the skip, or going back would open a spell page for a class that picks none.
    EXPECT_EQ(creation_->GetCurrentPage(), 5);
    EXPECT_FALSE(TabEnabled(4));
    Press(creation_->GetPreviousButton());
    EXPECT_EQ(creation_->GetCurrentPage(), 3);
    EXPECT_FALSE(TabEnabled(4));
}

TEST_F(CharacterCreationTest, PointBuyCostsAndRefunds) {
    struct Case {
        int32_t score;
        int32_t cost;
    };
    // The cost of a score is the price of the step that reaches it from the score below. From 8 to
    // 18 that is six steps of 1, two of 2 and two of 3, 16 points in all.
    for (const Case& c : {Case{9, 1}, Case{14, 1}, Case{15, 2}, Case{16, 2}, Case{17, 3}, Case{18, 3}, Case{7, 1}}) {
        EXPECT_EQ(CStatsSheet::CostOf(c.score), c.cost) << c.score;
    }
    Pick(3);
    Pick(0);
    Pick(4);
    CStatsSheet& stats = Stats();
    EXPECT_TRUE(IsButtonDisabled(stats.GetNextButton()));
    // Race 3: Intelligence 8 - 2 = 6 goes down to a bought 5 (total 3).
    const sStatRow& intelligence = stats.GetRows()[3];
    while (!IsButtonDisabled(intelligence.minusButton)) Press(intelligence.minusButton);
    // The row's score is the bought value, before the race's -2 is applied.
    EXPECT_EQ(intelligence.score, 5);
    // The three steps from 8 down to 5 give back 1 point each: 25 + 3 = 28.
    EXPECT_EQ(stats.GetPointsLeft(), 28);
    // Strength up to 18 costs 6 + 4 + 6 from 8.
    const sStatRow& strength = stats.GetRows()[0];
    while (!IsButtonDisabled(strength.plusButton)) Press(strength.plusButton);
    EXPECT_EQ(strength.score, 18);
    EXPECT_EQ(stats.GetPointsLeft(), 28 - 16);
    // The description follows the last press: the text of the row whose button was pressed here,
    // the rules text after the rules button below.
    EXPECT_EQ(stats.GetDescriptionText(), 431);
    Press(strength.minusButton);
    // Minus gives back the price of the score being left, so 18 to 17 returns 3 and 15 points are
    // left.
    EXPECT_EQ(stats.GetPointsLeft(), 28 - 16 + 3);
    Press(stats.GetRulesButton());
    EXPECT_EQ(stats.GetDescriptionText(), 409);
    // Next only when every point is spent.
    const sStatRow& wisdom = stats.GetRows()[4];
    while (stats.GetPointsLeft() > 0 && !IsButtonDisabled(wisdom.plusButton)) Press(wisdom.plusButton);
    // Strength at 17 also needs 3 for its next step, so the 2 remaining points go to row 1.
    SpendAllPoints();
    EXPECT_EQ(stats.GetPointsLeft(), 0);
    EXPECT_FALSE(IsButtonDisabled(stats.GetNextButton()));
    Press(wisdom.minusButton);
    EXPECT_TRUE(IsButtonDisabled(stats.GetNextButton()));
}

TEST_F(CharacterCreationTest, Class3ChoosesTwoSpellsNeverSpell9AndKnowsSpells0To4AndThem) {
    Pick(1);
    Pick(3);
    Pick(4);
    // Class 3 presets row 5 to 14, as class 4 does with row 4.
    EXPECT_EQ(Stats().GetRows()[5].score, 14);
    SpendAllPoints();
    PressNext();
    ASSERT_EQ(creation_->GetCurrentPage(), 4);
    auto& spells = *dynamic_cast<CEquipSpellsSheet*>(creation_->GetPage(4));
    std::vector<int32_t> offered;
    for (const sSpellLine& line : spells.GetLines()) offered.push_back(line.spell);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 9), 0);
    // Sorted in a copy, because offered must keep the page's order: its first two entries name the
    // spells picked below.
    std::vector<int32_t> sorted = offered;
    std::sort(sorted.begin(), sorted.end());
    // Spells 0 to 4 are not offered, since a character of class 3 knows them anyway. Of 5 to 15
    // only 9 is missing, which leaves ten lines.
    EXPECT_EQ(sorted, (std::vector<int32_t>{5, 6, 7, 8, 10, 11, 12, 13, 14, 15}));
    // A third pick changes nothing; Next only with two.
    Press(spells.GetLines()[0].button);
    EXPECT_TRUE(IsButtonDisabled(spells.GetNextButton()));
    Press(spells.GetLines()[1].button);
    Press(spells.GetLines()[2].button);
    EXPECT_EQ(spells.GetSelectedCount(), 2);
    EXPECT_FALSE(spells.GetLines()[2].selected);
    EXPECT_FALSE(IsButtonDisabled(spells.GetNextButton()));
    PressNext();
    EXPECT_EQ(creation_->GetChoices().spells, (std::array<int32_t, 2>{offered[0], offered[1]}));
    // Back to the spell page: the two are shown chosen.
    Press(creation_->GetTab(4));
    EXPECT_EQ(spells.GetSelectedCount(), 2);
    EXPECT_TRUE(spells.GetLines()[0].selected);
    PressNext();
    auto& figures = *dynamic_cast<CMiniSheet*>(creation_->GetPage(5));
    // Race 1 with class 3: one row of two variants of figure 53.
    ASSERT_EQ(figures.GetCellCount(), 2);
    EXPECT_EQ(figures.GetCell(0).model, 53);
    // Variants count from 1, so cell 1 is variant 2, the value expected in textureVariant below.
    Press(figures.GetCell(1).hotSpot);
    PressNext();
    TypeName("Mira");
    PressNext();
    CPlayerCharacter* made = creation_->GetNewCharacter();
    ASSERT_NE(made, nullptr);
    // Only the first knownSpellCount entries are in use: the five fixed spells, then the two
    // chosen ones, 7 in all.
    std::vector<int32_t> known(made->knownSpells.begin(), made->knownSpells.begin() + made->knownSpellCount);
    EXPECT_EQ(known, (std::vector<int32_t>{0, 1, 2, 3, 4, offered[0], offered[1]}));
    EXPECT_EQ(made->name, "Mira");
    EXPECT_EQ(made->textureVariant, 2u);
    EXPECT_EQ(made->figureTypeId, 53);
    // The new character is also made the list's selection, which is what the review sheet shows.
    EXPECT_EQ(world_.GetActorList().GetSelectedId(), static_cast<int32_t>(made->id));
    // Review Previous destroys it and shows the name page again.
    const uint32_t id = made->id;
    // made points to a destroyed character after this press, so only the id copied before it may
    // be used.
    Press(creation_->GetReviewPrevious());
    EXPECT_EQ(world_.GetActorList().FindById(id), nullptr);
    EXPECT_EQ(creation_->GetCurrentPage(), 6);
    EXPECT_TRUE(TabEnabled(4));
    // The typed name is still in the text entry, so the name page can be accepted again without
    // typing.
    EXPECT_EQ(GetInputManager().GetText(), std::string("Mira"));
}

TEST_F(CharacterCreationTest, TheReviewShowsTheNewCharacterOnItsFullSheetAndHandsTheFrontEndBackAsItWas) {
    // Both modes are read before the review opens, so the later checks compare with what the front
    // end really had.
    const int32_t inputMode = input_.GetInputMode();
    const int32_t gameMode = GetGameState()->gameMode;
    ReachNamePage(0, 0, 8);
    TypeName("Tove");
    // Counted with the name page shown and the name typed, the same state that Previous returns
    // to, so any widget the sheet leaves behind shows as a difference.
    const int32_t namePageWidgets = WidgetCount();
    PressNext();
    ASSERT_EQ(creation_->GetCurrentPage(), CCharacterCreationInterface::REVIEW);
    const CPlayerCharacter* made = creation_->GetNewCharacter();
    ASSERT_NE(made, nullptr);
    const CCharacterSheetInterface* sheet = creation_->GetSheet();
    ASSERT_NE(sheet, nullptr);
    // The review is the full sheet of creation over the registry, showing
    // its selection: the new character. It stops no game.
    EXPECT_TRUE(sheet->IsActive());
    EXPECT_EQ(sheet->mode, CCharacterSheetInterface::MODE_REVIEW);
    EXPECT_EQ(sheet->things, &world_.GetActorList());
    EXPECT_EQ(sheet->GetShownId(), static_cast<int32_t>(made->id));
    EXPECT_EQ(input_.GetInputMode(), inputMode);
    EXPECT_EQ(GetGameState()->gameMode, gameMode);

    // Previous destroys the character; the name page accepted again builds
    // a new one from the same record, reviewed the same way.
    const uint32_t first = made->id;
    Press(creation_->GetReviewPrevious());
    EXPECT_EQ(creation_->GetSheet(), nullptr);
    EXPECT_EQ(world_.GetActorList().FindById(first), nullptr);
    EXPECT_EQ(creation_->GetNewCharacter(), nullptr);
    // The sheet went with every widget of its own, its tabs' among them.
    EXPECT_EQ(WidgetCount(), namePageWidgets);
    // Nothing is typed here: the name kept from the first visit is enough for Next.
    PressNext();
    ASSERT_EQ(creation_->GetCurrentPage(), CCharacterCreationInterface::REVIEW);
    made = creation_->GetNewCharacter();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Tove");
    ASSERT_NE(creation_->GetSheet(), nullptr);
    EXPECT_EQ(creation_->GetSheet()->GetShownId(), static_cast<int32_t>(made->id));

    // Saving closes the sheet: the roster gets the character back with the
    // menus' input and the front end's game mode.
    Press(creation_->GetReviewNext());
    // Lets the roster take the saved character and drop the creation screen. The character itself
    // stays in the world, so made can still be read below.
    Frames();
    EXPECT_EQ(roster_->GetCreation(), nullptr);
    EXPECT_EQ(roster_->GetSelected(), static_cast<int32_t>(made->id));
    EXPECT_EQ(input_.GetInputMode(), inputMode);
    EXPECT_EQ(GetGameState()->gameMode, gameMode);
}

// One walk to the figure page and the layout expected there. All cells of a row show one model in
// different variants, so a row's length is also its highest variant number. A set with a single
// row has secondRow 0 and secondModel -1, and its row stands at y 230 instead of 130.
struct ModelPageCase {
    int32_t race;
    int32_t characterClass;
    int32_t alignment;
    // Cells of the first and the second row, their models and y.
    int32_t firstRow;
    int32_t secondRow;
    int32_t firstModel;
    int32_t secondModel;
    int32_t firstY;
};

TEST_F(CharacterCreationTest, TheModelPageLaysOutEachFigureOfTheRaceAndClassInEveryVariant) {
    const ModelPageCase cases[] = {
        {1, 0, 8, 4, 0, 42, -1, 230},
        {0, 0, 8, 4, 4, 40, 44, 130},
        {0, 7, 2, 2, 0, 61, -1, 230},
    };
    for (const ModelPageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << c.race << " class " << c.characterClass);
        // Brings the screen back from the figure page for the second and third case; in the first
        // it is already on page 0.
        Press(creation_->GetTab(0));
        Pick(c.race);
        Pick(c.characterClass);
        Pick(c.alignment);
        SpendAllPoints();
        PressNext();
        ASSERT_EQ(creation_->GetCurrentPage(), CMiniSheet::PAGE);
        auto& figures = *dynamic_cast<CMiniSheet*>(creation_->GetPage(CMiniSheet::PAGE));
        ASSERT_EQ(figures.GetCellCount(), c.firstRow + c.secondRow);
        // The case before ended with a figure picked, so -1 here also shows that another race or
        // class drops that pick.
        EXPECT_EQ(figures.GetSelected(), -1);
        EXPECT_TRUE(IsButtonDisabled(figures.GetNextButton()));
        for (int32_t n = 0; n < figures.GetCellCount(); ++n) {
            const sMiniCell& cell = figures.GetCell(n);
            const bool second = n >= c.firstRow;
            // Columns start again at 0 in the second row: with rows of 4 and 4, cell 5 is column 1
            // and so variant 2.
            const int32_t column = second ? n - c.firstRow : n;
            const int32_t rowCells = second ? c.secondRow : c.firstRow;
            EXPECT_EQ(cell.row, second ? 1 : 0) << "cell " << n;
            EXPECT_EQ(cell.model, second ? c.secondModel : c.firstModel) << "cell " << n;
            EXPECT_EQ(cell.variant, column + 1) << "cell " << n;
            // A row is centred on x 400 with cells 100 wide: four cells start at 200, 300, 400 and
            // 500, two cells at 300 and 400.
            EXPECT_EQ(cell.viewport.x, static_cast<uint32_t>(400 - 50 * rowCells + 100 * column)) << "cell " << n;
            // The second row begins where the first ends, 130 + 160 = 290.
            EXPECT_EQ(cell.viewport.y, static_cast<uint32_t>(second ? 290 : c.firstY)) << "cell " << n;
            EXPECT_EQ(cell.viewport.width, 100u);
            EXPECT_EQ(cell.viewport.height, 160u);
            EXPECT_NE(world_.GetActorList().FindById(static_cast<uint32_t>(cell.thingId)), nullptr) << "cell " << n;
        }
        // The last cell picked, the name page and back: it is still picked.
        const int32_t last = figures.GetCellCount() - 1;
        Press(figures.GetCell(last).hotSpot);
        PressNext();
        ASSERT_EQ(creation_->GetCurrentPage(), CNameSheet::PAGE);
        // The last cell lies in the second row when there is one: the second case records model
        // 44, variant 4, the third model 61, variant 2.
        EXPECT_EQ(creation_->GetChoices().model, c.secondRow > 0 ? c.secondModel : c.firstModel);
        EXPECT_EQ(creation_->GetChoices().textureVariant, (c.secondRow > 0 ? c.secondRow : c.firstRow));
        Press(creation_->GetPreviousButton());
        ASSERT_EQ(creation_->GetCurrentPage(), CMiniSheet::PAGE);
        // The page finds the cell again from the recorded model and variant.
        EXPECT_EQ(figures.GetSelected(), last);
        EXPECT_FALSE(IsButtonDisabled(figures.GetNextButton()));
    }
}

TEST_F(CharacterCreationTest, EnterWithoutANameDoesNothingAndEnterWithOneOpensTheReviewOnce) {
    ReachNamePage(0, 0, 8);
    ASSERT_EQ(creation_->GetCurrentPage(), CNameSheet::PAGE);
    // Taken on the name page, so the difference at the end is what accepting the name added.
    const int32_t things = world_.GetActorList().GetCount();
    constexpr unsigned char ENTER = 13;
    input_.OnChar(ENTER);
    // Several frames are run so that a reaction that comes late would show as well.
    Frames(3);
    EXPECT_EQ(creation_->GetCurrentPage(), CNameSheet::PAGE);
    EXPECT_EQ(creation_->GetNewCharacter(), nullptr);
    // Enter ends the text entry even when the text is empty.
    EXPECT_FALSE(GetInputManager().IsTextEntryOn());
    // Text entry stays off: what is typed now is not taken.
    input_.OnChar('x');
    Frames();
    EXPECT_EQ(GetInputManager().GetText(), std::string());
    EXPECT_EQ(creation_->GetCurrentPage(), CNameSheet::PAGE);

    // Shown again, the page takes a name, and Enter accepts it once.
    Press(creation_->GetPreviousButton());
    // Leaving and coming back turns text entry on again, which the page needs before it can take a
    // name.
    PressNext();
    ASSERT_EQ(creation_->GetCurrentPage(), CNameSheet::PAGE);
    ASSERT_TRUE(GetInputManager().IsTextEntryOn());
    TypeName("Rue");
    input_.OnChar(ENTER);
    // More frames than one Enter needs, so that an Enter handled twice would build a second
    // character.
    Frames(4);
    ASSERT_EQ(creation_->GetCurrentPage(), CCharacterCreationInterface::REVIEW);
    const CPlayerCharacter* made = creation_->GetNewCharacter();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Rue");
    // One character built, not two.
    EXPECT_EQ(world_.GetActorList().GetCount(), things + 1);
}

TEST_F(CharacterCreationTest, HitPointsAreAtLeast1AndTheNameIsCutTo79) {
    Pick(0);
    Pick(3);
    Pick(4);
    // Constitution down to 3: modifier -4 against the hit die 4.
    CStatsSheet& stats = Stats();
    while (!IsButtonDisabled(stats.GetRows()[2].minusButton)) Press(stats.GetRows()[2].minusButton);
    // The preset 14 in row 5 leaves 19 points and the five steps down in Constitution return 5, so
    // 24 are spent: 16 take row 0 to 18 and 8 take row 1 to 15. Row 2 is never reached, and
    // Constitution stays at 3.
    SpendAllPoints();
    PressNext();
    auto& spells = *dynamic_cast<CEquipSpellsSheet*>(creation_->GetPage(4));
    // Two spells are needed before Next opens; which two does not matter here.
    Press(spells.GetLines()[3].button);
    Press(spells.GetLines()[4].button);
    PressNext();
    Press(dynamic_cast<CMiniSheet*>(creation_->GetPage(5))->GetCell(0).hotSpot);
    PressNext();
    const std::string longName(120, 'n');
    TypeName(longName);
    PressNext();
    CPlayerCharacter* made = creation_->GetNewCharacter();
    ASSERT_NE(made, nullptr);
    // The hit die 4 less 4 gives 1, not 0; the first feat of class 3 then
    // adds 3.
    ASSERT_TRUE(made->HasFeat(0x8000));
    // The floor of 1 is applied before the feat is added: 4 - 4 = 0, raised to 1, plus 3 is 4.
    // Adding the feat first would give 3.
    EXPECT_EQ(made->GetHitPoints(), 4);
    EXPECT_EQ(made->GetMaxHitPoints(false), 4);
    // An upper bound rather than an exact length, so the check also holds if the text entry stops
    // taking characters earlier.
    EXPECT_LE(creation_->GetChoices().name.size(), 79u);
    EXPECT_FALSE(creation_->GetChoices().name.empty());
}

TEST_F(CharacterCreationTest, ACharacterThatCannotBeWrittenIsNotAcceptedAndTheReviewStaysForAnotherTry) {
    ReviewNewCharacter(0, 0, 8, "Ash");
    ASSERT_EQ(creation_->GetCurrentPage(), CCharacterCreationInterface::REVIEW);
    const size_t entries = roster_->GetEntries().size();
    // A file where the roster folder belongs: the folder cannot be made.
    ASSERT_TRUE(forge::WriteTextFile("roster", "not a folder"));
    testsupport::LogCapture log;
    Press(creation_->GetReviewNext());
    Frames();
    EXPECT_TRUE(log.Contains("can't make the roster folder"));
    // Fatal on purpose: the next checks read creation_, which is valid only while the roster still
    // holds that same screen.
    ASSERT_EQ(roster_->GetCreation(), creation_);
    EXPECT_EQ(creation_->GetCurrentPage(), CCharacterCreationInterface::REVIEW);
    EXPECT_NE(creation_->GetSheet(), nullptr);
    EXPECT_TRUE(creation_->GetSavedFileName().empty());
    EXPECT_EQ(roster_->GetEntries().size(), entries);
    EXPECT_TRUE(roster_->IsSuspended());
    // The folder can be made now: the next press saves and is accepted.
    ASSERT_TRUE(platform::RemoveFile("roster"));
    Press(creation_->GetReviewNext());
    Frames();
    EXPECT_EQ(roster_->GetCreation(), nullptr);
    EXPECT_EQ(roster_->GetEntries().size(), entries + 1);
    // One file, so the failed try left nothing behind.
    EXPECT_EQ(ListRosterFiles().size(), 1u);
}

TEST_F(CharacterCreationTest, AWriteThatFailsLeavesNoFileBehindAndNeverTakesTheName) {
    CreateCharacter(0, 0, 4, "Kept");
    auto* made = dynamic_cast<CPlayerCharacter*>(
        world_.GetActorList().FindById(static_cast<uint32_t>(roster_->GetEntries().front().thingId)));
    ASSERT_NE(made, nullptr);
    const std::vector<std::string> before = ListRosterFiles();
    // The temporary file's name is taken by a folder: nothing can be
    // written, and the character's name is not given out.
    ASSERT_TRUE(platform::MakeDirectory("./roster/tq_0000000042.pc.part"));
    testsupport::LogCapture log;
    // The number becomes a name of ten digits, 42 giving tq_0000000042.pc, and the data goes first
    // to that name with .part added. A failed save returns an empty name.
    EXPECT_EQ(SaveNewRosterCharacter(*made, 42), "");
    EXPECT_TRUE(log.Contains("the character could not be written"));
    EXPECT_EQ(ListRosterFiles(), before);
    EXPECT_FALSE(platform::PathExists("./roster/tq_0000000042.pc"));
}

TEST_F(CharacterCreationTest, TwoSavesInOneSecondGetDistinctNamesAndNothingIsOverwritten) {
    CreateCharacter(0, 0, 4, "One");
    ASSERT_FALSE(roster_->GetEntries().empty());
    auto* first = dynamic_cast<CPlayerCharacter*>(
        world_.GetActorList().FindById(static_cast<uint32_t>(roster_->GetEntries().front().thingId)));
    ASSERT_NE(first, nullptr);
    // A name already taken makes the save count down by one until it finds a free one, so the
    // second call gets 3999999999. The number needs its unsigned suffix's type, as it is above the
    // largest signed 32-bit value.
    const std::string a = SaveNewRosterCharacter(*first, 4000000000u);
    const std::string b = SaveNewRosterCharacter(*first, 4000000000u);
    EXPECT_EQ(a, "tq_4000000000.pc");
    EXPECT_EQ(b, "tq_3999999999.pc");
    // The file saved by CreateCharacter and the two saved here.
    EXPECT_EQ(ListRosterFiles().size(), 3u);
    // Every saved file reads back as the character.
    for (const std::string& name : ListRosterFiles()) {
        cFileHandle file;
        ASSERT_EQ(file.Open(("./roster/" + name).c_str(), "rb"), 0);
        // Each file is read against a world of its own, apart from world_, which still holds the
        // first character. It is declared before read, so it outlives the character read with it.
        CWorld scratch;
        std::unique_ptr<CPlayerCharacter> read = ReadCharacterFile(file, scratch);
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(read->featBits, first->featBits);
        EXPECT_EQ(read->abilityScore, first->abilityScore);
    }
}

}  // namespace

// The text tabs' paging: a page of sixteen lines in two columns, the arrows
// shown only when the entries fill more than one page.
#include "screens/frontend/CTabSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "tests/screens/FrontEndTest.h"
#include "tools/forge/demo/DemoSheet.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"
#include "ui/cInterfaceString.h"

namespace {

// A text tab of a number of plain lines, each with a tooltip when one is
// given.
class LinesTab final : public CTabSheet {
public:
    LinesTab(int32_t addressId, int32_t count, std::string stem = "Line ", std::string tooltip = std::string())
        : CTabSheet(addressId), count_(count), stem_(std::move(stem)), tooltip_(std::move(tooltip)) {}
    void Activate() override { ActivateText(); }
    void BuildText() override {
        entries.clear();
        for (int32_t k = 0; k < count_; ++k) AddEntry(stem_ + std::to_string(k), tooltip_);
    }

private:
    int32_t count_;
    std::string stem_;
    std::string tooltip_;
};

// A text tab of the given entries.
class TextsTab final : public CTabSheet {
public:
    explicit TextsTab(std::vector<std::string> texts) : CTabSheet(1), texts_(std::move(texts)) {}
    void Activate() override { ActivateText(); }
    void BuildText() override {
        entries.clear();
        for (const std::string& text : texts_) AddEntry(text, std::string());
    }

private:
    std::vector<std::string> texts_;
};

class CTabSheetTest : public screentest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        ASSERT_TRUE(forge::WriteDemoSheet("."));
    }
    bool Visible(int32_t id) {
        const cInterfaceObject* widget = Manager().GetObject(id);
        return widget != nullptr && widget->IsVisible();
    }
    static int32_t LinesShown(const CTabSheet& tab) {
        int32_t shown = 0;
        for (const sTabLine& line : tab.GetLines()) shown += line.id != -1 ? 1 : 0;
        return shown;
    }
    void PressArrow(CTabSheet& tab, int32_t arrow) {
        queue_.PostMessage(ADDRESS_INTERFACE, arrow, ADDRESS_CHARACTER_SHEET, tab.GetAddressId(),
                           GAMEMESSAGE_LIST_PRESSED, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
        tab.Update();
    }
};

TEST_F(CTabSheetTest, TheArrowsShowFromSeventeenEntriesAndPageSixteenAtATime) {
    const struct {
        int32_t entries;
        bool arrows;
        int32_t secondPage;  // lines on the page after the first; -1 no such page
    } cases[] = {{3, false, -1}, {16, false, -1}, {17, true, 1}, {32, true, 16}, {33, true, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        LinesTab tab(2, c.entries);
        tab.Activate();
        EXPECT_EQ(Visible(tab.GetDownArrow()), c.arrows);
        EXPECT_EQ(Visible(tab.GetUpArrow()), c.arrows);
        EXPECT_EQ(LinesShown(tab), std::min(c.entries, CTabSheet::LINES_PER_PAGE));
        // The last line of the first column and the first of the second.
        EXPECT_EQ(tab.GetLines()[7].y, 202 + 7 * CTabSheet::LINE_HEIGHT);
        EXPECT_EQ(tab.GetLines()[8].x, 335 + CTabSheet::COLUMN_WIDTH);
        PressArrow(tab, tab.GetDownArrow());
        if (c.secondPage == -1) {
            EXPECT_EQ(tab.GetFirstEntry(), 0);
        } else {
            EXPECT_EQ(tab.GetFirstEntry(), CTabSheet::LINES_PER_PAGE);
            EXPECT_EQ(LinesShown(tab), c.secondPage);
            PressArrow(tab, tab.GetUpArrow());
            EXPECT_EQ(tab.GetFirstEntry(), 0);
        }
        tab.Deactivate();
    }
}

// Texts longer than the screens' buffers are cut once, to 1023
// characters, whatever their names and descriptions hold; a page of them
// still shows.
TEST_F(CTabSheetTest, LongTextsAndTooltipsAreCutToTheScreensBuffer) {
    const struct {
        size_t length;
        size_t kept;
    } cases[] = {{1022, 1023}, {1023, 1023}, {5000, 1023}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // The stem and the entry's number make the text one longer.
        LinesTab tab(3, 2, std::string(c.length, 'w'), std::string(c.length + 1, 't'));
        tab.Activate();
        ASSERT_EQ(tab.GetEntries().size(), 2u);
        for (const sTabEntry& entry : tab.GetEntries()) {
            EXPECT_EQ(entry.text.size(), c.kept);
            EXPECT_EQ(entry.tooltip.size(), c.kept);
        }
        EXPECT_NE(tab.GetLines()[0].id, -1);
        tab.Deactivate();
    }
}

// An entry that its line wraps onto three lines takes three places of the
// page, by its line feeds or by words too wide to share the column; what no
// longer fits the sixteen places waits for no page of its own.
TEST_F(CTabSheetTest, AnEntryWrappedOntoThreeLinesTakesThreePlaces) {
    const cFont* font = Manager().GetFont(1);
    ASSERT_NE(font, nullptr);
    ASSERT_GT(font->GetGlyphWidth('w'), 0);
    // A word wider than half the column and no wider than the column.
    const std::string word(static_cast<size_t>(CTabSheet::COLUMN_WIDTH / font->GetGlyphWidth('w')), 'w');
    ASSERT_GT(static_cast<int32_t>(word.size()) * font->GetGlyphWidth('w'), CTabSheet::COLUMN_WIDTH / 2);
    for (const std::string& wrapped : {std::string("one\ntwo\nthree"), word + " " + word + " " + word}) {
        SCOPED_TRACE(wrapped);
        std::vector<std::string> texts;
        for (int k = 0; k < 16; ++k) texts.push_back(k == 1 ? wrapped : "Entry " + std::to_string(k));
        TextsTab tab(texts);
        tab.Activate();
        const auto& lines = tab.GetLines();
        const auto textAt = [&](size_t slot) {
            const auto* line = dynamic_cast<const cInterfaceString*>(Manager().GetObject(lines[slot].id));
            return line != nullptr ? std::string(line->GetText()) : std::string();
        };
        EXPECT_EQ(textAt(0), "Entry 0");
        EXPECT_EQ(textAt(1), wrapped);
        EXPECT_EQ(lines[2].id, -1);
        EXPECT_EQ(lines[3].id, -1);
        EXPECT_EQ(textAt(4), "Entry 2");
        // The last place holds entry 13; entries 14 and 15 are not shown.
        EXPECT_EQ(textAt(15), "Entry 13");
        EXPECT_EQ(LinesShown(tab), 14);
        tab.Deactivate();
    }
}

// The skills' and spells' lines show their descriptions while the mouse is
// over them; the statistics' only while the right button is held.
TEST_F(CTabSheetTest, TheSkillsAndSpellsTabsShowADescriptionUnderTheMouse) {
    const struct {
        int32_t addressId;
        bool hover;
    } cases[] = {{2, true}, {3, true}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addressId);
        LinesTab tab(c.addressId, 2, "Line ", "What it does.");
        tab.Activate();
        cInterfaceObject* line = Manager().GetObject(tab.GetLines()[0].id);
        ASSERT_NE(line, nullptr);
        MoveMouse(line->GetX() + 5, line->GetY() + 5);
        Frame();
        EXPECT_EQ(line->IsTooltipShown(), c.hover);
        RightPress(line->GetX() + 5, line->GetY() + 5);
        Frame();
        EXPECT_TRUE(line->IsTooltipShown());
        RightRelease(line->GetX() + 5, line->GetY() + 5);
        Frame();
        EXPECT_EQ(line->IsTooltipShown(), c.hover);
        MoveMouse(10, 10);
        Frame();
        EXPECT_FALSE(line->IsTooltipShown());
        tab.Deactivate();
    }
}

}  // namespace

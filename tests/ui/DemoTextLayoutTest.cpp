// Every text of the demo (its string table and its conversations) laid out
// with the demo's fonts in the box each screen gives it: no line is drawn
// over another, and no text leaves its box. A text longer than its box is
// only allowed where the screen wraps it into a panel of lines or scrolls it.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/StringTable.h"
#include "platform/fs/File.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/Surfaces.h"
#include "tests/ui/InterfaceTest.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "ui/cInterfaceDialogBox.h"
#include "ui/cInterfaceScrollingDM.h"
#include "ui/cInterfaceString.h"

namespace {

namespace gfx = platform::gfx;

// The boxes of the screens, as the screens make them.
struct TextBox {
    const char* name;
    int32_t x;
    int32_t y;
    int32_t font;
    int32_t width;
    int32_t height;
    int32_t flags;
};
// The question of a confirmation box and the text of a message box.
constexpr TextBox INFORMATION_BOX = {"information box", 200, 257, 0, 400, 50, LAYOUT_CENTRED};
// A quest's title over its page in the quest log.
constexpr TextBox QUEST_TITLE_BOX = {"quest title", 360, 80, 0, 240, 18, LAYOUT_CENTRED};
// The quest log's entries, 364 wide from x 278.
constexpr TextBox QUEST_PAGE_BOX = {"quest page", 278, 0, 0, 364, 400, 0};

// The trade window's notice of a purchase refused, over the figure that was
// to pay.
constexpr TextBox TRADE_NOTICE_BOX = {"trade notice", 200, 300, 3, 400, 30, LAYOUT_CENTRED};
// Boxes that wrap a text of any length and scroll it or grow with it: the
// creation pages' help lines and the tooltips (at most 300 wide, their text
// 20 narrower).
constexpr TextBox CREATION_HELP_BOX = {"creation help", 275, 408, 0, 262, 400, 0};
constexpr TextBox TOOLTIP_BOX = {"tooltip", 0, 0, 3, 280, 400, 0};

// The texts the information boxes show: the questions before leaving, quitting,
// deleting a character, replacing a player's character and removing a
// player, the arbiter's leave, and the notices of a failed load or level
// change.
constexpr int32_t INFORMATION_TEXTS[] = {819, 1128, 975, 1032, 488, 1064, 1594, 1595, 1596};

// The conversation's boxes: a speaker's box stands at most at (450, 100),
// 250 wide; reply boxes stand 20 pixels apart from x 25, 400 wide, the
// lowest at y 490. Both are in font 1 and sized to their texts.
constexpr int32_t TALK_FONT = 1;
constexpr int32_t SPEAKER_BOX_X = 450;
constexpr int32_t SPEAKER_BOX_Y = 100;
constexpr int32_t SPEAKER_BOX_WIDTH = 250;
constexpr int32_t REPLY_BOX_X = 25;
constexpr int32_t REPLY_BOX_WIDTH = 400;
constexpr int32_t REPLY_SPACING = 20;
constexpr int32_t LOWEST_REPLY_Y = 490;
constexpr uint32_t TALK_PANEL = 0x80000000u;

// The notice panel of the play screen.
constexpr int32_t PANEL_X = 265;
constexpr int32_t PANEL_Y = 500;
constexpr int32_t PANEL_WIDTH = 305;
constexpr int32_t PANEL_HEIGHT = 90;

constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;

bool Inside(const gfx::Rect& inner, const gfx::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const gfx::Rect& a, const gfx::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const gfx::Rect& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

class DemoTextLayoutTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        ASSERT_TRUE(testsupport::CopyDemoData("."));
        MakeManager();
        std::string bytes;
        ASSERT_TRUE(platform::ReadWholeFile("sfDat.dat", bytes));
        ASSERT_TRUE(LoadStringTableFromBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    }
    void TearDown() override {
        FreeStringTable();
        InterfaceTest::TearDown();
    }

    static std::string Text(int32_t number) {
        char text[4096] = {};
        GetString(number, text, sizeof text);
        return text;
    }
    // Every text of the string table with its number.
    static std::vector<std::pair<int32_t, std::string>> StringTable() {
        std::vector<std::pair<int32_t, std::string>> texts;
        for (int32_t number = 0; number < GetStringCount(); ++number) {
            std::string text = Text(number);
            if (!text.empty()) texts.emplace_back(number, std::move(text));
        }
        return texts;
    }

    // The pixels of the label's text in its own colour, drawn without its
    // shadow.
    static int32_t LitPixels(const cInterfaceString& label) {
        const gfx::Surface* surface = label.GetSourceSurface();
        if (surface == nullptr) return 0;
        int32_t lit = 0;
        for (int32_t y = 0; y < label.GetTextHeight(); ++y) {
            for (int32_t x = 0; x < label.GetTextWidth(); ++x) {
                const uint16_t word =
                    testsupport::SurfaceWord(*surface, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                lit += word == label.GetColour() ? 1 : 0;
            }
        }
        return lit;
    }

    // A label of the text in the box, shadowless, activated; null when it
    // cannot be made.
    cInterfaceString* Label(const std::string& text, const TextBox& box) {
        const int32_t id = Manager().AddString(text.c_str(), box.x, box.y, box.font, nullptr, box.width, box.height,
                                               box.flags);
        auto* label = dynamic_cast<cInterfaceString*>(Manager().GetObject(id));
        if (label == nullptr) return nullptr;
        label->SetShadow(false);
        Show(id);
        return label;
    }

    // The pixels one character lights in the font.
    int32_t GlyphPixels(char c, int32_t font) {
        const auto key = std::make_pair(font, c);
        const auto known = glyphPixels_.find(key);
        if (known != glyphPixels_.end()) return known->second;
        const char text[2] = {c, '\0'};
        cInterfaceString* label = Label(text, TextBox{"glyph", 0, 0, font, 400, 400, 0});
        const int32_t lit = label != nullptr ? LitPixels(*label) : 0;
        if (label != nullptr) Manager().RemoveObject(label->GetId());
        glyphPixels_.emplace(key, lit);
        return lit;
    }

    // Whether the label drew every character's pixels apart from every
    // other's: a line drawn over another, or a glyph over its neighbour,
    // lights fewer pixels than its characters do one by one.
    void ExpectNoLineOverLine(const cInterfaceString& label, const std::string& text, int32_t font) {
        int32_t expected = 0;
        for (const char c : text) {
            if (!IsTextSpace(c)) expected += GlyphPixels(c, font);
        }
        EXPECT_EQ(LitPixels(label), expected) << "\"" << text << "\" draws over itself";
    }

    // Lays the text out in the box: its lines stand apart, each within the
    // box's width, and the whole text within the box.
    void ExpectFits(const std::string& text, const TextBox& box) {
        SCOPED_TRACE(std::string(box.name) + ": \"" + text + "\"");
        cInterfaceString* label = Label(text, box);
        ASSERT_NE(label, nullptr);
        ExpectNoLineOverLine(*label, text, box.font);
        for (int32_t line = 0; line < label->GetLineCount(); ++line) {
            EXPECT_LE(label->GetLineWidth(line), box.width) << "line " << line;
        }
        EXPECT_LE(label->GetLineCount() * label->GetLineHeight(), box.height) << "the lines outgrow the box";
        // A text that fits stands centred on its box when the box is not a
        // whole number of lines high, its shadow reaching at most that far
        // beyond.
        const gfx::Rect area{box.x - TEXT_SHADOW_ROOM, box.y - TEXT_SHADOW_ROOM, box.x + box.width + TEXT_SHADOW_ROOM,
                             box.y + box.height + TEXT_SHADOW_ROOM};
        EXPECT_TRUE(Inside(label->GetDestRect(), area))
            << "the text takes " << Describe(label->GetDestRect()) << ", its box " << Describe(area);
        Manager().RemoveObject(label->GetId());
    }

    // A conversation box of the text as the conversation makes it.
    cInterfaceDialogBox* TalkBox(const std::string& text, int32_t x, int32_t y, int32_t width, bool reply) {
        const int32_t id =
            Manager().AddDialogBox(0, nullptr, text.c_str(), x, y, width, -1, 0, 0, width, -1, 0, TALK_FONT, x, y, 0,
                                   0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, ANCHOR_TOP_LEFT, TALK_PANEL, 1, reply ? 1 : 0);
        auto* box = dynamic_cast<cInterfaceDialogBox*>(Manager().GetObject(id));
        if (box != nullptr) Show(id);
        return box;
    }

    std::map<std::pair<int32_t, char>, int32_t> glyphPixels_;
};

TEST_F(DemoTextLayoutTest, TheInformationBoxesHoldTheirQuestionsAndNotices) {
    for (const int32_t number : INFORMATION_TEXTS) {
        const std::string text = Text(number);
        ASSERT_FALSE(text.empty()) << "text " << number;
        ExpectFits(text, INFORMATION_BOX);
    }
}

TEST_F(DemoTextLayoutTest, TheTradeWindowsNoticesFitTheirBox) {
    // The price and the gold at hand as large as the party's purse goes.
    const std::string format = Text(1492);
    ASSERT_NE(format.find("%d"), std::string::npos);
    std::string filled = format;
    for (const char* number : {"99999", "99998"}) filled.replace(filled.find("%d"), 2, number);
    ExpectFits(filled, TRADE_NOTICE_BOX);
    ExpectFits(Text(939), TRADE_NOTICE_BOX);
}

TEST_F(DemoTextLayoutTest, NoTextOfTheStringTableDrawsALineOverAnother) {
    const auto texts = StringTable();
    ASSERT_GT(texts.size(), 200u);
    for (const auto& [number, text] : texts) {
        for (const TextBox& box :
             {INFORMATION_BOX, CREATION_HELP_BOX, TOOLTIP_BOX, TextBox{"narrow label", 0, 0, 1, 120, 400, 0}}) {
            SCOPED_TRACE("text " + std::to_string(number) + " in the " + box.name);
            cInterfaceString* label = Label(text, box);
            ASSERT_NE(label, nullptr);
            ExpectNoLineOverLine(*label, text, box.font);
            for (int32_t line = 0; line < label->GetLineCount(); ++line) {
                EXPECT_LE(label->GetLineWidth(line), box.width) << "line " << line;
            }
            Manager().RemoveObject(label->GetId());
        }
    }
}

TEST_F(DemoTextLayoutTest, EveryNoticeStandsInThePanelLineUnderLine) {
    // Three notices at once, then every text of the string table: the
    // panel's lines never cross each other and stay within the panel.
    const std::string outOfRange = Text(279);
    ASSERT_FALSE(outOfRange.empty());
    std::vector<std::string> notices = {outOfRange, outOfRange, outOfRange};
    for (const auto& [number, text] : StringTable()) notices.push_back(text);
    const gfx::Rect panelArea{PANEL_X, PANEL_Y, PANEL_X + PANEL_WIDTH, PANEL_Y + PANEL_HEIGHT};
    for (size_t n = 0; n < notices.size(); ++n) {
        SCOPED_TRACE("notice " + std::to_string(n) + ": \"" + notices[n] + "\"");
        Manager().ShowMessage(notices[n].c_str(), 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
        Frame();
        auto* panel = dynamic_cast<cInterfaceScrollingDM*>(Manager().GetObject(Manager().GetMessagePanelId()));
        ASSERT_NE(panel, nullptr);
        std::vector<gfx::Rect> shown;
        for (const int32_t id : panel->GetLineWidgets()) {
            const auto* line = dynamic_cast<const cInterfaceString*>(Manager().GetObject(id));
            if (line == nullptr || !line->IsVisible()) continue;
            EXPECT_EQ(line->GetLineCount(), 1) << "\"" << line->GetText() << "\" is one line of the panel";
            EXPECT_TRUE(Inside(line->GetDestRect(), panelArea))
                << "\"" << line->GetText() << "\" at " << Describe(line->GetDestRect());
            for (const gfx::Rect& other : shown) {
                EXPECT_FALSE(Overlap(line->GetDestRect(), other))
                    << "\"" << line->GetText() << "\" at " << Describe(line->GetDestRect()) << " crosses "
                    << Describe(other);
            }
            shown.push_back(line->GetDestRect());
        }
        if (n == 2) {
            EXPECT_EQ(shown.size(), 3u) << "three notices at once show as three lines";
        }
    }
}

TEST_F(DemoTextLayoutTest, TheSpeakersBoxesAndTheRepliesHoldTheConversationsLines) {
    const std::vector<forge::DemoDialogueText> texts = forge::DemoDialogueTexts();
    ASSERT_GT(texts.size(), 10u);
    const gfx::Rect screen{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    int32_t spoken = 0;
    int32_t replies = 0;
    for (const forge::DemoDialogueText& line : texts) {
        SCOPED_TRACE("\"" + line.text + "\"");
        switch (line.use) {
            case forge::DemoDialogueUse::SPOKEN: {
                ++spoken;
                cInterfaceDialogBox* box = TalkBox(line.text, SPEAKER_BOX_X, SPEAKER_BOX_Y, SPEAKER_BOX_WIDTH, false);
                ASSERT_NE(box, nullptr);
                // Even at its lowest and rightmost place, the box stands on
                // the screen above the lowest reply.
                EXPECT_TRUE(Inside(box->GetDestRect(), screen)) << Describe(box->GetDestRect());
                EXPECT_LE(box->GetDestRect().bottom, LOWEST_REPLY_Y - REPLY_SPACING) << Describe(box->GetDestRect());
                Manager().RemoveObject(box->GetId());
                ExpectFits(line.text, TextBox{"speaker's box", 0, 0, TALK_FONT, SPEAKER_BOX_WIDTH, 400, 0});
                break;
            }
            case forge::DemoDialogueUse::REPLY: {
                ++replies;
                cInterfaceDialogBox* box = TalkBox(line.text, REPLY_BOX_X, LOWEST_REPLY_Y, REPLY_BOX_WIDTH, true);
                ASSERT_NE(box, nullptr);
                // A reply taller than its slot runs into the reply below it.
                EXPECT_LE(box->GetDestRect().bottom - box->GetDestRect().top, REPLY_SPACING)
                    << Describe(box->GetDestRect());
                EXPECT_LE(box->GetDestRect().right, REPLY_BOX_X + REPLY_BOX_WIDTH) << Describe(box->GetDestRect());
                Manager().RemoveObject(box->GetId());
                ExpectFits(line.text, TextBox{"reply box", REPLY_BOX_X, 0, TALK_FONT, REPLY_BOX_WIDTH, REPLY_SPACING, 0});
                break;
            }
            case forge::DemoDialogueUse::QUEST_TITLE:
                ExpectFits(line.text, QUEST_TITLE_BOX);
                break;
            case forge::DemoDialogueUse::QUEST_ENTRY:
                // The page scrolls its entries: only their width is held.
                ExpectFits(line.text, QUEST_PAGE_BOX);
                break;
        }
    }
    EXPECT_GT(spoken, 4);
    EXPECT_GT(replies, 3);
}

}  // namespace

#include "tools/forge/demo/DemoQuestLog.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tools/forge/demo/DemoCanvas.h"

namespace forge {

namespace {

using namespace demo;

// Where the page's widgets stand: the quest list (185 x 347 at (5, 129))
// with its scroll buttons at x 165, the entries (278, 199)-(642, 397) with
// theirs at x 712, the chosen quest's title at (360, 80), the close button
// at (396, 514) and the title at the top.
constexpr int32_t SCROLL_WIDTH = 25;
constexpr int32_t SCROLL_HEIGHT = 36;

// A scroll button: a panel with an arrow pointing up or down.
Canvas ScrollButton(bool up, bool highlighted) {
    Canvas canvas(SCROLL_WIDTH, SCROLL_HEIGHT, KEY);
    canvas.Panel(0, 0, SCROLL_WIDTH, SCROLL_HEIGHT, highlighted ? Scale(PANEL, 1.8f) : PANEL);
    const int32_t middle = SCROLL_WIDTH / 2;
    for (int32_t row = 0; row < 8; ++row) {
        const int32_t y = up ? 14 + row : 21 - row;
        canvas.Fill(middle - row, y, 2 * row + 1, 1, TEXT);
    }
    return canvas;
}

Canvas Page() {
    Canvas page(800, 600, PANEL_DARK);
    page.Panel(0, 0, 800, 600, PANEL_DARK);
    // The title's bar.
    page.Panel(400, 2, 170, 32, PANEL);
    // The quest list's panel, its scroll buttons standing on its right rim.
    page.Panel(2, 118, 196, 362, PANEL);
    // The chosen quest's title above the entries, and the entries' panel
    // with room for its scroll buttons.
    page.Panel(350, 74, 260, 28, PANEL);
    page.Panel(268, 164, 476, 276, PANEL);
    page.Fill(276, 197, 368, 202, PANEL_DARK);
    page.Frame(275, 196, 370, 204, RIM);
    return page;
}

}  // namespace

void AddQuestLogStrings(std::vector<std::u16string>& strings) {
    SetDemoString(strings, 783, "Quests");
    SetDemoString(strings, 784, "Quest log");
}

bool WriteDemoQuestLog(std::string_view folder) {
    Writer out{std::string(folder) + "/"};
    out.Bmp("Quest.bmp", Page());
    out.Bmp("QuestClose.bmp", Button(182, 73, "", false));
    out.Bmp("QuestCloseIn.bmp", Button(182, 73, "", true));
    // The list's buttons are 1 (up) and 2 (down), the entries' 5 and 6;
    // "a" is the normal picture, "b" the highlight.
    const struct {
        int number;
        bool up;
    } scrolls[] = {{1, true}, {2, false}, {5, true}, {6, false}};
    for (const auto& scroll : scrolls) {
        const std::string stem = "QuestScroll_" + std::to_string(scroll.number);
        out.Bmp(stem + "a.bmp", ScrollButton(scroll.up, false));
        out.Bmp(stem + "b.bmp", ScrollButton(scroll.up, true));
    }
    return out.ok;
}

}  // namespace forge

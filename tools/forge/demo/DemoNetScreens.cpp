#include "tools/forge/demo/DemoNetScreens.h"

#include <cstdint>
#include <string>
#include <utility>

#include "tools/forge/demo/DemoCanvas.h"

namespace forge {
namespace {

using namespace demo;

constexpr int32_t KICK_X = 252;
constexpr int32_t KICK_TOPS[] = {185, 233, 280, 328, 375};
constexpr int32_t LINE_X = 360;

void WriteButtonPictures(Writer& out, const std::string& normal, const std::string& lit, int32_t w, int32_t h,
                         const char* caption) {
    out.Bmp(normal, Button(w, h, caption, false));
    out.Bmp(lit, Button(w, h, caption, true));
}

// The connection screen: its title band, the host's own line, five player
// lines with their kick buttons, the listen switch and the chat.
void WriteConnectScreen(Writer& out) {
    Canvas screen(800, 600, PANEL_DARK);
    screen.Panel(150, 60, 500, 530, PANEL);
    screen.Panel(190, 72, 420, 40, PANEL_DARK);
    screen.Panel(LINE_X - 8, 140, 400, 28, PANEL_DARK);
    for (const int32_t top : KICK_TOPS) {
        screen.Panel(KICK_X - 4, top - 4, 48, 45, PANEL_DARK);
        screen.Panel(LINE_X - 8, top + 4, 280, 28, PANEL_DARK);
    }
    screen.Panel(318, 459, 278, 71, PANEL_DARK);
    screen.Panel(318, 539, 258, 24, PANEL_DARK);
    out.Bmp("connect.bmp", screen);
    for (int n = 1; n <= 5; ++n) {
        const std::string stem = "connect_kick" + std::to_string(n);
        WriteButtonPictures(out, stem + ".bmp", stem + "_on.bmp", 40, 37, "X");
        Canvas idle(40, 37, KEY);
        idle.Panel(0, 0, 40, 37, Scale(PANEL, 0.6f));
        out.Bmp(stem + "_deact.bmp", idle);
    }
    out.Bmp("connect_listen.bmp", Button(28, 24, "", false));
    Canvas listening = Button(28, 24, "", true);
    listening.Disc(14, 12, 6, RIM_LIGHT);
    out.Bmp("connect_listen_on.bmp", listening);
    WriteButtonPictures(out, "connect_accept.bmp", "connect_accept_on.bmp", 127, 68, "");
    WriteButtonPictures(out, "connect_scrollA.bmp", "connect_scrollA_up.bmp", 16, 21, "^");
    WriteButtonPictures(out, "connect_scrollB.bmp", "connect_scrollB_D.bmp", 16, 21, "v");
}

// The window of the character and player lists, 497 x 335 at (151, 143):
// the title band, the list's well and the places of its two buttons.
void WriteSelectWindow(Writer& out) {
    Canvas window(497, 335, KEY);
    window.Panel(0, 0, 497, 335, PANEL);
    window.Panel(45, 40, 410, 40, PANEL_DARK);
    window.Panel(100, 96, 325, 108, PANEL_DARK);
    out.Bmp("NetSelectItem.bmp", window);
    WriteButtonPictures(out, "NetSelectItemAccept.bmp", "NetSelectItemAcceptOn.bmp", 123, 68, "");
    WriteButtonPictures(out, "NetSelectItemCancel.bmp", "NetSelectItemCancelOn.bmp", 127, 68, "");
}

}  // namespace

bool WriteDemoNetScreens(std::string_view folder) {
    Writer out{std::string(folder) + "/"};
    WriteConnectScreen(out);
    WriteSelectWindow(out);
    return out.ok;
}

void AddNetScreenStrings(std::vector<std::u16string>& strings) {
    const std::pair<uint32_t, const char*> texts[] = {
        // The lobby's review question: "Does <player> bring <character>
        // into the party?"
        {468, "Does"}, {469, "bring"}, {470, "into the party?"},
        // The host's connection screen.
        {471, "Connections"}, {472, "at"}, {473, "Let new players join"}, {474, "Done"}, {475, "Say:"},
        {1032, "Remove this player from the game?"},
        // The character and player lists.
        {498, "Choose a character"}, {499, "Choose"}, {500, "Choose a player"}, {501, "Choose"},
        {974, " (in the game)"}, {975, "This character is in the game already. Bring that copy up to date?"},
        {1129, "level"},
        // The session's notices.
        {981, "The host has ended the game."}, {1069, "Player"}, {1070, "(from"}, {1071, "joined the game."},
        {1072, "left the game."}, {1073, "The host removed"}, {1074, "from the game."},
    };
    for (const auto& [number, text] : texts) SetDemoString(strings, number, text);
}

}  // namespace forge

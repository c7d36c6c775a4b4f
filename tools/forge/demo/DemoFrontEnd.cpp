#include "tools/forge/demo/DemoFrontEnd.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "tools/forge/font/FontWriter.h"
#include "tools/forge/movie/AviWriter.h"

namespace forge {

namespace {

// The palette every front-end picture shares; index 0 is the interface's
// transparent green.
enum Colour : uint8_t {
    KEY = 0,
    BLACK,
    NIGHT,
    PANEL,
    PANEL_LIGHT,
    GOLD,
    BUTTON,
    BUTTON_LIT,
    WHITE,
    SKY,
    DARK_RED,
    LIT_STEP,
    DARK_STEP,
    GREY,
    PURPLE,
    ORANGE,
};
const std::vector<uint32_t> PALETTE = {0x00FF00, 0x000000, 0x101828, 0x2A3450, 0x46557A, 0xC8A040,
                                       0x3C4A6E, 0x6A82B8, 0xFFFFFF, 0x81C4EB, 0x802020, 0x40E060,
                                       0x204028, 0x606060, 0x503070, 0xE08030};

// An 8-bit picture drawn with the palette above.
class Canvas {
public:
    Canvas(uint32_t width, uint32_t height, uint8_t fill)
        : width_(width), height_(height), pixels_(size_t{width} * height, fill) {}

    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
        for (int32_t y = std::max(top, 0); y < std::min(bottom, static_cast<int32_t>(height_)); ++y) {
            for (int32_t x = std::max(left, 0); x < std::min(right, static_cast<int32_t>(width_)); ++x) {
                pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)] = colour;
            }
        }
    }
    // A panel with a border of the given width.
    void Panel(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t inside, uint8_t border,
               int32_t thickness) {
        Fill(left, top, right, bottom, border);
        Fill(left + thickness, top + thickness, right - thickness, bottom - thickness, inside);
    }
    // Text in the built-in face at a scale, its top-left corner at (x, y).
    void Text(int32_t x, int32_t y, std::string_view text, int32_t scale, uint8_t colour) {
        const ForgedFont& font = Font(scale);
        int32_t pen = x;
        for (char c : text) {
            const ForgedGlyph* glyph = GlyphOf(font, c);
            if (glyph == nullptr) continue;
            for (int32_t gy = glyph->top; gy < glyph->bottom; ++gy) {
                for (int32_t gx = glyph->left; gx < glyph->right; ++gx) {
                    if (font.sheet[static_cast<size_t>(gy) * font.sheetWidth + static_cast<size_t>(gx)] == 0) continue;
                    Fill(pen + gx - glyph->left, y + gy - glyph->top, pen + gx - glyph->left + 1,
                         y + gy - glyph->top + 1, colour);
                }
            }
            pen += glyph->right - glyph->left;
        }
    }
    int32_t TextWidth(std::string_view text, int32_t scale) const {
        const ForgedFont& font = Font(scale);
        int32_t width = 0;
        for (char c : text) {
            if (const ForgedGlyph* glyph = GlyphOf(font, c)) width += glyph->right - glyph->left;
        }
        return width;
    }
    void CentredText(int32_t y, std::string_view text, int32_t scale, uint8_t colour) {
        Text((static_cast<int32_t>(width_) - TextWidth(text, scale)) / 2, y, text, scale, colour);
    }
    bool Write(const std::string& path) const { return WriteFile(path, BuildBmp8(width_, height_, PALETTE, pixels_)); }

private:
    static const ForgedFont& Font(int32_t scale) {
        static const ForgedFont small = BuildTextFont(1);
        static const ForgedFont large = BuildTextFont(2);
        static const ForgedFont huge = BuildTextFont(4);
        return scale >= 4 ? huge : scale == 2 ? large : small;
    }
    static const ForgedGlyph* GlyphOf(const ForgedFont& font, char c) {
        for (const auto& [code, index] : font.map) {
            if (code == static_cast<int32_t>(static_cast<signed char>(c)) && index >= 0 &&
                static_cast<size_t>(index) < font.glyphs.size()) {
                return &font.glyphs[static_cast<size_t>(index)];
            }
        }
        return nullptr;
    }

    uint32_t width_;
    uint32_t height_;
    std::vector<uint8_t> pixels_;
};

// A menu button: the normal picture and its lit twin.
bool WriteButtonPair(const std::string& folder, const std::string& lit, const std::string& normal, uint32_t width,
                     uint32_t height) {
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    Canvas off(width, height, KEY);
    off.Panel(0, 0, w, h, BUTTON, GOLD, 2);
    Canvas on(width, height, KEY);
    on.Panel(0, 0, w, h, BUTTON_LIT, WHITE, 2);
    return off.Write(folder + normal) && on.Write(folder + lit);
}

// A full panel with a title bar.
bool WritePanel(const std::string& path, uint32_t width, uint32_t height, uint8_t inside) {
    Canvas canvas(width, height, KEY);
    canvas.Panel(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), inside, GOLD, 4);
    canvas.Fill(12, 36, static_cast<int32_t>(width) - 12, 38, GOLD);
    return canvas.Write(path);
}

// A slider step: lit and dark bars, taller for higher steps.
bool WriteStep(const std::string& folder, const std::string& lit, const std::string& dark, int32_t step) {
    const int32_t barTop = 20 - 2 * std::min(step, 9);
    Canvas on(13, 21, KEY);
    on.Fill(2, barTop, 11, 21, LIT_STEP);
    Canvas off(13, 21, KEY);
    off.Fill(2, barTop, 11, 21, DARK_STEP);
    return on.Write(folder + lit) && off.Write(folder + dark);
}

bool WriteMainMenu(const std::string& folder) {
    Canvas main(800, 600, NIGHT);
    for (int32_t band = 0; band < 12; ++band) main.Fill(0, 560 - band * 8, 800, 564 - band * 8, PANEL);
    main.Panel(260, 165, 542, 435, BLACK, GOLD, 4);
    main.CentredText(470, "a party-based fantasy role-playing game", 2, SKY);
    if (!main.Write(folder + "Main.bmp")) return false;
    struct Pair {
        const char* name;
        uint32_t width;
        uint32_t height;
    };
    const Pair buttons[] = {{"MainSingle", 186, 64}, {"MainMulti", 178, 69}, {"MainTutorial", 192, 65},
                            {"MainGame", 178, 69},   {"MainQuit", 182, 73}};
    for (const Pair& button : buttons) {
        if (!WriteButtonPair(folder, std::string(button.name) + "In.bmp", std::string(button.name) + ".bmp",
                             button.width, button.height)) {
            return false;
        }
    }
    return true;
}

bool WriteMenus(const std::string& folder) {
    if (!WritePanel(folder + "GameOptions.bmp", 464, 295, PANEL)) return false;
    for (const char* name : {"GameOptionsView", "GameOptionsSettings", "GameOptionsCredits", "GameOptionsHotKey",
                             "GameOptionsBack"}) {
        if (!WriteButtonPair(folder, std::string(name) + "On.bmp", std::string(name) + ".bmp", 159, 52)) return false;
    }
    if (!WritePanel(folder + "SinglePlayer.bmp", 318, 295, PANEL)) return false;
    if (!WriteButtonPair(folder, "SinglePlayerNewon.bmp", "SinglePlayerNew.bmp", 159, 57) ||
        !WriteButtonPair(folder, "SinglePlayerLoadon.bmp", "SinglePlayerLoad.bmp", 159, 52) ||
        !WriteButtonPair(folder, "SinglePlayerBackon.bmp", "SinglePlayerBack.bmp", 159, 57)) {
        return false;
    }
    if (!WritePanel(folder + "MainPop.bmp", 585, 558, PANEL)) return false;
    struct Pair {
        const char* name;
        uint32_t width;
        uint32_t height;
    };
    const Pair popup[] = {{"MainPopLoad", 151, 70}, {"MainPopGame", 207, 68}, {"MainPopSave", 151, 84},
                          {"MainPopMain", 198, 74}, {"MainPopResume", 182, 73}};
    for (const Pair& button : popup) {
        if (!WriteButtonPair(folder, std::string(button.name) + "On.bmp", std::string(button.name) + ".bmp",
                             button.width, button.height)) {
            return false;
        }
    }
    if (!WritePanel(folder + "Confirmation.bmp", 480, 204, PANEL)) return false;
    return WriteButtonPair(folder, "ConfirmationAcceptOn.bmp", "ConfirmationAccept.bmp", 123, 68) &&
           WriteButtonPair(folder, "ConfirmationCancelOn.bmp", "ConfirmationCancel.bmp", 127, 68);
}

bool WriteSettings(const std::string& folder) {
    if (!WritePanel(folder + "configure.bmp", 486, 552, PANEL)) return false;
    if (!WriteButtonPair(folder, "configure_accept_in.bmp", "configure_accept_out.bmp", 126, 75) ||
        !WriteButtonPair(folder, "configure_cancel_in.bmp", "configure_cancel_out.bmp", 127, 77)) {
        return false;
    }
    const struct {
        const char* level;
        uint32_t actorWidth, actorHeight, shadowWidth, shadowHeight;
    } details[] = {{"low", 21, 19, 22, 19}, {"med", 28, 24, 27, 24}, {"high", 33, 30, 33, 29}};
    for (const auto& detail : details) {
        const std::string level = detail.level;
        if (!WriteButtonPair(folder, "configure_actor_" + level + "On.bmp", "configure_actor_" + level + "out.bmp",
                             detail.actorWidth, detail.actorHeight) ||
            !WriteButtonPair(folder, "configure_shadow_" + level + "On.bmp", "configure_shadow_" + level + "out.bmp",
                             detail.shadowWidth, detail.shadowHeight)) {
            return false;
        }
    }
    if (!WriteButtonPair(folder, "configure_voice_on.bmp", "configure_voice_out.bmp", 33, 30)) return false;
    for (const char* slider : {"sound", "music", "mouse", "combat"}) {
        for (int32_t step = 1; step <= 9; ++step) {
            char lit[64];
            char dark[64];
            std::snprintf(lit, sizeof lit, "configure_%s_%db.bmp", slider, step);
            std::snprintf(dark, sizeof dark, "configure_%s_%da.bmp", slider, step);
            if (!WriteStep(folder, lit, dark, step)) return false;
        }
    }
    Canvas off(13, 21, KEY);
    off.Fill(3, 8, 10, 13, DARK_RED);
    return off.Write(folder + "configure_sound_off.bmp") && off.Write(folder + "configure_music_off.bmp");
}

// The load and save screens: each a panel with a dark well behind its list
// (and the save screen's behind its name box), its three buttons and the
// list's scroll buttons.
bool WriteSaveScreens(const std::string& folder) {
    Canvas load(497, 335, KEY);
    load.Panel(0, 0, 497, 335, PANEL, GOLD, 4);
    load.Fill(12, 36, 485, 38, GOLD);
    load.Panel(100, 97, 440, 205, NIGHT, PANEL_LIGHT, 2);
    if (!load.Write(folder + "LoadPop.bmp")) return false;
    Canvas save(489, 398, KEY);
    save.Panel(0, 0, 489, 398, PANEL, GOLD, 4);
    save.Fill(12, 36, 477, 38, GOLD);
    save.Panel(97, 97, 434, 205, NIGHT, PANEL_LIGHT, 2);
    save.Panel(100, 243, 398, 269, BLACK, PANEL_LIGHT, 2);
    if (!save.Write(folder + "SaveGame.bmp")) return false;
    const struct {
        const char* lit;
        const char* normal;
        uint32_t width;
        uint32_t height;
    } buttons[] = {{"LoadAccept_on.bmp", "LoadAccept.bmp", 123, 68},
                   {"LoadDelete_on.bmp", "LoadDelete.bmp", 127, 68},
                   {"LoadCancel_on.bmp", "LoadCancel.bmp", 123, 68},
                   {"SaveGameAcceptOn.bmp", "SaveGameAccept.bmp", 123, 68},
                   {"SaveGameDeleteOn.bmp", "SaveGameDelete.bmp", 127, 68},
                   {"SaveGameCancelOn.bmp", "SaveGameCancel.bmp", 123, 68},
                   {"SaveGameScrollUpOn.bmp", "SaveGameScrollUp.bmp", 16, 21},
                   {"SaveGameScrollDownOn.bmp", "SaveGameScrollDown.bmp", 16, 21}};
    for (const auto& button : buttons) {
        if (!WriteButtonPair(folder, button.lit, button.normal, button.width, button.height)) return false;
    }
    return true;
}

bool WriteMoviesAndCreditsArt(const std::string& folder) {
    if (!WritePanel(folder + "ViewMovies.bmp", 497, 335, PANEL)) return false;
    if (!WriteButtonPair(folder, "ViewMoviesAcceptOn.bmp", "ViewMoviesAccept.bmp", 123, 68) ||
        !WriteButtonPair(folder, "ViewMoviesCancelOn.bmp", "ViewMoviesCancel.bmp", 127, 68) ||
        !WriteButtonPair(folder, "LoadScrollUp_on.bmp", "LoadScrollUp.bmp", 21, 16) ||
        !WriteButtonPair(folder, "LoadScrollDown_on.bmp", "LoadScrollDown.bmp", 21, 16)) {
        return false;
    }
    Canvas credits(800, 600, NIGHT);
    credits.Panel(190, 155, 610, 470, BLACK, GOLD, 4);
    if (!credits.Write(folder + "credits.bmp")) return false;
    if (!WriteButtonPair(folder, "CreditsCloseOn.bmp", "CreditsClose.bmp", 182, 75)) return false;
    Canvas first(50, 50, KEY);
    first.Panel(5, 5, 45, 45, PURPLE, WHITE, 2);
    Canvas second(50, 50, KEY);
    second.Panel(5, 5, 45, 45, ORANGE, WHITE, 2);
    if (!first.Write(folder + "bink256.bmp") || !second.Write(folder + "mss-col.bmp")) return false;
    for (const char* name : {"HotKey.bmp", "HotkeyPop.bmp"}) {
        if (!WritePanel(folder + name, 610, 600, PANEL)) return false;
    }
    return WriteButtonPair(folder, "HotKeyCloseOn.bmp", "HotKeyClose.bmp", 182, 75);
}

bool WriteSounds(const std::string& base) {
    const std::string folder = base + "Data/Sound/";
    struct Sound {
        const char* name;
        uint32_t milliseconds;
        float frequency;
        float gain;
    };
    const Sound sounds[] = {{"interface.wav", 2000, 220.0f, 0.15f}, {"interfaceZarn.wav", 1500, 330.0f, 0.1f},
                            {"credits.wav", 2000, 262.0f, 0.15f},   {"Stone1.wav", 80, 880.0f, 0.3f},
                            {"Selection.wav", 60, 1320.0f, 0.25f},  {"plusminus.wav", 50, 990.0f, 0.25f}};
    for (const Sound& sound : sounds) {
        const std::vector<int16_t> tone = FadedTone(sound.milliseconds, sound.frequency, sound.gain);
        if (!WriteFile(folder + sound.name, BuildPcmWav(1, FADED_TONE_RATE, tone))) {
            return false;
        }
    }
    return true;
}

std::u16string Wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

void Set(std::vector<std::u16string>& strings, int number, std::string_view text) {
    if (number >= 0 && static_cast<size_t>(number) < strings.size()) strings[static_cast<size_t>(number)] = Wide(text);
}

void AddCreditLines(std::vector<std::u16string>& strings) {
    constexpr int FIRST = 1133;
    constexpr int COUNT = 323;
    std::vector<std::string> lines = {"*255,220,120,ZARNHOLT 2 FOR LINUX", "", "#", "", "", "", "%"};
    const char* const sections[] = {"Design", "Programming", "Pictures", "Sound", "Testing"};
    int section = 0;
    while (static_cast<int>(lines.size()) < COUNT) {
        lines.emplace_back("");
        lines.emplace_back(std::string("*129,196,235,") + sections[section % 5]);
        for (int name = 1; name <= 6; ++name) lines.push_back("Team member " + std::to_string(section * 6 + name));
        if (section == 2) {
            lines.emplace_back("@");
            for (int gap = 0; gap < 4; ++gap) lines.emplace_back("");
            lines.emplace_back("$");
        }
        ++section;
    }
    lines.resize(COUNT);
    lines[COUNT - 1] = "*255,0,0,Thank you for playing";
    for (int i = 0; i < COUNT; ++i) Set(strings, FIRST + i, lines[static_cast<size_t>(i)]);
}

// The multiplayer menu, the create-game and server select screens; the
// reconnect box borrows the question's pictures.
bool WriteMultiplayerArt(const std::string& folder) {
    if (!WritePanel(folder + "Multiplayer.bmp", 467, 243, PANEL)) return false;
    for (const char* name : {"MultiplayerCreate", "MultiplayerJoin", "MultiplayerInternet", "MultiplayerBack"}) {
        if (!WriteButtonPair(folder, std::string(name) + "On.bmp", std::string(name) + ".bmp", 172, 63)) return false;
    }
    Canvas create(497, 335, KEY);
    create.Panel(0, 0, 497, 335, PANEL, GOLD, 4);
    create.Fill(12, 36, 485, 38, GOLD);
    for (const int32_t top : {99, 146, 193}) create.Panel(109, top, 413, top + 22, BLACK, PANEL_LIGHT, 2);
    if (!create.Write(folder + "create.bmp")) return false;
    if (!WriteButtonPair(folder, "CreateNewOn.bmp", "CreateNew.bmp", 123, 68) ||
        !WriteButtonPair(folder, "CreateLoadOn.bmp", "CreateLoad.bmp", 127, 68) ||
        !WriteButtonPair(folder, "CreateCancelOn.bmp", "CreateCancel.bmp", 123, 68)) {
        return false;
    }
    Canvas select(531, 521, KEY);
    select.Panel(0, 0, 531, 521, PANEL, GOLD, 4);
    select.Fill(12, 88, 519, 90, GOLD);
    for (const int32_t top : {110, 160}) select.Panel(114, top, 418, top + 22, BLACK, PANEL_LIGHT, 2);
    select.Panel(290, 205, 520, 227, BLACK, PANEL_LIGHT, 2);
    select.Panel(124, 266, 409, 371, BLACK, PANEL_LIGHT, 2);
    if (!select.Write(folder + "serverselect.bmp")) return false;
    return WriteButtonPair(folder, "SelectConnectOn.bmp", "SelectConnect.bmp", 123, 68) &&
           WriteButtonPair(folder, "SelectCancelOn.bmp", "SelectCancel.bmp", 127, 68) &&
           WriteButtonPair(folder, "SelectScrollAup.bmp", "SelectScrollA.bmp", 21, 16);
}

// The lobby: six slot places in two columns, the chat under them, and the
// buttons of both sides.
bool WriteLobbyArt(const std::string& folder) {
    Canvas lobby(800, 600, NIGHT);
    lobby.Panel(120, 60, 680, 590, PANEL, GOLD, 4);
    for (int32_t column = 0; column < 2; ++column) {
        for (int32_t row = 0; row < 3; ++row) {
            const int32_t left = column == 0 ? 140 : 433;
            const int32_t top = 116 + row * 102;
            lobby.Panel(left, top, left + 250, top + 98, BLACK, PANEL_LIGHT, 2);
        }
    }
    lobby.Panel(318, 459, 562, 530, BLACK, PANEL_LIGHT, 2);
    lobby.Panel(318, 539, 576, 563, BLACK, PANEL_LIGHT, 2);
    if (!lobby.Write(folder + "arbitrate.bmp") || !WritePanel(folder + "arbitrate_b.bmp", 135, 146, PANEL)) return false;
    struct Pair {
        std::string name;
        uint32_t width;
        uint32_t height;
    };
    std::vector<Pair> buttons = {{"arbitrate_logout", 123, 68}, {"arbitrate_acceptB", 127, 68},
                                 {"arbitrate_connect", 210, 40}, {"arbitrate_accept", 127, 68}};
    for (int slot = 1; slot <= 6; ++slot) {
        buttons.push_back({"arbitrate_lock" + std::to_string(slot), 39, 37});
        buttons.push_back({"arbitrate_reject" + std::to_string(slot), 39, 37});
        buttons.push_back({"arbitrate_name" + std::to_string(slot), 186, 36});
        buttons.push_back({"arbitrate_add" + std::to_string(slot), 183, 51});
    }
    for (const Pair& button : buttons) {
        if (!WriteButtonPair(folder, button.name + "_on.bmp", button.name + ".bmp", button.width, button.height)) {
            return false;
        }
    }
    return WriteButtonPair(folder, "arbitrate_scrollB_up.bmp", "arbitrate_scrollB.bmp", 16, 21) &&
           WriteButtonPair(folder, "arbitrate_scrollC_D.bmp", "arbitrate_scrollC.bmp", 16, 21);
}

}  // namespace

void AddFrontEndStrings(std::vector<std::u16string>& strings) {
    const std::pair<int, const char*> texts[] = {
        // The main menu, the small menus and the question.
        {389, "Single player"}, {391, "Multiplayer"}, {392, "Tutorial"}, {393, "Game options"}, {394, "Quit"},
        {395, "Game options"}, {396, "View movies"}, {397, "Settings"}, {398, "Credits"}, {399, "Back"},
        {400, "Single player"}, {401, "New party"}, {402, "Load game"}, {403, "Back"}, {838, "Hot keys"},
        {819, "Do you really want to quit?"},
        // The pop-up menu over play.
        {303, "Load"}, {304, "Save"}, {305, "Main menu"}, {306, "Settings"}, {307, "Resume"}, {870, "Game paused"},
        // The buttons of the sub-screens.
        {308, "Movies"}, {334, "Cancel"}, {335, "Close"}, {338, "Play"}, {339, "Credits"}, {345, "Accept"},
        // The settings screen.
        {346, "Voice"}, {347, "Figure detail"}, {348, "Shadow detail"}, {349, "Combat speed"}, {350, "Sound volume"},
        {351, "Music volume"}, {352, "Mouse speed"},
        {904, "How finely figures are drawn"}, {905, "Low"}, {906, "Medium"}, {907, "High"},
        {908, "How shadows are drawn"}, {909, "Low"}, {910, "Medium"}, {911, "High"},
        {912, "Voices of the characters"}, {913, "Voices on or off"},
        {914, "Loudness of the sound effects"}, {915, "Sound volume"}, {916, "Sound off"},
        {917, "Loudness of the music"}, {918, "Music volume"}, {919, "Music off"},
        {920, "How fast the pointer moves"}, {921, "Mouse speed"},
        {922, "The time each combat turn allows"}, {923, "Combat speed"}, {924, "No time limit"},
        // The movie list.
        {416, "The journey begins"}, {417, "The ruined gate"}, {418, "The deep halls"}, {419, "The elven wood"},
        {420, "The warning"}, {421, "The dome"}, {422, "The siege"}, {423, "The castle"}, {424, "The mirror"},
        {425, "The last stand"}, {426, "The end"}, {428, "The first step"}, {826, "Opening 1"},
        {827, "Opening 2"}, {828, "Opening 3"},
        // The hot-key list.
        {1007, "Key"}, {1008, "Command"}, {839, "Escape"}, {854, "Cancel the action"}, {840, "F1"},
        {855, "This list"}, {841, "Tab"}, {856, "Group or spread the party"}, {842, "1 to 6"},
        {857, "Select a member"}, {843, "Space"}, {858, "Pause"}, {844, "Arrows"}, {859, "Move the view"},
        {845, "M"}, {860, "The map"}, {846, "I"}, {861, "Inventory"}, {848, "C"}, {863, "Character sheet"},
        {932, "R"}, {934, "Run or walk"}, {933, "A"}, {935, "Move and act"}, {849, "S"}, {864, "Spells"},
        {850, "Q"}, {865, "Quest log"}, {851, "H"}, {866, "Home the view"}, {852, "D"}, {867, "Dice rolls"},
        {853, "Z"}, {868, "Rest"}, {847, "Enter"}, {862, "Talk"},
        // The load and save screens and their questions.
        {331, "Load"}, {332, "Save"}, {333, "Delete"}, {336, "Yes"}, {337, "No"}, {765, "OK"},
        {820, "A saved game of this name exists. Replace it?"}, {832, "Delete this saved game?"},
        {833, "Load a saved game"}, {834, "Save the game"},
        {1127, "This saved game is incomplete and cannot be loaded."},
        {1542, "The game could not be saved."},
        // The multiplayer menu, the create-game and server select screens
        // and the reconnect box.
        {489, "Multiplayer"}, {490, "Create a game"}, {491, "Join a game"}, {492, "Back"},
        {874, "Internet play"}, {1049, "Get Internet play"},
        {476, "Host a game"}, {477, "Game name"}, {478, "Your name"}, {479, "Password (may stay empty)"},
        {480, "New"}, {481, "Load"}, {482, "Cancel"},
        {502, "Join a game"}, {503, "Your name"}, {504, "Password"}, {505, "Host address"}, {506, "Connect"},
        {507, "Cancel"}, {508, "The network could not be started."}, {509, "The host could not be reached."},
        {510, "The connection to the host failed."}, {511, "The host refused to let you join."},
        {512, "The host did not answer."}, {513, "The password is wrong."}, {514, "The host closed the game."},
        {516, "Reconnecting failed."}, {522, "ping"},
        {770, "Connecting..."}, {771, "Joining the game..."}, {772, "Joined."}, {773, "Looking for games..."},
        {774, "No game was found. Type the host's address."},
        {497, "The connection to the host was lost. Reconnect?"}, {893, "The host is busy; waiting..."},
        {894, "Reconnecting"}, {895, "Rejoining"}, {896, "seconds left"},
        // The lobby.
        {483, "The party"}, {484, "Leave"}, {485, "Connections"}, {486, "Start"}, {487, "Say:"},
        {488, "Leave the game?"}, {762, "You host"}, {763, "at"}, {764, "joined the game."},
        {766, "The network game has ended."}, {1012, "Lock or unlock the place"}, {1013, "View the character"},
        {1016, "Leave the game"}, {1017, "The players' connections"}, {1018, "Start the game"},
        {515, "The host removed you from the game."}, {761, "(leader)"}, {769, "Nobody"},
        {970, "Choose a character"}, {971, "Waiting for a character"},
        {972, "The host locked the place you were choosing for."},
        {969, "That character already stands in another place."}, {608, "Turned down:"}, {609, "as"},
        {610, "Welcome:"}, {611, "as"}, {1067, "Place"}, {1068, "waits for the character of"},
        {767, "The host chose the saved game"}, {1066, "The saved game goes to the players."},
    };
    for (const auto& [number, text] : texts) Set(strings, number, text);
    AddCreditLines(strings);
}

bool WriteDemoFrontEnd(std::string_view folder) {
    const std::string base = std::string(folder) + "/";
    const std::string pictures = base + "Data/Interface/";
    return WriteMainMenu(pictures) && WriteMenus(pictures) && WriteSettings(pictures) &&
           WriteMoviesAndCreditsArt(pictures) && WriteSaveScreens(pictures) && WriteMultiplayerArt(pictures) &&
           WriteLobbyArt(pictures) &&
           WriteSounds(base);
}

bool WriteDemoMovies(std::string_view folder) {
    const std::string movies = std::string(folder) + "/Data/Bink/";
    ForgedMovie ripple;
    ripple.width = 260;
    ripple.height = 250;
    ripple.frameCount = 8;
    ripple.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        const float dx = static_cast<float>(x) - 130.0f;
        const float dy = static_cast<float>(y) - 125.0f;
        const float wave = std::sin(std::sqrt(dx * dx + dy * dy) * 0.15f - static_cast<float>(frame) * 0.8f);
        const auto level = static_cast<uint32_t>(60.0f + 50.0f * wave);
        return (level / 3) << 16 | (level / 2) << 8 | level;
    };
    ForgedMovie logo;
    logo.width = 348;
    logo.height = 120;
    logo.frameCount = 8;
    logo.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        const bool lit = x / 16 % 8 == frame % 8;
        return lit ? 0xE0C060u : (y / 8 + x / 8) % 2 == 0 ? 0x302010u : 0x201008u;
    };
    ForgedMovie story;
    story.width = 320;
    story.height = 240;
    story.frameCount = 10;
    story.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        const uint32_t shade = (frame * 20 + x / 4 + y / 4) & 0xFF;
        return shade << 16 | (shade / 2) << 8 | 0x40u;
    };
    story.sound = FadedTone(1000, 440.0f, 0.2f);
    // The first opening movie: a band of light rising out of the dark over
    // five seconds in the middle of the screen, which Escape or Space
    // skips; the other three are left out, so the menu follows it.
    ForgedMovie opening;
    opening.width = 640;
    opening.height = 240;
    opening.framesPerSecond = 2;
    opening.frameCount = 10;
    opening.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        const uint32_t light = 25 * frame + 5;
        const bool band = y >= 100 && y < 140 && x >= 80 && x < 560 && (x / 24 + y / 10) % 3 != 0;
        return band ? (light << 16 | (light * 3 / 4) << 8 | light / 3) : (light / 6) << 16 | (light / 8);
    };
    opening.sound = FadedTone(5000, 220.0f, 0.1f);
    // The second story movie counts as seen, so the movie list offers it.
    ByteWriter status;
    for (int word = 0; word < 12; ++word) status.I32(word == 1 ? 1 : 0);
    return WriteFile(movies + "qzk_intro.bik", BuildAvi(opening)) && WriteFile(movies + "ripple.bik", BuildAvi(ripple)) && WriteFile(movies + "logo.bik", BuildAvi(logo)) &&
           WriteFile(movies + "movie011.bik", BuildAvi(story)) &&
           WriteFile(std::string(folder) + "/mstat.cfg", status.Data());
}

}  // namespace forge

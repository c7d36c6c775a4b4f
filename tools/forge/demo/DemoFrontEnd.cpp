/*
 * Draws, computes and writes the demo's front end: menu pictures, interface sounds, string-table
 * texts and short movies, none of them read from a source file. Three public functions can be
 * called in any order. WriteDemoFrontEnd runs a table of picture writers and then the sounds,
 * AddFrontEndStrings fills a string table the caller has already sized, and WriteDemoMovies writes
 * the movies and a status file. The writers share no changing state, only constant tables and
 * RippleLevel, which keeps the main menu's still picture and its movie alike. A failed write
 * returns false at once and leaves the earlier files in place.
 */
#include "tools/forge/demo/DemoFrontEnd.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/demo/FrontEndCanvas.h"
#include "tools/forge/movie/AviWriter.h"

namespace forge {

namespace {

using namespace frontend;

// A menu button: the normal picture and its lit twin.
bool WriteButtonPair(const std::string& folder, const std::string& lit, const std::string& normal, uint32_t width,
                     uint32_t height) {
    // The folder is joined to the names without a separator, so it must already end in a slash.
    // Both twins have the same size and frame and differ only in their inside and border colours.
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    FrontEndCanvas off(width, height, KEY);
    off.Panel(0, 0, w, h, BUTTON, GOLD, 2);
    FrontEndCanvas on(width, height, KEY);
    on.Panel(0, 0, w, h, BUTTON_LIT, WHITE, 2);
    // The normal picture is written first, and if that fails the lit one is not attempted.
    return off.Write(folder + normal) && on.Write(folder + lit);
}

// A button pair under its two full names.
struct ButtonPair {
    // Every table row gives the lit name before the normal one. Both are plain strings, so a
    // swapped row would still compile and would show the button lit at the wrong time.
    const char* lit;
    const char* normal;
    uint32_t width;
    uint32_t height;
};

// Stops at the first pair that fails, so false can mean that part of the table is already on disk.
bool WriteButtonPairs(const std::string& folder, std::span<const ButtonPair> pairs) {
    for (const ButtonPair& pair : pairs) {
        if (!WriteButtonPair(folder, pair.lit, pair.normal, pair.width, pair.height)) return false;
    }
    return true;
}

// A button pair whose lit twin's name is the normal one's stem with a suffix.
struct StemButton {
    // The name without its extension; WriteStemButtons adds ".bmp" for the normal picture and the
    // suffix for the lit one.
    const char* stem;
    uint32_t width;
    uint32_t height;
};

// The suffix must carry the extension itself: the stem "MainSingle" with "In.bmp" gives
// "MainSingleIn.bmp" beside "MainSingle.bmp". One suffix serves the whole table, so a pair that
// needs another belongs in a ButtonPair table.
bool WriteStemButtons(const std::string& folder, std::span<const StemButton> buttons, std::string_view litSuffix) {
    for (const StemButton& button : buttons) {
        const std::string stem = button.stem;
        if (!WriteButtonPair(folder, stem + std::string(litSuffix), stem + ".bmp", button.width, button.height)) {
            return false;
        }
    }
    return true;
}

// A full panel with a title bar.
bool WritePanel(const std::string& path, uint32_t width, uint32_t height, uint8_t inside) {
    // The panel goes first because it covers the whole canvas and would hide the rule under the
    // title. The rule keeps 12 pixels from either side, so a panel must be wider than 24 for it to
    // show.
    FrontEndCanvas canvas(width, height, KEY);
    canvas.Panel(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), inside, GOLD, 4);
    canvas.Fill(12, 36, static_cast<int32_t>(width) - 12, 38, GOLD);
    return canvas.Write(path);
}

// A slider step: lit and dark bars, taller for higher steps.
bool WriteStep(const std::string& folder, const std::string& lit, const std::string& dark, int32_t step) {
    // Each step raises the top of the bar by 2 pixels: step 1 starts at 18 and step 9 at 2, while
    // the foot stays at 21. The cap at 9 keeps larger steps from climbing off the canvas.
    const int32_t barTop = 20 - 2 * std::min(step, 9);
    FrontEndCanvas on(13, 21, KEY);
    on.Fill(2, barTop, 11, 21, LIT_STEP);
    FrontEndCanvas off(13, 21, KEY);
    off.Fill(2, barTop, 11, 21, DARK_STEP);
    return on.Write(folder + lit) && off.Write(folder + dark);
}

// Where the main menu plays its ripple movie, and its size.
constexpr int32_t RIPPLE_LEFT = 271;
// With the size below, the ripple covers x 271 to 531 and y 175 to 425. That leaves 11 pixels at
// the sides and 10 above and below inside the frame WriteMainMenu draws from 260, 165 to 542, 435,
// so moving one means moving the other.
constexpr int32_t RIPPLE_TOP = 175;
constexpr uint32_t RIPPLE_WIDTH = 260;
constexpr uint32_t RIPPLE_HEIGHT = 250;

// These take the lit suffix "In.bmp", unlike the other stem tables, which take "On.bmp" or
// "_on.bmp".
constexpr StemButton MAIN_BUTTONS[] = {{"MainSingle", 186, 64}, {"MainMulti", 178, 69}, {"MainTutorial", 192, 65},
                                      {"MainGame", 178, 69},   {"MainQuit", 182, 73}};

// The brightness of the main menu's ripple at a pixel of a frame, 10 to 110.
uint32_t RippleLevel(uint32_t frame, uint32_t x, uint32_t y) {
    // Distances are measured from the picture's middle, pixel 130, 125, which makes the waves
    // round. The conversion to float comes before the subtraction, as unsigned values left of or
    // above the middle would wrap.
    const float dx = static_cast<float>(x) - RIPPLE_WIDTH / 2.0f;
    const float dy = static_cast<float>(y) - RIPPLE_HEIGHT / 2.0f;
    // The factor 0.15 puts the rings about 42 pixels apart (2 pi / 0.15), and 0.8 a frame moves
    // them outwards by some 5 pixels. Eight frames turn the phase by 6.4, close to a full 2 pi, so
    // the movie's last frame leads almost smoothly back to its first.
    const float wave = std::sin(std::sqrt(dx * dx + dy * dy) * 0.15f - static_cast<float>(frame) * 0.8f);
    // As the sine stays between -1 and 1, the sum never falls below 10, so the cast to unsigned
    // gets no negative value. The middle of frame 0 has sine 0 and level 60.
    return static_cast<uint32_t>(60.0f + 50.0f * wave);
}

// The ripple's first frame in the picture's colours, where the movie plays:
// the menu shows it while the movie is closed (under the level select and
// the other dialogs).
void PaintRippleStill(FrontEndCanvas& canvas) {
    for (uint32_t y = 0; y < RIPPLE_HEIGHT; ++y) {
        for (uint32_t x = 0; x < RIPPLE_WIDTH; ++x) {
            const uint32_t level = RippleLevel(0, x, y);
            // The canvas takes named colours, not free brightness, so the level is cut into four
            // bands. The middle of the still, level 60, falls between 35 and 75 and becomes NIGHT.
            const uint8_t colour = level < 35 ? BLACK : level < 75 ? NIGHT : level < 100 ? PANEL : BUTTON;
            const int32_t px = RIPPLE_LEFT + static_cast<int32_t>(x);
            const int32_t py = RIPPLE_TOP + static_cast<int32_t>(y);
            canvas.Fill(px, py, px + 1, py + 1, colour);
        }
    }
}

// Layers are painted from back to front: the stripes, the black frame, the ripple inside it, then
// the text. Painting the frame after the ripple would cover the ripple.
bool WriteMainMenu(const std::string& folder) {
    FrontEndCanvas main(800, 600, NIGHT);
    // Twelve stripes, 4 pixels high and 8 apart, climb from 560 to 472, so they end below the
    // frame's lower edge at 435. The line of text at 470 lies over the topmost ones and must come
    // after them.
    for (int32_t band = 0; band < 12; ++band) main.Fill(0, 560 - band * 8, 800, 564 - band * 8, PANEL);
    main.Panel(260, 165, 542, 435, BLACK, GOLD, 4);
    PaintRippleStill(main);
    main.CentredText(470, "a party-based fantasy role-playing game", 2, SKY);
    return main.Write(folder + "Main.bmp") && WriteStemButtons(folder, MAIN_BUTTONS, "In.bmp");
}

// All five share one size, and their lit names end in "On.bmp".
constexpr StemButton GAME_OPTIONS_BUTTONS[] = {{"GameOptionsView", 159, 52},
                                              {"GameOptionsSettings", 159, 52},
                                              {"GameOptionsCredits", 159, 52},
                                              {"GameOptionsHotKey", 159, 52},
                                              {"GameOptionsBack", 159, 52}};
// The lit names here end in a small "on", not the "On" of the neighbouring tables, so they are
// written out. The difference matters where file names are case-sensitive.
constexpr ButtonPair SINGLE_PLAYER_BUTTONS[] = {{"SinglePlayerNewon.bmp", "SinglePlayerNew.bmp", 159, 57},
                                                {"SinglePlayerLoadon.bmp", "SinglePlayerLoad.bmp", 159, 52},
                                                {"SinglePlayerBackon.bmp", "SinglePlayerBack.bmp", 159, 57}};
constexpr StemButton POPUP_BUTTONS[] = {{"MainPopLoad", 151, 70}, {"MainPopGame", 207, 68}, {"MainPopSave", 151, 84},
                                        {"MainPopMain", 198, 74}, {"MainPopResume", 182, 73}};
constexpr ButtonPair CONFIRMATION_BUTTONS[] = {{"ConfirmationAcceptOn.bmp", "ConfirmationAccept.bmp", 123, 68},
                                               {"ConfirmationCancelOn.bmp", "ConfirmationCancel.bmp", 127, 68}};

// Each menu's panel is written before its buttons, and the chain of && ends at the first failure,
// so the later menus are then not written.
bool WriteMenus(const std::string& folder) {
    return WritePanel(folder + "GameOptions.bmp", 464, 295, PANEL) &&
           WriteStemButtons(folder, GAME_OPTIONS_BUTTONS, "On.bmp") &&
           WritePanel(folder + "SinglePlayer.bmp", 318, 295, PANEL) && WriteButtonPairs(folder, SINGLE_PLAYER_BUTTONS) &&
           WritePanel(folder + "MainPop.bmp", 585, 558, PANEL) && WriteStemButtons(folder, POPUP_BUTTONS, "On.bmp") &&
           WritePanel(folder + "Confirmation.bmp", 480, 204, PANEL) && WriteButtonPairs(folder, CONFIRMATION_BUTTONS);
}

// The settings' buttons: accept and cancel, the figure and shadow detail
// levels and the voice switch.
constexpr ButtonPair SETTINGS_BUTTONS[] = {
    {"configure_accept_in.bmp", "configure_accept_out.bmp", 126, 75},
    {"configure_cancel_in.bmp", "configure_cancel_out.bmp", 127, 77},
    {"configure_actor_lowOn.bmp", "configure_actor_lowout.bmp", 21, 19},
    {"configure_shadow_lowOn.bmp", "configure_shadow_lowout.bmp", 22, 19},
    {"configure_actor_medOn.bmp", "configure_actor_medout.bmp", 28, 24},
    {"configure_shadow_medOn.bmp", "configure_shadow_medout.bmp", 27, 24},
    {"configure_actor_highOn.bmp", "configure_actor_highout.bmp", 33, 30},
    {"configure_shadow_highOn.bmp", "configure_shadow_highout.bmp", 33, 29},
    {"configure_voice_on.bmp", "configure_voice_out.bmp", 33, 30},
};

// Besides the panel and the buttons, four sliders with nine steps, lit and dark, make 72 small
// pictures.
bool WriteSettings(const std::string& folder) {
    if (!WritePanel(folder + "configure.bmp", 486, 552, PANEL) || !WriteButtonPairs(folder, SETTINGS_BUTTONS)) {
        return false;
    }
    for (const char* slider : {"sound", "music", "mouse", "combat"}) {
        for (int32_t step = 1; step <= 9; ++step) {
            // The longest name, such as "configure_combat_9b.bmp", has 23 characters, well within
            // the 64. A longer slider name would be cut short by snprintf, not overrun the buffer.
            char lit[64];
            char dark[64];
            // The letter after the step tells the twins apart: "configure_sound_3b.bmp" is the lit
            // third step and "configure_sound_3a.bmp" the dark one.
            std::snprintf(lit, sizeof lit, "configure_%s_%db.bmp", slider, step);
            std::snprintf(dark, sizeof dark, "configure_%s_%da.bmp", slider, step);
            if (!WriteStep(folder, lit, dark, step)) return false;
        }
    }
    // One canvas, the size of a step picture, is written under two names. Only the sound and music
    // sliders get an off mark; mouse and combat have none.
    FrontEndCanvas off(13, 21, KEY);
    off.Fill(3, 8, 10, 13, DARK_RED);
    return off.Write(folder + "configure_sound_off.bmp") && off.Write(folder + "configure_music_off.bmp");
}

// The load screen's lit names end in "_on" and the save screen's in "On", so one suffix could not
// serve both.
constexpr ButtonPair SAVE_SCREEN_BUTTONS[] = {{"LoadAccept_on.bmp", "LoadAccept.bmp", 123, 68},
                                              {"LoadDelete_on.bmp", "LoadDelete.bmp", 127, 68},
                                              {"LoadCancel_on.bmp", "LoadCancel.bmp", 123, 68},
                                              {"SaveGameAcceptOn.bmp", "SaveGameAccept.bmp", 123, 68},
                                              {"SaveGameDeleteOn.bmp", "SaveGameDelete.bmp", 127, 68},
                                              {"SaveGameCancelOn.bmp", "SaveGameCancel.bmp", 123, 68},
                                              {"SaveGameScrollUpOn.bmp", "SaveGameScrollUp.bmp", 16, 21},
                                              {"SaveGameScrollDownOn.bmp", "SaveGameScrollDown.bmp", 16, 21}};

// The load and save screens: each a panel with a dark well behind its list
// (and the save screen's behind its name box), its three buttons and the
// list's scroll buttons.
bool WriteSaveScreens(const std::string& folder) {
    // WritePanel writes its picture at once and leaves no chance to add wells, so both screens
    // repeat its frame and title rule here. A change to WritePanel's look has to be made here as
    // well.
    FrontEndCanvas load(497, 335, KEY);
    load.Panel(0, 0, 497, 335, PANEL, GOLD, 4);
    load.Fill(12, 36, 485, 38, GOLD);
    load.Panel(100, 97, 440, 205, NIGHT, PANEL_LIGHT, 2);
    if (!load.Write(folder + "LoadPop.bmp")) return false;
    FrontEndCanvas save(489, 398, KEY);
    save.Panel(0, 0, 489, 398, PANEL, GOLD, 4);
    save.Fill(12, 36, 477, 38, GOLD);
    save.Panel(97, 97, 434, 205, NIGHT, PANEL_LIGHT, 2);
    // This smaller well for the name stands 38 pixels below the list's well, which ends at 205.
    save.Panel(100, 243, 398, 269, BLACK, PANEL_LIGHT, 2);
    return save.Write(folder + "SaveGame.bmp") && WriteButtonPairs(folder, SAVE_SCREEN_BUTTONS);
}

constexpr ButtonPair MOVIE_LIST_BUTTONS[] = {{"ViewMoviesAcceptOn.bmp", "ViewMoviesAccept.bmp", 123, 68},
                                             {"ViewMoviesCancelOn.bmp", "ViewMoviesCancel.bmp", 127, 68},
                                             {"LoadScrollUp_on.bmp", "LoadScrollUp.bmp", 21, 16},
                                             {"LoadScrollDown_on.bmp", "LoadScrollDown.bmp", 21, 16}};

// Writes the movie list, the credits screen, two small squares and the hot-key screens. The
// credits picture fills the whole 800 x 600 screen, so it starts from NIGHT and not KEY like the
// panels.
bool WriteMoviesAndCreditsArt(const std::string& folder) {
    if (!WritePanel(folder + "ViewMovies.bmp", 497, 335, PANEL) || !WriteButtonPairs(folder, MOVIE_LIST_BUTTONS)) {
        return false;
    }
    FrontEndCanvas credits(800, 600, NIGHT);
    credits.Panel(190, 155, 610, 470, BLACK, GOLD, 4);
    if (!credits.Write(folder + "credits.bmp")) return false;
    if (!WriteButtonPair(folder, "CreditsCloseOn.bmp", "CreditsClose.bmp", 182, 75)) return false;
    // The two squares differ only in their inside colour, and each keeps a 5 pixel margin of KEY
    // around it.
    FrontEndCanvas first(50, 50, KEY);
    first.Panel(5, 5, 45, 45, PURPLE, WHITE, 2);
    FrontEndCanvas second(50, 50, KEY);
    second.Panel(5, 5, 45, 45, ORANGE, WHITE, 2);
    if (!first.Write(folder + "bink256.bmp") || !second.Write(folder + "mss-col.bmp")) return false;
    // The same panel goes out under both names. They differ in the case of the K as well as in the
    // ending, so the spelling must be kept exactly.
    for (const char* name : {"HotKey.bmp", "HotkeyPop.bmp"}) {
        if (!WritePanel(folder + name, 610, 600, PANEL)) return false;
    }
    return WriteButtonPair(folder, "HotKeyCloseOn.bmp", "HotKeyClose.bmp", 182, 75);
}

// One tone for FadedTone: its file name, length, pitch and strength.
struct Sound {
    const char* name;
    uint32_t milliseconds;
    float frequency;
    float gain;
};
// The first three last 1.5 to 2 seconds at low pitch and strength, while the last three are short,
// higher and louder ticks of 50 to 80 milliseconds.
constexpr Sound SOUNDS[] = {{"interface.wav", 2000, 220.0f, 0.15f}, {"interfaceZarn.wav", 1500, 330.0f, 0.1f},
                            {"credits.wav", 2000, 262.0f, 0.15f},   {"Stone1.wav", 80, 880.0f, 0.3f},
                            {"Selection.wav", 60, 1320.0f, 0.25f},  {"plusminus.wav", 50, 990.0f, 0.25f}};

// Takes the base folder, not the pictures' folder the other writers get, because the sounds lie in
// a folder of their own below it.
bool WriteSounds(const std::string& base) {
    const std::string folder = base + "Data/Sound/";
    for (const Sound& sound : SOUNDS) {
        const std::vector<int16_t> tone = FadedTone(sound.milliseconds, sound.frequency, sound.gain);
        // The samples and the rate passed with them belong together: another rate here would
        // change both the pitch and the length when the file is played.
        if (!WriteFile(folder + sound.name, BuildPcmWav(1, FADED_TONE_RATE, tone))) {
            return false;
        }
    }
    return true;
}

// Widens byte by byte, one char16_t for each char, which is right for ASCII only. A UTF-8 letter
// of two bytes would become two wrong characters, so the texts in this code must stay ASCII.
std::u16string Wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Replaces an existing entry and never grows the table; a number outside it is silently passed
// over. The test for a negative number comes first, since the cast would turn it into a huge
// index.
void Set(std::vector<std::u16string>& strings, int number, std::string_view text) {
    if (number >= 0 && static_cast<size_t>(number) < strings.size()) strings[static_cast<size_t>(number)] = Wide(text);
}

// Fills the 323 entries from 1133 to 1455 with made-up credits, building them in a list of its own
// first so that the block always comes out at its exact length.
void AddCreditLines(std::vector<std::u16string>& strings) {
    constexpr int FIRST = 1133;
    constexpr int COUNT = 323;
    constexpr const char* HEAD[] = {"*255,220,120,ZARNHOLT 2 FOR LINUX", "", "#", "", "", "", "%"};
    constexpr const char* sections[] = {"Design", "Programming", "Pictures", "Sound", "Testing"};
    std::vector<std::string> lines(std::begin(HEAD), std::end(HEAD));
    int section = 0;
    // A section adds 8 lines: a blank, a heading and six names. From the 7 lines of the head, and
    // with 6 extra in the third section, 38 sections reach 317 lines and the 39th brings 325,
    // which ends the loop.
    while (static_cast<int>(lines.size()) < COUNT) {
        lines.emplace_back("");
        // The five headings repeat in turn, while the members are numbered on through all
        // sections: section 0 has 1 to 6, section 1 has 7 to 12.
        lines.emplace_back(std::string("*129,196,235,") + sections[section % 5]);
        for (int name = 1; name <= 6; ++name) lines.push_back("Team member " + std::to_string(section * 6 + name));
        // Only the third section, the first one headed "Pictures", gets this block of four blank
        // lines between two marker lines. All six count towards the total.
        if (section == 2) {
            lines.emplace_back("@");
            for (int gap = 0; gap < 4; ++gap) lines.emplace_back("");
            lines.emplace_back("$");
        }
        ++section;
    }
    // Cuts the list from 325 lines to 323. The closing line then takes the place of the last one
    // left, "Team member 232", so the names end at 231.
    lines.resize(COUNT);
    lines[COUNT - 1] = "*255,0,0,Thank you for playing";
    for (int i = 0; i < COUNT; ++i) Set(strings, FIRST + i, lines[static_cast<size_t>(i)]);
}

// The multiplayer menu, the create-game and server select screens; the
// reconnect box borrows the question's pictures.
constexpr StemButton MULTIPLAYER_BUTTONS[] = {{"MultiplayerCreate", 172, 63},
                                             {"MultiplayerJoin", 172, 63},
                                             {"MultiplayerInternet", 172, 63},
                                             {"MultiplayerBack", 172, 63}};
// In this table and the next, the Connect, New and Cancel pictures are 123 or 127 wide, as on the
// load and save screens.
constexpr ButtonPair CREATE_BUTTONS[] = {{"CreateNewOn.bmp", "CreateNew.bmp", 123, 68},
                                         {"CreateLoadOn.bmp", "CreateLoad.bmp", 127, 68},
                                         {"CreateCancelOn.bmp", "CreateCancel.bmp", 123, 68}};
constexpr ButtonPair SELECT_BUTTONS[] = {{"SelectConnectOn.bmp", "SelectConnect.bmp", 123, 68},
                                         {"SelectCancelOn.bmp", "SelectCancel.bmp", 127, 68},
                                         {"SelectScrollAup.bmp", "SelectScrollA.bmp", 21, 16}};

// The create and select screens draw their own frames for the same reason as the save screens:
// their wells must be in the picture before it is written.
bool WriteMultiplayerArt(const std::string& folder) {
    if (!WritePanel(folder + "Multiplayer.bmp", 467, 243, PANEL) ||
        !WriteStemButtons(folder, MULTIPLAYER_BUTTONS, "On.bmp")) {
        return false;
    }
    FrontEndCanvas create(497, 335, KEY);
    create.Panel(0, 0, 497, 335, PANEL, GOLD, 4);
    create.Fill(12, 36, 485, 38, GOLD);
    // Three wells of one size, each 22 high and 47 below the one before.
    for (const int32_t top : {99, 146, 193}) create.Panel(109, top, 413, top + 22, BLACK, PANEL_LIGHT, 2);
    if (!create.Write(folder + "create.bmp") || !WriteButtonPairs(folder, CREATE_BUTTONS)) return false;
    FrontEndCanvas select(531, 521, KEY);
    select.Panel(0, 0, 531, 521, PANEL, GOLD, 4);
    // The rule sits at 88 here instead of 36, which leaves a taller title area; the first well
    // follows at 110.
    select.Fill(12, 88, 519, 90, GOLD);
    for (const int32_t top : {110, 160}) select.Panel(114, top, 418, top + 22, BLACK, PANEL_LIGHT, 2);
    select.Panel(290, 205, 520, 227, BLACK, PANEL_LIGHT, 2);
    select.Panel(124, 266, 409, 371, BLACK, PANEL_LIGHT, 2);
    return select.Write(folder + "serverselect.bmp") && WriteButtonPairs(folder, SELECT_BUTTONS);
}

// One more stem table, with "_on.bmp" as its lit suffix.
constexpr StemButton LOBBY_BUTTONS[] = {{"arbitrate_logout", 123, 68}, {"arbitrate_acceptB", 127, 68},
                                       {"arbitrate_connect", 210, 40}, {"arbitrate_accept", 127, 68}};
// Each slot's buttons, their names ending in the slot's number 1 to 6.
constexpr StemButton LOBBY_SLOT_BUTTONS[] = {{"arbitrate_lock", 39, 37}, {"arbitrate_reject", 39, 37},
                                            {"arbitrate_name", 186, 36}, {"arbitrate_add", 183, 51}};
// These lit names end in "_up" and "_D", so neither can be formed with the lobby's common suffix.
constexpr ButtonPair LOBBY_SCROLL_BUTTONS[] = {{"arbitrate_scrollB_up.bmp", "arbitrate_scrollB.bmp", 16, 21},
                                               {"arbitrate_scrollC_D.bmp", "arbitrate_scrollC.bmp", 16, 21}};

// The lobby: six slot places in two columns, the chat under them, and the
// buttons of both sides.
bool WriteLobbyArt(const std::string& folder) {
    FrontEndCanvas lobby(800, 600, NIGHT);
    lobby.Panel(120, 60, 680, 590, PANEL, GOLD, 4);
    for (int32_t column = 0; column < 2; ++column) {
        for (int32_t row = 0; row < 3; ++row) {
            const int32_t left = column == 0 ? 140 : 433;
            // The rows start at 116, 218 and 320, and with a height of 98 there are 4 pixels
            // between one place and the next.
            const int32_t top = 116 + row * 102;
            lobby.Panel(left, top, left + 250, top + 98, BLACK, PANEL_LIGHT, 2);
        }
    }
    lobby.Panel(318, 459, 562, 530, BLACK, PANEL_LIGHT, 2);
    lobby.Panel(318, 539, 576, 563, BLACK, PANEL_LIGHT, 2);
    if (!lobby.Write(folder + "arbitrate.bmp") || !WritePanel(folder + "arbitrate_b.bmp", 135, 146, PANEL) ||
        !WriteStemButtons(folder, LOBBY_BUTTONS, "_on.bmp")) {
        return false;
    }
    for (int slot = 1; slot <= 6; ++slot) {
        for (const StemButton& button : LOBBY_SLOT_BUTTONS) {
            // The slot's number stands before the suffix, as in "arbitrate_lock1_on.bmp", so the
            // stem is built here for each slot and WriteStemButtons cannot take the table as it
            // is. Six slots with four buttons give 48 pictures.
            const std::string stem = button.stem + std::to_string(slot);
            if (!WriteButtonPair(folder, stem + "_on.bmp", stem + ".bmp", button.width, button.height)) return false;
        }
    }
    return WriteButtonPairs(folder, LOBBY_SCROLL_BUTTONS);
}

// The front end's texts by their numbers in the string table.
struct NumberedText {
    // The index in the string table, which Set checks against the table's size.
    int number;
    const char* text;
};
// The highest number is 1542, so a table needs at least 1543 entries to receive every text. No
// number here lies in the credits' range of 1133 to 1455. Texts holding %d are stored as they
// stand, and nothing in this code puts the place's number in, so the mark must survive a
// rewording.
constexpr NumberedText FRONT_END_TEXTS[] = {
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
    // What the host's start waits for.
    {1493, "Place %d is open: choose its character, or lock it again."},
    {1494, "Place %d waits for its player to choose a character, or lock it as it is."},
    {1495, "Place %d: view its character, then accept it to lock the place."},
    {1496, "has no place: unlock one, then give it to the player with its name button."},
    {1497, "The saved game is still on its way to the players."}, {1498, "Two places hold the same character."},
    {1499, "Place %d waits for its player's character."},
};

// The writers of the front end's pictures, each given the pictures' folder.
using PictureWriter = bool (*)(const std::string& folder);
// A new picture writer runs only once it is listed here. The order is free, as none of them reads
// what another has written.
constexpr PictureWriter PICTURE_WRITERS[] = {WriteMainMenu,      WriteMenus,          WriteSettings, WriteMoviesAndCreditsArt,
                                             WriteSaveScreens,   WriteMultiplayerArt, WriteLobbyArt};

}  // namespace

// The caller must size the table beforehand, because texts beyond its end are dropped without a
// sign. Entries whose numbers are not used here keep what they held.
void AddFrontEndStrings(std::vector<std::u16string>& strings) {
    for (const NumberedText& text : FRONT_END_TEXTS) Set(strings, text.number, text.text);
    AddCreditLines(strings);
}

// The folder comes without a closing slash, which is added here so that the writers can simply
// append file names. The sounds come last and are not written if a picture fails.
bool WriteDemoFrontEnd(std::string_view folder) {
    const std::string base = std::string(folder) + "/";
    const std::string pictures = base + "Data/Interface/";
    for (const PictureWriter writer : PICTURE_WRITERS) {
        if (!writer(pictures)) return false;
    }
    return WriteSounds(base);
}

// Each movie is described by its size, its frame count and a paint function that gives the colour
// of one pixel of one frame. The files are named ".bik", but their bytes are what BuildAvi makes.
bool WriteDemoMovies(std::string_view folder) {
    const std::string movies = std::string(folder) + "/Data/Bink/";
    ForgedMovie ripple;
    ripple.width = RIPPLE_WIDTH;
    ripple.height = RIPPLE_HEIGHT;
    ripple.frameCount = 8;
    // Uses the same levels as the still in the main menu, so frame 0 shows the same rings. Level
    // 60 becomes the parts 20, 30 and 60, and the highest, 110, still fits into one byte.
    ripple.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        const uint32_t level = RippleLevel(frame, x, y);
        return (level / 3) << 16 | (level / 2) << 8 | level;
    };
    ForgedMovie logo;
    logo.width = 348;
    logo.height = 120;
    logo.frameCount = 8;
    logo.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        // Bright columns 16 wide repeat every 128 pixels and move one column to the right with
        // each frame: frame 0 lights x 0 to 15, frame 1 lights 16 to 31. After eight frames the
        // pattern is back at its start. The rest is a checkerboard of 8 pixel squares.
        const bool lit = x / 16 % 8 == frame % 8;
        return lit ? 0xE0C060u : (y / 8 + x / 8) % 2 == 0 ? 0x302010u : 0x201008u;
    };
    ForgedMovie story;
    story.width = 320;
    story.height = 240;
    story.frameCount = 10;
    story.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        // The mask keeps the shade within one byte. In the last frame the sum reaches 180 + 79 +
        // 59 = 318 at the far corner, which wraps to 62 and would otherwise spill out of the top
        // colour part.
        const uint32_t shade = (frame * 20 + x / 4 + y / 4) & 0xFF;
        return shade << 16 | (shade / 2) << 8 | 0x40u;
    };
    story.sound = FadedTone(1000, 440.0f, 0.2f);
    // The first opening movie: a band of light rising out of the dark over
    // five seconds in the middle of the screen, which Escape or Space
    // skips; the other three are left out, so the menu follows it.
    ForgedMovie opening;
    // Ten frames at two a second make the five seconds, and the sound below is 5000 milliseconds
    // long to match. A change to the count or the rate needs a new sound length.
    opening.width = 640;
    opening.height = 240;
    opening.framesPerSecond = 2;
    opening.frameCount = 10;
    opening.paint = [](uint32_t frame, uint32_t x, uint32_t y) {
        // Runs from 5 in frame 0 to 230 in frame 9, so it stays below 256 and can be shifted into
        // place without a mask. More than eleven frames would pass that limit.
        const uint32_t light = 25 * frame + 5;
        // The band covers x 80 to 559 and y 100 to 139. The last term leaves every third block of
        // 24 x 10 pixels dark, shifted from row to row, which breaks the band into slanting
        // pieces.
        const bool band = y >= 100 && y < 140 && x >= 80 && x < 560 && (x / 24 + y / 10) % 3 != 0;
        return band ? (light << 16 | (light * 3 / 4) << 8 | light / 3) : (light / 6) << 16 | (light / 8);
    };
    opening.sound = FadedTone(5000, 220.0f, 0.1f);
    // The second story movie counts as seen, so the movie list offers it.
    ByteWriter status;
    // Twelve 32-bit words, 48 bytes in all, counted from 0, so word 1 is the second.
    for (int word = 0; word < 12; ++word) status.I32(word == 1 ? 1 : 0);
    // The status file comes last and lies in the base folder, not beside the movies. It is written
    // only when all four movies were, so a failed movie never leaves a new status file behind.
    return WriteFile(movies + "qzk_intro.bik", BuildAvi(opening)) && WriteFile(movies + "ripple.bik", BuildAvi(ripple)) && WriteFile(movies + "logo.bik", BuildAvi(logo)) &&
           WriteFile(movies + "movie011.bik", BuildAvi(story)) &&
           WriteFile(std::string(folder) + "/mstat.cfg", status.Data());
}

}  // namespace forge

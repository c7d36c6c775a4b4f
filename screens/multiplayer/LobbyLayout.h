#pragma once

#include <cstdint>

// Where the lobby's widgets stand and how its buttons are made. Game thread
// only.

// The places of one slot's four buttons: its player's name, its character,
// its lock and its view. Slots 1-3 form the left column, 4-6 the right.
struct sLobbySlotPlace {
    int32_t nameX;
    int32_t nameY;
    int32_t characterX;
    int32_t characterY;
    int32_t lockX;
    int32_t lockY;
    int32_t viewX;
    int32_t viewY;
};
inline constexpr sLobbySlotPlace LOBBY_SLOT_PLACES[6] = {
    {202, 122, 198, 159, 148, 124, 148, 162}, {202, 226, 198, 263, 148, 225, 148, 263},
    {202, 327, 198, 364, 148, 326, 148, 364}, {494, 120, 497, 157, 441, 124, 441, 162},
    {494, 222, 497, 259, 441, 225, 441, 263}, {494, 325, 497, 362, 441, 326, 441, 364},
};

// A button of the lobby: the highlight and normal pictures (the normal one
// also disabled) of the interface folder, clip (0, 0, 800, 600),
// GAMEMESSAGE_BUTTON_PRESSED to the lobby (26, 3), interface sound 0, the
// caption in font 1 shifted by (6, 6) in its highlight: the string table's
// text of captionText (-1: none), or else the caption (null: none). Shown;
// its id.
int32_t AddLobbyButton(const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t kind, int32_t captionText, const char* caption);

#pragma once

// Input-script steps that the session tests of two game programs share: the
// host's way into its lobby and its gift of slot 2, and the joining player
// Guest's way into that lobby and its choice of Corvin.
namespace lobbyscripts {

// The main menu's Multiplayer, Create, the game's and the player's names,
// New.
constexpr const char* HOST_OPENS_LOBBY =
    "0 await CMainMenuInterface: the main menu opens.\n"
    "+10 click left 89 345\n"
    "+10 click left 311 287\n"
    "+10 click left 300 250\n"
    "+2 text Cellar\n"
    "+10 click left 300 297\n"
    "+2 text Hostname\n"
    "+10 click left 255 409\n";
// Slot 2's lock open, its player button, the player list's second row (the
// first joiner), Choose.
constexpr const char* HOST_GIVES_SLOT_TWO =
    "+30 click left 167 243\n"
    "+10 click left 295 244\n"
    "+10 click left 280 259\n"
    "+10 click left 338 408\n";
// Once the main menu is up: Multiplayer, Join, the player's name, the host's
// address, Connect once the search is over; until slot 2 is this machine's.
constexpr const char* GUEST_JOINS =
    "0 await CMainMenuInterface: the main menu opens.\n"
    "+10 click left 89 345\n"
    "+10 click left 311 352\n"
    "+10 click left 300 160\n"
    "+2 text Guest\n"
    "+10 click left 470 255\n"
    "+2 text 127.0.0.1\n"
    "+1 await CServerSelectInterface: the search found\n"
    "+10 click left 338 471\n"
    "+1 await MPLAYER: slot 2 is this machine's.\n";
// Slot 2's character button, the list's eighth row (Corvin, the second of the
// demo's network characters), Choose.
constexpr const char* GUEST_CHOOSES_CORVIN =
    "+20 click left 289 288\n"
    "+10 click left 300 319\n"
    "+10 click left 338 408\n";

}  // namespace lobbyscripts

#pragma once

#include <cstdint>

// The address types of the game message queue. An address is a pair
// (type, id); a recipient matches only its exact pair, and id -1 is an
// ordinary id, not a wildcard. Types 5, 7 and 24 are not used.
enum GameMessageAddressType : int32_t {
    // The current level (id 0).
    ADDRESS_LEVEL = 1,
    // A world thing, id = the thing's id. As a sender, id 0 is the lobby
    // posing as a thing.
    ADDRESS_THING = 2,
    // The group manager (id 0).
    ADDRESS_GROUP_MANAGER = 3,
    // The input manager (id 0).
    ADDRESS_INPUT_MANAGER = 4,
    // The game object (id 0).
    ADDRESS_GAME = 6,
    // The interface manager (id -1); widgets send with this type and their
    // widget id.
    ADDRESS_INTERFACE = 8,
    // The developer windows (id 0): save-game screen, level-name dialog;
    // only one of them is open at a time.
    ADDRESS_DEVELOPER_WINDOW = 9,
    // The load-game screen (id 0).
    ADDRESS_LOAD_GAME_SCREEN = 10,
    // The party panel (id 0).
    ADDRESS_PARTY_PANEL = 11,
    // The in-game button bar (id 0).
    ADDRESS_GAME_BAR = 12,
    // A scrolling text's arrows, id = the text's widget id.
    ADDRESS_SCROLLING_TEXT = 13,
    // The game master (id 0); sender id 1 is the combat session, an actor id
    // marks a message sent on that actor's behalf.
    ADDRESS_GAME_MASTER = 14,
    // The character sheet (id 0) and its tabs (1 inventory, 2 spells,
    // 3 skills, 5 full statistics).
    ADDRESS_CHARACTER_SHEET = 15,
    // The conversation engine (id 0).
    ADDRESS_CONVERSATION = 16,
    // Character creation (id -1) and its pages (0 to 6).
    ADDRESS_CHARACTER_CREATION = 17,
    // The roster (id 0).
    ADDRESS_ROSTER = 18,
    // The main menu (id -1).
    ADDRESS_MAIN_MENU = 19,
    // The in-game pop-up menu (id -1).
    ADDRESS_POPUP_MENU = 20,
    // The level-up screen (id -1) and its pop-ups and steps (0 to 3).
    ADDRESS_LEVEL_UP = 21,
    // The network session object (id 0).
    ADDRESS_NETWORK = 22,
    // The automap (id 0).
    ADDRESS_AUTOMAP = 23,
    // The camera controller (id 0).
    ADDRESS_CAMERA = 25,
    // The multiplayer screens, one id per screen.
    ADDRESS_MULTIPLAYER_SCREEN = 26,
    // The trade window (id 0).
    ADDRESS_TRADE_WINDOW = 27,
    // The message panel's scroll buttons.
    ADDRESS_MESSAGE_PANEL = 28,
    // The single-player menu (id -1).
    ADDRESS_SINGLE_PLAYER_MENU = 29,
    // The game-options screens: -1 hub, 0 movies, 1 settings, 2 credits,
    // 3 hot keys.
    ADDRESS_GAME_OPTIONS = 30,
    // The confirmation box (id 0), sender of its reply.
    ADDRESS_CONFIRMATION_BOX = 31,
    // The talk window (id 0).
    ADDRESS_TALK_WINDOW = 32,
    // The script-state console (id 0): an address of its own, so that it
    // never takes what the save-game screen's widgets send to theirs.
    ADDRESS_SCRIPT_CONSOLE = 33,
};

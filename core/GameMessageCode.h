#pragma once

#include <cstdint>

// The codes of game messages. Every subsystem posts and handles messages by
// these names; what a code means is decided by the recipient that handles it,
// and a recipient drops codes it does not know. Several codes carry a
// sub-code in p1 (4, 48, 50); those sub-codes belong to the handling
// subsystem. Numbers 19, 22, 49, 52, 62 and 72 are not used.
enum GameMessageCode : int32_t {
    // What cMessageManager::GetMessage returns when nothing is due.
    GAMEMESSAGE_NONE = 0,
    // Group mode on or off, to the group manager.
    GAMEMESSAGE_GROUP_MODE = 1,
    // An interaction request to an actor.
    GAMEMESSAGE_INTERACT = 2,
    // An actor wants to use an interactive item.
    GAMEMESSAGE_ITEM_REQUEST = 3,
    // Item transactions; the sub-code travels in p1.
    GAMEMESSAGE_INVENTORY = 4,
    GAMEMESSAGE_LEVEL_LOAD = 5,
    GAMEMESSAGE_CAMERA_FOCUS = 6,
    GAMEMESSAGE_MENU_CHOICE = 7,
    GAMEMESSAGE_OBJECT_DRAG = 8,
    GAMEMESSAGE_OBJECT_DROP = 9,
    GAMEMESSAGE_LBUTTON_DOWN = 10,
    // Also sent to a thing as "you were clicked".
    GAMEMESSAGE_LBUTTON_UP = 11,
    GAMEMESSAGE_RBUTTON_DOWN = 12,
    GAMEMESSAGE_RBUTTON_UP = 13,
    GAMEMESSAGE_KEY_COMMAND = 14,
    // A screen's accept or OK.
    GAMEMESSAGE_ACCEPT = 15,
    // A screen's back step.
    GAMEMESSAGE_PREVIOUS = 16,
    // A list or scroll arrow was pressed.
    GAMEMESSAGE_LIST_PRESSED = 17,
    GAMEMESSAGE_DESCRIPTION_PRESSED = 18,
    // The default click code of buttons.
    GAMEMESSAGE_BUTTON_PRESSED = 20,
    GAMEMESSAGE_SINGLE_PLAYER_CHOICE = 21,
    // To the input manager: begin text entry with an empty buffer.
    GAMEMESSAGE_TEXT_ENTERED = 23,
    GAMEMESSAGE_OPTION_ACTOR_DETAIL = 24,
    GAMEMESSAGE_OPTION_SHADOW_DETAIL = 25,
    GAMEMESSAGE_OPTION_SOUND_VOLUME = 26,
    GAMEMESSAGE_OPTION_MUSIC_VOLUME = 27,
    GAMEMESSAGE_OPTION_MOUSE_SPEED = 28,
    GAMEMESSAGE_OPTION_FIGHT_SLIDER = 29,
    GAMEMESSAGE_OPTION_VOICE = 30,
    GAMEMESSAGE_PARTY_CHANGED = 31,
    // Turn start or end of turn of an actor.
    GAMEMESSAGE_ACTOR_STATUS = 32,
    // A move goal as whole-unit integers in p1 to p3.
    GAMEMESSAGE_MOVE_TO = 33,
    // The target of the action under way; p2 is the move-and-act byte.
    GAMEMESSAGE_TARGET = 34,
    GAMEMESSAGE_FORMATION = 35,
    // A remote machine's actor position; accepted only from the network object.
    GAMEMESSAGE_NET_ACTOR_UPDATE = 36,
    GAMEMESSAGE_GROUP_SET = 37,
    // Mirrors an equip on the other machines.
    GAMEMESSAGE_EQUIPMENT_SWAP = 38,
    // Sets a character's gold to p1 after a network trade.
    GAMEMESSAGE_GM_NOTIFY = 39,
    GAMEMESSAGE_LOAD_GAME = 40,
    // A save-game screen's next step, posted to itself.
    GAMEMESSAGE_SAVE_STEP = 41,
    // Back to the main menu, closing every window.
    GAMEMESSAGE_CLOSE_ALL = 42,
    GAMEMESSAGE_CLOSE = 43,
    GAMEMESSAGE_START_NETGAME = 44,
    GAMEMESSAGE_SPAWN_ENCOUNTER = 45,
    // An encounter noticed or engaged the party.
    GAMEMESSAGE_ENCOUNTER_EVENT = 46,
    GAMEMESSAGE_REST = 47,
    // Combat commands; the sub-code travels in p1.
    GAMEMESSAGE_FIGHT_COMMAND = 48,
    // Rules actions; the sub-code travels in p1.
    GAMEMESSAGE_ACTION = 50,
    // Apply the spell effect p1 to an actor.
    GAMEMESSAGE_SPELL = 51,
    GAMEMESSAGE_TREASURE = 53,
    GAMEMESSAGE_AWARD_EXPERIENCE = 54,
    GAMEMESSAGE_LEVEL_UP_CLASS = 55,
    GAMEMESSAGE_LEVEL_UP_CHOICES = 56,
    // A floating line of text from the string table.
    GAMEMESSAGE_SHOW_TEXT = 57,
    GAMEMESSAGE_DIALOG_CONTINUE = 58,
    // A reply box was chosen in a conversation; the sender id is the box.
    GAMEMESSAGE_DIALOG_CHOICE = 59,
    // To the level: play conversation number p1 (0 to 1499); the level posts
    // it again after 2000 ms when the conversation cannot start yet.
    GAMEMESSAGE_LEVEL_SOUND = 60,
    GAMEMESSAGE_PAGE_SELECT = 61,
    GAMEMESSAGE_NETGAME_BEGIN = 63,
    // Resume a network client that the server held.
    GAMEMESSAGE_NETGAME_RUNNING = 64,
    // Pause the game and show a notice.
    GAMEMESSAGE_PAUSE_NOTICE = 65,
    GAMEMESSAGE_CHECK_LEVEL_UP = 66,
    GAMEMESSAGE_PARTY_PANEL_UPDATE = 67,
    GAMEMESSAGE_LOBBY_UPDATE = 68,
    GAMEMESSAGE_CAMERA_MODE = 69,
    // An edit box was clicked: its owner gives it the focus and the typed text.
    GAMEMESSAGE_EDIT_CLICKED = 70,
    // On a network client: apply a marker the server fired (p1 partition,
    // p2 marker index, p3 fired state, p4 object-state slot, p5 value).
    GAMEMESSAGE_NET_MARKER = 71,
    // The main menu fades its music while a sub-screen plays.
    GAMEMESSAGE_MENU_SUSPEND = 73,
    GAMEMESSAGE_MENU_RESUME = 74,
    GAMEMESSAGE_REMOVE_THING = 75,
};

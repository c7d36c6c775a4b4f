#pragma once

#include <cstdint>

#include "dialogue/sConversation.h"

// The conversation player: runs a conversation of the loaded dialogue
// database from its start to its end while the rest of the game waits. The
// camera glides to each speaker, the NPC's lines appear in text boxes with
// their voices, the player picks a reply from clickable boxes, and every
// line and reply runs its directive list. The player keeps its own frames
// (Conversation_PumpFrame) in place of the game object's update, through
// the installed conversation host. Game thread only.

// The engine's text boxes: NPC lines post GAMEMESSAGE_DIALOG_CONTINUE to
// the engine's address, replies GAMEMESSAGE_DIALOG_CHOICE.
constexpr int32_t TEXT_BOX_NPC = 58;
constexpr int32_t TEXT_BOX_REPLY = 59;

// Runs conversation number index (0 to MAX_CONVERSATIONS - 1) and every
// conversation it chains, then gives the game back. False, with nothing
// changed, when the slot is empty, there is no game state, game master or
// conversation host. The mode is not read.
bool PlayConversation(int32_t index, int32_t mode);

// One frame of the game without the game object's update. False once the
// player has asked the program to end.
bool Conversation_PumpFrame();

// Moves the conversation to its next NPC line from its node on and starts
// the line's phase; the line as it stands now (a temporary switch, else its
// own), or null when no line is left and the conversation has ended.
sDialogueLine* EnterNextNpcLine(sConversation& conversation);

// One step of a conversation: the NPC line of the current node, or (phase
// 1) the reply step.
void Speak_Line(sConversation& conversation);
void Show_Player_Choices(sConversation& conversation);
// Waits until the player continues (false) or leaves the conversation
// (true: the game is being loaded, every window closed, or the program
// ends); then the first text box goes and the box-shown flag clears.
bool Wait_For_Continue();
// A text box near (x, y): kind TEXT_BOX_NPC or TEXT_BOX_REPLY; its widget
// id, -1 without an interface.
int32_t Show_Text_Box(const char* text, int32_t kind, int32_t x, int32_t y, int32_t red, int32_t green,
                      int32_t blue);
// Turns the camera to the first speaker, creature or interactive item of
// the name and gives the screen point for its text box; (450, 100) when
// nobody has the name.
void Focus_On_Character(const char* name, int32_t& x, int32_t& y);

// Steering before a step.
uint8_t Resolve_Start_Node(const sConversation& conversation, uint8_t node);
uint16_t Apply_Fallback(const sConversation& conversation, const NodeTable<uint8_t>& table);
uint16_t Apply_Empty_Cell(const sConversation& conversation, const NodeTable<std::unique_ptr<sEmptyCell>>& cells);

// The start of a conversation that the player and the quest log share: the
// start node (resume or restart), the two start lists, ended cleared.
void StartConversationRun(sConversation& conversation);
// The speaker of a conversation: the symbol that operand 2 of its head
// list's first directive names; empty when there is none.
const char* ConversationSpeaker(const sConversation& conversation);
// Removes every text box of the engine state from the interface and
// clears the count.
void RemoveTextBoxes();
// The number of frames the conversation player has pumped since the
// program started (tests and guards read it).
uint32_t GetConversationFrameCount();

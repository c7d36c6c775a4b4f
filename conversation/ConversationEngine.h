#pragma once

#include <cstdint>
#include <string>

class cSoundPackage;

// Module-level state of the conversation engine that the conversation
// player, the quest log, the directives and the game object share. Game
// thread only. Queue address of the engine: (16, 0).

constexpr int MAX_TEXT_BOXES = 20;
constexpr int MAX_QUEST_ENTRIES = 30;
// The next-conversation number when no conversation is chained.
constexpr uint16_t NO_NEXT_CONVERSATION = 65535;

// A text box on screen: its widget id and the reply it shows (-1: an NPC
// line).
struct sTextBox {
    int32_t widgetId = -1;
    int32_t reply = -1;
};

// Puts every value back to its start: no text boxes, box-shown flag clear,
// no next conversation, no voice package or voice slot, voiced-line count 0,
// frame clock 0, no item-sound slot, quest-log flag clear, no quest entries.
void ResetConversationEngine();
// Once per call that plays conversations: no item sound played yet.
void BeginConversationCall();
// Before each conversation a call plays, chained ones included: nothing
// chained yet, and the frame clock at the time given.
void BeginConversation(uint32_t now);

// The text boxes shown now, in creation order. Adding a 21st box is refused
// with a log line (false); the caller removes the widget it made.
bool AddTextBox(int32_t widgetId, int32_t reply);
int GetTextBoxCount();
// The box at the index; null outside 0 to count - 1.
const sTextBox* GetTextBox(int index);
void ClearTextBoxes();

bool IsBoxShown();
void SetBoxShown(bool shown);

uint16_t GetNextConversation();
void SetNextConversation(uint16_t number);

// The sound package that holds the conversation voices, null when none. It
// belongs to the sound system; the game object's play frame destroys it once
// none of its voices plays any more.
cSoundPackage* GetVoicePackage();
void SetVoicePackage(cSoundPackage* package);
// The slot of the voice now playing, -1 none.
int32_t GetVoiceSlot();
void SetVoiceSlot(int32_t slot);

// Set to 1 before an NPC line's own directives run; the speech directive
// counts on from there.
int32_t GetVoicedLineCount();
void SetVoicedLineCount(int32_t count);

// The system time of the previous conversation frame (0 before the first).
uint32_t GetConversationFrameClock();
void SetConversationFrameClock(uint32_t milliseconds);

// The voice-package slot of the sound that the item directive plays at most
// once per conversation call; -1 none.
int32_t GetItemSoundSlot();
void SetItemSoundSlot(int32_t slot);

// Set while the quest log runs.
bool IsQuestLogRunning();
void SetQuestLogRunning(bool running);

// The quest entries collected while the quest log runs (owned copies, in
// order). Adding a 31st is refused with a log line (false).
bool AddQuestEntry(const char* text);
int GetQuestEntryCount();
// The entry at the index; null outside 0 to count - 1.
const std::string* GetQuestEntry(int index);
void ClearQuestEntries();

#pragma once

#include <cstdint>

#include "dialogue/sConversation.h"

// The quest log: a full-screen page that runs the conversation named
// "questlog" through the conversation machinery with two steps of its own.
// The NPC step collects its line's text as a quest entry; the reply step
// lists the available replies as the quests beside the collected entries
// and waits until the player picks a quest (its directives decide the
// entries shown next) or closes the page. Modal, with its own frames
// through the conversation host. Game thread only.

// The entries area: the collected entries are shown inside it.
constexpr int32_t QUEST_ENTRIES_LEFT = 278;
constexpr int32_t QUEST_ENTRIES_TOP = 199;
constexpr int32_t QUEST_ENTRIES_RIGHT = 642;
constexpr int32_t QUEST_ENTRIES_BOTTOM = 397;
// At most this many quests are listed.
constexpr int QUEST_LIST_ROWS = 26;

// Runs the quest log of conversation number index to its close. False, with
// nothing changed, when the slot is empty or there is no conversation host.
bool QuestLog_Activate(int32_t index);
// One frame of the page.
bool QuestLog_PumpFrame();
// The two steps.
void QuestLog_ListQuests(sConversation& conversation);
void QuestLog_DrawScroll(sConversation& conversation);

// What the page shows now (tests and the debug console read it): the widget
// ids of the quest list and of the entries text (-1 while there is none).
int32_t GetQuestListWidget();
int32_t GetQuestEntriesWidget();
// The text scroll buttons' widget ids (-1 while the page is closed).
int32_t GetQuestScrollWidget(bool up);

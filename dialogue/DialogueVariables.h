#pragma once

#include <cstdint>

// The dialogue variables that scripts, marker conditions and the thing
// registry share: DIALOGUE_VARIABLE_COUNT 16-bit values by number, named by
// the dialogue project's variable name table (entry i names variable i).
// Until the dialogue database is loaded no variable can be found by name.
constexpr int DIALOGUE_VARIABLE_COUNT = 1500;

// The values, all 0 at start.
uint16_t* GetDialogueVariables();
// One 16-bit value per entry of the conversation name table (entry i,
// conversation i), all 0 at start; marker conditions read them.
constexpr int CONVERSATION_VALUE_COUNT = 1500;
uint16_t* GetConversationValues();
// The variable of the last name that agrees with the name in its first 8
// characters, ignoring case; null when none does or its number is past the
// values.
uint16_t* FindDialogueVariable(const char* name);

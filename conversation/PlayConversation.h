#pragma once

#include <cstdint>

// Runs conversation number index (0 to MAX_CONVERSATIONS - 1) of the loaded
// dialogue database to its end, holding the game while it plays. Running a
// conversation's script is not built yet: nothing plays, one line is
// logged and the answer is false.
bool PlayConversation(int32_t index, int32_t mode);

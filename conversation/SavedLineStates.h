#pragma once

#include <cstdint>

struct sDialogueLine;

// The line states that temporary switches remember until the next restore.
// Handle_TON_and_TOFF remembers the line's enabled byte before a temporary
// switch; Update_TON_and_TOFF makes a lasting switch survive the next
// restore; Restore_TON_and_TOFF writes the remembered values back, oldest
// first (so the newest entry of a line wins), and forgets them.
void Handle_TON_and_TOFF(sDialogueLine* line);
void Update_TON_and_TOFF(const sDialogueLine* line, uint8_t value);
void Restore_TON_and_TOFF();
// The number of remembered line states.
int GetSavedLineStateCount();
// Forgets the remembered line states without writing them back.
void ForgetSavedLineStates();

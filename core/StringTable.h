#pragma once

#include <cstdint>
#include <span>

// The numbered strings of the game: every user-visible text is read by
// number from the string table file "sfDat.dat" in the working directory.
// Loaded once on the game thread at start-up; look-ups are constant time.

// Loads and unscrambles the file. When it is missing or damaged (counts or
// offsets that do not fit the file) one line is logged, false is returned and
// the table is left as it was (empty at start-up).
bool LoadStringTable();
// The same for the bytes of a string table file already in memory.
bool LoadStringTableFromBytes(std::span<const uint8_t> bytes);
// Frees the table; safe to call twice or without a load.
void FreeStringTable();
// Copies string number into the buffer as 8-bit text (the low byte of each
// character), cut to size - 1 characters and zero-terminated, and returns the
// number of characters copied. Returns 0 and leaves the buffer untouched when
// size is not positive, the table is not loaded or there is no such string.
int GetString(int number, char* buffer, int size);
// Number of strings in the loaded table.
int GetStringCount();

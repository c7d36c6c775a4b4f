#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cInterfaceEditBox;

// The entry fields of the multiplayer screens and the files in which the
// screens remember what was typed. A screen copies the input manager's
// typed text into its focused field once a frame; a click on a field posts
// GAMEMESSAGE_EDIT_CLICKED to the screen, which moves the focus there.
// Game thread only.

// The most characters a name, password or address field keeps.
inline constexpr int32_t MAX_ENTRY_LENGTH = 15;

// An empty single-line field of 300 x 18 in font 0 at (x, y), shown, that
// reports its clicks to the owner; masked fields show one '*' per
// character. Returns its id (-1 without an interface manager).
int32_t AddEntryField(int32_t x, int32_t y, int32_t ownerType, int32_t ownerId, bool masked);
cInterfaceEditBox* EntryField(int32_t id);
// The label of a field: the string table's text in font 0, box 400 x 400,
// left-aligned, in the entry screens' green. Returns its id.
int32_t AddEntryLabel(int32_t text, int32_t x, int32_t y);
// The field's text, empty for an unknown id.
std::string FieldText(int32_t id);
void SetFieldText(int32_t id, std::string_view text);
void SetFieldFocus(int32_t id, bool focus);
void SetFieldVisible(int32_t id, bool visible);

// One frame of editing on the focused field, whose position in the cycle of
// fields decides where a tab goes: a tab in the typed text moves the focus
// to the next field of the cycle (from a field outside it to the first) and
// the typed text becomes that field's text; the typed text is cut to
// MAX_ENTRY_LENGTH; a text that begins with a blank, a line feed or a tab
// is emptied; the focused field then shows the typed text. Returns the
// field focused afterwards.
int32_t EditFocusedField(int32_t focused, const std::vector<int32_t>& cycle);

// The focus moves to the field that was clicked; the typed text becomes its
// text. Returns the new focused field.
int32_t FocusClickedField(int32_t focused, int32_t clicked);

// A dotted address: only digits and points, exactly three points between
// four groups of one to three digits, no group above 255.
bool IsDottedAddress(std::string_view text);

// The first count lines of a text of one value a line, each without its
// line end and cut to MAX_ENTRY_LENGTH characters; a missing line ends it.
std::vector<std::string> ReadEntryLines(std::string_view contents, size_t count);
// The first count lines of a text file of one value a line, each without
// its line end and cut to MAX_ENTRY_LENGTH characters; reading stops at the
// first missing line, so a missing file gives none.
std::vector<std::string> ReadEntryFile(std::string_view path, size_t count);
// Writes the values, each ended by a line feed, making the file's folder
// when it is missing. False when it cannot be written.
bool WriteEntryFile(std::string_view path, const std::vector<std::string>& lines);

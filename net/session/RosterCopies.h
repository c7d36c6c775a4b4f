#pragma once

#include <string>
#include <string_view>

class CPlayerCharacter;
class cActorList;

// The copies of roster characters that network games keep in
// "./roster/mp/", written back when a game is saved and when the host asks
// the joiners to save the characters they control. Roster files are shared
// between players, so every one is read as outside input.

inline constexpr const char* ROSTER_COPY_FOLDER = "./roster/mp/";

// The file name of the first "./roster/*.pc" (in the order of the file
// search) whose actor record carries exactly the name; "" when none does.
// A file that cannot be opened, or is too short for its kind word and its
// actor record, is logged and skipped: one damaged file never hides the
// others.
std::string FindRosterFileNamed(std::string_view name);

// Writes the character's record (its kind word first, as a roster file
// holds it) to the path: under a temporary name, which replaces the path
// only once it is complete, so that a failed write leaves the file at the
// path as it was. The folder is made when missing. False, logged, when the
// file cannot be written.
bool WriteRosterCopy(CPlayerCharacter& character, const std::string& path);

// The copy a saved game refreshes for a character that has a roster file:
// when a "./roster/*.pc" carries its name, "./roster/mp/" under the same file
// name is written in a network game, or when the copy search of FindInFiles
// finds none; when no roster file carries it, the copy that search finds is
// written. Nothing else is written.
void RefreshSavedRosterCopy(CPlayerCharacter& character, bool network);

// The copy the host's request of a network save writes for a character this
// machine controls: the copy that the search of FindInFiles finds, else
// "./roster/mp/" under the name of the "./roster/*.pc" that carries the
// character's name; nothing when there is neither.
void SaveControlledCharacterCopy(CPlayerCharacter& character);

// Every player character of the registry that this machine controls, that
// has a roster file and is none of the characters a new party is made of
// gets SaveControlledCharacterCopy.
void SaveControlledCharacters(cActorList& things);

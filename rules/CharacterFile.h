#pragma once

#include <memory>

class CPlayerCharacter;
class CWorld;
class cFileHandle;

// A character file: the player-character kind word (2) followed by the
// character's save record, as CPlayerCharacter::SaveFile writes it. Roster
// files hold one, and machines of a network game send each other one;
// both are outside input.

// Reads the kind word and the character record from the file's position.
// A kind other than the player-character kind, a short file or a record the
// character's reader refuses gives null, with a log line.
std::unique_ptr<CPlayerCharacter> ReadCharacterFile(cFileHandle& file, CWorld& world);

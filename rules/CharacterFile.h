#pragma once

#include <memory>

class CPlayerCharacter;
class CWorld;
class cActorList;
class cFileHandle;

// A character file: the player-character kind word (2) followed by the
// character's save record, as CPlayerCharacter::SaveFile writes it. Roster
// files hold one, and machines of a network game send each other one;
// both are outside input.

// Reads the kind word and the character record from the file's position.
// A kind other than the player-character kind, a short file or a record the
// character's reader refuses gives null, with a log line.
std::unique_ptr<CPlayerCharacter> ReadCharacterFile(cFileHandle& file, CWorld& world);

// After a character read from a file went into the registry: the carried
// items that have a model go in too, those saved as worn are worn again (an
// item the character cannot wear now goes back on its page), and every item
// names the character as its carrier and is drawn lit.
void EnterCarriedItems(CPlayerCharacter& character, cActorList& registry);

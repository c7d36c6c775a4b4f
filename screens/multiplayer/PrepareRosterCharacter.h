#pragma once

class CPlayerCharacter;

// Readies a character just read from a roster file and added to its world's
// registry for a lobby slot: its items that have a model join the registry
// and are worn again as saved (an item that cannot be worn goes back to its
// page), every item takes the character as its owner and the flat colour,
// the character stands in the lobby pose, is restored to its full hit points
// and loses every game effect. Nothing without a world.
void PrepareRosterCharacter(CPlayerCharacter& character);

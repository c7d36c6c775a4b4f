#pragma once

#include <cstdint>

// The busy reports of the windows that open over play in a network game:
// a window that holds a player character tells the other machines with a
// game packet "%d %d" (the character's id, 1 busy or 0 free) sent to every
// player. Nothing is sent outside a network game or without a session.
// Game thread only.

// One character's report.
void SendActorBusy(int32_t thingId, bool busy);
// A report for every player character of the current world that this
// machine controls (its local-control byte), in the registry's order: what
// the level-up screen, the pop-up menu, the trade window and the map send
// when they open (busy) and close (free).
void SendLocalCharactersBusy(bool busy);

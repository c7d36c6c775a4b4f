#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CPlayerCharacter;
class CWorld;
class cActorList;

// What the lobby and its pop-ups read of the machine and the world they run
// in. Game thread only.

// This machine hosts the session (the system's server flag).
bool IsLobbyHost();
// The main world and its registry; null without one.
CWorld* LobbyWorld();
cActorList* LobbyRegistry();
// The player character of the index in the run of player characters of the
// world's thing chain (which keeps them together, in the order added); null
// past its end.
CPlayerCharacter* LobbyCharacterAt(int32_t index);
// The player character of the id in the world, null when the id names none.
CPlayerCharacter* LobbyCharacter(uint32_t id);
// A name or address text as a slot keeps it: at most 16 characters.
std::string SlotText(std::string_view text);

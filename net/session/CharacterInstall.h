#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CPlayerCharacter;
class CWorld;
class cActorList;
class cAnimatingThing;

// The characters that machines of a network game send each other for the
// lobby's slots (packet kinds 12 and 15): each a character file, the kind
// word and the save record as CPlayerCharacter::SaveFile writes them. Game
// thread only.

// The slots of the lobby, which the first byte of a character's payload
// names.
inline constexpr int32_t LOBBY_SLOT_COUNT = 6;
// The ids a received character may have: player characters.
inline constexpr uint32_t FIRST_RECEIVED_ID = 200000000;
inline constexpr uint32_t LAST_RECEIVED_ID = 299999999;
// Where a character file is put on its way to or from another machine.
inline constexpr const char* CHARACTER_TEMP_FILE = "./roster/temp.tmp";

// The payload that carries the character to the other machines: the slot
// index (0 .. LOBBY_SLOT_COUNT - 1) followed by the character's file,
// packed (NetCompressed.h) under the character name word. The file is
// written to CHARACTER_TEMP_FILE, read back and removed. False (logged,
// payload unchanged) when the slot is none or a step fails.
bool BuildCharacterPayload(CPlayerCharacter& character, int32_t slot, std::vector<uint8_t>& payload);

// What the receiver lets a received character's id be, asked once the file
// has been read and before anything in the world changes.
using ReceivedIdCheck = std::function<bool(uint32_t id)>;

// Takes a character file another machine sent into the world. The file is
// written to CHARACTER_TEMP_FILE, read back and removed. The character
// must have an id in FIRST_RECEIVED_ID .. LAST_RECEIVED_ID that the check
// (when given) accepts; a thing of that id already in the world must be an
// earlier received character (a player character neither a template nor
// this machine's own), which goes with its items. The character counts as
// received (neither this machine's own nor a copy of its multiplayer
// roster), its items enter the world with it (ReadyLobbyItems) and it
// stands for the lobby.
// Null, with a log line and nothing in the world changed, when the file
// cannot be written or read, the id is refused or the character breaks the
// rules' limits (CharacterLimits.h); refusal (when given) then tells why in
// words.
CPlayerCharacter* InstallReceivedCharacter(std::span<const uint8_t> file, CWorld& world,
                                           const ReceivedIdCheck& check, std::string* refusal = nullptr);

// A dotted IP address text as the 32-bit address word of the network's
// byte order read as a number (the first group in the low byte);
// 0xFFFFFFFF for a text that is no dotted address.
uint32_t IpTextToAddress(std::string_view text);

// The items of a character that was read from a file and added to the
// registry: those whose item has a model join the registry and, saved as
// worn, are worn again (an item that cannot be worn goes back to its page);
// every item takes the character as its owner and the flat colour.
void ReadyLobbyItems(CPlayerCharacter& character, cActorList& registry);

// Stands a character for the lobby: at (0, 0, 0), its figure turned to 30
// degrees at once, shown, and posed by one animation update.
void PlaceInLobby(cAnimatingThing& thing);

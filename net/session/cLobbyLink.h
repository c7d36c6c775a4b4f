#pragma once

#include <cstdint>
#include <span>
#include <string>

// What the session asks of the lobby screen while one is open: the slot
// lines that machines exchange, and the characters that joiners upload into
// their slots. The lobby installs itself while it is active (SetLobbyLink)
// and removes itself when it closes.
class cLobbyLink {
public:
    virtual ~cLobbyLink() = default;
    // A slot line (packet kind 24) from the player (the host: 1).
    virtual void ApplySlotLine(std::span<const uint8_t> line, int32_t fromPlayer) = 0;
    // Sends the lobby's slot lines to one player, or to all (-1).
    virtual void SendSlotLines(int32_t toPlayer) = 0;
    // Whether the player may send a character for the slot now: the slot
    // is one of the lobby's, unlocked, and the player's own.
    virtual bool MayFillSlot(int32_t slot, int32_t fromPlayer) const = 0;
    // A character file a joiner uploaded into a lobby slot (the bytes as the
    // character's save writes them) under the upload granted for the
    // character id: true when the lobby took it into the slot; false refuses
    // the upload, with why in refusal, and the joiner may ask again.
    virtual bool InstallCharacter(int32_t slot, uint32_t characterId, std::span<const uint8_t> characterFile,
                                  int32_t fromPlayer, std::string& refusal) = 0;
};

// The open lobby, or null.
cLobbyLink* GetLobbyLink();
void SetLobbyLink(cLobbyLink* lobby);

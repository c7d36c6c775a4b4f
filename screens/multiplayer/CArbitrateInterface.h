#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "net/session/cLobbyLink.h"
#include "screens/multiplayer/ChatBlock.h"

class CCharacterSheetInterface;
class CConfirmationInterface;
class CConnectInterface;
class CLoadingInterface;
class CLobbyConfirmInterface;
class CMessageInterface;
class CNetSelectItem2Interface;
class CNetSelectItemInterface;
class CPlayerCharacter;
class cInterfaceScrollingDM;
struct sGameMessage;

// The lobby at (26, 3), where the players of a network session agree on the
// party before the level: six slots, each owned by one machine of the
// session (its owner shows the player's name) and holding one character;
// lock and view buttons beside each slot; the chat panel with its entry
// line; leave; on the host the connections and start buttons. The same
// screen runs on the host and on a joining machine; the system's server
// flag decides which.
//
// The host is the authority on the slots: it locks and unlocks them, gives
// them to machines, reviews the characters in them and starts the session,
// and it sends its six slot lines (packet kind 24) to every player whenever
// something changes. A joining machine controls only the slots whose owner
// is its own address, chooses characters for them and sends their lines;
// the host takes from such a line only the character id, and only from the
// slot's owner while the slot is unlocked.
//
// The main menu creates the lobby once, activates it when a session was
// hosted or joined, updates it once a frame and deactivates it when it
// closes. While active it is the game state's chat panel, it is recorded as
// open and it is the session's lobby link. A lost session is told in a
// message box whose exit closes the lobby through the main menu. Game
// thread only.
class CArbitrateInterface final : public cLobbyLink {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 3;
    static constexpr int32_t SLOT_COUNT = 6;
    // The indexes of the buttons that MakeButton makes.
    static constexpr int32_t LOCK_BUTTON = 0;
    static constexpr int32_t VIEW_BUTTON = 6;
    static constexpr int32_t LEAVE_BUTTON = 12;
    static constexpr int32_t CONNECTIONS_BUTTON = 13;
    static constexpr int32_t START_BUTTON = 14;
    static constexpr int32_t BUTTON_COUNT = 15;
    // The longest chat text a player may type.
    static constexpr int32_t MAX_CHAT_LENGTH = 150;
    // Names and addresses of the slots keep at most this many characters.
    static constexpr size_t SLOT_TEXT_LENGTH = 16;
    // The character id of a slot without one.
    static constexpr uint32_t NO_CHARACTER = 0xFFFFFFFFu;
    // The ready-made character of slot i has the id FIRST_READY_MADE_ID + i.
    static constexpr uint32_t FIRST_READY_MADE_ID = 200000001;
    // A new game's level and the range of party strengths it takes.
    static constexpr int32_t NEW_GAME_LEVEL = 45;
    static constexpr int32_t MIN_PARTY_STRENGTH = 6;
    static constexpr int32_t MAX_PARTY_STRENGTH = 192;

    // What one slot holds.
    struct sSlot {
        std::string playerName;
        // The machine that controls the slot, by its IP address text.
        std::string ownerAddress;
        // The owner address in force when the host received the slot's
        // character from its owner, and that character's id (host only): the
        // slot is ready only while it holds that character for that owner.
        std::string confirmedAddress;
        uint32_t confirmedCharacterId = NO_CHARACTER;
        std::string characterName;
        uint32_t characterId = NO_CHARACTER;
        // The slot's owner is this machine (always on the host).
        uint8_t mine = 0;
        uint8_t locked = 0;
    };

    CArbitrateInterface();
    ~CArbitrateInterface() override;
    CArbitrateInterface(const CArbitrateInterface&) = delete;
    CArbitrateInterface& operator=(const CArbitrateInterface&) = delete;

    // Builds the lobby; nothing while active. Without a party in the world
    // the ready-made characters and the roster's characters are loaded
    // first; on the host every slot starts locked with a ready-made
    // character.
    void Activate();
    // Once a frame: the load step of a chosen saved game (also while
    // inactive), then while active the messages, the players joining and
    // leaving, the slot widgets, the open sub-screens and (undimmed) the chat
    // entry and the watch over the session.
    void Update();
    // Removes the lobby and its sub-screens; after an accepted leave the
    // game object is told to close everything. Nothing while inactive.
    void Deactivate();
    // Dims the lobby under a sub-screen (its buttons disabled, the chat
    // frozen) or brings it back (the slot widgets rebuilt next frame).
    void SetDimmed(bool dimmed);

    // The slot lines (kind 24) this machine may send, to one player or to
    // all (-1): every slot's on the host, the own slots' on a joiner.
    void SendSlotLines(int32_t toPlayer) override;
    // A slot line that arrived from the player. A malformed line or one for
    // a slot outside 0-5 is dropped. On the host a line for a locked slot,
    // or from a machine that does not own the slot, is refused with a log
    // line and the host's lines go out again; otherwise only its character
    // id is taken. On a joiner the host's line is taken whole.
    void ApplySlotLine(std::span<const uint8_t> line, int32_t fromPlayer) override;
    // The host: whether the player owns the slot and it is unlocked.
    bool MayFillSlot(int32_t slot, int32_t fromPlayer) const override;
    // The host: a joiner's character uploaded for its slot under the grant
    // of the character id. Taken only for an unlocked slot the sender owns,
    // with the granted id, which no slot of another machine holds.
    bool InstallCharacter(int32_t slot, uint32_t characterId, std::span<const uint8_t> characterFile,
                          int32_t fromPlayer, std::string& refusal) override;
    // The host received the slot's character from the slot's owner: the
    // start accepts the slot while its owner stays.
    void ConfirmSlotOwner(int32_t slot, uint32_t characterId);
    // Rebuilds the slots' name and character buttons and their lock and view
    // buttons, and on the host enables the start button by the start rule;
    // nothing while dimmed.
    void RefreshSlots();
    // Whether the host may start: every slot locked, every player owning a
    // slot, no saved game on its way, no character in two slots, and every
    // slot's character received from its owner (a new game). The first
    // failing check ends it; the last one tells the chat which slot waits.
    bool IsSessionReady();
    // What the start rule found first, for the host's line under the slots.
    struct sStartWait {
        enum Kind { NONE, OPEN_SLOT, PLAYER_WITHOUT_SLOT, LOAD, SAME_CHARACTER, CHARACTER_OF_SLOT };
        Kind kind = NONE;
        // The slot it is about (0-5), -1 for none.
        int32_t slot = -1;
        // The player without a slot.
        std::string player;
    };
    sStartWait CheckStart();
    // The host's line for it: what is missing and which button mends it;
    // empty when the start may go.
    std::string StartWaitText(const sStartWait& wait) const;

    // The host's changes of a slot, as the lobby's buttons and pop-ups make
    // them; each sends the six lines to every player.
    void ToggleLock(int32_t slot);
    // Gives an unlocked slot to entry 0 (this machine) or entry k (player
    // record k-1); an entry past the players changes nothing but the lines
    // go out; -1 (no choice) does nothing.
    void GiveSlot(int32_t slot, int32_t entry);
    // The answer of the review of an unlocked slot: accept locks it, cancel
    // takes its character away.
    void AnswerReview(int32_t slot, bool accepted);
    // The character chosen for an unlocked slot of this machine: a
    // character that is no ready-made one gets an id of its own on its first
    // choice and goes to the other machines (a joiner asks the host for leave
    // to send it, the host sends it).
    void ChooseCharacter(int32_t slot, uint32_t characterId);
    // The host's start of the session: who commands which character, the
    // characters to the machines that lack them, then a new game's seed and
    // start parameters and its level load, or a saved game's transfer.
    // Nothing unless the session accepts players and no load is pending.
    void StartSession();
    // Keeps exactly the slots' characters in the world, in slot order, with
    // their equipment renumbered, and selects the first this machine
    // commands.
    void FinalizeParty();
    // Loads the characters of "./roster/*.pc" and "./roster/mp/*.pc" into
    // the world, readied for the lobby.
    void LoadRoster();

    bool IsActive() const { return active_ != 0; }
    bool IsDimmed() const { return dimmed_ != 0; }
    bool IsLoadPending() const { return loadPending_ != 0; }
    int32_t GetButtonId(int32_t index) const;
    int32_t GetNameButtonId(int32_t slot) const;
    int32_t GetCharacterButtonId(int32_t slot) const;
    const sSlot& GetSlot(int32_t slot) const;
    // The slot's line as it goes out: "%d %d %d %s %s %d".
    std::string SlotLine(int32_t slot) const;
    int32_t GetEntryLineId() const { return chat_.entryId; }
    int32_t GetStatusLineId() const { return statusLineId_; }
    // The host's line of what the start waits for, -1 while it may go.
    int32_t GetStartWaitId() const { return startWaitId_; }
    int32_t GetOverlayId() const { return overlayId_; }
    cInterfaceScrollingDM* GetChatPanel() const;
    const CMessageInterface* GetMessageBox() const { return messageBox_.get(); }
    const CConfirmationInterface* GetLeaveBox() const { return leaveBox_.get(); }
    const CCharacterSheetInterface* GetCharacterSheet() const { return characterSheet_.get(); }
    const CLobbyConfirmInterface* GetReviewBox() const { return reviewBox_.get(); }
    const CNetSelectItemInterface* GetCharacterList() const { return characterList_.get(); }
    const CNetSelectItem2Interface* GetPlayerList() const { return playerList_.get(); }
    const CConnectInterface* GetConnectScreen() const { return connectScreen_.get(); }

    // The party strength of a sum of character levels: the sum itself
    // within MIN_PARTY_STRENGTH .. MAX_PARTY_STRENGTH, otherwise a random
    // strength of 10 to 69 (logged).
    static int32_t PartyStrength(int32_t levels, bool anyCharacter);
    // The id a character gets when it is chosen: mixed with this machine's
    // address on its first choice, else its own id, in the range of player
    // characters.
    static uint32_t ChosenCharacterId(uint32_t id, uint32_t address, bool firstChoice);

private:
    void MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                    int32_t height, int32_t caption, int32_t tooltip, int32_t kind);
    void MakeChat();
    void FillSlots();
    void MakePartyAndRoster();
    void HandleMessages();
    void HandleButton(const sGameMessage& message);
    void SubScreenDone();
    void FollowChatEntry();
    void WatchSession();
    void OpenLeaveBox();
    void OpenCharacterSheet(int32_t slot);
    // The sheet closed: on the host the review of the slot's character
    // follows.
    void CloseCharacterSheet();
    void OpenReview();
    void OpenCharacterList(int32_t slot);
    void OpenPlayerList(int32_t slot);
    void OpenConnectScreen();
    void CloseConnectScreen();
    void FollowPlayerCount();
    void RefreshSlot(int32_t slot, bool host);
    void ShowStartWait(const sStartWait& wait);
    void StartNewGame();
    void StartSavedGame();
    void RunLoadStep();
    void FollowHostStart(const sGameMessage& message);
    // Tells the debug log the id and the name of each slot's character as
    // the game starts with them.
    void LogStartingSlots() const;
    // The saved game the host chose (code 40): loaded into the world, its
    // party in the slots, locked.
    void LoadChosenGame(const sGameMessage& message);
    void SendCharacterToOthers(int32_t slot, CPlayerCharacter& character);
    void AddChatLine(const std::string& line);
    // The slot's character in the world, null when its id names none.
    CPlayerCharacter* SlotCharacter(int32_t slot) const;
    bool HeldByAnotherSlot(int32_t slot, uint32_t characterId) const;
    bool IsOwnAddress(const std::string& address) const;

    std::array<sSlot, SLOT_COUNT> slots_{};
    std::array<int32_t, SLOT_COUNT> nameButtonIds_{};
    std::array<int32_t, SLOT_COUNT> characterButtonIds_{};
    std::array<int32_t, BUTTON_COUNT> buttonIds_{};
    uint8_t loadPending_ = 0;
    uint8_t refreshRequested_ = 0;
    // The saved game the host chose, -1 for a new game.
    int32_t chosenSave_ = -1;
    uint8_t hostChoseSave_ = 0;
    std::string chosenSaveName_;
    int32_t buttonCount_ = 0;
    int32_t savedInputMode_ = 0;
    // The slot the open sub-screen works on.
    int32_t currentSlot_ = 0;
    uint8_t slotLinesRequested_ = 0;
    std::unique_ptr<CMessageInterface> messageBox_;
    std::unique_ptr<CNetSelectItemInterface> characterList_;
    std::unique_ptr<CNetSelectItem2Interface> playerList_;
    std::unique_ptr<CConnectInterface> connectScreen_;
    std::unique_ptr<CConfirmationInterface> leaveBox_;
    std::unique_ptr<CLobbyConfirmInterface> reviewBox_;
    std::unique_ptr<CCharacterSheetInterface> characterSheet_;
    // Covers the lobby's first frame.
    std::unique_ptr<CLoadingInterface> loadingScreen_;
    uint8_t leaveAccepted_ = 0;
    uint8_t active_ = 0;
    uint8_t dimmed_ = 0;
    int32_t backgroundId_ = -1;
    int32_t darkenAreaId_ = -1;
    int32_t titleId_ = -1;
    int32_t overlayId_ = -1;
    int32_t statusLineId_ = -1;
    int32_t startWaitId_ = -1;
    sChatBlock chat_;
};

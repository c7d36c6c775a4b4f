// The lobby's slots: the lines in which the host and the joining machines
// exchange them, their widgets, the host's locks, owners and reviews, the
// players coming and going, and the rule that lets the host start.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageCode.h"
#include "core/IntegerFormat.h"
#include "net/session/CharacterInstall.h"
#include "net/session/NetPacket.h"
#include "net/session/cNetworkObject.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CLobbyConfirmInterface.h"
#include "screens/multiplayer/CNetSelectItemInterface.h"
#include "screens/multiplayer/LobbyLayout.h"
#include "screens/multiplayer/LobbyWorld.h"
#include "screens/multiplayer/SessionWork.h"
#include "things/cActorList.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"

namespace {

// A slot line is a few numbers and two short words.
constexpr size_t MAX_LINE_LENGTH = 96;
// ScreenText looks these numbers up. RefreshSlot uses the first four as captions of the character
// button, and ApplySlotLine puts the last one in the chat.
constexpr int32_t TEXT_CHARACTER_ZERO = 769;
constexpr int32_t TEXT_LEADER = 761;
constexpr int32_t TEXT_CHOOSE = 970;
constexpr int32_t TEXT_NOT_CHOSEN = 971;
constexpr int32_t TEXT_SLOT_LOCKED = 972;
// What the host's start waits for: an open slot of the host's own, one
// whose player is to choose a character, one whose character the host is to
// view and accept, a player without a slot, a saved game on its way, one
// character in two slots, a slot whose character has not come.
constexpr int32_t TEXT_WAIT_OPEN_SLOT = 1493;
constexpr int32_t TEXT_WAIT_CHOICE = 1494;
constexpr int32_t TEXT_WAIT_REVIEW = 1495;
constexpr int32_t TEXT_WAIT_PLAYER_SLOT = 1496;
constexpr int32_t TEXT_WAIT_LOAD = 1497;
constexpr int32_t TEXT_WAIT_SAME_CHARACTER = 1498;
constexpr int32_t TEXT_WAIT_CHARACTER = 1499;
// The host's line of what the start waits for: left of the chat, under the
// slots.
constexpr int32_t START_WAIT_X = 132;
constexpr int32_t START_WAIT_Y = 462;
constexpr int32_t START_WAIT_WIDTH = 184;
constexpr int32_t START_WAIT_HEIGHT = 76;

// The fields of a slot line as it was read.
struct sSlotLine {
    // The defaults name no slot and no character. The fields count only after ReadSlotLine
    // returned true, since a refused line can leave some of them filled.
    int32_t slot = -1;
    int32_t characterId = -1;
    int32_t locked = 0;
    std::string ownerAddress;
    std::string playerName;
    int32_t savedGame = 0;
};

// The whole word must be one number that fits: "12" passes, while "", "12a", "+12" and a value
// beyond 32 bits fail. "-1" passes and is how NO_CHARACTER travels.
bool ReadNumber(std::string_view word, int32_t& value) {
    const auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && parsed.ec == std::errc() && parsed.ptr == word.data() + word.size();
}

// "%d %d %d %s %s %d": six words between single blanks, a trailing blank
// allowed; false for anything else.
bool ReadSlotLine(std::span<const uint8_t> bytes, sSlotLine& line) {
    // The limit bounds the work on bytes that come from another machine. SlotLine cuts its own
    // lines at the same length, so none of them is refused here for its size.
    if (bytes.empty() || bytes.size() > MAX_LINE_LENGTH) return false;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.back() == ' ') text.remove_suffix(1);
    std::vector<std::string_view> words;
    // Cuts at each blank and does not merge neighbours, so two blanks in a row inside the line
    // give an empty word, which is refused below. At the last word find returns npos and substr
    // takes the rest.
    while (!text.empty()) {
        const size_t blank = text.find(' ');
        words.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
    }
    if (words.size() != 6) return false;
    for (std::string_view word : words) {
        if (word.empty()) return false;
        for (char c : word) {
            // Only visible ASCII passes. Where char is signed, bytes from 0x80 up are negative and
            // fail the first comparison; where it is unsigned they fail the second.
            if (c < 0x21 || c > 0x7E) return false;
        }
    }
    // Owner addresses are compared as exact text, so this one goes through SlotText like the
    // session's addresses it is held against. Without that, a shortened address would never equal
    // its full form.
    line.ownerAddress = SlotText(words[3]);
    line.playerName = SlotText(words[4]);
    return ReadNumber(words[0], line.slot) && ReadNumber(words[1], line.characterId) &&
           ReadNumber(words[2], line.locked) && ReadNumber(words[5], line.savedGame);
}

// Null without an interface manager, and also when the id belongs to a widget of another class, so
// callers test the result before using it.
cInterfaceButton* Button(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? dynamic_cast<cInterfaceButton*>(interface->GetObject(id)) : nullptr;
}

// The remembered player count of the host's lobby, for the whole program.
int32_t& RememberedPlayerCount() {
    // Being static, the count outlives each lobby, and a new one first compares with the count the
    // last one left. The starting -1 equals no real count, so the program's first call of
    // FollowPlayerCount sends the slot lines.
    static int32_t count = -1;
    return count;
}

}  // namespace

const CArbitrateInterface::sSlot& CArbitrateInterface::GetSlot(int32_t slot) const {
    // An index outside 0-5 gets this shared empty slot with NO_CHARACTER and no owner, so SlotLine
    // and SlotCharacter need no range check of their own.
    static const sSlot none;
    return slot >= 0 && slot < SLOT_COUNT ? slots_[static_cast<size_t>(slot)] : none;
}

std::string CArbitrateInterface::SlotLine(int32_t slot) const {
    const sSlot& entry = GetSlot(slot);
    char line[MAX_LINE_LENGTH + 1];
    // Slot 2, locked, with its ready-made character and no saved game goes out as "2 200000003 1
    // owner name 0". The id is written signed, so NO_CHARACTER becomes -1 and ReadNumber can take
    // it back. Owner and name must be non-empty and free of blanks, or the reader would not find
    // its six words. With both at SLOT_TEXT_LENGTH the longest line has 51 characters, well within
    // the buffer.
    std::snprintf(line, sizeof line, "%d %d %d %s %s %d", static_cast<int>(slot), static_cast<int>(entry.characterId),
                  entry.locked != 0 ? 1 : 0, entry.ownerAddress.c_str(), entry.playerName.c_str(),
                  chosenSave_ != -1 ? 1 : 0);
    return line;
}

bool CArbitrateInterface::IsOwnAddress(const std::string& address) const {
    const cNetworkObject* session = CurrentSession();
    // Without a session no address is this machine's own.
    return session != nullptr && address == SlotText(session->GetLocalIpText());
}

CPlayerCharacter* CArbitrateInterface::SlotCharacter(int32_t slot) const {
    return LobbyCharacter(GetSlot(slot).characterId);
}

// Compares bare ids, so two slots that both have NO_CHARACTER also count as holding the same one.
bool CArbitrateInterface::HeldByAnotherSlot(int32_t slot, uint32_t characterId) const {
    for (int32_t other = 0; other < SLOT_COUNT; ++other) {
        if (other != slot && slots_[static_cast<size_t>(other)].characterId == characterId) return true;
    }
    return false;
}

void CArbitrateInterface::SendSlotLines(int32_t toPlayer) {
    cNetworkObject* session = CurrentSession();
    if (session == nullptr) return;
    const bool host = IsLobbyHost();
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        // A joiner speaks only for its own slots; the host would refuse its lines for the others.
        if (!host && slots_[static_cast<size_t>(slot)].mine == 0) continue;
        const std::string line = SlotLine(slot);
        // Each slot is a packet of its own, sent without a terminating zero, which is why the
        // reader works on the byte count.
        session->Send(NETPACKET_LOBBY_SLOTS, toPlayer >= 0 ? 1 : 0, toPlayer, line.data(),
                      static_cast<uint32_t>(line.size()));
    }
}

void CArbitrateInterface::ApplySlotLine(std::span<const uint8_t> bytes, int32_t fromPlayer) {
    sSlotLine line;
    if (!ReadSlotLine(bytes, line)) {
        DebugLog("MPLAYER: dropped a malformed slot line from player %d.\n", static_cast<int>(fromPlayer));
        return;
    }
    // ReadSlotLine accepts any whole number as the slot, so the range has to be checked before
    // slots_ is indexed.
    if (line.slot < 0 || line.slot >= SLOT_COUNT) return;
    sSlot& slot = slots_[static_cast<size_t>(line.slot)];
    if (IsLobbyHost()) {
        if (slot.locked != 0) {
            DebugLog("MPLAYER: Slot is locked; can't allow changes, sorry...\n");
            // The sender has already changed its own copy of the slot. The host's lines are taken
            // whole on a joiner, so sending them again puts the refused slot back to the host's
            // state everywhere.
            SendSlotLines(-1);
            return;
        }
        const cNetworkObject* session = CurrentSession();
        const sNetPlayer* sender = session != nullptr ? session->FindPlayer(static_cast<uint32_t>(fromPlayer)) : nullptr;
        // Ownership goes by address, not by player number: a machine that holds several slots may
        // change each of them.
        if (sender == nullptr || slot.ownerAddress != SlotText(sender->ip)) {
            DebugLog("MPLAYER: player %d does not own slot %d; its line is refused.\n", static_cast<int>(fromPlayer),
                     static_cast<int>(line.slot + 1));
            SendSlotLines(-1);
            return;
        }
        // The owner only chooses the slot's character.
        slot.characterId = static_cast<uint32_t>(line.characterId);
        // The confirmed pair is left alone. A new id no longer matches it, so CheckStart keeps
        // waiting until the character itself has arrived and ConfirmSlotOwner records it.
        refreshRequested_ = 1;
        return;
    }
    // Each of the host's lines carries this flag. While it is set, RefreshSlot lets the joiner
    // choose no character.
    hostChoseSave_ = line.savedGame != 0 ? 1 : 0;
    slot.characterId = static_cast<uint32_t>(line.characterId);
    slot.locked = line.locked != 0 ? 1 : 0;
    slot.ownerAddress = line.ownerAddress;
    const uint8_t wasMine = slot.mine;
    // Whose slot it is does not travel in the line; each joiner works it out from the owner
    // address. The old value is kept only so that the log tells the change once and not with every
    // repeated line.
    slot.mine = IsOwnAddress(slot.ownerAddress) ? 1 : 0;
    slot.playerName = line.playerName;
    if (slot.mine != 0 && wasMine == 0) DebugLog("MPLAYER: slot %d is this machine's.\n", static_cast<int>(line.slot + 1));
    if (line.slot == currentSlot_ && slot.locked != 0) {
        // The host locked the slot this machine is choosing for.
        const bool listOpen = characterList_ && characterList_->IsActive();
        const bool sheetOpen = characterSheet_ && characterSheet_->IsActive();
        if (listOpen) characterList_->Deactivate();
        if (sheetOpen) characterSheet_->Deactivate();
        // The lines arrive again with every change the host makes, so the chat is told only when a
        // sub-screen was really closed. A further line for the same locked slot finds both closed
        // and stays silent.
        if (listOpen || sheetOpen) {
            SetDimmed(false);
            AddChatLine(ScreenText(TEXT_SLOT_LOCKED));
        }
    }
    refreshRequested_ = 1;
}

bool CArbitrateInterface::MayFillSlot(int32_t slot, int32_t fromPlayer) const {
    const cNetworkObject* session = CurrentSession();
    const sNetPlayer* sender = session != nullptr ? session->FindPlayer(static_cast<uint32_t>(fromPlayer)) : nullptr;
    if (slot < 0 || slot >= SLOT_COUNT || sender == nullptr) return false;
    const sSlot& entry = slots_[static_cast<size_t>(slot)];
    // A locked slot is refused even to its owner, so a character the host has accepted cannot be
    // replaced until the slot is unlocked.
    return entry.ownerAddress == SlotText(sender->ip) && entry.locked == 0;
}

bool CArbitrateInterface::InstallCharacter(int32_t slot, uint32_t characterId, std::span<const uint8_t> characterFile,
                                           int32_t fromPlayer, std::string& refusal) {
    const cNetworkObject* session = CurrentSession();
    const sNetPlayer* sender = session != nullptr ? session->FindPlayer(static_cast<uint32_t>(fromPlayer)) : nullptr;
    CWorld* world = LobbyWorld();
    if (slot < 0 || slot >= SLOT_COUNT || sender == nullptr || world == nullptr) return false;
    const std::string owner = SlotText(sender->ip);
    // The slot may have been locked or given away since the sender got its grant, so the right to
    // fill it is checked again when the file is here.
    if (!MayFillSlot(slot, fromPlayer)) {
        DebugLog("MPLAYER: player %d sent a character for slot %d, which it may not fill.\n",
                 static_cast<int>(fromPlayer), static_cast<int>(slot + 1));
        refusal = "the slot is not its own to fill";
        return false;
    }
    // The id is the one granted, and no slot of another machine holds it.
    const auto mayTake = [this, characterId, &owner](uint32_t id) {
        // Ties the upload to the granted id, so a file cannot bring in a character under another
        // one. The sender's other slots may hold the same id; CheckStart finds such a pair later.
        if (id != characterId) return false;
        for (const sSlot& other : slots_) {
            if (other.characterId == id && other.ownerAddress != owner) return false;
        }
        return true;
    };
    CPlayerCharacter* character = InstallReceivedCharacter(characterFile, *world, mayTake, &refusal);
    if (character == nullptr) return false;
    DebugLog("MPLAYER: slot %d holds the character %s of %s.\n", static_cast<int>(slot + 1), character->name.c_str(),
             sender->name);
    // The slot's own characterId is not written here; it comes with the owner's slot line.
    // CheckStart compares the two, so line and file may arrive in either order.
    ConfirmSlotOwner(slot, character->id);
    refreshRequested_ = 1;
    return true;
}

void CArbitrateInterface::ConfirmSlotOwner(int32_t slot, uint32_t characterId) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    const CPlayerCharacter* character = LobbyCharacter(characterId);
    // A character that is missing from the world or is marked as a received copy confirms nothing,
    // and an earlier confirmation stays as it was.
    if (character == nullptr || character->receivedCopy != 0) return;
    sSlot& entry = slots_[static_cast<size_t>(slot)];
    // Stores the owner of this moment instead of a plain flag. When GiveSlot hands the slot to
    // another machine, the two addresses differ and the confirmation lapses without being cleared.
    entry.confirmedAddress = entry.ownerAddress;
    entry.confirmedCharacterId = characterId;
}

void CArbitrateInterface::RefreshSlots() {
    if (dimmed_ != 0) return;
    const bool host = IsLobbyHost();
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) RefreshSlot(slot, host);
    if (!host) return;
    // While the start waits, the host reads what for.
    const sStartWait wait = CheckStart();
    // CheckStart runs on every refresh of the host, not just on a start, so its chat line about a
    // slot that waits can appear after any change of the slots.
    SetButtonDisabled(buttonIds_[START_BUTTON], wait.kind != sStartWait::NONE);
    ShowStartWait(wait);
}

// Name and character buttons are removed and made anew because their captions change, so their ids
// hold only until the next refresh. The lock and view buttons stay and only change state.
void CArbitrateInterface::RefreshSlot(int32_t slot, bool host) {
    const auto index = static_cast<size_t>(slot);
    sSlot& entry = slots_[index];
    const sLobbySlotPlace& place = LOBBY_SLOT_PLACES[index];
    const std::string number = std::to_string(slot + 1);

    RemoveWidget(nameButtonIds_[index]);
    const std::string name = "arbitrate_name" + number;
    nameButtonIds_[index] = AddLobbyButton((name + "_on.bmp").c_str(), (name + ".bmp").c_str(), place.nameX,
                                           place.nameY, 186, 36, 0, -1, entry.playerName.c_str());
    // Disabled for everyone on a locked slot, and on a joiner also for the slots of others. A
    // joiner's own open slot is set locked instead of disabled.
    if (entry.locked != 0 || (!host && entry.mine == 0)) {
        SetButtonDisabled(nameButtonIds_[index], true);
    } else if (!host) {
        if (cInterfaceButton* button = Button(nameButtonIds_[index])) button->SetLocked(true);
    }

    RemoveWidget(characterButtonIds_[index]);
    const int32_t lockId = buttonIds_[static_cast<size_t>(LOCK_BUTTON + slot)];
    const int32_t viewId = buttonIds_[static_cast<size_t>(VIEW_BUTTON + slot)];
    // Both start disabled and are enabled below only for a character found in the world. A slot
    // with id 0 or with an unknown character therefore keeps them disabled.
    SetButtonDisabled(viewId, true);
    SetButtonDisabled(lockId, true);
    std::string caption;
    const CPlayerCharacter* character = SlotCharacter(slot);
    if (entry.characterId == 0) {
        caption = ScreenText(TEXT_CHARACTER_ZERO);
    } else if (character != nullptr) {
        // OpenReview and AnswerReview read this stored name, so it has to be refreshed before a
        // review can show the right character.
        entry.characterName = SlotText(character->name);
        caption = slot == 0 ? entry.characterName + " " + ScreenText(TEXT_LEADER) : entry.characterName;
        if (host || entry.mine != 0) SetButtonDisabled(viewId, entry.locked != 0);
        if (cInterfaceButton* lock = Button(lockId)) {
            if (host) {
                lock->SetDisabled(false);
            } else {
                // The art alone tells a joiner which slots are locked.
                lock->SetDisabled(false);
                lock->SetLocked(true);
            }
            if (entry.locked != 0) {
                lock->ShowHighlighted();
            } else {
                lock->ShowNormal();
            }
        }
    } else {
        caption = ScreenText(host || entry.mine != 0 ? TEXT_CHOOSE : TEXT_NOT_CHOSEN);
    }
    const std::string pick = "arbitrate_add" + number;
    characterButtonIds_[index] = AddLobbyButton((pick + "_on.bmp").c_str(), (pick + ".bmp").c_str(), place.characterX,
                                                place.characterY, 183, 51, 0, -1, caption.c_str());
    // chosenSave_ tells the host that a saved game is chosen, hostChoseSave_ tells a joiner. In
    // either case the characters come from the save and none may be picked.
    const bool choosable = chosenSave_ == -1 && entry.mine != 0 && entry.locked == 0 && hostChoseSave_ == 0;
    SetButtonDisabled(characterButtonIds_[index], !choosable);
}

// Asking is not silent: CheckStart may add a chat line each time.
bool CArbitrateInterface::IsSessionReady() { return CheckStart().kind == sStartWait::NONE; }

// The order of the checks decides which reason the host reads, as the first failure hides the
// rest. With slot 3 open and two slots sharing a character, only the open slot is reported.
CArbitrateInterface::sStartWait CArbitrateInterface::CheckStart() {
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        if (slots_[static_cast<size_t>(slot)].locked == 0) return {sStartWait::OPEN_SLOT, slot, {}};
    }
    const cNetworkObject* session = CurrentSession();
    if (session != nullptr) {
        for (int32_t index = 0; index < session->GetPlayerCount(); ++index) {
            const std::string ip = SlotText(session->GetPlayer(index)->ip);
            bool owns = false;
            for (const sSlot& slot : slots_) owns |= slot.ownerAddress == ip;
            if (!owns) return {sStartWait::PLAYER_WITHOUT_SLOT, -1, SlotText(session->GetPlayer(index)->name)};
        }
    }
    if (loadPending_ != 0) return {sStartWait::LOAD, -1, {}};
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        // Reports the lower slot of a pair: with the same id in slots 1 and 4 it returns 1.
        if (HeldByAnotherSlot(slot, slots_[static_cast<size_t>(slot)].characterId)) {
            return {sStartWait::SAME_CHARACTER, slot, {}};
        }
    }
    // A chosen saved game is ready here; who sent which character matters only for a new game.
    if (chosenSave_ != -1) return {};
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const sSlot& entry = slots_[static_cast<size_t>(slot)];
        const CPlayerCharacter* character = SlotCharacter(slot);
        if (character == nullptr) return {sStartWait::CHARACTER_OF_SLOT, slot, {}};
        // A ready-made character needs no word from the slot's owner.
        if (character->isTemplate != 0) continue;
        char line[3 * 1024];
        // A received copy is good only in a slot of this machine, for example one
        // FollowPlayerCount took back from a player who left. In another machine's slot the owner
        // has yet to send its own.
        if (character->receivedCopy != 0 && !IsOwnAddress(entry.ownerAddress)) {
            std::snprintf(line, sizeof line, "%s %d %s %s ", ScreenText(1067).c_str(), static_cast<int>(slot + 1),
                          ScreenText(1068).c_str(), entry.playerName.c_str());
            AddChatLine(line);
            return {sStartWait::CHARACTER_OF_SLOT, slot, {}};
        }
        // Both parts must match: a new owner or a new character alone makes the slot wait again.
        // Slots of the host itself are held to this too.
        const bool sentByOwner =
            entry.confirmedAddress == entry.ownerAddress && entry.confirmedCharacterId == entry.characterId;
        if (character->receivedCopy == 0 && !sentByOwner) {
            std::snprintf(line, sizeof line, "%s %d %s %s", ScreenText(1067).c_str(), static_cast<int>(slot + 1),
                          ScreenText(1068).c_str(), entry.playerName.c_str());
            AddChatLine(line);
            return {sStartWait::CHARACTER_OF_SLOT, slot, {}};
        }
    }
    return {};
}

std::string CArbitrateInterface::StartWaitText(const sStartWait& wait) const {
    char text[1024] = {};
    // Players read slots as 1 to 6. A wait without a slot gives 0 here, but those kinds do not use
    // the number.
    const int32_t number[] = {wait.slot + 1};
    const auto withSlot = [&text, &number](int32_t textId) {
        FormatIntegers(text, sizeof text, ScreenText(textId).c_str(), number);
        return std::string(text);
    };
    switch (wait.kind) {
        case sStartWait::OPEN_SLOT: {
            const sSlot& entry = slots_[static_cast<size_t>(wait.slot)];
            if (IsOwnAddress(entry.ownerAddress)) return withSlot(TEXT_WAIT_OPEN_SLOT);
            // A ready-made character is the host's; one of the player's own
            // is there to be viewed and accepted.
            const CPlayerCharacter* character = SlotCharacter(wait.slot);
            // With no character or a ready-made one, the player has still to choose; any other
            // waits for the host's review.
            return withSlot(character == nullptr || character->isTemplate != 0 ? TEXT_WAIT_CHOICE : TEXT_WAIT_REVIEW);
        }
        case sStartWait::PLAYER_WITHOUT_SLOT: return wait.player + " " + ScreenText(TEXT_WAIT_PLAYER_SLOT);
        case sStartWait::LOAD: return ScreenText(TEXT_WAIT_LOAD);
        case sStartWait::SAME_CHARACTER: return ScreenText(TEXT_WAIT_SAME_CHARACTER);
        case sStartWait::CHARACTER_OF_SLOT: return withSlot(TEXT_WAIT_CHARACTER);
        case sStartWait::NONE: break;
    }
    return {};
}

void CArbitrateInterface::ShowStartWait(const sStartWait& wait) {
    // The old line goes first, so that nothing stays on the screen when the new text is empty.
    RemoveWidget(startWaitId_);
    const std::string text = StartWaitText(wait);
    cInterfaceManager* interface = ScreenInterface();
    if (text.empty() || interface == nullptr) return;
    startWaitId_ = ShowNewWidget(interface->AddString(text.c_str(), START_WAIT_X, START_WAIT_Y, 1, nullptr,
                                                      START_WAIT_WIDTH, START_WAIT_HEIGHT, 0));
}

void CArbitrateInterface::ToggleLock(int32_t slot) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    sSlot& entry = slots_[static_cast<size_t>(slot)];
    // Owner, character and confirmation stay, so unlocking and locking again loses nothing.
    entry.locked = entry.locked != 0 ? 0 : 1;
    refreshRequested_ = 1;
    SendSlotLines(-1);
}

void CArbitrateInterface::GiveSlot(int32_t slot, int32_t entry) {
    // The pop-up's answer may come after the slot was locked, and then it must not change the
    // owner.
    if (slot < 0 || slot >= SLOT_COUNT || slots_[static_cast<size_t>(slot)].locked != 0 || entry == -1) return;
    sSlot& target = slots_[static_cast<size_t>(slot)];
    const cNetworkObject* session = CurrentSession();
    if (entry == 0 && session != nullptr) {
        target.playerName = SlotText(session->GetPlayerName());
        target.ownerAddress = SlotText(session->GetLocalIpText());
    } else if (session != nullptr && entry >= 1 && entry <= session->GetPlayerCount()) {
        const sNetPlayer* player = session->GetPlayer(entry - 1);
        target.playerName = SlotText(player->name);
        target.ownerAddress = SlotText(player->ip);
    }
    DebugLog("MPLAYER: slot %d is %s's.\n", static_cast<int>(slot + 1), target.playerName.c_str());
    refreshRequested_ = 1;
    SendSlotLines(-1);
}

void CArbitrateInterface::AnswerReview(int32_t slot, bool accepted) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    sSlot& entry = slots_[static_cast<size_t>(slot)];
    // A slot locked in the meantime is settled already; without this a late cancel would empty it.
    if (entry.locked != 0) return;
    char line[3 * 1024];
    std::snprintf(line, sizeof line, "%s %s %s %s.", ScreenText(accepted ? 610 : 608).c_str(),
                  entry.playerName.c_str(), ScreenText(accepted ? 611 : 609).c_str(), entry.characterName.c_str());
    AddChatLine(line);
    DebugLog("MPLAYER: slot %d: the character %s is %s.\n", static_cast<int>(slot + 1), entry.characterName.c_str(),
             accepted ? "accepted" : "turned down");
    if (accepted) {
        entry.locked = 1;
    } else {
        // Only the id is taken away; the confirmed pair stays, so it matches again if the owner
        // chooses the same character once more.
        entry.characterId = NO_CHARACTER;
    }
    refreshRequested_ = 1;
    SendSlotLines(-1);
}

void CArbitrateInterface::OpenCharacterSheet(int32_t slot) {
    cActorList* registry = LobbyRegistry();
    if (registry == nullptr || SlotCharacter(slot) == nullptr) return;
    // Remembered for what follows: OpenReview takes the names from this slot, and ApplySlotLine
    // closes the sheet when the host locks it.
    currentSlot_ = slot;
    SetDimmed(true);
    if (!characterSheet_) characterSheet_ = std::make_unique<CCharacterSheetInterface>();
    registry->SelectById(static_cast<int32_t>(slots_[static_cast<size_t>(slot)].characterId));
    characterSheet_->SetActorList(registry);
    characterSheet_->mode = CCharacterSheetInterface::MODE_LOBBY;
    characterSheet_->Activate();
}

// The sheet must have been opened before. On a joiner or with a saved game no review follows, and
// the lobby is still dimmed on return, so bringing it back is left to the caller.
void CArbitrateInterface::CloseCharacterSheet() {
    characterSheet_->Deactivate();
    if (IsLobbyHost() && chosenSave_ == -1) OpenReview();
}

void CArbitrateInterface::OpenReview() {
    SetDimmed(true);
    if (!reviewBox_) reviewBox_ = std::make_unique<CLobbyConfirmInterface>();
    const sSlot& entry = slots_[static_cast<size_t>(currentSlot_)];
    reviewBox_->SetNames(entry.playerName.c_str(), entry.characterName.c_str());
    reviewBox_->Activate();
}

void CArbitrateInterface::FollowPlayerCount() {
    const cNetworkObject* session = CurrentSession();
    if (session == nullptr) return;
    int32_t& remembered = RememberedPlayerCount();
    const int32_t count = session->GetPlayerCount();
    if (count == remembered) return;
    // Only a falling count can leave slots without an owner; when players join, just the lines
    // below are sent.
    if (count < remembered) {
        for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
            sSlot& entry = slots_[static_cast<size_t>(slot)];
            if (IsOwnAddress(entry.ownerAddress)) continue;
            bool present = false;
            for (int32_t index = 0; index < count; ++index) {
                present |= SlotText(session->GetPlayer(index)->ip) == entry.ownerAddress;
            }
            if (present) continue;
            // An orphaned slot falls to the host. Otherwise CheckStart would wait for a character
            // from a machine that is gone.
            entry.mine = 1;
            entry.ownerAddress = SlotText(session->GetLocalIpText());
            entry.playerName = SlotText(session->GetPlayerName());
            const CPlayerCharacter* character = SlotCharacter(slot);
            // A character that is neither ready-made nor a received copy gives way to the slot's
            // ready-made one: slot 3 gets 200000004. The other two may stay, since CheckStart
            // accepts both in a slot of this machine.
            if (chosenSave_ == -1 && character != nullptr && character->isTemplate == 0 &&
                character->receivedCopy == 0) {
                entry.characterId = FIRST_READY_MADE_ID + static_cast<uint32_t>(slot);
            }
        }
    }
    remembered = count;
    // Sent on every change of the count, so a player who has just joined learns all six slots at
    // once.
    SendSlotLines(-1);
    // Under a sub-screen no refresh is asked for; the slot widgets are rebuilt when the lobby is
    // brought back.
    if (dimmed_ == 0) refreshRequested_ = 1;
}

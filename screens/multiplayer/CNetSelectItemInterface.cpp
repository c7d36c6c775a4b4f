/*
 * Lists the world's roster characters in a pop-up and answers with the id of the chosen one, or
 * -1. If the list already holds a marked copy of the chosen character, Accept opens a question
 * first; while it is open, messages go to it and not to the window's buttons. Agreeing runs
 * Replace, which writes the chosen character under the copy's id, reads it back and swaps it in.
 * The lists lines_, names_ and ids_ run in parallel, so one row number has to fit all three.
 */
#include "screens/multiplayer/CNetSelectItemInterface.h"

#include <memory>
#include <string>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cFileHandle.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/session/FindInFiles.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterFile.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/multiplayer/PrepareRosterCharacter.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t TEXT_TITLE = 498;
constexpr int32_t TEXT_ACCEPT = 499;
constexpr int32_t TEXT_MARKER = 974;
constexpr int32_t TEXT_REPLACE = 975;
constexpr int32_t TEXT_LEVEL = 1129;
constexpr size_t NAME_COMPARED = 32;
constexpr size_t PATH_SIZE = 256;

CWorld* World() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

// Names are compared after this cut, so the name looked for in Accept has to be cut in the same
// way as the listed ones.
std::string Cut(std::string text) {
    if (text.size() > CNetSelectItemInterface::ROW_SIZE) text.resize(CNetSelectItemInterface::ROW_SIZE);
    return text;
}

// The character as the file holds it, read back into the world; null
// (logged) when it cannot be read.
std::unique_ptr<CPlayerCharacter> ReadBack(const std::string& path, CWorld& world) {
    cFileHandle file;
    if (file.Open(path.c_str(), "rb") != 0) {
        DebugLog("Can't open savefile.\n");
        return nullptr;
    }
    return ReadCharacterFile(file, world);
}

// The chosen character's state written under the copy's id and with its
// sent flag, which it keeps only for the save; false (logged) when the file
// cannot be written.
bool WriteUnderCopysId(CPlayerCharacter& chosen, uint32_t copyId, const std::string& path) {
    cFileHandle file;
    if (file.Open(path.c_str(), "wb") != 0) {
        DebugLog("Can't open savefile.\n");
        return false;
    }
    // The id and flag are changed on the live character just for the save, and both are put back
    // whether or not SaveFile succeeds, so the registry's object keeps its identity.
    const uint32_t ownId = chosen.id;
    const uint8_t ownSent = chosen.lobbyFlag;
    chosen.id = copyId;
    chosen.lobbyFlag = 1;
    const bool saved = chosen.SaveFile(&file);
    chosen.id = ownId;
    chosen.lobbyFlag = ownSent;
    // Closed in a statement of its own so that it also happens after a failed save; a failed close
    // counts as a failed write too.
    const bool closed = file.Close() == 0;
    if (!saved || !closed) DebugLog("CNetSelectItemInterface : (ERROR) : %s could not be written.\n", path.c_str());
    return saved && closed;
}

}  // namespace

// Id of the copy that is to give way, -1 for none. It is static, so it outlives the window and is
// shared by all instances.
int32_t CNetSelectItemInterface::PendingReplaceId = -1;

CNetSelectItemInterface::CNetSelectItemInterface() : cNetSelectPopup(OWN_TYPE, OWN_ID) {}

CNetSelectItemInterface::~CNetSelectItemInterface() { Deactivate(); }

void CNetSelectItemInterface::Activate() {
    if (IsActive()) return;
    confirmation_.reset();
    BuildList();
    Open(TEXT_TITLE, TEXT_ACCEPT, lines_);
}

void CNetSelectItemInterface::BuildList() {
    lines_.clear();
    names_.clear();
    ids_.clear();
    CWorld* world = World();
    if (world == nullptr) return;
    const std::string marker = ScreenText(TEXT_MARKER);
    // Stops at the first thing of another type, which relies on the actor list keeping player
    // characters next to each other.
    for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        const auto* character = dynamic_cast<const CPlayerCharacter*>(thing);
        if (character == nullptr || character->rosterBacked == 0) continue;
        const bool marked = character->lobbyFlag != 0 || character->lobbyMark != 0;
        const std::string mark = marked ? marker : std::string();
        // names_ holds the bare name and mark, used for comparing and for the file search, while
        // lines_ is what the window shows. A level 5 character Aldo gives "Aldo" in names_ and
        // "Aldo (", the level text, " 5)" in lines_, each followed by the marker if marked.
        names_.push_back(Cut(character->name + mark));
        lines_.push_back(Cut(character->name + " (" + ScreenText(TEXT_LEVEL) + " " +
                             std::to_string(character->GetCharacterLevel()) + ")" + mark));
        ids_.push_back(character->id);
    }
}

void CNetSelectItemInterface::Update() {
    if (!IsActive()) return;
    HandleMessages();
    if (!IsActive()) return;
    if (confirmation_) {
        confirmation_->Update();
    } else {
        EnableAcceptForChoice(ids_.size());
    }
}

void CNetSelectItemInterface::HandleMessages() {
    sGameMessage message;
    while (TakeMessage(message)) {
        if (confirmation_) {
            // The question is open: only its own answers count.
            if (message.code == GAMEMESSAGE_ACCEPT && message.senderType == confirmation_->ownType &&
                message.senderId == confirmation_->ownId) {
                Replace();
            } else if (message.code == GAMEMESSAGE_CLOSE && message.senderType == ADDRESS_INTERFACE &&
                       message.senderId == confirmation_->cancelId) {
                CloseQuestion();
            }
        } else if (PressedButton(message) == eNetSelectButton::ACCEPT) {
            Accept();
        } else if (PressedButton(message) == eNetSelectButton::CANCEL) {
            Answer(-1);
        }
    }
}

void CNetSelectItemInterface::Accept() {
    const int32_t row = SelectedRow(ids_.size());
    if (row < 0) {
        Answer(-1);
        return;
    }
    // A copy is recognised by its name alone: for a chosen "Aldo" the loop looks for a row named
    // "Aldo" plus the marker. Without such a row the chosen character's own id is the answer.
    const std::string copyName = Cut(names_[static_cast<size_t>(row)] + ScreenText(TEXT_MARKER));
    for (size_t k = 0; k < names_.size(); ++k) {
        if (names_[k] != copyName) continue;
        PendingReplaceId = static_cast<int32_t>(ids_[k]);
        SetDimmed(true);
        CConfirmationInterface::Ask(confirmation_, OWN_TYPE, OWN_ID, GAMEMESSAGE_ACCEPT,
                                    ScreenText(TEXT_REPLACE).c_str());
        return;
    }
    Answer(static_cast<int32_t>(ids_[static_cast<size_t>(row)]));
}

void CNetSelectItemInterface::CloseQuestion() {
    confirmation_.reset();
    SetDimmed(false);
}

void CNetSelectItemInterface::Replace() {
    const int32_t row = SelectedRow(ids_.size());
    // The answer is the copy's id, not the chosen character's, because the replacement is
    // registered under that id.
    Answer(row >= 0 ? PendingReplaceId : -1);
    confirmation_.reset();
    CWorld* world = World();
    if (row >= 0 && world != nullptr && PendingReplaceId != -1) {
        cActorList& registry = world->GetActorList();
        char path[PATH_SIZE] = {};
        FindInFiles(names_[static_cast<size_t>(row)].c_str(), NAME_COMPARED, path, sizeof path, true);
        auto* chosen = dynamic_cast<CPlayerCharacter*>(registry.FindById(ids_[static_cast<size_t>(row)]));
        const auto copyId = static_cast<uint32_t>(PendingReplaceId);
        // The new state goes to a separate file first, so a failed write or an unreadable result
        // leaves both the file at path and the registered copy as they were.
        const std::string written = std::string(path) + ".part";
        std::unique_ptr<CPlayerCharacter> replacement;
        if (path[0] == '\0') {
            DebugLog("Can't open savefile.\n");
        } else if (chosen != nullptr && WriteUnderCopysId(*chosen, copyId, written)) {
            replacement = ReadBack(written, *world);
        }
        if (replacement) {
            // Only now does the copy give way: its id is free for the
            // replacement, which keeps it.
            registry.Remove(copyId, true);
            // Taken before the move, which empties the unique_ptr; the object itself lives on in
            // the registry once Add accepts it.
            CPlayerCharacter* added = replacement.get();
            if (registry.Add(std::move(replacement))) {
                PrepareRosterCharacter(*added);
                if (!platform::RenameFile(written, path)) {
                    DebugLog("CNetSelectItemInterface : (ERROR) : %s could not be replaced.\n", path);
                }
            }
        }
        // After a successful rename nothing is left under this name; in the other cases this
        // clears away the temporary file.
        if (platform::PathExists(written)) platform::RemoveFile(written);
        // The pending id is cleared when the registry has an object under it, be it the
        // replacement or the untouched old copy.
        if (registry.FindById(copyId) != nullptr) PendingReplaceId = -1;
    }
    SetDimmed(false);
}

void CNetSelectItemInterface::SetDimmed(bool dimmed) { DimNetSelectWindow(window_, dimmed); }

void CNetSelectItemInterface::Deactivate() {
    if (!IsActive()) return;
    // Drops an open question together with the window, so the next Activate does not start with
    // one pending.
    confirmation_.reset();
    Close();
    lines_.clear();
    names_.clear();
    ids_.clear();
}

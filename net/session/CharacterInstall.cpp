/*
 * Moves characters between this machine and the others of a session, in both directions by way of
 * a file on disk. BuildCharacterPayload saves a character, reads the bytes back and packs them
 * behind a slot byte; InstallReceivedCharacter writes received bytes out, loads a character from
 * them, checks it and only then changes the world. Both use the same temporary file, so one run
 * must finish before another begins. An installed character then gets its items and its lobby pose
 * through ReadyLobbyItems and PlaceInLobby.
 */
#include "net/session/CharacterInstall.h"

#include <charconv>
#include <memory>
#include <utility>
#include <vector>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "net/session/NetCompressed.h"
#include "platform/fs/FileSystem.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterFile.h"
#include "rules/CharacterLimits.h"
#include "rules/ItemTables.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr const char* ROSTER_FOLDER = "./roster";
constexpr float LOBBY_HEADING = 30.0f;
// The rate and the step below are far larger than normal motion needs, so that a single update
// completes the turn and settles the pose.
constexpr float LOBBY_TURN_RATE = 10000.0f;
constexpr float LOBBY_POSE_STEP = 100000.0f;

// Whether the file holds exactly the bytes the character's save writes.
bool WriteCharacterFile(CPlayerCharacter& character) {
    platform::MakeDirectory(ROSTER_FOLDER);
    cFileHandle file;
    if (file.Open(CHARACTER_TEMP_FILE, "wb") != 0) return false;
    const bool saved = character.SaveFile(&file);
    // Close stands first so that the file is closed even after a failed save; its result counts
    // because buffered bytes may fail to reach the disk only then.
    return file.Close() == 0 && saved;
}

bool WriteReceivedFile(std::span<const uint8_t> bytes) {
    platform::MakeDirectory(ROSTER_FOLDER);
    cFileHandle file;
    if (file.Open(CHARACTER_TEMP_FILE, "wb") != 0) return false;
    const bool written = file.Write(bytes.data(), 1, bytes.size()) == static_cast<int>(bytes.size());
    return file.Close() == 0 && written;
}

std::unique_ptr<CPlayerCharacter> ReadReceivedFile(CWorld& world) {
    cFileHandle file;
    if (file.Open(CHARACTER_TEMP_FILE, "rb") != 0) return nullptr;
    std::unique_ptr<CPlayerCharacter> character = ReadCharacterFile(file, world);
    // Closed before returning, since the caller removes the file next and some platforms refuse to
    // delete an open one.
    file.Close();
    return character;
}

// A character this machine received earlier, which a newer copy replaces.
bool IsReceivedCharacter(const cRenderedThing& thing) {
    // The cast gives null for things that are not player characters, so an item or creature
    // holding the id is never taken for a replaceable copy.
    const auto* character = dynamic_cast<const CPlayerCharacter*>(&thing);
    return character != nullptr && character->isTemplate == 0 && character->rosterBacked == 0;
}

// Works in two halves: everything up to the limits check touches only the temporary file and a
// character held by the local pointer, so a refusal there just destroys it. The registry changes
// only after that.
CPlayerCharacter* InstallCheckedCharacter(std::span<const uint8_t> file, CWorld& world, const ReceivedIdCheck& check,
                                          std::string& why) {
    if (file.empty() || !WriteReceivedFile(file)) {
        DebugLog("NETWORK: a received character cannot be written to %s.\n", CHARACTER_TEMP_FILE);
        platform::RemoveFile(CHARACTER_TEMP_FILE);
        why = "it could not be written";
        return nullptr;
    }
    std::unique_ptr<CPlayerCharacter> character = ReadReceivedFile(world);
    platform::RemoveFile(CHARACTER_TEMP_FILE);
    if (!character) {
        DebugLog("NETWORK: a received character file could not be read; it is dropped.\n");
        why = "its file could not be read";
        return nullptr;
    }
    const uint32_t id = character->id;
    cActorList& registry = world.GetActorList();
    const cRenderedThing* earlier = registry.FindById(id);
    // An empty check accepts any id in the range. The id comes from the received file, so it must
    // not push out a template or one of this machine's own characters.
    if (id < FIRST_RECEIVED_ID || id > LAST_RECEIVED_ID || (check && !check(id)) ||
        (earlier != nullptr && !IsReceivedCharacter(*earlier))) {
        DebugLog("NETWORK: a received character with the id %u is refused.\n", static_cast<unsigned>(id));
        why = "its id is not one it may have";
        return nullptr;
    }
    if (!KeepsCharacterLimits(*character, why)) {
        DebugLog("NETWORK: the received character %s is refused: %s.\n", character->name.c_str(), why.c_str());
        return nullptr;
    }
    // The old copy goes first because the new one takes over its id; earlier must not be used
    // after this.
    if (earlier != nullptr) registry.Remove(id, true);
    character->lobbyMark = 0;
    // Whatever the file said, the character now counts as received, which lets IsReceivedCharacter
    // accept it for replacement when a newer copy comes.
    character->rosterBacked = 0;
    // Kept because the move into the registry empties the owning pointer.
    CPlayerCharacter* added = character.get();
    if (!registry.Add(std::move(character))) return nullptr;
    ReadyLobbyItems(*added, registry);
    PlaceInLobby(*added);
    return added;
}

}  // namespace

bool BuildCharacterPayload(CPlayerCharacter& character, int32_t slot, std::vector<uint8_t>& payload) {
    if (slot < 0 || slot >= LOBBY_SLOT_COUNT) return false;
    // The slot takes byte 0, and the file is read in behind it from offset 1.
    std::vector<uint8_t> bytes(1, static_cast<uint8_t>(slot));
    bool read = false;
    if (WriteCharacterFile(character)) {
        const int64_t size = platform::FileSize(CHARACTER_TEMP_FILE);
        cFileHandle file;
        // Strictly below the limit, because the slot byte adds one: the largest file accepted
        // gives exactly NET_MAX_UNPACKED bytes.
        if (size > 0 && size < static_cast<int64_t>(NET_MAX_UNPACKED) && file.Open(CHARACTER_TEMP_FILE, "rb") == 0) {
            bytes.resize(1 + static_cast<size_t>(size));
            read = file.Read(bytes.data() + 1, 1, static_cast<size_t>(size)) == static_cast<int>(size);
            file.Close();
        }
    }
    // Removed before the result is looked at, so a failed save or read leaves no file behind
    // either.
    platform::RemoveFile(CHARACTER_TEMP_FILE);
    if (!read) {
        DebugLog("NETWORK: the character %u could not be written for the session.\n",
                 static_cast<unsigned>(character.id));
        return false;
    }
    return PackPayload(NET_CHARACTER_NAME, bytes, payload);
}

CPlayerCharacter* InstallReceivedCharacter(std::span<const uint8_t> file, CWorld& world,
                                           const ReceivedIdCheck& check, std::string* refusal) {
    std::string why;
    CPlayerCharacter* installed = InstallCheckedCharacter(file, world, check, why);
    // refusal is written only on failure; after a success it keeps its old content.
    if (installed == nullptr && refusal != nullptr) *refusal = why;
    return installed;
}

uint32_t IpTextToAddress(std::string_view text) {
    constexpr uint32_t NONE = 0xFFFFFFFFu;
    uint32_t address = 0;
    for (int group = 0; group < 4; ++group) {
        uint32_t value = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
        const size_t used = static_cast<size_t>(parsed.ptr - text.data());
        // For an unsigned value from_chars takes neither sign nor blank, so each group is 1 to 3
        // digits up to 255. Leading zeros stay decimal: "010" is 10.
        if (parsed.ec != std::errc() || used == 0 || used > 3 || value > 255) return NONE;
        address |= value << (8 * group);
        text.remove_prefix(used);
        if (group < 3) {
            if (text.empty() || text.front() != '.') return NONE;
            text.remove_prefix(1);
        }
    }
    // Text left after the fourth group, such as a port, makes the whole address invalid.
    return text.empty() ? address : NONE;
}

void ReadyLobbyItems(CPlayerCharacter& character, cActorList& registry) {
    std::vector<std::unique_ptr<CEquipment>> withModels = character.TakeLoadedItemsWithModels();
    // The items join the registry before the loop below, which names them to SwapEquipment by id
    // alone.
    for (std::unique_ptr<CEquipment>& item : withModels) registry.Add(std::move(item));
    const auto owner = static_cast<int32_t>(character.id);
    for (sInventory* entry = character.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        CEquipment* item = entry->item;
        if (item == nullptr) continue;
        const sItemRecord* record = GetEntryRecord(entry);
        if (record != nullptr && record->modelIndex != -1 && entry->equipped != 0) {
            // The saved flag is cleared first so that SwapEquipment puts the item on as a fresh
            // change. If it refuses, the entry returns to the page it was saved with.
            entry->equipped = 0;
            if (!character.SwapEquipment(static_cast<int32_t>(item->id), entry->slotMask, true, false)) {
                character.GetInventoryPages().AddItemToPage(entry, entry->page);
            }
        }
        // Reached by every entry with an item, whether or not it has a model or was worn.
        item->SetOwnerId(owner);
        item->SetLightingMode(LIGHTING_FLAT);
    }
}

void PlaceInLobby(cAnimatingThing& thing) {
    thing.SetPosition(0.0f, 0.0f, 0.0f);
    if (thing.figure) {
        if (NmFigureSkin* skin = thing.figure->GetFigure()) {
            skin->SetHeading(LOBBY_HEADING);
            // Heading and rate must be set before the figure's update below, which applies them.
            skin->SetTurnRate(LOBBY_TURN_RATE);
        }
        thing.figure->Update();
        thing.figure->SetVisible(true);
    }
    // The qualified name runs the base class's update even when a derived class has its own, so a
    // character gets only the animation step here.
    thing.cAnimatingThing::Update(LOBBY_POSE_STEP);
}

/*
 * Lists, loads, deletes and saves the character files of the roster folder. Loading and deleting
 * first check the name's form, which rules out path separators. Loading registers the character,
 * then its items, and then puts worn items back on. Saving writes a ".part" file, reads its start
 * back and only then renames it, so an unfinished write does not match the ".pc" ending the list
 * requires.
 */
#include "screens/frontend/RosterFiles.h"

#include <cstdio>
#include <utility>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "platform/fs/FileSystem.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterFile.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Lower numbers tried when the name of a save's number is taken.
constexpr uint32_t NAME_ATTEMPTS = 64;

std::string RosterPath(const std::string& fileName) { return std::string(ROSTER_FOLDER) + fileName; }

// A name the roster pattern gives: "tq_", something, ".pc", no folder.
bool IsRosterFileName(const std::string& name) {
    // The prefix and the ending take six characters, so more than six means something stands
    // between them: "tq_.pc" is refused and "tq_1.pc" passes. Testing the size first also keeps
    // size() - 3 from wrapping on short names.
    return name.size() > 6 && name.compare(0, 3, "tq_") == 0 && name.compare(name.size() - 3, 3, ".pc") == 0 &&
           name.find_first_of("/\\") == std::string::npos;
}

// The character writes itself; false (logged) when any step fails or the
// file does not read back as a character's kind word.
bool WriteCharacterFile(CPlayerCharacter& character, const std::string& path) {
    {
        cFileHandle file;
        if (file.Open(path.c_str(), "wb") != 0) {
            DebugLog("CCharacterCreationInterface : (ERROR) : can't open %s for writing.\n", path.c_str());
            return false;
        }
        if (!character.SaveFile(&file)) return false;
        // The result of closing counts too, because buffered data may fail to reach the disk only
        // at this point. The file must be closed before it is opened again for the check below.
        if (file.Close() != 0) return false;
    }
    cFileHandle check;
    uint8_t word[4] = {};
    if (check.Open(path.c_str(), "rb") != 0 || check.Read(word, sizeof word, 1) != 1) return false;
    ByteReader reader(word, sizeof word);
    // The size must exceed the four bytes of the kind word, so a file holding that word and no
    // record fails.
    return reader.U32() == THING_TYPE_PLAYER_CHARACTER && platform::FileSize(path) > static_cast<int64_t>(sizeof word);
}

}  // namespace

std::vector<std::string> ListRosterFiles() {
    std::vector<std::string> names = platform::ListFiles(ROSTER_FOLDER, ROSTER_PATTERN);
    // Applies the same test as loading and deleting, so a listed name is one they accept.
    std::erase_if(names, [](const std::string& name) { return !IsRosterFileName(name); });
    return names;
}

std::string RosterFileName(uint32_t number) {
    char name[32];
    // The longest result is 3 + 10 + 3 = 16 characters plus the terminator, well within 32. Zero
    // padding makes byte order match numeric order: 7 becomes "tq_0000000007.pc".
    std::snprintf(name, sizeof name, "tq_%010u.pc", number);
    return name;
}

CPlayerCharacter* LoadRosterCharacter(const std::string& fileName, CWorld& world) {
    if (!IsRosterFileName(fileName)) return nullptr;
    cFileHandle file;
    if (file.Open(RosterPath(fileName).c_str(), "rb") != 0) {
        DebugLog("Can't open savefile.\n");
        return nullptr;
    }
    std::unique_ptr<CPlayerCharacter> character = ReadCharacterFile(file, world);
    if (!character) return nullptr;
    // The items are taken out while the character is still owned here. If the registry then
    // refuses the character, they are freed along with this vector.
    std::vector<std::unique_ptr<CEquipment>> items = character->TakeLoadedItemsWithModels();
    CPlayerCharacter* added = character.get();
    cActorList& registry = world.GetActorList();
    if (!registry.Add(std::move(character))) return nullptr;
    // Items go into the registry before the loop below, which equips them by id rather than by
    // pointer.
    for (std::unique_ptr<CEquipment>& item : items) registry.Add(std::move(item));
    for (sInventory* entry = added->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr) continue;
        if (entry->equipped != 0) {
            // The saved flag is cleared first, so that SwapEquipment puts the item on as if it
            // were not yet worn. If that is refused, the item stays unworn and goes to its saved
            // inventory page instead of being lost.
            entry->equipped = 0;
            if (!added->SwapEquipment(static_cast<int32_t>(entry->item->id), entry->slotMask, false, false)) {
                added->GetInventoryPages().AddItemToPage(entry, entry->page);
            }
        }
        entry->item->SetOwnerId(static_cast<int32_t>(added->id));
        entry->item->lightingMode = LIGHTING_LIT;
    }
    return added;
}

bool DeleteRosterFile(const std::string& fileName) {
    const std::string path = RosterPath(fileName);
    // The name is tested first, so a malformed one never reaches the file system.
    if (!IsRosterFileName(fileName) || !platform::PathExists(path)) {
        DebugLog("CRoster::HandleMessages : (WARNING) : roster file %s is gone; nothing deleted.\n", fileName.c_str());
        return false;
    }
    platform::MakeWritable(path);
    if (!platform::RemoveFile(path)) {
        DebugLog("CRoster::HandleMessages : (ERROR) : can't delete roster file %s.\n", fileName.c_str());
        return false;
    }
    return true;
}

// Every failure after the folder check removes the partial file before returning an empty name.
std::string SaveNewRosterCharacter(CPlayerCharacter& character, uint32_t number) {
    if (!platform::IsDirectory(ROSTER_FOLDER) && !platform::MakeDirectory(ROSTER_FOLDER)) {
        DebugLog("CCharacterCreationInterface : (ERROR) : can't make the roster folder.\n");
        return {};
    }
    const std::string partial = RosterPath(RosterFileName(number) + ".part");
    if (!WriteCharacterFile(character, partial)) {
        DebugLog("CCharacterCreationInterface : (ERROR) : the character could not be written.\n");
        platform::RemoveFile(partial);
        return {};
    }
    for (uint32_t attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        // Counts down from the wanted number: 12 tries 12, 11, 10 and so on, for at most 64 names.
        // The subtraction is unsigned, so below 0 it continues at 4294967295.
        const std::string name = RosterFileName(number - attempt);
        // The rename itself refuses a taken name, so there is no gap between checking and renaming
        // in which another program could claim it.
        if (platform::RenameFileNoReplace(partial, RosterPath(name))) return name;
    }
    DebugLog("CCharacterCreationInterface : (ERROR) : no free roster file name near %u.\n", number);
    platform::RemoveFile(partial);
    return {};
}

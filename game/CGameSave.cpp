// Writing a saved game: the file's name, its sections in order and the
// companion object-state file.
#include <cstring>
#include <string>

#include "conversation/ConversationSaveState.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/LevelInfo.h"
#include "core/NamedCharacterRecord.h"
#include "core/NetworkRole.h"
#include "core/SaveGameRecords.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/DungeonCampaign.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameFlagRecords.h"
#include "platform/fs/FileSystem.h"
#include "platform/time/CalendarTime.h"
#include "rules/CMonster.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/cItem.h"
#include "net/session/RosterCopies.h"
#include "net/session/cNetworkObject.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CLevel.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/sRandomDungeonState.h"

namespace {

bool WriteBytes(cFileHandle& file, const ByteWriter& bytes) {
    return bytes.Size() == 0 || file.Write(bytes.Data().data(), bytes.Size(), 1) == 1;
}

// Removes a file, made writable first; a missing file is no failure.
void DeleteSaveFile(const std::string& path) {
    if (path.empty() || !platform::PathExists(path)) return;
    platform::MakeWritable(path);
    if (!platform::RemoveFile(path)) DebugLog("CGame::SaveFile : (WARNING) : could not delete \"%s\".\n", path.c_str());
}

// The file name of the first save of the folder whose header carries the
// name, empty when none does.
std::string FindSaveNamed(const char* folder, const std::string& name) {
    for (const sSaveListEntry& entry : ListSaves(folder)) {
        if (entry.saveName == name) return entry.fileName;
    }
    return {};
}

// Whether the thing is written into the things section: what has a saved
// form of its own (characters, monsters, piles, interactive items), never
// scenery or the equipment objects that their holders' records carry.
bool HasSavedForm(cRenderedThing& thing) {
    if (thing.thingType == THING_TYPE_SCENERY || thing.thingType == THING_TYPE_EQUIPMENT) return false;
    return dynamic_cast<CPlayerCharacter*>(&thing) != nullptr || dynamic_cast<CMonster*>(&thing) != nullptr ||
           dynamic_cast<CTreasure*>(&thing) != nullptr || dynamic_cast<cItem*>(&thing) != nullptr;
}

// What a save attempt changes of the object-state manager, kept to put back
// when the attempt fails.
struct sStateManagerMark {
    std::string path;
    int32_t created = 0;
    int32_t saveKind = 0;
};

void RestoreStateManager(clOBJECTSTATEMGR& states, const sStateManagerMark& mark) {
    states.Clear();
    const std::string suffix = save_layout::STATE_SUFFIX;
    if (mark.path.size() > suffix.size()) states.MakeStatePath(mark.path.substr(0, mark.path.size() - suffix.size()));
    states.SetCreated(mark.created);
    states.SetSaveKind(mark.saveKind);
}

// The roster copies of the characters that have roster files, are played
// here and were not made from other creatures. They are written once the
// save is complete, so that a save that fails changes no roster file.
void RefreshRosterCopies(CWorld& world, bool network) {
    for (cRenderedThing* thing = world.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        auto* character = dynamic_cast<CPlayerCharacter*>(thing);
        if (character == nullptr || character->fromNonPlayer != 0 || character->rosterBacked == 0 ||
            character->localControl == 0) {
            continue;
        }
        RefreshSavedRosterCopy(*character, network);
    }
}

}  // namespace

bool CGame::SaveFile(const char* name, CWorld* world, const char* replaced, uint8_t autoSave) {
    CSystem* system = GetSystem();
    if (system != nullptr && system->markerPartitionManager) system->markerPartitionManager->StoreObjectStates();
    sGameState* state = GetGameState();
    if (state != nullptr) state->saving = autoSave;
    if (name == nullptr || world == nullptr) return false;
    if (!IsLevelId(world->GetLevelId())) {
        DebugLog("CGame::SaveFile : (ERROR) : no level is loaded; there is no game to save.\n");
        return false;
    }
    const bool network = IsNetworkGame();
    const std::string saveName(name, strnlen(name, save_layout::MAX_NAME_LENGTH));
    const char* folder = SaveFolder(network);
    if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) {
        DebugLog("CGame::SaveFile : (ERROR) : can't make the save folder \"%s\".\n", folder);
        return false;
    }

    clOBJECTSTATEMGR& states = GetObjectStateManager();
    const sStateManagerMark before{states.GetPath(), states.GetCreated(), states.GetSaveKind()};
    const std::string replacedPath = replaced != nullptr && replaced[0] != '\0' ? SavePath(folder, replaced) : "";
    if (!replacedPath.empty()) {
        states.SetCreated(1);
        if (states.GetPath().empty()) states.MakeStatePath(replacedPath);
    }
    const bool consecutiveAutoSaves = states.GetCreated() != 0 && states.GetSaveKind() == 1 && autoSave == 1;

    // The complement of the time orders the saves newest first; a name taken
    // in the same second steps on to the next number.
    auto number = static_cast<uint32_t>(~static_cast<uint32_t>(platform::CalendarSeconds()));
    std::string path = SavePath(folder, SaveFileName(number));
    while (platform::PathExists(path) || platform::PathExists(StatePathOf(path)) ||
           platform::PathExists(path + save_layout::PARTIAL_SUFFIX)) {
        --number;
        path = SavePath(folder, SaveFileName(number));
    }
    const std::string older =
        states.GetCreated() != 0 && autoSave == 1 ? std::string() : FindSaveNamed(folder, saveName);

    // The companion: a copy of the game's current state file (a fresh one
    // when there is none, or it cannot be read), the level's slot written
    // into it.
    const std::string sourceStates = states.GetPath();
    const int32_t slot = ObjectStateSlotOf(world->GetLevelId(), network, spRandomWorld.get());
    if (sourceStates.empty() || states.CopyStateFile(path) != 0) states.CreateInitFile(path);
    const bool ownStates = states.GetPath() == StatePathOf(path);
    if (ownStates) states.SaveOBjectStates(slot, autoSave);

    const std::string partial = path + save_layout::PARTIAL_SUFFIX;
    bool written = false;
    {
        cFileHandle file;
        if (file.Open(partial.c_str(), "wb") == 0) {
            int32_t thingRecords = 0;
            written = WriteSaveSections(file, *world, autoSave, thingRecords);
            if (written) {
                sSaveHeader header;
                header.name = saveName;
                header.thingCount = thingRecords;
                uint8_t bytes[save_layout::HEADER_SIZE];
                EncodeSaveHeader(header, bytes);
                written = file.Seek(0, 0) == 0 && file.Write(bytes, sizeof bytes, 1) == 1;
            }
            written = file.Close() == 0 && written;
        } else {
            DebugLog("CGame::SaveFile : (ERROR) : can't open \"%s\" for writing.\n", partial.c_str());
        }
    }
    if (written && !platform::RenameFileNoReplace(partial, path)) {
        DebugLog("CGame::SaveFile : (ERROR) : can't rename \"%s\" to \"%s\".\n", partial.c_str(), path.c_str());
        written = false;
    }
    if (!written) {
        DeleteSaveFile(partial);
        if (ownStates) DeleteSaveFile(StatePathOf(path));
        RestoreStateManager(states, before);
        return false;
    }

    // Only a complete save replaces the saves before it.
    if (!replacedPath.empty() && replacedPath != path) {
        DeleteSaveFile(replacedPath);
        DeleteSaveFile(StatePathOf(replacedPath));
    }
    if (!older.empty()) {
        const std::string olderPath = SavePath(folder, older);
        DeleteSaveFile(olderPath);
        DeleteSaveFile(StatePathOf(olderPath));
    }
    if (consecutiveAutoSaves && sourceStates != StatePathOf(path)) DeleteSaveFile(sourceStates);
    lastSaveName_ = SaveFileName(number);
    RefreshRosterCopies(*world, network);
    return true;
}

bool CGame::SaveGame(const char* name) { return SaveFile(name, world_.get(), nullptr, 0); }

bool CGame::WriteSaveSections(cFileHandle& file, CWorld& world, uint8_t autoSave, int32_t& thingRecords) {
    ByteWriter head;
    head.Zeros(save_layout::HEADER_SIZE);
    if (!WriteBytes(file, head) || !world.GetLevel().SaveFile(&file)) return false;
    const sGameState* state = GetGameState();
    const bool network = IsNetworkGame();
    ByteWriter flag;
    flag.U8(network ? 1 : 0);
    if (!WriteBytes(file, flag)) return false;

    if (network) {
        // A network game keeps the session's part (its campaign) instead of
        // the story of a single-player game.
        CSystem* system = GetSystem();
        if (system == nullptr || !system->networkObject || !system->networkObject->SaveFile(&file)) {
            DebugLog("CGame::SaveFile : (ERROR) : can't write the session's part.\n");
            return false;
        }
    } else if (!WriteSinglePlayerSections(file)) {
        return false;
    }
    ByteWriter clockAndOptions;
    clockAndOptions.F32(world.clock);
    clockAndOptions.U8(state != nullptr ? state->runMode : 0);
    clockAndOptions.U8(state != nullptr ? state->indicators : 0);
    clockAndOptions.U8(state != nullptr ? state->moveAndAct : 0);
    clockAndOptions.U8(state != nullptr ? state->showRolls : 0);
    if (!WriteBytes(file, clockAndOptions) || !SaveGameFlags(&file)) return false;

    CMarkerManager* markers = world.GetMarkerManager();
    if (!automap_ || !automap_->SaveFile(&file)) return false;
    if (markers == nullptr || !markers->SaveFile(&file)) return false;
    if (!WriteThings(file, world, thingRecords)) return false;
    if (!world.GetActorList().SaveFile(&file, autoSave != 0)) return false;
    if (!world.GetMarkerStateStorage().SaveFile(&file)) return false;
    if (!gameMaster_ || !gameMaster_->SaveFile(&file)) return false;
    return world.GetGroup().SaveFile(&file);
}

bool CGame::WriteSinglePlayerSections(cFileHandle& file) {
    int32_t failures = 0;
    for (int32_t slot = 0; slot < save_layout::CONVERSATION_SLOTS; ++slot) {
        failures += Save_Conversation_State(slot, &file);
    }
    if (failures != 0) return false;
    ByteWriter single;
    const uint16_t* variables = GetDialogueVariables();
    for (int32_t n = 0; n < save_layout::DIALOGUE_VARIABLES; ++n) single.U16(variables[n]);
    for (const NamedCharacterRecord& record : namedCharacters_) {
        uint8_t bytes[save_layout::NAMED_RECORD_SIZE];
        EncodeNamedCharacter(record, bytes);
        single.Bytes(bytes, sizeof bytes);
    }
    return WriteBytes(file, single);
}

bool CGame::WriteThings(cFileHandle& file, CWorld& world, int32_t& thingRecords) {
    thingRecords = 0;
    for (cRenderedThing* thing = world.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (!HasSavedForm(*thing)) continue;
        const long before = file.Tell();
        if (!thing->SaveFile(&file)) return false;
        if (file.Tell() != before) ++thingRecords;
    }
    return true;
}

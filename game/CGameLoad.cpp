// Reading a saved game back into the running game, with the layouts of the
// older versions. A save is outside input (a network client loads what the
// server sent): every count and size is bounded by the bytes the file has
// left before it sizes anything.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "conversation/ConversationSaveState.h"
#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/LevelInfo.h"
#include "core/NamedCharacterRecord.h"
#include "core/NetworkRole.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/DungeonCampaign.h"
#include "game/LevelArrival.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameFlagRecords.h"
#include "net/session/FindInFiles.h"
#include "net/session/cNetworkObject.h"
#include "platform/fs/FileSystem.h"
#include "rules/CConsumerItem.h"
#include "rules/CContainerItem.h"
#include "rules/CEffectGeneratorItem.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CMonster.h"
#include "rules/CObstructionItem.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTransporterItem.h"
#include "rules/CTreasure.h"
#include "rules/cItem.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/sRandomDungeonState.h"

namespace {

// The name the level change gives its automatic saves.
constexpr int STRING_AUTO_SAVE_NAME = 898;
constexpr int NAME_TEXT_SIZE = 256;
// The name length and path size of the search for roster copies.
constexpr size_t ROSTER_NAME_LENGTH = 32;
constexpr size_t ROSTER_PATH_SIZE = 512;
// Interactive kinds of the saved items.
enum InteractiveKind : int32_t {
    // The kind word is read straight from the save, so these numbers belong to the file format.
    // Renumbering one would turn the items of existing saves into another class, whose LoadFile
    // would then read the wrong bytes.
    KIND_ITEM = 0,
    KIND_OBSTRUCTION = 1,
    KIND_CONSUMER = 2,
    KIND_CONTAINER = 3,
    KIND_EFFECT_GENERATOR = 4,
    KIND_TRANSPORTER = 5,
};

// Signed on purpose: when the size could not be found fileSize is 0, the result drops below zero
// once bytes have been read, and a bound built on it refuses a positive count.
long BytesLeft(const cFileHandle& file, long fileSize) { return fileSize - file.Tell(); }

// Reads exactly four bytes as one element, so a file that ends inside the word counts as a
// failure. The value is written only on success; on false the caller's variable keeps what it had.
bool ReadWord(cFileHandle& file, int32_t& value) {
    uint8_t bytes[4];
    if (file.Read(bytes, sizeof bytes, 1) != 1) return false;
    ByteReader reader(bytes, sizeof bytes);
    value = reader.I32();
    return true;
}

// The kind comes unchecked from the file, so a number outside the enumeration gives null and the
// caller has to test for it before loading the item.
std::unique_ptr<cItem> MakeInteractiveItem(int32_t kind) {
    switch (kind) {
        case KIND_ITEM: return std::make_unique<cItem>();
        case KIND_OBSTRUCTION: return std::make_unique<CObstructionItem>();
        case KIND_CONSUMER: return std::make_unique<CConsumerItem>();
        case KIND_CONTAINER: return std::make_unique<CContainerItem>();
        case KIND_EFFECT_GENERATOR: return std::make_unique<CEffectGeneratorItem>();
        case KIND_TRANSPORTER: return std::make_unique<CTransporterItem>();
        default: return nullptr;
    }
}

// The load of the things section: the registry being filled. Every saved
// thing is made again, however far from the party it stands: the markers
// that made it are loaded as fired and would not make it again, and in a
// network game another player's members may stand by it.
struct sThingRebuild {
    // A reference to the world's current list, so the rebuild may only be set up after
    // ReplaceActorList has run, and the list must not be replaced again while things are being
    // read.
    cActorList& registry;
    int32_t levelId = 0;

    // Enters the holder's loaded items that have a model into the registry,
    // hidden: they lie in its pack (or its pile), and only what it equips
    // again is shown.
    void EnterItems(std::vector<std::unique_ptr<CEquipment>> items) {
        // The vector is taken by value and each item is moved on, so the registry owns the items
        // from here. The holder's entries are still used to reach them afterwards, when they are
        // equipped and given their owner.
        for (std::unique_ptr<CEquipment>& item : items) {
            item->visible = 0;
            registry.Add(std::move(item));
        }
    }
};

// Every item of the holder's inventory gets the holder as its owner.
void OwnInventory(CBrelActor& holder) {
    // The callers run this after the holder and its items have entered the registry and the
    // equipping is done. Entries without an item are passed over.
    for (sInventory* entry = holder.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr) entry->item->SetOwnerId(static_cast<int32_t>(holder.id));
    }
}

// The entries marked equipped, their marks cleared: the holder equips them
// again.
std::vector<sInventory*> TakeEquippedEntries(CBrelActor& holder) {
    // The entries are gathered first and equipped by the caller afterwards, so the equip calls
    // don't run in the middle of a walk over the list they may change. The pointers stay owned by
    // the holder's list.
    std::vector<sInventory*> equipped;
    for (sInventory* entry = holder.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        // An entry marked equipped but without an item is skipped before its mark is cleared:
        // callers use entry->item without a test, so a null must not get into the result.
        if (entry->equipped == 0 || entry->item == nullptr) continue;
        entry->equipped = 0;
        equipped.push_back(entry);
    }
    return equipped;
}

// On a joining machine a character is the copy of a roster character of
// this machine when its copy lies in "./roster/mp" (and is written back
// there when the game is saved).
void MarkRosterCopy(CPlayerCharacter& character) {
    // The path starts as zeros and its first character is the only sign of a find, so a search
    // that writes nothing counts as no roster copy. Both flags are then written either way, which
    // also clears marks that came with the saved character.
    std::array<char, ROSTER_PATH_SIZE> path{};
    FindInFiles(character.GetKindName(), ROSTER_NAME_LENGTH, path.data(), path.size(), false);
    const uint8_t found = path[0] != '\0' ? 1 : 0;
    character.rosterBacked = found;
    character.receivedCopy = found;
}

}  // namespace

// Checks what can be checked cheaply (file, header, version, kind of game) before anything of the
// running game is cleared. From the game master's Clear on, a false return can leave the world
// partly replaced, so the caller can't simply go on playing as before.
bool CGame::LoadFile(uint32_t number, CWorld* world) {
    if (world == nullptr) return false;
    const bool network = IsNetworkGame();
    const std::string path = SavePath(SaveFolder(network), SaveFileName(number));
    // The list holds the name and file offset of each part, entered just before that part is read.
    // After a failed load it therefore shows how far the reading got.
    loadSections_.clear();
    cFileHandle file;
    if (file.Open(path.c_str(), "rb") != 0) {
        DebugLog("Can't open savefile.\n");
        return false;
    }
    // A failed size query gives a negative number, which is turned into 0 so that the later bound
    // on the thing count refuses records instead of trusting a wrong size.
    const int64_t size = platform::FileSize(path);
    const long fileSize = size < 0 ? 0 : static_cast<long>(size);
    uint8_t headerBytes[save_layout::HEADER_SIZE];
    if (file.Read(headerBytes, sizeof headerBytes, 1) != 1) {
        DebugLog("CGame::LoadFile : Can't read file header.");
        return false;
    }
    const sSaveHeader header = DecodeSaveHeader(headerBytes);
    loadSections_.push_back({"header", 0});
    if (header.version < save_layout::OLDEST_VERSION) {
        DebugLog("CGame::LoadFile : Invalid file header version number.\n");
        return false;
    }
    int32_t levelId = 0;
    // The level id has two possible places. From FIRST_LEVEL_AT_HEAD_VERSION on it follows the
    // header; in older saves levelId stays 0 here and ReadSaveSections reads it after the game
    // flags.
    if (header.version >= save_layout::FIRST_LEVEL_AT_HEAD_VERSION) loadSections_.push_back({"level id", file.Tell()});
    if (header.version >= save_layout::FIRST_LEVEL_AT_HEAD_VERSION && !ReadWord(file, levelId)) {
        DebugLog("CGame::LoadFile : Can't read levelID record");
        return false;
    }
    uint8_t multiplayer = 0;
    loadSections_.push_back({"multiplayer flag", file.Tell()});
    if (file.Read(&multiplayer, 1, 1) != 1) {
        DebugLog("CGame::LoadFile : Can't read multiplayer flag.\n");
        return false;
    }
    // This must be settled before the sections are read: the kind of game decides whether a
    // session part or the dialogue parts come next, and a save of the other kind would be read
    // with the wrong layout.
    if ((multiplayer != 0) != network) {
        DebugLog("CGame::LoadFile : Attempting to load invalid savegame type: ");
        DebugLog(multiplayer != 0 ? "Multiplayer Save Game in a Single Player Game!\n"
                                  : "Single Player Save Game in a Multiplayer Game!\n");
        return false;
    }
    if (gameMaster_ && gameMaster_->ready != 0) gameMaster_->Clear();
    if (!ReadSaveSections(file, fileSize, header, levelId, *world, path)) return false;
    // Closed before the removal below, since Windows does not normally let a file be deleted while
    // it is open.
    file.Close();
    CSystem* system = GetSystem();
    // Only a client drops its copy, and only after a full load; a failed load has already returned
    // and leaves the file on disk. A host and a single player keep theirs.
    if (network && system != nullptr && system->IsClient()) platform::RemoveFile(path);
    if (loadingScreen_) loadingScreen_->AdvanceProgress(1.0f);
    return true;
}

// The order of the reads is the layout of the file, and nothing here seeks, so a section that
// reads too much or too little shifts all that follow. The level has to be loaded in between,
// because the automap, markers, things and game master data that come after it are laid onto that
// level.
bool CGame::ReadSaveSections(cFileHandle& file, long fileSize, const sSaveHeader& header, int32_t levelId,
                             CWorld& world, const std::string& path) {
    const uint32_t version = header.version;
    sGameState* state = GetGameState();
    const bool network = IsNetworkGame();
    const auto mark = [&](const char* name) { loadSections_.push_back({name, file.Tell()}); };
    if (network) {
        mark("session");
        if (!ReadSessionSection(file)) return false;
    } else if (!ReadSinglePlayerSections(file, version)) {
        return false;
    }

    uint8_t clockBytes[4];
    mark("world clock");
    if (file.Read(clockBytes, sizeof clockBytes, 1) != 1) {
        DebugLog("CGame::LoadFile : (ERROR) : Can't read the world clock.\n");
        return false;
    }
    ByteReader clockReader(clockBytes, sizeof clockBytes);
    const float clock = clockReader.F32();
    // Written as a test for the good range so that a NaN, which fails both comparisons, also falls
    // back to noon. 23.5 is kept, while 24.0 and -1.0 both become 12.0.
    world.clock = clock >= 0.0f && clock < 24.0f ? clock : 12.0f;
    if (version >= save_layout::FIRST_OPTIONS_VERSION) {
        uint8_t options[save_layout::OPTION_BYTES];
        mark("options");
        if (file.Read(options, sizeof options, 1) != 1) {
            DebugLog("CGame::LoadFile : (ERROR) : Can't read the option bytes.\n");
            return false;
        }
        // Any nonzero byte counts as on, so a stored 7 becomes 1. Saves older than
        // FIRST_OPTIONS_VERSION have no such bytes and leave the current options as they are.
        state->runMode = options[0] != 0 ? 1 : 0;
        state->indicators = options[1] != 0 ? 1 : 0;
        state->moveAndAct = options[2] != 0 ? 1 : 0;
        state->showRolls = options[3] != 0 ? 1 : 0;
    }

    mark("game flags");
    if (!LoadGameFlags(&file)) return false;
    if (version < save_layout::FIRST_LEVEL_AT_HEAD_VERSION) mark("level id");
    // The older place of the level id. It overwrites the 0 that LoadFile passed in.
    if (version < save_layout::FIRST_LEVEL_AT_HEAD_VERSION && !ReadWord(file, levelId)) {
        DebugLog("CGame::LoadFile : Can't read levelID record");
        return false;
    }
    // Stands after both places where the id can come from, so one check covers every version, and
    // before the id is used for the difficulty bonus and the level load.
    if (!IsLevelId(levelId)) {
        DebugLog("CGame::LoadFile : (ERROR) : level id %d is outside the level table.\n", levelId);
        return false;
    }
    // Adds to the difficulty already in the state instead of setting it: a level difficulty of 3
    // and a bonus of 2 give 5. Running this twice on the same state would count the bonus twice.
    if (network) state->levelDifficulty += MultiplayerMapDifficultyBonus(levelId);
    if (!LoadLevelWithMaps(world, automap_.get(), levelId, 0)) {
        DebugLog("CGame::LoadFile : world->LoadLevel failed\n");
        return false;
    }

    clOBJECTSTATEMGR& states = GetObjectStateManager();
    // The object states lie in a file of their own beside the save. Its absence is logged but does
    // not end the load.
    if (!platform::PathExists(StatePathOf(path))) {
        DebugLog("CGame::LoadFile : .sta file does not exist.\nObject state information not loaded.\nObject states "
                 "will possibily load as default.\n");
    } else {
        // LoadLevelStates is given only a slot, so the path has to be set first.
        states.MakeStatePath(path);
        states.LoadLevelStates(ObjectStateSlotOf(levelId, network, spRandomWorld.get()));
        char autoName[NAME_TEXT_SIZE] = {};
        GetString(STRING_AUTO_SAVE_NAME, autoName, NAME_TEXT_SIZE);
        // An automatic save is known only by its name, compared with the text the string table
        // gives now. If that text differs from the one used when saving, the save is treated as an
        // ordinary one.
        states.SetSaveKind(header.name == autoName ? 1 : 0);
    }

    mark("automap");
    if (!automap_ || !automap_->LoadFile(&file, static_cast<int32_t>(version))) {
        DebugLog("CGame::LoadFile : Can't load mapping mode interface\n");
        return false;
    }
    CMarkerManager* markers = world.GetMarkerManager();
    mark("marker states");
    if (markers == nullptr || !markers->LoadFile(&file)) {
        DebugLog("CGame::LoadFile : Can't load marker map\n");
        return false;
    }
    // Has to come before ReadThings, which takes a reference to the list and fills it from the
    // records. Without it the saved things would join whatever actors the list already holds.
    world.ReplaceActorList();
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // overflowing. If the smallest record took 30 bytes and 100 were left, the quotient would be 3
    // and a count of 4 would be refused. The negative test comes first because a negative count
    // would pass the comparison.
    if (header.thingCount < 0 ||
        static_cast<long>(header.thingCount) > BytesLeft(file, fileSize) / static_cast<long>(save_layout::MIN_THING_RECORD)) {
        DebugLog("CGame::LoadFile : (ERROR) : %d thing records cannot fit the file.\n", header.thingCount);
        return false;
    }
    mark("things");
    if (!ReadThings(file, header.thingCount, version, world, network)) return false;
    mark("thing registry");
    // Reads the registry's own data into the list that ReadThings has just filled, so the two
    // can't change places.
    if (!world.GetActorList().LoadFile(&file, static_cast<int32_t>(version))) return false;
    mark("stored marker data");
    if (!world.GetMarkerStateStorage().LoadFile(&file, static_cast<int32_t>(version))) {
        DebugLog("Failed to load persistent marker data.\n");
        return false;
    }
    // The game master is set up for the world once its things are in place, and only then reads
    // its own saved part over that fresh state.
    if (!gameMaster_ || !gameMaster_->InitLevel(&world)) return false;
    mark("game master");
    if (!gameMaster_->LoadFile(&file, static_cast<int32_t>(version))) return false;
    // Older versions read into the group the world already has. The replacement must come before
    // GetGroup below, so that the saved groups go into the new one.
    if (version >= save_layout::FIRST_NEW_GROUPS_VERSION) world.ReplaceGroup();
    mark("groups");
    return world.GetGroup().LoadFile(&file, static_cast<int32_t>(version));
}

bool CGame::ReadSinglePlayerSections(cFileHandle& file, uint32_t version) {
    // The dialogues come first because the conversation states read next refer to them; they are
    // loaded only while the flag says they still have to be.
    if (dialoguesNeedLoading_ != 0 && !LoadDialogues()) {
        DebugLog("Failed to load dialogs.\n");
        return false;
    }
    const auto mark = [&](const char* name) { loadSections_.push_back({name, file.Tell()}); };
    mark("conversation states");
    for (int32_t slot = 0; slot < save_layout::CONVERSATION_SLOTS; ++slot) {
        // Unlike the LoadFile calls, this one reports failure with a nonzero result.
        if (Load_Conversation_State(slot, &file) != 0) return false;
    }
    mark("dialogue variables");
    // The variables and the named characters are read as one block, so the second offset is worked
    // out instead of asked from the file. Each variable takes 2 bytes: with a block at 1000 and 50
    // variables, the characters would begin at 1100.
    loadSections_.push_back({"named characters", file.Tell() + save_layout::DIALOGUE_VARIABLES * 2});
    // The number of records depends on the version, and the size of the block follows from it. A
    // wrong number here would misplace the world clock and everything after it.
    const int named = save_layout::NamedRecordsForVersion(version);
    const size_t singleSize =
        save_layout::DIALOGUE_VARIABLES * 2 + static_cast<size_t>(named) * save_layout::NAMED_RECORD_SIZE;
    std::vector<uint8_t> single(singleSize);
    if (file.Read(single.data(), single.size(), 1) != 1) {
        DebugLog("CGame::LoadFile : (ERROR) : Can't read the dialogue variables and named characters.\n");
        return false;
    }
    ByteReader singleReader(single.data(), single.size());
    uint16_t* variables = GetDialogueVariables();
    // Goes straight into the live table, before the named characters are checked, so a refused
    // character leaves the variables already replaced.
    for (int32_t n = 0; n < save_layout::DIALOGUE_VARIABLES; ++n) variables[n] = singleReader.U16();
    for (int n = 0; n < named; ++n) {
        // This is only a view of the bytes ahead and does not move the reader; the Skip below does
        // that. Without it every turn would decode the same record.
        const auto bytes = singleReader.Rest().first<save_layout::NAMED_RECORD_SIZE>();
        NamedCharacterRecord record;
        DecodeNamedCharacter(bytes, record);
        singleReader.Skip(save_layout::NAMED_RECORD_SIZE);
        // The trade window and the game master price goods by the factors.
        if (!IsMerchantFactor(record.merchantBuyFactor) || !IsMerchantFactor(record.merchantSellFactor)) {
            DebugLog("CGame::LoadFile : (ERROR) : named character %d has the merchant factors %g and %g.\n", n,
                     static_cast<double>(record.merchantBuyFactor), static_cast<double>(record.merchantSellFactor));
            return false;
        }
        // Stored one by one after the check, so the records before a refused one stay in the
        // table. Entries past the number this version holds are not touched here.
        namedCharacters_[static_cast<size_t>(n)] = record;
    }

    return true;
}

bool CGame::ReadSessionSection(cFileHandle& file) {
    // Runs before the session is looked at, so the merchant is reset even when the load then
    // fails.
    ResetNetworkMerchant();
    CSystem* system = GetSystem();
    if (system == nullptr || !system->networkObject) {
        DebugLog("CGame::LoadFile : (ERROR) : a network game's save needs the session, which is gone.\n");
        return false;
    }
    if (!system->networkObject->LoadFile(&file)) {
        DebugLog("CGame::LoadFile : (ERROR) : Can't load the session's part.\n");
        return false;
    }
    return true;
}

// Each record begins with a word for its type and carries no length that could be used to skip it,
// so an unknown type or a failed record ends the whole load. For holders the order is fixed: load,
// take the items out, register the holder, register the items, equip, then set the owner.
bool CGame::ReadThings(cFileHandle& file, int32_t count, uint32_t version, CWorld& world, bool network) {
    const auto v = static_cast<int32_t>(version);
    const CSystem* system = GetSystem();
    const bool client = network && system != nullptr && system->IsClient();
    sThingRebuild rebuild{world.GetActorList(), world.GetLevelId()};
    for (int32_t n = 0; n < count; ++n) {
        int32_t rendType = 0;
        if (!ReadWord(file, rendType)) {
            DebugLog("CGame::LoadFile : Can't read rendType record\n");
            return false;
        }
        if (rendType == THING_TYPE_PLAYER_CHARACTER) {
            auto character = std::make_unique<CPlayerCharacter>();
            if (!character->LoadFile(&file, &world, v)) {
                DebugLog("CGame::LoadFile : Unable to load PC.");
                return false;
            }
            // The raw pointer is taken before the unique_ptr is moved into the registry, which
            // owns the character from then on.
            CPlayerCharacter* pc = character.get();
            if (client && pc->fromNonPlayer == 0) MarkRosterCopy(*pc);
            std::vector<std::unique_ptr<CEquipment>> items = pc->TakeLoadedItemsWithModels();
            if (!rebuild.registry.Add(std::move(character))) return false;
            const int32_t recorded = pc->GetRecordedLevel();
            // A recorded level of -1 fits any level. A character recorded on level 12 while level
            // 7 is loaded, or one with 0 hit points, still enters the registry but does not count
            // as present.
            const bool present = pc->GetHitPoints() >= 1 && (recorded == -1 || recorded == rebuild.levelId);
            rebuild.EnterItems(std::move(items));
            // Equipping names the item by its id, so it waits until EnterItems has put the items
            // into the registry.
            for (sInventory* entry : TakeEquippedEntries(*pc)) {
                if (!pc->SwapEquipment(static_cast<int32_t>(entry->item->id), entry->slotMask, true, false)) {
                    // A refused swap would leave the entry neither worn nor in the pack, its
                    // equipped mark being cleared already, so it goes back to the inventory page
                    // it was saved with.
                    pc->GetInventoryPages().AddItemToPage(entry, entry->page);
                }
                // Equipping shows an item, so what an absent character wears is hidden again
                // afterwards.
                if (!present) entry->item->visible = 0;
            }
            OwnInventory(*pc);
        } else if (rendType == THING_TYPE_CREATURE || rendType == THING_TYPE_MONSTER) {
            auto monster = std::make_unique<CMonster>();
            if (!monster->LoadFile(&file, &world, v)) {
                DebugLog("CGame::LoadFile : Unable to load monster.");
                return false;
            }
            CMonster* kept = monster.get();
            std::vector<std::unique_ptr<CEquipment>> items = kept->TakeLoadedItemsWithModels();
            if (!rebuild.registry.Add(std::move(monster))) return false;
            rebuild.EnterItems(std::move(items));
            for (sInventory* entry : TakeEquippedEntries(*kept)) {
                kept->EquipItem(static_cast<int32_t>(entry->item->id), entry->slotMask);
                // The item follows its monster, so the gear of a hidden monster does not appear on
                // its own.
                entry->item->visible = kept->visible;
            }
            OwnInventory(*kept);
        } else if (rendType == THING_TYPE_TREASURE) {
            auto pile = std::make_unique<CTreasure>();
            if (!pile->LoadFile(&file, &world, v)) {
                DebugLog("CGame::LoadFile : Unable to load treasure.");
                return false;
            }
            CTreasure* kept = pile.get();
            std::vector<std::unique_ptr<CEquipment>> items = kept->TakeLoadedItemsWithModels();
            if (!rebuild.registry.Add(std::move(pile))) return false;
            rebuild.EnterItems(std::move(items));
            // A pile keeps its entries in items, not in an inventory, so OwnInventory does not fit
            // and the owner is set here. Nothing in a pile is equipped.
            for (sInventory* entry = kept->items.get(); entry != nullptr; entry = entry->next.get()) {
                if (entry->item != nullptr) entry->item->SetOwnerId(static_cast<int32_t>(kept->id));
            }
        } else if (rendType == THING_TYPE_INTERACTIVE_ITEM) {
            int32_t kind = 0;
            if (!ReadWord(file, kind)) {
                DebugLog("CGame::LoadFile : Can't read interactType record\n");
                return false;
            }
            // The kind word follows the type word and must be read before the item exists, because
            // it picks the class whose LoadFile reads the rest.
            std::unique_ptr<cItem> item = MakeInteractiveItem(kind);
            if (!item) {
                DebugLog("WARNING: invalid interactive item type in marker.\n");
                return false;
            }
            if (!item->LoadFile(&file, &world, v)) {
                DebugLog("CGame::LoadFile : Unable to load item.");
                return false;
            }
            cItem* kept = item.get();
            std::vector<std::unique_ptr<CEquipment>> items;
            // Only containers hold other items; for the other kinds the vector stays empty and
            // neither EnterItems nor OwnInventory is called.
            if (kind == KIND_CONTAINER) items = kept->TakeLoadedItemsWithModels();
            if (!rebuild.registry.Add(std::move(item))) return false;
            if (kind == KIND_CONTAINER) {
                rebuild.EnterItems(std::move(items));
                OwnInventory(*kept);
            }
        } else {
            DebugLog("CGame::LoadFile : Unrecognizable actor type.");
            return false;
        }
    }
    return true;
}

#pragma once

#include "core/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The seed and regression inputs of the fuzz harnesses in fuzz/, one list per
// harness, built with the format writers. Inputs whose name starts with
// "regression-" once broke their reader; they stay so that every test run
// replays them.
namespace forge {

struct CorpusInput {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct CorpusBuilder {
    const char* harness;  // the harness's name: fuzz/<Name>Fuzz.cpp builds fuzz_<harness>
    std::vector<CorpusInput> (*build)();
};

std::vector<CorpusInput> ActorSaveCorpus();
std::vector<CorpusInput> ActorStateCorpus();
std::vector<CorpusInput> AnmCorpus();
std::vector<CorpusInput> AutomapSectionCorpus();
std::vector<CorpusInput> BmpCorpus();
std::vector<CorpusInput> CatalogueCorpus();
std::vector<CorpusInput> CharacterSaveCorpus();
std::vector<CorpusInput> RosterFileCorpus();
std::vector<CorpusInput> ReceivedCharacterCorpus();
std::vector<CorpusInput> CheatsCorpus();
std::vector<CorpusInput> CnbCorpus();
std::vector<CorpusInput> CnkCorpus();
std::vector<CorpusInput> ConversationCorpus();
std::vector<CorpusInput> ConversationStateCorpus();
std::vector<CorpusInput> DffCorpus();
std::vector<CorpusInput> DialogueDatabaseCorpus();
std::vector<CorpusInput> DialogueNamesCorpus();
std::vector<CorpusInput> GameMasterSaveCorpus();
std::vector<CorpusInput> GameMessagesCorpus();
std::vector<CorpusInput> GameObjectCorpus();
std::vector<CorpusInput> GroupSaveCorpus();
std::vector<CorpusInput> IniCorpus();
std::vector<CorpusInput> InputScriptCorpus();
std::vector<CorpusInput> ItemTableCorpus();
std::vector<CorpusInput> InkCorpus();
std::vector<CorpusInput> ItemRecordsCorpus();
std::vector<CorpusInput> ItemSaveCorpus();
std::vector<CorpusInput> KeyMapCorpus();
std::vector<CorpusInput> KickFileCorpus();
std::vector<CorpusInput> LcmCorpus();
std::vector<CorpusInput> LevelLoadCorpus();
std::vector<CorpusInput> LevelStringsCorpus();
std::vector<CorpusInput> LmmCorpus();
std::vector<CorpusInput> MarkerStatesCorpus();
std::vector<CorpusInput> MczCorpus();
std::vector<CorpusInput> MonsterInfoCorpus();
std::vector<CorpusInput> MonsterSaveCorpus();
std::vector<CorpusInput> MonsterTableCorpus();
std::vector<CorpusInput> MovieStatusCorpus();
std::vector<CorpusInput> FrontEndTextCorpus();
std::vector<CorpusInput> EntryFileCorpus();
std::vector<CorpusInput> NatCorpus();
std::vector<CorpusInput> NetBeaconCorpus();
std::vector<CorpusInput> NetClientCorpus();
std::vector<CorpusInput> NetServerCorpus();
std::vector<CorpusInput> NetReceiveCorpus();
std::vector<CorpusInput> NetJoinersCorpus();
std::vector<CorpusInput> NetPayloadCorpus();
std::vector<CorpusInput> NetSaveCorpus();
std::vector<CorpusInput> NetSessionCorpus();
std::vector<CorpusInput> NetSidesCorpus();
std::vector<CorpusInput> NetStreamCorpus();
std::vector<CorpusInput> OptionsCorpus();
std::vector<CorpusInput> RulesSaveCorpus();
std::vector<CorpusInput> SaveGameCorpus();
std::vector<CorpusInput> NetworkSaveCorpus();
// A player character's thing record of a version-37 save (id 200000001,
// standing at the point of the demo level), for the seeds of the save
// harnesses.
std::vector<uint8_t> SavedCharacterRecord(const Vector3& at = Vector3(100.0f, 100.0f, 0.0f));
std::vector<CorpusInput> ShmConfigCorpus();
std::vector<CorpusInput> RandomMapCorpus();
std::vector<CorpusInput> RandomTileCorpus();
std::vector<CorpusInput> StringTableCorpus();
std::vector<CorpusInput> ThingSaveCorpus();
std::vector<CorpusInput> TreasureSaveCorpus();
std::vector<CorpusInput> UnitTableCorpus();
std::vector<CorpusInput> WaveCorpus();
std::vector<CorpusInput> WmcCorpus();
std::vector<CorpusInput> WmdCorpus();
std::vector<CorpusInput> WsdCorpus();
std::vector<CorpusInput> WsmCorpus();
std::vector<CorpusInput> XmiCorpus();

// Every harness's builder.
std::span<const CorpusBuilder> CorpusBuilders();

// An input holding the text's bytes.
CorpusInput TextInput(std::string name, std::string_view text);
// The bytes with the little-endian 32-bit word at the offset replaced (left
// as they are when the word does not fit).
std::vector<uint8_t> PatchedWord(std::vector<uint8_t> bytes, size_t offset, uint32_t value);

// Writes each input of the harness to <folder>/<harness>/<input name>; false
// when the harness is unknown, it has no inputs or a file cannot be written.
bool WriteCorpus(std::string_view folder, std::string_view harness);

}  // namespace forge

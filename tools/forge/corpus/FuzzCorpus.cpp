/*
 * Maps harness names to the functions that build their inputs and writes the inputs of one chosen
 * harness to disk. WriteCorpus searches the table for the name, runs the builder it finds and
 * passes the results to WriteFile, while CorpusBuilders exposes the same table to callers.
 * TextInput and PatchedWord are helpers for the builders: one wraps text as an input, the other
 * alters a single word of a well-formed file.
 */
#include "tools/forge/corpus/FuzzCorpus.h"

#include "tools/forge/ForgeFile.h"

namespace forge {

namespace {

// The name is both the lookup key and the folder the inputs go to. It must be unique, as
// WriteCorpus returns after the first match.
const CorpusBuilder BUILDERS[] = {
    {"anm", AnmCorpus},         {"bmp", BmpCorpus},       {"cnb", CnbCorpus}, {"cnk", CnkCorpus},
    {"dff", DffCorpus},         {"ini", IniCorpus},       {"ink", InkCorpus}, {"itemrecords", ItemRecordsCorpus},
    {"itemsave", ItemSaveCorpus}, {"inputscript", InputScriptCorpus},
    {"keymap", KeyMapCorpus},   {"mcz", MczCorpus},       {"nat", NatCorpus}, {"netbeacon", NetBeaconCorpus},
    {"netclient", NetClientCorpus}, {"netserver", NetServerCorpus}, {"netstream", NetStreamCorpus},
    {"netreceive", NetReceiveCorpus}, {"netjoiners", NetJoinersCorpus},
    {"netsession", NetSessionCorpus}, {"netsides", NetSidesCorpus}, {"netpayload", NetPayloadCorpus}, {"netsave", NetSaveCorpus},
    {"kickfile", KickFileCorpus},
    {"rulessave", RulesSaveCorpus}, {"shmconfig", ShmConfigCorpus},
    {"strings", StringTableCorpus}, {"unittable", UnitTableCorpus}, {"wave", WaveCorpus},
    {"wsd", WsdCorpus},             {"wsm", WsmCorpus},             {"xmi", XmiCorpus},
    {"lcm", LcmCorpus},             {"lmm", LmmCorpus},             {"wmc", WmcCorpus},
    {"wmd", WmdCorpus},             {"monsinfo", MonsterInfoCorpus},
    {"monsters", MonsterTableCorpus},   {"zev", ItemTableCorpus}, {"thingsave", ThingSaveCorpus},
    {"randomtile", RandomTileCorpus},     {"markerstates", MarkerStatesCorpus},
    {"charactersave", CharacterSaveCorpus}, {"monstersave", MonsterSaveCorpus},
    {"treasuresave", TreasureSaveCorpus},
    {"actorsave", ActorSaveCorpus},       {"groupsave", GroupSaveCorpus},
    {"actorstate", ActorStateCorpus},
    {"gmsave", GameMasterSaveCorpus},
    {"conversation", ConversationCorpus},   {"conversationstate", ConversationStateCorpus},
    {"dialoguedb", DialogueDatabaseCorpus}, {"dialoguenames", DialogueNamesCorpus},
    {"options", OptionsCorpus},           {"cheats", CheatsCorpus},
    {"moviestatus", MovieStatusCorpus},   {"catalogue", CatalogueCorpus},
    {"levelstrings", LevelStringsCorpus}, {"randmap", RandomMapCorpus},
    {"levelload", LevelLoadCorpus},       {"gamemessages", GameMessagesCorpus},
    {"gameobject", GameObjectCorpus},     {"frontendtext", FrontEndTextCorpus},
    {"savegame", SaveGameCorpus},       {"networksave", NetworkSaveCorpus},
    {"automapsection", AutomapSectionCorpus},
    {"rosterfile", RosterFileCorpus},
    {"receivedcharacter", ReceivedCharacterCorpus},
    {"entryfile", EntryFileCorpus},
};

}  // namespace

std::span<const CorpusBuilder> CorpusBuilders() { return BUILDERS; }

CorpusInput TextInput(std::string name, std::string_view text) {
    return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}

// Takes the bytes by value, so the caller's good file stays unchanged and calls can be nested to
// alter several words.
std::vector<uint8_t> PatchedWord(std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
    // The size is tested first because size() - 4 would wrap on a shorter vector. With 10 bytes
    // the last offset accepted is 6.
    if (bytes.size() < 4 || offset > bytes.size() - 4) return bytes;
    for (size_t b = 0; b < 4; ++b) bytes[offset + b] = static_cast<uint8_t>(value >> (8 * b));
    return bytes;
}

bool WriteCorpus(std::string_view folder, std::string_view harness) {
    for (const CorpusBuilder& builder : BUILDERS) {
        if (harness != builder.harness) continue;
        const std::vector<CorpusInput> inputs = builder.build();
        // An empty list is how builders such as LcmCorpus report that their fixture could not be
        // built.
        if (inputs.empty()) return false;
        for (const CorpusInput& input : inputs) {
            const std::string path = std::string(folder) + "/" + builder.harness + "/" + input.name;
            // Stops at the first failure; files already written stay on disk.
            if (!WriteFile(path, input.bytes)) return false;
        }
        return true;
    }
    return false;
}

}  // namespace forge

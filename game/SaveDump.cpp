/*
 * Loads a save through the game's own reader and prints the state that results. DumpSave checks
 * the header, has the game load the file, and then calls the printing helpers, which read the
 * game, its world and the global state; they are of use only after the load. The game state's
 * network flag decides both the folder and whether PrintStory prints the session or the dialogue
 * variables and named characters. DumpSession gives a network save a session object to be read
 * into without any network engine.
 */
#include "game/SaveDump.h"

#include <charconv>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <span>
#include <string>

#include "core/NamedCharacterRecord.h"
#include "core/SaveGameRecords.h"
#include "core/sGameFlag.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/cServerObject.h"
#include "platform/fs/FileSystem.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"
#include "world/CRandomDungeon.h"
#include "world/sRandomDungeonState.h"

namespace {

const char* TypeName(int32_t type) {
    switch (type) {
        case THING_TYPE_PLAYER_CHARACTER: return "character";
        case THING_TYPE_CREATURE: return "creature";
        case THING_TYPE_MONSTER: return "monster";
        case THING_TYPE_EQUIPMENT: return "item";
        case THING_TYPE_TREASURE: return "pile";
        case THING_TYPE_INTERACTIVE_ITEM: return "interactive item";
        default: return "thing";
    }
}

void PrintSections(const CGame& game, long fileSize, std::ostream& out) {
    const std::vector<sSaveSectionMark>& sections = game.GetLoadSections();
    out << "sections:\n";
    for (size_t k = 0; k < sections.size(); ++k) {
        // A section ends where the next begins, and the last at the end of the file: offsets 0 and
        // 100 in a file of 250 bytes give 100 and 150 bytes. The marks must therefore be in file
        // order.
        const long end = k + 1 < sections.size() ? sections[k + 1].offset : fileSize;
        // setw holds for one value, but left and right stay set on the stream, so the numbers need
        // right again after the name.
        out << "  " << std::left << std::setw(28) << sections[k].name << std::right << " at " << std::setw(8)
            << sections[k].offset << ", " << std::setw(8) << end - sections[k].offset << " bytes\n";
    }
}

// The hosting side without an engine: a save's session part is read into
// it, and it sends nothing anywhere.
class DumpSession final : public cServerObject {
public:
    DumpSession() : cServerObject(WITHOUT_ENGINE, GAME_PORT, true) {}

protected:
    // Reports success although there is no engine to run.
    bool TickEngine() override { return true; }
    // False tells the caller that the piece was not handed on; the casts just mark the parameters
    // as unused.
    bool HandToEngine(std::span<const uint32_t> recipients, std::span<const uint8_t> piece) override {
        static_cast<void>(recipients);
        static_cast<void>(piece);
        return false;
    }
};

// The campaign, its site, the session and the state may each be absent. Missing dungeon and level
// numbers print as -1, but missing seeds and difficulties print as 0, which can also be a real
// value.
void PrintSession(std::ostream& out) {
    const sGameState* state = GetGameState();
    const CSystem* system = GetSystem();
    const cNetworkObject* session = system != nullptr ? system->networkObject.get() : nullptr;
    const sRandomDungeonState* campaign = spRandomWorld.get();
    out << "session: campaign seed " << (campaign != nullptr ? static_cast<uint32_t>(campaign->worldSeed) : 0u)
        << ", dungeon " << (campaign != nullptr ? campaign->currentSite : -1);
    const sRandomDungeonSite* site = campaign != nullptr ? campaign->CurrentSite() : nullptr;
    out << ", level " << (site != nullptr ? site->currentLevel : -1) << ", difficulty "
        << (session != nullptr ? session->levelDifficulty : 0) << " (the level's "
        << (state != nullptr ? state->levelDifficulty : 0) << "), encounter seed "
        << (session != nullptr ? session->levelSeed : 0) << "\n";
}

void PrintStory(const CGame& game, std::ostream& out) {
    const sGameState* state = GetGameState();
    out << "game flags:\n";
    for (const sGameFlag* flag = state != nullptr ? state->gameFlags.get() : nullptr; flag != nullptr;
         flag = flag->next.get()) {
        // The identifier can fill all 8 bytes without a closing zero, so its length is bounded by
        // strnlen. The casts print kind and value as numbers, not characters.
        out << "  kind " << static_cast<int>(flag->kind) << " " << std::string(flag->identifier, strnlen(flag->identifier, 8))
            << " = " << static_cast<int>(flag->value) << "\n";
    }
    // A network game's save keeps no conversations of its own.
    if (state != nullptr && state->networkGame != 0) {
        PrintSession(out);
        return;
    }
    out << "dialogue variables set:\n";
    const uint16_t* variables = GetDialogueVariables();
    for (int32_t n = 0; n < save_layout::DIALOGUE_VARIABLES; ++n) {
        if (variables[n] != 0) out << "  " << n << " = " << variables[n] << "\n";
    }
    out << "named characters:\n";
    int n = 0;
    for (const NamedCharacterRecord& record : game.NamedCharacters()) {
        // A dead character is listed even when its name is empty.
        if (record.name[0] != '\0' || record.deadFlag != 0) {
            out << "  " << n << " \"" << record.name << "\" state " << record.state << (record.deadFlag != 0 ? " dead" : "")
                << "\n";
        }
        // Counts skipped records too, so the number printed is the record's place: with just
        // records 0 and 2 filled, the output shows 0 and 2.
        ++n;
    }
}

void PrintThing(cRenderedThing& thing, std::ostream& out) {
    Vector3 at;
    thing.GetPosition(at);
    out << "  " << std::setw(10) << thing.id << " " << TypeName(thing.thingType) << " at (" << std::fixed
        << std::setprecision(1) << at.x << ", " << at.y << ", " << at.z << ")";
    // This cast and the one to CPlayerCharacter are tried separately, so one thing can get both
    // parts on its line.
    if (auto* actor = dynamic_cast<CBrelActor*>(&thing)) {
        out << " hit points " << actor->GetHitPoints() << "/" << actor->GetMaxHitPoints(false);
        int effects = 0;
        // Empty places in gameEffects are not counted.
        for (const auto& effect : actor->gameEffects) effects += effect ? 1 : 0;
        if (effects != 0) out << ", " << effects << " effects";
        for (sInventory* entry = actor->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->item == nullptr) continue;
            out << (entry->equipped != 0 ? ", wears " : ", carries ") << "item " << entry->item->itemIndex;
        }
    }
    if (auto* character = dynamic_cast<CPlayerCharacter*>(&thing)) {
        out << ", gold " << character->gold << ", experience " << character->experience;
    }
    out << "\n";
}

}  // namespace

bool DumpSave(CGame& game, uint32_t number, std::ostream& out, std::ostream& err) {
    CWorld* world = game.GetWorld();
    const sGameState* state = GetGameState();
    // The folder follows the mode the game is in at the time of the call, so a network save needs
    // networkGame set beforehand.
    const std::string path = SavePath(SaveFolder(state != nullptr && state->networkGame != 0), SaveFileName(number));
    sSaveHeader header;
    // Read before the load so that an unreadable file is told apart from one the game refuses, and
    // nothing in the world has changed by then.
    if (!ReadSaveHeaderOf(path, header)) {
        err << "save_dump: " << path << " cannot be read\n";
        return false;
    }
    if (world == nullptr || !game.LoadFile(number, world)) {
        err << "save_dump: the game refuses " << path << " (the reason is in the debug log)\n";
        return false;
    }
    out << "save \"" << header.name << "\" in " << path << ": version " << header.version << ", "
        << header.thingCount << " thing records\n";
    PrintSections(game, static_cast<long>(platform::FileSize(path)), out);
    // The precision stays set on the stream; PrintThing changes it to 1 for positions.
    out << "level " << world->GetLevelId() << ", clock " << std::fixed << std::setprecision(2) << world->clock;
    if (state != nullptr) {
        out << ", run " << int(state->runMode) << ", indicators " << int(state->indicators) << ", move and act "
            << int(state->moveAndAct) << ", rolls shown " << int(state->showRolls);
    }
    out << "\n";
    PrintStory(game, out);
    out << "things:\n";
    for (cRenderedThing* thing = world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        // Scenery and caches are left out, so the lines printed can be fewer than the things in
        // the registry.
        if (thing->thingType == THING_TYPE_SCENERY || thing->thingType == THING_TYPE_CACHE) continue;
        PrintThing(*thing, out);
    }
    out << "party:";
    if (const CGameMaster* master = game.GetGameMaster()) {
        const CParty& party = master->GetParty();
        for (int place = 0; place < CParty::MAX_MEMBERS; ++place) {
            // A member id of -1 marks an empty place.
            if (party.GetMember(place) != -1) out << " " << party.GetMember(place);
        }
    }
    out << ", leader " << world->GetGroup().GetLeaderId() << "\n";
    return true;
}

bool ParseSaveDumpArguments(int argc, const char* const* argv, uint32_t& number, bool& network) {
    const std::span<const char* const> arguments(argv, argc > 0 ? static_cast<size_t>(argc) : 0);
    // The program name counts as an argument: "save_dump --network 12" has three and "save_dump
    // 12" two. Three arguments with another word in the middle leave network false and fail the
    // count below. network is written even when the result is false.
    network = arguments.size() == 3 && std::string_view(arguments[1]) == "--network";
    if (arguments.size() != (network ? 3u : 2u)) return false;
    const std::string_view text = arguments.back();
    if (ParseSaveFileName(text, number)) return true;
    // A plain number must use up the whole text: "12" passes, while "12x", "-1", an empty text and
    // a number too large for 32 bits fail.
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), number);
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

// The caller owns the session. PrintSession looks for it in the system's networkObject, so it has
// to be placed there to be shown.
std::unique_ptr<cNetworkObject> MakeDumpSession() { return std::make_unique<DumpSession>(); }

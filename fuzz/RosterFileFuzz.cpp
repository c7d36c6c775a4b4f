// A roster file as players share them: the kind word, the character's thing
// record, its rules part with its items and the character record, read by
// the roster into a world's registry, and searched by name by the lookups of
// roster copies (the same bytes in "./roster/" and "./roster/mp/").
#include <cstddef>
#include <cstdint>

#include "fuzz/ActorFigure.h"
#include "fuzz/FuzzSupport.h"
#include "net/session/FindInFiles.h"
#include "net/session/RosterCopies.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "screens/frontend/RosterFiles.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr const char* NAME = "tq_0000000001.pc";
// The name of the seeds' character.
constexpr const char* SEARCHED = "Saved hero";

sItemRecord Item(uint16_t itemId) {
    sItemRecord record;
    record.kind = 1;
    record.slotMask = 0x60;
    record.classMask = 0xFFFF;
    record.itemId = itemId;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteCharacterFigure() ||
        !fuzzsupport::WriteScratchFile(std::string("roster/") + NAME, data, size) ||
        !fuzzsupport::WriteScratchFile(std::string("roster/mp/") + NAME, data, size)) {
        return 0;
    }
    FindRosterFileNamed(SEARCHED);
    char path[64] = {};
    FindInFiles(SEARCHED, 32, path, sizeof path, true);
    CWorld world;
    InstallItemTables({}, {Item(12), Item(13)}, {});
    if (CPlayerCharacter* character = LoadRosterCharacter(NAME, world)) {
        // The roster lists the character and later clears the registry.
        world.GetActorList().SelectById(static_cast<int32_t>(character->id));
    }
    world.GetActorList().Clear();
    ReleaseItemTables();
    return 0;
}

// A player character's part of a saved game or roster file (the rules
// actor's part and the character record), read from the input at the save
// versions of every record layout, behind the thing record of a character
// whose figure exists, into a world.
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/ActorFigure.h"
#include "fuzz/FuzzSupport.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "things/ThingTypes.h"
#include "world/CWorld.h"

namespace {

constexpr const char* SECTION = "character.txt";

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
        !fuzzsupport::WriteBehindThingRecord(SECTION, THING_TYPE_PLAYER_CHARACTER, data, size)) {
        return 0;
    }
    CWorld world;
    InstallItemTables({}, {Item(12), Item(13)}, {});
    for (int32_t version : {22, 24, 30, 33, 35, 37}) {
        cFileHandle file;
        if (file.Open(SECTION, "rb") != 0) break;
        CPlayerCharacter character;
        if (!character.LoadFile(&file, &world, version)) continue;
        // The loaded values are used the way the rules use them.
        character.GetAttackBonus(0, true, true);
        character.GetSavingThrow(0, 0, 0);
        character.GetMovementRate();
        character.GetCarryingCapacity();
        character.HasUniqueId(1);
    }
    ReleaseItemTables();
    return 0;
}

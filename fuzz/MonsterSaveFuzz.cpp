// A monster's part of a saved game (the rules actor's part and the monster
// record), read from the input behind the thing record of a monster whose
// figure exists, into a world and a database of two monster kinds.
#include <cstddef>
#include <cstdint>

#include "core/cFileHandle.h"
#include "fuzz/ActorFigure.h"
#include "fuzz/FuzzSupport.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "things/ThingTypes.h"
#include "world/CWorld.h"

namespace {

constexpr const char* SECTION = "monster.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteCharacterFigure() ||
        !fuzzsupport::WriteBehindThingRecord(SECTION, THING_TYPE_MONSTER, data, size)) {
        return 0;
    }
    CWorld world;
    sItemRecord sword;
    sword.kind = 1;
    sword.slotMask = 0x60;
    sword.itemId = 12;
    InstallItemTables({}, {sword}, {});
    sMonsterRecord guard;
    guard.naturalAttackCount = 1;
    guard.animationVariant[3] = 0;
    sMonsterRecord beast = guard;
    beast.figureType = 21;
    beast.powers[0] = 0;
    sNaturalAttack blade;
    blade.kind = 2;
    InstallMonsterTables({guard, beast}, {{blade}, {blade}}, {"guard", "beast"});
    for (int32_t version : {33, 35, 37}) {
        cFileHandle file;
        if (file.Open(SECTION, "rb") != 0) break;
        CMonster monster;
        if (!monster.LoadFile(&file, &world, version)) continue;
        monster.GetArmorClass(true, true, true, false, false, false, false, false);
        monster.GetClassLevel(3);
        monster.InitBehaviour(3);
    }
    ReleaseMonsterTables();
    ReleaseItemTables();
    return 0;
}

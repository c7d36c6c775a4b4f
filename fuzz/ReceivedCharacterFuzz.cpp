// A character file another machine of a network game sent for a lobby slot
// (the bytes behind the slot index of a kind-12 or kind-15 payload), taken
// into a world that holds a ready-made character and one of this machine's
// own, twice: the second copy replaces the first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz/ActorFigure.h"
#include "fuzz/FuzzSupport.h"
#include "net/session/CharacterInstall.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

sItemRecord Item(uint16_t itemId, int32_t model) {
    sItemRecord record;
    record.kind = 1;
    record.slotMask = 0x60;
    record.classMask = 0xFFFF;
    record.itemId = itemId;
    record.modelIndex = model;
    return record;
}

void AddOwnCharacter(CWorld& world, uint32_t id, uint8_t isTemplate) {
    auto character = std::make_unique<CPlayerCharacter>();
    character->id = id;
    character->isTemplate = isTemplate;
    world.GetActorList().Add(std::move(character));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteCharacterFigure()) return 0;
    CWorld world;
    InstallItemTables({}, {Item(12, -1), Item(13, 3)}, {});
    AddOwnCharacter(world, 200000001, 1);
    AddOwnCharacter(world, 200000007, 0);
    const std::span<const uint8_t> file(data, size);
    for (int copy = 0; copy < 2; ++copy) {
        if (CPlayerCharacter* character = InstallReceivedCharacter(file, world, nullptr)) {
            world.GetActorList().SelectById(static_cast<int32_t>(character->id));
        }
    }
    world.GetActorList().Clear();
    ReleaseItemTables();
    return 0;
}

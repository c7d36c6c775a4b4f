#include "rules/CObstructionItem.h"

#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "things/cActorList.h"

namespace {

constexpr int32_t ITEM_STATE_FLAG_KIND = 3;
constexpr int8_t DOOR_FLAG_BIT = 64;

}  // namespace

CObstructionItem::CObstructionItem() { itemKind = INTERACTIVE_ITEM_OBSTRUCTION; }

CObstructionItem::~CObstructionItem() = default;

bool CObstructionItem::BlocksPathNodes() const { return true; }

void CObstructionItem::GetPathNodes(int32_t out[2], int32_t kind) const {
    if (kind < PATH_NODE_KIND) return;
    out[0] = pathNodes[0];
    out[1] = pathNodes[1];
}

void CObstructionItem::SetState(uint8_t value) {
    blocking = value;
    if (blocking != 0) {
        collisionRadius = BLOCKING_RADIUS;
        return;
    }
    if (blockerId != -1 && registry != nullptr) {
        if (cRenderedThing* blocker = registry->FindById(static_cast<ThingId>(blockerId))) {
            blocker->visible = 0;
            registry->Remove(blocker->id, true);
        }
        blockerId = -1;
        visible = 1;
    }
    collisionRadius = 0.0f;
    sGameState* game = GetGameState();
    if (uniqueTag[0] != 0 && game != nullptr && game->gameMaster != nullptr) {
        game->gameMaster->SetGameFlag(uniqueTag, ITEM_STATE_FLAG_KIND,
                                      static_cast<int8_t>((state - FIRST_STATE) | DOOR_FLAG_BIT));
    }
}

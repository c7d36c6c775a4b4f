// What the demo's ready-made party carries outlasts its actions, through the
// game object's own frames: once a member has finished an action, every
// item it carries is still in its inventory (a worn item of a kind used up
// by charges, made without any, was thrown away as spent); and every weapon
// of the demo's item table names its critical threat and multiplier.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/ItemTables.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/DemoNewPartyScript.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// The action message's sub-code a finished action sends.
constexpr int32_t ACTION_DONE = 8;

class DemoPartyGearEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    std::vector<CBrelActor*> Members() {
        std::vector<CBrelActor*> members;
        const CParty& party = game.GetGameMaster()->GetParty();
        for (int slot = 0; slot < party.GetMemberCount(); ++slot) {
            cRenderedThing* thing =
                game.GetWorld()->GetActorList().FindById(static_cast<ThingId>(party.GetMember(slot)));
            if (auto* member = dynamic_cast<CBrelActor*>(thing)) members.push_back(member);
        }
        return members;
    }
    static std::vector<int32_t> Carried(const CBrelActor& member) {
        std::vector<int32_t> ids;
        for (const sInventory* entry = member.inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->item != nullptr) ids.push_back(static_cast<int32_t>(entry->item->id));
        }
        return ids;
    }
};

TEST_F(DemoPartyGearEndToEndTest, EveryItemTheReadyMadePartyCarriesOutlastsAFinishedAction) {
    PlayScript(testsupport::DEMO_NEW_PARTY_SCRIPT);
    for (int frame = 0; frame < 600 && GetGameState()->gameMode != GAME_MODE_PLAY; ++frame) Frame();
    ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    Frames(20);
    const std::vector<CBrelActor*> members = Members();
    ASSERT_EQ(members.size(), 4u);
    std::vector<std::vector<int32_t>> before;
    for (CBrelActor* member : members) {
        before.push_back(Carried(*member));
        EXPECT_FALSE(before.back().empty()) << "each ready-made member carries its gear";
    }
    // A finished action throws away at most one spent item: three of them
    // leave none that could be.
    for (int action = 0; action < 3; ++action) {
        for (CBrelActor* member : members) {
            const auto id = static_cast<int32_t>(member->id);
            queue.PostMessage(ADDRESS_THING, id, ADDRESS_THING, id, GAMEMESSAGE_ACTION, ACTION_DONE, 0, 0, 0, 0, 0,
                              0, false, 0, 0, 0, 0, -1);
        }
        Frames(5);
    }
    for (size_t index = 0; index < members.size(); ++index) {
        EXPECT_EQ(Carried(*members[index]), before[index]) << "member " << index;
    }
}

TEST_F(DemoPartyGearEndToEndTest, EveryWeaponThreatensACriticalOnANaturalRollAndMultipliesItsDamage) {
    PlayScript(testsupport::DEMO_NEW_PARTY_SCRIPT);
    for (int frame = 0; frame < 600 && GetGameState()->gameMode != GAME_MODE_PLAY; ++frame) Frame();
    ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    int weapons = 0;
    for (int32_t index = 0; index < GetItemCount(); ++index) {
        const sItemRecord* record = GetItemRecord(index);
        ASSERT_NE(record, nullptr);
        const bool weapon = record->kind == ITEM_KIND_MELEE || record->kind == ITEM_KIND_LAUNCHER ||
                            record->kind == ITEM_KIND_THROWN;
        if (!weapon || record->damageDiceCount == 0) continue;
        ++weapons;
        EXPECT_GE(record->criticalThreat, 1) << "item " << record->itemId;
        EXPECT_LE(record->criticalThreat, 20) << "item " << record->itemId;
        EXPECT_GE(record->criticalMultiplier, 2) << "item " << record->itemId;
    }
    EXPECT_GT(weapons, 0);
}

}  // namespace

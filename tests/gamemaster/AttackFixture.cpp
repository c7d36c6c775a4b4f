/*
 * Sets up a small fight on the game master's session and lets tests judge the rules by the
 * messages posted. The fixture is the queue's observer for its whole life, so each post is copied
 * into posted_, and Texts, To and Text search that list without emptying it. A test with several
 * cases therefore clears posted_ between them. Fighters are added first, since StartFight writes
 * their ids straight into the session's arrays.
 */
#include "tests/gamemaster/AttackFixture.h"

#include <algorithm>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CGameEffect.h"
#include "rules/sEffectType.h"
#include "things/cActorList.h"

namespace gmtest {

int32_t Fighter::GetAttackBonus(int32_t index, bool, bool) const { return attackBonus - 5 * index; }

int32_t Fighter::GetArmorClass(bool, bool, bool dexterity, bool, bool, bool touch, bool, bool) const {
    lastDexterity = dexterity;
    lastTouch = touch;
    // Only Dexterity changes the result: armourClass 14 with dexterityArmour 3 answers 11 without
    // it, while a touch is merely noted.
    return dexterity ? armourClass : armourClass - dexterityArmour;
}

AttackFixture::AttackFixture() { queue_.queue.SetObserver(this); }

// queue_ belongs to the base fixture and outlives this part of the object, so it must not keep a
// pointer to it.
AttackFixture::~AttackFixture() { queue_.queue.SetObserver(nullptr); }

void AttackFixture::OnMessagePosted(const sGameMessage& message, bool) { posted_.push_back(message); }

Fighter* AttackFixture::AddFighter(int32_t type, const Vector3& at, int32_t hitPoints) {
    auto fighter = std::make_unique<Fighter>();
    fighter->thingType = type;
    fighter->world = &world_;
    fighter->SetPosition(at);
    fighter->maxHitPoints = hitPoints;
    fighter->hitPoints = hitPoints;
    Fighter* added = fighter.get();
    EXPECT_TRUE(world_.GetActorList().Add(std::move(fighter)));
    return added;
}

void AttackFixture::StartFight(std::initializer_list<Fighter*> order, std::initializer_list<Fighter*> sideA,
                               std::initializer_list<Fighter*> sideB) {
    CCombatSession& combat = Combat();
    combat.active = 1;
    combat.world = &world_;
    combat.round = 1;
    combat.combatantCount = 0;
    for (Fighter* fighter : order) {
        const uint32_t k = combat.combatantCount++;
        combat.ids[k] = Id(fighter);
        combat.flags[k] = COMBATANT_AWARE;
        uint32_t column = 0;
        // Whoever is not in sideA counts as side B. With order {hero, foe, far} and hero alone in
        // sideA, row 0 gets foe and far, rows 1 and 2 get hero. Initiative values are not set
        // here.
        const bool inA = std::find(sideA.begin(), sideA.end(), fighter) != sideA.end();
        for (Fighter* enemy : inA ? sideB : sideA) combat.enemies[k][column++] = Id(enemy);
    }
    combat.current = 0;
    combat.actionBudget = 2;
    combat.actionsUsed = 0;
    combat.attacksThisTurn = 0;
    combat.distanceMoved = 0.0f;
    combat.centre = Vector3(0.0f, 0.0f, 0.0f);
    combat.radiusFeet = 100;
}

void AttackFixture::GiveEffect(CBrelActor& actor, int32_t type) {
    for (std::unique_ptr<CGameEffect>& slot : actor.gameEffects) {
        if (slot) continue;
        slot = std::make_unique<CGameEffect>(static_cast<int16_t>(type));
        return;
    }
    ADD_FAILURE() << "no free effect slot";
}

int32_t AttackFixture::EffectTypeOfCategory(int32_t category) {
    for (int32_t type = 0; type < EFFECT_TYPE_COUNT; ++type) {
        const sEffectType* row = GetEffectType(type);
        if (row != nullptr && row->category == category) return type;
    }
    ADD_FAILURE() << "no effect type of category " << category;
    return -1;
}

std::vector<int32_t> AttackFixture::Texts() const {
    std::vector<int32_t> texts;
    for (const sGameMessage& message : posted_) {
        if (message.code == GAMEMESSAGE_SHOW_TEXT && message.recipientType == ADDRESS_GAME) texts.push_back(message.p1);
    }
    return texts;
}

std::vector<sGameMessage> AttackFixture::To(int32_t thingId, int32_t code, int32_t subCode) const {
    std::vector<sGameMessage> found;
    for (const sGameMessage& message : posted_) {
        if (message.recipientType != ADDRESS_THING || message.recipientId != thingId || message.code != code) continue;
        // A sub-code of -1 means no filter, so a p1 of -1 cannot be asked for on its own.
        if (subCode != -1 && message.p1 != subCode) continue;
        found.push_back(message);
    }
    return found;
}

const sGameMessage* AttackFixture::Text(int32_t number) const {
    for (const sGameMessage& message : posted_) {
        if (message.code == GAMEMESSAGE_SHOW_TEXT && message.recipientType == ADDRESS_GAME && message.p1 == number) {
            // The pointer leads into posted_ and dies when the list is cleared or grows with
            // another post.
            return &message;
        }
    }
    return nullptr;
}

}  // namespace gmtest

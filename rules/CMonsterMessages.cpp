// The monster's messages: its information bubble, the round counters, and
// the attacks, effects and damage the game master grants or deals it.
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/detail/MonsterAttacks.h"
#include "rules/detail/TurnPlanning.h"

using namespace monster_attacks;
using namespace turn_planning;

namespace {

// Sub-codes of a fight command.
constexpr int32_t FIGHT_PLAIN_ATTACK = 0;
constexpr int32_t FIGHT_WEAPON_ATTACK = 1;
constexpr int32_t FIGHT_RANGED_ATTACK = 2;
constexpr int32_t FIGHT_DEFENSIVE = 4;
constexpr int32_t FIGHT_FOLLOW_UP_ATTACK = 7;
constexpr int32_t FIGHT_MARKED = 8;
constexpr int32_t FIGHT_END_OF_COMBAT = 15;
constexpr int32_t FIGHT_DAMAGE = 17;
constexpr int32_t FIGHT_IGNORED = 18;
// A status message that starts a new round.
constexpr int32_t STATUS_NEW_ROUND = 1;
// Effects and visual effects of the fight commands.
constexpr int32_t EFFECT_DEFENSIVE = 80;
constexpr int32_t EFFECT_MARKED = 3;
constexpr int32_t VISUAL_MARKED = 241;
constexpr int32_t CATEGORY_UNSEEN = 11;
// A weapon's missile flies at the base speed (units per millisecond); a
// natural missile is of its own kind.
constexpr float WEAPON_MISSILE_SPEED = 0.1f;
constexpr int32_t NATURAL_MISSILE_KIND = 5;

}  // namespace

// Cases that end in break also reach the base class handler at the bottom, while those that return
// keep the message from it. Choose between the two with care when adding a case.
void CMonster::HandleMessage(const sGameMessage& message) {
    switch (message.code) {
        case GAMEMESSAGE_MENU_CHOICE: HideInfoBubble(); return;
        case GAMEMESSAGE_LBUTTON_UP: return;
        case GAMEMESSAGE_RBUTTON_UP: ShowInfoBubble(); return;
        case GAMEMESSAGE_ACTOR_STATUS:
            if (message.p1 == STATUS_NEW_ROUND) {
                // Every counter goes up, used or not; IsAttackReady compares attackRounds with the
                // recharge of each attack.
                for (uint8_t& rounds : attackRounds) ++rounds;
                for (uint8_t& rounds : powerRounds) ++rounds;
                approaching = 0;
            } else {
                HideInfoBubble();
                // Any other status message drops the turn plan. Update calls PlanTurn only while
                // aiStep is above 0.
                aiStep = STEP_IDLE;
            }
            break;
        case GAMEMESSAGE_FIGHT_COMMAND:
            switch (message.p1) {
                case FIGHT_PLAIN_ATTACK:
                case FIGHT_WEAPON_ATTACK:
                case FIGHT_FOLLOW_UP_ATTACK: {
                    // The next attack of the chain; an index the monster
                    // has no attack for keeps the current one.
                    int32_t next = pendingActionArg == 0 ? -1 : message.p3;
                    if (IsAttackIndex(currentAttack)) {
                        const auto current = static_cast<size_t>(currentAttack);
                        // Using the attack restarts its recharge.
                        attackRounds[current] = 0;
                        // A melee chain follows the attack table and ignores p3: if attack 0 names
                        // 1 as its next, currentAttack becomes 1. A next value of -1 fails the
                        // index test below and leaves 0 in place. Other actions take the index
                        // from p3.
                        if (pendingActionArg == 0) next = GetUsableAttacks()[current].nextAttack;
                    }
                    // BeginAttack is called before currentAttack moves on, so the index still
                    // names the attack being started.
                    BeginAttack(message.p1, message.p2, -1, WEAPON_MISSILE_SPEED);
                    if (IsAttackIndex(next)) currentAttack = static_cast<int8_t>(next);
                    break;
                }
                case FIGHT_RANGED_ATTACK: {
                    // A missile is natural only for a ranged action whose current attack does not
                    // use a weapon. An invalid index falls back to the weapon missile, whose kind
                    // is passed as -1.
                    const bool natural = IsAttackIndex(currentAttack) && pendingActionArg == 1 &&
                                         GetUsableAttacks()[static_cast<size_t>(currentAttack)].kind != ATTACK_WITH_WEAPON;
                    // The recharge restarts before p3 can replace the index below; in the other
                    // order the wrong attack would be reset.
                    if (IsAttackIndex(currentAttack)) attackRounds[static_cast<size_t>(currentAttack)] = 0;
                    if (natural) {
                        BeginAttack(FIGHT_RANGED_ATTACK, message.p2, NATURAL_MISSILE_KIND, NATURAL_MISSILE_SPEED);
                    } else {
                        BeginAttack(FIGHT_RANGED_ATTACK, message.p2, -1, WEAPON_MISSILE_SPEED);
                    }
                    if (IsAttackIndex(message.p3)) currentAttack = static_cast<int8_t>(message.p3);
                    break;
                }
                case FIGHT_DEFENSIVE: AddGameEffect(-1, EFFECT_DEFENSIVE, 0, -1, -1, 0, 0, 0, 0, 0); return;
                case FIGHT_MARKED:
                    AttachVisualEffect(VISUAL_MARKED);
                    // The sender's id goes into the effect, unlike the defensive effect above,
                    // which passes -1 there.
                    AddGameEffect(-1, EFFECT_MARKED, 0, message.senderId, -1, 0, 0, 0, 0, 0);
                    return;
                case FIGHT_END_OF_COMBAT:
                    if (message.p2 == 1) {
                        // A monster under an effect of the unseen category is not revealed. If it
                        // stays invisible, its equipped items are left as they are too.
                        if (!HasEffectOfCategory(CATEGORY_UNSEEN)) visible = 1;
                        if (visible != 0) {
                            for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
                                // Entries may have no item object, so the pointer is tested before
                                // use. Items that are not equipped keep their state.
                                if (entry->equipped != 0 && entry->item != nullptr) entry->item->visible = 1;
                            }
                        }
                    }
                    break;
                case FIGHT_DAMAGE:
                    // p5 only switches the visual effect on; p6 says which one. The damage is
                    // dealt either way.
                    if (message.p5 != 0) AttachVisualEffect(message.p6);
                    TakeDamage(message.p2, message.p3, message.p4, 0);
                    return;
                case FIGHT_IGNORED: return;
                default: break;
            }
            break;
        default: break;
    }
    // Codes without a case of their own arrive here as well, so the base class sees whatever the
    // monster does not handle itself.
    CBrelActor::HandleMessage(message);
}

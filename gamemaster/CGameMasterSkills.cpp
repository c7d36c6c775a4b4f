// The skill check.

#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameMasterRules.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CharacterTables.h"
#include "rules/cDiceSource.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr uint32_t FEAT_SKILL_FOCUS = 0x10000;
constexpr int32_t SKILL_FOCUS_BONUS = 2;
constexpr int32_t TEXT_SKILL_ROLL = 883;
constexpr int32_t TEXT_SKILL_FOCUS = 323;
constexpr int32_t NO_CLASS = -1;
// The class each skill's focus goes with; skills without one get no bonus.
constexpr int32_t SKILL_FOCUS_CLASS[SKILL_COUNT] = {2, 7, 1, 0, NO_CLASS, 3, 4, NO_CLASS, NO_CLASS, 5, 6, NO_CLASS,
                                                    NO_CLASS};

}  // namespace

// A missing record and an unlearned skill that needs training both give 0 before a die is rolled
// or a text is sent.
int32_t CGameMaster::SkillCheck(CBrelActor& actor, int32_t skill) {
    const sSkillRecord* record = GetSkillRecord(skill);
    if (record == nullptr) return 0;
    const int32_t skillValue = actor.GetSkillValue(skill);
    if (skillValue == 0 && record->untrained == 0) return 0;
    const int32_t penalty = record->checkPenalty != 0 ? ArmourCheckPenalty(actor) : 0;
    const int32_t roll = RollDice(20, 1);
    const int32_t id = static_cast<int32_t>(actor.id);
    const int32_t abilityModifier = actor.GetAbilityModifier(record->keyAbility);
    // Sent before the focus bonus is known, so the roll shown does not contain it; the bonus has a
    // text of its own.
    PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_SKILL_ROLL, id, roll, 0, skillValue, abilityModifier, penalty});
    // The penalty is added, so it has to be negative to lower the result. A roll of 12, skill 4,
    // modifier 2 and penalty -1 give 17, or 19 with the focus bonus.
    int32_t total = roll + skillValue + abilityModifier + penalty;
    // The table has SKILL_COUNT entries, so the skill must lie below that.
    const int32_t focusClass = SKILL_FOCUS_CLASS[skill];
    // The feat alone is not enough: the actor must also have the class this skill is paired with.
    if (focusClass != NO_CLASS && actor.HasFeat(FEAT_SKILL_FOCUS) && actor.HasClass(focusClass)) {
        PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_SKILL_FOCUS, id});
        total += SKILL_FOCUS_BONUS;
        const sGameState* state = GetGameState();
        cInterfaceManager* interface = GetInterfaceManager();
        if (state != nullptr && state->combatLog != 0 && interface != nullptr) {
            interface->ShowMessage("+2 bonus for skill focus feat", 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f,
                                   false, false);
        }
    }
    return total;
}

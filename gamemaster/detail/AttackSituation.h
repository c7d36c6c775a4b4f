#pragma once

#include <cstdint>
#include <initializer_list>

class CBrelActor;
class CWorld;
struct sAttackProfile;

// What the attack rules ask of the two actors of an attack beyond their
// rules values: effects held, monster qualities, creature types, the delay
// of a blow and the debug lines of the combat log.

// Effect types and categories the attack rules test.
enum AttackEffect : int32_t {
    EFFECT_TURNED = 3,
    EFFECT_DARKNESS = 35,
    EFFECT_SEE_INVISIBLE = 39,
    EFFECT_TRUE_SIGHT = 43,
    EFFECT_CLUMSY = 59,
    EFFECT_RETALIATION = 75,
    // An effect of this type from the spell effect below marks a foe easier
    // to hit.
    EFFECT_MARKED = 22,
    SPELL_EFFECT_MARKING = 121,
    EFFECT_BLURRED = 17,
};

// Categories the attack rules test besides those of the effect table.
constexpr int32_t EFFECT_CATEGORY_HELPLESS = 26;

// Whether the actor holds an effect of the type started by the spell
// effect.
bool HoldsEffectFromSpell(const CBrelActor& actor, int32_t type, int32_t spellEffect);
// Whether one of the actor's effects of the category has a type other than
// the one given.
bool HoldsCategoryOtherThan(const CBrelActor& actor, int32_t category, int32_t type);
// Whether a target sees through the attacker's invisibility: it holds
// see-invisible, or true sight while one invisibility is not of type 17.
bool SeesThroughInvisibility(const CBrelActor& target, const CBrelActor& attacker);

// Whether the actor is a monster whose record's quality word has the bit.
bool HasMonsterQuality(const CBrelActor& actor, int32_t bit);
// Whether the actor's creature-type mask has the bit (0-63).
bool HasCreatureType(const CBrelActor& actor, int32_t bit);
// The record's texture variant of a monster, -1 for anyone else.
int32_t GetMonsterTextureVariant(const CBrelActor& actor);
// The damage threshold of a monster's record, 0 for anyone else.
int32_t GetMonsterDamageThreshold(const CBrelActor& actor);
// Hit dice of a monster's record, 0 for anyone else.
int32_t GetMonsterHitDice(const CBrelActor& actor);

// The actor's thing id as a message word.
int32_t IdOf(const CBrelActor& actor);
// Distance between the positions of two actors.
float DistanceBetween(const CBrelActor& a, const CBrelActor& b);
// Milliseconds from the swing to the blow: 400, 600 in weapon stance 8,
// 800 for figure type 3.
uint32_t GetHitDelay(const CBrelActor& attacker);
// Whether any equipped item of the actor is the item-table record.
bool HasEquippedRecord(const CBrelActor& actor, int32_t itemIndex);
// Whether any equipped entry's slot mask shares a bit with the mask.
bool HasEquippedSlot(const CBrelActor& actor, uint16_t mask);

// Shows a line of the message panel while the game state's flag is set.
void ShowCombatLogLine(const char* text);
void ShowCombatMoveLine(const char* text);

// A numbered text to the game object about an actor (p2), with further
// words from p3 on.
void ShowCombatText(int32_t text, int32_t about, std::initializer_list<int32_t> more = {});

// The steps the melee, ranged and touch attacks share.

// A blinded target is easier to hit and loses its Dexterity bonus, unless
// blindFightCounts and it fights blind (text 309); an invisible attacker it
// cannot see gains the same.
void ApplySightConditions(const CBrelActor& attacker, const CBrelActor& target, bool blindFightCounts, int32_t& bonus,
                          bool& keepsDex);
// The armour class against the attack: without armour and shield against a
// bodiless attacker (or touch), -4 for a defending target that lost its
// Dexterity, -5 when disabled.
int32_t GetAttackedArmourClass(const CBrelActor& attacker, const CBrelActor& target, bool keepsDex,
                               uint16_t targetFlags, bool touch, bool base);
// The miss chance M (1 none, 2 lost): a blinded attacker rolls d2 (again
// once with blind fighting when reroll), else a concealed target makes it
// roll d2 when it is also blurred or hidden, or costs 4 of the bonus.
int32_t RollMissChance(const CBrelActor& attacker, const CBrelActor& target, bool concealed, bool reroll,
                       int32_t& bonus);
// Whether the bodiless target lets the attack pass through it (d2 = 2);
// attackers that are bodiless themselves, or strike with what touches the
// bodiless (touches), never miss so.
int32_t RollBodilessMiss(const CBrelActor& attacker, const CBrelActor& target, bool touches);
// Whether the actor holds the item that strikes the bodiless.
bool HoldsGhostTouch(const CBrelActor& actor);
// The roll report (936 on a lost miss chance, else 879 unless quiet).
void ReportRoll(int32_t attackerId, int32_t missChance, int32_t roll, int32_t bonus, int32_t armourClass, bool quiet);
// A clumsy attacker (effect 59) fumbles on a d5 of 1: the roll becomes 1.
int32_t ApplyFumble(const CBrelActor& attacker, int32_t roll);
// The combat-log lines of the roll and of the damage.
void LogRoll(int32_t roll, int32_t bonus, int32_t armourClass, int32_t missChance);
void LogDamage(int32_t damage, const CBrelActor& target);
// The retaliation of a target's effect 75 on its attacker.
void PostRetaliation(const CBrelActor& attacker, const CBrelActor& target);
// The damage after the repetitions: halved for the figure that resists
// piercing and slashing, none against an immune monster, stopped by the
// damage threshold (text 944) unless thresholdPassed, raised to half the
// hit points of a helpless target.
int32_t FinishDamage(const CBrelActor& attacker, const CBrelActor& target, int32_t damage, uint8_t damageType,
                     bool thresholdPassed, bool helpless);
// The damage rolls of a hit: a roll in the profile's threat range against
// an unguarded target is confirmed by a second d20 (texts 321 with the
// widening feat, 322), then the typed critical bonus widens the multiplier.
int32_t RollDamageRepetitions(const CBrelActor& attacker, const sAttackProfile& profile, int32_t roll, int32_t bonus,
                              int32_t armourClass, bool guarded);
// The actor's level in a class, 0 without the class.
int32_t GetClassLevelOf(const CBrelActor& actor, int32_t classId);

#pragma once

#include <cstdint>

// The compiled-in tables of the world objects: the default action table of
// the 22 action states, the weapon-stance table, the roles some figure-type
// ids play, and the per-model material table of the interactive objects.

// One record of the default action table: the animation a state plays, its
// looping flag, and the transition time (ms) used when the state ends.
struct ActionRecord {
    int32_t animation;
    uint8_t looping;
    float time;
};
constexpr int ACTION_RECORD_COUNT = 22;
extern const ActionRecord DefaultActionTable[ACTION_RECORD_COUNT];

// The weapon stances: six animation ids of the character table each.
enum StanceEntry : int {
    STANCE_IDLE = 0,
    STANCE_READY = 1,
    STANCE_WALK = 2,
    STANCE_ATTACK = 3,
    STANCE_HIT = 4,
    STANCE_RUN = 5,
};
constexpr int WEAPON_STANCE_COUNT = 12;
constexpr int STANCE_ENTRY_COUNT = 6;
extern const uint8_t WeaponStanceTable[WEAPON_STANCE_COUNT][STANCE_ENTRY_COUNT];

// Figures whose animations come from the weapon stances.
bool IsCharacterStyleModel(int32_t figureTypeId);
// Figures with three death animations (47, 48 and 49).
bool HasThreeDeathAnimations(int32_t figureTypeId);
// The voice that replaces a character figure's own sound base ("/6m" and
// the like), null when the figure keeps its own.
const char* GetVoiceSubstitute(int32_t figureTypeId);
// Figures that never take part in thing collision (arch and platforms).
bool IsCollisionExcludedFigure(int32_t figureTypeId);
// Figures the cursor never picks (ramp and two doors).
bool IsPickExcludedFigure(int32_t figureTypeId);

// The material of an object model (66 and up): its index among the
// material names and the number of its break sound. False for a model
// outside the table or one without a material.
constexpr int32_t FIRST_MATERIAL_MODEL = 66;
constexpr int32_t MATERIAL_MODEL_COUNT = 261;
bool GetModelMaterial(int32_t figureTypeId, int32_t& material, int32_t& breakSound);
// The name of a material index, null outside the names.
const char* GetMaterialName(int32_t material);

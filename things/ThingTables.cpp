/*
 * Holds constant tables about actions, weapon stances and models, with small lookups over the
 * model tables. A lookup scans its table from the front by figure type id, and an id that is not
 * listed gives false or null. Material takes two steps: GetModelMaterial turns a model id into a
 * material number, and GetMaterialName turns that number into a word. Nothing here changes at run
 * time.
 */
#include "things/ThingTables.h"

#include <array>
#include <cstddef>

// Records are told apart by position alone, so inserting one shifts those after it. Too many rows
// for the header's count fail to compile, but missing ones are silently filled with zeros.
const ActionRecord DefaultActionTable[ACTION_RECORD_COUNT] = {
    {0, 0, 200.0f},  {8, 1, 200.0f},  {1, 1, 800.0f},  {7, 0, 200.0f},  {6, 0, 200.0f},  {2, 0, 200.0f},
    {3, 1, 200.0f},  {5, 0, 200.0f},  {4, 0, 200.0f},  {41, 1, 400.0f}, {11, 1, 200.0f}, {40, 1, 200.0f},
    {42, 0, 300.0f}, {38, 1, 200.0f}, {4, 1, 200.0f},  {0, 0, 200.0f},  {1, 0, 200.0f},  {3, 0, 1.0f},
    {4, 1, 200.0f},  {2, 0, 200.0f},  {0, 1, 100.0f},  {12, 0, 0.0f},
};

const uint8_t WeaponStanceTable[WEAPON_STANCE_COUNT][STANCE_ENTRY_COUNT] = {
    {0, 8, 1, 43, 22, 41},   {0, 8, 24, 21, 22, 41},  {0, 23, 1, 21, 22, 41},  {0, 23, 24, 21, 22, 41},
    {0, 8, 9, 7, 6, 11},     {0, 8, 10, 7, 6, 11},    {0, 27, 9, 25, 26, 41},  {0, 27, 10, 25, 26, 41},
    {33, 36, 32, 34, 35, 37}, {15, 18, 19, 16, 17, 20}, {28, 31, 32, 29, 30, 20}, {0, 14, 1, 12, 13, 41},
};

namespace {

template <size_t N>
bool Listed(const std::array<int32_t, N>& ids, int32_t id) {
    // A linear scan, so the lists need no sorting; PICK_EXCLUDED is not in order.
    for (int32_t listed : ids) {
        if (listed == id) return true;
    }
    return false;
}

constexpr std::array<int32_t, 9> CHARACTER_MODELS_BELOW_29 = {17, 18, 19, 20, 22, 23, 24, 26, 27};
constexpr int32_t FIRST_CHARACTER_RANGE = 29;
constexpr int32_t LAST_CHARACTER_RANGE = 65;
constexpr std::array<int32_t, 7> THREE_DEATH_MODELS = {5, 7, 13, 17, 18, 19, 20};
constexpr std::array<int32_t, 7> COLLISION_EXCLUDED = {115, 134, 135, 136, 137, 138, 139};
constexpr std::array<int32_t, 3> PICK_EXCLUDED = {186, 72, 79};

struct VoiceSubstitute {
    int32_t figureTypeId;
    const char* voice;
};
constexpr VoiceSubstitute VOICE_SUBSTITUTES[] = {
    {17, "/6m"}, {18, "/6m"}, {24, "/6m"}, {19, "/5m"}, {20, "/5m"}, {26, "/5f"}, {27, "/5f"}, {23, "/6f"},
};

// The values from 0 up are indices into MATERIAL_NAMES and must change together with it: BIO = 6
// picks "bio". The signed base type leaves room for NONE.
enum Material : int8_t { STONE = 0, WOOD = 1, METAL = 2, ICE = 3, BIO = 6, NONE = -1 };
constexpr const char* MATERIAL_NAMES[] = {"stone", "wood", "metal", "ice", "ice", "wood", "bio", "wood", "wood", "wood"};

struct MaterialRow {
    int32_t figureTypeId;
    int8_t material;
    uint8_t breakSound;
};
// The object models with a material; every other model has none.
constexpr MaterialRow MATERIAL_ROWS[] = {
    {66, STONE, 3}, {67, STONE, 3}, {68, METAL, 3}, {69, WOOD, 3},  {70, WOOD, 3},   {71, ICE, 3},
    {72, NONE, 0},  {73, STONE, 3}, {74, METAL, 3}, {75, WOOD, 3},  {76, WOOD, 3},   {77, METAL, 3},
    {78, METAL, 3}, {79, WOOD, 3},  {80, WOOD, 2},  {112, METAL, 4}, {174, WOOD, 3}, {198, BIO, 3},
    {249, STONE, 7},
};

}  // namespace

bool IsCharacterStyleModel(int32_t id) {
    // Both ends of the range count: 29 and 65 are in, while 28 is neither in the range nor listed.
    return (id >= FIRST_CHARACTER_RANGE && id <= LAST_CHARACTER_RANGE) || Listed(CHARACTER_MODELS_BELOW_29, id);
}

bool HasThreeDeathAnimations(int32_t id) { return Listed(THREE_DEATH_MODELS, id); }

const char* GetVoiceSubstitute(int32_t id) {
    for (const VoiceSubstitute& substitute : VOICE_SUBSTITUTES) {
        // The voice is a string literal, so the caller may keep the pointer and must not free it.
        if (substitute.figureTypeId == id) return substitute.voice;
    }
    return nullptr;
}

bool IsCollisionExcludedFigure(int32_t id) { return Listed(COLLISION_EXCLUDED, id); }

bool IsPickExcludedFigure(int32_t id) { return Listed(PICK_EXCLUDED, id); }

bool GetModelMaterial(int32_t id, int32_t& material, int32_t& breakSound) {
    // Ids outside the header's range are refused before the scan, so a new row has an effect only
    // if its id lies within it.
    if (id < FIRST_MATERIAL_MODEL || id >= FIRST_MATERIAL_MODEL + MATERIAL_MODEL_COUNT) return false;
    for (const MaterialRow& row : MATERIAL_ROWS) {
        if (row.figureTypeId != id) continue;
        // A row with NONE ends like an unlisted model, and both outputs keep the values the caller
        // gave them.
        if (row.material == NONE) return false;
        material = row.material;
        breakSound = row.breakSound;
        return true;
    }
    return false;
}

const char* GetMaterialName(int32_t material) {
    constexpr int32_t count = static_cast<int32_t>(sizeof MATERIAL_NAMES / sizeof MATERIAL_NAMES[0]);
    // The lower bound turns NONE into null instead of reading before the array.
    return material >= 0 && material < count ? MATERIAL_NAMES[material] : nullptr;
}

/*
 * Rewrites marker records of a random level in place: doors become walls, plain items receive
 * other models, names and flags or turn into containers, and some items become effect generators.
 * ApplyPlainItemRules passes an item on to MakeContainer when the draw says so. Names are entered
 * among the level's strings, and the marker keeps just the returned number. The random choices
 * share one sequence of draws, so an added, dropped or reordered draw shifts the results of those
 * after it.
 */
#include "world/detail/RandomItemRules.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/StringTable.h"
#include "platform/rand/Random.h"
#include "world/CRandomDungeon.h"
#include "world/RandomTileLayout.h"
#include "world/detail/RandomLevelStrings.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace random_item_rules {
namespace {

constexpr std::array<int8_t, 14> TRAP_TABLE = {9, 6, 4, 1, 0, 2, 10, 7, 5, 3, 8, 0, 0, 0};
// The wall's model: "door1", number 1 of the door models (figure type 67).
constexpr const char* WALL_MODEL_NAME = "door1";
constexpr uint32_t WALL_MODEL_NUMBER = 1;
constexpr size_t ITEM_FLAG = layout::ITEM_STATE_CODE + 1;  // 73
constexpr size_t EFFECT_TRIGGERED = layout::EFFECT_BYTES;  // 96
constexpr size_t EFFECT_RANGE = layout::EFFECT_BYTES + 1;  // 97
constexpr size_t EFFECT_MODE = layout::EFFECT_BYTES + 2;   // 98

// String-table texts of generated items.
constexpr int TEXT_CHEST = 1080;
constexpr int TEXT_EFFECT_RED = 1091;
constexpr int TEXT_EFFECT_BLUE = 1092;
constexpr int TEXT_EFFECT_OTHER = 1093;
constexpr int32_t CONTAINER_CHEST_MODEL = 32;

// One rule of a plain item's model table: below the percentage, the text
// and the new model number.
struct ModelRule {
    int32_t below;
    int text;
    int32_t model;
};
// A roll of 30 or more matches no row and leaves the item's name and model as they are.
constexpr ModelRule MODEL_0_RULES[] = {{30, 1081, 30}};
// The limits are cumulative and must ascend: 0 to 24 gives model 4, 25 to 49 model 6, and 50 to 99
// model 1, so this model is replaced on every roll.
constexpr ModelRule MODEL_3_RULES[] = {{25, 1077, 4}, {50, 1078, 6}, {100, 1079, 1}};
// Eight bands of ten points each; rolls from 80 up change nothing.
constexpr ModelRule MODEL_7_RULES[] = {{10, 1081, 30}, {20, 1082, 31}, {30, 1083, 24}, {40, 1084, 25},
                                       {50, 1085, 26}, {60, 1086, 27}, {70, 1087, 28}, {80, 1088, 29}};
// Two bands share one text but differ in model; rolls from 75 up change nothing.
constexpr ModelRule MODEL_8_RULES[] = {{25, 1089, 9}, {50, 1090, 10}, {75, 1090, 11}};

// An effect of an effect generator: its text, effect number, and level below
// difficulty 192 and the step added at 192.
struct EffectRow {
    int text;
    uint16_t effect;
    int32_t base;
    int32_t step;
};
// The row counts of this table and the next are repeated as the divisors 6 and 11 in
// MakeEffectGenerator. A row added here is not drawn until its divisor grows, and a removed row
// would let the index run past the end.
constexpr EffectRow SIX_ROW_EFFECTS[] = {{1094, 5, 3, 17},  {1095, 17, 5, 15}, {1096, 22, 5, 15},
                                         {1096, 23, 5, 15}, {1097, 31, 7, 13}, {1098, 42, 9, 11}};
constexpr EffectRow ELEVEN_ROW_EFFECTS[] = {{1099, 7, 3, 17},  {1100, 15, 5, 15}, {1101, 25, 5, 15}, {1102, 29, 7, 13},
                                            {1103, 31, 7, 13}, {1104, 42, 9, 11}, {1105, 37, 9, 11}, {1106, 40, 9, 11},
                                            {1107, 44, 11, 9}, {1108, 47, 11, 9}, {1109, 49, 13, 17}};

// The number of a string-table text followed by the suffix and a line feed
// among the level's strings.
uint16_t EnterStringTableText(RandomLevelStrings& strings, int number, const std::string& suffix) {
    // Zeroed, with room for the terminator, so the text is a valid empty string even if nothing is
    // written into it.
    char text[RandomLevelStrings::MAX_STRING_LENGTH + 1] = {};
    GetString(number, text, static_cast<int>(sizeof text));
    return strings.Enter(text + suffix + "\n");
}

}  // namespace

int32_t DrawDoorModel() {
    int32_t model;
    do {
        // Draws 1 to 13 and repeats on the four excluded numbers, leaving nine models with
        // practically equal chances. The number of draws used therefore varies.
        model = platform::Random() % 13 + 1;
    } while (model == 1 || model == 5 || model == 7 || model == 11);
    return model;
}

int8_t TrapForDifficulty(int32_t difficulty) {
    // Ten difficulty steps share a row: 25 gives (25 - 6) / 10 = 1 and so the value 6. Division
    // truncates toward zero, so difficulties just below 6 still land in row 0. The clamp holds far
    // lower ones there too, and those from 146 up in the last row.
    const int32_t row = std::clamp((difficulty - 6) / 10, 0, static_cast<int32_t>(TRAP_TABLE.size()) - 1);
    return TRAP_TABLE[static_cast<size_t>(row)];
}

void MakeWall(sMarkerRecord& door, uint32_t serial) {
    // Item and thing fields live in the same record, so the values are read from this copy;
    // otherwise a write to a thing field could destroy an item value not yet moved.
    const sMarkerRecord item = door;
    door.SetType(MARKER_TYPE_THING);
    door.SetU32(layout::THING_TAG, serial);
    door.SetU16(layout::THING_ANGLES, 0);
    door.SetU16(layout::THING_ANGLES + 2, 0);
    // The item's single heading becomes the third angle; the other two are zero.
    door.SetU16(layout::THING_ANGLES + 4, item.U16(layout::ITEM_HEADING));
    door.SetU8(layout::THING_OPACITY, item.U8(layout::ITEM_OPACITY));
    door.SetU8(layout::THING_BRIGHTNESS, item.U8(layout::ITEM_BRIGHTNESS));
    door.SetU8(layout::THING_LIGHTING_MODE, item.U8(layout::ITEM_LIGHTING_MODE));
    door.SetU8(layout::THING_CASTS_SHADOW, item.U8(layout::ITEM_CASTS_SHADOW));
    door.SetU32(layout::THING_TINT, item.U32(layout::ITEM_TINT));
    // The tag is carried over byte by byte at its full field length, so whatever follows a
    // terminator moves along.
    for (size_t i = 0; i < layout::NAME_LENGTH; ++i) {
        door.SetU8(layout::THING_UNIQUE_TAG + i, item.U8(layout::ITEM_TAG + i));
    }
    door.SetText(layout::THING_MODEL_NAME, layout::NAME_LENGTH, WALL_MODEL_NAME);
    door.SetU32(layout::THING_MODEL_NUMBER, WALL_MODEL_NUMBER);
    door.SetU8(layout::THING_MODEL_BASE, 1);
}

void ApplyPlainItemRules(sMarkerRecord& marker, RandomLevelStrings& strings, CRandomDungeon& dungeon) {
    // This one roll serves each model case below. It is drawn even for a model without a case, so
    // the call always uses at least one draw.
    const int32_t r = platform::Random() % 100;
    const uint32_t model = marker.U32(layout::ITEM_MODEL_NUMBER);
    const auto setFlags = [&marker] {
        marker.SetU8(ITEM_FLAG, 1);
        marker.SetU8(layout::ITEM_BREAKABLE, 1);
    };
    const auto applyRules = [&](const ModelRule* first, const ModelRule* last) {
        // The first row whose limit exceeds the roll wins. For model 3 a roll of 35 fails 25 and
        // passes 50, giving text 1078 and model 6.
        for (const ModelRule* rule = first; rule != last; ++rule) {
            if (r < rule->below) {
                marker.SetU16(layout::ITEM_NAME_LINE, EnterStringTableText(strings, rule->text, ""));
                marker.SetU32(layout::ITEM_MODEL_NUMBER, static_cast<uint32_t>(rule->model));
                return;
            }
        }
    };
    switch (model) {
        case 0:
            // The flags are set whether or not a rule matches afterwards.
            setFlags();
            applyRules(std::begin(MODEL_0_RULES), std::end(MODEL_0_RULES));
            break;
        case 3:
            setFlags();
            applyRules(std::begin(MODEL_3_RULES), std::end(MODEL_3_RULES));
            break;
        case 7:
            applyRules(std::begin(MODEL_7_RULES), std::end(MODEL_7_RULES));
            setFlags();
            break;
        case 8:
            // Unlike the other table cases this one leaves both flag bytes as the marker had them.
            applyRules(std::begin(MODEL_8_RULES), std::end(MODEL_8_RULES));
            break;
        case CONTAINER_PLAIN_MODEL:
            // The second draw takes place only for rolls from 35 up. The item stays plain in 65% x
            // 90% = 58.5% of cases and becomes a container in the other 41.5%.
            if (r >= 35 && platform::Random() % 10 != 0) {
                setFlags();
            } else {
                // MakeContainer does not touch the kind byte, so it has to be set here.
                marker.SetU8(layout::ITEM_KIND, MARKER_ITEM_CONTAINER);
                MakeContainer(marker, strings, dungeon);
            }
            break;
        default:
            break;
    }
}

void MakeContainer(sMarkerRecord& marker, RandomLevelStrings& strings, CRandomDungeon& dungeon) {
    marker.SetU16(layout::CONTAINER_TREASURE, CRandomDungeon::PickTreasure(dungeon, dungeon.GetDifficulty()));
    marker.SetI32(layout::CONTAINER_ENCOUNTER, -1);
    // In the other half of the cases the trap byte keeps the value the marker came with.
    if (platform::Random() % 2 == 0) {
        marker.SetU8(layout::ITEM_TRAP, static_cast<uint8_t>(TrapForDifficulty(dungeon.GetDifficulty())));
    }
    // Only a container that still has the plain model becomes a chest; one with its own model
    // keeps its name, model and flags.
    if (marker.U32(layout::ITEM_MODEL_NUMBER) == CONTAINER_PLAIN_MODEL) {
        marker.SetU32(layout::ITEM_MODEL_NUMBER, CONTAINER_CHEST_MODEL);
        marker.SetU16(layout::ITEM_NAME_LINE, EnterStringTableText(strings, TEXT_CHEST, ""));
        marker.SetU8(layout::ITEM_BREAKABLE, 0);
        marker.SetU8(ITEM_FLAG, 1);
    }
}

bool MakeEffectGenerator(sMarkerRecord& marker, RandomLevelStrings& strings, int32_t difficulty) {
    // The role byte is a chance in percent: 30 lets draws 0 to 29 through, 0 lets none through,
    // and 100 or more lets all through. A false from here leaves the marker unchanged.
    if (platform::Random() % 100 >= marker.U8(random_tile_layout::ROLE)) return false;
    const uint32_t model = marker.U32(layout::ITEM_MODEL_NUMBER);
    const int nameText = model == 60 || model == 61 ? TEXT_EFFECT_RED
                         : model == 62 || model == 63 ? TEXT_EFFECT_BLUE
                                                      : TEXT_EFFECT_OTHER;
    marker.SetU8(ITEM_FLAG, 0);
    const int32_t roll = platform::Random();
    // The test on difficulty prevents a modulo by zero. With difficulty 80 a roll of 135 leaves
    // 55, which is capped at 50. The roll is drawn beforehand in either case, so the sequence does
    // not depend on difficulty.
    marker.SetU16(layout::ITEM_HIT_POINTS, static_cast<uint16_t>(difficulty > 0 ? std::min(roll % difficulty, 50) : 0));
    // A false from here comes after the flag and hit points were rewritten, so false does not mean
    // an unchanged marker.
    if (platform::Random() % 2 != 0) return false;
    marker.SetU8(layout::ITEM_BREAKABLE, 0);
    marker.SetU8(layout::ITEM_STATE_CODE, 5);
    marker.SetU8(EFFECT_MODE, 2);
    marker.SetU8(EFFECT_RANGE, 255);
    marker.SetU16(layout::EFFECT_VALUE, static_cast<uint16_t>(difficulty));
    marker.SetU8(EFFECT_TRIGGERED, 0);
    const EffectRow* row;
    // The family byte and the table belong together and are chosen by the same draw.
    if (platform::Random() % 2 == 0) {
        marker.SetU8(layout::EFFECT_FAMILY, 0);
        row = &SIX_ROW_EFFECTS[platform::Random() % 6];
    } else {
        marker.SetU8(layout::EFFECT_FAMILY, 1);
        row = &ELEVEN_ROW_EFFECTS[platform::Random() % 11];
    }
    marker.SetU16(layout::EFFECT_NUMBER, row->effect);
    // The integer division is 0 below 192, 1 from 192 and 2 from 384. The first row of the six
    // gives level 3 at difficulty 191 and 3 + 17 = 20 at 192.
    marker.SetU8(layout::EFFECT_LEVEL, static_cast<uint8_t>(row->base + row->step * (difficulty / 192)));
    char effect[RandomLevelStrings::MAX_STRING_LENGTH + 1] = {};
    GetString(row->text, effect, static_cast<int>(sizeof effect));
    // The effect text follows the name text directly, with no space put between them, and both
    // form one line of the level's strings.
    marker.SetU16(layout::ITEM_NAME_LINE, EnterStringTableText(strings, nameText, effect));
    return true;
}

}  // namespace random_item_rules

/*
 * Decides from a marker's raw record whether it may fire: CheckMarkerConditions tests its
 * condition slots, and ShouldFireHere holds network markers back on a client. Neither calls the
 * other.
 */
#include "world/markers/MarkerConditions.h"

#include "core/NetworkRole.h"
#include "dialogue/ConversationTables.h"
#include "world/markers/MarkerFields.h"

namespace layout = marker_map_layout;

namespace {

constexpr float DAY_START = 3.0f;
constexpr float DAY_END = 21.0f;

bool Holds(const uint8_t* slot, float hours) {
    // One byte longer than the stored name and zeroed, so a name that fills its field still ends
    // in a null.
    char name[layout::NAME_LENGTH + 1] = {};
    for (size_t i = 0; i < layout::NAME_LENGTH; ++i) name[i] = static_cast<char>(slot[layout::CONDITION_NAME + i]);
    const uint8_t value = slot[layout::CONDITION_VALUE];
    switch (slot[0]) {
        case CONDITION_DIALOGUE_VARIABLE:
            return CheckTableVariable2(CONDITION_TABLE_VARIABLES, name, value);
        case CONDITION_GAME_FLAG:
            return CheckTableVariable2(CONDITION_TABLE_ENCOUNTERS, name, value);
        case CONDITION_CONVERSATION:
            return CheckTableVariable2(CONDITION_TABLE_CONVERSATIONS, name, value);
        case CONDITION_OBJECT_STATE:
            return CheckTableVariable(name, value);
        case CONDITION_TIME_OF_DAY: {
            // Both ends count as day: at 21.0 a value of 1 holds, at 21.5 any other value does.
            const bool day = hours >= DAY_START && hours <= DAY_END;
            return value == 1 ? day : !day;
        }
        default:
            // An empty slot has to hold, or markers with fewer conditions could not fire.
            return true;
    }
}

}  // namespace

bool CheckMarkerConditions(const uint8_t* record, float clockHours) {
    for (int slot = 0; slot < layout::CONDITION_SLOTS; ++slot) {
        // Stops at the first slot that fails.
        if (!Holds(record + layout::MARKER_CONDITIONS + static_cast<size_t>(slot) * layout::CONDITION_SIZE,
                   clockHours)) {
            return false;
        }
    }
    return true;
}

bool IsNetworkMarker(const uint8_t* record) {
    const uint8_t type = MarkerType(record);
    return type == MARKER_TYPE_ITEM || type == MARKER_TYPE_ENCOUNTER || type == MARKER_TYPE_TREASURE;
}

bool ShouldFireHere(const uint8_t* record) {
    return !(IsNetworkMarker(record) && IsNetworkClient());
}

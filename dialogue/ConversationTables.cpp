#include "dialogue/ConversationTables.h"

#include <memory>

#include "core/ShortName.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "rules/cItem.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Index of the conversation name table among the dialogue name tables.
constexpr int CONVERSATION_NAME_TABLE = 0;
constexpr uint8_t ENCOUNTER_FLAG_KIND = 2;
constexpr uint8_t ITEM_STATE_FLAG_KIND = 3;
constexpr uint8_t INEQUALITY = 128;

bool Passes(int32_t compared, uint8_t v) {
    return v < INEQUALITY ? compared == v : compared != v - INEQUALITY;
}

const sDialogueNameTable* ConversationNames() { return GetDialogueNameTable(CONVERSATION_NAME_TABLE).get(); }

// The last conversation entry with the name, -1 when none.
int32_t LastConversationWithName(const char* name) {
    const sDialogueNameTable* table = ConversationNames();
    if (table == nullptr) return -1;
    int32_t found = -1;
    const size_t count = table->names.size() < CONVERSATION_VALUE_COUNT ? table->names.size() : CONVERSATION_VALUE_COUNT;
    for (size_t i = 0; i < count; ++i) {
        if (SameShortName(table->names[i].first.c_str(), name)) found = static_cast<int32_t>(i);
    }
    return found;
}

bool CheckEncounterOutcome(const char* name, uint8_t v) {
    if (v == 3) v = 2;
    if (v == 131) v = 130;
    const sGameState* state = GetGameState();
    bool matched = false;
    for (const sGameFlag* flag = state != nullptr ? state->gameFlags.get() : nullptr; flag != nullptr;
         flag = flag->next.get()) {
        if (flag->kind != ENCOUNTER_FLAG_KIND || !SameShortName(flag->identifier, name)) continue;
        if (Passes(flag->value, v)) return true;
        matched = true;
    }
    return !matched && Passes(0, v);
}

}  // namespace

int32_t Find_Conversation(const char* name) {
    const sDialogueNameTable* table = ConversationNames();
    if (table == nullptr) return -1;
    for (size_t i = 0; i < table->names.size() && i < static_cast<size_t>(MAX_CONVERSATIONS); ++i) {
        if (SameShortName(table->names[i].first.c_str(), name)) return static_cast<int32_t>(i);
    }
    return -1;
}

bool CheckTableVariable2(ConditionTable table, const char* name, uint8_t v) {
    switch (table) {
        case CONDITION_TABLE_VARIABLES: {
            const uint16_t* value = FindDialogueVariable(name);
            return value != nullptr && Passes(*value, v);
        }
        case CONDITION_TABLE_ENCOUNTERS:
            return CheckEncounterOutcome(name, v);
        case CONDITION_TABLE_CONVERSATIONS: {
            const int32_t entry = LastConversationWithName(name);
            return entry >= 0 && Passes(GetConversationValues()[entry], v);
        }
    }
    return false;
}

bool CheckTableVariable(const char* name, uint8_t v) {
    const sGameState* state = GetGameState();
    if (state == nullptr) return false;
    for (const sGameFlag* flag = state->gameFlags.get(); flag != nullptr; flag = flag->next.get()) {
        if (flag->kind == ITEM_STATE_FLAG_KIND && SameShortName(flag->identifier, name) && Passes(flag->value, v)) {
            return true;
        }
    }
    if (state->world == nullptr) return false;
    for (cRenderedThing* thing = state->world->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
         thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
        const auto* item = dynamic_cast<const cItem*>(thing);
        if (item == nullptr || !SameShortName(item->uniqueTag, name)) continue;
        if (Passes(static_cast<int32_t>(item->state) - cItem::STATE_INITIAL, v)) return true;
    }
    return false;
}

std::string GetConversationSpeaker(int32_t index) {
    static_cast<void>(index);
    return std::string();
}

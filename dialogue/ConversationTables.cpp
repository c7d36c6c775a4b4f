/*
 * Answers questions about conversations by name: which slot one has, who speaks it, and whether a
 * marker condition holds. The condition tests gather a value from the dialogue variables,
 * conversation values, game flags or items of the world, and hand it to one shared comparison with
 * the condition's value byte. Nothing here changes those tables; the state kept between calls is a
 * counter that spaces out the reports of unknown names.
 */
#include "dialogue/ConversationTables.h"

#include <cstdio>
#include <memory>

#include "core/ShortName.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "dialogue/DirectiveList.h"
#include "dialogue/ScriptDebug.h"
#include "dialogue/sConversation.h"
#include "rules/cItem.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Calls between two reports of a name that no entry has.
constexpr uint32_t CALLS_PER_REPORT = 5000;
// The operand of a head list's first directive that names the speaker.
constexpr int SPEAKER_OPERAND = 2;

// Counts calls of CheckTableVariable2 since the last report, including those that found their
// name, so the first report comes at the 5001st call or later.
uint32_t checkCalls = 0;
constexpr uint8_t ENCOUNTER_FLAG_KIND = 2;
constexpr uint8_t ITEM_STATE_FLAG_KIND = 3;
constexpr uint8_t INEQUALITY = 128;

// With v = 3 the value must be 3; with v = 131 it must be anything but 3; v = 128 means not 0.
bool Passes(int32_t compared, uint8_t v) {
    return v < INEQUALITY ? compared == v : compared != v - INEQUALITY;
}

const sDialogueNameTable* ConversationNames() { return GetDialogueNameTable(CONVERSATION_NAMES).get(); }

// The last conversation entry with the name, -1 when none.
int32_t LastConversationWithName(const char* name) {
    // The scan does not stop at a match, so the last duplicate wins, whereas Find_Conversation
    // returns the first. The cap on count keeps the result a valid index into the conversation
    // values.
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
        // Flags with the same name are alternatives: with values 1 and 2 stored, v = 130 passes
        // through the flag holding 1.
        if (Passes(flag->value, v)) return true;
        matched = true;
    }
    // The value 0 stands in only when no flag had the name. Then v = 0 passes and so does v = 130,
    // while v = 1 fails.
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
    ++checkCalls;
    const char* missing = nullptr;
    switch (table) {
        case CONDITION_TABLE_VARIABLES: {
            // The variable has 16 bits but an equality test reaches only 127, so a value of 300
            // can satisfy only the tests for inequality.
            if (const uint16_t* value = FindDialogueVariable(name)) return Passes(*value, v);
            missing = " not found in variables list block";
            break;
        }
        case CONDITION_TABLE_ENCOUNTERS:
            return CheckEncounterOutcome(name, v);
        case CONDITION_TABLE_CONVERSATIONS: {
            const int32_t entry = LastConversationWithName(name);
            if (entry >= 0) return Passes(GetConversationValues()[entry], v);
            missing = " not found in dialogs list block";
            break;
        }
    }
    if (missing != nullptr && checkCalls > CALLS_PER_REPORT) {
        char text[96];
        std::snprintf(text, sizeof text, "ERROR: (CheckTableVariable) : %.8s%s", name != nullptr ? name : "", missing);
        ShowScriptMessage(text);
        checkCalls = 0;
    }
    return false;
}

bool CheckTableVariable(const char* name, uint8_t v) {
    const sGameState* state = GetGameState();
    if (state == nullptr) return false;
    for (const sGameFlag* flag = state->gameFlags.get(); flag != nullptr; flag = flag->next.get()) {
        // A flag that has the name but fails the comparison does not settle the answer; later
        // flags and then the items are still tried.
        if (flag->kind == ITEM_STATE_FLAG_KIND && SameShortName(flag->identifier, name) && Passes(flag->value, v)) {
            return true;
        }
    }
    if (state->world == nullptr) return false;
    // The walk ends at the first thing of another type, so it relies on things of one type
    // standing next to each other in the actor list.
    for (cRenderedThing* thing = state->world->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
         thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
        const auto* item = dynamic_cast<const cItem*>(thing);
        if (item == nullptr || !SameShortName(item->uniqueTag, name)) continue;
        // An item in state 16 compares as 2. A state below the initial one compares as a negative
        // number, which equals no v and passes any test for inequality.
        if (Passes(static_cast<int32_t>(item->state) - cItem::STATE_INITIAL, v)) return true;
    }
    return false;
}

std::string GetConversationSpeaker(int32_t index) {
    const sConversation* conversation = GetConversation(index);
    if (conversation == nullptr || conversation->headList == nullptr) return std::string();
    // A symbol number past the end of the loaded table gives null, and so an empty name.
    const std::string* symbol = GetSymbolName(Get_Operand16(*conversation->headList, SPEAKER_OPERAND));
    return symbol != nullptr ? symbol->substr(0, SHORT_NAME_LENGTH) : std::string();
}

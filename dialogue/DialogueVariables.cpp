#include "dialogue/DialogueVariables.h"

#include "core/ShortName.h"

namespace {

uint16_t gDialogueVariables[DIALOGUE_VARIABLE_COUNT] = {};
uint16_t gConversationValues[CONVERSATION_VALUE_COUNT] = {};
std::vector<std::string> gVariableNames;

}  // namespace

uint16_t* GetDialogueVariables() { return gDialogueVariables; }

uint16_t* GetConversationValues() { return gConversationValues; }

std::vector<std::string>& GetVariableNames() { return gVariableNames; }

uint16_t* FindDialogueVariable(const char* name) {
    uint16_t* found = nullptr;
    const size_t count = gVariableNames.size() < DIALOGUE_VARIABLE_COUNT ? gVariableNames.size()
                                                                          : DIALOGUE_VARIABLE_COUNT;
    for (size_t index = 0; index < count; ++index) {
        if (SameShortName(gVariableNames[index].c_str(), name)) found = &gDialogueVariables[index];
    }
    return found;
}

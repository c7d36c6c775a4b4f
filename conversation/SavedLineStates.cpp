/*
 * Keeps a list of lines with their earlier enabled values, so temporary switches can be undone
 * together.
 */
#include "conversation/SavedLineStates.h"

#include <vector>

#include "dialogue/sConversation.h"

namespace {

struct sSavedLineState {
    // Not owned: the line must still exist when the restore writes to it.
    sDialogueLine* line = nullptr;
    uint8_t savedEnabled = 0;
};

// Oldest first.
std::vector<sSavedLineState>& SavedLineStates() {
    static std::vector<sSavedLineState> states;
    return states;
}

}  // namespace

void Handle_TON_and_TOFF(sDialogueLine* line) {
    if (line == nullptr) return;
    SavedLineStates().push_back(sSavedLineState{line, line->enabled});
}

void Update_TON_and_TOFF(const sDialogueLine* line, uint8_t value) {
    for (sSavedLineState& state : SavedLineStates()) {
        // Changes each entry of the line, so whichever is restored last carries the new value.
        if (state.line == line) state.savedEnabled = value;
    }
}

void Restore_TON_and_TOFF() {
    for (const sSavedLineState& state : SavedLineStates()) state.line->enabled = state.savedEnabled;
    SavedLineStates().clear();
}

int GetSavedLineStateCount() { return static_cast<int>(SavedLineStates().size()); }

void ForgetSavedLineStates() { SavedLineStates().clear(); }

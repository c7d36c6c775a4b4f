/*
 * Keeps the conversation state in a single static object that the free functions read and write.
 * Most of them pass one value through unchecked; the text boxes and quest entries are bounded
 * lists that refuse additions when full and answer null for an index out of range.
 * ResetConversationEngine clears everything, whereas the two Begin functions clear only what
 * belongs to one call or one conversation. There is no locking.
 */
#include "conversation/ConversationEngine.h"

#include <array>
#include <vector>

#include "core/DebugLog.h"

namespace {

// The initializers are also the values a reset restores, so a new field needs one here.
struct EngineState {
    std::array<sTextBox, MAX_TEXT_BOXES> textBoxes{};
    int textBoxCount = 0;
    bool boxShown = false;
    uint16_t nextConversation = NO_NEXT_CONVERSATION;
    cSoundPackage* voicePackage = nullptr;
    int32_t voiceSlot = -1;
    int32_t voicedLineCount = 0;
    uint32_t frameClock = 0;
    int32_t itemSoundSlot = -1;
    bool questLogRunning = false;
    std::vector<std::string> questEntries;
};

// The object is created on first use, so it is ready even for a caller that runs during static
// initialization.
EngineState& State() {
    static EngineState state;
    return state;
}

}  // namespace

// The voice package pointer is dropped, not destroyed; whoever resets must not rely on this to
// free the package.
void ResetConversationEngine() { State() = EngineState{}; }

void BeginConversationCall() { State().itemSoundSlot = -1; }

// Text boxes, voice slot and item sound slot are left alone, so they carry over into a chained
// conversation.
void BeginConversation(uint32_t now) {
    State().nextConversation = NO_NEXT_CONVERSATION;
    State().frameClock = now;
}

bool AddTextBox(int32_t widgetId, int32_t reply) {
    EngineState& state = State();
    if (state.textBoxCount >= MAX_TEXT_BOXES) {
        DebugLog("ccplay: (ERROR) :AddTextBox: no room for a text box beyond %d (widget %d).\n", MAX_TEXT_BOXES,
                 static_cast<int>(widgetId));
        return false;
    }
    // The count is also the next free index: the first box goes to 0, the twentieth to 19.
    state.textBoxes[static_cast<size_t>(state.textBoxCount++)] = sTextBox{widgetId, reply};
    return true;
}

int GetTextBoxCount() { return State().textBoxCount; }

const sTextBox* GetTextBox(int index) {
    const EngineState& state = State();
    if (index < 0 || index >= state.textBoxCount) return nullptr;
    return &state.textBoxes[static_cast<size_t>(index)];
}

// Old boxes stay in the array but lie beyond the count, where GetTextBox refuses them. A pointer
// obtained earlier will show whatever box is added there next.
void ClearTextBoxes() { State().textBoxCount = 0; }

bool IsBoxShown() { return State().boxShown; }

void SetBoxShown(bool shown) { State().boxShown = shown; }

uint16_t GetNextConversation() { return State().nextConversation; }

void SetNextConversation(uint16_t number) { State().nextConversation = number; }

cSoundPackage* GetVoicePackage() { return State().voicePackage; }

void SetVoicePackage(cSoundPackage* package) { State().voicePackage = package; }

int32_t GetVoiceSlot() { return State().voiceSlot; }

void SetVoiceSlot(int32_t slot) { State().voiceSlot = slot; }

int32_t GetVoicedLineCount() { return State().voicedLineCount; }

void SetVoicedLineCount(int32_t count) { State().voicedLineCount = count; }

uint32_t GetConversationFrameClock() { return State().frameClock; }

void SetConversationFrameClock(uint32_t milliseconds) { State().frameClock = milliseconds; }

int32_t GetItemSoundSlot() { return State().itemSoundSlot; }

void SetItemSoundSlot(int32_t slot) { State().itemSoundSlot = slot; }

bool IsQuestLogRunning() { return State().questLogRunning; }

void SetQuestLogRunning(bool running) { State().questLogRunning = running; }

bool AddQuestEntry(const char* text) {
    EngineState& state = State();
    if (state.questEntries.size() >= static_cast<size_t>(MAX_QUEST_ENTRIES)) {
        DebugLog("ccplay: (ERROR) :AddQuestEntry: no room for a quest entry beyond %d.\n", MAX_QUEST_ENTRIES);
        return false;
    }
    // A null text is stored as an empty entry and still takes one of the 30 places, since a
    // std::string must not be built from null.
    state.questEntries.emplace_back(text != nullptr ? text : "");
    return true;
}

int GetQuestEntryCount() { return static_cast<int>(State().questEntries.size()); }

const std::string* GetQuestEntry(int index) {
    const EngineState& state = State();
    if (index < 0 || static_cast<size_t>(index) >= state.questEntries.size()) return nullptr;
    // The pointer leads into the vector, so it holds only until entries are next added or cleared:
    // growth may move the strings.
    return &state.questEntries[static_cast<size_t>(index)];
}

void ClearQuestEntries() { State().questEntries.clear(); }

/*
 * Runs a quest page as a loop over conversation steps. Each pass of QuestLog_Activate first
 * settles which node is current, then QuestLog_ListQuests either gathers an NPC line's texts or,
 * in phase 1, hands over to QuestLog_DrawScroll. That step shows what was gathered, blocks in
 * WaitForQuest, and runs the chosen reply, whose directives can gather the texts for the next
 * pass. The widget ids and the row-to-reply mapping sit in one file-wide page object, so building,
 * scrolling and teardown all work on the same ids. Closing the page sets the conversation's ended
 * flag, which stops the loop.
 */
#include "conversation/QuestLog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "conversation/ConversationEngine.h"
#include "conversation/DirectiveInterpreter.h"
#include "conversation/SavedLineStates.h"
#include "conversation/PlayConversation.h"
#include "conversation/cConversationHost.h"
#include "conversation/detail/ConversationShared.h"
#include "conversation/detail/ReplyStep.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/MissingService.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"
#include "ui/cInterfaceString.h"

namespace {

constexpr int32_t CONVERSATION_ID = 0;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
constexpr uint32_t PAGE_FILL = 0x8410;
constexpr uint32_t BUTTON_FILLS[3] = {0x8000, 0x400, 0x10};
constexpr int32_t STRING_CLOSE = 335;
constexpr int32_t STRING_TITLE = 784;
constexpr int32_t STRING_HEADING = 783;
constexpr int32_t TEXT_SIZE = 256;
constexpr int32_t ENTRIES_FONT = 0;
constexpr int32_t LIST_FONT = 1;
constexpr const char* ENTRY_SEPARATOR = "\n\n";

// The widgets of the open page.
struct QuestPage {
    // An id of -1 means the widget does not exist; Remove, Show and the list check in
    // QuestLog_DrawScroll depend on that.
    int32_t art = -1;
    int32_t close = -1;
    int32_t scrollUp = -1;
    int32_t scrollDown = -1;
    int32_t title = -1;
    int32_t heading = -1;
    int32_t list = -1;
    int32_t entries = -1;
    int32_t questTitle = -1;
    // The reply each row of the list stands for (the list keeps the lines
    // it was made with).
    std::vector<sDialogueLine*> rows;
};

// One instance is enough because QuestLog_Activate refuses to start while a quest log is running.
QuestPage page;

// Takes the id by reference and resets it to -1, so removing the same widget twice does nothing
// the second time.
void Remove(int32_t& id) {
    cInterfaceManager* manager = GetInterfaceManager();
    if (manager != nullptr && id >= 0) {
        manager->ShowObject(id, false);
        manager->RemoveObject(id);
    }
    id = -1;
}

// Gives the widget the manager's surface and draw system before making it visible. A missing
// manager or a negative id is ignored, so callers need not check first.
void Show(int32_t id) {
    cInterfaceManager* manager = GetInterfaceManager();
    if (manager == nullptr || id < 0) return;
    manager->SetObjectDestSurface(id, manager->GetDestSurface());
    manager->ActivateObject(id, manager->GetDrawSystem());
    manager->ShowObject(id, true);
}

std::string Text(int32_t number) {
    // Zeroed up front, so a lookup that writes nothing yields an empty string.
    char text[TEXT_SIZE] = {};
    GetString(number, text, TEXT_SIZE);
    return text;
}

// The code, conversation id and address given here must match what WaitForQuest reads from the
// queue, otherwise a press would go unnoticed.
int32_t Button(const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t code, int32_t sound) {
    cInterfaceManager* manager = GetInterfaceManager();
    const int32_t id = manager->AddButton(highlight, normal, nullptr, x, y, width, height, x, y, 0, 0, SCREEN_WIDTH,
                                          SCREEN_HEIGHT, code, CONVERSATION_ID, ADDRESS_CONVERSATION, 0,
                                          BUTTON_FILLS[0], BUTTON_FILLS[1], BUTTON_FILLS[2]);
    manager->SetObjectSound(id, sound);
    return id;
}

// The page's picture, buttons, title and heading.
void BuildPage(cInterfaceManager& manager) {
    page.art = manager.AddArt("./Data/Interface/Quest.bmp", 0, 0, SCREEN_HEIGHT, SCREEN_WIDTH, PAGE_FILL);
    Show(page.art);
    page.close = Button("./Data/Interface/QuestCloseIn.bmp", "./Data/Interface/QuestClose.bmp", 396, 514, 182, 73,
                        GAMEMESSAGE_CLOSE, 0);
    manager.SetButtonText(page.close, Text(STRING_CLOSE).c_str(), 0, 6, 6);
    Show(page.close);
    // Both scroll buttons send the same message code; ScrollEntries tells them apart by the
    // sender's widget id.
    page.scrollUp = Button("./Data/Interface/QuestScroll_5b.bmp", "./Data/Interface/QuestScroll_5a.bmp", 712, 172, 25,
                           36, GAMEMESSAGE_LIST_PRESSED, 2);
    Show(page.scrollUp);
    page.scrollDown = Button("./Data/Interface/QuestScroll_6b.bmp", "./Data/Interface/QuestScroll_6a.bmp", 712, 400,
                             25, 36, GAMEMESSAGE_LIST_PRESSED, 3);
    Show(page.scrollDown);
    page.title = manager.AddString(Text(STRING_TITLE).c_str(), 421, 11, 2, nullptr, 400, 400, 0);
    Show(page.title);
    page.heading = manager.AddString(Text(STRING_HEADING).c_str(), 35, 68, 0, nullptr, 400, 400, 0);
    Show(page.heading);
}

// Widgets that were never made, such as the quest title when no row was picked, still hold -1 and
// are skipped. The rows are raw pointers to the conversation's lines, so they are dropped with the
// page.
void TakeDownPage() {
    Remove(page.entries);
    Remove(page.close);
    Remove(page.list);
    Remove(page.scrollUp);
    Remove(page.scrollDown);
    Remove(page.title);
    Remove(page.heading);
    Remove(page.questTitle);
    Remove(page.art);
    page.rows.clear();
}

void MakeQuestList(cInterfaceManager& manager, const std::vector<std::string>& texts) {
    // These pointers borrow from texts, which must stay unchanged until SetLines has run.
    std::vector<const char*> lines;
    for (const std::string& text : texts) lines.push_back(text.c_str());
    auto list = std::make_unique<cInterfaceScrollingBox>();
    list->SetFont(manager.GetFont(LIST_FONT));
    list->SetLines(lines.data(), static_cast<int32_t>(lines.size()));
    list->SetHeight(347);
    list->SetWidth(185);
    list->SetFillColour(MakeColor16(0, 255, 0));
    list->SetTextFillColour(MakeColor16(0, 255, 0));
    list->SetTextColour(MakeColor16(129, 196, 235));
    list->SetSelectedTextColour(MakeColor16(255, 255, 255));
    list->SetSpareColour(MakeColor16(0, 181, 52));
    list->SetUpButton("./Data/Interface/QuestScroll_1a.bmp", "./Data/Interface/QuestScroll_1b.bmp", 165, 123);
    list->SetDownButton("./Data/Interface/QuestScroll_2a.bmp", "./Data/Interface/QuestScroll_2b.bmp", 165, 440);
    list->SetButtonSize(25, 36);
    list->SetX(5);
    list->SetY(129);
    list->SetTargetX(5);
    list->SetTargetY(129);
    list->SetClipRect(platform::gfx::Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
    // A picked row reaches WaitForQuest through this code and owner, with the row index in p1.
    list->SetMessageCode(GAMEMESSAGE_MENU_CHOICE);
    list->SetOwner(CONVERSATION_ID, ADDRESS_CONVERSATION);
    list->SetLeftMargin(10);
    // The manager takes ownership of the list. Only the id is kept, so later code looks the object
    // up again and casts it.
    page.list = manager.AddObject(std::move(list));
    manager.SetObjectSound(page.list, 8);
    Show(page.list);
}

// Returns null when there is no manager, no such object, or an object of another type; callers
// treat that as nothing to show or scroll.
cInterfaceString* EntriesText() {
    cInterfaceManager* manager = GetInterfaceManager();
    return manager != nullptr ? dynamic_cast<cInterfaceString*>(manager->GetObject(page.entries)) : nullptr;
}

// Moves position and target together so the two agree after each move.
void PlaceEntries(cInterfaceString& entries, int32_t top) {
    entries.SetY(top);
    entries.SetTargetY(top);
}

// The collected entries, blank lines between them, in the entries area; a
// text taller than the area shows its end.
void ShowEntries(cInterfaceManager& manager) {
    // With nothing collected no widget is made, and page.entries stays -1.
    if (GetQuestEntryCount() == 0) return;
    std::string joined;
    for (int i = 0; i < GetQuestEntryCount(); ++i) {
        if (i > 0) joined += ENTRY_SEPARATOR;
        joined += *GetQuestEntry(i);
    }
    // Cleared only after the texts were copied into joined. The next set of entries then starts
    // empty instead of repeating these.
    ClearQuestEntries();
    page.entries = manager.AddString(joined.c_str(), QUEST_ENTRIES_LEFT, QUEST_ENTRIES_TOP, ENTRIES_FONT, nullptr,
                                     QUEST_ENTRIES_RIGHT - QUEST_ENTRIES_LEFT, 400, 0);
    cInterfaceString* entries = EntriesText();
    if (entries == nullptr) return;
    entries->SetFullColour(188, 226, 247);
    entries->SetClipRect(
        platform::gfx::Rect{QUEST_ENTRIES_LEFT, QUEST_ENTRIES_TOP, QUEST_ENTRIES_RIGHT, QUEST_ENTRIES_BOTTOM});
    Show(page.entries);
    // The area is 198 high (397 - 199). A text 300 high gets its top at 397 - 300 = 97, so its
    // last line ends at the lower edge and the clip rectangle hides what lies above 199.
    const int32_t height = entries->GetTextHeight();
    if (height > QUEST_ENTRIES_BOTTOM - QUEST_ENTRIES_TOP) PlaceEntries(*entries, QUEST_ENTRIES_BOTTOM - height);
}

// A scroll button moves the entries by a line, within the area.
void ScrollEntries(int32_t sender) {
    cInterfaceString* entries = EntriesText();
    if (entries == nullptr) return;
    const int32_t top = entries->GetY();
    // At least 1, so a press still moves the text if the font reports no line height.
    const int32_t line = std::max(entries->GetLineHeight(), 1);
    if (sender == page.scrollUp) {
        // The top may not sink below the area's upper edge: with a line of 16, a top of 190 would
        // become 206 and is held at 199.
        if (top < QUEST_ENTRIES_TOP) PlaceEntries(*entries, std::min(top + line, QUEST_ENTRIES_TOP));
    } else if (top + entries->GetTextHeight() > QUEST_ENTRIES_BOTTOM) {
        // The text's end may not rise above the lower edge. For a text 300 high the lowest top is
        // 97, so a top of 105 with a line of 16 stops at 97 rather than 89.
        PlaceEntries(*entries, std::max(top - line, QUEST_ENTRIES_BOTTOM - entries->GetTextHeight()));
    }
}

void ShowQuestTitle(cInterfaceManager& manager) {
    auto* list = dynamic_cast<cInterfaceScrollingBox*>(manager.GetObject(page.list));
    const char* text = list != nullptr ? list->GetSelectedText() : nullptr;
    // The previous title goes first; otherwise its id would be overwritten and the widget could no
    // longer be removed.
    Remove(page.questTitle);
    page.questTitle = manager.AddString(text != nullptr ? text : "", 360, 80, 0, nullptr, 240, 18, LAYOUT_CENTRED);
    if (auto* title = dynamic_cast<cInterfaceString*>(manager.GetObject(page.questTitle))) {
        title->SetFullColour(129, 196, 235);
    }
    Show(page.questTitle);
}

// Waits for the player: the row of the chosen quest, -1 when the page was
// closed (or the program ends).
int32_t WaitForQuest(cInterfaceManager& manager, int32_t rows) {
    cMessageManager* queue = GetMessageManager();
    for (;;) {
        sGameMessage message;
        // Empties the queue before each frame, so several presses made within one frame are all
        // handled, unless a choice or a close returns first.
        while (queue != nullptr && queue->GetMessage(message, ADDRESS_CONVERSATION, CONVERSATION_ID) != 0) {
            // A row outside the list is ignored, since the caller uses the returned value as an
            // index into page.rows.
            if (message.code == GAMEMESSAGE_MENU_CHOICE && message.p1 >= 0 && message.p1 < rows) {
                ShowQuestTitle(manager);
                return message.p1;
            }
            if (message.code == GAMEMESSAGE_LIST_PRESSED) ScrollEntries(message.senderId);
            if (message.code == GAMEMESSAGE_CLOSE) return -1;
        }
        // Without a queue no choice could arrive, and a failed frame means the page cannot go on;
        // both count as closing.
        if (queue == nullptr || !QuestLog_PumpFrame()) return -1;
        // Escape closes the page, as its close button does.
        if (cInputManager::TakeEscapePress()) return -1;
    }
}

}  // namespace

int32_t GetQuestListWidget() { return page.list; }

int32_t GetQuestEntriesWidget() { return page.entries; }

int32_t GetQuestScrollWidget(bool up) { return up ? page.scrollUp : page.scrollDown; }

bool QuestLog_Activate(int32_t index) {
    sConversation* conversation = GetConversation(index);
    cConversationHost* host = GetConversationHost();
    cInterfaceManager* manager = GetInterfaceManager();
    sGameState* state = GetGameState();
    if (host == nullptr) ReportMissingService("cConversationHost", "QuestLog_Activate");
    // The running check keeps a second quest log from starting inside the first and overwriting
    // its widget ids and saved mode.
    if (conversation == nullptr || host == nullptr || manager == nullptr || state == nullptr || IsQuestLogRunning()) {
        return false;
    }
    // While this flag is set, say directives add their text to the quest entries instead of
    // opening a text box.
    SetQuestLogRunning(true);
    ClearQuestEntries();
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    // An Escape pressed before the page opened would otherwise close it at the first wait.
    cInputManager::DiscardEscapePress();
    host->ShowPlayWindows(false);
    // Kept so that the mode from before the page can be put back after the loop.
    const int32_t gameMode = state->gameMode;
    state->gameMode = GAME_MODE_FRONT_END;
    // Starting the clock here keeps time spent before the page opened out of the first frame's
    // length.
    SetConversationFrameClock(GetSystemTime());
    BuildPage(*manager);

    StartConversationRun(*conversation);
    while (conversation->ended == 0) {
        // The fallback result is stored in the node before the empty-cell step looks at the
        // conversation, so the second works on the first's outcome. Both run before each step,
        // reply steps included.
        conversation->node = Apply_Fallback(*conversation, conversation->npcFallback);
        conversation->node = Apply_Empty_Cell(*conversation, conversation->npcEmptyCells);
        QuestLog_ListQuests(*conversation);
    }

    // Undoes temporary line switches left from the run. After a close this was already done in
    // QuestLog_DrawScroll, and the second call finds nothing to restore.
    Restore_TON_and_TOFF();
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    state->gameMode = gameMode;
    host->ShowPlayWindows(true);
    TakeDownPage();
    ClearQuestEntries();
    SetQuestLogRunning(false);
    return true;
}

// Returns false when there is no host; otherwise the host's own result decides whether
// WaitForQuest goes on.
bool QuestLog_PumpFrame() {
    cConversationHost* host = GetConversationHost();
    if (host == nullptr) return false;
    const uint32_t now = GetSystemTime();
    // The old time must be read before the new one is stored, or each frame would seem to last 0.
    const uint32_t clock = GetConversationFrameClock();
    SetConversationFrameClock(now);
    // A clock of 0 counts as not started and gives a length of 0. Otherwise a clock of 1000 and a
    // time of 1016 give 16, and the unsigned subtraction stays right when the timer wraps.
    return host->PumpInterfaceFrame(clock == 0 ? 0 : now - clock);
}

void QuestLog_ListQuests(sConversation& conversation) {
    if (conversation.phase == 1) {
        QuestLog_DrawScroll(conversation);
        return;
    }
    sDialogueLine* line = EnterNextNpcLine(conversation);
    if (line == nullptr) return;
    const std::string* text = ConversationText(conversation, line->textId);
    if (text != nullptr && !IsNullText(*text)) AddQuestEntry(text->c_str());
    // The items form a chain through their own items pointers. Their directives run in chain
    // order, ahead of the line's own.
    for (const sDialogueLine* item = line->items.get(); item != nullptr; item = item->items.get()) {
        Execute_Directive_list(conversation, item->directives.get());
        // Cleared after each list so a stop raised in one does not carry over into the next.
        SetDirectiveStop(false);
    }
    Execute_Directive_list(conversation, line->directives.get());
    SetDirectiveStop(false);
}

void QuestLog_DrawScroll(sConversation& conversation) {
    cInterfaceManager* manager = GetInterfaceManager();
    if (manager == nullptr || !PrepareOffer(conversation)) return;
    std::vector<sDialogueLine*> offered = OfferedReplies(conversation);
    if (offered.size() > static_cast<size_t>(QUEST_LIST_ROWS)) {
        DebugLog("ccplay: (ERROR) :QuestLog_DrawScroll: %zu quests; the first %d are listed.\n", offered.size(),
                 QUEST_LIST_ROWS);
        offered.resize(static_cast<size_t>(QUEST_LIST_ROWS));
    }
    // The list is made once per opened page, and rows is filled in the same step so that row n
    // stands for reply n. Later passes reuse both.
    if (page.list < 0) {
        std::vector<std::string> texts;
        for (const sDialogueLine* reply : offered) {
            const std::string* text = ConversationText(conversation, reply->textId);
            // A reply without text still gets a row; skipping it would shift the rows after it
            // onto the wrong replies.
            texts.push_back(text != nullptr ? *text : std::string());
        }
        MakeQuestList(*manager, texts);
        page.rows = offered;
    }
    ShowEntries(*manager);
    const int32_t row = WaitForQuest(*manager, static_cast<int32_t>(page.rows.size()));
    // The shown entries go before the reply's directives run, so the next pass can make a fresh
    // widget without losing this id.
    Remove(page.entries);
    if (row < 0) {
        // Closing the page only ends it: no quest was chosen.
        Restore_TON_and_TOFF();
        conversation.ended = 1;
        return;
    }
    RunChosenReply(conversation, *page.rows[static_cast<size_t>(row)]);
}

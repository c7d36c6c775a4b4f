/*
 * Plays a conversation, and those it chains to, from start to finish within one call to
 * PlayConversation, which saves the play state first and restores it afterwards. Each step settles
 * the node through the fallback tables, then either speaks an NPC line or offers replies, as the
 * conversation's phase says. The waits pump game frames and read the player's answers from the
 * message queue. Directives may move the node, change the phase or end the conversation. The ended
 * field stops the steps, while leaving also keeps the remaining directive lists from running.
 */
#include "conversation/PlayConversation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "conversation/ConversationEngine.h"
#include "conversation/DirectiveInterpreter.h"
#include "conversation/SavedLineStates.h"
#include "conversation/cConversationHost.h"
#include "conversation/detail/ConversationShared.h"
#include "conversation/detail/ReplyStep.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/MissingService.h"
#include "core/ShortName.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DirectiveList.h"
#include "dialogue/ScriptDebug.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "ui/cFont.h"
#include "ui/cInterfaceDialogBox.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "world/CCameraman.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t CONVERSATION_ID = 0;
constexpr int32_t NPC_BOX_WIDTH = 250;
constexpr int32_t REPLY_BOX_WIDTH = 400;
constexpr int32_t TEXT_BOX_FONT = 1;
constexpr uint32_t TEXT_BOX_PANEL = 0x80000000u;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
constexpr int32_t REPLY_X = 25;
constexpr int32_t REPLY_BOTTOM = 510;
constexpr int32_t REPLY_SPACING = 20;
constexpr uint32_t CHOICE_FLASH_MS = 100;
constexpr uint32_t FOCUS_MS = 500;
constexpr uint32_t RETURN_TO_LEADER_MS = 700;
constexpr float SPEAKER_HEAD_HEIGHT = 80.0f;
constexpr int32_t BOX_ABOVE_HEAD = 30;
constexpr int32_t NO_SPEAKER_X = 450;
constexpr int32_t NO_SPEAKER_Y = 100;
constexpr int32_t BOX_MIN = 10;
constexpr int32_t BOX_MAX_X = 450;
constexpr int32_t BOX_MAX_Y = 100;
// Steps that may follow one another without a single frame for the player
// (lines without boxes that jump about); beyond it the script loops and the
// conversation ends.
constexpr int MAX_STEPS_WITHOUT_FRAME = 10000;
// Conversations that may chain one to the next without a single frame for
// the player (none shows a box); beyond it the chain loops (a conversation
// that chains to itself, or two to each other) and ends.
constexpr int MAX_CHAINS_WITHOUT_FRAME = 100;
constexpr const char* HOST = "cConversationHost";

// Both endless-loop guards compare this count with an earlier one; only a difference matters, not
// the size.
uint32_t pumpedFrames = 0;
// Set from the moment a conversation is accepted until the play state is restored. Frames are
// pumped meanwhile, and a request made in that time is dropped.
bool playing = false;
// The player left the conversation being played (its remaining lists of
// the step do not run).
bool leaving = false;

// These speakers get their own text colour in ShowNpcLine.
bool IsGameMasterSpeaker(const char* speaker) {
    return SameShortName(speaker, "dm") || SameShortName(speaker, "thedm");
}

// RunChosenReply sets done, so a reply that was picked drops out of later offers for as long as
// done stays set.
bool Available(const sDialogueLine& line) { return line.enabled == 1 && line.done == 0; }

// Accepts -1, so callers can pass the id of a box that was never made.
void RemoveWidget(int32_t id) {
    cInterfaceManager* manager = GetInterfaceManager();
    if (manager == nullptr || id < 0) return;
    manager->ShowObject(id, false);
    manager->RemoveObject(id);
}

// Drains the engine's address: the first code of the set that arrived, 0
// when none did. Other codes are dropped.
int32_t TakeAnswer(std::initializer_list<int32_t> codes, sGameMessage* answer = nullptr) {
    cMessageManager* queue = GetMessageManager();
    // A missing queue counts as a request to close; otherwise the waiting loops would go on for an
    // answer that cannot come.
    if (queue == nullptr) return GAMEMESSAGE_CLOSE_ALL;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_CONVERSATION, CONVERSATION_ID) != 0) {
        for (int32_t code : codes) {
            if (message.code != code) continue;
            if (answer != nullptr) *answer = message;
            // Stops at the first match, so messages behind it stay queued for the next call.
            return code;
        }
    }
    return 0;
}

bool IsLeaving(int32_t code) { return code == GAMEMESSAGE_LOAD_GAME || code == GAMEMESSAGE_CLOSE_ALL; }

void RunList(sConversation& conversation, const sDirective* list) {
    if (leaving) return;
    Execute_Directive_list(conversation, list);
    // The interpreter leaves the stop flag set after a jump. Clearing it here lets the next list
    // of the same step run.
    SetDirectiveStop(false);
}

// The NPC line's text box with its heading, and its voice.
void ShowNpcLine(sConversation& conversation, const sDialogueLine& line, const std::string& text) {
    const char* speaker = ConversationSpeaker(conversation);
    std::string boxText = SpeakerHeading(speaker);
    if (IsScriptDebugOn()) {
        char debug[96];
        std::snprintf(debug, sizeof debug, "%s\n%s(%u.%u) ", conversation.name, speaker,
                      static_cast<unsigned>(conversation.node),
                      static_cast<unsigned>(conversation.currentLineIndex[conversation.node]));
        boxText += debug;
    }
    boxText += text;
    int32_t x = 0;
    int32_t y = 0;
    // Must come before the box is made: it moves the camera, pumps frames and works out where the
    // box goes.
    Focus_On_Character(speaker, x, y);
    const bool dm = IsGameMasterSpeaker(speaker);
    const int32_t box = Show_Text_Box(boxText.c_str(), TEXT_BOX_NPC, x, y, dm ? 129 : 255, dm ? 196 : 255,
                                      dm ? 235 : 255);
    if (box >= 0) {
        // Reply number -1 marks a box that is no choice; WaitForChoice passes over it.
        if (AddTextBox(box, -1)) {
            SetBoxShown(true);
        } else {
            // A box that could not be recorded would not be found by RemoveTextBoxes later, so it
            // is removed at once.
            RemoveWidget(box);
        }
    }
    // The voice does not depend on the box, so it plays even when none could be made.
    if (const std::string* voice = ConversationVoice(conversation, line.textId)) PlayVoice(*voice);
}

// The count of the offer: hooks used up are passed over, one-shot hooks are
// used up by this count and still counted.
int CountOffer(sConversation& conversation) {
    const uint16_t node = conversation.node;
    int count = 0;
    for (const sDialogueLine* line = conversation.replyLines[node].get(); line != nullptr; line = line->next.get()) {
        if (Available(*line)) ++count;
    }
    for (sHook* hook = conversation.hooks[node].get(); hook != nullptr; hook = hook->next.get()) {
        if (hook->mark == 255) continue;
        // Counting changes the hooks, so count once per offer. A hook with mark 1 and two
        // available lines adds 2 the first time and is set to 255; a second count would add 0.
        if (hook->mark != 0) hook->mark = 255;
        for (const sDialogueLine* line = hook->lines; line != nullptr; line = line->next.get()) {
            if (Available(*line)) ++count;
        }
    }
    return count;
}

// Waits for a reply box's click; the index of the chosen reply, -1 when the
// player left.
int32_t WaitForChoice() {
    int32_t chosen = -1;
    int32_t chosenBox = -1;
    uint32_t chosenAt = 0;
    for (;;) {
        sGameMessage message;
        int32_t code = 0;
        // Reading stops once a reply is chosen, so a second click during the flash cannot change
        // the choice.
        while (chosen < 0 &&
               (code = TakeAnswer({GAMEMESSAGE_LOAD_GAME, GAMEMESSAGE_CLOSE_ALL, GAMEMESSAGE_DIALOG_CHOICE},
                                  &message)) != 0) {
            if (IsLeaving(code)) {
                RemoveTextBoxes();
                return -1;
            }
            for (int i = 0; i < GetTextBoxCount(); ++i) {
                const sTextBox* box = GetTextBox(i);
                // The clicked box is recognised by its widget id. The NPC's box and clicks from
                // boxes no longer in the list leave chosen at -1, and the wait goes on.
                if (box->reply < 0 || box->widgetId != message.senderId) continue;
                chosen = box->reply;
                chosenBox = box->widgetId;
            }
            if (chosen < 0) continue;
            // Every other box goes at once; the chosen one flashes a moment.
            for (int i = 0; i < GetTextBoxCount(); ++i) {
                if (GetTextBox(i)->widgetId != chosenBox) RemoveWidget(GetTextBox(i)->widgetId);
            }
            // The list is emptied only after the other widgets are removed, because it holds their
            // ids. From here on chosenBox alone keeps track of the flashing box.
            ClearTextBoxes();
            SetBoxShown(false);
            chosenAt = GetSystemTime();
        }
        if (chosen >= 0 && GetSystemTime() - chosenAt > CHOICE_FLASH_MS) {
            RemoveWidget(chosenBox);
            return chosen;
        }
        // The frames pumped here keep the game running during both the wait and the flash. When
        // one fails, chosenBox may still be -1, which RemoveWidget ignores.
        if (!Conversation_PumpFrame()) {
            RemoveTextBoxes();
            RemoveWidget(chosenBox);
            return -1;
        }
    }
}

// Pumps frames until the time has passed (and, with movies, until no movie
// is pending).
void PumpFor(uint32_t milliseconds, bool untilMovieEnds) {
    cConversationHost* host = GetConversationHost();
    const uint32_t start = GetSystemTime();
    while (host != nullptr) {
        // The unsigned difference stays right when the clock wraps. With 0 milliseconds there is
        // no time left from the start, so frames are pumped only while a movie is pending.
        const bool timeLeft = GetSystemTime() - start < milliseconds;
        const bool movie = untilMovieEnds && host->IsMoviePending();
        if (!timeLeft && !movie) break;
        if (!Conversation_PumpFrame()) break;
    }
}

void RunConversation(sConversation& conversation) {
    BeginConversation(GetSystemTime());
    leaving = false;
    // For this one conversation node 3 starts again at its first NPC line, whatever line an
    // earlier play left there.
    if (strcasecmp(conversation.name, "berx1010") == 0) {
        conversation.currentLine[3] = conversation.npcLines[3].get();
        conversation.currentLineIndex[3] = 0;
    }
    StartConversationRun(conversation);
    uint32_t framesBefore = pumpedFrames;
    int stepsWithoutFrame = 0;
    while (conversation.ended == 0) {
        // The fallback is applied before the empty cells, and both before every step, because the
        // directives of the last step may have changed the node or its tables.
        conversation.node = Apply_Fallback(conversation, conversation.npcFallback);
        conversation.node = Apply_Empty_Cell(conversation, conversation.npcEmptyCells);
        Speak_Line(conversation);
        // Any pumped frame resets the count, so a long conversation that shows boxes never reaches
        // the limit.
        if (pumpedFrames != framesBefore) {
            framesBefore = pumpedFrames;
            stepsWithoutFrame = 0;
        } else if (++stepsWithoutFrame > MAX_STEPS_WITHOUT_FRAME) {
            DebugLog("ccplay: (ERROR) :PlayConversation: %s steps on without end; ended.\n", conversation.name);
            conversation.ended = 1;
        }
    }
    Restore_TON_and_TOFF();
    // A box can still be up when a directive ended the conversation or no reply was left to offer;
    // the player gets to read it. After the player has left, the boxes are already gone, so
    // nothing is asked twice.
    if (GetTextBoxCount() > 0) Wait_For_Continue();
}

// After the conversations: the camera back on the leader when the selection
// moved, and any movie a directive started played to its end.
void ReturnToParty(CWorld* world, int32_t selected) {
    // Focus_On_Character selects each speaker it finds, so a changed selection means the camera
    // may have been moved as well.
    if (world != nullptr && world->GetActorList().GetSelectedId() != selected) {
        cRenderedThing* leader =
            world->GetActorList().FindById(static_cast<ThingId>(world->GetGroup().GetLeaderId()));
        if (leader != nullptr) {
            Vector3 position;
            leader->GetPosition(position);
            if (world->GetCameraman() != nullptr) world->GetCameraman()->SetGoal(position);
            world->GetActorList().SelectById(static_cast<int32_t>(leader->id));
        }
        PumpFor(RETURN_TO_LEADER_MS, true);
    }
    // Needed when the selection did not change, as a movie may still be pending then. With none
    // pending it returns without pumping a frame.
    PumpFor(0, true);
}

}  // namespace

// The speaker is the symbol named by operand 2 of the first head directive. Without a head list or
// a known symbol the result is an empty string, never null.
const char* ConversationSpeaker(const sConversation& conversation) {
    if (conversation.headList == nullptr) return "";
    const std::string* symbol = GetSymbolName(Get_Operand16(*conversation.headList, 2));
    return symbol != nullptr ? symbol->c_str() : "";
}

void RemoveTextBoxes() {
    // The widgets go before the list is cleared, since the list is what knows their ids.
    for (int i = 0; i < GetTextBoxCount(); ++i) RemoveWidget(GetTextBox(i)->widgetId);
    ClearTextBoxes();
}

uint32_t GetConversationFrameCount() { return pumpedFrames; }

// The mode is ignored. Every refusal returns false before any state is changed; true means the
// conversation was played, including when the player left it.
bool PlayConversation(int32_t index, int32_t mode) {
    static_cast<void>(mode);
    sGameState* state = GetGameState();
    if (state == nullptr || state->gameMaster == nullptr) {
        DebugLog("PlayConversation : (WARNING) : conversation %d asked for without a game to play it in.\n",
                 static_cast<int>(index));
        return false;
    }
    cConversationHost* host = GetConversationHost();
    if (host == nullptr) {
        ReportMissingService(HOST, "PlayConversation");
        return false;
    }
    sConversation* conversation = GetConversation(index);
    if (conversation == nullptr) {
        DebugLog("PlayConversation : (WARNING) : conversation %d is not loaded; nothing plays.\n",
                 static_cast<int>(index));
        return false;
    }
    if (playing) {
        DebugLog("PlayConversation : (WARNING) : conversation %d asked for while another plays; dropped.\n",
                 static_cast<int>(index));
        return false;
    }
    playing = true;

    // Kept to be written back at the end; it also decides which camera mode returns.
    const int32_t playState = state->combatState;
    state->combatState = COMBAT_STATE_CONVERSATION;
    CWorld* world = state->world;
    CCameraman* camera = world != nullptr ? world->GetCameraman() : nullptr;
    if (camera != nullptr) camera->mode = CCameraman::MODE_FREE;
    if (cInterfaceManager* manager = GetInterfaceManager()) manager->SetCursorType(0);
    BeginConversationCall();
    GetInputManager().SetInputMode(INPUTMODE_CONVERSATION);
    // Taken before any speaker is selected, so that ReturnToParty can tell whether the selection
    // moved.
    const int32_t selected = world != nullptr ? world->GetActorList().GetSelectedId() : -1;

    uint32_t framesBefore = pumpedFrames;
    int chainsWithoutFrame = 0;
    while (conversation != nullptr) {
        RunConversation(*conversation);
        const uint16_t next = GetNextConversation();
        if (next == NO_NEXT_CONVERSATION) break;
        if (pumpedFrames != framesBefore) {
            framesBefore = pumpedFrames;
            // A pumped frame since the last chain resets the count; the 101st chain in a row
            // without one ends the play.
            chainsWithoutFrame = 0;
        } else if (++chainsWithoutFrame > MAX_CHAINS_WITHOUT_FRAME) {
            DebugLog("PlayConversation : (ERROR) : %s chains on to conversation %u without end; the chain ends.\n",
                     conversation->name, static_cast<unsigned>(next));
            break;
        }
        // A null result is logged below and ends the loop, so the play state is still restored.
        conversation = GetConversation(next);
        if (conversation == nullptr) {
            DebugLog("PlayConversation : (WARNING) : chained conversation %u is not loaded; the chain ends.\n",
                     static_cast<unsigned>(next));
        }
    }

    // Has to come before play input is set: it may pump frames, and each one switches input back
    // to conversation mode.
    ReturnToParty(world, selected);
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    if (camera != nullptr) {
        camera->mode = playState == COMBAT_STATE_COMBAT ? CCameraman::MODE_COMBAT : CCameraman::MODE_PARTY;
    }
    state->combatState = playState;
    // Discards answers that were not read, so a late click cannot answer the first box of the next
    // conversation.
    if (cMessageManager* queue = GetMessageManager()) queue->RemoveMessages(ADDRESS_CONVERSATION, CONVERSATION_ID);
    // Read before Resume and written back after it, so the game mode ends up as front end or play
    // whatever Resume does to it. In the front end, interface input replaces the play input set
    // above.
    const bool movieMode = state->gameMode == GAME_MODE_FRONT_END;
    if (movieMode) GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    host->Resume();
    state->gameMode = movieMode ? GAME_MODE_FRONT_END : GAME_MODE_PLAY;
    playing = false;
    return true;
}

bool Conversation_PumpFrame() {
    cConversationHost* host = GetConversationHost();
    if (host == nullptr) return false;
    const uint32_t now = GetSystemTime();
    const uint32_t clock = GetConversationFrameClock();
    // A clock of 0 means no earlier frame, so that frame lasts 0 ms. With the clock at 5000 and
    // the time at 5016 it lasts 16.
    const uint32_t frame = clock == 0 ? 0 : now - clock;
    SetConversationFrameClock(now);
    // Set again on every frame, so a change of input mode made during the previous frame does not
    // last.
    GetInputManager().SetInputMode(INPUTMODE_CONVERSATION);
    ++pumpedFrames;
    // False means the player is leaving or there is no host; callers must stop waiting then.
    return host->PumpFrame(frame);
}

sDialogueLine* EnterNextNpcLine(sConversation& conversation) {
    uint16_t node = conversation.node;
    while (node < CONVERSATION_NODE_COUNT && conversation.npcLines[node] == nullptr) ++node;
    // The last node counts as the end: reaching it without finding earlier lines ends the
    // conversation, even if it has lines of its own.
    if (node >= CONVERSATION_NODE_COUNT - 1) {
        conversation.node = CONVERSATION_NODE_COUNT;
        conversation.ended = 1;
        return nullptr;
    }
    conversation.node = node;
    // Set before the line's directives run, so replies follow by default and a directive can still
    // put the phase back to 0.
    conversation.phase = 1;
    sDialogueLine* line = conversation.currentLine[node];
    // The node's current line is used when there is one, otherwise its first.
    return line != nullptr ? line : conversation.npcLines[node].get();
}

void Speak_Line(sConversation& conversation) {
    if (conversation.phase == 1) {
        Show_Player_Choices(conversation);
        return;
    }
    sDialogueLine* line = EnterNextNpcLine(conversation);
    if (line == nullptr) return;
    const std::string* text = ConversationText(conversation, line->textId);
    // A line without text shows no box, but its directives still run; such lines can serve purely
    // to steer.
    if (text == nullptr || IsNullText(*text)) {
        SetBoxShown(false);
    } else {
        ShowNpcLine(conversation, *line, *text);
    }
    // The items hang one below another through items, not next. Their lists run before the line's
    // own, so the line's directives have the last word.
    for (const sDialogueLine* item = line->items.get(); item != nullptr; item = item->items.get()) {
        RunList(conversation, item->directives.get());
    }
    SetVoicedLineCount(1);
    RunList(conversation, line->directives.get());
    // Phase 0 here means the directives sent the conversation on to another NPC line. No offer
    // will follow to take the box away, so the player must confirm it first. In phase 1 the box
    // stays up beside the replies.
    if (conversation.phase == 0 && IsBoxShown() && !leaving && Wait_For_Continue()) conversation.ended = 1;
}

bool PrepareOffer(sConversation& conversation) {
    const uint16_t before = conversation.node;
    conversation.node = Apply_Fallback(conversation, conversation.replyFallback);
    conversation.node = Apply_Empty_Cell(conversation, conversation.replyEmptyCells);
    // The fallback led to another node, so its NPC line has to be spoken before any replies are
    // offered.
    if (conversation.node != before) {
        conversation.phase = 0;
        return false;
    }
    // Redirects are followed until the node stays the same. The limit on turns ends a circle, such
    // as two nodes that redirect to each other.
    for (int turn = 0; turn < CONVERSATION_NODE_COUNT; ++turn) {
        const uint16_t from = conversation.node;
        conversation.node = Apply_Fallback(conversation, conversation.replyRedirect);
        conversation.node = Apply_Empty_Cell(conversation, conversation.redirectEmptyCells);
        if (conversation.node == from) break;
    }
    SetDirectiveStop(false);
    if (conversation.node >= CONVERSATION_NODE_COUNT) {
        conversation.ended = 1;
        return false;
    }
    uint16_t withReplies = conversation.node;
    while (withReplies < CONVERSATION_NODE_COUNT && conversation.replyLines[withReplies] == nullptr) ++withReplies;
    // The search ahead only asks whether replies remain from here on; it does not move the node.
    // Hooks on the present node are enough to keep the conversation going without them.
    if (withReplies >= CONVERSATION_NODE_COUNT - 1 && conversation.hooks[conversation.node] == nullptr) {
        conversation.node = CONVERSATION_NODE_COUNT - 1;
        conversation.ended = 1;
        return false;
    }
    // After the choice the next step speaks an NPC line again, unless the reply's directives set
    // another phase.
    conversation.phase = 0;
    // Uses up the one-shot hooks of this node, so it comes after all checks that could still drop
    // the offer.
    if (CountOffer(conversation) == 0) {
        conversation.ended = 1;
        return false;
    }
    return true;
}

// The node's own replies come first, then those of its hooks. A reply's place in this list is the
// number its box carries, so the order must stay fixed until the choice is made. The pointers
// belong to the conversation.
std::vector<sDialogueLine*> OfferedReplies(sConversation& conversation) {
    std::vector<sDialogueLine*> offered;
    const uint16_t node = conversation.node;
    for (sDialogueLine* line = conversation.replyLines[node].get(); line != nullptr; line = line->next.get()) {
        if (Available(*line)) offered.push_back(line);
    }
    for (const sHook* hook = conversation.hooks[node].get(); hook != nullptr; hook = hook->next.get()) {
        if (hook->lines == nullptr) break;
        for (sDialogueLine* line = hook->lines; line != nullptr; line = line->next.get()) {
            if (Available(*line)) offered.push_back(line);
        }
    }
    return offered;
}

void RunChosenReply(sConversation& conversation, sDialogueLine& reply) {
    // The lines switched for the last offer are restored before the reply's directives run;
    // restoring afterwards would undo the switches these directives make.
    Restore_TON_and_TOFF();
    reply.done = 1;
    Execute_Directive_list(conversation, reply.directives.get());
    // Without a jump the conversation moves on one node. After a jump the directive has already
    // set the node, so only the flag is cleared. RunList would clear the flag before this test
    // could see it.
    if (!IsDirectiveStopSet()) {
        ++conversation.node;
    } else {
        SetDirectiveStop(false);
    }
}

void Show_Player_Choices(sConversation& conversation) {
    if (!PrepareOffer(conversation)) return;
    std::vector<sDialogueLine*> offered = OfferedReplies(conversation);
    // The NPC's box is still in the list and takes up one of the places.
    const size_t room = static_cast<size_t>(MAX_TEXT_BOXES - GetTextBoxCount());
    if (offered.size() > room) {
        DebugLog("ccplay: (ERROR) :Show_Player_Choices: %s offers %zu replies; the first %zu are shown.\n",
                 conversation.name, offered.size(), room);
        offered.resize(room);
    }
    const int32_t count = static_cast<int32_t>(offered.size());
    for (int32_t i = 0; i < count; ++i) {
        const std::string* text = ConversationText(conversation, offered[static_cast<size_t>(i)]->textId);
        // The replies are stacked upwards from the bottom edge: three of them stand at 450, 470
        // and 490.
        const int32_t y = REPLY_BOTTOM - REPLY_SPACING * count + REPLY_SPACING * i;
        const int32_t box = Show_Text_Box(text != nullptr ? text->c_str() : "", TEXT_BOX_REPLY, REPLY_X, y, 255, 255,
                                          255);
        // Stores i with the box, so the number WaitForChoice returns leads straight back to
        // offered.
        if (box >= 0 && !AddTextBox(box, i)) RemoveWidget(box);
    }

    const int32_t chosen = WaitForChoice();
    if (chosen < 0 || static_cast<size_t>(chosen) >= offered.size()) {
        // Keeps any later directive list of this run from being carried out, while ended stops the
        // steps.
        leaving = true;
        conversation.ended = 1;
        return;
    }
    RunChosenReply(conversation, *offered[static_cast<size_t>(chosen)]);
}

// True when the player left instead of continuing. The boxes are removed in both cases, and
// leaving is set here, so callers need only end the conversation.
bool Wait_For_Continue() {
    bool left = false;
    for (;;) {
        const int32_t code = TakeAnswer({GAMEMESSAGE_LOAD_GAME, GAMEMESSAGE_CLOSE_ALL, GAMEMESSAGE_DIALOG_CONTINUE});
        if (code != 0) {
            left = IsLeaving(code);
            break;
        }
        // A failed frame counts as leaving, since no answer could arrive without frames.
        if (!Conversation_PumpFrame()) {
            left = true;
            break;
        }
    }
    RemoveTextBoxes();
    SetBoxShown(false);
    if (left) leaving = true;
    return left;
}

// Gives the widget id, or -1 when no box could be made. The caller has to record the box with
// AddTextBox or remove it, as nothing here keeps track of it.
int32_t Show_Text_Box(const char* text, int32_t kind, int32_t x, int32_t y, int32_t red, int32_t green,
                      int32_t blue) {
    cInterfaceManager* manager = GetInterfaceManager();
    if (manager == nullptr) return -1;
    const bool reply = kind == TEXT_BOX_REPLY;
    const int32_t width = reply ? REPLY_BOX_WIDTH : NPC_BOX_WIDTH;
    const int32_t id = manager->AddDialogBox(WIDGET_IDLE, nullptr, text, x, y, width, -1, 0, 0, width, -1, 0,
                                             TEXT_BOX_FONT, x, y, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                                             ANCHOR_TOP_LEFT, TEXT_BOX_PANEL, 1, reply ? 1 : 0);
    auto* box = dynamic_cast<cInterfaceDialogBox*>(manager->GetObject(id));
    if (box == nullptr) return -1;
    box->GetTextLabel().SetColour(MakeColor16(red, green, blue));
    // Makes this engine the owner of the box, at the address and id that TakeAnswer reads.
    box->SetOwner(CONVERSATION_ID, ADDRESS_CONVERSATION);
    // The kind doubles as the box's message code, which is how the waits tell a reply from a
    // continue.
    box->SetMessageCode(kind);
    manager->SetObjectDestSurface(id, manager->GetDestSurface());
    manager->ActivateObject(id, manager->GetDrawSystem());
    manager->ShowObject(id, true);
    return id;
}

void Focus_On_Character(const char* name, int32_t& x, int32_t& y) {
    // Set first, so that every early return leaves a usable place for the box.
    x = NO_SPEAKER_X;
    y = NO_SPEAKER_Y;
    cRenderedThing* thing =
        FindNamedThing({THING_TYPE_CREATURE, THING_TYPE_MONSTER, THING_TYPE_INTERACTIVE_ITEM}, name);
    CWorld* world = ConversationWorld();
    if (thing == nullptr || world == nullptr) return;
    Vector3 position;
    thing->GetPosition(position);
    if (CCameraman* camera = world->GetCameraman()) {
        camera->mode = CCameraman::MODE_FREE;
        Vector3 goal = position;
        camera->SetGoal(goal);
    }
    world->GetActorList().SelectById(static_cast<int32_t>(thing->id));
    // Gives the camera time to reach the speaker. The position on screen is worked out afterwards,
    // because before the move it would belong to the old view.
    PumpFor(FOCUS_MS, true);
    Vector3 head = position;
    head.z += SPEAKER_HEAD_HEIGHT;
    Vector3 view;
    world->WorldToView(head, view);
    // Clamping does not remove a NaN, and converting one to an integer is undefined, so the
    // default place is kept.
    if (!std::isfinite(view.x) || !std::isfinite(view.y)) return;
    // Keeps the box on the screen and above the replies: a view point of 620, 90 gives 450, 60,
    // and a height of 25 gives -5, raised to 10.
    const float screenX = std::clamp(view.x, static_cast<float>(BOX_MIN), static_cast<float>(BOX_MAX_X));
    const float screenY =
        std::clamp(view.y - static_cast<float>(BOX_ABOVE_HEAD), static_cast<float>(BOX_MIN), static_cast<float>(BOX_MAX_Y));
    x = static_cast<int32_t>(screenX);
    y = static_cast<int32_t>(screenY);
}

// The world and encounter directives: the state of an interactive object,
// an encounter to fight, an encounter taken away.
#include <array>
#include <string>

#include "conversation/DirectiveInterpreter.h"
#include "conversation/PlayConversation.h"
#include "conversation/detail/ConversationShared.h"
#include "conversation/detail/GameDirectiveGroups.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/ShortName.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DirectiveList.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CMonster.h"
#include "rules/CObstructionItem.h"
#include "rules/cItem.h"
#include "things/ThingTypes.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/sEncounterRecord.h"

namespace {

constexpr uint8_t cctREAP = 60;
constexpr uint8_t cctSETSTATE = 121;
constexpr uint8_t cctCOMBAT = 122;

constexpr int32_t CONVERSATION_ID = 0;
// Item states by the selector: the states of an item's own activation,
// deactivation and breaking.
constexpr std::array<int32_t, 3> ITEM_STATES = {15, 16, 19};
// Taken from an item state to get the value of its game flag: states 15, 16 and 19 become 1, 2 and
// 5.
constexpr int32_t ITEM_STATE_BASE = 14;
// An update this long finishes the state's animation at once.
constexpr float FINISH_ANIMATION_MS = 100000.0f;
// Surprise codes of the combat start by the selector.
constexpr std::array<int32_t, 3> SURPRISE_CODES = {-1, -2, 0};
// Second parameter of the game master's message: both directives post the same message code, and
// this value tells a start from a removal.
constexpr int32_t SPAWN = 1;
constexpr int32_t TAKE_AWAY = 0;
constexpr uint32_t MS_PER_SECOND = 1000;
constexpr int32_t REAPED_FLAG = 2;
// Game-flag kinds: encounter states and object states.
constexpr int32_t GAME_FLAG_ENCOUNTER = 2;
constexpr int32_t GAME_FLAG_OBJECT = 3;

CGameMaster* GameMaster() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->gameMaster : nullptr;
}

CMarkerManager* Markers() {
    CWorld* world = ConversationWorld();
    return world != nullptr ? world->GetMarkerManager() : nullptr;
}

// Both encounter directives act through the message queue instead of calling the game master. The
// delay is in milliseconds, and without a queue nothing is posted.
void PostToGameMaster(int32_t encounter, int32_t p2, int32_t p3, int32_t p4, int32_t p5, uint32_t delay) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_CONVERSATION, CONVERSATION_ID, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER,
                           encounter, p2, p3, p4, p5, 0, delay, true, 0, 0, 0, 0, 0);
    }
}

// Sets an object to one of three states. An interactive item found in the world is changed
// directly; for any other known name the state is kept as a game flag. Selector 2, for example,
// gives item state 19 or flag value 5.
DirectiveResult DoSetState(sConversation&, const sDirective& directive) {
    CGameMaster* master = GameMaster();
    CMarkerManager* markers = Markers();
    if (master == nullptr || markers == nullptr) {
        LogMissingService("cctSETSTATE");
        return DIRECTIVE_CONTINUE;
    }
    const char* name = GetDialogueName(OBJECT_NAMES, Get_Operand16(directive, 0));
    const uint16_t selector = Get_Operand16(directive, 1);
    // The selector must be checked before it indexes ITEM_STATES. Both operands are checked before
    // anything changes, so a bad directive has no partial effect.
    if (name == nullptr || selector >= ITEM_STATES.size()) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (cctSETSTATE): object %u or state %u does not exist.\n",
                 static_cast<unsigned>(Get_Operand16(directive, 0)), static_cast<unsigned>(selector));
        return DIRECTIVE_CONTINUE;
    }
    const int32_t state = ITEM_STATES[selector];
    // A dynamic_cast of null gives null, so a name that is not found and a thing that is no cItem
    // both take the game-flag branch.
    if (auto* item = dynamic_cast<cItem*>(FindNamedThing({THING_TYPE_INTERACTIVE_ITEM}, name))) {
        item->SetState(state, true);
        item->Update(FINISH_ANIMATION_MS);
        // An obstruction gets a second call after its item state is set and its animation
        // finished; the uint8_t argument selects a different SetState from the two-argument one
        // above.
        if (item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION) {
            if (auto* door = dynamic_cast<CObstructionItem*>(item)) door->SetState(static_cast<uint8_t>(0));
        }
    } else {
        master->SetGameFlag(name, GAME_FLAG_OBJECT, static_cast<int8_t>(state - ITEM_STATE_BASE));
    }
    markers->ResetActiveList();
    return DIRECTIVE_CONTINUE;
}

// Finds the encounter's record, by name or through the speaker, and posts its id to the game
// master with the surprise code and two optional constants. Each failure ends the directive before
// anything is posted.
DirectiveResult DoCombat(sConversation& conversation, const sDirective& directive) {
    CMarkerManager* markers = Markers();
    if (markers == nullptr) {
        LogMissingService("cctCOMBAT");
        return DIRECTIVE_CONTINUE;
    }
    const char* name = GetDialogueName(ENCOUNTER_NAMES, Get_Operand16(directive, 0));
    const uint16_t surprise = Get_Operand16(directive, 1);
    // Selectors 0, 1 and 2 stand for the codes -1, -2 and 0; anything larger would read past the
    // array.
    if (surprise >= SURPRISE_CODES.size()) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (cctCOMBAT): surprise %u does not exist.\n",
                 static_cast<unsigned>(surprise));
        return DIRECTIVE_CONTINUE;
    }
    sEncounterRecord record;
    bool found = false;
    // The name "generic" means the encounter that the speaking creature itself belongs to, so one
    // script line can serve many creatures.
    const bool generic = name != nullptr && SameShortName(name, "generic");
    if (generic) {
        const auto* creature = dynamic_cast<const CMonster*>(
            FindNamedThing({THING_TYPE_MONSTER}, ConversationSpeaker(conversation)));
        // The order matters: the creature must exist before its id is read, and a negative id is
        // never looked up. The record is filled only by the last step, so it may be used only when
        // found is true.
        found = creature != nullptr && creature->encounterId >= 0 &&
                markers->GetEncounterData(creature->encounterId, record);
        if (!found) ShowScriptError("ERROR: (cctCOMBAT) : Unable to find generic encounter");
    } else {
        found = name != nullptr && markers->FindEncounterByName(name, record);
        if (!found) ShowScriptError("ERROR: (cctCOMBAT) : Unable to find encounter %s", name != nullptr ? name : "");
    }
    if (!found) return DIRECTIVE_CONTINUE;
    // An operand that is not a constant is sent as -1.
    const int32_t first = directive.kinds[2] == OPERAND_KIND_CONSTANT ? Get_Operand16(directive, 2) : -1;
    const int32_t second = directive.kinds[3] == OPERAND_KIND_CONSTANT ? Get_Operand16(directive, 3) : -1;
    PostToGameMaster(static_cast<int32_t>(record.GetId()), SPAWN, SURPRISE_CODES[surprise], first, second, 0);
    return DIRECTIVE_CONTINUE;
}

// Takes an encounter away after a delay and records this in its game flag. The record is looked up
// first because the message needs its id and the flag its name.
DirectiveResult DoReap(sConversation&, const sDirective& directive) {
    CMarkerManager* markers = Markers();
    if (markers == nullptr) {
        LogMissingService("cctREAP");
        return DIRECTIVE_CONTINUE;
    }
    const char* name = GetDialogueName(ENCOUNTER_NAMES, Get_Operand16(directive, 0));
    sEncounterRecord record;
    if (name == nullptr || !markers->FindEncounterByName(name, record)) {
        ShowScriptError("ERROR: (cctREAP) : Unable to find encounter %s", name != nullptr ? name : "");
        return DIRECTIVE_CONTINUE;
    }
    // The script gives seconds and the queue takes milliseconds: an operand of 5 becomes 5000.
    const uint32_t delay = static_cast<uint32_t>(Get_Operand_Value(directive, 1)) * MS_PER_SECOND;
    PostToGameMaster(static_cast<int32_t>(record.GetId()), TAKE_AWAY, 0, 0, 0, delay);
    // The flag is set at once and does not wait for the delayed message. Without a game master the
    // message is still posted and only the flag is left out.
    if (CGameMaster* master = GameMaster()) master->SetGameFlag(record.GetName().c_str(), GAME_FLAG_ENCOUNTER, REAPED_FLAG);
    return DIRECTIVE_CONTINUE;
}

}  // namespace

// Must run before scripts use these codes; it registers the three handlers through
// SetGameDirective.
void InstallWorldDirectives() {
    SetGameDirective(cctREAP, DoReap);
    SetGameDirective(cctSETSTATE, DoSetState);
    SetGameDirective(cctCOMBAT, DoCombat);
}

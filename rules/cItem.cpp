/*
 * Runs an interactive item of the level: its menu, its open, closed and broken states, its trap
 * and the dialogue tied to it. A click or menu choice does not change the item directly; it posts
 * a message asking the selected character to act. Requests and damage come back through
 * HandleMessage and end in Activate, Deactivate or Break, which update the state, game flag and
 * dialogue together. interactingActor carries the character from the click to the later steps, and
 * -1 means nobody. The speech bubble is an interface widget remembered by its id.
 */
#include "rules/cItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "core/ShortName.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/math/CBoundingBox.h"
#include "core/sGameState.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/cConversationStarter.h"
#include "effects/CVisualEffect.h"
#include "engine/figure/CFigureInstance.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CObstructionItem.h"
#include "rules/sTrapRecord.h"
#include "things/ThingTables.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cThingRelations.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceMenu.h"
#include "world/CLevelStrings.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/markers/CMarkerManager.h"

namespace {

// Game-flag kind of item states.
constexpr int32_t ITEM_STATE_FLAG_KIND = 3;
// The state values of the game flags: the item state minus 14.
constexpr int32_t FLAG_BROKEN = 1;
constexpr int32_t FLAG_ACTIVE = 2;
constexpr int32_t FLAG_INACTIVE = 5;
// Dialogue triggers.
constexpr uint8_t TRIGGER_BREAK = 1;
constexpr uint8_t TRIGGER_ACTIVATE = 2;
constexpr uint8_t TRIGGER_DEACTIVATE = 5;

// Sub-kinds of GAMEMESSAGE_INTERACT sent to the acting character.
constexpr int32_t INTERACT_OPEN = 1;
constexpr int32_t INTERACT_BREAK = 7;
constexpr int32_t INTERACT_SECOND_ACTION = 9;
// Requests of GAMEMESSAGE_ITEM_REQUEST.
constexpr int32_t REQUEST_BREAK = 7;
constexpr int32_t REQUEST_ARRIVED = 8;
constexpr int32_t REQUEST_REVEAL = 9;
// Sub-codes: damage to a thing, a visual effect attached to it.
constexpr int32_t FIGHT_DAMAGE = 17;
constexpr int32_t ACTION_ATTACH_EFFECT = 7;
// The action sub-code of a spell of a list: list + 4.
constexpr int32_t ACTION_FIRST_SPELL_LIST = 4;

// Texts of the string table.
constexpr int32_t TEXT_BREAK = 8;
constexpr int32_t TEXT_SOMEONE_IN_THE_WAY = 390;
constexpr int32_t TEXT_IN_THE_WAY_285 = 954;
constexpr int32_t MODEL_TEXT_954 = 285;

// Models with rules of their own.
constexpr int32_t MODEL_FADING = 174;
constexpr int32_t MODEL_BREAKS_ON_ACTIVATE = 292;
constexpr int32_t MODELS_WITHOUT_BASE_ENTRY[] = {175, 176, 191};
constexpr int32_t MODELS_PASSAGE[] = {72, 79};
constexpr int32_t MODELS_WRECKAGE[] = {86, 158, 159, 160};
constexpr int32_t FIRST_STATIC_GENERATOR = 260;
constexpr int32_t LAST_STATIC_GENERATOR = 282;
constexpr int32_t STATIC_TRANSPORTER = 255;
constexpr int32_t BREAK_EFFECT = 294;

// The unique tag whose conversation waits for a party of two.
constexpr const char* PARTY_TAG = "eadsword";
constexpr int32_t PARTY_TAG_MEMBERS = 2;

// The bubble: its pictures, its font, its width and the screen it stays in.
constexpr const char* BUBBLE_TOP = "./Data/Interface/Bubgreen1.bmp";
constexpr const char* BUBBLE_BOTTOM = "./Data/Interface/Bubgreen2.bmp";
constexpr int32_t BUBBLE_FONT = 3;
constexpr int32_t BUBBLE_WIDTH = 100;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
constexpr uint8_t BUBBLE_HIGHLIGHT_BAR = 1;
// Names this long or longer are split into two title lines.
constexpr size_t TITLE_SPLIT_LENGTH = 27;
constexpr size_t TITLE_SPLIT_SEARCH = 26;

// The message panel's place and how long its lines stay.
constexpr int32_t PANEL_X = 250;
constexpr int32_t PANEL_Y = 500;
constexpr float PANEL_LIFE = 10000.0f;

// Effects fastened to an item point up and aim above it.
constexpr float EFFECT_UP = 60.0f;
// Time that shows the broken pose of an item without hit points.
constexpr float BROKEN_POSE_TIME = 10000.0f;
constexpr float DEGREES_TO_RADIANS = 0.01745328f;

template <size_t N>
bool Contains(const int32_t (&values)[N], int32_t value) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

}  // namespace

cItem::cItem() {
    thingType = THING_TYPE_INTERACTIVE_ITEM;
    // -1 marks a free slot, which is what AddTrapSpotter looks for.
    std::fill(std::begin(trapAttempts), std::end(trapAttempts), -1);
}

cItem::~cItem() {
    // The bubble belongs to the interface manager and would otherwise stay on screen, sending its
    // choices to an item that is gone.
    HideInfoBubble();
    FreeMenu();
}

// --- Per frame ---

void cItem::Update(float dt) {
    // Counts calls of Update, not seconds. BeginInteraction ignores clicks until it is back at
    // zero.
    if (busyCountdown > 0) --busyCountdown;
    ProcessMessages();
    UpdatePush(dt);
    CBrelActor::Update(dt);
    if (figureTypeId == MODEL_FADING) UpdateFadingFigure();
}

void cItem::UpdateFadingFigure() {
    const CFigureInstance* instance = figure.get();
    if (instance == nullptr) return;
    const float length = instance->GetLength();
    // The share of the current animation already played: start 2, clock 3 and length 4 give 0.25,
    // so an appearing item has alpha 0.25 and a vanishing one 0.75. An animation without length
    // counts as finished.
    const float t = length > 0.0f ? (instance->GetClockTime() - instance->GetStart()) / length : 1.0f;
    if (states[STATE_APPEARING]) {
        alpha = std::min(t, 1.0f);
    } else if (states[STATE_BROKEN] || states[STATE_INACTIVE]) {
        alpha = std::max(1.0f - t, 0.0f);
        // With no hit points and breakable set, the last branch below no longer applies, so the
        // item does not jump back to full alpha once it has faded.
        SetHitPoints(0);
        breakable = 1;
    } else if (HasHitPointsLeft() || !breakable) {
        alpha = 1.0f;
    }
}

void cItem::UpdatePush(float) {}

// --- Spawn and release ---

bool cItem::Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner, const Vector3& position) {
    busyCountdown = 0;
    const bool spawned = CBrelActor::Spawn(kindName, type, figureTypeId, owner, position);

    const char* name = GetLevelStrings().Get(static_cast<int32_t>(nameIndex));
    std::memset(displayName, 0, sizeof displayName);
    // The buffer is cleared first and its last byte is never written, so a name that is too long
    // is cut and still terminated.
    if (name != nullptr) std::strncpy(displayName, name, sizeof displayName - 1);

    // Obstructions, the listed models and items that cannot be broken or have no hit points left
    // get no break entry at this point.
    if (interactiveType != INTERACTIVE_ITEM_OBSTRUCTION && !Contains(MODELS_WITHOUT_BASE_ENTRY, figureTypeId) &&
        breakable && HasHitPointsLeft()) {
        AddMenuEntry(GetText(TEXT_BREAK));
    }
    // An item that enters the level already broken must not play its breaking animation. The clock
    // is pushed far past the end at once, and the menu is emptied so that clicks find nothing to
    // do.
    if (breakable && !HasHitPointsLeft()) {
        if (CFigureInstance* instance = figure.get()) {
            instance->StartAnimation(0, false, false, 0.0f, 0.0f, 1.0f);
            instance->AdvanceTime(BROKEN_POSE_TIME);
            instance->Update();
        }
        FreeMenu();
    }
    destination = position;
    // Taken last, so that it counts the break entry added above, or is zero when the menu was
    // emptied.
    menuCountAtSpawn = menuCount;
    return spawned;
}

void cItem::Release() {
    FreeMenu();
    CBrelActor::Release();
}

// --- Menu entries ---

void cItem::AddMenuEntry(const std::string& text) { SetMenuEntry(menuCount, text); }

// Writing past the end fills the gap with empty entries: setting entry 3 of an empty menu gives
// four entries and a menuCount of 4. Rewriting a lower entry leaves the count alone. Text is cut
// to fit a block of TEXT_BLOCK_SIZE with its terminator, and a negative index is ignored.
void cItem::SetMenuEntry(int32_t n, const std::string& text) {
    if (n < 0) return;
    if (static_cast<size_t>(n) >= menuEntries.size()) menuEntries.resize(static_cast<size_t>(n) + 1);
    menuEntries[static_cast<size_t>(n)] = text.substr(0, TEXT_BLOCK_SIZE - 1);
    menuCount = std::max(menuCount, n + 1);
}

void cItem::FreeMenu() {
    menuEntries.clear();
    menuCount = 0;
}

std::string cItem::GetMenuEntry(int32_t n) const {
    if (n < 0 || n >= menuCount || static_cast<size_t>(n) >= menuEntries.size()) return "";
    return menuEntries[static_cast<size_t>(n)];
}

std::string cItem::GetText(int32_t number) {
    // Zeroed so that the result is an empty text if nothing is written into it.
    char buffer[TEXT_BLOCK_SIZE] = {};
    GetString(number, buffer, sizeof buffer);
    return buffer;
}

// --- Small rules ---

void cItem::SetDialogueName(const char* name) {
    std::memset(dialogueName, 0, sizeof dialogueName);
    if (name != nullptr) std::strncpy(dialogueName, name, DIALOGUE_NAME_LENGTH);
}

// An index the table does not know removes the trap the item had instead of keeping the old one.
// NO_TRAP is accepted without a lookup and counts as success.
bool cItem::SetTrapIndex(int32_t index) {
    if (index != NO_TRAP && GetTrapRecord(index) == nullptr) {
        DebugLog("WARNING: cItem::SetTrapIndex : trap index %d is not in the trap table; the item has no trap.\n",
                 index);
        trapIndex = NO_TRAP;
        return false;
    }
    trapIndex = static_cast<int8_t>(index);
    return true;
}

// The record is looked up anew on each call and may be null, so the methods here test it before
// use.
const sTrapRecord* cItem::GetTrap() const { return GetTrapRecord(trapIndex); }

// Takes the first free slot. When all slots are taken the id is not recorded, and an actor added
// twice uses two slots.
void cItem::AddTrapSpotter(int32_t actorId) {
    for (int32_t& slot : trapAttempts) {
        if (slot != -1) continue;
        slot = actorId;
        return;
    }
}

// Pass a real actor id: -1 would match any slot that is still free.
bool cItem::IsTrapSpotter(int32_t actorId) const {
    return std::find(std::begin(trapAttempts), std::end(trapAttempts), actorId) != std::end(trapAttempts);
}

// Finds the point of the item's outline closest to the given point. Four box corners are moved to
// the point's height, so only the horizontal distance counts, and the two nearest are taken as the
// edge to measure against. For corners (0,0), (10,0), (10,10), (0,10) and the point (4,-3), the
// nearest are (0,0) at 5 and (10,0) at about 6.7, which gives (4,0), 3 away.
Vector3 cItem::GetReachPoint(const Vector3& point) {
    CBoundingBox box;
    GetBoundsCopy(box);
    Vector3 corners[CBoundingBox::CORNER_COUNT];
    box.GetCorners(corners);
    float distances[4];
    for (int i = 0; i < 4; ++i) {
        corners[i].z = point.z;
        distances[i] = (corners[i] - point).Length();
    }
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (distances[i] < distances[nearest]) nearest = i;
    }
    int second = -1;
    for (int i = 0; i < 4; ++i) {
        if (i == nearest) continue;
        if (second == -1 || distances[i] < distances[second]) second = i;
    }
    Vector3 reach;
    ClosestPointOnSegment(reach, point, corners[nearest], corners[second]);
    return reach;
}

bool cItem::IsWithinReach(const Vector3& point) { return (GetReachPoint(point) - point).Length() <= REACH; }

// Items for which this is true take no part in clicking: both BeginInteraction and
// ShowInteractionMenu return at once for them.
bool cItem::HasStaticModel() const {
    if (interactiveType == INTERACTIVE_ITEM_EFFECT_GENERATOR) {
        return figureTypeId >= FIRST_STATIC_GENERATOR && figureTypeId <= LAST_STATIC_GENERATOR;
    }
    return interactiveType == INTERACTIVE_ITEM_TRANSPORTER && figureTypeId == STATIC_TRANSPORTER;
}

// Tells whether the item is of a kind that can be opened and closed, not whether it stands open
// now. IsNonBlocking adds the test for STATE_ACTIVE, and HandleRequest uses it to choose the
// closing rules.
bool cItem::IsOpen() const {
    return thingType == THING_TYPE_INTERACTIVE_ITEM &&
           (interactiveType == INTERACTIVE_ITEM_OBSTRUCTION || interactiveType == INTERACTIVE_ITEM_TRANSPORTER);
}

int32_t cItem::GetObstructionState() const {
    return interactiveType == INTERACTIVE_ITEM_OBSTRUCTION ? static_cast<int32_t>(state) : -1;
}

// True while an obstruction plays its opening animation. HandleRequest drops open and close
// requests during that time, so a swing is not interrupted halfway.
bool cItem::IsSwinging() const {
    return interactiveType == INTERACTIVE_ITEM_OBSTRUCTION && figure &&
           figure->IsAnimationPlaying(DefaultActionTable[STATE_ITEM_OPEN].animation, 0.0f);
}

bool cItem::StandsOpen() const {
    constexpr int32_t MODEL_OPEN_DOOR = 72;
    constexpr int32_t MODEL_OPEN_GATE = 79;
    // Breaking an item opens it too: without hit points a breakable item counts as open whatever
    // its state says.
    return state == STATE_ACTIVE || modelId == MODEL_OPEN_DOOR || modelId == MODEL_OPEN_GATE ||
           (breakable != 0 && !HasHitPointsLeft());
}

bool cItem::IsTagEmpty() const { return uniqueTag[0] == '\0'; }

bool cItem::IsNonBlocking() const {
    if (IsOpen() && state == STATE_ACTIVE) return true;
    if (Contains(MODELS_PASSAGE, figureTypeId)) return true;
    // Wreckage models block like other items until their hit points fall below 1.
    return Contains(MODELS_WRECKAGE, figureTypeId) && GetHitPoints() < 1;
}

// Lets the item stand as the caster of its trap's spell. Only the class that matches the trap's
// spell list has a level: a trap with spellList 1 and casterLevel 5 answers 5 for class 4 and 0
// for every other class.
int32_t cItem::GetClassLevel(int32_t classId) const {
    const sTrapRecord* trap = GetTrap();
    if (trap == nullptr) return 0;
    const bool casts = (classId == 3 && trap->spellList == 0) || (classId == 4 && trap->spellList == 1) ||
                       (classId == 8 && trap->spellList == 2);
    return casts ? trap->casterLevel : 0;
}

int32_t cItem::GetCharacterLevel() const {
    const sTrapRecord* trap = GetTrap();
    return trap != nullptr ? trap->casterLevel : 0;
}

// --- The game around the item ---

bool cItem::IsCombatRunning() {
    const sGameState* game = GetGameState();
    return game != nullptr && game->combatState == COMBAT_STATE_COMBAT;
}

bool cItem::HasGameControl() {
    const cThingRelations* game = GetThingRelations();
    // Without a relations object there is no other side to hold control, so the answer is yes.
    return game == nullptr || game->IsLocalControl();
}

void cItem::PostFromItem(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1, int32_t p2, int32_t p3,
                         int32_t p4, int32_t p5, int32_t p6, bool network, uint32_t delay) const {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    queue->PostMessage(ADDRESS_THING, static_cast<int32_t>(id), recipientType, recipientId, code, p1, p2, p3, p4, p5,
                       p6, delay, network, 0, 0, 0, 0, 0);
}

// Posts in the game master's name instead of the item's, without delay and with the network flag
// set. Like PostFromItem, it does nothing when there is no message queue.
void cItem::PostFromGameMaster(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1, int32_t p2,
                               int32_t p3, int32_t p4, int32_t p5, int32_t p6) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    queue->PostMessage(ADDRESS_GAME_MASTER, 0, recipientType, recipientId, code, p1, p2, p3, p4, p5, p6, 0, true, 0,
                       0, 0, 0, 0);
}

void cItem::ShowGameText(int32_t number) { PostFromGameMaster(ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, number); }

void cItem::SetItemGameFlag(int32_t value) const {
    const sGameState* game = GetGameState();
    // The flag is stored under the unique tag, so an item without one has nowhere to keep its
    // state.
    if (IsTagEmpty() || game == nullptr || game->gameMaster == nullptr) return;
    game->gameMaster->SetGameFlag(uniqueTag, ITEM_STATE_FLAG_KIND, static_cast<int8_t>(value));
}

// The state changes call this with their own trigger, and it does nothing unless the item's
// dialogue is set for that trigger. atOnce starts the conversation directly; otherwise it goes
// through the message queue with the network flag set.
void cItem::PlayDialogue(uint8_t trigger, const char* caller, bool atOnce) {
    if (dialogueTrigger != trigger || dialogueName[0] == '\0') return;
    const int32_t index = Find_Conversation(dialogueName);
    if (index < 0) {
        char line[TEXT_BLOCK_SIZE];
        std::snprintf(line, sizeof line, "ERROR: (%s) : Unable to find dialogue %s.", caller, dialogueName);
        if (cInterfaceManager* ui = GetInterfaceManager()) {
            ui->ShowMessage(line, PANEL_X, PANEL_Y, PANEL_LIFE, 255.0f, 255.0f, 255.0f, false, false);
        }
        return;
    }
    // Tested after the lookup, so a missing dialogue is reported on machines without authority
    // too, while only the one with authority starts the conversation.
    if (!authority) return;
    if (atOnce) {
        GetConversationStarter().PlayConversation(index, 0);
        return;
    }
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    queue->PostMessage(ADDRESS_LEVEL, 0, ADDRESS_LEVEL, 0, GAMEMESSAGE_LEVEL_SOUND, index, 0, 0, 0, 0, 0, 0, true, 0,
                       0, 0, 0, 0);
}

// Uses the first free effect slot and returns null when none is left or the effect does not start.
// The slot keeps ownership, so callers must not delete the result.
CVisualEffect* cItem::AttachItemEffect(int32_t effectId) {
    for (std::unique_ptr<CVisualEffect>& slot : visualEffects) {
        if (slot) continue;
        Vector3 position;
        GetPosition(position);
        auto effect = std::make_unique<CVisualEffect>();
        // Only the low byte of the level is kept: 260 would become 4.
        effect->casterLevel = GetCharacterLevel() & 0xFF;
        if (!effect->Start(effectId, position, this)) return nullptr;
        effect->Transform(Vector3(0.0f, 0.0f, EFFECT_UP));
        effect->AimAt(Vector3(position.x, position.y, position.z + EFFECT_UP), nullptr);
        // Filled only after a successful start, so a failed effect is destroyed here and its slot
        // stays free.
        slot = std::move(effect);
        return slot.get();
    }
    return nullptr;
}

// --- State changes ---

void cItem::SetState(int32_t newState, bool on) {
    if (CMarkerManager* markers = world != nullptr ? world->GetMarkerManager() : nullptr) markers->ResetActiveList();
    // Switching a state on first runs the item's own change, with its game flag, dialogue and
    // trap, and then the base class records it. Switching one off goes to the base class alone.
    if (on) {
        if (newState == STATE_BROKEN) {
            Break();
        } else if (newState == STATE_ACTIVE) {
            Activate();
        } else if (newState == STATE_INACTIVE) {
            Deactivate();
        }
    }
    cAnimatingThing::SetState(newState, on);
}

void cItem::Activate() {
    SpawnInteractiveItemModel();
    changed = 1;
    state = STATE_ACTIVE;
    states[STATE_ACTIVE] = 1;
    states[STATE_BROKEN] = 0;
    states[STATE_INACTIVE] = 0;
    // For these three kinds activation is not written to the game flags, whereas Deactivate and
    // Break write theirs for every kind that has a tag.
    if (interactiveType != INTERACTIVE_ITEM_CONSUMER && interactiveType != INTERACTIVE_ITEM_CONTAINER &&
        interactiveType != INTERACTIVE_ITEM_EFFECT_GENERATOR) {
        SetItemGameFlag(FLAG_ACTIVE);
    }
    const sGameState* game = GetGameState();
    const bool waitsForParty = SameShortName(uniqueTag, PARTY_TAG) &&
                               (game == nullptr || game->gameMaster == nullptr ||
                                game->gameMaster->GetParty().GetMemberCount() < PARTY_TAG_MEMBERS);
    if (!waitsForParty) {
        PlayDialogue(TRIGGER_ACTIVATE, "CItem::Activate", interactiveType == INTERACTIVE_ITEM_TRANSPORTER);
    }
    interactingActor = -1;
    // Break is not called here, so the item keeps the active state set above and plays no break
    // dialogue.
    if (figureTypeId == MODEL_BREAKS_ON_ACTIVATE) SetHitPoints(0);
}

void cItem::Deactivate() {
    SpawnInteractiveItemModel();
    changed = 1;
    if (state == STATE_ACTIVE) states[STATE_ACTIVE] = 0;
    states[STATE_INACTIVE] = 1;
    state = STATE_INACTIVE;
    SetItemGameFlag(FLAG_INACTIVE);
    PlayDialogue(TRIGGER_DEACTIVATE, "CItem::Deactivate", false);
    interactingActor = -1;
}

void cItem::Break() {
    SpawnInteractiveItemModel();
    changed = 1;
    state = STATE_BROKEN;
    states[STATE_BROKEN] = 1;
    states[STATE_ACTIVE] = 0;
    states[STATE_INACTIVE] = 0;
    SetItemGameFlag(FLAG_BROKEN);
    // Breaking an obstruction also opens the way, so a dialogue meant for opening it is played
    // then as well. Any other case uses the break trigger.
    if (interactiveType == INTERACTIVE_ITEM_OBSTRUCTION && dialogueTrigger == TRIGGER_ACTIVATE) {
        PlayDialogue(TRIGGER_ACTIVATE, "CItem::Break", false);
    } else {
        PlayDialogue(TRIGGER_BREAK, "CItem::Break", false);
    }
    // Break can also be reached through SetState with hit points left. Clearing them here makes
    // the result the same as breaking by damage.
    SetHitPoints(0);
    FreeMenu();
    AttachItemEffect(BREAK_EFFECT);
    // Comes while interactingActor is still set, because the trap may aim at that character.
    // Unlike Activate and Deactivate, Break does not clear it.
    FireTrapOnBreak();
}

void cItem::FireTrapOnBreak() {
    const sTrapRecord* trap = GetTrap();
    // Only the machine with authority fires the trap, since the message it posts carries the
    // network flag and would otherwise go out from several machines. A spent trap does not fire
    // again.
    if (!authority || trap == nullptr || trapSpent || trap->firesOnBreak != 1) return;
    FireTrap(interactingActor);
}

// Posts the spell as an action message addressed to this item, and HandleMessage hands it on to
// the base actor for casting. The sub-code comes from the list, so spellList 1 gives 5.
void cItem::FireTrap(int32_t actorId) {
    const sTrapRecord* trap = GetTrap();
    if (trap == nullptr) return;
    const int32_t spellAction = trap->spellList + ACTION_FIRST_SPELL_LIST;
    // A trap that aims at an actor falls back to the point target when nobody is known to have set
    // it off.
    if (trap->targeting == TRAP_TARGET_ACTOR && actorId != -1) {
        PostFromGameMaster(ADDRESS_THING, static_cast<int32_t>(id), GAMEMESSAGE_ACTION, spellAction, trap->spell,
                           TRAP_TARGET_ACTOR, actorId, -1);
    } else {
        Vector3 position;
        GetPosition(position);
        float headingDegrees = heading;
        if (figure) headingDegrees = GetFacingDegrees();
        const float h = headingDegrees * DEGREES_TO_RADIANS;
        // Turns the trap's offset by the item's heading, so the target point moves with the item:
        // an offset of (100, 0) at 90 degrees becomes (0, 100).
        const float x = trap->offsetX * std::cos(h) - trap->offsetY * std::sin(h);
        const float y = trap->offsetX * std::sin(h) + trap->offsetY * std::cos(h);
        // Message parameters are whole numbers, so fractions are dropped toward zero: 12.9 is sent
        // as 12.
        PostFromGameMaster(ADDRESS_THING, static_cast<int32_t>(id), GAMEMESSAGE_ACTION, spellAction, trap->spell,
                           TRAP_TARGET_POINT, static_cast<int32_t>(position.x + x), static_cast<int32_t>(position.y + y),
                           static_cast<int32_t>(position.z + trap->offsetZ));
    }
    // Set as soon as the spell is posted, not when it lands, so that FireTrapOnBreak and
    // SetHighlight treat the trap as gone from here on.
    trapSpent = 1;
}

// Returns false only when the damage is refused because breaking the item would start a dialogue
// in the middle of combat. True does not mean that damage was done: other damage kinds,
// unbreakable items and broken ones also return true, unchanged.
bool cItem::TakeDamage(int32_t kind, int32_t amount, int32_t, uint8_t colourFlag) {
    if (IsCombatRunning() && dialogueName[0] != '\0' && dialogueTrigger == TRIGGER_BREAK) return false;
    if (kind != 0 || !breakable || state == STATE_BROKEN) return true;
    char text[16];
    // Shows the full amount, even when the item had fewer hit points left.
    std::snprintf(text, sizeof text, "%d", amount);
    ShowFloatingText(text, 255, colourFlag * 128, 0, true);
    SetHitPoints(GetHitPoints() - amount);
    // The state test above keeps later hits from breaking the item a second time.
    if (!HasHitPointsLeft()) Break();
    return true;
}

void cItem::SetHighlight(int32_t kind, bool on) {
    if (kind != 1) return;
    if (!on) {
        RestoreTint();
        return;
    }
    // Only a live trap is highlighted, and showing it also marks it as noticed. Switching the
    // highlight off restores the tint without these tests.
    if (trapId == NO_TRAP_ID || GetTrap() == nullptr || trapSpent) return;
    tint.Set(0.0f, 1.0f, 0.0f, 0.0f);
    SetLightingMode(LIGHTING_FLAT);
    trapNoticed = 1;
}

void cItem::CheckActivation() {}

void cItem::CheckPassage() {}

void cItem::CheckOpen() {}

// --- Messages ---

void cItem::HandleMessage(const sGameMessage& message) {
    switch (message.code) {
        case GAMEMESSAGE_INTERACT:
            // Comes before the bubble is hidden and relies on the interactingActor stored when the
            // menu was opened.
            ChooseMenuEntry(message.p1);
            HideInfoBubble();
            CheckActivation();
            return;
        case GAMEMESSAGE_ITEM_REQUEST:
            HandleRequest(message);
            return;
        case GAMEMESSAGE_MENU_CHOICE:
            if (message.p1 == -1) HideInfoBubble();
            CheckActivation();
            return;
        case GAMEMESSAGE_LBUTTON_UP:
            BeginInteraction();
            return;
        case GAMEMESSAGE_RBUTTON_UP:
            ShowInteractionMenu();
            return;
        case GAMEMESSAGE_MOVE_TO:
            // The item counts as moving until a REQUEST_ARRIVED message clears the state again.
            SetState(STATE_MOVING, true);
            DebugLog("Received destination at interactive item.\n");
            destination = Vector3(static_cast<float>(message.p1), static_cast<float>(message.p2),
                                  static_cast<float>(message.p3));
            return;
        case GAMEMESSAGE_FIGHT_COMMAND:
            if (message.p1 == FIGHT_DAMAGE) {
                // For this sub-code p2 is the damage kind and p3 the amount. Other fight commands
                // go on to the base actor.
                TakeDamage(message.p2, message.p3, -1, 0);
                return;
            }
            break;
        case GAMEMESSAGE_ACTION:
            if (message.p1 == ACTION_ATTACH_EFFECT) {
                AttachItemEffect(message.p2);
                return;
            }
            break;
        default:
            break;
    }
    // Everything else, such as a trap's spell cast, is the rules actor's.
    CBrelActor::HandleMessage(message);
}

void cItem::ChooseMenuEntry(int32_t selection) {
    // The number of entries that are not the item's own action. A larger menu has that action at
    // entry 0. A breakable, unpushable item with two entries has fixed 1: entry 0 sends its
    // interactiveType and entry 1, the last, sends INTERACT_BREAK. With the break entry alone the
    // counts are equal, and entry 0 normally means break.
    const int32_t fixed = (breakable ? 1 : 0) + (pushable ? 1 : 0);
    if (selection < 0 || interactingActor == -1) return;
    const auto* door = dynamic_cast<const CObstructionItem*>(this);
    const bool secondAction = door != nullptr && door->secondAction != 0;
    int32_t subKind = 0;
    // The first matching test wins, so the second action of an active door is reached at entry 0
    // only when the menu holds no action of the item's own.
    if (selection == 0 && menuCount != fixed) {
        subKind = interactiveType;
    } else if (secondAction && selection == 1 && state == STATE_INACTIVE) {
        subKind = INTERACT_SECOND_ACTION;
    } else if (secondAction && selection == 0 && state == STATE_ACTIVE) {
        subKind = INTERACT_OPEN;
    } else if (breakable && HasHitPointsLeft() && selection == menuCount - 1) {
        subKind = INTERACT_BREAK;
    } else {
        DebugLog("WARNING: received item interaction start message and couldn't interpret menu selection.\n");
        return;
    }
    PostFromItem(ADDRESS_THING, interactingActor, GAMEMESSAGE_INTERACT, subKind);
}

void cItem::HandleRequest(const sGameMessage& message) {
    switch (message.p1) {
        case REQUEST_BREAK:
            DebugLog("WARNING: received break message -- should receive only damage messages.\n");
            return;
        case REQUEST_ARRIVED:
            SetState(STATE_MOVING, false);
            interactingActor = -1;
            return;
        case REQUEST_REVEAL:
            if (auto* door = dynamic_cast<CObstructionItem*>(this)) {
                door->RevealBehind();
                CheckPassage();
            }
            return;
        default:
            break;
    }
    // Any other request toggles the item, unless it is broken or still swinging.
    if (state == STATE_BROKEN || IsSwinging()) return;
    if (state != STATE_ACTIVE) {
        Activate();
        return;
    }
    // In a single-player game an item that can be opened does not close while something stands in
    // its place; the player gets a text instead. Network games skip this test.
    if (!IsNetworkGame() && IsOpen() && !IsPlacementFree()) {
        ShowGameText(figureTypeId == MODEL_TEXT_954 ? TEXT_IN_THE_WAY_285 : TEXT_SOMEONE_IN_THE_WAY);
        return;
    }
    if (message.senderType != ADDRESS_THING || !IsOpen()) {
        Deactivate();
        return;
    }
    const cRenderedThing* sender =
        registry != nullptr ? registry->FindById(static_cast<ThingId>(message.senderId)) : nullptr;
    // A monster may open such an item, since activation above does not look at the sender, but it
    // does not close it. A sender that is no longer registered does not close it either.
    if (sender != nullptr && sender->thingType != THING_TYPE_MONSTER) Deactivate();
}

// --- Clicks and bubbles ---

void cItem::BeginInteraction() {
    if (HasStaticModel()) return;
    CheckActivation();
    if (menuCount <= 0 || busyCountdown != 0) return;
    // Started before the character is looked up, so a click with nobody selected also begins the
    // wait.
    busyCountdown = BUSY_FRAMES;
    interactingActor = registry != nullptr ? registry->GetSelectedId() : -1;
    // Nobody to send: a message to no thing would wait in the queue forever.
    if (interactingActor == -1) return;
    // When the only entry of a breakable item with hit points is the break entry, a plain click
    // means break. Otherwise it asks for the action of the item's kind.
    const int32_t subKind = menuCount == 1 && breakable && HasHitPointsLeft() ? INTERACT_BREAK : interactiveType;
    // The final false keeps this message off the network.
    PostFromItem(ADDRESS_THING, interactingActor, GAMEMESSAGE_INTERACT, subKind, 0, 0, 0, 0, 0, false);
}

void cItem::ShowInteractionMenu() {
    if (HasStaticModel()) return;
    if (IsCombatRunning() && dialogueName[0] != '\0' &&
        (dialogueTrigger == TRIGGER_BREAK || dialogueTrigger == TRIGGER_ACTIVATE)) {
        return;
    }
    interactingActor = registry != nullptr ? registry->GetSelectedId() : -1;
    if (interactingActor == -1) return;
    // The registry cannot be null here: without one, interactingActor would be -1 and the method
    // would have returned.
    const auto* actor = dynamic_cast<const CBrelActor*>(registry->FindById(static_cast<ThingId>(interactingActor)));
    // A character already engaged in an interaction gets no new menu.
    if (actor == nullptr || actor->interactionTarget != -1 || actor->interactionKind != -1) return;
    // The action menu appears only for a character this machine has authority over. For a monster
    // or someone else's character the bubble shows just the item's name.
    if (actor->thingType != THING_TYPE_MONSTER && actor->authority) {
        ShowBubble();
    } else if (bubbleWidget == -1) {
        OpenBubble({displayName}, {});
    }
}

std::vector<std::string> cItem::GetTitleLines(const std::string& name) {
    // Short names stay on one line. Longer ones break at the last space up to position 26, and
    // that space is dropped: "The Very Old Oak Chest of Iron Nails" becomes "The Very Old Oak
    // Chest of" and "Iron Nails".
    if (name.size() < TITLE_SPLIT_LENGTH) return {name};
    size_t split = 0;
    for (size_t i = TITLE_SPLIT_SEARCH; i >= 1; --i) {
        if (name[i] == ' ') {
            split = i;
            break;
        }
    }
    return {name.substr(0, split), name.substr(split + 1)};
}

void cItem::ShowBubble() {
    if (menuCount <= 0 || bubbleWidget != -1) return;
    // The smaller of the two counts is used, so the copy cannot run past the stored entries.
    const auto last = menuEntries.begin() + std::min<std::ptrdiff_t>(menuCount, std::ssize(menuEntries));
    OpenBubble(std::vector<std::string>(menuEntries.begin(), last), GetTitleLines(displayName));
}

void cItem::OpenBubble(const std::vector<std::string>& entries, const std::vector<std::string>& titleLines) {
    cInterfaceManager* ui = GetInterfaceManager();
    if (ui == nullptr || entries.empty()) return;
    // These arrays only borrow the texts, so entries and titleLines must stay unchanged until
    // AddMenu has returned.
    std::vector<const char*> items;
    for (const std::string& entry : entries) items.push_back(entry.c_str());
    std::vector<const char*> titles;
    for (const std::string& line : titleLines) titles.push_back(line.c_str());
    const cInputManager& input = GetInputManager();
    const int32_t x = input.GetMouseX();
    const int32_t y = input.GetMouseY();
    // A choice in the menu comes back to this item as GAMEMESSAGE_INTERACT and ends in
    // ChooseMenuEntry.
    const int32_t widget =
        ui->AddMenu(6, BUBBLE_TOP, BUBBLE_BOTTOM, items.data(), static_cast<int32_t>(items.size()), x, y, BUBBLE_FONT,
                    x, y, BUBBLE_WIDTH, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GAMEMESSAGE_INTERACT, ADDRESS_THING,
                    static_cast<int32_t>(id), BUBBLE_HIGHLIGHT_BAR, titles.empty() ? nullptr : titles.data(),
                    static_cast<int32_t>(titles.size()));
    if (widget == -1) return;
    if (auto* menu = dynamic_cast<cInterfaceMenu*>(ui->GetObject(widget))) menu->ClearDisabledItems();
    ui->SetObjectDestSurface(widget, ui->GetDestSurface());
    ui->ActivateObject(widget, ui->GetDrawSystem());
    ui->ShowObject(widget, true);
    // Stored only once the menu exists, so after a failure the id stays -1 and the bubble can be
    // opened again. HideInfoBubble needs this id to remove the widget.
    bubbleWidget = widget;
}

void cItem::HideInfoBubble() {
    // Calling this without a bubble does nothing, so the destructor and the message handlers need
    // not check first.
    if (bubbleWidget == -1) return;
    if (cInterfaceManager* ui = GetInterfaceManager()) {
        ui->ShowObject(bubbleWidget, false);
        ui->RemoveObject(bubbleWidget);
    }
    // Forgotten even when the interface manager is gone, so that no stale id is used later.
    bubbleWidget = -1;
}

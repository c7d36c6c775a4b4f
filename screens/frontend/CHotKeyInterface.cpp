/*
 * Puts the hot-key list on screen as a set of widgets and takes it down again, with extra steps
 * when it was opened over play. Activate creates the background, title, close button and text rows
 * and keeps their ids; Deactivate removes them by those ids. The reply address decides at both
 * ends whether the game is held and released, so it must be set before Activate and stay unchanged
 * until Deactivate. Opening over play switches the input and game modes, takes the screen capture
 * and freezes the party; closing undoes these before the widgets go.
 */
#include "screens/frontend/CHotKeyInterface.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/WindowPattern.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

constexpr const char* OWNER = "CHotKeyInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t LEFT_COLUMN_X = 173;
constexpr int32_t RIGHT_COLUMN_X = 298;
constexpr int32_t FIRST_ROW_Y = 95;
// The last of the 18 rows lands at 95 + 20 * 17 = 435. The close button starts at 498, so three
// more rows would still start above it, the last of them at 495 and running into it.
constexpr int32_t ROW_STEP = 20;
// The figure state a frozen character stands in.
constexpr int32_t STANDING_STATE = 2;

}  // namespace

// The index here is also the index into rowIds_ and the line on screen: entry 9, {848, 863}, is
// drawn at 95 + 20 * 9 = 275. The numbers do not run in sequence, so a row cannot be computed from
// its neighbour.
const std::array<std::array<int32_t, 2>, CHotKeyInterface::ROW_COUNT> CHotKeyInterface::ROW_TEXTS = {{
    {1007, 1008}, {839, 854}, {840, 855}, {841, 856}, {842, 857}, {843, 858},
    {844, 859},   {845, 860}, {846, 861}, {848, 863}, {932, 934}, {933, 935},
    {849, 864},   {850, 865}, {851, 866}, {852, 867}, {853, 868}, {847, 862},
}};

// The member initialiser fills the ids with zeros; -1 is the value that means no widget.
CHotKeyInterface::CHotKeyInterface() {
    for (auto& row : rowIds_) row = {-1, -1};
}

CHotKeyInterface::~CHotKeyInterface() { Deactivate(); }

int32_t CHotKeyInterface::GetRowTextId(int32_t row, int32_t column) const {
    if (row < 0 || row >= ROW_COUNT || column < 0 || column > 1) return -1;
    return rowIds_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

bool CHotKeyInterface::OpenedInPlay() const { return replyType_ == ADDRESS_GAME; }

void CHotKeyInterface::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    // Drops an Escape press made before the list opened, which Update could otherwise take as the
    // order to close.
    cInputManager::DiscardEscapePress();
    if (OpenedInPlay()) {
        GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
        sGameState* state = GetGameState();
        if (state != nullptr) state->gameMode = GAME_MODE_FRONT_END;
        GetFrontEndHost().RestartFrameClock();
        if (state != nullptr && state->networkGame != 0) GetFrontEndHost().Pause();
        // Taken before any widget of the list is added.
        capture_.Take(OWNER, false);
        FreezeParty();
    }
    backgroundId_ = AddScreenArt(OWNER, OpenedInPlay() ? "HotkeyPop.bmp" : "HotKey.bmp", 95, 0, 610, 600,
                                 BACKGROUND_KEY);
    titleId_ = AddScreenTitle(838, 36, 2);
    sScreenButton close;
    close.highlight = "HotKeyCloseOn.bmp";
    close.normal = "HotKeyClose.bmp";
    close.disabled = "HotKeyClose.bmp";
    close.x = 312;
    close.y = 498;
    close.width = 182;
    close.height = 75;
    close.code = GAMEMESSAGE_CLOSE;
    close.ownerType = replyType_;
    close.ownerId = replyId_;
    close.highlightKey = 0x4000;
    close.captionText = 335;
    closeId_ = AddScreenButton(close);
    for (int32_t row = 0; row < ROW_COUNT; ++row) {
        const int32_t y = FIRST_ROW_Y + ROW_STEP * row;
        const auto& texts = ROW_TEXTS[static_cast<size_t>(row)];
        auto& ids = rowIds_[static_cast<size_t>(row)];
        ids[0] = AddColouredText(ScreenText(texts[0]).c_str(), LEFT_COLUMN_X, y, 0, 500, 50, 0, 129, 196, 235);
        ids[1] = AddColouredText(ScreenText(texts[1]).c_str(), RIGHT_COLUMN_X, y, 0, 500, 50, 0, 129, 196, 235);
    }
}

void CHotKeyInterface::Update() {
    // Escape closes the list, as the close button does.
    if (active_ != 0) PressOnEscape(closeId_);
}

// Needs a loaded world and does nothing without one. Actors that are not player characters are
// passed over and keep moving as they were.
void CHotKeyInterface::FreezeParty() {
    sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return;
    for (cRenderedThing* thing = state->world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->thingType != THING_TYPE_PLAYER_CHARACTER) continue;
        auto* character = dynamic_cast<cAnimatingThing*>(thing);
        if (character == nullptr) continue;
        if (character->figure) character->figure->SetRootMotion(false);
        character->StopMoving();
        character->SetState(STANDING_STATE, false);
        // A step of zero seconds applies the new state to the character without advancing its
        // time.
        character->Update(0.0f);
    }
}

void CHotKeyInterface::ThawParty() {
    sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return;
    for (cRenderedThing* thing = state->world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->thingType != THING_TYPE_PLAYER_CHARACTER) continue;
        auto* character = dynamic_cast<cAnimatingThing*>(thing);
        if (character != nullptr && character->figure) character->figure->SetRootMotion(true);
    }
}

// Safe to repeat: the destructor calls it too, and a closed list returns at once without touching
// the input or game mode.
void CHotKeyInterface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    if (OpenedInPlay()) {
        GetInputManager().SetInputMode(INPUTMODE_PLAY);
        if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
        GetFrontEndHost().Resume();
        capture_.Release();
        ThawParty();
    }
    RemoveWidget(backgroundId_);
    RemoveWidget(closeId_);
    RemoveWidget(titleId_);
    for (auto& row : rowIds_) {
        RemoveWidget(row[0]);
        RemoveWidget(row[1]);
    }
}

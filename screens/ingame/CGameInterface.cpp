/*
 * Runs the play screen's button bar and the windows that open from it. Activate places the widgets
 * at offsets from the bar's corner, and their presses come back as messages, which Update drains
 * before anything else. Show hides the bar but keeps its widgets, while Deactivate removes them;
 * Rebuild relies on the latter to move the bar. Messages and open sub-windows are served even
 * while the bar is hidden, since a close message is what brings it back. Hover decides the input
 * mode, and the networkGameSeen latch keeps a lost session from raising its notice again in every
 * frame.
 */
#include "screens/ingame/CGameInterface.h"

#include <cmath>

#include "audio/cSoundSystem.h"
#include "conversation/QuestLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "dialogue/ConversationTables.h"
#include "net/session/cNetworkObject.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/multiplayer/CConnectInterface.h"
#include "screens/multiplayer/CConnectingInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingDM.h"
#include "world/CWorld.h"

namespace {

constexpr uint32_t PICTURE_FILL = 0x8410;
constexpr int32_t SOUND_MAIN = 11;
constexpr int32_t SOUND_PAGE = 10;
constexpr int32_t SOUND_SMALL_BUTTON = 13;
// The clock's window on the bar.
constexpr int32_t CLOCK_LEFT = 111;
constexpr int32_t CLOCK_TOP = 20;
constexpr float CLOCK_WIDTH = 45.0f;
constexpr float CLOCK_HEIGHT = 42.0f;
constexpr float HALF_DAY = 12.0f;
constexpr float WHOLE_DAY = 24.0f;
// A level-load request waits while the game is not in play.
constexpr uint32_t LEVEL_LOAD_RETRY_MS = 10000;
constexpr int32_t STRING_SESSION_LOST = 515;
// In this state WatchSession shows a plain notice; in other states a dropped client gets the
// reconnect box.
constexpr int32_t SESSION_STATE_LOST = 33;
constexpr float REST_POSE_MS = 10000.0f;
constexpr int TEXT_SIZE = 512;
constexpr const char* QUEST_LOG_CONVERSATION = "questlog";

const sGameState* State() { return GetGameState(); }

// A network game whose session is still connected: a joiner whose connection
// to the host dropped keeps its network-game flag (it may rejoin), but the
// session's connected flag, written every frame, goes.
bool InNetworkSession(const sGameState& state) { return state.networkGame != 0 && state.networkActive != 0; }

cSoundSystem* Sounds() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetSoundSystem() : nullptr;
}

// UpdateHover asks this when the pointer leaves the bar, so that a drag on the party panel gets
// the interface input mode and not the play mode.
bool SliderDragged() {
    const sGameState* state = State();
    return state != nullptr && state->partyPanel != nullptr && state->partyPanel->dragging != 0;
}

// The bar of the play screen, if one is up, settles its hover.
void SettleGameBarHover() {
    const sGameState* state = State();
    if (state != nullptr && state->gameBar != nullptr) state->gameBar->SettleHover();
}

}  // namespace

void StopPlayerCharacters() {
    const sGameState* state = State();
    if (state == nullptr || state->world == nullptr) return;
    for (cRenderedThing* thing = state->world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        auto* character = dynamic_cast<cAnimatingThing*>(thing);
        if (character == nullptr) continue;
        character->StopMoving();
        // The qualified name calls the base class's update directly, so an override in a derived
        // class does not run. The single long step follows StopMoving, so the character is no
        // longer walking when it is applied.
        character->cAnimatingThing::Update(REST_POSE_MS);
    }
}

CGameInterface::CGameInterface() = default;

CGameInterface::~CGameInterface() { Deactivate(); }

void CGameInterface::Activate() {
    // A hidden bar is not built. Show keeps active equal to shown, so Rebuild on a hidden bar
    // changes only y.
    if (active != 0 || shown == 0) return;
    active = 1;
    shown = 1;
    buttonsDisabled = 0;
    if (cInterfaceManager* interface = WindowInterface()) {
        pictureId = PlaceWidget(interface->AddArt("./Data/Interface/GI.bmp", x, y, height, width, PICTURE_FILL));
    }
    // Each button is placed relative to x and y, which is why moving the bar takes no more than a
    // new corner and a rebuild. Presses are sent to the bar's own address, where PressButton tells
    // the buttons apart by sender id.
    mainButtonId = AddWindowButton({"./Data/Interface/GImainButH.bmp", "./Data/Interface/GImainBut.bmp",
                                    "./Data/Interface/GImainBut.bmp", x + 8, y + 21, 44, 41,
                                    GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, SOUND_MAIN});
    questLogButtonId = AddWindowButton({"./Data/Interface/GIquestLogH.bmp", "./Data/Interface/GIquestLog.bmp",
                                        "./Data/Interface/GIquestLog.bmp", x + 54, y + 17, 56, 49,
                                        GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, SOUND_PAGE});
    mapButtonId = AddWindowButton({"./Data/Interface/GImapH.bmp", "./Data/Interface/GImap.bmp",
                                   "./Data/Interface/GImap.bmp", x + 158, y + 18, 54, 47, GAMEMESSAGE_BUTTON_PRESSED,
                                   ownId, ownType, SOUND_PAGE});
    restoreId = AddWindowButton({"./Data/Interface/PIrestore.bmp", "./Data/Interface/PIrestore.bmp",
                                 "./Data/Interface/PIrestore.bmp", x + 99, y, 20, 15, GAMEMESSAGE_BUTTON_PRESSED, ownId,
                                 ownType, SOUND_SMALL_BUTTON});
    minimiseId = AddWindowButton({"./Data/Interface/PIminimize.bmp", "./Data/Interface/PIminimize.bmp",
                                  "./Data/Interface/PIminimize.bmp", x + 101, y + 68, 20, 15,
                                  GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, SOUND_SMALL_BUTTON});
    clockTexture = AddQuadTexture("GIclock.ink");
    GetInputManager().SetPressHook(SettleGameBarHover);
    const sGameState* state = State();
    // Starts the latch from the present state, so a bar rebuilt in mid-session goes on watching,
    // and one rebuilt after a loss does not announce it again.
    networkGameSeen = state != nullptr && InNetworkSession(*state) ? 1 : 0;
}

// The connection screen is left out on purpose of order: the close message still needs it
// afterwards, when CloseConnectionScreen copies its chat lines.
void CGameInterface::CloseSubWindows() {
    if (connectingBox) connectingBox->Close();
    connectingBox.reset();
    messageBox.reset();
    popupMenu.reset();
}

void CGameInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    // The input manager's flag would otherwise stay set for a panel that is gone, as UpdateHover
    // clears it only while hover is set.
    if (hover != 0) GetInputManager().SetOverPlayPanel(false);
    // Presses still waiting in the queue carry the ids of widgets that are about to be removed.
    DropWindowMessages(ownType, ownId);
    for (int32_t* id : {&pictureId, &mainButtonId, &questLogButtonId, &mapButtonId, &restoreId, &minimiseId}) {
        RemoveWindowWidget(*id);
    }
    ReleaseQuadTexture(clockTexture);
    CloseSubWindows();
    connectionScreen.reset();
    hover = 0;
}

void CGameInterface::Show(bool show) {
    if ((shown != 0) == show) return;
    shown = show ? 1 : 0;
    // With active at 0, Update still handles messages and sub-windows but skips the clock, the
    // hover and the session watch.
    active = shown;
    // Only the input manager's flag is cleared. hover itself keeps its value, because
    // OpenConnectionScreen reads it after hiding the bar.
    if (!show && hover != 0) GetInputManager().SetOverPlayPanel(false);
    for (int32_t id : {pictureId, mainButtonId, questLogButtonId, mapButtonId, restoreId, minimiseId}) {
        ShowWidget(id, show);
    }
}

void CGameInterface::SetButtonsDisabled(bool disabled) {
    buttonsDisabled = disabled ? 1 : 0;
    // The picture is not a button, so it is missing from this list, unlike the one in Show.
    for (int32_t id : {mainButtonId, questLogButtonId, mapButtonId, restoreId, minimiseId}) {
        SetWindowButtonDisabled(id, disabled);
    }
}

bool CGameInterface::Contains(int32_t px, int32_t py) const { return WindowContains(x, y, width, height, px, py); }

sScreenQuad CGameInterface::ClockQuad(float time, int32_t barX, int32_t barY) {
    // The sun stands whole in the window at noon, as just before and just
    // after it (a new game and its first fight begin at noon).
    const float f = time == HALF_DAY ? 1.0f : std::fmod(time, HALF_DAY) / HALF_DAY;
    // At 6 hours f is 0.5: the quad starts at the window's left edge, is 22.5 wide and shows the
    // right half of the picture. At 18 hours f is again 0.5, but the quad starts 22.5 further
    // right and shows the left half.
    const auto left = static_cast<float>(barX + CLOCK_LEFT);
    sScreenQuad quad;
    quad.top = static_cast<float>(barY + CLOCK_TOP);
    quad.height = CLOCK_HEIGHT;
    quad.vTop = 1.0f;
    quad.vBottom = 0.0f;
    // Both bounds are strict. Noon takes the other branch with f at 1 and fills all 45 units of
    // width, while 24 hours gives f 0 there and so a quad of no width, the same as at 0 hours.
    if (time > HALF_DAY && time < WHOLE_DAY) {
        quad.left = left + CLOCK_WIDTH * f;
        quad.width = left + CLOCK_WIDTH - quad.left;
        quad.u0 = 0.0f;
        quad.u1 = 1.0f - f;
    } else {
        quad.left = left;
        quad.width = CLOCK_WIDTH * f;
        quad.u0 = 1.0f - f;
        quad.u1 = 1.0f;
    }
    return quad;
}

void CGameInterface::DrawClock() {
    const sGameState* state = State();
    platform::gfx::Surface* texture = QuadTexture(clockTexture);
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    if (state == nullptr || state->world == nullptr || texture == nullptr || device == nullptr) return;
    // A scene that did not begin must not be ended, hence the early return.
    if (!BeginQuadScene(*device, false)) return;
    DrawScreenQuad(*device, texture, ClockQuad(state->world->clock, x, y));
    EndQuadScene(*device);
}

// The old widgets have to go before y changes hands to Activate, which places new ones from it.
// Deactivate also closes the sub-windows. Minimising moves the corner from 516 to 585, 69 units
// down.
void CGameInterface::Rebuild(int32_t top) {
    Deactivate();
    y = top;
    Activate();
}

// Hides the talk window, the party panel and the bar before the map opens. The close message in
// HandleMessages undoes these steps while the map is active.
void CGameInterface::OpenAutomap() {
    const sGameState* state = State();
    StopPlayerCharacters();
    ShowTalkWindow(false);
    if (state != nullptr && state->partyPanel != nullptr) state->partyPanel->Show(false);
    Show(false);
    if (cSoundSystem* sound = Sounds()) sound->UpdateAll();
    if (state != nullptr && state->automap != nullptr) state->automap->Activate();
}

void CGameInterface::OpenConnectionScreen() {
    const cSystemServices* services = GetSystemServices();
    sGameState* state = GetGameState();
    // Only the server gets this screen; on other machines the request ends here without a message.
    if (services == nullptr || !services->IsServer() || state == nullptr) return;
    if (!connectionScreen) connectionScreen = std::make_unique<CConnectInterface>();
    // Ctrl+K held down asks again in every frame.
    if (connectionScreen->IsActive()) return;
    ShowTalkWindow(false);
    if (state->partyPanel != nullptr) state->partyPanel->Show(false);
    Show(false);
    connectionScreen->SetOwner(ownType, ownId);
    connectionScreen->Activate();
    cInterfaceManager* interface = WindowInterface();
    // The panel recorded in the game state comes first, then the one the interface manager knows
    // by id. If neither exists, the screen is given null.
    cInterfaceScrollingDM* chat = state->messagePanel;
    if (chat == nullptr && interface != nullptr) {
        chat = dynamic_cast<cInterfaceScrollingDM*>(interface->GetObject(interface->GetMessagePanelId()));
    }
    connectionScreen->SetChatPanel(chat);
    // Leaving play mode also makes PressButton ignore the bar's buttons and HandleMessages
    // postpone level loads until CloseConnectionScreen sets play mode again.
    state->gameMode = GAME_MODE_MODAL;
    GetFrontEndHost().RestartFrameClock();
    // Over the bar the input mode of play is the one the bar saved.
    if (hover != 0) connectionScreen->SetSavedInputMode(savedInputMode);
}

// The connection screen must exist, as its chat panel is read without a check; the caller tests
// for it.
void CGameInterface::CloseConnectionScreen() {
    sGameState* state = GetGameState();
    ShowTalkWindow(true);
    if (state != nullptr && state->partyPanel != nullptr) state->partyPanel->Show(true);
    Show(true);
    if (state != nullptr) state->gameMode = GAME_MODE_PLAY;
    cInterfaceManager* interface = WindowInterface();
    auto* panel = interface != nullptr
                      ? dynamic_cast<cInterfaceScrollingDM*>(interface->GetObject(interface->GetMessagePanelId()))
                      : nullptr;
    // The panel is looked up afresh by id and may be null, in which case the state's pointer is
    // cleared as well.
    if (state != nullptr) state->messagePanel = panel;
    if (const cInterfaceScrollingDM* lines = connectionScreen->GetChatPanel()) {
        if (panel != nullptr) {
            panel->CopyLinesFrom(*lines);
        } else if (interface != nullptr) {
            // Play has shown no line yet: its panel is made with the first.
            for (int32_t n = 0; n < lines->GetLineCount(); ++n) {
                interface->ShowMessage(lines->GetLine(n).c_str(), 250, 500, 0.0f, 255.0f, 255.0f, 255.0f, false, false);
            }
        }
    }
    // Comes last, because the lines copied above are read from the screen's own chat panel.
    connectionScreen.reset();
}

void CGameInterface::PressButton(const sGameMessage& message) {
    // Comes before the mode check, so a press closes open menus even when the button itself is
    // then ignored.
    CloseOpenThingMenus();
    const sGameState* state = State();
    if (state == nullptr || state->gameMode != GAME_MODE_PLAY) return;
    const int32_t button = message.senderId;
    // Widget ids start at -1, so a message without a sender would otherwise match a button that
    // was never placed.
    if (button == -1) return;
    if (button == mainButtonId) {
        if (!popupMenu) popupMenu = std::make_unique<CGamePopupInterface>();
        popupMenu->Activate();
    } else if (button == restoreId) {
        Rebuild(RESTORED_Y);
    } else if (button == minimiseId) {
        Rebuild(MINIMISED_Y);
    } else if (button == mapButtonId && state->combatState == COMBAT_STATE_NONE) {
        OpenAutomap();
    } else if (button == questLogButtonId && state->combatState == COMBAT_STATE_NONE && !IsNetworkGame()) {
        StopPlayerCharacters();
        if (cSoundSystem* sound = Sounds()) sound->UpdateAll();
        // The page runs its own frames until the player closes it.
        const int32_t questLog = Find_Conversation(QUEST_LOG_CONVERSATION);
        if (questLog >= 0) QuestLog_Activate(questLog);
    }
}

void CGameInterface::HandleMessages() {
    sGameMessage message;
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        const sGameState* state = State();
        switch (message.code) {
            case GAMEMESSAGE_LEVEL_LOAD:
                if (state != nullptr && state->gameMode != GAME_MODE_PLAY) {
                    if (cMessageManager* queue = GetMessageManager()) {
                        // The original sender and parameters are passed on, so the delayed copy
                        // reads like the first request when it comes back.
                        queue->PostMessage(message.senderType, message.senderId, ownType, ownId, message.code,
                                           message.p1, message.p2, message.p3, message.p4, message.p5, message.p6,
                                           LEVEL_LOAD_RETRY_MS, false, 0, 0, 0, 0, -1);
                    }
                }
                break;
            case GAMEMESSAGE_BUTTON_PRESSED:
                PressButton(message);
                break;
            // Drops the connection screen without showing the play windows again or copying its
            // chat lines, unlike the plain close below. The lost-session notice replies with this
            // code.
            case GAMEMESSAGE_CLOSE_ALL:
                CloseSubWindows();
                connectionScreen.reset();
                break;
            case GAMEMESSAGE_CLOSE:
                CloseSubWindows();
                if (connectionScreen) CloseConnectionScreen();
                // The check keeps a close message meant for another window from showing the play
                // windows while no map is open.
                if (state != nullptr && state->automap != nullptr && state->automap->IsActive()) {
                    ShowTalkWindow(true);
                    if (state->partyPanel != nullptr) state->partyPanel->Show(true);
                    Show(true);
                    state->automap->Deactivate();
                }
                break;
            case GAMEMESSAGE_START_NETGAME:
                OpenConnectionScreen();
                break;
            default:
                break;
        }
    }
}

void CGameInterface::UpdateHover() {
    cInputManager& input = GetInputManager();
    const sGameState* state = State();
    if (Contains(input.GetMouseX(), input.GetMouseY())) {
        // Saved only on entry. On later frames the mode is already the text mode set below, which
        // would overwrite the one from play.
        if (hover == 0) savedInputMode = input.GetInputMode();
        hover = 1;
        if (input.GetInputMode() != INPUTMODE_TEXT) input.SetInputMode(INPUTMODE_TEXT);
        input.SetOverPlayPanel(true);
        return;
    }
    if (hover == 0) return;
    input.SetOverPlayPanel(false);
    // If something else changed the mode while the pointer was over the bar, that choice is kept.
    // Otherwise an open menu, a mode other than play or a dragged slider leads to interface input,
    // and plain play to play input.
    if (input.GetInputMode() == INPUTMODE_TEXT) {
        cInterfaceManager* interface = WindowInterface();
        const bool menuOpen = interface != nullptr && interface->FindOpenMenu() != -1;
        const bool play = state != nullptr && state->gameMode == GAME_MODE_PLAY;
        input.SetInputMode(menuOpen || !play || SliderDragged() ? INPUTMODE_INTERFACE : INPUTMODE_PLAY);
    }
    hover = 0;
}

bool CGameInterface::HasSubWindow() const {
    // The bar's hover switches the input mode only while none of its windows
    // is open: one it opened (the game menu with its save screen, whose name
    // box takes the typed text) keeps the mode it set.
    return popupMenu || connectingBox || connectionScreen || (messageBox && messageBox->IsActive());
}

void CGameInterface::SettleHover() {
    // Applies the conditions Update sets before its own hover step, so a press between frames
    // finds the same input mode.
    if (active == 0 || State() == nullptr || HasSubWindow()) return;
    UpdateHover();
}

void CGameInterface::WatchSession() {
    const sGameState* state = State();
    cSystemServices* services = GetSystemServices();
    if (state == nullptr || services == nullptr) return;
    if (InNetworkSession(*state)) networkGameSeen = 1;
    // Goes on only for a client that was connected earlier and no longer is. While connected the
    // latch is set and this returns; on the first frame after the drop the latch is still 1 and
    // the code below runs.
    if (networkGameSeen == 0 || InNetworkSession(*state) || !services->IsClient()) return;
    const auto* session = dynamic_cast<const cNetworkObject*>(services->GetNetworkSession());
    // Returns with the latch still set, so the check is repeated on the next frame.
    if (session != nullptr && session->HasOwnNotice()) return;
    if (session != nullptr && session->GetSessionState() != SESSION_STATE_LOST) {
        // The connection dropped: the player may reconnect.
        if (!connectingBox) connectingBox = std::make_unique<CConnectingInterface>();
        connectingBox->Activate();
    } else if (session != nullptr) {
        if (!messageBox) messageBox = std::make_unique<CMessageInterface>();
        char text[TEXT_SIZE] = {};
        GetString(STRING_SESSION_LOST, text, TEXT_SIZE);
        messageBox->Show(text);
        // The answer goes to the game object, not to the bar.
        messageBox->ownerType = ADDRESS_GAME;
        messageBox->ownerId = 0;
        messageBox->replyCode = GAMEMESSAGE_CLOSE_ALL;
    }
    // Ends the watch after one notice. A new connection sets the latch again, so a second loss is
    // announced too.
    networkGameSeen = 0;
}

void CGameInterface::Update() {
    HandleMessages();
    // These updates come before the active check because the connection screen is open exactly
    // when the bar has been hidden for it.
    if (connectionScreen) connectionScreen->Update();
    if (popupMenu) popupMenu->Update();
    if (connectingBox) connectingBox->Update();
    if (active == 0) return;
    const sGameState* state = State();
    if (state == nullptr) return;
    const bool movie = state->gameMode == GAME_MODE_FRONT_END;
    const bool talking = state->combatState == COMBAT_STATE_CONVERSATION;
    if (movie || talking) {
        SetButtonsDisabled(true);
        // Has to follow the call that disables everything: in a conversation the main menu stays
        // within reach, while in front-end mode it does not.
        if (talking && !movie) SetWindowButtonDisabled(mainButtonId, false);
    } else {
        SetButtonsDisabled(false);
    }
    // The clock is drawn after every widget: over play and under a window
    // that leaves the bar uncovered, never over one that covers it (the game
    // menu, the trade window).
    if (state->gameMode == GAME_MODE_PLAY || uncoveredByWindow != 0) DrawClock();
    if (messageBox && messageBox->IsActive()) {
        messageBox->PollExit();
    } else if (!HasSubWindow()) {
        UpdateHover();
    }
    const platform::KeyState& keys = platform::GetKeyState();
    if (keys.IsDown(platform::KEY_CONTROL) && keys.IsDown('K')) {
        // Posted rather than called directly, so the screen opens from HandleMessages at the start
        // of a later update and not in the middle of this one.
        PostWindowMessage(ownType, ownId, ownType, ownId, GAMEMESSAGE_START_NETGAME, false);
    }
    WatchSession();
}

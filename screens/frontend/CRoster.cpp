/*
 * Runs the roster screen, where characters are made, viewed, deleted and gathered into a party.
 * Activate puts ready-made and saved characters into the world and lists them in entries_; clicks
 * reach HandleMessages, whose handlers change entries_, party_ and selected_, and UpdateButtons
 * works out the buttons from these on each unsuspended Update. Entries, ring places, party places
 * and the selection refer to characters by thing id, with -1 for none. Creation, sheet and delete
 * question run as child pages while the roster is suspended. Deactivate ends the visit, either
 * leaving the party in the world for the game or clearing the world's actors.
 */
#include "screens/frontend/CRoster.h"

#include <algorithm>
#include <cstdio>

#include "audio/SoundTypes.h"
#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "platform/rand/Random.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/RosterFiles.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr const char* OWNER = "CRoster";
constexpr int32_t TYPE = ADDRESS_ROSTER;
constexpr int32_t ID = CRoster::ADDRESS_ID;
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t CLICK_SOUND = 0;
constexpr int32_t HOT_SPOT_SOUND = 4;
constexpr int32_t PARTY_CAPTION_TEXT = 521;
constexpr int32_t DELETE_QUESTION_TEXT = 1128;
// A scroll button turns a whole page of the ring at a time.
constexpr int32_t RING_STEP = RING_PLACES;
constexpr float ROSTER_HEADING = 30.0f;
constexpr float SHEET_HEADING = 0.0f;
// High enough that PutInRosterPose can bring a figure to its new heading in one update instead of
// a visible turn; the normal rate is put back right after.
constexpr float TURN_AT_ONCE = 10000.0f;
constexpr float NORMAL_TURN_RATE = 360.0f;
constexpr float PREMADE_PROGRESS_STEP = 0.05f;
constexpr int32_t PARTY_CAPTION_Y = 538;
constexpr int32_t PARTY_CAPTION_X = 178;
constexpr int32_t PARTY_CAPTION_STEP = 110;
constexpr int32_t MUSIC_VOLUME = 100;
constexpr int32_t MUSIC_PAN = 64;
constexpr float MUSIC_RADIUS = 600.0f;
constexpr int32_t FADE_OUT = 0;
constexpr int32_t FADE_IN = 1;
constexpr int32_t KEY_LIGHT_TYPE = 1;
constexpr int32_t FILL_LIGHT_TYPE = 2;

int32_t Button(const char* highlight, const char* normal, const char* disabled, int32_t x, int32_t y, int32_t width,
               int32_t height, int32_t code, int32_t ownerType, int32_t ownerId, int32_t caption, int32_t captionX,
               int32_t clickSound = CLICK_SOUND) {
    sScreenButton button;
    button.highlight = highlight;
    button.normal = normal;
    button.disabled = disabled;
    button.x = x;
    button.y = y;
    button.width = width;
    button.height = height;
    button.code = code;
    button.ownerType = ownerType;
    button.ownerId = ownerId;
    button.captionText = caption;
    button.captionX = captionX;
    button.clickSound = clickSound;
    return AddScreenButton(button);
}

// Ring and party places use the same message code, so HandlePartyChanged finds the place by the
// returned id.
int32_t AddHotSpot(int32_t x, int32_t y, int32_t width, int32_t height) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    const int32_t id = interface->AddHotSpot(x, y, height, width, GAMEMESSAGE_PARTY_CHANGED, ID, TYPE, 0);
    interface->SetObjectSound(id, HOT_SPOT_SOUND);
    return ShowNewWidget(id);
}

void Show(int32_t id, bool show) {
    if (cInterfaceManager* interface = ScreenInterface()) interface->ShowObject(id, show);
}

}  // namespace

CRoster::CRoster() = default;

// The sound package goes first and soundPackage_ takes the call's result, so that the StopMusic
// inside Deactivate does not use the destroyed package.
CRoster::~CRoster() {
    if (cSystemServices* services = GetSystemServices()) {
        if (cSoundSystem* sound = services->GetSoundSystem(); sound != nullptr && soundPackage_ != nullptr) {
            soundPackage_ = sound->DestroyPackage(soundPackage_);
        }
    }
    background_.Release();
    frozen_.Release();
    // Does nothing if the screen was already deactivated, so a party kept by Deactivate(true)
    // survives the destruction of the roster. If it is still active, the world's actors are
    // cleared.
    Deactivate(false);
}

CWorld* CRoster::World() const {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

int32_t CRoster::IndexOf(int32_t thingId) const {
    for (size_t n = 0; n < entries_.size(); ++n) {
        if (entries_[n].thingId == thingId) return static_cast<int32_t>(n);
    }
    return -1;
}

// The pointer leads into entries_ and is good only until the next insert or erase. An id that is
// not listed, such as a selection of -1, gives null.
RosterEntry* CRoster::Entry(int32_t thingId) {
    const int32_t index = IndexOf(thingId);
    return index >= 0 ? &entries_[static_cast<size_t>(index)] : nullptr;
}

// An empty file name marks a ready-made character, which the delete button refuses.
void CRoster::AddEntry(cRenderedThing& thing, const std::string& fileName) {
    RosterEntry entry;
    entry.thingId = static_cast<int32_t>(thing.id);
    entry.name = thing.name;
    entry.fileName = fileName;
    entry.fromFile = fileName.empty() ? 0 : 1;
    // The newest entry goes to the front and the ring returns to its first page, so a character
    // just created is in view. It also means the files loaded last in Activate come first, and the
    // ready-made ones end up last.
    entries_.insert(entries_.begin(), entry);
    firstShown_ = 0;
}

// Places the character at the origin with the given heading. Ids that are not found, or whose
// thing does not animate, are ignored.
void CRoster::PutInRosterPose(int32_t thingId, float heading) {
    CWorld* world = World();
    auto* thing = world != nullptr ? dynamic_cast<cAnimatingThing*>(world->GetActorList().FindById(thingId)) : nullptr;
    if (thing == nullptr) return;
    thing->SetPosition(0.0f, 0.0f, 0.0f);
    if (thing->figure) {
        NmFigureSkin* figure = thing->figure->GetFigure();
        if (figure != nullptr) {
            figure->SetHeading(heading);
            figure->SetTurnRate(TURN_AT_ONCE);
        }
        // The updates apply the heading while the fast turn rate is in force. Root motion is
        // switched off so that the animation cannot carry the figure away from its place;
        // Deactivate switches it on again for party members.
        thing->figure->Update();
        thing->figure->SetRootMotion(false);
        thing->Update(0.0f);
        if (figure != nullptr) figure->SetTurnRate(NORMAL_TURN_RATE);
    }
}

void CRoster::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    suspended_ = 0;
    // A press left over from the screen before would otherwise act as the back button on the first
    // Update.
    cInputManager::DiscardEscapePress();
    groups_.fill(-1);
    groupCount_ = 0;
    entries_.clear();
    firstShown_ = 0;
    creation_.reset();
    sheet_.reset();
    confirmation_.reset();

    CLoadingInterface loading;
    loading.SetPictureName((platform::Random() & 1) != 0 ? ".\\Data\\Interface\\Loading.bmp"
                                                         : ".\\Data\\Interface\\LoadingB.bmp");
    loading.Activate();
    loading.AdvanceProgress(0.0f);

    float progress = 0.0f;
    premadeCount_ = 0;
    CWorld* world = World();
    if (world != nullptr && GetFrontEndHost().PlaceReadyMadeCharacters(*world)) {
        // Stops at the first thing of another type, so this relies on player characters standing
        // next to each other in the actor list.
        for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            loading.AdvanceProgress(progress);
            AddEntry(*thing, "");
            PutInRosterPose(static_cast<int32_t>(thing->id), ROSTER_HEADING);
            ++premadeCount_;
            progress += PREMADE_PROGRESS_STEP;
        }
    }
    const std::vector<std::string> files = ListRosterFiles();
    // The files share what the ready-made characters left of the progress bar. With six of those,
    // progress is 0.30, and seven files then add 0.10 each.
    const float step = files.empty() ? 0.0f : (1.0f - progress) / static_cast<float>(files.size());
    if (world != nullptr) {
        for (const std::string& file : files) {
            CPlayerCharacter* character = LoadRosterCharacter(file, *world);
            // A file that does not load gets no entry and the rest still do. It does not move the
            // bar either; the call with 1.0 further down fills it in any case.
            if (character == nullptr) continue;
            loading.AddProgress(step);
            AddEntry(*character, file);
            PutInRosterPose(static_cast<int32_t>(character->id), ROSTER_HEADING);
        }
    }

    // Comes after the loading, because it uses the number of entries to decide whether the right
    // scroll button starts enabled.
    BuildWidgets();
    if (world != nullptr && world->GetScene() != nullptr) {
        // The scene may give no light, hence the null checks. The lights stay with the scene:
        // Deactivate hands them back with RemoveLight.
        keyLight_ = world->GetScene()->AddDynamicLight();
        fillLight_ = world->GetScene()->AddDynamicLight();
        if (keyLight_ != nullptr) {
            keyLight_->lightType = KEY_LIGHT_TYPE;
            keyLight_->range = 10000.0f;
            keyLight_->lightFlag = 0;
            keyLight_->lightsBackdrop = 0;
            keyLight_->SetPosition(0.0f, -180.0f, 240.0f);
        }
        if (fillLight_ != nullptr) {
            fillLight_->lightType = FILL_LIGHT_TYPE;
            fillLight_->lightFlag = 0;
            fillLight_->lightsBackdrop = 0;
        }
    }
    selected_ = -1;
    partyCount_ = 0;
    sheetCloseId_ = -1;
    darkenAreaId_ = -1;
    if (sGameState* state = GetGameState()) {
        // Shadows are off while the roster is up. The player's setting is kept here and restored
        // by Deactivate; leaving by another way would lose it.
        savedShadowDetail_ = state->shadowDetail;
        state->shadowDetail = 0;
    }
    loading.AdvanceProgress(1.0f);
    loading.AdvanceProgress(1.0f);
    StartMusic();
    loading.Deactivate();
}

void CRoster::BuildWidgets() {
    int32_t backgroundId = AddScreenArt(OWNER, "Roster.bmp", 0, 0, 800, 600, BACKGROUND_KEY);
    int32_t titleId = -1;
    int32_t captionId = -1;
    if (cInterfaceManager* interface = ScreenInterface()) {
        titleId = ShowNewWidget(interface->AddString(ScreenText(375).c_str(), 200, 10, 2, nullptr, 400, 50, 0));
        captionId = ShowNewWidget(interface->AddString(ScreenText(525).c_str(), 300, 238, 1, nullptr, 200, 50, 0));
    }
    // The picture, title and caption exist as widgets just long enough to be taken into
    // background_. They have to be removed after that, not before, or the still would lack them.
    background_.Take(OWNER, true);
    RemoveWidget(backgroundId);
    RemoveWidget(titleId);
    RemoveWidget(captionId);

    // Back reports to the main menu and start to the single-player menu, so neither press shows up
    // in HandleMessages; the roster hears of them when it is deactivated.
    backId_ = Button("RosterBackOn.bmp", "RosterBack.bmp", nullptr, 0, 354, 175, 69, GAMEMESSAGE_CLOSE,
                     ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID, 382, -6);
    startId_ = Button("RosterStartOn.bmp", "RosterStart.bmp", "RosterStart.bmp", 620, 354, 180, 70,
                      GAMEMESSAGE_LEVEL_LOAD, ADDRESS_SINGLE_PLAYER_MENU, -1, 380, 6);
    SetButtonDisabled(startId_, true);
    leftScrollId_ = Button("RosterLscroll_out.bmp", "RosterLscroll_in.bmp", "RosterLscroll_in.bmp", 255, 248, 32, 27,
                           GAMEMESSAGE_BUTTON_PRESSED, TYPE, ID, -1, 0, -1);
    rightScrollId_ = Button("RosterRscroll_out.bmp", "RosterRscroll_in.bmp", "RosterRscroll_in.bmp", 515, 248, 32,
                            27, GAMEMESSAGE_BUTTON_PRESSED, TYPE, ID, -1, 0, -1);
    SetButtonDisabled(leftScrollId_, true);
    SetButtonDisabled(rightScrollId_, true);
    groups_[NEW] = Button("RosterNewOn.bmp", "RosterNew.bmp", nullptr, 0, 80, 204, 62, GAMEMESSAGE_BUTTON_PRESSED,
                          TYPE, ID, 376, -6);
    groups_[DELETE] = Button("RosterDeleteOn.bmp", "RosterDelete.bmp", "RosterDelete.bmp", 598, 85, 202, 62,
                             GAMEMESSAGE_BUTTON_PRESSED, TYPE, ID, 378, 6);
    groups_[ADD] = Button("RosterAddOn.bmp", "RosterAdd.bmp", "RosterAdd.bmp", 0, 142, 168, 65,
                          GAMEMESSAGE_BUTTON_PRESSED, TYPE, ID, 377, -6);
    // Shares its position and size with the ADD button. One of the two is shown at a time: ADD at
    // first, then whichever UpdateButtons picks for the selected character.
    groups_[REMOVE] = Button("RosterAddOn.bmp", "RosterAdd.bmp", "RosterAdd.bmp", 0, 142, 168, 65,
                             GAMEMESSAGE_BUTTON_PRESSED, TYPE, ID, 381, 6);
    groups_[VIEW] = Button("RosterViewOn.bmp", "RosterView.bmp", "RosterView.bmp", 626, 147, 174, 66,
                           GAMEMESSAGE_BUTTON_PRESSED, TYPE, ID, 379, 6);
    groupCount_ = 5;
    // With nothing selected yet, NEW is the one group button that makes sense, so it is enabled
    // again below.
    for (int32_t group = 0; group < groupCount_; ++group) SetButtonDisabled(groups_[static_cast<size_t>(group)], true);
    Show(groups_[REMOVE], false);
    SetButtonDisabled(groups_[NEW], false);

    for (int32_t place = 0; place < RING_PLACES; ++place) {
        RosterRingSlot& slot = ring_[static_cast<size_t>(place)];
        // Resetting the slot forgets its widget ids without removing the widgets, so those of an
        // earlier visit must already be gone; Deactivate sees to that.
        slot = RosterRingSlot{};
        slot.x = RING_LAYOUT[static_cast<size_t>(place)].hotSpotX;
        slot.y = RING_LAYOUT[static_cast<size_t>(place)].hotSpotY;
        slot.hotSpotId = AddHotSpot(slot.x, slot.y, RING_HOT_SPOT_WIDTH, RING_HOT_SPOT_HEIGHT);
    }
    for (int32_t place = 0; place < PARTY_PLACES; ++place) {
        RosterPartySlot& slot = party_[static_cast<size_t>(place)];
        slot = RosterPartySlot{};
        slot.x = PARTY_LAYOUT[static_cast<size_t>(place)].hotSpotX;
        slot.y = PARTY_LAYOUT[static_cast<size_t>(place)].hotSpotY;
        slot.hotSpotId = AddHotSpot(slot.x, slot.y, PARTY_HOT_SPOT_WIDTH, PARTY_HOT_SPOT_HEIGHT);
    }
    for (int32_t place = 0; place < PARTY_PLACES; ++place) MakePartyCaption(place);
    if (entries_.size() > static_cast<size_t>(RING_PLACES)) SetButtonDisabled(rightScrollId_, false);
}

void CRoster::MakePartyCaption(int32_t place) {
    RosterPartySlot& slot = party_[static_cast<size_t>(place)];
    // Removed first, so that a place that still has a caption does not end up with two.
    RemoveWidget(slot.captionId);
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    char text[128];
    // Places count from 0 and captions from 1: place 2 is labelled 3 and stands at x 178 + 220 =
    // 398.
    std::snprintf(text, sizeof text, "%s %d", ScreenText(PARTY_CAPTION_TEXT).c_str(), place + 1);
    slot.captionId = ShowNewWidget(interface->AddString(text, PARTY_CAPTION_X + PARTY_CAPTION_STEP * place,
                                                        PARTY_CAPTION_Y, 1, nullptr, 100, 20, 1));
}

// Hides or shows the roster's own widgets around a child page. The sheet's close button is not
// among them, as it belongs to the page on top.
void CRoster::SetSuspended(bool suspended) {
    suspended_ = suspended ? 1 : 0;
    const bool show = !suspended;
    for (int32_t id : {backId_, startId_, leftScrollId_, rightScrollId_}) Show(id, show);
    // On return this shows ADD and REMOVE together; the Update below hides the wrong one again
    // through UpdateButtons.
    for (int32_t group = 0; group < groupCount_; ++group) Show(groups_[static_cast<size_t>(group)], show);
    for (const RosterRingSlot& slot : ring_) {
        Show(slot.hotSpotId, show);
        Show(slot.labelId, show);
    }
    for (const RosterPartySlot& slot : party_) {
        Show(slot.hotSpotId, show);
        Show(slot.captionId, show);
    }
    if (!suspended) {
        background_.ShowAsBackground();
        // Runs a full Update, often from inside a message handler, so HandleMessages can be
        // entered again before the caller goes on. Callers should have their state in order before
        // they pass false, and must not hold pointers into entries_ across the call.
        Update();
        if (cInterfaceManager* interface = ScreenInterface()) interface->Draw();
    }
}

void CRoster::Update() {
    if (active_ == 0) return;
    HandleMessages();
    if (creation_) creation_->Update();
    if (sheet_) sheet_->Update();
    if (confirmation_) confirmation_->Update();
    // A message may have ended the screen, in which case its widgets and entries are gone.
    if (active_ == 0) return;
    // Escape closes the character's sheet as its close button does, or goes
    // back to the main menu as the back button does; both are hidden while
    // another page is up, which answers then.
    if (!PressOnEscape(sheetCloseId_) && suspended_ == 0) PressOnEscape(backId_);
    // While a child page is up the figures and buttons are left alone, or the buttons just hidden
    // would be shown again.
    if (suspended_ != 0) return;
    DrawCharacters();
    UpdateButtons();
}

void CRoster::UpdateButtons() {
    const int32_t count = static_cast<int32_t>(entries_.size());
    // True when entries remain past the current page: with firstShown_ at 0, that takes at least
    // one more entry than there are ring places.
    const bool more = count - firstShown_ > RING_PLACES;
    SetButtonVisible(rightScrollId_, more);
    if (more) SetButtonDisabled(rightScrollId_, false);
    const bool before = firstShown_ + 1 > RING_PLACES;
    SetButtonVisible(leftScrollId_, before);
    if (before) SetButtonDisabled(leftScrollId_, false);
    SetButtonDisabled(startId_, partyCount_ <= 0);
    const RosterEntry* selected = Entry(selected_);
    if (selected == nullptr) {
        Show(groups_[ADD], true);
        Show(groups_[REMOVE], false);
        SetButtonDisabled(groups_[DELETE], true);
        SetButtonDisabled(groups_[VIEW], true);
        SetButtonDisabled(groups_[ADD], true);
        return;
    }
    SetButtonDisabled(groups_[VIEW], false);
    // Ready-made characters have no file to delete, so the button stays off for them.
    SetButtonDisabled(groups_[DELETE], selected->fromFile == 0);
    if (selected->inParty != 0) {
        Show(groups_[ADD], false);
        Show(groups_[REMOVE], true);
        SetButtonDisabled(groups_[REMOVE], false);
    } else {
        Show(groups_[REMOVE], false);
        Show(groups_[ADD], true);
        SetButtonDisabled(groups_[ADD], partyCount_ >= MAX_PARTY);
    }
}

void CRoster::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // active_ is tested on every turn because a handler, or the Update nested in SetSuspended, may
    // end the screen while messages are still waiting.
    while (active_ != 0 && queue->GetMessage(message, TYPE, ID) != GAMEMESSAGE_NONE) {
        switch (message.code) {
            case GAMEMESSAGE_BUTTON_PRESSED:
                HandleButton(message);
                break;
            case GAMEMESSAGE_PARTY_CHANGED:
                HandlePartyChanged(message);
                break;
            case GAMEMESSAGE_ACCEPT:
                HandleAccept(message);
                break;
            // Leaves the creation page without a new character. The page is dropped before the
            // roster resumes, so the nested Update no longer runs it.
            case GAMEMESSAGE_PREVIOUS:
                creation_.reset();
                SetSuspended(false);
                break;
            case GAMEMESSAGE_CLOSE:
                CloseConfirmation();
                break;
            default:
                break;
        }
    }
}

void CRoster::HandleButton(const sGameMessage& message) {
    const int32_t sender = message.senderId;
    // The delete question sends its yes with the same code as the buttons, so the sender's type is
    // what tells them apart.
    if (message.senderType == ADDRESS_CONFIRMATION_BOX) {
        DeleteSelected();
        return;
    }
    // The ids below are widget ids and mean nothing from another kind of sender, whose own id
    // could happen to match.
    if (message.senderType != ADDRESS_INTERFACE) return;
    if (sender == leftScrollId_) Scroll(-RING_STEP);
    if (sender == rightScrollId_) Scroll(RING_STEP);
    if (sender == groups_[NEW]) OpenCreation();
    if (sender == groups_[DELETE] && Entry(selected_) != nullptr) AskDelete();
    if (sender == groups_[VIEW] && Entry(selected_) != nullptr) OpenSheet();
    if (sender == groups_[ADD]) AddSelectedToParty();
    if (sender == groups_[REMOVE] && Entry(selected_) != nullptr) {
        RemoveFromParty(selected_);
        selected_ = -1;
    }
}

void CRoster::Scroll(int32_t step) {
    selected_ = -1;
    // Keeps the upper bound at 0 for an empty list, where size - 1 would be -1 and std::clamp must
    // not get an upper bound below the lower one.
    const int32_t last = std::max<int32_t>(static_cast<int32_t>(entries_.size()) - 1, 0);
    firstShown_ = std::clamp(firstShown_ + step, 0, last);
    // The labels name the characters of the page just left.
    RemoveNameLabels();
}

void CRoster::OpenCreation() {
    SetSuspended(true);
    creation_ = std::make_unique<CCharacterCreationInterface>();
    creation_->Activate();
    // Puts the selected character back to the roster heading before the selection is given up.
    if (Entry(selected_) != nullptr) PutInRosterPose(selected_, ROSTER_HEADING);
    selected_ = -1;
}

void CRoster::AskDelete() {
    // The still picture under the question is the roster as it stands: its
    // widgets and, over them, its figures.
    cInterfaceManager* interface = ScreenInterface();
    if (interface != nullptr) interface->Draw();
    DrawCharacters();
    // Has to happen before SetSuspended hides the widgets, or they would be missing from the
    // picture.
    frozen_.Take(OWNER, false);
    DarkenScreen(darkenAreaId_, true);
    // A yes comes back to HandleButton and from there to DeleteSelected, which acts on selected_.
    // The selection must therefore not change while the question is open; the hidden hot spots see
    // to that for clicks.
    CConfirmationInterface::Ask(confirmation_, TYPE, ID, GAMEMESSAGE_BUTTON_PRESSED,
                                ScreenText(DELETE_QUESTION_TEXT).c_str());
    SetSuspended(true);
}

void CRoster::OpenSheet() {
    SetSuspended(true);
    // The sheet shows the character at heading 0 instead of the roster's 30; HandleAccept turns it
    // back when the sheet closes.
    PutInRosterPose(selected_, SHEET_HEADING);
    sheet_ = std::make_unique<CCharacterSheetInterface>();
    // The sheet shows the registry's selected thing: the roster's selection.
    CWorld* world = World();
    sheet_->SetActorList(world != nullptr ? &world->GetActorList() : nullptr);
    sheet_->mode = CCharacterSheetInterface::MODE_ROSTER;
    sheet_->Activate();
    // Made after the roster's widgets are hidden. It sends GAMEMESSAGE_ACCEPT to the roster, not
    // to the sheet, and its id lets HandleAccept and the Escape key find it.
    sheetCloseId_ = Button("PCViewCloseOn.bmp", "PCViewClose.bmp", "PCViewClose.bmp", 328, 510, 166, 67,
                           GAMEMESSAGE_ACCEPT, TYPE, ID, 345, 6, -1);
}

// Puts the selected character in the first free place. The entry's inParty, the slot's occupant
// and partyCount_ change together and must stay in step; a full party or a character already in it
// changes nothing, not even the selection.
void CRoster::AddSelectedToParty() {
    RosterEntry* entry = Entry(selected_);
    if (entry == nullptr || entry->inParty != 0 || partyCount_ >= MAX_PARTY) return;
    for (RosterPartySlot& slot : party_) {
        if (slot.occupant != -1) continue;
        entry->inParty = 1;
        slot.occupant = entry->thingId;
        // The numbered caption marks an empty place; RemoveFromParty makes it again when the place
        // is freed.
        RemoveWidget(slot.captionId);
        ++partyCount_;
        break;
    }
    selected_ = -1;
}

// Frees the member's place without moving the others up. If the second of three members leaves,
// the third stays put and the next one added takes the second place.
void CRoster::RemoveFromParty(int32_t thingId) {
    RosterEntry* entry = Entry(thingId);
    if (entry == nullptr || entry->inParty == 0) return;
    entry->inParty = 0;
    for (int32_t place = 0; place < PARTY_PLACES; ++place) {
        RosterPartySlot& slot = party_[static_cast<size_t>(place)];
        if (slot.occupant != thingId) continue;
        slot.occupant = -1;
        MakePartyCaption(place);
        --partyCount_;
    }
}

// Handles a click on a ring or party place. Both kinds of slot hold thing ids, so either gives the
// new selection directly; an empty place makes no sound and leaves the selection as it is.
void CRoster::HandlePartyChanged(const sGameMessage& message) {
    int32_t chosen = -1;
    for (const RosterRingSlot& slot : ring_) {
        if (slot.hotSpotId >= 0 && slot.hotSpotId == message.senderId && slot.entry != -1) chosen = slot.entry;
    }
    for (const RosterPartySlot& slot : party_) {
        if (slot.hotSpotId >= 0 && slot.hotSpotId == message.senderId && slot.occupant != -1) chosen = slot.occupant;
    }
    if (chosen == -1 || message.senderType != ADDRESS_INTERFACE) return;
    if (cInterfaceManager* interface = ScreenInterface()) interface->PlayObjectSound(message.senderId);
    selected_ = chosen;
    // The world's list keeps its own selection, which the character sheet shows, so it has to
    // follow the roster's.
    if (CWorld* world = World()) world->GetActorList().SelectById(chosen);
}

void CRoster::HandleAccept(const sGameMessage& message) {
    if (message.senderType == ADDRESS_CHARACTER_CREATION && message.senderId == -1 && creation_) {
        // The character and its file name are taken from the page, so this must come before
        // creation_ is reset. Without a new character the roster simply resumes.
        if (CPlayerCharacter* made = creation_->GetNewCharacter()) {
            AddEntry(*made, creation_->GetSavedFileName());
            // AddEntry puts the new entry at the front, so the front one is the character just
            // made.
            selected_ = entries_.front().thingId;
            PutInRosterPose(selected_, ROSTER_HEADING);
        }
        SetSuspended(false);
        creation_.reset();
        // The new entry moved the others on by one place, so the labels no longer fit.
        RemoveNameLabels();
        return;
    }
    if (message.senderType == ADDRESS_INTERFACE && message.senderId == sheetCloseId_ && sheetCloseId_ >= 0) {
        // The selection still names the character on the sheet, since the places that could change
        // it were hidden.
        PutInRosterPose(selected_, ROSTER_HEADING);
        RemoveWidget(sheetCloseId_);
        sheet_.reset();
        SetSuspended(false);
    }
}

// Ends the delete question after either answer. The darkening and the still picture go first,
// because SetSuspended puts the normal background back and draws the screen.
void CRoster::CloseConfirmation() {
    if (confirmation_) confirmation_->Deactivate();
    DarkenScreen(darkenAreaId_, false);
    frozen_.Release();
    SetSuspended(false);
}

void CRoster::DeleteSelected() {
    const int32_t index = IndexOf(selected_);
    if (index < 0 || entries_[static_cast<size_t>(index)].fromFile == 0) {
        CloseConfirmation();
        return;
    }
    // A copy, because the element itself is erased before its id is last used.
    const RosterEntry entry = entries_[static_cast<size_t>(index)];
    // The file goes first: if it cannot be deleted, the character stays in the list and the world,
    // in keeping with what is on disk.
    if (!DeleteRosterFile(entry.fileName)) {
        CloseConfirmation();
        return;
    }
    // Needs the entry to look the character up, so it must come before the erase.
    if (entry.inParty != 0) RemoveFromParty(entry.thingId);
    entries_.erase(entries_.begin() + index);
    // Steps back by one when an entry ahead of the page went, so the same characters stay in view,
    // or when the page lost its only entry. With firstShown_ at 8, erasing index 3 gives 7; so
    // does erasing index 8 of nine entries.
    if (firstShown_ > index || firstShown_ >= static_cast<int32_t>(entries_.size())) {
        firstShown_ = std::max(firstShown_ - 1, 0);
    }
    if (CWorld* world = World()) world->GetActorList().Remove(static_cast<uint32_t>(entry.thingId), true);
    selected_ = -1;
    RemoveNameLabels();
    CloseConfirmation();
}

void CRoster::RemoveNameLabels() {
    for (RosterRingSlot& slot : ring_) {
        RemoveWidget(slot.labelId);
        slot.labelKey = -1;
    }
}

// With keepParty the members stay in the world for the game and the other listed characters are
// removed; without it the actor list is emptied. A second call does nothing, which the destructor
// relies on.
void CRoster::Deactivate(bool keepParty) {
    if (active_ == 0) return;
    StopMusic();
    active_ = 0;
    // Messages still waiting for this address would otherwise be handled at the next visit, when
    // their widget ids mean nothing.
    DrainMessages(TYPE, ID);
    CWorld* world = World();
    cActorList* registry = world != nullptr ? &world->GetActorList() : nullptr;
    for (const RosterPartySlot& slot : party_) {
        if (slot.occupant == -1 || registry == nullptr) continue;
        // Members leave the roster fully opaque, whatever alpha they had on this screen.
        if (cRenderedThing* thing = registry->FindById(static_cast<uint32_t>(slot.occupant))) thing->alpha = 1.0f;
    }
    RemoveWidget(sheetCloseId_);
    RemoveWidget(backId_);
    RemoveWidget(startId_);
    RemoveWidget(leftScrollId_);
    RemoveWidget(rightScrollId_);
    background_.Release();
    frozen_.Release();
    DarkenScreen(darkenAreaId_, false);
    for (int32_t& id : groups_) RemoveWidget(id);
    creation_.reset();
    sheet_.reset();
    confirmation_.reset();

    if (registry != nullptr) {
        if (keepParty) {
            for (const RosterEntry& entry : entries_) {
                if (entry.inParty == 0) {
                    // The returned owner is not kept, so a character left out of the party does
                    // not live on in the world.
                    registry->Remove(static_cast<uint32_t>(entry.thingId), true);
                    continue;
                }
                auto* member = dynamic_cast<CPlayerCharacter*>(registry->FindById(static_cast<uint32_t>(entry.thingId)));
                if (member == nullptr) continue;
                member->StopMoving();
                // Marked as a party member, the character crosses the level
                // load that starts the game.
                member->inParty = 1;
                // Undoes what PutInRosterPose switched off; without it the figure's animation
                // would not move the character.
                if (member->figure) member->figure->SetRootMotion(true);
                for (sInventory* item = member->inventory.get(); item != nullptr; item = item->next.get()) {
                    if (item->item != nullptr) item->item->lightingMode = LIGHTING_LIT;
                }
            }
            int32_t leader = -1;
            for (const RosterPartySlot& slot : party_) {
                if (slot.occupant == -1) continue;
                // Each member is taken out and added again in the order of the party places. The
                // first one added leads: with the first place empty, 12 in the second and 15 in
                // the third, the leader is 12.
                std::unique_ptr<cRenderedThing> member = registry->Remove(static_cast<uint32_t>(slot.occupant), false);
                if (member && registry->Add(std::move(member)) && leader == -1) leader = slot.occupant;
            }
            // Taking the members out dropped the selection: the first one,
            // who leads the party, is selected, so that the first click on
            // the level moves the party.
            if (leader != -1) registry->SelectById(leader);
        } else {
            registry->Clear();
        }
    }
    // Comes after the party hand-over, which still reads the entries.
    entries_.clear();
    for (RosterRingSlot& slot : ring_) {
        RemoveWidget(slot.hotSpotId);
        RemoveWidget(slot.labelId);
        slot.entry = -1;
    }
    for (RosterPartySlot& slot : party_) {
        RemoveWidget(slot.hotSpotId);
        RemoveWidget(slot.captionId);
        slot.occupant = -1;
    }
    partyCount_ = 0;
    selected_ = -1;
    StopMusic();
    if (sGameState* state = GetGameState()) state->shadowDetail = savedShadowDetail_;
    if (world != nullptr && world->GetScene() != nullptr) {
        if (keyLight_ != nullptr) world->GetScene()->RemoveLight(keyLight_);
        if (fillLight_ != nullptr) world->GetScene()->RemoveLight(fillLight_);
    }
    // Cleared even when the scene is already gone, so that no pointer to a light outlives it here.
    keyLight_ = nullptr;
    fillLight_ = nullptr;
}

// The package and its sound are made on the first visit and kept; later visits find musicSlot_ set
// and only fade the music in again. Without a sound system the screen runs silent.
void CRoster::StartMusic() {
    if (soundPackage_ == nullptr) {
        cSystemServices* services = GetSystemServices();
        cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
        if (sound != nullptr) soundPackage_ = sound->CreatePackage();
    }
    if (soundPackage_ == nullptr) return;
    if (musicSlot_ == -1) {
        musicSlot_ = soundPackage_->AddSound("interface.wav", SOUND_KIND_2D, SOUND_CHANNEL_MUSIC, 1, 0, MUSIC_VOLUME,
                                            MUSIC_PAN, 0.0f, 0.0f, 0.0f, MUSIC_RADIUS, 0);
        soundPackage_->Play(musicSlot_);
    }
    soundPackage_->Fade(musicSlot_, FADE_IN);
}

// Fades the music out but keeps the package and the slot, which StartMusic needs for the next fade
// in. Safe to call when no music was ever started.
void CRoster::StopMusic() {
    if (soundPackage_ != nullptr && musicSlot_ >= 0) soundPackage_->Fade(musicSlot_, FADE_OUT);
}

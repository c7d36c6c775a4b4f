/*
 * Shows a character with its figure, summary and four tabs, either as a pop-up over the game or as
 * a full screen, depending on mode. Activate builds the background, views and tabs; Update answers
 * messages, draws the figures and updates the tab sheets; Deactivate takes it all down and, for
 * the pop-up, gives the game back its input and party. shownId names the character on show, and
 * memberViews holds the others, whose ids trade places with it when one is clicked. SetActorList
 * and mode must be set before Activate.
 */
#include "screens/frontend/CCharacterSheetInterface.h"

#include <string>
#include <utility>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "screens/frontend/ActorBusy.h"
#include "screens/frontend/CFullStatsSheet.h"
#include "screens/frontend/CInventorySheet.h"
#include "screens/frontend/CSkillsSheet.h"
#include "screens/frontend/CSpellsSheet.h"
#include "screens/frontend/CTabSheet.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CTalkInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "ui/cFont.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr const char* OWNER = "CCharacterSheetInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
// Headings of the figures: the shown one faces the viewer, the others stand
// turned a little.
constexpr float MEMBER_HEADING = 30.0f;
// Interface sound of the gems ("SelectCharacter.wav").
constexpr int32_t GEM_SOUND = 5;

// Without a game state this counts as a single-player game, so the sheet pauses and captures as
// usual.
bool IsNetworkGame() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->networkGame != 0;
}

bool InTurnBasedCombat() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->combatState == COMBAT_STATE_COMBAT;
}

const CParty* Party() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->gameMaster != nullptr ? &state->gameMaster->GetParty() : nullptr;
}

struct sTabLayout {
    int32_t gemX;
    const char* off;
    const char* on;
};
// Indexed by the tab constants, so the order here must follow theirs.
constexpr sTabLayout TAB_LAYOUT[CCharacterSheetInterface::TAB_COUNT] = {
    {355, "PCGem1Off.bmp", "PCGem1On.bmp"},
    {449, "PCGem2Off.bmp", "PCGem2On.bmp"},
    {545, "PCGem3Off.bmp", "PCGem3On.bmp"},
    {644, "PCGem4Off.bmp", "PCGem4On.bmp"},
};

// The concrete type matters beyond this function: CreateTabs and SelectTab cast the TAB_INVENTORY
// sheet to CInventorySheet without a check.
std::unique_ptr<CTabSheet> NewTab(int tab) {
    switch (tab) {
        case CCharacterSheetInterface::TAB_INVENTORY: return std::make_unique<CInventorySheet>();
        case CCharacterSheetInterface::TAB_SPELLS: return std::make_unique<CSpellsSheet>();
        case CCharacterSheetInterface::TAB_SKILLS: return std::make_unique<CSkillsSheet>();
        default: return std::make_unique<CFullStatsSheet>();
    }
}

std::string TabLabel(int tab) {
    switch (tab) {
        case CCharacterSheetInterface::TAB_INVENTORY: return ScreenText(823);
        case CCharacterSheetInterface::TAB_SPELLS: return ScreenText(233);
        case CCharacterSheetInterface::TAB_SKILLS: return ScreenText(824) + " & " + ScreenText(234);
        default: return ScreenText(235);
    }
}

cAnimatingThing* Animated(cActorList* things, int32_t id) {
    return things != nullptr ? dynamic_cast<cAnimatingThing*>(things->FindById(static_cast<ThingId>(id))) : nullptr;
}

}  // namespace

CCharacterSheetInterface::CCharacterSheetInterface() = default;

CCharacterSheetInterface::~CCharacterSheetInterface() { Deactivate(); }

// The selection is read once, here. If the registry selects something else later, shownId does not
// follow until this is called again.
void CCharacterSheetInterface::SetActorList(cActorList* list) {
    things = list;
    shownId = list != nullptr ? list->GetSelectedId() : -1;
}

// Looked up by id on each call instead of keeping a pointer, so a character that has left the
// registry gives null, as does a thing of another type.
CPlayerCharacter* CCharacterSheetInterface::Shown() const {
    return things != nullptr ? dynamic_cast<CPlayerCharacter*>(things->FindById(static_cast<ThingId>(shownId)))
                             : nullptr;
}

CTabSheet* CCharacterSheetInterface::GetTab(int tab) const {
    return tab >= 0 && tab < TAB_COUNT ? tabs[static_cast<size_t>(tab)].sheet.get() : nullptr;
}

// A thing that is missing, does not animate or has no figure yet is passed over, so callers need
// not check the id first.
void CCharacterSheetInterface::TurnFigure(int32_t id, float heading) const {
    cAnimatingThing* thing = Animated(things, id);
    if (thing == nullptr || !thing->figure) return;
    if (NmFigureSkin* figure = thing->figure->GetFigure()) figure->SetHeading(heading);
    thing->figure->Update();
}

void CCharacterSheetInterface::Activate() {
    if (active != 0) return;
    cInputManager::DiscardEscapePress();
    cInterfaceManager* interface = ScreenInterface();
    if (interface != nullptr && things != nullptr) {
        // The open menu is known by the id of the thing it belongs to, or -1 for none. It is
        // hidden before the background is captured.
        const int32_t menuOwner = interface->FindOpenMenu();
        if (menuOwner != -1) {
            if (cRenderedThing* owner = things->FindById(static_cast<ThingId>(menuOwner))) owner->HideInfoBubble();
        }
    }
    active = 1;
    ShowTalkWindow(false);
    switch (mode) {
        case MODE_POPUP:
            ActivatePopup();
            break;
        case MODE_LOBBY:
            // The lobby uses the roster layout and adds a close button. The mode is changed first
            // because ActivateFull picks the picture by it, and it stays MODE_ROSTER afterwards,
            // so the caller has to set MODE_LOBBY again for another such opening.
            mode = MODE_ROSTER;
            ActivateFull();
            AddViewCloseButton();
            break;
        default:
            ActivateFull();
            break;
    }
    // Only the sheet's own lights light its figures.
    figures.Open();
}

void CCharacterSheetInterface::ActivatePopup() {
    backgroundId = AddScreenArt(OWNER, "PCPop.bmp", 0, 0, 800, 600, BACKGROUND_KEY);
    // The frame of play last drawn with the sheet's picture over it becomes
    // the still background; the picture lives on in it.
    capture.Take(OWNER, true);
    RemoveWidget(backgroundId);
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_FRONT_END;
    GetFrontEndHost().RestartFrameClock();
    // A network game goes on running behind the pop-up; Deactivate resumes under the same
    // condition.
    if (!IsNetworkGame()) GetFrontEndHost().Pause();
    // The poses must be saved before the TurnFigure calls below, or the sheet's headings would be
    // stored in place of those from play.
    FreezeParty();

    sScreenButton close;
    close.highlight = "PCCloseOn.bmp";
    close.normal = "PCClose.bmp";
    close.x = 328;
    close.y = 510;
    close.width = 166;
    close.height = 67;
    close.code = GAMEMESSAGE_CLOSE;
    // Closing is asked of the game, not of the sheet, whose HandleMessages has no case for it.
    close.ownerType = ADDRESS_GAME;
    close.ownerId = 0;
    close.captionText = 335;
    closeButtonId = AddScreenButton(close);

    spinAngle = 0.0f;
    TurnFigure(shownId, 0.0f);
    lastTime = static_cast<int32_t>(GetSystemTime());

    // The other members of the party, as many as the registry has (at most
    // five besides the shown one).
    memberCount = 0;
    for (sCharacterView& view : memberViews) view = sCharacterView{};
    if (const CParty* party = Party()) {
        // memberCount counts only members found, so a missing one leaves its view to be filled by
        // the next. With party ids 10, 11, 12 and 13, 11 shown and 12 missing, the views hold 10
        // and 13 and the count is 2.
        for (int32_t k = 0; k < party->GetMemberCount() && memberCount < MAX_MEMBER_VIEWS; ++k) {
            const int32_t id = party->GetMember(k);
            if (id == shownId) continue;
            sCharacterView& view = memberViews[static_cast<size_t>(memberCount)];
            if (things == nullptr || things->FindById(static_cast<ThingId>(id)) == nullptr) {
                view.memberId = -1;
                continue;
            }
            view.memberId = id;
            TurnFigure(id, MEMBER_HEADING);
            ++memberCount;
        }
    }
    SetupMainView();
    // Centres the row: three members give 500 - 120 = 380, so the views start at 380, 460 and 540.
    const int32_t x0 = 500 - memberCount * 80 / 2;
    cInterfaceManager* interface = ScreenInterface();
    for (int32_t i = 0; i < memberCount; ++i) {
        sCharacterView& view = memberViews[static_cast<size_t>(i)];
        view.x = x0 + 80 * i;
        view.y = 350;
        view.width = 120;
        view.height = 150;
        if (interface != nullptr) {
            // The height comes before the width, as in ResetMainHotSpot: each spot is 100 high and
            // 60 wide. At 80 apart they leave a gap of 20, so a click matches one member, although
            // the views themselves overlap.
            view.hotSpotId = ShowNewWidget(interface->AddHotSpot(view.x + 30, 390, 100, 60, GAMEMESSAGE_PARTY_CHANGED,
                                                                 ADDRESS_ID, ADDRESS_CHARACTER_SHEET, 0));
        }
    }
    BuildSummary();
    // The tabs come last because the inventory is handed the member views, which must be filled by
    // then.
    CreateTabs();
}

void CCharacterSheetInterface::ActivateFull() {
    backgroundId =
        AddScreenArt(OWNER, mode == MODE_ROSTER ? "PCFull1.bmp" : "PCFull2.bmp", 0, 0, 800, 600, BACKGROUND_KEY);
    // In a network game no still picture is taken, so the background stays as a widget until
    // Deactivate removes it.
    if (!IsNetworkGame()) {
        capture.Take(OWNER, true);
        RemoveWidget(backgroundId);
    }
    spinAngle = 0.0f;
    TurnFigure(shownId, 0.0f);
    lastTime = static_cast<int32_t>(GetSystemTime());
    // A full sheet has no member row; the zero also keeps ShowMember from matching a view left
    // from an earlier pop-up.
    memberCount = 0;
    SetupMainView();
    BuildSummary();
    CreateTabs();
}

void CCharacterSheetInterface::SetupMainView() {
    mainView = sCharacterView{};
    mainView.x = 0;
    mainView.y = 70;
    mainView.width = 232;
    mainView.height = 270;
    ResetMainHotSpot();
}

// Fits the mouse area to the figure of the shown race, so it is made again whenever shownId
// changes. Screen number 4, for example, covers y 145 to 335; without a character or a known
// number the whole main view, y 70 to 340, is used.
void CCharacterSheetInterface::ResetMainHotSpot() {
    RemoveWidget(mainHotSpotId);
    const CPlayerCharacter* shown = Shown();
    const sRaceRecord* race = shown != nullptr ? GetRaceRecord(shown->GetRace()) : nullptr;
    int32_t x = 0, y = 70, width = 232, height = 270;
    switch (race != nullptr ? static_cast<int32_t>(race->screenNumber) : -1) {
        case 0:
        case 1:
            x = 52, y = 210, width = 130, height = 120;
            break;
        case 2:
        case 3:
            x = 44, y = 180, width = 146, height = 154;
            break;
        case 4:
            x = 15, y = 145, width = 205, height = 190;
            break;
        default:
            break;
    }
    if (cInterfaceManager* interface = ScreenInterface()) {
        // The hot spot only tells whether the mouse is over the figure; its
        // message goes nowhere.
        mainHotSpotId = ShowNewWidget(interface->AddHotSpot(x, y, height, width, 0, 0, 0, 0));
    }
}

void CCharacterSheetInterface::AddViewCloseButton() {
    sScreenButton close;
    close.highlight = "PCViewCloseOn.bmp";
    close.normal = "PCViewClose.bmp";
    close.x = 328;
    close.y = 510;
    close.width = 166;
    close.height = 67;
    close.code = GAMEMESSAGE_CLOSE;
    // Opened from the lobby, the sheet is closed by the multiplayer screen, so the press is
    // addressed there.
    close.ownerType = ADDRESS_MULTIPLAYER_SCREEN;
    close.ownerId = 3;
    close.captionText = 335;
    closeButtonId = AddScreenButton(close);
}

void CCharacterSheetInterface::CreateTabs() {
    cInterfaceManager* interface = ScreenInterface();
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        sTab& record = tabs[static_cast<size_t>(tab)];
        record.x = TAB_LAYOUT[tab].gemX;
        record.y = 130;
        record.width = 48;
        record.height = 31;
        record.active = tab == TAB_INVENTORY ? 1 : 0;
        record.sheet = NewTab(tab);
        record.sheet->SetActorList(things);
        // Every sheet learns its character now, but only the inventory is activated; the others
        // wait for SelectTab.
        record.sheet->SetCharacter(shownId);
        if (tab == TAB_INVENTORY) {
            auto* inventory = static_cast<CInventorySheet*>(record.sheet.get());
            // The sheet receives the address of this object's own array, not a separate list built
            // for it. Only the pop-up has portraits to give.
            if (mode == MODE_POPUP) inventory->SetPortraits(memberCount, memberViews.data());
            inventory->SetSheetMode(mode);
            inventory->Activate();
        }
        sScreenButton gem;
        gem.highlight = TAB_LAYOUT[tab].on;
        gem.normal = TAB_LAYOUT[tab].off;
        gem.x = record.x;
        gem.y = record.y;
        gem.width = record.width;
        gem.height = record.height;
        gem.code = GAMEMESSAGE_DESCRIPTION_PRESSED;
        gem.ownerType = ADDRESS_CHARACTER_SHEET;
        gem.ownerId = ADDRESS_ID;
        gem.kind = 2;
        // The usual click sound is turned off here; the loop at the end gives the gems their own.
        gem.clickSound = -1;
        record.gemId = AddScreenButton(gem);
        if (interface != nullptr) {
            if (auto* button = dynamic_cast<cInterfaceButton*>(interface->GetObject(record.gemId))) {
                button->SetHighlightLabel(TabLabel(tab).c_str(), interface->GetFont(0), 335, 172, 351, 20, 1);
            }
        }
        if (tab == TAB_INVENTORY) ShowButtonHighlighted(record.gemId, true);
    }
    if (interface != nullptr) {
        for (const sTab& record : tabs) interface->SetObjectSound(record.gemId, GEM_SOUND);
    }
}

void CCharacterSheetInterface::Update() {
    if (active == 0) return;
    HandleMessages();
    // Tested again in case the sheet was closed while the messages were handled, when its figures
    // and tabs must no longer be used.
    if (active == 0) return;
    DrawFigures();
    for (sTab& record : tabs) {
        if (record.sheet) record.sheet->Update();
    }
    // Escape closes the sheet, as its close button does.
    PressOnEscape(closeButtonId);
}

void CCharacterSheetInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // Stops as soon as the sheet is closed, leaving later messages unread.
    while (active != 0 && queue->GetMessage(message, ADDRESS_CHARACTER_SHEET, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        switch (message.code) {
            case GAMEMESSAGE_INVENTORY:
                RefreshSummary();
                break;
            case GAMEMESSAGE_DESCRIPTION_PRESSED:
                // The sender is the widget pressed: a gem's id here, a member's hot spot id for
                // GAMEMESSAGE_PARTY_CHANGED.
                SelectTab(message.senderId);
                break;
            case GAMEMESSAGE_OPTION_SOUND_VOLUME:
                if (cInterfaceManager* interface = ScreenInterface()) interface->PlayObjectSound(backgroundId);
                break;
            case GAMEMESSAGE_PARTY_CHANGED:
                ShowMember(message.senderId);
                break;
            default:
                break;
        }
    }
}

// First puts out every gem and sheet, then opens the one whose gem was pressed, so two are never
// open together. An id that matches no gem leaves all of them closed.
void CCharacterSheetInterface::SelectTab(int32_t gemId) {
    for (sTab& record : tabs) {
        ShowButtonHighlighted(record.gemId, false);
        record.active = 0;
        if (record.sheet) record.sheet->Deactivate();
    }
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        sTab& record = tabs[static_cast<size_t>(tab)];
        if (record.gemId != gemId || !record.sheet) continue;
        record.active = 1;
        ShowButtonHighlighted(record.gemId, true);
        if (tab == TAB_INVENTORY && mode == MODE_POPUP) {
            static_cast<CInventorySheet*>(record.sheet.get())->SetPortraits(memberCount, memberViews.data());
        }
        record.sheet->Activate();
        // The character may have changed while this tab was closed, since ShowMember passes a new
        // one only to the open sheet.
        record.sheet->SetCharacter(shownId);
    }
}

void CCharacterSheetInterface::ShowMember(int32_t hotSpotId) {
    // In turn-based combat the click is dropped and the same character stays on show.
    if (InTurnBasedCombat()) return;
    for (int32_t i = 0; i < memberCount; ++i) {
        sCharacterView& view = memberViews[static_cast<size_t>(i)];
        if (view.hotSpotId != hotSpotId) continue;
        // A member another machine controls is not shown here; the click
        // is dropped rather than held, which would stop every later
        // message of the sheet for good.
        const cRenderedThing* member = things != nullptr ? things->FindById(static_cast<ThingId>(view.memberId)) : nullptr;
        if (IsNetworkGame() && member != nullptr && member->localControl == 0) return;
        TurnFigure(shownId, MEMBER_HEADING);
        // The two ids trade places while the hot spots stay where they are. With 10 shown and 12
        // in the clicked view, 12 is shown afterwards and 10 stands in that view, so a second
        // click on it brings 10 back.
        std::swap(shownId, view.memberId);
    }
    // Follows the swap, because the size of the hot spot depends on the race of the character now
    // shown.
    ResetMainHotSpot();
    spinAngle = 0.0f;
    TurnFigure(shownId, 0.0f);
    RefreshSummary();
    for (sTab& record : tabs) {
        if (record.sheet && record.sheet->IsActive()) record.sheet->SetCharacter(shownId);
    }
}

// Records where each party member stands and faces, then hides it from play. poseIds and
// savedPoses share one index, and partyCount says how many entries ReleaseParty has to undo;
// members beyond the size of the arrays are neither saved nor hidden.
void CCharacterSheetInterface::FreezeParty() {
    partyCount = 0;
    const CParty* party = Party();
    if (things == nullptr || party == nullptr) return;
    for (cRenderedThing* thing = things->GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->thingType != THING_TYPE_PLAYER_CHARACTER) continue;
        auto* character = dynamic_cast<CPlayerCharacter*>(thing);
        const int32_t id = static_cast<int32_t>(thing->id);
        if (character == nullptr || !party->IsMember(id) || partyCount >= static_cast<int32_t>(savedPoses.size())) {
            continue;
        }
        sSavedPose& pose = savedPoses[static_cast<size_t>(partyCount)];
        poseIds[static_cast<size_t>(partyCount)] = id;
        ++partyCount;
        Vector3 at;
        character->GetPosition(at);
        pose.x = at.x;
        pose.y = at.y;
        pose.z = at.z;
        pose.heading = 0.0f;
        if (character->figure && character->figure->GetFigure() != nullptr) {
            pose.heading = character->figure->GetFigure()->GetCurrentHeading();
        }
        character->HideForScreen();
        character->RestoreTint();
        // Only the machine that controls a character reports it busy; ReleaseParty takes the
        // report back under the same condition.
        if (IsNetworkGame() && character->localControl != 0) SendActorBusy(id, true);
    }
}

void CCharacterSheetInterface::ReleaseParty() {
    for (int32_t k = 0; k < partyCount; ++k) {
        const int32_t id = poseIds[static_cast<size_t>(k)];
        auto* character =
            things != nullptr ? dynamic_cast<CPlayerCharacter*>(things->FindById(static_cast<ThingId>(id))) : nullptr;
        // The entry is cleared even when the character has since left the registry, in which case
        // there is nothing to restore.
        poseIds[static_cast<size_t>(k)] = -1;
        if (character == nullptr) continue;
        const sSavedPose& pose = savedPoses[static_cast<size_t>(k)];
        if (character->figure && character->figure->GetFigure() != nullptr) {
            character->figure->GetFigure()->SetHeading(pose.heading);
        }
        character->RestoreAfterScreen();
        // The saved position is put back only in a single-player game, which was paused. A network
        // game ran on, so there the character keeps its present position and just the heading is
        // restored.
        if (!IsNetworkGame()) {
            character->SetPosition(Vector3(pose.x, pose.y, pose.z));
        } else if (character->localControl != 0) {
            SendActorBusy(id, false);
        }
    }
    partyCount = 0;
}

void CCharacterSheetInterface::Deactivate() {
    // The destructor calls this too, so a sheet that is already closed must pass through without
    // giving input and game mode back a second time.
    if (active == 0) return;
    capture.Release();
    DrainMessages(ADDRESS_CHARACTER_SHEET, ADDRESS_ID);
    // FreezeParty ran only for the pop-up, so the other modes have just the shown character to
    // turn and restore, and leave input and game mode alone.
    if (mode != MODE_POPUP) {
        TurnFigure(shownId, MEMBER_HEADING);
        if (CPlayerCharacter* shown = Shown()) shown->RestoreAfterScreen();
    } else {
        GetInputManager().SetInputMode(INPUTMODE_PLAY);
        if (!IsNetworkGame()) GetFrontEndHost().Resume();
        if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
        ReleaseParty();
    }
    active = 0;
    RemoveWidget(backgroundId);
    RemoveSummary();
    RemoveWidget(closeButtonId);
    for (sTab& record : tabs) {
        RemoveWidget(record.gemId);
        // The tab sheets are destroyed, not just closed; CreateTabs makes new ones at the next
        // Activate. shownId stays, so the sheet opens on the same character unless SetActorList is
        // called.
        record.sheet.reset();
        record.active = 0;
    }
    RemoveWidget(mainHotSpotId);
    // Member hot spots exist only in the pop-up, and memberCount still has the value they were
    // made with.
    if (mode == MODE_POPUP) {
        for (int32_t i = 0; i < memberCount; ++i) RemoveWidget(memberViews[static_cast<size_t>(i)].hotSpotId);
    }
    figures.Close();
    ShowTalkWindow(true);
}

/*
 * Runs character creation as a walk over currentPage_, where 0 to 6 are the pages and 7 is the
 * review of the built character. Update takes the messages of tabs, buttons and pages, then
 * updates what is on show. choices_ is the master copy: ShowPage hands it to a page, HandleAccept
 * takes it back, and the step methods read its class to decide whether page 4 is visited. Activate
 * and Deactivate build and remove the pages' widgets but leave choices_ and currentPage_ alone, so
 * the player can return from the review to the pages.
 */
#include "screens/frontend/CCharacterCreationInterface.h"

#include <cstdio>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "platform/time/CalendarTime.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "screens/frontend/CChoiceSheet.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CEquipSpellsSheet.h"
#include "screens/frontend/CMiniSheet.h"
#include "screens/frontend/CNameSheet.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CStatsSheet.h"
#include "screens/frontend/RosterFiles.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr const char* OWNER = "CCharacterCreationInterface";
constexpr int32_t TYPE = ADDRESS_CHARACTER_CREATION;
constexpr int32_t ID = CCharacterCreationInterface::ADDRESS_ID;
constexpr uint32_t BACKGROUND_KEY = 0x8410;

struct sTab {
    const char* stem;
    bool hasDisabled;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t labelText;
};
// The entries stand in page order, because Activate uses the page number as the index. Entry 4,
// the page for class 3, has label 369, the text the summary also uses as SPELLS_HEADING. The tabs
// form one strip: 63 + 70 = 133 is where the second begins.
constexpr sTab TABS[CCharacterCreationInterface::PAGES] = {
    {"charGenRace", false, 63, 248, 70, 364},   {"charGenClass", true, 133, 194, 53, 365},
    {"charGenAlign", true, 186, 192, 65, 366},  {"charGenStats", true, 251, 171, 60, 367},
    {"charGenMini", true, 311, 177, 58, 369},   {"charGenSpells", true, 368, 185, 63, 368},
    {"charGenName", true, 431, 209, 62, 370},
};

constexpr int32_t SUMMARY_Y = 140;
constexpr int32_t HEADING_X = 640;
constexpr int32_t VALUE_X = 660;
constexpr int32_t SCORE_X = 700;
constexpr int32_t RACE_HEADING = 364;
constexpr int32_t CLASS_HEADING = 365;
constexpr int32_t ALIGNMENT_HEADING = 366;
constexpr int32_t ABILITIES_HEADING = 367;
constexpr int32_t SPELLS_HEADING = 369;

// The x position also picks the shape: 275 gives the measures of the previous button, anything
// else those of the next button.
int32_t ReviewButton(const char* highlight, const char* normal, int32_t x, int32_t code, int32_t caption) {
    sScreenButton button;
    button.highlight = highlight;
    button.normal = normal;
    button.x = x;
    button.y = x == 275 ? 515 : 513;
    button.width = x == 275 ? 123 : 127;
    button.height = 68;
    button.code = code;
    button.ownerType = TYPE;
    button.ownerId = ID;
    button.captionText = caption;
    return AddScreenButton(button);
}

}  // namespace

// Value-initialised arrays hold 0, which the checks on button ids here accept as a widget id, so
// the empty slots are set to -1.
CCharacterCreationInterface::CCharacterCreationInterface() {
    summary_.fill(-1);
    tabs_.fill(-1);
}

CCharacterCreationInterface::~CCharacterCreationInterface() {
    Deactivate();
    sheet_.reset();
    // The character is reached through a plain pointer and is not deleted here; the world's
    // registry holds it.
    newCharacter_ = nullptr;
}

// For a class other than 3, page 3 is followed by 5. From page 6 the result is 7, which is REVIEW.
int32_t CCharacterCreationInterface::StepForward(int32_t page) const {
    const int32_t next = page + 1;
    return next == SPELL_PAGE && choices_.characterClass != SPELL_CLASS ? next + 1 : next;
}

int32_t CCharacterCreationInterface::StepBack(int32_t page) const {
    const int32_t back = page - 1;
    return back == SPELL_PAGE && choices_.characterClass != SPELL_CLASS ? back - 1 : back;
}

// The page must be 0 to 6, as it indexes tabs_ unchecked. When enabled is false the highlight
// argument is ignored, so a lit tab has to be unlit while it is still enabled.
void CCharacterCreationInterface::SetTabLook(int32_t page, bool enabled, bool highlighted) {
    const int32_t tab = tabs_[static_cast<size_t>(page)];
    SetButtonDisabled(tab, !enabled);
    if (enabled) ShowButtonHighlighted(tab, highlighted);
}

void CCharacterCreationInterface::Activate() {
    if (active_) return;
    active_ = true;
    for (auto& page : pages_) page.reset();
    int32_t backgroundId = AddScreenArt(OWNER, "PCCreate.bmp", 0, 0, 800, 600, BACKGROUND_KEY);
    int32_t titleId = -1;
    if (cInterfaceManager* interface = ScreenInterface()) {
        titleId = ShowNewWidget(interface->AddString(ScreenText(526).c_str(), 200, 10, 2, nullptr, 400, 50, 1));
    }
    // Taken while the background and title are up and before any button is added, so the still
    // picture holds those two and their widgets can go.
    capture_.Take(OWNER, true);
    RemoveWidget(backgroundId);
    RemoveWidget(titleId);

    sScreenButton previous;
    previous.highlight = "charGenPrevIn.bmp";
    previous.normal = "charGenPrevOut.bmp";
    previous.x = 275;
    previous.y = 515;
    previous.width = 123;
    previous.height = 68;
    previous.code = GAMEMESSAGE_BUTTON_PRESSED;
    previous.ownerType = TYPE;
    previous.ownerId = ID;
    previous.captionText = 371;
    previousButton_ = AddScreenButton(previous);

    pages_[CRaceSheet::PAGE] = std::make_unique<CRaceSheet>();
    pages_[CClassSheet::PAGE] = std::make_unique<CClassSheet>();
    pages_[CAlignmentSheet::PAGE] = std::make_unique<CAlignmentSheet>();
    pages_[CStatsSheet::PAGE] = std::make_unique<CStatsSheet>();
    pages_[CEquipSpellsSheet::PAGE] = std::make_unique<CEquipSpellsSheet>();
    pages_[CMiniSheet::PAGE] = std::make_unique<CMiniSheet>();
    pages_[CNameSheet::PAGE] = std::make_unique<CNameSheet>();
    for (int32_t page = 0; page < PAGES; ++page) {
        const sTab& tab = TABS[page];
        // These strings must live until AddScreenButton returns, since the button description only
        // points into them.
        const std::string highlight = std::string(tab.stem) + "In.bmp";
        const std::string normal = std::string(tab.stem) + ".bmp";
        const std::string disabled = std::string(tab.stem) + "Deact.bmp";
        sScreenButton button;
        button.highlight = highlight.c_str();
        button.normal = normal.c_str();
        button.disabled = tab.hasDisabled ? disabled.c_str() : nullptr;
        button.x = 0;
        button.y = tab.y;
        button.width = tab.width;
        button.height = tab.height;
        button.code = GAMEMESSAGE_PAGE_SELECT;
        button.ownerType = TYPE;
        button.ownerId = ID;
        button.kind = 2;
        button.captionText = tab.labelText;
        button.captionX = -6;
        tabs_[static_cast<size_t>(page)] = AddScreenButton(button);
        // All tabs start disabled; ShowPage below then enables and lights the current one.
        SetButtonDisabled(tabs_[static_cast<size_t>(page)], true);
    }
    pageCount_ = PAGES;
    ShowPage(currentPage_);
    RemoveWidget(reviewPrevious_);
    RemoveWidget(reviewNext_);
    RebuildSummary();
    if (cInterfaceManager* interface = ScreenInterface()) interface->Draw();
}

void CCharacterCreationInterface::ShowPage(int32_t page) {
    CBasicSheet* sheet = GetPage(page);
    if (sheet == nullptr) return;
    // The page gets the choices before Activate, so it can build its widgets from them.
    sheet->choices = choices_;
    sheet->Activate();
    SetTabLook(page, true, true);
}

void CCharacterCreationInterface::DeactivatePages() {
    for (auto& page : pages_) {
        if (page) page->Deactivate();
    }
}

void CCharacterCreationInterface::Deactivate() {
    // During the review active_ is already false, so a call then does nothing; the review's sheet
    // and buttons are removed by the methods that leave the review.
    if (!active_) return;
    active_ = false;
    capture_.Release();
    DrainMessages(TYPE, ID);
    for (int32_t page = 0; page < PAGES; ++page) {
        pages_[static_cast<size_t>(page)].reset();
        RemoveWidget(tabs_[static_cast<size_t>(page)]);
    }
    pageCount_ = 0;
    for (int32_t& id : summary_) RemoveWidget(id);
    RemoveWidget(previousButton_);
    RemoveWidget(reviewPrevious_);
    RemoveWidget(reviewNext_);
}

void CCharacterCreationInterface::Update() {
    HandleMessages();
    // The messages come first because they may create or drop the sheet or change currentPage_;
    // both are therefore read after them.
    if (sheet_) sheet_->Update();
    if (currentPage_ != REVIEW) {
        if (CBasicSheet* page = GetPage(currentPage_)) page->Update();
    }
    // Escape steps back a page as the previous button does (from the first
    // page back to the roster; from the review back to the last page).
    PressOnEscape(currentPage_ == REVIEW ? reviewPrevious_ : previousButton_);
}

void CCharacterCreationInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, TYPE, ID) != GAMEMESSAGE_NONE) {
        switch (message.code) {
            case GAMEMESSAGE_PAGE_SELECT:
                if (message.senderType == ADDRESS_INTERFACE && active_) HandleTab(message.senderId);
                break;
            case GAMEMESSAGE_ACCEPT:
                // The same code has two senders. A page signs with its page number, and one that
                // is no longer current is ignored; the review's next button signs with its widget
                // id and counts only in the review.
                if (currentPage_ != REVIEW && message.senderType == TYPE && message.senderId == currentPage_) {
                    HandleAccept();
                } else if (currentPage_ == REVIEW && message.senderType == ADDRESS_INTERFACE &&
                           message.senderId == reviewNext_ && reviewNext_ >= 0) {
                    SaveCharacter();
                }
                break;
            case GAMEMESSAGE_PREVIOUS:
                if (currentPage_ == REVIEW && message.senderType == ADDRESS_INTERFACE &&
                    message.senderId == reviewPrevious_ && reviewPrevious_ >= 0) {
                    HandleReviewPrevious();
                }
                break;
            case GAMEMESSAGE_BUTTON_PRESSED:
                if (message.senderType == ADDRESS_INTERFACE && message.senderId == previousButton_ &&
                    previousButton_ >= 0 && active_) {
                    HandlePrevious();
                }
                break;
            default:
                break;
        }
    }
}

// Going back by tab shuts the tabs after the target: from page 5 to tab 1, tabs 2 to 6 are
// disabled and have to be reached again through Next. The choices already stored in choices_ stay.
void CCharacterCreationInterface::HandleTab(int32_t sender) {
    for (int32_t page = 0; page < PAGES; ++page) {
        if (tabs_[static_cast<size_t>(page)] != sender || page == currentPage_) continue;
        if (IsButtonDisabled(sender)) return;
        SetTabLook(currentPage_, true, false);
        currentPage_ = page;
        DeactivatePages();
        for (int32_t later = page + 1; later < PAGES; ++later) SetTabLook(later, false, false);
        ShowPage(page);
        return;
    }
}

void CCharacterCreationInterface::HandleAccept() {
    DeactivatePages();
    SetTabLook(currentPage_, true, false);
    // Copied before StepForward, which reads the class: a class just accepted on page 1 already
    // decides whether page 4 will be skipped. The page object still exists here, since
    // DeactivatePages does not destroy it.
    if (CBasicSheet* page = GetPage(currentPage_)) choices_ = page->choices;
    RebuildSummary();
    currentPage_ = StepForward(currentPage_);
    if (currentPage_ < REVIEW) {
        ShowPage(currentPage_);
        return;
    }
    OpenReview();
}

void CCharacterCreationInterface::OpenReview() {
    Deactivate();
    // The character must exist and be selected before SetActorList, which reads the registry's
    // selection once. The mode in turn is set before the sheet's Activate, which chooses its
    // layout by it.
    BuildCharacter();
    sheet_ = std::make_unique<CCharacterSheetInterface>();
    // The sheet shows the registry's selected thing: the new character.
    const sGameState* state = GetGameState();
    sheet_->SetActorList(state != nullptr && state->world != nullptr ? &state->world->GetActorList() : nullptr);
    sheet_->mode = CCharacterSheetInterface::MODE_REVIEW;
    sheet_->Activate();
    reviewPrevious_ = ReviewButton("charGenPrevIn.bmp", "charGenPrevOut.bmp", 275, GAMEMESSAGE_PREVIOUS, 371);
    reviewNext_ = ReviewButton("charGenNextIn.bmp", "charGenNextOut.bmp", 410, GAMEMESSAGE_ACCEPT, 363);
}

void CCharacterCreationInterface::SaveCharacter() {
    if (newCharacter_ == nullptr) return;
    const auto seconds = static_cast<uint32_t>(platform::CalendarSeconds());
    // The complement of the clock makes a later moment give a smaller number, for example 100
    // seconds gives 4294967195.
    const std::string name = SaveNewRosterCharacter(*newCharacter_, ~seconds);
    // An empty name means nothing was saved. The sheet and both buttons then stay, so the player
    // can press Next again or go back.
    if (name.empty()) return;
    savedFileName_ = name;
    RemoveWidget(reviewPrevious_);
    RemoveWidget(reviewNext_);
    sheet_.reset();
    PostScreenMessage(TYPE, ID, ADDRESS_ROSTER, CRoster::ADDRESS_ID, GAMEMESSAGE_ACCEPT);
}

void CCharacterCreationInterface::DestroyNewCharacter() {
    if (newCharacter_ == nullptr) return;
    const sGameState* state = GetGameState();
    if (state != nullptr && state->world != nullptr) {
        // The registry is asked by id, so this has to happen while the pointer is still set.
        state->world->GetActorList().Remove(newCharacter_->id, true);
    }
    newCharacter_ = nullptr;
}

void CCharacterCreationInterface::HandleReviewPrevious() {
    // The sheet goes before the character, because its closing still looks the shown character up
    // to turn and restore it.
    sheet_.reset();
    DestroyNewCharacter();
    RemoveWidget(reviewPrevious_);
    RemoveWidget(reviewNext_);
    currentPage_ = PAGES - 1;
    Activate();
    // Activate has enabled just the last tab. Every page has been passed by now, so the others
    // open too, except page 4 when the class is not 3.
    for (int32_t page = 0; page < PAGES; ++page) {
        const bool enabled = page != SPELL_PAGE || choices_.characterClass == SPELL_CLASS;
        SetTabLook(page, enabled, page == currentPage_);
    }
}

void CCharacterCreationInterface::HandlePrevious() {
    // On the first page the roster is only told; nothing is closed here.
    if (currentPage_ == 0) {
        PostScreenMessage(TYPE, ID, ADDRESS_ROSTER, CRoster::ADDRESS_ID, GAMEMESSAGE_PREVIOUS);
        return;
    }
    // Unlit before the loop below disables it, as SetTabLook would not change the light of a
    // disabled tab. From page 5 with class 1 the step leads to page 3, and tabs 4 to 6 are shut.
    SetTabLook(currentPage_, true, false);
    currentPage_ = StepBack(currentPage_);
    DeactivatePages();
    for (int32_t later = currentPage_ + 1; later < PAGES; ++later) SetTabLook(later, false, false);
    ShowPage(currentPage_);
}

// The slot moves on only when a text was really added, so the used ids stay packed at the front of
// summary_. Texts beyond its end are dropped.
void CCharacterCreationInterface::AddSummaryText(size_t& slot, const std::string& text, int32_t x, int32_t y,
                                                 int32_t font, bool heading) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr || slot >= summary_.size()) return;
    const int32_t id = interface->AddString(text.c_str(), x, y, font, nullptr, 400, 400, 0);
    summary_[slot++] = heading ? ShowColouredText(ShowNewWidget(id), 113, 244, 187) : ShowNewWidget(id);
}

// Rebuilds the whole column, with y moving down only past blocks that are present. With all of
// them, the headings stand at 140, 176, 212, 248 and 364. That takes 2 + 2 + 2 + 13 + 3 = 22
// texts, within the 24 slots.
void CCharacterCreationInterface::RebuildSummary() {
    for (int32_t& id : summary_) RemoveWidget(id);
    size_t slot = 0;
    int32_t y = SUMMARY_Y;
    if (const sRaceRecord* race = GetRaceRecord(choices_.race)) {
        AddSummaryText(slot, ScreenText(RACE_HEADING), HEADING_X, y, 1, true);
        AddSummaryText(slot, ScreenText(static_cast<int32_t>(race->name)), VALUE_X, y + 16, 3, false);
        y += 36;
    }
    if (const sClassRecord* record = GetClassRecord(choices_.characterClass)) {
        AddSummaryText(slot, ScreenText(CLASS_HEADING), HEADING_X, y, 1, true);
        AddSummaryText(slot, ScreenText(static_cast<int32_t>(record->name)), VALUE_X, y + 16, 3, false);
        y += 36;
    }
    if (const sAlignmentRecord* alignment = GetAlignmentRecord(choices_.alignment)) {
        AddSummaryText(slot, ScreenText(ALIGNMENT_HEADING), HEADING_X, y, 1, true);
        AddSummaryText(slot, ScreenText(static_cast<int32_t>(alignment->name)), VALUE_X, y + 16, 3, false);
        y += 36;
    }
    // The scores appear once all points are spent; with any left the block takes no room.
    if (choices_.abilityPoints == 0) {
        AddSummaryText(slot, ScreenText(ABILITIES_HEADING), HEADING_X, y, 1, true);
        for (int32_t n = 0; n < sCreationChoices::ABILITIES; ++n) {
            const int32_t rowY = y + 16 + 16 * n;
            const sAbilityRecord* ability = GetAbilityRecord(n);
            AddSummaryText(slot, ability != nullptr ? ScreenText(static_cast<int32_t>(ability->shortName)) : "",
                           VALUE_X, rowY, 3, false);
            char score[16];
            // The racial adjustment is added for display only; choices_ keeps the score without
            // it.
            std::snprintf(score, sizeof score, "%d",
                          choices_.abilities[static_cast<size_t>(n)] + RacialAdjustment(choices_.race, n));
            AddSummaryText(slot, score, SCORE_X, rowY, 3, false);
        }
        y += 16 + 6 * 16 + 4;
    }
    if (choices_.spells[0] != -1) {
        AddSummaryText(slot, ScreenText(SPELLS_HEADING), HEADING_X, y, 1, true);
        AddSummaryText(slot, ArcaneSpellName(choices_.spells[0]), VALUE_X, y + 16, 3, false);
        AddSummaryText(slot, ArcaneSpellName(choices_.spells[1]), VALUE_X, y + 32, 3, false);
    }
}

/*
 * Runs the race, class and alignment pages of character creation on one shared sheet. Activate
 * makes a button per table row and marks the choice already recorded; HandleMessages moves the
 * highlight on a click and writes the choice into the record when the next button is pressed. The
 * pages supply their rows, their texts, which choices are offered and what to reset when the
 * choice changed. A click alone changes just selected_, so leaving the page without accepting
 * keeps the record.
 */
#include "screens/frontend/CChoiceSheet.h"

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "screens/frontend/CMiniSheet.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t CHOICE_SOUND = 1;

// A row is the choice number, the picture stem, then x, y, width and height. The stem gets the
// page's endings: "raceElf" with "In.bmp" becomes "raceElfIn.bmp".
constexpr sChoiceRow RACES[] = {
    {0, "raceHuman", 301, 182, 199, 23},    {1, "raceDwarf", 204, 283, 174, 23},
    {2, "raceElf", 296, 234, 211, 23},      {3, "raceOrc", 417, 283, 172, 23},
    {4, "raceHalfling", 208, 332, 174, 23}, {5, "raceHalfElf", 413, 332, 172, 23},
};

constexpr sChoiceRow CLASSES[] = {
    {0, "ClassFighter", 301, 182, 199, 23}, {1, "ClassBarb", 296, 223, 211, 23},
    {2, "ClassRanger", 204, 261, 174, 23},  {3, "ClassSorc", 208, 299, 174, 23},
    {4, "ClassCleric", 417, 261, 172, 23},  {5, "ClassRogue", 216, 338, 172, 23},
    {6, "ClassPal", 413, 299, 172, 23},     {7, "ClassMonk", 407, 338, 172, 23},
};

// The choice number counts, not the place in the table: the first row is choice 8. IsLawful and
// IsAllowed depend on these numbers.
constexpr sChoiceRow ALIGNMENTS[] = {
    {8, "Lgood", 316, 153, 172, 24},    {7, "Ngood", 204, 273, 174, 23},
    {6, "Cgood", 417, 272, 172, 23},    {5, "Lneutral", 301, 194, 199, 23},
    {4, "Nneutral", 208, 311, 174, 23}, {3, "Cneutral", 413, 311, 172, 23},
    {2, "Levil", 296, 235, 211, 23},    {1, "Nevil", 216, 350, 172, 23},
    {0, "Cevil", 407, 350, 172, 23},
};

// These are class numbers from the CLASSES table: 1 is ClassBarb, 6 ClassPal and 7 ClassMonk.
constexpr int32_t CLASS_WITHOUT_LAWFUL = 1;
constexpr int32_t CLASS_ONLY_ALIGNMENT_8 = 6;
constexpr int32_t CLASS_ONLY_LAWFUL = 7;
constexpr int32_t CHARISMA_CLASS = 3;
constexpr int32_t CHARISMA = 5;
constexpr int32_t WISDOM = 4;
constexpr int32_t KEY_SCORE = 14;
constexpr int32_t POINTS_AFTER_KEY = 19;

bool IsLawful(int32_t alignment) { return alignment == 8 || alignment == 5 || alignment == 2; }

}  // namespace

// rows and background are kept as a view and a pointer, so both must outlive the sheet, as the
// constant tables and literals here do.
CChoiceSheet::CChoiceSheet(int32_t page, std::span<const sChoiceRow> rows, sPictures endings, const char* background,
                           int32_t backgroundHeight, int32_t titleText, int32_t openingText)
    : CBasicSheet(page),
      rows_(rows),
      endings_(endings),
      background_(background),
      backgroundHeight_(backgroundHeight),
      titleText_(titleText),
      openingText_(openingText) {}

CChoiceSheet::~CChoiceSheet() = default;

int32_t CChoiceSheet::GetChoiceButton(int32_t choice) const {
    for (const sChoiceEntry& entry : entries_) {
        if (entry.choice == choice) return entry.buttonId;
    }
    return -1;
}

void CChoiceSheet::Activate() {
    if (active) return;
    active = true;
    if (background_ != nullptr) backgroundId_ = AddBackground(background_, backgroundHeight_);
    // The next button has to exist before the loop, which enables it when an offered row matches
    // the recorded choice.
    AddNextButton();
    ReplaceDescription(descriptionId_, openingText_);
    entries_.clear();
    const int32_t recorded = Recorded(choices);
    for (const sChoiceRow& row : rows_) {
        // The button holds bare pointers into these strings, so AddScreenButton must be called
        // before they go at the end of the pass.
        const std::string highlight = std::string(row.stem) + endings_.highlight;
        const std::string normal = std::string(row.stem) + endings_.normal;
        const std::string disabled = std::string(row.stem) + endings_.disabled;
        sScreenButton button;
        button.highlight = highlight.c_str();
        button.normal = normal.c_str();
        button.disabled = disabled.c_str();
        button.x = row.x;
        button.y = row.y;
        button.width = row.width;
        button.height = row.height;
        button.code = GAMEMESSAGE_DESCRIPTION_PRESSED;
        button.ownerType = addressType;
        button.ownerId = pageNumber;
        button.kind = 2;
        const sChoiceTexts texts = Texts(row.choice);
        button.captionText = texts.name;
        button.captionFont = 1;
        button.captionX = 4;
        button.captionY = 4;
        button.clickSound = CHOICE_SOUND;
        sChoiceEntry entry;
        entry.buttonId = AddScreenButton(button);
        entry.choice = row.choice;
        entry.descriptionText = texts.description;
        if (!IsOffered(row.choice)) {
            entry.disabled = true;
            SetButtonDisabled(entry.buttonId, true);
        } else if (row.choice == recorded) {
            ShowButtonHighlighted(entry.buttonId, true);
            SetButtonDisabled(nextButton, false);
            ReplaceDescription(descriptionId_, texts.description);
        }
        entries_.push_back(entry);
    }
    titleId_ = AddTitle(ScreenText(titleText_));
    selected_ = recorded;
}

void CChoiceSheet::Deactivate() {
    if (!active) return;
    active = false;
    for (sChoiceEntry& entry : entries_) RemoveWidget(entry.buttonId);
    entries_.clear();
    RemoveWidget(descriptionId_);
    RemoveWidget(backgroundId_);
    RemoveWidget(nextButton);
    RemoveWidget(titleId_);
}

void CChoiceSheet::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active && queue->GetMessage(message, addressType, pageNumber) != GAMEMESSAGE_NONE) {
        if (message.senderType != ADDRESS_INTERFACE) continue;
        if (message.code == GAMEMESSAGE_DESCRIPTION_PRESSED) {
            bool found = false;
            for (const sChoiceEntry& entry : entries_) found = found || entry.buttonId == message.senderId;
            // A press from an unknown button must stop here; the loop below would otherwise clear
            // the highlight of the current choice.
            if (!found) continue;
            SetButtonDisabled(nextButton, false);
            for (const sChoiceEntry& entry : entries_) {
                if (entry.buttonId == message.senderId) {
                    ReplaceDescription(descriptionId_, entry.descriptionText);
                    ShowButtonHighlighted(entry.buttonId, true);
                    selected_ = entry.choice;
                } else if (!entry.disabled) {
                    ShowButtonHighlighted(entry.buttonId, false);
                }
            }
        } else if (message.code == GAMEMESSAGE_ACCEPT && message.senderId == nextButton && selected_ != -1) {
            int32_t& recorded = Recorded(choices);
            // Accepting the same choice again must not call OnChanged, which would wipe later
            // choices. The new value is written first because CClassSheet::OnChanged reads it from
            // the record.
            if (selected_ != recorded) {
                recorded = selected_;
                OnChanged(choices);
            }
            PostAccept();
        }
    }
}

CRaceSheet::CRaceSheet()
    : CChoiceSheet(PAGE, RACES, {"In.bmp", ".bmp", "Deact.bmp"}, "race.bmp", 358, 410, 527) {}

void CRaceSheet::Activate() {
    // The base class makes the same test, but without this one a second call would still redraw
    // the interface.
    if (active) return;
    CChoiceSheet::Activate();
    if (cInterfaceManager* interface = ScreenInterface()) interface->Draw();
}

sChoiceTexts CRaceSheet::Texts(int32_t choice) const {
    const sRaceRecord* race = GetRaceRecord(choice);
    if (race == nullptr) return {};
    return {static_cast<int32_t>(race->name), static_cast<int32_t>(race->description)};
}

void CRaceSheet::OnChanged(sCreationChoices& record) const {
    // The classes on offer depend on the race, so a new race drops the old class. ClearAfterClass
    // is no place for this, because the class page calls it with the new class already recorded.
    record.characterClass = -1;
    record.ClearAfterClass();
}

CClassSheet::CClassSheet()
    : CChoiceSheet(PAGE, CLASSES, {"On.bmp", ".bmp", "D.bmp"}, "class.bmp", 358, 411, 528) {}

sChoiceTexts CClassSheet::Texts(int32_t choice) const {
    const sClassRecord* record = GetClassRecord(choice);
    if (record == nullptr) return {};
    return {static_cast<int32_t>(record->name), static_cast<int32_t>(record->description)};
}

// Reads the recorded race while Activate builds the buttons, so the race must be chosen before
// this page opens.
bool CClassSheet::IsOffered(int32_t choice) const { return FindModelChoice(choices.race, choice) != nullptr; }

void CClassSheet::OnChanged(sCreationChoices& record) const {
    // Clearing comes first so that the values set below stand. Class 3 gets abilities[5] = 14 and
    // 19 points, classes 2, 4 and 6 get abilities[4] = 14 and 19 points, and the other four get
    // neither.
    record.ClearAfterClass();
    if (record.characterClass == CHARISMA_CLASS) {
        record.abilities[CHARISMA] = KEY_SCORE;
        record.abilityPoints = POINTS_AFTER_KEY;
    } else if (record.characterClass == 2 || record.characterClass == 4 || record.characterClass == 6) {
        record.abilities[WISDOM] = KEY_SCORE;
        record.abilityPoints = POINTS_AFTER_KEY;
    }
}

CAlignmentSheet::CAlignmentSheet()
    : CChoiceSheet(PAGE, ALIGNMENTS, {"_in.bmp", "_out.bmp", "_D.bmp"}, nullptr, 0, 412, 529) {}

sChoiceTexts CAlignmentSheet::Texts(int32_t choice) const {
    const sAlignmentRecord* alignment = GetAlignmentRecord(choice);
    if (alignment == nullptr) return {};
    return {static_cast<int32_t>(alignment->name), static_cast<int32_t>(alignment->description)};
}

bool CAlignmentSheet::IsAllowed(int32_t characterClass, int32_t alignment) {
    // The range check comes first because -1 or 9 would otherwise pass as not lawful. Class 1 is
    // left with 0, 1, 3, 4, 6 and 7, class 6 with 8, and class 7 with 2, 5 and 8; other classes
    // may take all nine.
    if (alignment < 0 || alignment > 8) return false;
    if (characterClass == CLASS_WITHOUT_LAWFUL) return !IsLawful(alignment);
    if (characterClass == CLASS_ONLY_ALIGNMENT_8) return alignment == 8;
    if (characterClass == CLASS_ONLY_LAWFUL) return IsLawful(alignment);
    return true;
}

/*
 * Runs the class choice of a level-up. Activate builds the widgets and settles which class buttons
 * are disabled. Update passes presses to Choose, which sets chosenClass and then redraws the
 * description, warning and level numbers from it. The entries array is filled in class order, so
 * an entry's index is also its class number, and RefreshLevels depends on that. The balance check
 * stands apart and reads only the character and its race record.
 */
#include "screens/frontend/CClassPopInterface.h"

#include <cstdlib>

#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "screens/frontend/LevelUpWidgets.h"
#include "screens/frontend/ScreenWidgets.h"

namespace {

constexpr int32_t BARBARIAN = 1;
constexpr int32_t PALADIN = 6;
constexpr int32_t MONK = 7;

// The button tops are listed because their spacing is uneven, 36 in some places and 37 in others,
// while NumberRow uses an even 36 for the level numbers.
struct sClassRow {
    const char* stem;
    int32_t y;
};
constexpr sClassRow CLASS_ROWS[CClassPopInterface::CLASSES] = {
    {"ClassPopFighter", 107}, {"ClassPopBarb", 143}, {"ClassPopRanger", 179}, {"ClassPopSorc", 216},
    {"ClassPopRogue", 253},   {"ClassPopCleric", 289}, {"ClassPopPal", 325},  {"ClassPopMonk", 361},
};

int32_t NumberRow(int32_t classNumber) { return 111 + 36 * classNumber; }

bool Lawful(int32_t alignment) { return alignment == 2 || alignment == 5 || alignment == 8; }

}  // namespace

// The level compared is the one the class would reach. With class 0 favoured and class 4 at level
// 3, a first level in class 5 gives a gap of 3 - 1 = 2 and breaks the balance; with class 4 at
// level 2 the gap is 1 and passes.
bool BreaksMulticlassBalance(const CPlayerCharacter& character, int32_t classNumber) {
    const sRaceRecord* race = GetRaceRecord(character.GetRace());
    int32_t favoured = race != nullptr ? race->favouredClass : ANY_CLASS;
    // Without a fixed favoured class, or without a race record, the character's highest class
    // counts as favoured. The strict comparison lets the earlier class in classOrder win a tie.
    if (favoured == ANY_CLASS) {
        int32_t best = -1;
        for (int32_t k = 0; k < character.classCount && k < CPlayerCharacter::CLASS_SLOTS; ++k) {
            const int32_t c = character.classOrder[static_cast<size_t>(k)];
            if (best == -1 || character.GetClassLevel(c) > character.GetClassLevel(best)) best = c;
        }
        favoured = best;
    }
    if (classNumber == favoured) return false;
    const int32_t newLevel = character.GetClassLevel(classNumber) + 1;
    for (int32_t k = 0; k < character.classCount && k < CPlayerCharacter::CLASS_SLOTS; ++k) {
        const int32_t c = character.classOrder[static_cast<size_t>(k)];
        // The favoured class may be any distance away. The class being raised needs no such
        // exception, as its present level is just one below newLevel.
        if (c == favoured) continue;
        if (std::abs(character.GetClassLevel(c) - newLevel) > 1) return true;
    }
    return false;
}

CClassPopInterface::~CClassPopInterface() { Deactivate(); }

// Does nothing while already open. The character pointer is kept and read again on every press, so
// the character must outlive the open pop-up; null is accepted and gives an empty name and no
// level numbers.
void CClassPopInterface::Activate(CPlayerCharacter* who) {
    if (active != 0) return;
    character = who;
    active = 1;
    entryCount = 0;
    for (sClassPopEntry& entry : entries) entry = sClassPopEntry{};
    chosenClass = -1;
    description = -1;
    warning = -1;
    background = AddPopBackground("ClassPop.bmp", 142, 0, 520, 600);
    for (int32_t c = 0; c < CLASSES; ++c) AddClassButton(c, 252, CLASS_ROWS[c].y, 172, 26, CLASS_ROWS[c].stem);
    okButton = AddPopOk(ADDRESS_ID, "ClassPopClose");
    title = AddPopTitle(ScreenText(534).c_str(), 45, 0, 50);
    name = AddPopTitle(character != nullptr ? character->name.c_str() : "", 10, 2, 400);
    levelHeading = AddPopText(533, 484, 83, 0, 255, 0);
    RefreshLevels();
}

void CClassPopInterface::AddClassButton(int32_t classNumber, int32_t x, int32_t y, int32_t, int32_t,
                                        const char* stem) {
    if (entryCount >= CLASSES) return;
    sClassPopEntry& entry = entries[static_cast<size_t>(entryCount++)];
    const sClassRecord* record = GetClassRecord(classNumber);
    entry.classNumber = classNumber;
    entry.descriptionText = record != nullptr ? static_cast<int32_t>(record->description) : -1;
    entry.button = AddPopChoice(ADDRESS_ID, stem, "D.bmp", x, y,
                                record != nullptr ? static_cast<int32_t>(record->name) : -1);
    // A missing character gets alignment 0, which is not lawful, so the paladin and monk buttons
    // come out disabled.
    const int32_t alignment = character != nullptr ? character->alignment : 0;
    bool disabled = false;
    // Alignment 8 opens paladin and monk but shuts barbarian; 2 and 5 leave only monk of these
    // three; the rest leave only barbarian.
    if (classNumber == BARBARIAN && Lawful(alignment)) disabled = true;
    if (classNumber == PALADIN && alignment != 8) disabled = true;
    if (classNumber == MONK && !Lawful(alignment)) disabled = true;
    if (character != nullptr && character->GetClassLevel(classNumber) >= MAX_CLASS_LEVEL) disabled = true;
    entry.disabled = disabled ? 1 : 0;
    SetButtonDisabled(entry.button, disabled);
}

// Rebuilds all the numbers. The chosen class is shown as it would be after the level-up, so level
// 3 reads 4, without changing the character.
void CClassPopInterface::RefreshLevels() {
    for (sClassPopEntry& entry : entries) RemoveWidget(entry.levelText);
    if (character == nullptr) return;
    for (int32_t k = 0; k < character->classCount && k < CPlayerCharacter::CLASS_SLOTS; ++k) {
        const int32_t c = character->classOrder[static_cast<size_t>(k)];
        if (c < 0 || c >= CLASSES) continue;
        entries[static_cast<size_t>(c)].levelText =
            AddPopNumber(character->GetClassLevel(c) + (c == chosenClass ? 1 : 0), 502, NumberRow(c), 0, 255, 0);
    }
    // A class the character has not taken yet is missing from classOrder, so the loop above passes
    // it by and its first level is added here.
    if (chosenClass >= 0 && chosenClass < CLASSES && !character->HasClass(chosenClass)) {
        entries[static_cast<size_t>(chosenClass)].levelText = AddPopNumber(1, 502, NumberRow(chosenClass), 0, 255, 0);
    }
}

void CClassPopInterface::CheckMulticlass() {
    if (character == nullptr || chosenClass < 0) return;
    // The warning only informs: the choice stands either way.
    if (BreaksMulticlassBalance(*character, chosenClass)) {
        warning = AddPopText(903, 520, NumberRow(chosenClass), 255, 0, 0);
    }
}

void CClassPopInterface::Update() {
    if (active == 0) return;
    HandlePopChoices(ADDRESS_ID, okButton, active, [this](int32_t button) { Choose(button); },
                     [this] { return chosenClass; });
}

void CClassPopInterface::Choose(int32_t button) {
    // The loop visits every entry so that the previous choice loses its highlight; disabled
    // buttons are left alone. A button that matches no entry leaves chosenClass as it was.
    for (int32_t k = 0; k < entryCount; ++k) {
        sClassPopEntry& entry = entries[static_cast<size_t>(k)];
        if (entry.button == button) {
            // The old warning goes first because CheckMulticlass adds a new one only when needed,
            // and it must run after chosenClass is set.
            RemoveWidget(warning);
            ReplaceDescription(description, entry.descriptionText);
            ShowButtonHighlighted(entry.button, true);
            chosenClass = entry.classNumber;
            CheckMulticlass();
        } else if (entry.disabled == 0) {
            ShowButtonHighlighted(entry.button, false);
        }
    }
    RefreshLevels();
}

// Safe to repeat, since the flag turns later calls away; the destructor relies on this.
// chosenClass keeps its value until the next Activate.
void CClassPopInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    for (sClassPopEntry& entry : entries) {
        RemoveWidget(entry.button);
        RemoveWidget(entry.levelText);
    }
    for (int32_t* id : {&background, &description, &okButton, &title, &name, &levelHeading, &warning}) {
        RemoveWidget(*id);
    }
}

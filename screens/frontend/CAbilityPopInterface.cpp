/*
 * Runs a pop-up in which one of six abilities is picked and previewed one point higher. Activate
 * builds the widgets, Update passes clicks to Choose, and Deactivate removes them; the active flag
 * keeps these steps paired. The character's own scores are only read here.
 */
#include "screens/frontend/CAbilityPopInterface.h"

#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "screens/frontend/LevelUpWidgets.h"
#include "screens/frontend/ScreenWidgets.h"

namespace {

constexpr const char* STEMS[CAbilityPopInterface::ABILITIES] = {"AbilityPopStr", "AbilityPopDex", "AbilityPopCon",
                                                                "AbilityPopInt", "AbilityPopWis", "AbilityPopCha"};
constexpr int32_t BUTTON_Y[CAbilityPopInterface::ABILITIES] = {107, 153, 199, 246, 293, 339};

}  // namespace

CAbilityPopInterface::~CAbilityPopInterface() { Deactivate(); }

void CAbilityPopInterface::Activate() {
    // A second call while open must stop here: the reset below would drop the widget ids still
    // needed for removal.
    if (active != 0) return;
    active = 1;
    for (sEntry& entry : entries) entry = sEntry{};
    // With -1 no ability matches in RefreshScores, so the first display shows unraised scores.
    chosenAbility = -1;
    description = -1;
    background = AddPopBackground("AbilityPop.bmp", 142, 0, 520, 600);
    for (int32_t n = 0; n < ABILITIES; ++n) AddAbilityButton(n, BUTTON_Y[n], STEMS[n]);
    RefreshScores();
    okButton = AddPopOk(ADDRESS_ID, "ClassPopClose");
    title = AddPopTitle(ScreenText(535).c_str(), 45, 0, 50);
    name = AddPopTitle(character != nullptr ? character->name.c_str() : "", 10, 2, 400);
}

void CAbilityPopInterface::AddAbilityButton(int32_t ability, int32_t y, const char* stem) {
    const sAbilityRecord* record = GetAbilityRecord(ability);
    // Choose later finds the ability by comparing the clicked button with this stored id.
    entries[static_cast<size_t>(ability)].button =
        AddPopChoice(ADDRESS_ID, stem, nullptr, 252, y, record != nullptr ? static_cast<int32_t>(record->name) : -1);
}

void CAbilityPopInterface::RefreshScores() {
    for (int32_t n = 0; n < ABILITIES; ++n) {
        sEntry& entry = entries[static_cast<size_t>(n)];
        RemoveWidget(entry.scoreText);
        if (character == nullptr) continue;
        // A score of 14 reads 15 while its ability is chosen and 14 again once another is picked.
        const int32_t score = character->GetAbilityScore(n, false) + (n == chosenAbility ? 1 : 0);
        entry.scoreText = AddPopNumber(score, 502, 110 + 46 * n, 0, 255, 0);
    }
}

void CAbilityPopInterface::Update() {
    if (active == 0) return;
    // The second callback reads the choice when called, so it sees a pick made by the first.
    HandlePopChoices(ADDRESS_ID, okButton, active, [this](int32_t button) { Choose(button); },
                     [this] { return chosenAbility; });
}

void CAbilityPopInterface::Choose(int32_t button) {
    for (int32_t n = 0; n < ABILITIES; ++n) {
        sEntry& entry = entries[static_cast<size_t>(n)];
        if (entry.button == button) {
            const sAbilityRecord* record = GetAbilityRecord(n);
            ReplaceDescription(description, record != nullptr ? static_cast<int32_t>(record->description) : -1);
            ShowButtonHighlighted(entry.button, true);
            chosenAbility = n;
        } else {
            ShowButtonHighlighted(entry.button, false);
        }
    }
    // Must follow the loop, once chosenAbility is updated, or the extra point would show on the
    // previous pick.
    RefreshScores();
}

// Leaves chosenAbility as it is, so the pick can still be read after closing, until the next
// Activate.
void CAbilityPopInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    for (sEntry& entry : entries) {
        RemoveWidget(entry.scoreText);
        RemoveWidget(entry.button);
    }
    for (int32_t* id : {&background, &okButton, &description, &title, &name}) RemoveWidget(*id);
}

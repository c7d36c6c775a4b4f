/*
 * Fills and clears the summary panel of the sheet. BuildSummary reads the shown character, makes
 * the widgets through two text helpers and keeps their ids in summary; RemoveSummary takes the
 * widgets away by those ids, and RefreshSummary runs the two in turn. The texts are formatted
 * once, when the widgets are made, so a change in the character shows after the next refresh.
 * Building over a panel that still stands would overwrite the ids needed to remove it.
 */
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CGameEffect.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "rules/sEffectType.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "things/cActorList.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"

namespace {

constexpr int32_t CATEGORY_NO_DEXTERITY = 12;
constexpr int32_t SUMMARY_FONT = 3;
constexpr int32_t EFFECT_LINES = 10;
// The class list breaks before its fifth class.
constexpr int32_t CLASSES_ON_FIRST_LINE = 4;

// Cuts the text at 1023 characters, as snprintf keeps one byte for the end. The values go through
// C varargs, so strings must be passed as c_str() and integers must match their format letter.
std::string Format(const char* format, auto... values) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Returns -1 when there is no interface, the same value summary holds for a widget that was never
// made.
int32_t AddText(const std::string& text, int32_t x, int32_t y, int32_t font, int32_t width = 400,
                int32_t height = 400, int32_t flags = 0) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    return ShowNewWidget(interface->AddString(text.c_str(), x, y, font, nullptr, width, height, flags));
}

int32_t AddColoured(const std::string& text, int32_t x, int32_t y, int32_t font, int32_t red, int32_t green,
                    int32_t blue) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    return ShowColouredText(interface->AddString(text.c_str(), x, y, font, nullptr, 400, 400, 0), red, green, blue);
}

bool IsNetworkGame() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->networkGame != 0;
}

}  // namespace

// The class list: each class's name, a blank, the level letter and the
// level; " / " between them, and a new line before the fifth.
std::string SheetClassList(const CPlayerCharacter& character) {
    std::string letter = ScreenText(1129).substr(0, 1);
    // toupper is undefined for a negative char, hence the detour through unsigned char. With an
    // empty text the letter stays empty and a class reads as its name, a blank and the level.
    if (!letter.empty()) letter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
    std::string text;
    for (int32_t k = 0; k < character.classCount && k < CPlayerCharacter::CLASS_SLOTS; ++k) {
        const int32_t classId = character.classOrder[static_cast<size_t>(k)];
        const sClassRecord* record = GetClassRecord(classId);
        // The separator comes before a class, never after the last: with the letter L, two classes
        // read "A L3 / B L2". At k = 4 the break replaces the plain separator, so the fifth class
        // starts the second line.
        if (k == CLASSES_ON_FIRST_LINE) {
            text += " / \n";
        } else if (k > 0) {
            text += " / ";
        }
        if (record != nullptr) text += ScreenText(static_cast<int32_t>(record->name));
        text += Format(" %s%d", letter.c_str(), character.GetClassLevel(classId));
    }
    return text;
}

// The experience of the next level: the first threshold above the
// character's experience, 0 once the last one is reached.
uint32_t SheetNextLevelThreshold(uint32_t experience) {
    for (int32_t row = 0; row < LEVEL_TABLE_ROWS; ++row) {
        // The test is strict and takes the first hit, so the rows must rise. With thresholds 0,
        // 1000 and 3000, an experience of 999 gives 1000 and one of exactly 1000 gives 3000.
        if (GetExperienceRecord(row).experience > experience) return GetExperienceRecord(row).experience;
    }
    return GetExperienceRecord(0).experience;
}

void CCharacterSheetInterface::BuildSummary() {
    const CPlayerCharacter* shown = Shown();
    if (shown == nullptr) return;
    const CPlayerCharacter& pc = *shown;
    summary.name = AddText(pc.name, 30, 69, 2, 270, 30, 1);
    const sAlignmentRecord* alignment = GetAlignmentRecord(pc.alignment);
    summary.alignment =
        AddColoured(alignment != nullptr ? ScreenText(static_cast<int32_t>(alignment->name)) : std::string(), 327,
                    80, SUMMARY_FONT, 113, 244, 187);
    const sRaceRecord* race = GetRaceRecord(pc.GetRace());
    summary.race = AddColoured(race != nullptr ? ScreenText(static_cast<int32_t>(race->name)) : std::string(), 443,
                               80, SUMMARY_FONT, 113, 244, 187);
    summary.experience = AddText(ScreenText(238) + Format(" %d", static_cast<int32_t>(pc.experience)), 50, 97,
                                 SUMMARY_FONT);
    summary.nextLevel = AddText(
        ScreenText(239) + Format(" %d", static_cast<int32_t>(SheetNextLevelThreshold(pc.experience))), 154, 97,
        SUMMARY_FONT);
    summary.classes = AddColoured(SheetClassList(pc), 327, 97, SUMMARY_FONT, 113, 244, 187);
    summary.hitPoints =
        AddText(Format("%d / %d", pc.GetHitPoints(), pc.GetMaxHitPoints(false)), 72, 128, SUMMARY_FONT);
    const bool dexterity = !pc.HasEffectOfCategory(CATEGORY_NO_DEXTERITY);
    summary.armourClass =
        AddText(Format("%d", pc.GetArmorClass(true, true, dexterity, true, true, false, false, false)), 176, 128,
                SUMMARY_FONT);
    int64_t gold = pc.gold;
    const sGameState* state = GetGameState();
    if (mode == MODE_POPUP && !IsNetworkGame() && state != nullptr && state->gameMaster != nullptr &&
        things != nullptr) {
        // The pop-up of a game without a network shows the gold of the whole party. The sum starts
        // again from 0 because the loop counts the shown character too if it is a member; keeping
        // its own gold would count it twice.
        gold = 0;
        const CParty& party = state->gameMaster->GetParty();
        for (int32_t k = 0; k < party.GetMemberCount(); ++k) {
            const auto* member =
                dynamic_cast<const CPlayerCharacter*>(things->FindById(static_cast<ThingId>(party.GetMember(k))));
            // A member whose id finds nothing, or finds a thing that is no player character, gives
            // null from the cast and adds nothing.
            if (member != nullptr) gold += member->gold;
        }
    }
    summary.gold = AddText(Format("%lld", static_cast<long long>(gold)), 234, 128, SUMMARY_FONT);
    AddAbilityRows();
    if (mode == MODE_POPUP) AddEffectList(pc);
}

void CCharacterSheetInterface::AddAbilityRows() {
    for (int32_t n = 0; n < 6; ++n) AddAbilityRow(n, 1, 204, 176 + 26 * n);
}

void CCharacterSheetInterface::AddAbilityRow(int32_t ability, int32_t font, int32_t x, int32_t y) {
    const CPlayerCharacter* shown = Shown();
    const sAbilityRecord* record = GetAbilityRecord(ability);
    if (shown == nullptr || record == nullptr) return;
    std::array<int32_t, 3>& row = summary.abilities[static_cast<size_t>(ability)];
    row[0] = AddColoured(ScreenText(static_cast<int32_t>(record->shortName)), x, y, font, 17, 197, 255);
    row[1] = AddText(Format("%d", shown->GetAbilityScore(ability, true)), x + 30, y + 2, SUMMARY_FONT);
    const int32_t modifier = shown->GetAbilityModifier(ability);
    // %d writes a sign for negative numbers alone, so the plus is added by hand: 2 reads "+2" in
    // green, -1 reads "-1" in red, and 0 goes through the helper without a colour.
    if (modifier > 0) {
        row[2] = AddColoured(Format("+%d", modifier), x + 50, y + 2, SUMMARY_FONT, 0, 255, 0);
    } else if (modifier < 0) {
        row[2] = AddColoured(Format("%d", modifier), x + 50, y + 2, SUMMARY_FONT, 255, 0, 0);
    } else {
        row[2] = AddText(Format("%d", modifier), x + 50, y + 2, SUMMARY_FONT);
    }
}

void CCharacterSheetInterface::AddEffectList(const CPlayerCharacter& pc) {
    summary.effectTitle = AddText(ScreenText(250), 43, 403, 1);
    std::vector<std::string> lines;
    for (const std::unique_ptr<CGameEffect>& effect : pc.gameEffects) {
        if (!effect || lines.size() >= static_cast<size_t>(EFFECT_LINES)) continue;
        const sEffectType* type = GetEffectType(effect->type);
        // Effects without a name text take no line and do not count towards the limit of ten.
        if (type == nullptr || type->name == -1) continue;
        const std::string name = ScreenText(type->name);
        const int32_t rounds = effect->RoundsLeft();
        // A negative count means that no number is shown: 3 gives "name (3)", 0 gives "name (0)"
        // and -1 gives the name alone.
        lines.push_back(rounds >= 0 ? Format("%s (%d)", name.c_str(), rounds) : name);
    }
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    auto list = std::make_unique<cInterfaceScrollingBox>();
    // These pointers reach into lines, so they are collected after it is complete: a later
    // push_back could move the strings and leave them dangling.
    std::vector<const char*> texts;
    for (const std::string& line : lines) texts.push_back(line.c_str());
    list->SetFont(interface->GetFont(1));
    list->SetLines(texts.data(), static_cast<int32_t>(texts.size()));
    list->SetHeight(48);
    list->SetWidth(240);
    list->SetTextColour(MakeColor16(0, 255, 0));
    list->SetSelectedTextColour(MakeColor16(17, 197, 255));
    list->SetSpareColour(MakeColor16(0, 181, 52));
    list->SetMouseSelection(false);
    list->SetUpButton(InterfacePicture("PCEffectScrollUp.bmp").c_str(),
                      InterfacePicture("PCEffectScrollUpOn.bmp").c_str(), 257, 401);
    list->SetDownButton(InterfacePicture("PCEffectScrollDown.bmp").c_str(),
                        InterfacePicture("PCEffectScrollDownOn.bmp").c_str(), 257, 467);
    list->SetButtonSize(33, 24);
    list->SetX(43);
    list->SetY(430);
    list->SetClipRect(platform::gfx::Rect{0, 0, 800, 600});
    list->SetMessageCode(GAMEMESSAGE_MENU_CHOICE);
    list->SetOwner(ADDRESS_ID, ADDRESS_CHARACTER_SHEET);
    // The move hands the list over and leaves the local pointer null, so all settings must be made
    // before it.
    summary.effectList = ShowNewWidget(interface->AddObject(std::move(list)));
}

void CCharacterSheetInterface::RemoveSummary() {
    // Eleven single ids here and 6 * 3 ability ids below make the panel's 29 widgets. A new field
    // of sSummary needs a place here, or its widget outlives the panel.
    for (int32_t* id : {&summary.name, &summary.alignment, &summary.race, &summary.classes, &summary.hitPoints,
                        &summary.armourClass, &summary.gold, &summary.experience, &summary.nextLevel,
                        &summary.effectTitle, &summary.effectList}) {
        RemoveWidget(*id);
    }
    for (std::array<int32_t, 3>& row : summary.abilities) {
        for (int32_t& id : row) RemoveWidget(id);
    }
}

void CCharacterSheetInterface::RefreshSummary() {
    RemoveSummary();
    BuildSummary();
}

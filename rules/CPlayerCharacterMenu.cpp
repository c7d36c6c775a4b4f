// A party member's pop-up action menu and its info bubble: the main menu
// with its sub-menus for equipment and item powers, skills, arcane and
// divine spells and special combat actions, the choices made in them, and
// the menus torn down.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/InfoBubble.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "things/cActorList.h"
#include "things/cThingRelations.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceMenu.h"

namespace ctx = rules_context;

namespace {

constexpr const char* MENU_NORMAL = "./Data/Interface/Bubblue1.bmp";
constexpr const char* MENU_HIGHLIGHT = "./Data/Interface/Bubblue2.bmp";
constexpr int32_t MENU_STYLE = 6;
constexpr int32_t MENU_FONT = 3;
constexpr int32_t MENU_WIDTH = 200;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
// The play view a menu opens over: above the panel, and below the
// initiative strip in a fight.
constexpr int32_t LOWEST_MOUSE_Y = 510;
constexpr int32_t HIGHEST_MOUSE_Y_IN_COMBAT = 62;
constexpr int32_t NAME_LENGTH = 80;
constexpr int32_t TEXT_SIZE = 256;

// Pages of OpenActionMenu.
constexpr int32_t PAGE_MAIN = 0;
// Both main pages run the same builder, so this page number brings up the same menu as page 0.
constexpr int32_t PAGE_MAIN_KEY = 5;
constexpr int32_t PAGE_EQUIPMENT = 6;
constexpr int32_t PAGE_SKILLS = 7;
constexpr int32_t PAGE_ARCANE = 8;
constexpr int32_t PAGE_DIVINE = 9;
constexpr int32_t PAGE_SPECIAL = 10;

// What the main menu's entries open.
enum MainEntry : int32_t {
    // These numbers are the values stored beside the entry texts, not positions in the menu. The
    // two spell entries are left out for characters without a matching class, so a character with
    // neither has MAIN_SPECIAL (5) at position 3 and MAIN_COMPUTER (6) at position 4.
    MAIN_DETAIL,
    MAIN_EQUIPMENT,
    MAIN_SKILLS,
    MAIN_ARCANE,
    MAIN_DIVINE,
    MAIN_SPECIAL,
    MAIN_COMPUTER,
};

// Texts of the string table.
constexpr int32_t TEXT_HIT_POINTS = 231;
constexpr int32_t TEXT_ARMOUR_CLASS = 232;
constexpr int32_t TEXT_DETAIL = 385;
constexpr int32_t TEXT_EQUIPMENT = 9;
constexpr int32_t TEXT_SKILLS = 10;
constexpr int32_t TEXT_ARCANE = 25;
constexpr int32_t TEXT_ARCANE_BLOCKED = 517;
constexpr int32_t TEXT_DIVINE = 26;
constexpr int32_t TEXT_DIVINE_BLOCKED = 518;
constexpr int32_t TEXT_SPECIAL = 11;
constexpr int32_t TEXT_COMPUTER = 467;
constexpr int32_t TEXT_WEAPONS = 34;
constexpr int32_t TEXT_ARMOUR = 33;
constexpr int32_t TEXT_POWERS = 386;
// Quick slot k takes text 733 + k, so the labels have to stay consecutive in the string table.
constexpr int32_t TEXT_FIRST_KEY_LABEL = 733;
constexpr int32_t TEXT_ARCANE_LEVEL_0 = 61;
constexpr int32_t TEXT_DIVINE_LEVEL_0 = 62;
// Spell level n from 1 up takes text 49 + n - 1, so level 8 uses 56. Level 0 has a text of its own
// for each kind of caster.
constexpr int32_t TEXT_SPELL_LEVEL_1 = 49;
constexpr int32_t TEXT_CASTS_LEFT = 465;
constexpr int32_t TEXT_NO_ARMOUR_IN_COMBAT = 925;
constexpr int32_t TEXT_NOT_IDENTIFIED = 817;
constexpr int32_t TEXT_CANNOT_CAST = 301;
// The menu offers levels 0 to 8 of a spell table.
constexpr int32_t MENU_SPELL_LEVELS = 9;
// The search for the highest castable level starts here, one above the last level the menu lists.
// A result of 9 therefore just means that levels 0 to 8 are all within reach.
constexpr int32_t HIGHEST_SPELL_LEVEL = 9;
constexpr int32_t SPELL_ABILITY_BASE = 10;

// The class numbers also serve as bit positions when ListSpells builds its class mask, so they
// must agree with the class bits of the spell rows.
constexpr int32_t CLASS_RAGE = 1;
constexpr int32_t CLASS_RANGER = 2;
constexpr int32_t CLASS_ARCANE = 3;
constexpr int32_t CLASS_DIVINE = 4;
constexpr int32_t CLASS_PALADIN = 6;
constexpr int32_t CLASS_UNARMED = 7;
constexpr int32_t WISDOM = 4;
constexpr int32_t CHARISMA = 5;
constexpr int32_t FEATURE_RAGE = 1;
constexpr int32_t FEATURE_TURN_UNDEAD = 4;
constexpr int32_t FEATURE_SMITE = 5;
constexpr int32_t FEATURE_GRACE = 6;
constexpr int32_t FEATURE_STUNNING = 7;
constexpr int32_t FEATURE_UNARMED_SKILL = 8;
constexpr int32_t FEATURE_QUIVERING = 9;
constexpr int32_t SKILL_GRACE = 11;
constexpr int32_t SKILL_UNARMED = 12;
constexpr uint32_t FEAT_TRADE = 0x800;

// Item rows: arrows and quivers among the charged kind, and the target bits
// of a power that counts as a power.
constexpr int32_t ARROW_ICON = 1;
constexpr int32_t QUIVER_ICON = 66;
// This mask is wider than TARGETED by the bit 0x2. A power with 0x2 alone is listed in the menu,
// but choosing it asks for no target and uses it on the character itself.
constexpr uint8_t POWER_TARGET_BITS = 0x2 | 0x4 | 0x8;
// A use aimed at a thing or at a point.
constexpr uint32_t TARGETED = 0x4 | 0x8;

// Actions of the game master's messages.
constexpr int32_t ACTION_SKILL = 1;
constexpr int32_t ACTION_EQUIP = 2;
constexpr int32_t ACTION_ITEM_POWER = 3;
constexpr int32_t ACTION_ARCANE = 4;
constexpr int32_t ACTION_DIVINE = 5;
constexpr int32_t ACTION_TARGET_SELF = 4;
constexpr int32_t KEY_DETAIL_SCREEN = 11;
// Special actions chosen with a target afterwards.
constexpr int32_t SPECIAL_SURE_TOUCH = 7;
// ChooseSpecialAction treats the whole range from 12 to 14 as targeted, so an action numbered in
// between takes a target too.
constexpr int32_t SPECIAL_SMITE = 12;
// This is also the highest action number there is: it bounds the loops over
// specialActionAvailable, which needs room for 0 to 14.
constexpr int32_t SPECIAL_LAST_TARGETED = 14;
constexpr uint32_t SPECIAL_TARGET_FLAGS = 4;

// The buffer starts zeroed, so the result is an empty text if GetString writes nothing into it.
std::string Text(int32_t number) {
    char text[TEXT_SIZE] = {};
    GetString(number, text, TEXT_SIZE);
    return text;
}

// The text with a number after it: "%s (%d)".
std::string WithCount(const std::string& text, int32_t count) { return text + " (" + std::to_string(count) + ")"; }

// The key label of quick slot k in front of the text: "%s %s".
std::string WithKeyLabel(int32_t slot, const std::string& text) {
    return Text(TEXT_FIRST_KEY_LABEL + slot) + " " + text;
}

// Where the text to sort by starts: after a leading key label in square
// brackets and the blank after it.
size_t SortStart(const std::string& text) {
    // "[F1] Bless" has its bracket closing at 3 and a blank at 4, so sorting starts at 5, the B. A
    // text without an opening bracket in front, or with one that is not closed, is sorted from its
    // first character.
    if (text.empty() || text[0] != '[') return 0;
    const size_t close = text.find(']');
    if (close == std::string::npos) return 0;
    return close + 1 < text.size() && text[close + 1] == ' ' ? close + 2 : close + 1;
}

// Compares byte by byte, so capitals come before small letters. The bytes are taken as unsigned,
// or characters above 127 could count as negative and sort ahead of the plain letters. When one
// text is the start of the other, the shorter goes first; equal texts give false, which makes this
// a strict order.
bool SortsBefore(const std::string& a, const std::string& b) {
    size_t i = SortStart(a);
    size_t j = SortStart(b);
    for (; i < a.size() && j < b.size(); ++i, ++j) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[j]);
        if (x != y) return x < y;
    }
    return a.size() - i < b.size() - j;
}

// Sorts the entries by text, ascending, with a selection sort: each place
// takes the first smallest entry after it, swapped in.
void SortByText(CPlayerCharacter::sMenuList& list) {
    const size_t count = list.texts.size();
    // The bound is written as i + 1 < count because count is unsigned: count - 1 would wrap round
    // to a huge number for an empty list.
    for (size_t i = 0; i + 1 < count; ++i) {
        size_t smallest = i;
        for (size_t j = i + 1; j < count; ++j) {
            if (SortsBefore(list.texts[j], list.texts[smallest])) smallest = j;
        }
        if (smallest == i) continue;
        std::swap(list.texts[i], list.texts[smallest]);
        // The value has to move with its text. A choice comes back as a position and is looked up
        // in values, so a text swapped alone would cast a different spell from the one shown.
        std::swap(list.values[i], list.values[smallest]);
    }
}

// Texts and values run in parallel, entry for entry; adding through this function keeps them the
// same length.
void Add(CPlayerCharacter::sMenuList& list, std::string text, int32_t value) {
    list.texts.push_back(std::move(text));
    list.values.push_back(value);
}

cInterfaceMenu* MenuWidget(int32_t id) {
    cInterfaceManager* manager = GetInterfaceManager();
    // The cast gives null both for a missing object and for one that is not a menu, so callers
    // have to test the result.
    return manager != nullptr ? dynamic_cast<cInterfaceMenu*>(manager->GetObject(id)) : nullptr;
}

// Once its children hang at it, the menu offers every entry but those that
// have nothing to offer (the first child marks the entries from its own on
// disabled until their children come).
void DisableEntries(int32_t menuId, const std::vector<int32_t>& unavailable) {
    cInterfaceMenu* menu = MenuWidget(menuId);
    if (menu == nullptr) return;
    menu->ClearDisabledItems();
    // The numbers are positions in the menu, not the values stored with the entries.
    for (const int32_t entry : unavailable) menu->DisableItem(entry);
}

// The spell of an item property, null when it names none.
const sSpellRecord* PropertySpell(const sItemProperty& property) {
    switch (property.spellList) {
        case ITEM_SPELL_ARCANE: return GetSpellRecord(CASTER_KIND_ARCANE, property.spellIndex);
        case ITEM_SPELL_DIVINE: return GetSpellRecord(CASTER_KIND_DIVINE, property.spellIndex);
        case ITEM_SPELL_POWER: return GetSpellRecord(CASTER_KIND_POWER, property.spellIndex);
        default: return nullptr;
    }
}

// The spell of the item's first property that is a power (its target bits
// hold 0x2, 0x4 or 0x8), null when the item has none.
const sSpellRecord* ItemPower(const sItemRecord& record) {
    // The order of the property ids decides which power the item offers: the first match wins and
    // later ones are not reached. Ids without a property row and properties without a spell are
    // passed over.
    for (const uint16_t propertyId : record.propertyIds) {
        const sItemProperty* property = GetItemProperty(propertyId);
        const sSpellRecord* spell = property != nullptr ? PropertySpell(*property) : nullptr;
        if (spell != nullptr && (spell->targetFlags & POWER_TARGET_BITS) != 0) return spell;
    }
    return nullptr;
}

std::string ItemName(const CEquipment& item, const sItemRecord& record) {
    // An item that is not identified shows its generic name, so the menu does not give away what
    // it really is.
    const char* name = GetItemName(item.identified != 0 ? record.trueName : record.genericName);
    return name != nullptr ? name : "";
}

int32_t CombatMode() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->combatState : COMBAT_STATE_NONE;
}

// A message to the game master.
ctx::Message Request(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    // Just the code and the four parameters are set here. A message that must reach other machines
    // needs its network flag set by the caller, as HandToComputer does.
    ctx::Message message;
    message.code = code;
    message.p1 = p1;
    message.p2 = p2;
    message.p3 = p3;
    message.p4 = p4;
    return message;
}

}  // namespace

// Decides between the action menu and the info bubble, then builds the page asked for. A page
// opened on its own passes -1 as its entry; since no menu is open by then, topMenu.id is -1 as
// well, and AddActionMenu makes the page a menu of its own at the mouse instead of a child.
void CPlayerCharacter::OpenActionMenu(int32_t page) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->gameMode != GAME_MODE_PLAY) return;
    const int32_t combat = state->combatState;
    const int32_t mouseY = GetInputManager().GetMouseY();
    // Both limits still belong to the play view: a mouse at 510 opens a menu and 511 does not; in
    // combat 62 does and 61 does not.
    if (mouseY > LOWEST_MOUSE_Y) return;
    if (combat == COMBAT_STATE_COMBAT && mouseY < HIGHEST_MOUSE_Y_IN_COMBAT) return;
    const auto self = static_cast<int32_t>(id);
    const cThingRelations* relations = GetThingRelations();
    // True when another player of a network game plays this character. An owner slot of -1 or
    // missing relations do not count as another player.
    const bool otherPlayers = state->networkGame != 0 && playerControlled != 0 && ownerSlot != -1 &&
                              relations != nullptr && ownerSlot != relations->GetLocalPlayerSlot();
    // Characters this player may not command now get the bubble with name, hit points and armour
    // class instead of a menu: those run by the computer, those of other players and, in combat,
    // those whose turn it is not.
    if (topMenu.id == -1 && (playerControlled == 0 || otherPlayers ||
                             (combat == COMBAT_STATE_COMBAT && ctx::GetActiveActor() != self))) {
        ShowInfoBubble();
        return;
    }
    // Building again over an open menu would overwrite the ids of the menus on screen, and their
    // choices could no longer be matched in OnMenuChoice.
    if (IsActionMenuOpen()) return;
    int32_t built = -1;
    switch (page) {
        case PAGE_MAIN:
        case PAGE_MAIN_KEY: built = BuildMainMenu(); break;
        case PAGE_EQUIPMENT: built = BuildEquipmentMenu(-1); break;
        case PAGE_SKILLS: built = BuildSkillsMenu(-1); break;
        case PAGE_ARCANE: built = BuildArcaneMenu(-1); break;
        case PAGE_DIVINE: built = BuildDivineMenu(-1); break;
        case PAGE_SPECIAL: built = BuildSpecialActionsMenu(-1); break;
        default: return;
    }
    // A builder returns -1 when the page has nothing to offer or could not be made; then no menu
    // appears.
    if (built != -1) ShowPopupMenu(built);
}

// Checks the menus that can stand on their own. The weapon, armour, power and spell level lists
// are made beneath one of these, so they need no test here.
bool CPlayerCharacter::IsActionMenuOpen() const {
    if (topMenu.id != -1 || inventoryMenu.id != -1 || skillsMenu.id != -1 || specialMenu.id != -1) return true;
    return arcaneMenu.id != -1 || divineMenu.id != -1;
}

void CPlayerCharacter::ShowInfoBubble() {
    if (IsActionMenuOpen()) return;
    std::string name = GetKindName();
    // The cut counts bytes and keeps a long name from stretching the bubble's first line beyond
    // 80.
    if (name.size() > NAME_LENGTH) name.resize(NAME_LENGTH);
    char line[TEXT_SIZE] = {};
    const std::string hitPointsText = Text(TEXT_HIT_POINTS);
    const std::string armourText = Text(TEXT_ARMOUR_CLASS);
    std::snprintf(line, sizeof line, "%s %d/%d  %s %d", hitPointsText.c_str(), static_cast<int>(GetHitPoints()),
                  static_cast<int>(GetMaxHitPoints(false)), armourText.c_str(),
                  static_cast<int>(GetArmorClass(true, true, true, false, false, false, false, false)));
    sMenuList bubble;
    Add(bubble, name, 0);
    Add(bubble, line, 1);
    topMenu = std::move(bubble);
    // The bubble borrows topMenu, and its first line has the value 0, the same as MAIN_DETAIL.
    // This mark is what makes OnMenuChoice ignore a click on the bubble instead of opening the
    // detail screen.
    topIsBubble = 1;
    if (AddActionMenu(topMenu, -1, -1, false, {}) == -1) {
        // AddActionMenu has left the id at -1, so with the mark cleared as well topMenu counts as
        // closed.
        topIsBubble = 0;
        return;
    }
    ShowPopupMenu(topMenu.id);
}

std::string CPlayerCharacter::GetMainMenuTitle() const {
    const int32_t armourClass = GetArmorClass(true, true, true, false, false, false, false, false);
    // Gives the same figures as the bubble's second line, for example "12/20" after the hit point
    // label and the armour class after its own.
    return Text(TEXT_HIT_POINTS) + " " + std::to_string(GetHitPoints()) + "/" + std::to_string(GetMaxHitPoints(false)) +
           "  " + Text(TEXT_ARMOUR_CLASS) + " " + std::to_string(armourClass);
}

// Makes the widget for a list and stores its id in that list, where OnMenuChoice later finds it.
// Callers therefore pass the member itself and not a local list that is moved afterwards. With a
// parent the menu becomes the child of that parent's entry; without one it opens at the mouse. The
// titled flag has a meaning just for a menu without a parent, while title lines go to both kinds.
int32_t CPlayerCharacter::AddActionMenu(sMenuList& list, int32_t parentId, int32_t entry, bool titled,
                                        const std::vector<std::string>& title) {
    cInterfaceManager* manager = GetInterfaceManager();
    // The id is cleared first, so that an early return or a failure does not leave that of an
    // older menu behind.
    list.id = -1;
    // An empty list makes no widget. Builders rely on this -1 to learn which entries of the parent
    // to disable.
    if (manager == nullptr || list.texts.empty()) return -1;
    std::vector<const char*> texts;
    // These pointers borrow the strings of the list and the title, so neither may change before
    // the manager has been called.
    for (const std::string& text : list.texts) texts.push_back(text.c_str());
    std::vector<const char*> lines;
    for (const std::string& line : title) lines.push_back(line.c_str());
    const auto count = static_cast<int32_t>(texts.size());
    const auto lineCount = static_cast<int32_t>(lines.size());
    const char* const* titleLines = lines.empty() ? nullptr : lines.data();
    if (parentId != -1) {
        list.id = manager->AddChildMenu(parentId, entry, MENU_STYLE, texts.data(), count, GAMEMESSAGE_MENU_CHOICE, 0,
                                        titleLines, lineCount);
    } else {
        const int32_t x = GetInputManager().GetMouseX();
        const int32_t y = GetInputManager().GetMouseY();
        // The menu is given this character's address, so that the choices made in it come back to
        // this character.
        list.id = manager->AddMenu(MENU_STYLE, MENU_NORMAL, MENU_HIGHLIGHT, texts.data(), count, x, y, MENU_FONT, x, y,
                                   MENU_WIDTH, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GAMEMESSAGE_MENU_CHOICE,
                                   ADDRESS_THING, static_cast<int32_t>(id), titled ? 1 : 0, titleLines, lineCount);
    }
    // Entries start out enabled; a builder with child menus disables the empty ones afterwards
    // through DisableEntries.
    if (cInterfaceMenu* menu = MenuWidget(list.id)) menu->ClearDisabledItems();
    return list.id;
}

// Builds the parent before its children, because each child needs topMenu.id to hang at. A
// sub-menu builder that returns -1 gets its entry disabled instead of removed, so the positions
// stay as they were.
int32_t CPlayerCharacter::BuildMainMenu() {
    sMenuList main;
    const bool spells = CanUseSpells();
    Add(main, Text(TEXT_DETAIL), MAIN_DETAIL);
    Add(main, Text(TEXT_EQUIPMENT), MAIN_EQUIPMENT);
    Add(main, Text(TEXT_SKILLS), MAIN_SKILLS);
    // A caster who cannot use spells now keeps the entry, but with the other text; BuildSpellMenu
    // then returns -1 and the entry is disabled.
    if (HasClass(CLASS_ARCANE)) Add(main, Text(spells ? TEXT_ARCANE : TEXT_ARCANE_BLOCKED), MAIN_ARCANE);
    if (HasClass(CLASS_DIVINE) || HasClass(CLASS_RANGER) || HasClass(CLASS_PALADIN)) {
        Add(main, Text(spells ? TEXT_DIVINE : TEXT_DIVINE_BLOCKED), MAIN_DIVINE);
    }
    Add(main, Text(TEXT_SPECIAL), MAIN_SPECIAL);
    Add(main, Text(TEXT_COMPUTER), MAIN_COMPUTER);
    // The list has to be in place before AddActionMenu runs, since that writes the id into it and
    // the sub-menu builders read it from there.
    topMenu = std::move(main);
    topIsBubble = 0;
    if (AddActionMenu(topMenu, -1, -1, true, {GetMainMenuTitle()}) == -1) return -1;
    const bool inCombat = CombatMode() == COMBAT_STATE_COMBAT;
    std::vector<int32_t> unavailable;
    for (int32_t entry = 0; entry < static_cast<int32_t>(topMenu.values.size()); ++entry) {
        // Zero stands for available, so the detail entry, which has no child menu, stays enabled.
        int32_t child = 0;
        switch (topMenu.values[static_cast<size_t>(entry)]) {
            case MAIN_EQUIPMENT: child = BuildEquipmentMenu(entry); break;
            case MAIN_SKILLS: child = BuildSkillsMenu(entry); break;
            case MAIN_ARCANE: child = BuildArcaneMenu(entry); break;
            case MAIN_DIVINE: child = BuildDivineMenu(entry); break;
            case MAIN_SPECIAL: child = inCombat ? BuildSpecialActionsMenu(entry) : -1; break;
            // The character cannot be handed to the computer during combat. Outside it the special
            // actions are disabled instead, so one of the two entries is always greyed out.
            case MAIN_COMPUTER: child = inCombat ? -1 : 0; break;
            default: break;
        }
        if (child == -1) unavailable.push_back(entry);
    }
    DisableEntries(topMenu.id, unavailable);
    return topMenu.id;
}

// Sorts the inventory into weapons, armour and powers. The lists are collected locally first, so a
// character with nothing to show returns before a widget is made or a member changed. One item can
// stand in two lists: a weapon with a power appears under both.
int32_t CPlayerCharacter::BuildEquipmentMenu(int32_t entry) {
    if (GetHitPoints() <= 0 || IsDisabled()) return -1;
    sMenuList weapons;
    sMenuList armour;
    sMenuList powers;
    for (const sInventory* item = inventory.get(); item != nullptr; item = item->next.get()) {
        const sItemRecord* record = GetEntryRecord(item);
        if (record == nullptr || item->item == nullptr) continue;
        // A leading "+ " marks what is equipped now.
        const std::string name = (item->equipped != 0 ? "+ " : "") + ItemName(*item->item, *record);
        const auto itemId = static_cast<int32_t>(item->item->id);
        // Of the charged kind, arrows and quivers alone count as weapons, told apart by their
        // icon; other charged items show up just if they have a power.
        const bool ammunition =
            record->kind == ITEM_KIND_CHARGED && (record->iconIndex == ARROW_ICON || record->iconIndex == QUIVER_ICON);
        if (record->kind == ITEM_KIND_MELEE || record->kind == ITEM_KIND_LAUNCHER ||
            record->kind == ITEM_KIND_THROWN || ammunition) {
            char dice[32] = {};
            // A weapon with one die of eight sides and an enhancement of 2 reads "Sword 1D8+2".
            // The bonus keeps its sign, so -1 gives "1D8-1", and 0 is left out.
            std::snprintf(dice, sizeof dice, " %dD%d", record->damageDiceCount, record->damageDieSides);
            std::string text = name + dice;
            if (record->enhancement != 0) {
                char bonus[16] = {};
                std::snprintf(bonus, sizeof bonus, "%+d", record->enhancement);
                text += bonus;
            }
            Add(weapons, text, itemId);
        }
        if (record->kind == ITEM_KIND_ARMOR || record->kind == ITEM_KIND_SHIELD) Add(armour, name, itemId);
        if (ItemPower(*record) != nullptr) Add(powers, name, itemId);
    }
    if (weapons.texts.empty() && armour.texts.empty() && powers.texts.empty()) return -1;
    inventoryMenu = sMenuList{};
    Add(inventoryMenu, Text(TEXT_WEAPONS), 0);
    Add(inventoryMenu, Text(TEXT_ARMOUR), 1);
    Add(inventoryMenu, Text(TEXT_POWERS), 2);
    if (AddActionMenu(inventoryMenu, topMenu.id, entry, true, {}) == -1) return -1;
    weaponsMenu = std::move(weapons);
    armourMenu = std::move(armour);
    powersMenu = std::move(powers);
    // The order must match the three entries added above, because the index is used as the parent
    // entry each list hangs at.
    sMenuList* children[] = {&weaponsMenu, &armourMenu, &powersMenu};
    std::vector<int32_t> unavailable;
    for (int32_t child = 0; child < 3; ++child) {
        if (AddActionMenu(*children[child], inventoryMenu.id, child, false, {}) == -1) unavailable.push_back(child);
    }
    DisableEntries(inventoryMenu.id, unavailable);
    return inventoryMenu.id;
}

// Adds up the penalties of the equipped items and compares the sum with that of the carried load.
// The lower number applies, not both together: with -2 and -1 from items, a load of -4 gives -4,
// while a load of -1 leaves -3.
int32_t CPlayerCharacter::GetArmourCheckPenalty() const {
    int32_t penalty = 0;
    for (const sInventory* item = inventory.get(); item != nullptr; item = item->next.get()) {
        const sItemRecord* record = GetEntryRecord(item);
        if (item->equipped != 0 && record != nullptr) penalty += record->checkPenalty;
    }
    const sLoadRecord* load = GetLoadRecord(GetEncumbrance());
    return load != nullptr && load->checkPenalty < penalty ? load->checkPenalty : penalty;
}

// Finds the first quick slot that holds this action with this skill or spell number, and returns
// -1 if there is none. The result picks the key label shown in the menu.
int32_t CPlayerCharacter::GetQuickSlotOf(int32_t parameter, int32_t argument) const {
    for (int32_t slot = 0; slot < QUICK_SLOTS; ++slot) {
        const sQuickCommand& command = quickSlot[static_cast<size_t>(slot)];
        if (command.code == GAMEMESSAGE_ACTION && command.parameter == static_cast<uint32_t>(parameter) &&
            command.argument == static_cast<uint32_t>(argument)) {
            return slot;
        }
    }
    return -1;
}

int32_t CPlayerCharacter::BuildSkillsMenu(int32_t entry) {
    if (GetHitPoints() <= 0 || IsDisabled()) return -1;
    sMenuList skills;
    for (int32_t skill = 0; skill < SKILLS; ++skill) {
        const sSkillRecord* row = GetSkillRecord(skill);
        // A skill without use flags cannot be used from a menu. One with a value of 0 or less is
        // listed just when its row allows untrained use.
        if (row == nullptr || row->useFlags == 0 || (GetSkillValue(skill) <= 0 && row->untrained == 0)) continue;
        int32_t value = 0;
        if (skill == SKILL_GRACE || skill == SKILL_UNARMED) {
            const int32_t feature = skill == SKILL_GRACE ? FEATURE_GRACE : FEATURE_UNARMED_SKILL;
            // For these two skills the number in brackets is the uses left, not a skill bonus.
            value = GetClassFeatureUses(feature) - GetClassFeatureUsed(feature);
        } else {
            // A skill value of 4, an ability modifier of 2 and a check penalty of -3 show as
            // "(3)". The penalty counts just for skills whose row asks for it.
            value = GetSkillValue(skill) + GetAbilityModifier(row->keyAbility) +
                    (row->checkPenalty != 0 ? GetArmourCheckPenalty() : 0);
        }
        std::string text = WithCount(Text(static_cast<int32_t>(row->name)), value);
        const int32_t slot = GetQuickSlotOf(ACTION_SKILL, skill);
        if (slot != -1) text = WithKeyLabel(slot, text);
        Add(skills, text, skill);
    }
    skillsMenu = std::move(skills);
    return AddActionMenu(skillsMenu, topMenu.id, entry, true, {});
}

CPlayerCharacter::sMenuList CPlayerCharacter::ListSpells(int32_t casterKind, int32_t level, int32_t highestLevel) const {
    sMenuList spells;
    // A level out of reach gives an empty list, which later leaves its entry disabled.
    if (level > highestLevel) return spells;
    const bool arcane = casterKind == CASTER_KIND_ARCANE;
    // A character of several classes collects a bit for each: divine (4) and paladin (6) give
    // 0x50. The largest class number used here is 6, so eight bits are enough.
    uint8_t classMask = 0;
    if (HasClass(CLASS_DIVINE)) classMask |= 1u << CLASS_DIVINE;
    if (HasClass(CLASS_PALADIN)) classMask |= 1u << CLASS_PALADIN;
    if (HasClass(CLASS_RANGER)) classMask |= 1u << CLASS_RANGER;
    const bool inCombat = CombatMode() == COMBAT_STATE_COMBAT;
    for (int32_t number = 0; number < GetSpellCount(casterKind); ++number) {
        const sSpellRecord* spell = GetSpellRecord(casterKind, number);
        if (spell == nullptr || spell->level != level) continue;
        // Arcane spells must be known to the character one by one, whereas a divine spell is
        // offered as soon as one of the character's classes is in its mask.
        if (arcane ? !HasUniqueId(number) : (spell->classMask & classMask) == 0) continue;
        // Hostile spells are offered in combat alone, so a level can be empty outside it and
        // filled during a fight.
        if (spell->hostile != 0 && !inCombat) continue;
        std::string text = Text(static_cast<int32_t>(spell->nameTextId));
        const int32_t slot = GetQuickSlotOf(arcane ? ACTION_ARCANE : ACTION_DIVINE, number);
        if (slot != -1) text = WithKeyLabel(slot, text);
        Add(spells, text, number);
    }
    // The order leaves out the key labels, so putting a spell on a quick slot does not move it in
    // the list.
    SortByText(spells);
    return spells;
}

int32_t CPlayerCharacter::GetHighestMenuSpellLevel(int32_t casterKind) const {
    const int32_t ability = casterKind == CASTER_KIND_ARCANE ? CHARISMA : WISDOM;
    // The ability score caps the level: a score of 13 allows level 3 at most, even if the class
    // grants casts of level 5. A score below 10 makes the limit negative and rules out level 0
    // too, so the result is -1 and no spells are listed.
    const int32_t limit = GetAbilityScore(ability) - SPELL_ABILITY_BASE;
    for (int32_t level = HIGHEST_SPELL_LEVEL; level >= 0; --level) {
        if (level <= limit && GetSpellsPerDay(casterKind, level) > 0) return level;
    }
    return -1;
}

// Serves both kinds of caster through references to their members. All level lists are filled
// before a widget is made, so a caster without a spell to offer returns -1 without leaving an
// empty parent menu.
int32_t CPlayerCharacter::BuildSpellMenu(int32_t entry, int32_t casterKind) {
    if (GetHitPoints() <= 0 || IsDisabled() || !CanUseSpells()) return -1;
    const bool arcane = casterKind == CASTER_KIND_ARCANE;
    sMenuList& levels = arcane ? arcaneMenu : divineMenu;
    std::array<sMenuList, SPELL_LEVELS>& lists = arcane ? arcaneLevels : divineLevels;
    const std::array<uint8_t, SPELL_LEVELS>& cast = arcane ? arcaneSpellsCast : divineSpellsCast;
    const int32_t highest = GetHighestMenuSpellLevel(casterKind);
    bool anySpell = false;
    for (int32_t level = 0; level < MENU_SPELL_LEVELS; ++level) {
        lists[static_cast<size_t>(level)] = ListSpells(casterKind, level, highest);
        anySpell = anySpell || !lists[static_cast<size_t>(level)].texts.empty();
    }
    if (!anySpell) return -1;
    levels = sMenuList{};
    for (int32_t level = 0; level < MENU_SPELL_LEVELS; ++level) {
        // For example, level 3 takes text 49 + 3 - 1 = 51.
        const int32_t text =
            level == 0 ? (arcane ? TEXT_ARCANE_LEVEL_0 : TEXT_DIVINE_LEVEL_0) : TEXT_SPELL_LEVEL_1 + level - 1;
        // All nine levels are added, even those without spells, so that an entry's position equals
        // its spell level. The children below are hung by that position.
        Add(levels, Text(text), level);
    }
    if (AddActionMenu(levels, topMenu.id, entry, true, {}) == -1) return -1;
    std::vector<int32_t> unavailable;
    for (int32_t level = 0; level < MENU_SPELL_LEVELS; ++level) {
        const int32_t perDay = GetSpellsPerDay(casterKind, level);
        // Held at 0, because the casts already spent may exceed what the character is granted now.
        // With 3 casts a day and 1 spent, the title starts "2 / 3".
        const int32_t left = std::max(perDay - static_cast<int32_t>(cast[static_cast<size_t>(level)]), 0);
        const std::string title =
            std::to_string(left) + " / " + std::to_string(perDay) + " " + Text(TEXT_CASTS_LEFT);
        // A level is disabled when it has no spells to list, not when its casts are used up; that
        // shows in the title.
        if (AddActionMenu(lists[static_cast<size_t>(level)], levels.id, level, false, {title}) == -1) {
            unavailable.push_back(level);
        }
    }
    DisableEntries(levels.id, unavailable);
    return levels.id;
}

int32_t CPlayerCharacter::BuildArcaneMenu(int32_t entry) {
    // The main menu tests the class too, but OpenActionMenu can call this directly.
    if (!HasClass(CLASS_ARCANE)) return -1;
    return BuildSpellMenu(entry, CASTER_KIND_ARCANE);
}

int32_t CPlayerCharacter::BuildDivineMenu(int32_t entry) {
    if (!HasClass(CLASS_DIVINE) && !HasClass(CLASS_PALADIN) && !HasClass(CLASS_RANGER)) return -1;
    return BuildSpellMenu(entry, CASTER_KIND_DIVINE);
}

// Lists the combat actions the character has now and records them in specialActionAvailable.
// Actions must be added in ascending number: ChooseSpecialAction finds the chosen one by counting
// the marked numbers upwards, so an entry out of order would run a different action from the one
// shown.
int32_t CPlayerCharacter::BuildSpecialActionsMenu(int32_t entry) {
    if (CombatMode() != COMBAT_STATE_COMBAT || GetHitPoints() <= 0 || IsDisabled()) return -1;
    sMenuList actions;
    const auto usesLeft = [this](int32_t feature) { return GetClassFeatureUses(feature) - GetClassFeatureUsed(feature); };
    if (leaveCombatOffered != 0) Add(actions, Text(949), 3);
    Add(actions, Text(21), 4);
    Add(actions, Text(373), 5);
    Add(actions, Text(374), 6);
    Add(actions, Text(23), SPECIAL_SURE_TOUCH);
    if (HasClass(CLASS_DIVINE) || GetClassLevel(CLASS_PALADIN) >= 3) {
        Add(actions, WithCount(Text(36), usesLeft(FEATURE_TURN_UNDEAD)), 8);
    }
    if (HasClass(CLASS_RAGE)) Add(actions, WithCount(Text(35), usesLeft(FEATURE_RAGE)), 9);
    if (HasFeat(FEAT_TRADE)) {
        Add(actions, Text(325), 10);
        Add(actions, Text(326), 11);
    }
    if (GetClassLevel(CLASS_PALADIN) >= 2) Add(actions, WithCount(Text(362), usesLeft(FEATURE_SMITE)), SPECIAL_SMITE);
    if (HasClass(CLASS_UNARMED)) Add(actions, WithCount(Text(405), usesLeft(FEATURE_STUNNING)), 13);
    if (GetClassLevel(CLASS_UNARMED) >= 15) {
        // The count is held at 0 here, so this entry does not show a negative number.
        Add(actions, WithCount(Text(406), std::max(usesLeft(FEATURE_QUIVERING), 0)), SPECIAL_LAST_TARGETED);
    }
    // Marks from an earlier menu must go first, or an action no longer offered would shift the
    // count in ChooseSpecialAction.
    for (int32_t action = 0; action <= SPECIAL_LAST_TARGETED; ++action) {
        specialActionAvailable[static_cast<size_t>(action)] = 0;
    }
    for (const int32_t action : actions.values) specialActionAvailable[static_cast<size_t>(action)] = 1;
    specialMenu = std::move(actions);
    return AddActionMenu(specialMenu, topMenu.id, entry, true, {});
}

// Finds the list whose widget id sent the choice and turns the entry's position into the stored
// value: an item id, a skill or a spell number. Menus that just lead to further ones, such as the
// spell levels, have no branch here.
void CPlayerCharacter::OnMenuChoice(int32_t menuId, int32_t entry) {
    // Lists without a widget carry the id -1, so a menu id of -1 would match one of them by
    // mistake.
    if (menuId == -1 || entry < 0) return;
    const auto pick = [entry](const sMenuList& list) {
        // A position beyond the list gives -1, which the Choose methods take as no choice.
        return entry < static_cast<int32_t>(list.values.size()) ? list.values[static_cast<size_t>(entry)] : -1;
    };
    if (menuId == topMenu.id) {
        if (topIsBubble != 0 || entry >= static_cast<int32_t>(topMenu.values.size())) return;
        if (pick(topMenu) == MAIN_DETAIL) {
            // The detail screen is not opened here; the game is asked for it with a key command.
            ctx::Message key;
            key.code = GAMEMESSAGE_KEY_COMMAND;
            key.p1 = KEY_DETAIL_SCREEN;
            ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME, 0, key);
            return;
        }
        HandToComputer();
        return;
    }
    if (menuId == weaponsMenu.id || menuId == armourMenu.id) {
        const int32_t item = pick(menuId == weaponsMenu.id ? weaponsMenu : armourMenu);
        const sInventory* carried = item != -1 ? FindItem(item) : nullptr;
        const sItemRecord* record = GetEntryRecord(carried);
        if (record == nullptr) return;
        // This refuses body armour in combat. Shields stand in the same list but are another kind,
        // so they can still be changed.
        if (menuId == armourMenu.id && record->kind == ITEM_KIND_ARMOR && CombatMode() == COMBAT_STATE_COMBAT) {
            ShowText(TEXT_NO_ARMOUR_IN_COMBAT, false);
            return;
        }
        PostToGameMaster(Request(GAMEMESSAGE_ACTION, ACTION_EQUIP, item, 0, 0));
        // Records the message code, the action, its argument and the target flags, which are 0 for
        // equipping.
        lastCommand = {GAMEMESSAGE_ACTION, ACTION_EQUIP, static_cast<uint32_t>(item), 0};
        return;
    }
    if (menuId == powersMenu.id) {
        ChooseItemPower(pick(powersMenu));
        return;
    }
    if (menuId == skillsMenu.id) {
        ChooseSkill(pick(skillsMenu));
        return;
    }
    if (menuId == specialMenu.id) {
        // Gets the position itself and not a value, because the action is worked out from the
        // marks of available actions.
        ChooseSpecialAction(entry);
        return;
    }
    for (int32_t level = 0; level < SPELL_LEVELS; ++level) {
        if (menuId == arcaneLevels[static_cast<size_t>(level)].id) {
            ChooseSpell(CASTER_KIND_ARCANE, pick(arcaneLevels[static_cast<size_t>(level)]));
            return;
        }
        if (menuId == divineLevels[static_cast<size_t>(level)].id) {
            ChooseSpell(CASTER_KIND_DIVINE, pick(divineLevels[static_cast<size_t>(level)]));
            return;
        }
    }
}

bool CPlayerCharacter::IsPartyMember() const {
    // Without a game master there is no party to ask, so the answer is false.
    const CGameMaster* master = ctx::GetGameMaster();
    return master != nullptr && master->GetParty().IsMember(static_cast<int32_t>(id));
}

void CPlayerCharacter::HandToComputer() {
    // Both go out while the player's machine still speaks for the character:
    // the request to the game master, and the word to the character's copies
    // on the other machines, whose host plans the computer's turns.
    if (IsLocallyControlled()) {
        PostToGameMaster(Request(GAMEMESSAGE_PARTY_CHANGED, 0, 0, 0, 0));
        ctx::Message handed = Request(GAMEMESSAGE_PARTY_CHANGED, 0, 0, 0, 0);
        // Marks this second message for the other machines. It goes from the character to itself,
        // which is the sender FollowHandToComputer insists on.
        handed.network = true;
        ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_THING, static_cast<int32_t>(id), handed);
    }
    playerControlled = 0;
    cActorList* things = GetThings();
    // The selection is dropped if it was on this character, since the player no longer commands
    // it.
    if (things != nullptr && things->GetSelectedId() == static_cast<int32_t>(id)) things->SelectById(-1);
}

void CPlayerCharacter::FollowHandToComputer(const sGameMessage& message) {
    // The machine that plays the character handed it on itself; on the
    // others, only the word of the player who plays it counts.
    if (localControl != 0 || message.senderType != ADDRESS_THING || message.senderId != static_cast<int32_t>(id)) {
        return;
    }
    const CGameMaster* master = ctx::GetGameMaster();
    if (master != nullptr && !master->SenderControls(message, message.senderId)) {
        DebugLog("CPlayerCharacter::HandleMessage : (WARNING) : hand-over of %d from player %d dropped.\n",
                 static_cast<int>(message.senderId), static_cast<int>(message.owner));
        return;
    }
    // Just the flag changes here and nothing is posted: the machine that handed the character over
    // has already told the game master.
    playerControlled = 0;
}

void CPlayerCharacter::ChooseItemPower(int32_t itemId) {
    const sInventory* carried = itemId != -1 ? FindItem(itemId) : nullptr;
    const sItemRecord* record = GetEntryRecord(carried);
    if (record == nullptr) return;
    // An item that belongs in a slot has to be equipped before its power can be used. The first
    // choice therefore just equips it, and the power takes a second choice.
    if (carried->equipped == 0 && record->slotMask != 0) {
        PostToGameMaster(Request(GAMEMESSAGE_ACTION, ACTION_EQUIP, itemId, 0, 0));
        lastCommand = {GAMEMESSAGE_ACTION, ACTION_EQUIP, static_cast<uint32_t>(itemId), 0};
        return;
    }
    const sSpellRecord* power = ItemPower(*record);
    const bool targeted = power != nullptr && (power->targetFlags & TARGETED) != 0;
    // Powers without a target, and this one kind of item whatever its power, are used at once with
    // the character as the target.
    if (record->kind == ITEM_KIND_CHARGED_9 || !targeted) {
        PostToGameMaster(
            Request(GAMEMESSAGE_ACTION, ACTION_ITEM_POWER, itemId, ACTION_TARGET_SELF, static_cast<int32_t>(id)));
    } else if (carried->item->identified == 0) {
        ShowText(TEXT_NOT_IDENTIFIED, false);
    } else {
        // Nothing is sent yet: the action and the item wait here until a target is chosen.
        pendingAction = ACTION_ITEM_POWER;
        pendingActionArg = itemId;
    }
    lastCommand = {GAMEMESSAGE_ACTION, ACTION_ITEM_POWER, static_cast<uint32_t>(itemId), 0};
}

void CPlayerCharacter::ChooseSkill(int32_t skill) {
    const sSkillRecord* row = skill != -1 ? GetSkillRecord(skill) : nullptr;
    if (row == nullptr) return;
    // Skills aimed at a thing or a point wait for their target in the pending fields; the others
    // go out at once.
    if ((row->useFlags & TARGETED) == 0) {
        PostToGameMaster(Request(GAMEMESSAGE_ACTION, ACTION_SKILL, skill, 0, -1));
    } else {
        pendingAction = ACTION_SKILL;
        pendingActionArg = skill;
    }
    lastCommand = {GAMEMESSAGE_ACTION, ACTION_SKILL, static_cast<uint32_t>(skill), row->useFlags};
}

void CPlayerCharacter::ChooseSpecialAction(int32_t entry) {
    int32_t action = -1;
    // Counts the marked actions upwards until the chosen position is reached. If 3 is not offered
    // and 4, 5, 6 and 7 are, entry 3 gives action 7; with 3 offered as well, the same entry gives
    // 6.
    for (int32_t candidate = 0, listed = 0; candidate <= SPECIAL_LAST_TARGETED && action == -1; ++candidate) {
        if (specialActionAvailable[static_cast<size_t>(candidate)] == 0) continue;
        if (listed++ == entry) action = candidate;
    }
    if (action == -1) {
        DebugLog("WARNING: could not locate menu selection from PC action menu!");
        return;
    }
    const bool targeted = action == SPECIAL_SURE_TOUCH || (action >= SPECIAL_SMITE && action <= SPECIAL_LAST_TARGETED);
    if (targeted) {
        // Zero tells a waiting special action apart from the skill, item and spell actions, whose
        // numbers start at 1. Which special action it is stands in the argument.
        pendingAction = 0;
        pendingActionArg = action;
    } else {
        PostToGameMaster(Request(GAMEMESSAGE_FIGHT_COMMAND, action, 0, 0, 0));
    }
    // The action goes into the argument with a parameter of 0, the same split as in the pending
    // fields, although the message above carries it as its first parameter.
    lastCommand = {GAMEMESSAGE_FIGHT_COMMAND, 0, static_cast<uint32_t>(action), targeted ? SPECIAL_TARGET_FLAGS : 0};
}

void CPlayerCharacter::ChooseSpell(int32_t casterKind, int32_t spell) {
    const sSpellRecord* row = spell != -1 ? GetSpellRecord(casterKind, spell) : nullptr;
    if (row == nullptr) return;
    // Asked again at the time of the choice, because the character may have lost the use of spells
    // while the menu was open.
    if (!CanUseSpells()) {
        ShowText(TEXT_CANNOT_CAST, false);
        return;
    }
    const int32_t action = casterKind == CASTER_KIND_ARCANE ? ACTION_ARCANE : ACTION_DIVINE;
    if ((row->targetFlags & TARGETED) == 0) {
        // The row's target flags travel along as the third parameter, so the receiver knows the
        // kind of target without a chosen one.
        PostToGameMaster(Request(GAMEMESSAGE_ACTION, action, spell, row->targetFlags, 0));
    } else {
        pendingAction = action;
        pendingActionArg = spell;
    }
    lastCommand = {GAMEMESSAGE_ACTION, static_cast<uint32_t>(action), static_cast<uint32_t>(spell), row->targetFlags};
}

// Takes down whatever is open, the bubble or a menu, and forgets all its lists. One widget is
// closed: topMenu is tried first because the other menus hang below it when it is open, and a page
// opened on its own is found further along.
void CPlayerCharacter::HideInfoBubble() {
    for (const sMenuList* list : {&topMenu, &inventoryMenu, &skillsMenu, &arcaneMenu, &divineMenu, &specialMenu}) {
        if (list->id == -1) continue;
        int32_t widget = list->id;
        CloseInfoBubble(widget);
        break;
    }
    // Ids left over here would make IsActionMenuOpen report an open menu, and OpenActionMenu would
    // then refuse to build a new one.
    for (sMenuList* list : {&topMenu, &inventoryMenu, &weaponsMenu, &armourMenu, &powersMenu, &skillsMenu,
                            &specialMenu, &arcaneMenu, &divineMenu}) {
        *list = sMenuList{};
    }
    for (sMenuList& list : arcaneLevels) list = sMenuList{};
    for (sMenuList& list : divineLevels) list = sMenuList{};
    topIsBubble = 0;
}

/*
 * Holds the demo's key bindings and the on-screen list that explains them. The bindings become a
 * text of one line each, which WriteDemoKeyMap saves; the list's texts go straight into numbered
 * slots of the caller's string table. The two tables are separate and nothing here compares them,
 * so a changed key has to be changed in both.
 */
#include "tools/forge/demo/DemoKeys.h"

#include <cstddef>

#include "tools/forge/ForgeFile.h"

namespace forge {

namespace {

struct Binding {
    const char* key;
    const char* command;
};

constexpr Binding BINDINGS[] = {
    {"ESCAPE", "ABORT"},          {"F1", "SHOW_HELP"},          {"TAB", "GROUP"},
    {"SPACE", "DIALOG_CONTINUE"}, {"C", "DETAIL_SCREEN"},       {"1", "PC1"},
    {"2", "PC2"},                 {"3", "PC3"},                 {"4", "PC4"},
    {"5", "PC5"},                 {"6", "PC6"},                 {"P", "POPUP_MENU"},
    {"I", "INVENTORY_MENU"},      {"K", "SKILLS_MENU"},         {"A", "ARCANE_MENU"},
    {"D", "DIVINE_MENU"},         {"F", "COMBAT_MENU"},         {"F2", "CUSTOM1"},
    {"F3", "CUSTOM2"},            {"F4", "CUSTOM3"},            {"F5", "CUSTOM4"},
    {"F6", "CUSTOM5"},            {"F7", "CUSTOM6"},            {"F8", "CUSTOM7"},
    {"F9", "CUSTOM8"},            {"F10", "CUSTOM9"},           {"F11", "CUSTOM10"},
    {"R", "TOGGLE_RUN_MODE"},     {"M", "TOGGLE_MOVE_AND_ACT"}, {"V", "TOGGLE_INDICATORS"},
    {"O", "TOGGLE_SHOW_ROLLS"},
};

// The hot-key list's rows in the order the list shows them: the string
// numbers of the key column and of the command column, and their texts.
struct Row {
    int keyText;
    // Often 15 above the key's number, as 854 is to 839, but 932 goes with 934 and 1007 with 1008,
    // so both numbers are spelled out.
    int commandText;
    const char16_t* key;
    const char16_t* command;
};

constexpr Row ROWS[] = {
    {1007, 1008, u"Key", u"Command"},
    {839, 854, u"1 - 6", u"Select a member of the party"},
    {840, 855, u"Tab", u"The party walks as a group, or each alone"},
    {841, 856, u"C", u"The selected member's character sheet"},
    {842, 857, u"P", u"The selected member's actions"},
    {843, 858, u"I", u"Its inventory actions"},
    {844, 859, u"K", u"Its skills"},
    {845, 860, u"A", u"Its arcane spells"},
    {846, 861, u"D", u"Its divine spells"},
    {848, 863, u"F", u"Its special combat actions"},
    {932, 934, u"F2 - F11", u"Its quick slots"},
    {933, 935, u"Space", u"End the turn in a fight; the next line in a talk"},
    {849, 864, u"Escape", u"Stop the action, else the game menu"},
    {850, 865, u"R", u"Run or walk"},
    {851, 866, u"M", u"Move and act in one turn, or not"},
    {852, 867, u"V", u"Show or hide the indicators"},
    {853, 868, u"O", u"Show or hide the dice rolls"},
    {847, 862, u"Arrow keys", u"Scroll the view (F1: this list)"},
};

}  // namespace

std::string DemoKeyMapText() {
    std::string text;
    // A tab parts key from command, as in F2, tab, CUSTOM1. The key is made a string first because
    // two char pointers cannot be joined with +.
    for (const Binding& binding : BINDINGS) text += std::string(binding.key) + "\t" + binding.command + "\n";
    return text;
}

bool WriteDemoKeyMap(std::string_view folder) {
    return WriteTextFile(std::string(folder) + "/keymap.txt", DemoKeyMapText());
}

void AddDemoHotKeyTexts(std::vector<std::u16string>& strings) {
    auto put = [&strings](int number, const char16_t* text) {
        // The table does not grow here: a number outside it is skipped silently, and a text
        // already in the slot is replaced. The largest number is 1008, so the caller needs at
        // least 1009 entries for every row to land.
        if (number >= 0 && static_cast<size_t>(number) < strings.size()) strings[static_cast<size_t>(number)] = text;
    };
    for (const Row& row : ROWS) {
        put(row.keyText, row.key);
        put(row.commandText, row.command);
    }
}

}  // namespace forge

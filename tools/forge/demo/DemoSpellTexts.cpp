/*
 * Gives every listed spell a name and a description in the caller's string table. The names come
 * from two constant lists matched to the spell tables by position alone, while the row at that
 * position supplies the two text numbers and the level. AddSpellTexts runs the same template once
 * for each kind of caster.
 */
#include "tools/forge/demo/DemoSpellTexts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/SpellTables.h"

namespace forge {

namespace {

// The spells by their row numbers, lowest level first.
constexpr std::array<std::string_view, ARCANE_SPELL_COUNT> ARCANE_NAMES = {
    "Spark of light", "Whispered word", "Cold fingers",    "Quick mend",      "Far hand",        "Open eye",
    "Sting of ice",   "Hush",           "Ember flick",     "Ward sign",       "Arcane bolt",     "Veil of mist",
    "Iron skin",      "Feather step",   "Frost needle",    "Binding sleep",   "Ember burst",     "Shield of air",
    "Swift feet",     "Twin shadow",    "Stone fist",      "Acid spray",      "Dim sight",       "Wall of wind",
    "Silver tongue",  "Keen wits",      "Thorn field",     "Hidden path",     "Giant's sinew",   "Lightning lash",
    "Cinder cloud",   "Storm touch",    "Fire blossom",    "Wings of haste",  "Slow tide",       "Venom cloud",
    "Ghost ward",     "Hail of knives", "Unseen cloak",    "Stone shape",     "Dread mask",      "Rune of warding",
    "Wandering eye",  "Bright wall",    "Cloud of ruin",   "Falling stars",   "Sea of flame",    "Iron cage",
    "Soul drain",     "Far step",       "Chain of storms", "Withering grasp", "True sight",      "Deep slumber",
    "Stone curse",    "Hollow voice",   "Finger of ash",   "Prism spray",     "Gate of mists",   "Sword of force",
    "Reversal",       "Sunfire",        "Black maze",      "Iron will",       "Storm of blades", "Word of ending",
};
// A name's position is its spell's row, so moving an entry renames the spells between its old and
// new place. The array's size comes from the spell count: a name too many does not compile, but a
// name too few compiles and leaves the last spells with empty names.
constexpr std::array<std::string_view, DIVINE_SPELL_COUNT> DIVINE_NAMES = {
    "Blessed water",   "Small mercy",       "Light of dawn",  "Steady hand",
    "Guiding word",    "Ease pain",         "Keen ear",       "Clean breath",
    "Little ward",     "Morning prayer",    "Rebuking touch", "Mend wounds",
    "Hallowed light",  "Shelter of faith",  "Holy shield",    "Purify food",
    "Brave heart",     "Stern command",     "Omen",           "Warding circle",
    "Wounding touch",  "Hold in place",     "Thunder clap",   "Soothe poison",
    "Pillar of light", "Spirit blade",      "Ox strength",    "Still air",
    "Rending touch",   "Mend grave wounds", "Dispel shadow",  "Voice of the dead",
    "Raise spirits",   "Curse of ruin",     "Searing touch",  "Holy might",
    "Banish poison",   "Divine sight",      "Free stride",    "Flame pillar",
    "Hallowed ground", "Penance",           "True word",      "Ruin touch",
    "Restore flesh",   "Raise the fallen",  "Wind walk",      "Holy word",
    "Regrowth",        "Return to life",    "Earth's wrath",  "Last rite",
    "Rain of fire",    "Miracle",           "Gates of dawn",
};

// Writes only to entries that exist and never grows the table. Chars are copied one by one into
// UTF-16 units, which is right for ASCII names only.
void Set(std::vector<std::u16string>& strings, uint32_t number, std::string_view text) {
    if (number < strings.size()) strings[number] = std::u16string(text.begin(), text.end());
}

// N is taken from the list passed in, and the loop stops at the shorter of list and spell table,
// so neither is read past its end. Row 10 of the arcane table, for example, is named "Arcane
// bolt".
template <size_t N>
void AddTexts(std::vector<std::u16string>& strings, int32_t kind, const std::array<std::string_view, N>& names,
              std::string_view kindName) {
    for (int32_t spell = 0; spell < GetSpellCount(kind) && static_cast<size_t>(spell) < N; ++spell) {
        const sSpellRecord* row = GetSpellRecord(kind, spell);
        // A missing row has no text numbers; its name is passed over and the later names keep
        // their positions.
        if (row == nullptr) continue;
        Set(strings, row->nameTextId, names[static_cast<size_t>(spell)]);
        // Spells of one kind and level share the same description, so only the name tells them
        // apart.
        Set(strings, row->descriptionTextId,
            std::string("An ") + std::string(kindName) + " spell of level " + std::to_string(row->level) + ".");
    }
}

}  // namespace

// Kind and list must belong together, as nothing checks the pairing. If both kinds used the same
// text number, the divine text would stand, being written last.
void AddSpellTexts(std::vector<std::u16string>& strings) {
    AddTexts(strings, CASTER_KIND_ARCANE, ARCANE_NAMES, "arcane");
    AddTexts(strings, CASTER_KIND_DIVINE, DIVINE_NAMES, "divine");
}

}  // namespace forge

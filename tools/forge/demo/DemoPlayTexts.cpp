/*
 * Gives the play screen's texts their numbers: a constant table pairs each text with its slot, and
 * AddPlayTexts copies the table into the string list its caller owns. The list must have its full
 * size beforehand, because the copying neither grows it nor reports a text that found no slot. The
 * rows are grouped by subject and not sorted, so a new one can join whichever group suits it as
 * long as its number is free. Some texts are printf-style formats, and their number places must
 * keep their count and order.
 */
#include "tools/forge/demo/DemoPlayTexts.h"

#include <cstddef>
#include <cstdint>

namespace forge {

namespace {

// One row of the table. In the format rows %+d writes the sign itself: under printf's rules,
// "rolls %d%+d against armour class %d." with 12, 5 and 17 reads "rolls 12+5 against armour class
// 17.", and a bonus of -1 gives "12-1". A plus sign typed into the text as well would show twice.
struct PlayText {
    // The slot in the string list, counted from 0. The highest in the table is 1093, so a list
    // needs at least 1094 entries to receive every row.
    int32_t number;
    // Points at a literal that lives as long as the program, so a row owns nothing and the table
    // can be a constant. It is UTF-16 like the list's own strings and needs no conversion.
    const char16_t* text;
};

// The rolls' lines take their numbers in order: a roll, its bonus and the
// armour class it had to reach; a skill's roll, the skill, the ability and
// the penalty; a spell's roll, the caster's level and bonus and the
// resistance.
constexpr PlayText PLAY_TEXTS[] = {
    // The menus of the interactive items and the monsters' information.
    {6, u"Use"},
    {8, u"Break"},
    {28, u"AC"},
    {29, u"HD"},
    {69, u"Open"},
    {70, u"Close"},
    {218, u"Force it"},
    {714, u"Take the stairs"},
    {715, u"Go through"},
    {718, u"Search"},
    {719, u"Offer"},
    {941, u"Use"},
    {943, u"Leave"},
    {956, u"Move"},
    {991, u"Break it open"},
    {1080, u"a chest"},
    // The quick slots' keys in a member's action menu.
    {733, u"F2"},
    {734, u"F3"},
    {735, u"F4"},
    {736, u"F5"},
    {737, u"F6"},
    {738, u"F7"},
    {739, u"F8"},
    {740, u"F9"},
    {741, u"F10"},
    {742, u"F11"},
    // Treasure and items.
    {236, u"gold"},
    {282, u" is taken."},
    {732, u" is found."},
    {953, u"It is empty."},
    {954, u"There is nothing here."},
    {967, u"receives an item."},
    {1004, u"Something is needed here."},
    {1091, u"a red glow"},
    {1092, u"a blue glow"},
    {1093, u"a strange glow"},
    // What a click, a walk or a rest cannot do.
    {259, u"has no action left this turn."},
    {262, u"The party cannot rest here: the whole party must stand in a safe place, such as a den whose "
          u"beasts are beaten."},
    {271, u"finds nothing there."},
    {292, u"has moved too far to do that."},
    {301, u"cannot cast spells now."},
    {316, u"cannot aim that at a point."},
    {317, u"cannot aim that at a thing."},
    {341, u"is not down."},
    {360, u"has no uses of it left today."},
    {390, u"Someone is in the way."},
    {407, u"needs both hands free."},
    {466, u"keeps it in the quick slot."},
    {524, u"The last member standing cannot leave the party."},
    {752, u"That target is chosen already."},
    {753, u"That one is too strong for the spell."},
    {754, u"The spell cannot touch that creature."},
    {755, u"The targets stand too far apart."},
    {782, u"That skill is not used on things."},
    {813, u"cannot refocus now."},
    {817, u"cannot tell what it is."},
    {825, u"finds no way to push it."},
    {830, u"cannot walk there."},
    {831, u"There is nothing to strike with."},
    {925, u"cannot change armour in a fight."},
    {952, u"cannot do that with an enemy near."},
    {979, u"Nothing is hidden there."},
    {1010, u"may not go that far from the fight."},
    {1011, u"cannot move that far this turn."},
    {1043, u"That is done on things, not on creatures."},
    {1055, u"is too afraid to go that way."},
    // What a member finds when it uses a door, a chest or another thing.
    {264, u"cannot push it that far."},
    {265, u"picks the lock."},
    {266, u"cannot pick this lock."},
    {268, u"finds the doorway blocked."},
    {269, u"finds it is not locked."},
    {270, u"finds no trap."},
    {272, u"succeeds."},
    {273, u"fails."},
    {283, u"knows of the trap and leaves it be."},
    {361, u"finds nobody hurt."},
    {429, u"cannot do that during a fight."},
    {751, u"lacks what is needed here."},
    {777, u"finds it sealed by a power beyond the party."},
    {985, u"stands too close to it."},
    {1009, u"finds both of its locks sealed."},
    {1051, u"finds the altar sealed."},
    {1052, u"finds it locked."},
    {1053, u"finds nothing."},
    // Words over a thing.
    {260, u"resists"},
    {261, u"saved"},
    {280, u"struggles"},
    {756, u"Miss"},
    {757, u"flees!"},
    {758, u"cannot act"},
    {760, u"nothing to do"},
    {815, u"stabilised"},
    {816, u"not affected"},
    {871, u"dispel failed"},
    {938, u"resisted"},
    // The lines of a fight.
    {267, u"A trap goes off!"},
    {281, u"has too many spells running."},
    {284, u"gains experience."},
    {287, u"strikes as the foe passes."},
    {288, u"slips past."},
    {289, u"shoots true into the melee."},
    {290, u"shoots at close range."},
    {291, u"will not shoot into a friend."},
    {296, u"leaves the fight."},
    {297, u"keeps the spell going."},
    {299, u"loses the spell."},
    {300, u"finds a way past it."},
    {309, u"fights blind."},
    {310, u"reacts in a flash."},
    {311, u"endures it."},
    {312, u"dodges aside."},
    {313, u"holds firm."},
    {319, u"casts with a practised calm."},
    {320, u"pierces the spell resistance."},
    {321, u"threatens a critical blow."},
    {322, u"strikes a critical blow!"},
    {323, u"puts a long training to use."},
    {324, u"trades some skill for strength."},
    {327, u"trades all its skill for strength."},
    {328, u"flies into a rage!"},
    {329, u"cleaves into the next foe!"},
    {343, u"loses the spell to the armour's weight."},
    {344, u"strikes a weak spot."},
    {383, u"is not caught off guard."},
    {384, u"turns the undead once more."},
    {387, u"evades the blast."},
    {388, u"evades it wholly."},
    {408, u"knows this foe."},
    {775, u"is no longer raging."},
    {879, u"rolls %d%+d against armour class %d."},
    {882, u"rolls %d for initiative."},
    {883, u"rolls %d for a skill of %d%+d%+d."},
    {884, u"rolls %d."},
    {885, u"rolls %d%+d%+d against spell resistance %d."},
    {899, u"turns the undead of up to %d hit dice."},
    {900, u"may turn %d hit dice of them."},
    {901, u"turns nothing."},
    {936, u"misses the one it cannot see."},
    {937, u"strikes a second time."},
    {944, u"strikes, but the blow does no harm."},
    {945, u"strikes, but the blow passes through it."},
    {946, u"has raged in this fight already."},
    {980, u"fails to turn the blow aside."},
    {996, u"fumbles."},
};

}  // namespace

// Overwrites whatever the list held at the table's numbers and leaves its other slots alone.
// AddRosterStrings uses none of the same numbers, so the two can run in either order, and a
// repeated call changes nothing more.
void AddPlayTexts(std::vector<std::u16string>& strings) {
    // Rows are applied from top to bottom, so if two ever shared a number the lower one would win.
    for (const PlayText& entry : PLAY_TEXTS) {
        // The cast also covers a negative number: it becomes a huge unsigned value, which the
        // bound check below turns away.
        const auto at = static_cast<size_t>(entry.number);
        // A row past the end is skipped without notice: in a list of 1000 entries 996 is set,
        // while 1004 is dropped. The assignment copies the characters, so the list never refers
        // back to the table.
        if (at < strings.size()) strings[at] = entry.text;
    }
}

}  // namespace forge

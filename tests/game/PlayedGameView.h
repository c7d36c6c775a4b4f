#pragma once

#include <string>
#include <vector>

class CGame;
class CMarkerManager;
class CWorld;
class cRenderedThing;

namespace testsupport {

// What a running game holds that a save must keep, as text lines to compare
// before a save and after its load: the level and its clock, every thing of
// the registry that a save holds (where it stands and faces, its hit points,
// what it carries and its effects, a door's state, a pile's label, gold and
// items), the party and the group, the play options, the game flags, the
// dialogue variables and named characters that are set, the fired markers
// (see FiredMarkerLines) and the automap's maps with their seen tiles,
// objects and flags. The scenery is left out: the level makes it again as
// the party comes near (see SceneryLines). The things come in the order of
// their lines, not of the registry.
std::vector<std::string> PlayedGameLines(CGame& game);

// The level's scenery (walls, trees, pillars and rocks) where it stands,
// sorted; a line a thing.
std::vector<std::string> SceneryLines(CWorld& world);
std::string SceneryLine(const cRenderedThing& thing);

// The fired markers of each partition, one line a partition that holds
// any. A save arms some markers again: those of what no save holds (the
// path nodes the party has passed, the scenery, lights and endless sounds),
// the markers that fire each time someone comes near and the encounters
// never fought (or fled from); they are left out where the partition's
// records are at hand, and a partition whose records are not had its
// markers armed again when it was let go.
std::vector<std::string> FiredMarkerLines(CMarkerManager& markers);

// The lines of the two lists from the first that differs on, a few of each,
// for a failure message; empty when the lists are equal.
std::string FirstDifference(const std::vector<std::string>& before, const std::vector<std::string>& after);

}  // namespace testsupport

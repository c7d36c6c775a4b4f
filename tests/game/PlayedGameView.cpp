/*
 * Turns the state of a running game into text lines, so that two moments of it can be compared as
 * plain lists of strings. PlayedGameLines leads: it gathers the world, the game state and the game
 * master, then has small helpers either return one line or append to the line or list they are
 * given. Values whose exact bits matter go through Exact, and lists whose order carries no meaning
 * are sorted, so that equal states give equal text. FirstDifference then takes two such lists and
 * cuts them down to the place where they part.
 */
#include "tests/game/PlayedGameView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/NamedCharacterRecord.h"
#include "core/sGameFlag.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/cItem.h"
#include "screens/ingame/AutomapMaps.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/MarkerTriggering.h"
#include "world/markers/sMarkerPartitionInfo.h"

namespace testsupport {

namespace {

// A float as it is stored, so that a save that moves a thing by the last
// bit shows.
std::string Exact(float value) {
    // Nine significant digits are enough to tell any two different floats apart: 0.1f gives
    // 0.100000001, and its neighbour gives other digits. The longest result, with sign, point and
    // exponent, is well under 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Place(const Vector3& at) { return Exact(at.x) + " " + Exact(at.y) + " " + Exact(at.z); }

// Appends the entries in the order of the linked list, so the same items chained in another order
// give a different line.
void AddInventory(const CBrelActor& actor, std::string& line) {
    line += ", carries";
    for (const sInventory* e = actor.inventory.get(); e != nullptr; e = e->next.get()) {
        line += " [";
        // An entry without an item still prints its equipped mark and its place, so an empty entry
        // that appears or vanishes shows too.
        if (e->item != nullptr) {
            line += std::to_string(e->item->id) + " item " + std::to_string(e->item->itemIndex) + " charges " +
                    std::to_string(e->item->charges) + " identified " + std::to_string(e->item->identified);
        }
        line += " equipped " + std::to_string(e->equipped) + " at " + std::to_string(e->page) + "/" +
                std::to_string(e->row) + "/" + std::to_string(e->column) + "]";
    }
}

void AddEffects(const CBrelActor& actor, std::string& line) {
    line += ", effects";
    for (const std::unique_ptr<CGameEffect>& effect : actor.gameEffects) {
        // Empty slots leave no trace in the line; the remaining effects keep their order, which
        // counts in the comparison.
        if (!effect) continue;
        line += " [type " + std::to_string(effect->type) + " elapsed " + Exact(effect->elapsed) + " lasts " +
                std::to_string(effect->duration) + " by " + std::to_string(effect->casterId) + " suspended " +
                std::to_string(effect->suspended) + "]";
    }
}

// Builds one line for one thing, starting with its id, kind and type; what follows depends on the
// classes the object turns out to have. The id comes first, so the sort in PlayedGameLines goes by
// it before anything else.
std::string ThingLine(cRenderedThing& thing) {
    Vector3 at;
    thing.GetPosition(at);
    std::string line = "thing " + std::to_string(thing.id) + " " + thing.GetKindName() + " type " +
                       std::to_string(thing.thingType) + " visible " + std::to_string(thing.visible);
    if (thing.thingType == THING_TYPE_EQUIPMENT) {
        // An item goes where its holder's hand or pack takes it.
        const auto* item = dynamic_cast<const CEquipment*>(&thing);
        if (item != nullptr) line += " held by " + std::to_string(item->GetOwnerId());
        // Returns before position, facing and hit points are added, so a change in those alone
        // never makes an item's line differ.
        return line;
    }
    line += " at " + Place(at) + " facing " + Exact(thing.GetFacing()) + " hit points " +
            std::to_string(thing.GetHitPoints());
    // The class checks from here on are separate ifs, not an else chain, so a thing that matches
    // several classes gets the part of each.
    if (const auto* actor = dynamic_cast<const CBrelActor*>(&thing)) {
        AddInventory(*actor, line);
        AddEffects(*actor, line);
    }
    if (const auto* member = dynamic_cast<const CPlayerCharacter*>(&thing)) {
        line += ", gold " + std::to_string(member->gold) + " experience " + std::to_string(member->experience);
    }
    if (const auto* pile = dynamic_cast<const CTreasure*>(&thing)) {
        line += ", label " + std::to_string(pile->treasureLabel) + " gold " + std::to_string(pile->gold) + " holds";
        for (const sInventory* e = pile->items.get(); e != nullptr; e = e->next.get()) {
            // Only the ids are listed here, in list order; charges and the identified mark of an
            // item in a pile are not part of this line.
            if (e->item != nullptr) line += " " + std::to_string(e->item->id);
        }
    }
    if (const auto* item = dynamic_cast<const cItem*>(&thing)) {
        line += ", state " + std::to_string(item->state) + " gold " + std::to_string(item->gold) + " trap noticed " +
                std::to_string(item->trapNoticed) + " spent " + std::to_string(item->trapSpent);
    }
    return line;
}

void AddFlags(const sGameState& state, std::vector<std::string>& lines) {
    for (const sGameFlag* flag = state.gameFlags.get(); flag != nullptr; flag = flag->next.get()) {
        // strnlen stops at the size of the field, so an identifier that fills it with no ending
        // zero is still read within bounds.
        lines.push_back("game flag " + std::to_string(flag->kind) + " " +
                        std::string(flag->identifier, strnlen(flag->identifier, sizeof flag->identifier)) + " = " +
                        std::to_string(flag->value));
    }
}

void AddStory(std::vector<std::string>& lines) {
    if (const uint16_t* variables = GetDialogueVariables()) {
        for (int n = 0; n < DIALOGUE_VARIABLE_COUNT; ++n) {
            // Zero variables give no line. One that falls from 3 to 0 therefore shows as a line
            // that is gone, and the lines after it move up by one.
            if (variables[n] != 0) lines.push_back("variable " + std::to_string(n) + " = " + std::to_string(variables[n]));
        }
    }
    if (const NamedCharacterRecord* named = GetNamedCharacters()) {
        for (int n = 0; n < NAMED_CHARACTER_COUNT; ++n) {
            const NamedCharacterRecord& record = named[n];
            lines.push_back("named " + std::to_string(n) + " " +
                            std::string(record.name, strnlen(record.name, sizeof record.name)) + " dead " +
                            std::to_string(record.deadFlag) + " state " + std::to_string(record.state) +
                            " factors " + Exact(record.merchantBuyFactor) + " " + Exact(record.merchantSellFactor));
        }
    }
}

void AddMaps(const CMappingModeInterface& automap, std::vector<std::string>& lines) {
    for (const std::unique_ptr<CMapInfo>& map : automap.Maps()) {
        std::string seen;
        for (const sMapUnit& unit : map->units) {
            // One character a tile, unit after unit with no separator: tiles 0, 1, 2 add ".##".
            // Any value but zero counts as seen, so a change from 1 to 2 does not show.
            for (uint8_t tile : unit.tiles) seen += tile != 0 ? '#' : '.';
        }
        lines.push_back("map of level " + std::to_string(map->levelId) + " origin " + std::to_string(map->originX) +
                        " " + std::to_string(map->originY) + " seen " + seen);
        for (const CMapObjectInfo& object : map->objects) {
            lines.push_back("  object " + std::to_string(object.markerKey) + " kind " + std::to_string(object.kind) +
                            " at " + Exact(object.xFraction) + " " + Exact(object.yFraction));
        }
        for (const CFlagInfo& flag : map->flags) {
            lines.push_back("  flag at " + Exact(flag.xFraction) + " " + Exact(flag.yFraction) + " \"" +
                            flag.GetNote() + "\"");
        }
    }
}

}  // namespace

std::vector<std::string> PlayedGameLines(CGame& game) {
    std::vector<std::string> lines;
    CWorld* world = game.GetWorld();
    const sGameState* state = GetGameState();
    // Without a world, a state or a game master the list is empty. Two empty lists count as equal
    // in FirstDifference, so a caller should make sure that it got lines at all.
    if (world == nullptr || state == nullptr || game.GetGameMaster() == nullptr) return lines;
    lines.push_back("level " + std::to_string(world->GetLevelId()) + " clock " + Exact(world->clock));
    lines.push_back("options run " + std::to_string(state->runMode) + " indicators " +
                    std::to_string(state->indicators) + " move and act " + std::to_string(state->moveAndAct) +
                    " rolls " + std::to_string(state->showRolls));
    // The registry's order is not the game's: a load enters things anew.
    std::vector<std::string> things;
    for (cRenderedThing* t = world->GetActorList().GetFirst(); t != nullptr; t = t->next) {
        if (t->thingType == THING_TYPE_SCENERY || t->thingType == THING_TYPE_MISSILE ||
            t->thingType == THING_TYPE_CACHE) {
            continue;
        }
        things.push_back(ThingLine(*t));
    }
    // The things are sorted in a list of their own, which leaves the level and option lines at the
    // head. The order is that of text, not of numbers: "thing 10" comes before "thing 2".
    std::sort(things.begin(), things.end());
    lines.insert(lines.end(), things.begin(), things.end());
    const CParty& party = game.GetGameMaster()->GetParty();
    std::string partyLine = "party";
    // Members are listed by their index in the party, so a changed marching order shows as a
    // difference.
    for (int k = 0; k < party.GetMemberCount(); ++k) partyLine += " " + std::to_string(party.GetMember(k));
    lines.push_back(partyLine);
    const cGroup& group = world->GetGroup();
    std::string groupLine = "group led by " + std::to_string(group.GetLeaderId()) + ", followers";
    for (const sGroupFollower& follower : group.GetFollowers()) {
        groupLine += " " + std::to_string(follower.id) + " at " + Place(follower.offset);
    }
    lines.push_back(groupLine);
    AddFlags(*state, lines);
    AddStory(lines);
    if (CMarkerManager* markers = world->GetMarkerManager()) {
        for (const std::string& line : FiredMarkerLines(*markers)) lines.push_back(line);
    }
    if (state->automap != nullptr) AddMaps(*state->automap, lines);
    return lines;
}

std::string SceneryLine(const cRenderedThing& thing) {
    Vector3 at;
    thing.GetPosition(at);
    char line[120];
    // Positions are rounded to whole units and the height is left out, so unlike in ThingLine a
    // tiny shift usually does not show. snprintf cuts a line that would not fit.
    std::snprintf(line, sizeof line, "%s of figure %d at %.0f %.0f", thing.GetKindName(),
                  static_cast<int>(thing.figureTypeId), static_cast<double>(at.x), static_cast<double>(at.y));
    return line;
}

std::vector<std::string> SceneryLines(CWorld& world) {
    std::vector<std::string> lines;
    for (cRenderedThing* t = world.GetActorList().GetFirst(); t != nullptr; t = t->next) {
        if (t->thingType == THING_TYPE_SCENERY) lines.push_back(SceneryLine(*t));
    }
    // Sorting removes nothing: two things with the same kind, figure and rounded place stay two
    // equal lines, so the count is compared as well.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> FiredMarkerLines(CMarkerManager& markers) {
    std::vector<std::string> lines;
    const CMarkerPartitionManager* nodes = markers.GetPartitionManager();
    for (uint32_t p = 0; p < markers.GetPartitionTotal(); ++p) {
        const sMarkerPartitionInfo* entry = markers.GetPartitionEntry(p);
        if (entry == nullptr || entry->states == nullptr) continue;
        const CMarkerPartitionManagerNode* node = nodes != nullptr ? nodes->Lookup(entry->nodeKey) : nullptr;
        // A node found by the key counts only if it names this entry as its owner; otherwise its
        // records may belong to another partition and must not be read for this one.
        const bool bound = node != nullptr && node->owner == entry;
        std::string line;
        for (uint32_t i = 0; i < entry->markerCount; ++i) {
            if (entry->states[i] == 0) continue;
            // The index is checked against the node's own count before a record is addressed.
            // Without a bound node or a record, a marker with a state set is listed unfiltered.
            if (bound && i < node->markerCount) {
                // The records lie packed one after another as bytes; size_t makes the offset a
                // product of full width.
                const uint8_t* record = node->markers + size_t{i} * marker_map_layout::MARKER_RECORD_SIZE;
                if (MarkerRemakesWhatItMade(record) || MarkerTriggerMode(record) != 0 ||
                    !KeepEncounterMarkerState(markers, record, MakeMarkerKey(p, i))) {
                    continue;
                }
            }
            line += " " + std::to_string(i);
        }
        // A partition whose set markers were all filtered out gives no line. With states 1, 0, 1
        // and no bound node, partition 3 gives "partition 3, markers 0 2".
        if (!line.empty()) lines.push_back("partition " + std::to_string(p) + ", markers" + line);
    }
    return lines;
}

std::string FirstDifference(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    // The form with both ends stops at the end of the shorter list, so lists of unequal length are
    // fine.
    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    if (differ.first == before.end() && differ.second == after.end()) return "";
    constexpr long SHOWN = 4;
    std::string text = "from line " + std::to_string(differ.first - before.begin()) + " on,\nbefore:\n";
    for (auto line = differ.first; line != before.end() && line - differ.first < SHOWN; ++line) text += "  " + *line + "\n";
    text += "after:\n";
    for (auto line = differ.second; line != after.end() && line - differ.second < SHOWN; ++line) text += "  " + *line + "\n";
    return text;
}

}  // namespace testsupport

/*
 * Composes a random level from tiles: each inner cell of the dungeon's grid is filled from the
 * files of its tile, moved to the cell's place and given ids of its own. Compose walks the cells
 * row by row. For each cell, PassMarkers sends markers straight to the output or into the tile's
 * lists, and the later steps choose from those lists. Cells share the output vectors, the strings,
 * the serial counters and the kinds of encounter already placed. JoinCells then links path nodes
 * across cell borders, and WriteFiles writes the result. Draws come from the process-wide
 * generator and the dungeon's stream, so their order is part of the level.
 */
#include "world/detail/RandomLevelComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DebugLog.h"
#include "platform/rand/Random.h"
#include "world/CRandomDungeon.h"
#include "world/DungeonTileTable.h"
#include "world/MakeLCMFile.h"
#include "world/MakeLMMFile.h"
#include "world/RandomTileLayout.h"
#include "world/detail/BuilderOutputFile.h"
#include "world/detail/RandomItemRules.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/sRandomDungeonState.h"

namespace layout = marker_map_layout;

namespace {

using namespace random_tile_layout;

// Encounter markers lose the kind of condition slot 2 and the byte after
// their spawn chance.
constexpr size_t SLOT_2_KIND = layout::MARKER_CONDITIONS + layout::CONDITION_SIZE;
constexpr size_t ENCOUNTER_MARKER_BYTE = layout::ENCOUNTER_CHANCE + 1;
constexpr size_t START_NUMBER_LENGTH = 4;
// The start text of a transporter runs up to its model base field, so the length follows from the
// two offsets.
constexpr size_t TRANSPORTER_START_LENGTH = layout::TRANSPORTER_MODEL_BASE - layout::TRANSPORTER_START;

// Markers store a model number 80 below the figure numbers listed here: a lamp, figure 114, is
// stored as 34. Add this base before comparing with a FIGURE constant.
constexpr int32_t MODEL_FIGURE_BASE = 80;
constexpr int32_t FIGURE_LAMP = 114;
constexpr int32_t FIGURE_TORCH = 153;
constexpr int32_t FIGURE_WALL_LAMP = 154;
constexpr int32_t FIGURE_FLAME_LARGE = 162;
constexpr int32_t FIGURE_FLAME_SMALL = 163;
constexpr int32_t FIGURE_BOOKCASE = 88;
constexpr int32_t FIGURE_OBELISK = 116;
constexpr int32_t FIGURE_SCREEN_LARGE = 159;
constexpr int32_t FIGURE_SCREEN_SMALL = 160;
// The three markers that follow a lamp in the tile's file belong to it, whatever their types are.
constexpr int LAMP_ATTACHMENTS = 3;
constexpr uint32_t ENCOUNTER_MARKER_RADIUS = 1080;
// Marks a free link slot. It must be tested before a cell key is added, because the sum would no
// longer compare equal to it.
constexpr uint32_t NO_LINK = 0xFFFFFFFFu;
constexpr uint32_t NO_ENCOUNTER = 0xFFFFFFFFu;
// Replaces the -1 in both enter coordinates once a start has been placed, so that later cells fail
// the test for an unset enter cell and add no second start of that sort.
constexpr int32_t ENTER_CELL_TAKEN = 20;
constexpr uint8_t LIGHTING_MODE = 3;

// Positions in CellState::edges. They equal a path node's edge number less one, which is how
// FinishPathNodes files a node and JoinCells finds it again.
constexpr size_t EDGE_TOP_INDEX = 0;
constexpr size_t EDGE_RIGHT_INDEX = 1;
constexpr size_t EDGE_BOTTOM_INDEX = 2;
constexpr size_t EDGE_LEFT_INDEX = 3;

int32_t ThingFigure(const sMarkerRecord& marker) {
    return static_cast<int32_t>(marker.U32(layout::THING_MODEL_NUMBER)) + MODEL_FIGURE_BASE;
}

bool IsLamp(const sMarkerRecord& marker) {
    if (marker.GetType() != MARKER_TYPE_THING) return false;
    const int32_t figure = ThingFigure(marker);
    return figure == FIGURE_LAMP || figure == FIGURE_TORCH || figure == FIGURE_WALL_LAMP;
}

// Tells which of the markers claimed by a lamp may go out with it: sounds, lights and the two
// flame figures. A claimed marker of another sort is dropped even when the lamp stands.
bool IsLampAttachment(const sMarkerRecord& marker) {
    const uint8_t type = marker.GetType();
    if (type == MARKER_TYPE_SOUND || type == MARKER_TYPE_LIGHT) return true;
    if (type != MARKER_TYPE_THING) return false;
    const int32_t figure = ThingFigure(marker);
    return figure == FIGURE_FLAME_LARGE || figure == FIGURE_FLAME_SMALL;
}

// The longest 32-bit number, -2147483648, takes 11 characters and a terminator, so 16 are enough.
void SetNumberText(sMarkerRecord& marker, size_t offset, size_t length, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    marker.SetText(offset, length, text);
}

// Returns -1 when the node is full. Links are filled from the front, and FinishPathNodes relies on
// this when it stops at the first free slot.
int FreeLinkSlot(const sMarkerRecord& node) {
    for (int i = 0; i < layout::NODE_LINK_COUNT; ++i) {
        if (node.GetNodeLink(i) == NO_LINK) return i;
    }
    return -1;
}

// A full node stays unchanged and the caller is not told. A caller that needs the link in both
// directions has to test both nodes first, as JoinCells does.
void AddLink(sMarkerRecord& node, uint32_t id) {
    const int slot = FreeLinkSlot(node);
    if (slot >= 0) node.SetU32(layout::NODE_LINKS + 4 * static_cast<size_t>(slot), id);
}

// The result points into the vector, so it is good only while the vector is not resized. Null
// means that no node has the id.
sMarkerRecord* FindNode(std::vector<sMarkerRecord>& nodes, uint32_t id) {
    for (sMarkerRecord& node : nodes) {
        if (node.GetNodeId() == id) return &node;
    }
    return nullptr;
}

// Keeps the first values up to the limit, in file order, and silently drops the rest.
template <typename T>
void Collect(std::vector<T>& list, const T& value, size_t limit) {
    if (list.size() < limit) list.push_back(value);
}

}  // namespace

RandomLevelComposer::RandomLevelComposer(CRandomDungeon& dungeon, const Links& links)
    : dungeon_(dungeon), links_(links) {}

// Cells are stored row after row: with a width of 20, column 3 of row 2 is entry 43. There is no
// range check, so callers must pass a cell of the grid.
RandomLevelComposer::CellState& RandomLevelComposer::Cell(int32_t column, int32_t row) {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(dungeon_.GetWidth()) + static_cast<size_t>(column)];
}

const RandomLevelComposer::CellState& RandomLevelComposer::Cell(int32_t column, int32_t row) const {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(dungeon_.GetWidth()) + static_cast<size_t>(column)];
}

// A position outside the grid counts as holding none of the kinds, so callers may ask about
// neighbours without checking the border. A cell not composed yet still has its initial kinds.
bool RandomLevelComposer::CellKindIs(int32_t column, int32_t row, std::initializer_list<int32_t> kinds) const {
    if (column < 0 || row < 0 || column >= dungeon_.GetWidth() || row >= dungeon_.GetHeight()) return false;
    for (int32_t placed : Cell(column, row).encounterKinds) {
        if (std::find(kinds.begin(), kinds.end(), placed) != kinds.end()) return true;
    }
    return false;
}

// Without a current site this is false. While it holds, PassMarkers leaves out encounter and
// treasure markers, and PlaceEncounterAreas emits areas without needing a placed encounter.
bool RandomLevelComposer::CampaignConditionHolds() const {
    const sRandomDungeonSite* site = spRandomWorld ? spRandomWorld->CurrentSite() : nullptr;
    if (site == nullptr) return false;
    return site->guardianEncounter == -1 || site->currentLevel < site->deepestLevel;
}

// Appends a copy, so later changes to the caller's marker do not reach the level. Markers are not
// reordered or removed while cells are composed, which keeps the indices held in EdgeNode valid.
// At the limit the marker is dropped and the warning is logged once per composition.
void RandomLevelComposer::Emit(const sMarkerRecord& marker) {
    if (markers_.size() >= MAX_LEVEL_MARKERS) {
        if (!markersFull_) DebugLog("RandomLevelComposer::Emit : (WARNING) : the level holds 30000 markers\n");
        markersFull_ = true;
        return;
    }
    markers_.push_back(marker);
}

// Starts from empty output and fresh counters. When a tile cannot be read it clears the output
// again and returns false, so a failed run leaves no half-built level behind.
bool RandomLevelComposer::Compose() {
    markers_.clear();
    encounters_.clear();
    strings_.Clear();
    cells_.assign(static_cast<size_t>(dungeon_.GetWidth()) * static_cast<size_t>(dungeon_.GetHeight()), CellState{});
    encounterNames_ = 0;
    itemNumber_ = 0;
    wallSerial_ = 0;
    markersFull_ = false;
    // Seeding comes before the first draw. From here on, adding, removing or moving a single
    // Random() call changes what all later draws decide, even for the same layout seed.
    platform::SeedRandom(dungeon_.GetLayoutSeed());
    // The outermost rows and columns are not composed: a width of 20 gives columns 1 to 18. Every
    // composed cell therefore has a neighbour on each side, which JoinCells needs when it looks
    // one cell left and up.
    for (int32_t row = 1; row <= dungeon_.GetHeight() - 2; ++row) {
        for (int32_t column = 1; column <= dungeon_.GetWidth() - 2; ++column) {
            if (!ComposeCell(column, row)) {
                markers_.clear();
                encounters_.clear();
                strings_.Clear();
                return false;
            }
        }
    }
    // Joining needs the nodes of both cells in markers_, so it waits until the last cell is done.
    JoinCells();
    return true;
}

// The order of steps matters. PassMarkers fills the lists that the other steps use, and the
// encounters must be placed before the areas, which refer to the placement by number.
bool RandomLevelComposer::ComposeCell(int32_t column, int32_t row) {
    column_ = column;
    row_ = row;
    // Rows count downwards while y grows upwards, so the row is flipped: with a height of 20, row
    // 1 lies 18 tile depths up and row 18 lies one.
    offset_ = Vector3(static_cast<float>(column) * RANDOM_TILE_WIDTH,
                      static_cast<float>(dungeon_.GetHeight() - 1 - row) * RANDOM_TILE_DEPTH, 0.0f);
    // Makes ids unique over the level when it is added to a tile's own ids. Column 2, row 3 gives
    // (512 + 3) * 65536 + 1023 = 33752063, so node 5 of that tile becomes 33752068. Ids of two
    // cells stay apart while rows are below 256 and a tile's own ids are at most 64512.
    cellKey_ = (static_cast<uint32_t>(column) * 256u + static_cast<uint32_t>(row)) * 65536u + 1023u;

    Tile tile;
    tile.number = dungeon_.GetTile(column, row);
    if (!ReadTile(tile)) return false;
    PassMarkers(tile);
    FinishPathNodes(tile);
    PlaceStartsAndTransporters(tile);
    PlaceDoorList(tile.doorListA, false);
    PlaceDoorList(tile.doorListB, true);
    PlaceEncounterAreas(tile, PlaceEncounters(tile));
    return true;
}

// Returns false for a tile number missing from the table or for files that do not load; Compose
// gives up the whole level in both cases.
bool RandomLevelComposer::ReadTile(Tile& tile) {
    const sDungeonTileRecord* record = dungeon_.GetTileTable()->GetTile(tile.number);
    if (record == nullptr) {
        DebugLog("RandomLevelComposer::ReadTile : (ERROR) : tile %d is not in the tile table\n", tile.number);
        return false;
    }
    if (!tile.files.Load(record->name)) return false;
    // Each tile overwrites the camera, so WriteFiles uses that of the last tile read.
    camera_ = tile.files.camera;
    for (sEncounterRecord& encounter : tile.files.encounters) ThinEncounter(tile, encounter);
    return true;
}

// Cuts an encounter down to a random number of its members. The new name is a serial number that
// runs on through the level, and the minimum and maximum are read before they are set to zero. If
// either was zero, all members stay.
void RandomLevelComposer::ThinEncounter(const Tile& tile, sEncounterRecord& encounter) {
    encounter.SetName(std::to_string(encounterNames_++));
    const uint32_t count = encounter.GetMemberCount();
    uint32_t lowest = encounter.GetMinimumMembers();
    uint32_t highest = encounter.GetMaximumMembers();
    encounter.SetU8(layout::ENCOUNTER_MINIMUM, 0);
    encounter.SetU8(layout::ENCOUNTER_MAXIMUM, 0);
    encounter.SetU8(layout::ENCOUNTER_FLAGS, 1);
    if (lowest == 0 || highest == 0) return;
    highest = std::min(highest, count);
    lowest = std::min(lowest, highest);
    // With 6 members, a minimum of 2 and a maximum of 8, the maximum is first cut to 6. Below
    // difficulty 12 an ordinary tile then keeps exactly 2; otherwise Next() mod 5 + 2 keeps 2 to
    // 6. The stream is advanced even when there is just one possible result.
    if (dungeon_.GetDifficulty() < 12 && tile.number != CRandomDungeon::TILE_SPECIAL) highest = lowest;
    const uint32_t keep = static_cast<uint32_t>(dungeon_.Next()) % (highest - lowest + 1) + lowest;
    if (keep == count) return;

    // Members are drawn in turn until keep different ones are chosen, and
    // stand in the order drawn.
    const sEncounterRecord members = encounter;
    std::array<bool, layout::MAX_MEMBERS> chosen{};
    for (uint32_t slot = 0; slot < keep; ++slot) {
        uint32_t pick = count;
        for (int draw = 0; draw < CRandomStream::VALUE_COUNT && pick == count; ++draw) {
            const uint32_t candidate = static_cast<uint32_t>(dungeon_.Next()) % count;
            if (!chosen[candidate]) pick = candidate;
        }
        // The stream repeats after 1,024 values: a member it never reaches
        // is replaced by the first one left.
        if (pick == count) {
            pick = static_cast<uint32_t>(std::find(chosen.begin(), chosen.end(), false) - chosen.begin());
        }
        chosen[pick] = true;
        // Reads from the untouched copy, because a slot already overwritten may still be drawn as
        // a source. If members 4 and 0 are drawn, slot 0 receives member 4 and slot 1 still needs
        // the old member 0.
        std::copy_n(members.bytes + sEncounterRecord::MemberOffset(pick), layout::MEMBER_SIZE,
                    encounter.bytes + sEncounterRecord::MemberOffset(slot));
        encounter.SetI32(sEncounterRecord::MemberOffset(slot) + layout::MEMBER_MARK, 0);
    }
    // Clears everything from the first unused member slot to the end of the record, so no bytes of
    // dropped members remain.
    std::fill(encounter.bytes + sEncounterRecord::MemberOffset(keep), std::end(encounter.bytes), uint8_t{0});
    encounter.SetMemberCount(keep);
}

// The first marker tested in a group decides for the whole group with its own chance; later ones
// follow without a draw. An entry is 0 while undecided, 1 after a pass and -1 after a failure.
// Group 0 is not remembered, so its markers each draw for themselves. A chance of 30 passes for
// draws 0 to 29, a chance of 0 never passes and 100 or more always does.
bool RandomLevelComposer::GroupTest(Tile& tile, const sMarkerRecord& marker) {
    const uint8_t group = marker.U8(GROUP);
    if (tile.groups[group] < 0) return false;
    if (tile.groups[group] > 0) return true;
    const bool passes = platform::Random() % 100 < marker.U8(ROLE);
    if (group != 0) tile.groups[group] = passes ? 1 : -1;
    return passes;
}

void RandomLevelComposer::PassMarkers(Tile& tile) {
    // Drawn before the markers are read and whether or not the tile has doors, so that all doors
    // of one list can share a model.
    for (int32_t& model : tile.sharedDoorModels) model = random_item_rules::DrawDoorModel();
    const bool campaignCondition = CampaignConditionHolds();
    int claimed = 0;
    bool lampEmitted = false;
    for (sMarkerRecord& marker : tile.files.markers) {
        Vector3 position = marker.GetPosition();
        position.x += offset_.x;
        position.y += offset_.y;
        marker.SetPosition(position);
        // Claimed markers are used up here without reaching the switch. They go with their lamp:
        // if the lamp failed its test, its attachments are dropped too.
        if (claimed > 0) {
            --claimed;
            if (lampEmitted && IsLampAttachment(marker)) Emit(marker);
            continue;
        }
        switch (marker.GetType()) {
            case MARKER_TYPE_ACTOR_START: {
                const uint8_t tag = marker.U8(ROLE);
                const bool atEnter = column_ == links_.enterColumn && row_ == links_.enterRow;
                const bool atExit = column_ == links_.exitColumn && row_ == links_.exitRow;
                // With no enter cell set, a start of any tag will do. Otherwise a start is kept
                // only in the linked cell and with the matching tag.
                if (links_.enterColumn == -1 && links_.enterRow == -1) {
                    Collect(tile.enterStarts, marker, MAX_START_POINTS);
                } else if (atEnter && tag == TAG_ENTER) {
                    Collect(tile.enterStarts, marker, MAX_START_POINTS);
                } else if (atExit && tag == TAG_EXIT) {
                    Collect(tile.exitStarts, marker, MAX_START_POINTS);
                }
                break;
            }
            case MARKER_TYPE_THING: {
                const bool lamp = IsLamp(marker);
                const bool emitted = PassThing(tile, marker);
                if (lamp) {
                    claimed = LAMP_ATTACHMENTS;
                    lampEmitted = emitted;
                }
                break;
            }
            case MARKER_TYPE_ITEM:
                PassItem(tile, marker);
                break;
            case MARKER_TYPE_PATH_NODE:
                Collect(tile.pathNodes, marker, MAX_PATH_NODES);
                break;
            case MARKER_TYPE_ENCOUNTER:
                if (!campaignCondition) PassEncounterMarker(tile, marker);
                break;
            case MARKER_TYPE_TREASURE:
                // One treasure marker in 20 stays. The test order matters: while the campaign
                // condition holds, no number is drawn.
                if (!campaignCondition && platform::Random() % 20 == 0) {
                    marker.SetU16(layout::TREASURE_ID,
                                  CRandomDungeon::PickTreasure(dungeon_, dungeon_.GetDifficulty()));
                    Emit(marker);
                }
                break;
            case MARKER_TYPE_ENCOUNTER_AREA:
                Collect(tile.areaMarkers, marker, MAX_AREA_MARKERS);
                break;
            default:
                Emit(marker);
                break;
        }
    }
}

// Returns whether the thing was emitted, which PassMarkers needs for a lamp's attachments. Screens
// are refused before GroupTest, so they neither draw nor decide their group.
bool RandomLevelComposer::PassThing(Tile& tile, sMarkerRecord& marker) {
    marker.SetU8(layout::THING_LIGHTING_MODE, LIGHTING_MODE);
    const uint32_t model = marker.U32(layout::THING_MODEL_NUMBER);
    // Screens stand only as items.
    if (model + MODEL_FIGURE_BASE == FIGURE_SCREEN_LARGE || model + MODEL_FIGURE_BASE == FIGURE_SCREEN_SMALL) {
        return false;
    }
    if (!GroupTest(tile, marker)) return false;
    // Drawn for every thing that passes, although only two figures use it, so the number of draws
    // does not depend on the model.
    const int32_t r = platform::Random() % 100;
    const int32_t figure = ThingFigure(marker);
    // Draws 0 to 24 give tag 9, 25 to 49 give 10 and 50 to 74 give 11; from 75 the bookcase keeps
    // its own tag. The obelisk below works the same way with limits 15, 25 and 50, so a draw of 20
    // gives 38.
    if (figure == FIGURE_BOOKCASE && r < 75) marker.SetU32(layout::THING_TAG, r < 25 ? 9u : r < 50 ? 10u : 11u);
    if (figure == FIGURE_OBELISK && r < 50) marker.SetU32(layout::THING_TAG, r < 15 ? 37u : r < 25 ? 38u : 39u);
    Emit(marker);
    return true;
}

// Moves the item's name from the tile's lines to the level's strings and gives it a serial tag
// before its kind is looked at. Items dropped further down have therefore also entered their text
// and used up a number.
void RandomLevelComposer::PassItem(Tile& tile, sMarkerRecord& marker) {
    const uint16_t line = marker.U16(layout::ITEM_NAME_LINE);
    const std::vector<std::string>& lines = tile.files.lines;
    marker.SetU16(layout::ITEM_NAME_LINE, line < lines.size() ? strings_.Enter(lines[line]) : RandomLevelStrings::NO_TEXT);
    char tag[16];
    // The number is padded with spaces to five places, so item 7 becomes "1ZZ" followed by four
    // spaces and 7.
    std::snprintf(tag, sizeof tag, "1ZZ%5d", static_cast<int>(itemNumber_++));
    marker.SetText(layout::ITEM_TAG, layout::NAME_LENGTH, tag);
    marker.SetU8(layout::ITEM_LIGHTING_MODE, LIGHTING_MODE);

    switch (marker.GetItemKind()) {
        case MARKER_ITEM_DOOR:
            PassDoor(tile, marker);
            break;
        case MARKER_ITEM_OBSTRUCTION: {
            const int32_t figure = static_cast<int32_t>(marker.U32(layout::ITEM_MODEL_NUMBER)) + MODEL_FIGURE_BASE;
            if (figure != FIGURE_SCREEN_LARGE && figure != FIGURE_SCREEN_SMALL) break;
            if (GroupTest(tile, marker)) {
                marker.SetU16(layout::ITEM_HIT_POINTS, 1);
                marker.SetU32(layout::DOOR_NODES, marker.GetDoorNode(0) + cellKey_);
                marker.SetU32(layout::DOOR_NODES + 4, marker.GetDoorNode(1) + cellKey_);
                Emit(marker);
            } else {
                // The node ids are kept without the cell key, because FinishPathNodes looks them
                // up before the nodes get theirs.
                Collect(tile.droppedScreens, DroppedScreen{{marker.GetDoorNode(0), marker.GetDoorNode(1)}},
                        MAX_DROPPED_SCREENS);
                const uint8_t group = marker.U8(GROUP);
                if (group != 0) tile.groups[group] = -1;
            }
            break;
        }
        case MARKER_ITEM_PLAIN:
            if (GroupTest(tile, marker)) {
                random_item_rules::ApplyPlainItemRules(marker, strings_, dungeon_);
                marker.SetU16(layout::ITEM_HIT_POINTS, 3);
                Emit(marker);
            }
            break;
        case MARKER_ITEM_CONTAINER:
            // Nine containers in ten turn into plain items. They do not pass through
            // ApplyPlainItemRules, and those of model 33 are dropped.
            if (platform::Random() % 10 != 0) {
                marker.SetU8(layout::ITEM_KIND, MARKER_ITEM_PLAIN);
                if (marker.U32(layout::ITEM_MODEL_NUMBER) == random_item_rules::CONTAINER_PLAIN_MODEL) break;
            } else {
                random_item_rules::MakeContainer(marker, strings_, dungeon_);
            }
            marker.SetU16(layout::ITEM_HIT_POINTS, 3);
            Emit(marker);
            break;
        case MARKER_ITEM_EFFECT_GENERATOR:
            if (random_item_rules::MakeEffectGenerator(marker, strings_, dungeon_.GetDifficulty())) Emit(marker);
            break;
        // Transporters wait in a list until a start has been chosen, since the two are paired by
        // their position in their lists.
        case MARKER_ITEM_TRANSPORTER: {
            const uint8_t tag = marker.U8(ROLE);
            if (column_ == links_.enterColumn && row_ == links_.enterRow && tag == TAG_ENTER) {
                Collect(tile.upTransporters, marker, MAX_TRANSPORTERS);
            } else if ((column_ == links_.exitColumn && row_ == links_.exitRow && tag == TAG_EXIT) ||
                       (tile.number == CRandomDungeon::TILE_SPECIAL && tag == TAG_SPECIAL)) {
                Collect(tile.downTransporters, marker, MAX_TRANSPORTERS);
            }
            break;
        }
        default:
            DebugLog("RANDOM DUNGEON: unknown generic item type; not copying to level...\n");
            break;
    }
}

// The door's two nodes get the same cell key as the path nodes, so they still match after
// FinishPathNodes. Doors of the two lists are held back for PlaceDoorList and return before Emit;
// a door with an unknown role is dropped.
void RandomLevelComposer::PassDoor(Tile& tile, sMarkerRecord& marker) {
    marker.SetU8(layout::MARKER_TRIGGER_MODE, 1);
    marker.SetU32(layout::DOOR_NODES, marker.GetDoorNode(0) + cellKey_);
    marker.SetU32(layout::DOOR_NODES + 4, marker.GetDoorNode(1) + cellKey_);
    marker.SetU8(layout::DOOR_CLOSED, 0);
    switch (marker.U8(ROLE)) {
        case DOOR_WALL:
            // The serial is raised first, so the first wall of a level is number 1, and numbering
            // runs on through all cells.
            random_item_rules::MakeWall(marker, ++wallSerial_);
            break;
        case DOOR_RANDOM:
            marker.SetU32(layout::ITEM_MODEL_NUMBER, static_cast<uint32_t>(random_item_rules::DrawDoorModel()));
            break;
        case DOOR_WALL_OR_RANDOM:
            if (platform::Random() % 2 == 0) {
                random_item_rules::MakeWall(marker, ++wallSerial_);
            } else {
                marker.SetU32(layout::ITEM_MODEL_NUMBER, static_cast<uint32_t>(random_item_rules::DrawDoorModel()));
            }
            break;
        case DOOR_LIST_A:
            marker.SetU32(layout::ITEM_MODEL_NUMBER, static_cast<uint32_t>(tile.sharedDoorModels[0]));
            Collect(tile.doorListA, marker, MAX_LISTED_DOORS);
            return;
        case DOOR_SHARED:
            marker.SetU32(layout::ITEM_MODEL_NUMBER, static_cast<uint32_t>(tile.sharedDoorModels[1]));
            break;
        case DOOR_LIST_B:
            marker.SetU32(layout::ITEM_MODEL_NUMBER, static_cast<uint32_t>(tile.sharedDoorModels[2]));
            Collect(tile.doorListB, marker, MAX_LISTED_DOORS);
            return;
        default:
            return;
    }
    Emit(marker);
}

// Decides by the marker's kind and by the kinds already placed nearby whether it may be chosen at
// all. Only the left cell and the row above are asked, because the cells to the right and below
// are not composed yet. A marker of kind 2, for example, is refused when the left cell holds kind
// 3 or 4.
void RandomLevelComposer::PassEncounterMarker(Tile& tile, sMarkerRecord& marker) {
    marker.SetU8(SLOT_2_KIND, 0);
    marker.SetU8(ENCOUNTER_MARKER_BYTE, 0);
    const int32_t c = column_;
    const int32_t r = row_;
    bool collect;
    switch (marker.U8(ROLE)) {
        case 1:
        case 4:
            collect = true;
            break;
        case 2:
            collect = !CellKindIs(c - 1, r, {3, 4}) && !CellKindIs(c, r - 1, {4, 5}) && !CellKindIs(c - 1, r - 1, {4});
            break;
        case 3:
            collect = !CellKindIs(c, r - 1, {4, 5}) && !CellKindIs(c + 1, r - 1, {5});
            break;
        case 5:
            collect = !CellKindIs(c - 1, r, {3, 4});
            break;
        default:
            collect = false;
            break;
    }
    if (!collect) return;
    marker.SetU32(layout::MARKER_RADIUS, ENCOUNTER_MARKER_RADIUS);
    Collect(tile.encounterMarkers, marker, MAX_ENCOUNTER_MARKERS);
}

// Turns the tile's node ids into level ids. Dropped screens come first, while ids are still the
// tile's own: with the screen gone, the nodes on its two sides are linked directly. A pair with a
// missing node is skipped.
void RandomLevelComposer::FinishPathNodes(Tile& tile) {
    for (const DroppedScreen& screen : tile.droppedScreens) {
        sMarkerRecord* first = FindNode(tile.pathNodes, screen.nodes[0]);
        sMarkerRecord* second = FindNode(tile.pathNodes, screen.nodes[1]);
        if (first == nullptr || second == nullptr) continue;
        AddLink(*first, screen.nodes[1]);
        AddLink(*second, screen.nodes[0]);
    }
    CellState& cell = Cell(column_, row_);
    for (sMarkerRecord& node : tile.pathNodes) {
        node.SetU32(layout::NODE_ID, node.GetNodeId() + cellKey_);
        for (int i = 0; i < layout::NODE_LINK_COUNT && node.GetNodeLink(i) != NO_LINK; ++i) {
            node.SetU32(layout::NODE_LINKS + 4 * static_cast<size_t>(i), node.GetNodeLink(i) + cellKey_);
        }
        const uint8_t edge = node.U8(GROUP);
        // The edge entry stores the index that Emit is about to give the node, so it has to be
        // made before the call. If the level is full, Emit would drop the node and the index would
        // point at nothing, hence the check.
        if (edge >= EDGE_TOP && edge <= EDGE_LEFT && !markersFull_ && markers_.size() < MAX_LEVEL_MARKERS) {
            Collect(cell.edges[edge - 1u], EdgeNode{node.GetNodeId(), markers_.size()}, MAX_EDGE_NODES);
        }
        Emit(node);
    }
}

void RandomLevelComposer::PlaceStartsAndTransporters(Tile& tile) {
    if (links_.enterColumn == -1 && links_.enterRow == -1 && !tile.enterStarts.empty()) {
        sMarkerRecord start = tile.enterStarts[static_cast<size_t>(platform::Random()) % tile.enterStarts.size()];
        start.SetText(layout::START_NUMBER, START_NUMBER_LENGTH, "");
        Emit(start);
        links_.enterColumn = ENTER_CELL_TAKEN;
        links_.enterRow = ENTER_CELL_TAKEN;
    }
    struct Way {
        bool here;
        std::vector<sMarkerRecord>& starts;
        std::vector<sMarkerRecord>& transporters;
        const char* number;
        int32_t level;
        int32_t spawn;
    };
    // Built after the block above, so the comparison sees the enter cell as that block may have
    // changed it. The lists are references to the tile's own.
    const Way ways[] = {
        {column_ == links_.enterColumn && row_ == links_.enterRow, tile.enterStarts, tile.upTransporters, "0",
         links_.levelUp, links_.spawnUp},
        {column_ == links_.exitColumn && row_ == links_.exitRow, tile.exitStarts, tile.downTransporters, "1",
         links_.levelDown, links_.spawnDown},
    };
    for (const Way& way : ways) {
        if (!way.here || way.starts.empty()) continue;
        const size_t chosen = static_cast<size_t>(platform::Random()) % way.starts.size();
        sMarkerRecord start = way.starts[chosen];
        start.SetText(layout::START_NUMBER, START_NUMBER_LENGTH, way.number);
        Emit(start);
        if (way.transporters.empty()) continue;
        // The start and its transporter share an index where possible. With 4 starts and 2
        // transporters, start 1 gets transporter 1, while start 3 gets one by a further draw.
        const size_t index = chosen < way.transporters.size()
                                 ? chosen
                                 : static_cast<size_t>(platform::Random()) % way.transporters.size();
        sMarkerRecord transporter = way.transporters[index];
        transporter.SetU8(layout::TRANSPORTER_LEVEL, static_cast<uint8_t>(way.level));
        SetNumberText(transporter, layout::TRANSPORTER_START, TRANSPORTER_START_LENGTH, way.spawn);
        Emit(transporter);
    }
}

// One drawn door is sure to stay a door. Each other door stays when rand() mod (length - j) is 0
// and becomes a wall otherwise. With three doors and the first one drawn, the second stays in one
// case of two, and the third stays because a value mod 1 is 0.
void RandomLevelComposer::PlaceDoorList(std::vector<sMarkerRecord>& doors, bool freshModel) {
    if (doors.empty()) return;
    const size_t length = doors.size();
    const size_t open = static_cast<size_t>(platform::Random()) % length;
    if (freshModel) {
        doors[open].SetU32(layout::ITEM_MODEL_NUMBER, static_cast<uint32_t>(random_item_rules::DrawDoorModel()));
    }
    Emit(doors[open]);
    for (size_t j = 0; j < length; ++j) {
        if (j == open) continue;
        if (static_cast<size_t>(platform::Random()) % (length - j) != 0) {
            random_item_rules::MakeWall(doors[j], ++wallSerial_);
        }
        Emit(doors[j]);
    }
}

// Copies a tile encounter into the level with level positions. The marker refers to the tile's id,
// while the placed copy gets the encounter's index in encounters_. It returns false, with nothing
// emitted, when the id is unknown or the level has its full number of encounters.
bool RandomLevelComposer::PlaceEncounter(Tile& tile, size_t markerIndex, int kindSlot, bool clearMarks) {
    sMarkerRecord& marker = tile.encounterMarkers[markerIndex];
    const uint32_t id = marker.GetEncounterIndex();
    const auto found = std::find_if(tile.files.encounters.begin(), tile.files.encounters.end(),
                                    [id](const sEncounterRecord& encounter) { return encounter.GetId() == id; });
    if (found == tile.files.encounters.end() || encounters_.size() >= MAX_LEVEL_ENCOUNTERS) return false;
    sEncounterRecord encounter = *found;
    const uint32_t number = static_cast<uint32_t>(encounters_.size());
    sMarkerRecord placed = marker;
    placed.SetU32(layout::ENCOUNTER_INDEX, number);
    Emit(placed);
    // Records the kind for PassEncounterMarker, which asks for it when the cells to the right and
    // below are composed.
    Cell(column_, row_).encounterKinds[static_cast<size_t>(kindSlot)] = placed.U8(ROLE);
    const uint32_t count = std::min(encounter.GetMemberCount(), layout::MAX_MEMBERS);
    for (uint32_t m = 0; m < count; ++m) {
        Vector3 position = encounter.GetMemberPosition(m);
        position.x += offset_.x;
        position.y += offset_.y;
        encounter.SetMemberPosition(m, position);
        if (clearMarks) encounter.SetI32(sEncounterRecord::MemberOffset(m) + layout::MEMBER_MARK, 0);
    }
    CRandomDungeon::FillEncounter(dungeon_, encounter);
    encounters_.push_back(encounter);
    return true;
}

// Uses one stream value mod 9 to choose the mode: 0 places nothing, 1 to 5 place a single
// encounter and 6 to 8 try for a pair. A tile without collected markers returns before the draw.
// Only the first encounter of a pair is returned, so the areas are tied to that one.
RandomLevelComposer::Placement RandomLevelComposer::PlaceEncounters(Tile& tile) {
    const size_t count = tile.encounterMarkers.size();
    if (count == 0) return {};
    const int32_t mode = dungeon_.Next() % 9;
    // In an encounter marker the GROUP byte says how it may be picked, single or as one of a pair;
    // its kind, 1 to 5, is in the ROLE byte. GroupTest is not used for these markers.
    const auto roleOf = [&tile](size_t j) { return tile.encounterMarkers[j].U8(GROUP); };
    const auto idOf = [&tile](size_t j) { return tile.encounterMarkers[j].GetEncounterIndex(); };
    const auto firstWithRole = [&](uint8_t role) {
        for (size_t j = 0; j < count; ++j) {
            if (roleOf(j) == role) return static_cast<int32_t>(j);
        }
        return -1;
    };
    // Places the tile's encounter marker j; the placement names the tile
    // encounter's id and the level encounter's number.
    const auto place = [&](size_t j, int kindSlot, bool clearMarks) {
        const uint32_t id = idOf(j);
        if (!PlaceEncounter(tile, j, kindSlot, clearMarks)) return Placement{};
        return Placement{true, static_cast<int32_t>(id), static_cast<int32_t>(encounters_.size()) - 1};
    };

    // The special tile ignores the mode and draws among all its markers. The number is stored both
    // in the dungeon and, if there is one, in the current site.
    if (tile.number == CRandomDungeon::TILE_SPECIAL) {
        const Placement guardian = place(static_cast<size_t>(dungeon_.Next()) % count, 0, false);
        if (!guardian.placed) return guardian;
        dungeon_.SetGuardianEncounter(guardian.number);
        if (sRandomDungeonSite* site = spRandomWorld ? spRandomWorld->CurrentSite() : nullptr) {
            site->guardianEncounter = guardian.number;
        }
        return guardian;
    }
    if (mode == 0) return {};
    if (mode <= 5) {
        const int32_t single = firstWithRole(PICK_SINGLE);
        return place(single >= 0 ? static_cast<size_t>(single) : static_cast<size_t>(dungeon_.Next()) % count, 0, true);
    }

    size_t pairMarkers = 0;
    for (size_t j = 0; j < count; ++j) pairMarkers += roleOf(j) == PICK_PAIR ? 1 : 0;
    if (pairMarkers < 2) {
        const int32_t single = firstWithRole(PICK_SINGLE);
        return single >= 0 ? place(static_cast<size_t>(single), 0, false) : Placement{};
    }
    // The stream repeats after 1,024 values: no hit among them means none.
    int32_t found = -1;
    for (int draw = 0; draw < CRandomStream::VALUE_COUNT && found < 0; ++draw) {
        const size_t j = static_cast<size_t>(dungeon_.Next()) % count;
        if (roleOf(j) == PICK_PAIR && idOf(j) != NO_ENCOUNTER) found = static_cast<int32_t>(j);
    }
    if (found < 0) return {};
    const size_t first = static_cast<size_t>(found);
    const uint8_t firstKind = tile.encounterMarkers[first].U8(ROLE);
    const Placement placement = place(first, 0, false);
    if (!placement.placed) return placement;
    tile.encounterMarkers[first].SetU32(layout::ENCOUNTER_INDEX, NO_ENCOUNTER);
    // Kinds 2 and 4 go together, as do 3 and 5. Kind 1 has no partner, so the loop does not run
    // and the encounter stands alone.
    const uint8_t partnerKind = firstKind == 2 ? 4 : firstKind == 4 ? 2 : firstKind == 3 ? 5 : firstKind == 5 ? 3 : 0;
    for (size_t j = 0; j < count && partnerKind != 0; ++j) {
        if (roleOf(j) == PICK_PAIR && idOf(j) != NO_ENCOUNTER && tile.encounterMarkers[j].U8(ROLE) == partnerKind) {
            if (place(j, 1, false).placed) tile.encounterMarkers[j].SetU32(layout::ENCOUNTER_INDEX, NO_ENCOUNTER);
            break;
        }
    }
    return placement;
}

// While the campaign condition holds, the used entries of an area's list become -2. Otherwise the
// areas need a placed encounter, and without one none is emitted.
void RandomLevelComposer::PlaceEncounterAreas(Tile& tile, const Placement& placement) {
    const auto listSlot = [](int i) { return layout::AREA_FIRST_LIST + 4 * static_cast<size_t>(i); };
    if (CampaignConditionHolds()) {
        for (sMarkerRecord& area : tile.areaMarkers) {
            area.SetU32(layout::AREA_VALUE, static_cast<uint32_t>(dungeon_.Next() % 4));
            if (area.GetAreaEncounter(0, 0) != -1) {
                for (int i = 0; i < layout::AREA_LIST_LENGTH && area.GetAreaEncounter(0, i) != -1; ++i) {
                    area.SetI32(listSlot(i), -2);
                }
                Emit(area);
            }
            if (area.U8(layout::AREA_PRESENCE) == 0) Emit(area);
        }
        return;
    }
    if (!placement.placed) return;
    for (sMarkerRecord& area : tile.areaMarkers) {
        int end = 0;
        while (end < layout::AREA_LIST_LENGTH && area.GetAreaEncounter(0, end) != -1) ++end;
        for (int i = 0; i < end; ++i) {
            if (area.GetAreaEncounter(0, i) != placement.id) continue;
            area.SetU32(layout::AREA_VALUE, static_cast<uint32_t>(dungeon_.Next() % 4));
            // The list named the tile's encounters and must now name the level's. With id 4 placed
            // as number 12, the entries 7, 4, 9 become -1, 12, -1: the match keeps its position.
            for (int k = 0; k < end; ++k) area.SetI32(listSlot(k), k == i ? placement.number : -1);
            Emit(area);
            break;
        }
        if (area.U8(layout::AREA_PRESENCE) == 0) Emit(area);
    }
}

// Links path nodes that meet at a border between two cells. Each cell looks only left and up, so a
// border is handled once. Positions and ids are already those of the level, and the uncomposed
// outer cells have no edge nodes to offer.
void RandomLevelComposer::JoinCells() {
    const auto join = [this](const std::vector<EdgeNode>& these, const std::vector<EdgeNode>& those) {
        for (const EdgeNode& a : these) {
            for (const EdgeNode& b : those) {
                sMarkerRecord& first = markers_[a.marker];
                sMarkerRecord& second = markers_[b.marker];
                const Vector3 p = first.GetPosition();
                const Vector3 q = second.GetPosition();
                const float dx = p.x - q.x;
                const float dy = p.y - q.y;
                const float dz = p.z - q.z;
                // Written as a negated comparison so that a distance that is not a number is
                // skipped as well.
                if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < JOIN_DISTANCE)) continue;
                // Both nodes need a free slot before either is changed; otherwise the link would
                // lead in one direction only.
                if (FreeLinkSlot(first) < 0 || FreeLinkSlot(second) < 0) continue;
                AddLink(first, b.id);
                AddLink(second, a.id);
            }
        }
    };
    for (int32_t row = 1; row <= dungeon_.GetHeight() - 2; ++row) {
        for (int32_t column = 1; column <= dungeon_.GetWidth() - 2; ++column) {
            const CellState& cell = Cell(column, row);
            join(cell.edges[EDGE_LEFT_INDEX], Cell(column - 1, row).edges[EDGE_RIGHT_INDEX]);
            join(cell.edges[EDGE_TOP_INDEX], Cell(column, row - 1).edges[EDGE_BOTTOM_INDEX]);
        }
    }
}

// Writes the strings first and stops if that fails, so the marker file is not attempted without
// them. If the marker file fails afterwards, the strings have already been committed.
bool RandomLevelComposer::WriteFiles(const std::string& stringsPath, const std::string& markersPath) const {
    const std::string text = strings_.Serialize();
    BuilderOutputFile output;
    // The chain ends at the first failure, so Commit is reached only after the file was created
    // and the whole text written.
    if (!output.CreateGenerated(stringsPath.c_str()) || !output.Write(text.data(), text.size()) || !output.Commit()) {
        DebugLog("Could not open rand.str -- a write-protected copy probably exists.\n");
        return false;
    }
    SetMarkerPartitionSize(240.0f, 240.0f, 240.0f);
    return MakeLMMFile(markersPath.c_str(), markers_.data(), static_cast<uint32_t>(markers_.size()),
                       encounters_.data(), static_cast<uint32_t>(encounters_.size()), camera_.x, camera_.y,
                       camera_.z);
}

/*
 * Lays out a dungeon level as a small grid of tiles and turns it into level files, and also rolls
 * the campaign's sites and fills encounters. The constructor loads the tile table and lays out the
 * grid from the layout seed; Generate then writes the grid as text, reads it back to make the tile
 * files and hands over to the composer for the rest. Results depend on the order of random draws:
 * sites and layout use the platform generator, reseeded at the start of each, while encounters and
 * treasure draw from the stream passed in. The campaign state is one global object shared by these
 * parts.
 */
#include "world/CRandomDungeon.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "platform/fs/File.h"
#include "platform/rand/Random.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"
#include "world/DungeonTileTable.h"
#include "world/MakeLCMFile.h"
#include "world/MakeWMDFile.h"
#include "world/MonsterInfo.h"
#include "world/detail/BuilderOutputFile.h"
#include "world/detail/RandomLevelComposer.h"
#include "world/markers/sEncounterRecord.h"
#include "world/sRandomDungeonState.h"

namespace layout = marker_map_layout;

namespace {

constexpr const char* GRID_PATH = ".\\Data\\Rand\\randmap.txt";
constexpr const char* WMC_FOLDER = ".\\Data\\WMC\\";
constexpr size_t MAX_LEVEL_NAME_LENGTH = 127;
// The names the border tiles are written under, by tile number 33 to 37.
constexpr std::array<const char*, 5> BORDER_NAMES = {"dungbtm1", "dunglft1", "dungrgt1", "dungtop1", "dungblak"};

// The monster class an encounter template gives its leader, and the class
// every member has once filled.
constexpr uint16_t FILLED_CLASS = 30;
// A member is set to 0 hit points when its draw is a multiple of this number.
constexpr int32_t DEAD_ONE_IN = 50;

// Fixed treasures by difficulty band (entries 0-14, 15-29, 30-39, 40-47,
// 48-53).
constexpr std::array<uint16_t, 54> BAND_TREASURES = {
    8003,  8008,  8011,  8022,  8023,  8026,  8027,  8028,  8034,  9002,  29008, 8004,  8010,  8024,
    8029,  9004,  28000, 28001, 28005, 28008, 28009, 29007, 29021, 29022, 29023, 38000, 38007, 38024,
    39012, 9005,  9006,  9007,  9008,  28012, 38004, 38005, 38018, 38025, 38031, 39017, 29001, 29006,
    38026, 38033, 39002, 39008, 39011, 39013, 39006, 39014, 39005, 39003, 39004, 39007};
constexpr int32_t TREASURE_DIFFICULTY_CAP = 101;

// Items that never come as treasure in a network game: by icon row, and by
// item index.
constexpr std::array<int32_t, 13> NETWORK_EXCLUDED_ICONS = {39, 44, 62, 67, 70, 71, 72, 73, 74, 75, 76, 77, 78};
constexpr std::array<uint16_t, 25> NETWORK_EXCLUDED_ITEMS = {7,   35,  37,  109, 131, 132, 149, 154, 160,
                                                             204, 205, 209, 210, 650, 689, 702, 706, 742,
                                                             779, 780, 781, 782, 824, 865, 917};

// The treasure level of a difficulty: difficulty x 7 / 192 + 1, 1 to 7.
int32_t TreasureLevel(int32_t difficulty) {
    // Widened to 64 bits so that a large difficulty cannot overflow in the product. Difficulty 27
    // gives 189 / 192 = 0, so level 1; 28 gives 196 / 192 = 1, so level 2; 165 is the first to
    // reach 7. Negative difficulties are held at 1.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{difficulty} * 7 / 192 + 1, 1, 7));
}

// Tells whether a treasure entry may yield something. Outside a network game each used entry
// counts. In a network game an index that is negative as a signed 16-bit number counts without an
// item lookup, while one with no item record does not.
bool EntryCounts(const sTreasureEntry& entry, bool networkGame) {
    if (entry.itemIndex == TREASURE_NO_ENTRY) return false;
    if (!networkGame || static_cast<int16_t>(entry.itemIndex) < 0) return true;
    const sItemRecord* item = GetItemRecord(entry.itemIndex);
    if (item == nullptr) return false;
    // An item without a model passes here, before either exclusion list is looked at.
    if (item->modelIndex == -1) return true;
    if (std::find(NETWORK_EXCLUDED_ICONS.begin(), NETWORK_EXCLUDED_ICONS.end(), item->iconIndex) !=
        NETWORK_EXCLUDED_ICONS.end()) {
        return false;
    }
    return std::find(NETWORK_EXCLUDED_ITEMS.begin(), NETWORK_EXCLUDED_ITEMS.end(), entry.itemIndex) ==
           NETWORK_EXCLUDED_ITEMS.end();
}

// A treasure-table record of the class, chosen by r among the records of
// that class in groups 0, 2 and 3; 0 when there is none or none of its
// entries counts.
uint16_t TreasureOfClass(int32_t r, int32_t wantedClass) {
    constexpr int32_t GROUPS[] = {0, 2, 3};
    std::array<int32_t, 3> counts{};
    std::array<int32_t, 3> firsts{-1, -1, -1};
    for (int32_t i = 0; i < GetTreasureCount(); ++i) {
        const uint16_t label = GetTreasureRecord(i)->label;
        // A label holds the group in its ten-thousands and the class in its thousands: 23001 is
        // group 2, class 3.
        const int32_t group = label / 10000;
        const int32_t treasureClass = label / 1000 % 10;
        if (treasureClass != wantedClass) continue;
        for (size_t g = 0; g < counts.size(); ++g) {
            if (group != GROUPS[g]) continue;
            // Only the first index and the number of records are kept, so the records of one group
            // and class have to stand next to each other in the table for the pick below to land
            // on the right one.
            if (counts[g]++ == 0) firsts[g] = i;
        }
    }
    const int32_t total = counts[0] + counts[1] + counts[2];
    if (total == 0) return 0;
    // Treats the three groups as one run and walks it. With counts 4, 2 and 3 and r = 14, s starts
    // at 14 % 9 = 5; group 0 takes 4 off, leaving s = 1 in group 2, so its second record is
    // chosen.
    int32_t s = r % total;
    size_t g = 0;
    while (g < counts.size() - 1 && s >= counts[g]) s -= counts[g++];
    const sTreasureRecord* record = GetTreasureRecord(firsts[g] + s);
    if (record == nullptr) return 0;
    const bool networkGame = IsNetworkGame();
    // One entry that counts is enough to accept the record. If none does, no other record is tried
    // and the result is 0.
    for (const sTreasureEntry& entry : record->entries) {
        if (EntryCounts(entry, networkGame)) return record->label;
    }
    return 0;
}

// A level name becomes part of file paths: it must be a plain name.
bool IsPlainLevelName(const std::string& name) {
    // Refusing separators, the drive colon and the two dot names keeps the paths built from the
    // name inside their own folders.
    return !name.empty() && name.size() <= MAX_LEVEL_NAME_LENGTH && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

// Saturates when narrowing to 32 bits, so a difficulty near the limit stays there after an
// adjustment and does not wrap round.
int32_t ClampedSum(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Null while no campaign state exists. Generate and FillEncounter both check for that and use 0
// for the seed or the site.
std::unique_ptr<sRandomDungeonState> spRandomWorld;

CRandomDungeon::CRandomDungeon(int32_t width, int32_t height, int32_t difficulty, uint32_t layoutSeed,
                               uint32_t streamSeed, bool specialTile)
    : CRandomStream(difficulty, streamSeed),
      width_(width),
      height_(height),
      layoutSeed_(layoutSeed),
      streamSeed_(streamSeed),
      specialTile_(specialTile),
      tiles_(std::make_unique<DungeonTileTable>()) {
    // Has to come before LayOut, which picks tiles by the table's weights and fails when their
    // total is not positive.
    tiles_->LoadFile();
    laidOut_ = LayOut();
}

CRandomDungeon::~CRandomDungeon() = default;

// Rolls all sites from one seed. Each value depends on its place in the sequence of draws, so
// adding, removing or reordering a draw changes everything after it for the same seed.
bool CRandomDungeon::CreateCampaignState(uint32_t worldSeed) {
    FreeCampaignState();
    auto state = std::make_unique<sRandomDungeonState>();
    platform::SeedRandom(worldSeed);
    state->tag = sRandomDungeonState::TAG;
    state->worldSeed = static_cast<int32_t>(worldSeed);
    state->currentSite = -1;
    for (int k = 0; k < sRandomDungeonState::SITE_COUNT; ++k) {
        sRandomDungeonSite& site = state->sites[static_cast<size_t>(k)];
        site = sRandomDungeonSite{};
        site.siteIndex = k;
        site.currentLevel = -1;
        site.deepestLevel = 0;
        site.levelCount = platform::Random() % 3 + 2;
        // The result is dropped, but the draw still moves the generator on; without it the later
        // values of the same seed would differ. The same goes for the one before the height.
        platform::Random();
        site.width = 6;
        platform::Random();
        site.height = 6;

        sRandomDungeonLevel& first = site.levels[0];
        first.enterColumn = 1;
        // With a size of 6 this is a remainder by 4 plus 1, so rows 1 to 4: inside the border ring
        // of the grid.
        first.enterRow = platform::Random() % (site.height - 2) + 1;
        first.exitColumn = site.width - 2;
        first.exitRow = platform::Random() % (site.height - 2) + 1;
        first.layoutSeed = platform::Random();
        site.guardianEncounter = -2;

        for (int32_t i = 1; i < site.levelCount; ++i) {
            const sRandomDungeonLevel& above = site.levels[static_cast<size_t>(i - 1)];
            sRandomDungeonLevel& level = site.levels[static_cast<size_t>(i)];
            // A level is entered at the same cell where the level above is left, so the two line
            // up.
            level.enterColumn = above.exitColumn;
            level.enterRow = above.exitRow;
            if (i == site.levelCount - 1) {
                // The deepest level leads no further down: -2 lies outside the grid, and no exit
                // draws are made for it.
                level.exitColumn = -2;
                level.exitRow = -2;
            } else {
                level.exitColumn = platform::Random() % (site.width - 2) + 1;
                level.exitRow = platform::Random() % (site.height - 2) + 1;
            }
            level.layoutSeed = platform::Random();
        }
    }
    // Handed over only once every site is filled in.
    spRandomWorld = std::move(state);
    return true;
}

bool CRandomDungeon::FreeCampaignState() {
    if (!spRandomWorld) return false;
    spRandomWorld.reset();
    return true;
}

int32_t& CRandomDungeon::Cell(int32_t column, int32_t row) {
    // Cells are stored column by column: with a height of 6, cell (2, 3) is element 2 * 6 + 3 =
    // 15. There is no range check here, unlike in GetTile.
    return grid_[static_cast<size_t>(column) * static_cast<size_t>(height_) + static_cast<size_t>(row)];
}

int32_t CRandomDungeon::GetTile(int32_t column, int32_t row) const {
    if (!laidOut_ || column < 0 || row < 0 || column >= width_ || row >= height_) return -1;
    return grid_[static_cast<size_t>(column) * static_cast<size_t>(height_) + static_cast<size_t>(row)];
}

bool CRandomDungeon::LayOut() {
    if (width_ < MIN_GRID_SIZE || height_ < MIN_GRID_SIZE || width_ > MAX_GRID_SIZE || height_ > MAX_GRID_SIZE) {
        DebugLog("CRandomDungeon::LayOut : (ERROR) : a grid of %d x %d is outside 3 x 3 to 6 x 6\n", width_, height_);
        return false;
    }
    // DrawFittingTile takes a remainder by this total, so 0 must not get through.
    if (tiles_->GetTotalWeight() <= 0) {
        DebugLog("CRandomDungeon::LayOut : (ERROR) : the tile table has no weight to pick tiles by\n");
        return false;
    }
    grid_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), -1);
    // Reseeding makes the layout repeatable: the same seed, size, tile table and special-tile
    // setting give the same grid.
    platform::SeedRandom(layoutSeed_);
    // Both draws are made even when no special tile is wanted, so the tile draws that follow start
    // at the same point either way. The minimum size of 3 keeps the divisors at 1 or more.
    const int32_t specialRow = platform::Random() % (height_ - 2) + 1;
    const int32_t specialColumn = platform::Random() % (width_ - 2) + 1;
    const int32_t lastColumn = width_ - 1;
    const int32_t lastRow = height_ - 1;

    // Goes row by row from the left because DrawFittingTile reads the cells to the left and above,
    // which must be set by then. Border and special tiles are placed without a fit test; a drawn
    // tile to the right of or below one is tested against it.
    for (int32_t row = 0; row < height_; ++row) {
        for (int32_t column = 0; column < width_; ++column) {
            const bool edgeColumn = column == 0 || column == lastColumn;
            const bool edgeRow = row == 0 || row == lastRow;
            int32_t tile;
            if (edgeColumn && edgeRow) {
                tile = TILE_CORNER;
            } else if (row == 0) {
                tile = TILE_TOP;
            } else if (row == lastRow) {
                tile = TILE_BOTTOM;
            } else if (column == 0) {
                tile = TILE_LEFT;
            } else if (column == lastColumn) {
                tile = TILE_RIGHT;
            } else if (specialTile_ && column == specialColumn && row == specialRow) {
                tile = TILE_SPECIAL;
            } else {
                tile = DrawFittingTile(column, row);
                if (tile < 0) {
                    DebugLog("CRandomDungeon::LayOut : (ERROR) : no tile fits the cell (%d, %d)\n", column, row);
                    // Drops the half-filled grid; the false result leaves laidOut_ off, so GetTile
                    // answers -1 and Generate refuses.
                    grid_.clear();
                    return false;
                }
            }
            Cell(column, row) = tile;
        }
    }
    return true;
}

// Draws weighted candidates until one fits the left and upper neighbours, and gives -1 after
// MAX_CANDIDATE_DRAWS misses, so a table with no fitting tile cannot loop forever. Rejected
// candidates use up draws too. It is called for inner cells only, so both neighbours exist.
int32_t CRandomDungeon::DrawFittingTile(int32_t column, int32_t row) {
    const DungeonTileTable& table = *tiles_;
    const int32_t left = Cell(column - 1, row);
    const int32_t above = Cell(column, row - 1);
    for (int32_t draw = 0; draw < MAX_CANDIDATE_DRAWS; ++draw) {
        const int32_t candidate = table.PickWeighted(platform::Random() % table.GetTotalWeight());
        // Each pair is checked from both sides, since an exclusion may be listed with only one of
        // the two tiles.
        if (table.Excludes(left, DungeonTileTable::EXCLUDED_RIGHT, candidate)) continue;
        if (table.Excludes(candidate, DungeonTileTable::EXCLUDED_LEFT, left)) continue;
        if (table.Excludes(above, DungeonTileTable::EXCLUDED_BELOW, candidate)) continue;
        if (table.Excludes(candidate, DungeonTileTable::EXCLUDED_ABOVE, above)) continue;
        return candidate;
    }
    return -1;
}

// Both results stay -1 when no cell holds the special tile.
void CRandomDungeon::FindStartTile(int32_t& column, int32_t& row) const {
    column = -1;
    row = -1;
    for (int32_t r = 0; r < height_; ++r) {
        for (int32_t c = 0; c < width_; ++c) {
            if (GetTile(c, r) == TILE_SPECIAL) {
                column = c;
                row = r;
            }
        }
    }
}

// After this Generate refuses to build, as nothing here lays the grid out again.
void CRandomDungeon::Free() {
    grid_.clear();
    laidOut_ = false;
    tiles_->Clear();
}

// Writes the width and height on the first line, then one line of tile names per row, each name
// followed by a space. Border names come from BORDER_NAMES, the others from the tile table; a tile
// found in neither stops the writing before a file is created.
bool CRandomDungeon::WriteGrid() const {
    std::string text = std::to_string(width_) + " " + std::to_string(height_) + " \n";
    for (int32_t row = 0; row < height_; ++row) {
        for (int32_t column = 0; column < width_; ++column) {
            const int32_t tile = GetTile(column, row);
            const sDungeonTileRecord* record = tiles_->GetTile(tile);
            if (tile >= TILE_BOTTOM && tile <= TILE_CORNER) {
                text += BORDER_NAMES[static_cast<size_t>(tile - TILE_BOTTOM)];
            } else if (record != nullptr) {
                text += record->name;
            } else {
                DebugLog("CRandomDungeon::Generate : (ERROR) : tile %d of the grid is not in the tile table\n", tile);
                return false;
            }
            text += ' ';
        }
        text += '\n';
    }
    BuilderOutputFile output;
    if (!output.CreateGenerated(GRID_PATH) || !output.Write(text.data(), text.size()) || !output.Commit()) {
        DebugLog("Could not open data\\rand\\randmap.txt -- a write-protected copy probably exists.\n");
        return false;
    }
    return true;
}

bool CRandomDungeon::Generate(const char* levelName, int32_t enterColumn, int32_t enterRow, int32_t exitColumn,
                              int32_t exitRow, int32_t levelUp, int32_t spawnUp, int32_t levelDown,
                              int32_t spawnDown) {
    levelName_ = levelName != nullptr ? levelName : "";
    if (!IsPlainLevelName(levelName_)) {
        DebugLog("CRandomDungeon::Generate : (ERROR) : refused level name %.64s\n", levelName_.c_str());
        return false;
    }
    // Without a layout each cell would read as -1, so the build stops before it writes anything.
    if (!laidOut_) {
        DebugLog("CRandomDungeon::Generate : (ERROR) : the grid is not laid out; level %s is not built\n",
                 levelName_.c_str());
        return false;
    }
    if (!WriteGrid()) return false;

    // The grid is read back from where it was written: the generated-files
    // folder is looked at first.
    platform::File grid;
    if (!grid.Open(GRID_PATH, "rb")) {
        DebugLog("CRandomDungeon::Generate : (ERROR) : cannot read back %s\n", GRID_PATH);
        return false;
    }
    const std::string wmdPath = ".\\Data\\WMD\\" + levelName_ + ".wmd";
    if (!MakeWMDFile(wmdPath.c_str(), grid, 1)) {
        DebugLog("Could not make rand.wmd -- a write-protected copy probably exists.\n");
        return false;
    }
    SetWmcBaseFolder(WMC_FOLDER);
    const std::string lcmPath = ".\\Data\\LCM\\" + levelName_ + ".lcm";
    // MakeWMDFile was given the same open file, so it is set back to the start for the second
    // reader.
    if (!grid.Seek(0, 0) || !MakeLCMFile(lcmPath.c_str(), grid, 1)) {
        DebugLog("Could not make rand.wmc -- a write-protected copy probably exists.\n");
        return false;
    }
    // Closed before the same path is opened again for appending. Both tile files are built by now,
    // so the text added below is not part of what they read.
    grid.Close();

    // The grid's source ends with what it was built from, for whoever reads it.
    char info[512];
    // Eleven numbers of at most 11 characters each plus the fixed text stay well under 512, so the
    // returned length is exactly what the buffer holds.
    const int length = std::snprintf(
        info, sizeof info,
        "\n difficulty: %d, seed: %d, encounter seed: %d\n enter tile: <%d,%d>, exit tile: <%d,%d>"
        "\n level up: %d, spawn %d; level down: %d, spawn %d",
        static_cast<int>(GetDifficulty()), static_cast<int>(spRandomWorld ? spRandomWorld->worldSeed : 0),
        static_cast<int>(streamSeed_), static_cast<int>(enterColumn), static_cast<int>(enterRow),
        static_cast<int>(exitColumn), static_cast<int>(exitRow), static_cast<int>(levelUp),
        static_cast<int>(spawnUp), static_cast<int>(levelDown), static_cast<int>(spawnDown));
    platform::File append;
    if (!append.Open(GRID_PATH, "ab") ||
        append.Write(info, 1, static_cast<size_t>(length)) != static_cast<size_t>(length)) {
        DebugLog("CRandomDungeon::Generate : (ERROR) : cannot append to %s\n", GRID_PATH);
        return false;
    }
    append.Close();
    return BuildLevelFiles(enterColumn, enterRow, exitColumn, exitRow, levelUp, spawnUp, levelDown, spawnDown);
}

bool CRandomDungeon::BuildLevelFiles(int32_t enterColumn, int32_t enterRow, int32_t exitColumn, int32_t exitRow,
                                     int32_t levelUp, int32_t spawnUp, int32_t levelDown, int32_t spawnDown) {
    RandomLevelComposer composer(
        *this, {enterColumn, enterRow, exitColumn, exitRow, levelUp, spawnUp, levelDown, spawnDown});
    // The string and marker files are written only when composing succeeded.
    if (!composer.Compose()) return false;
    return composer.WriteFiles(".\\Data\\STR\\" + levelName_ + ".str", ".\\Data\\LMM\\" + levelName_ + ".lmm");
}

// Picks one member as leader, gives it a monster for its class, gives the others companions of
// that monster, then rolls hit points and sets the treasure. All draws come from the given stream,
// and their number depends on the leader's class and on which members are dead, so a change to one
// step shifts the rolls after it.
bool CRandomDungeon::FillEncounter(CRandomStream& stream, sEncounterRecord& encounter) {
    const uint32_t count = encounter.GetMemberCount();
    // A count of 0 has to be refused before the remainder by count below.
    if (!AreMonsterTablesLoaded() || count == 0 || count > layout::MAX_MEMBERS) return false;
    const int32_t difficulty = stream.GetDifficulty();
    const MonsterInfo& creatures = GetMonsterInfo();
    const auto creatureValue = [](uint32_t monsterId) -> uint16_t {
        const sMonsterRecord* record = GetMonsterRecord(FindMonsterIndexById(monsterId));
        return record != nullptr ? record->treasureLabel : 0;
    };
    const auto classAt = [](uint32_t m) { return sEncounterRecord::MemberOffset(m) + layout::MEMBER_DISTANCE; };
    const auto valueAt = [](uint32_t m) { return sEncounterRecord::MemberOffset(m) + layout::MEMBER_CREATURE_VALUE; };

    // The unsigned cast keeps the index within 0 to count - 1 whatever the sign of the draw.
    const uint32_t leader = static_cast<uint32_t>(stream.Next()) % count;
    // Read before it is overwritten. Once filled, every member has class 30, so a second fill of
    // the same record would take its leader for a guardian.
    const uint16_t leaderClass = encounter.U16(classAt(leader));
    encounter.SetU16(classAt(leader), FILLED_CLASS);
    bool guardian = false;
    // The class shifts the difficulty the monster is picked for. At difficulty 20, class 2 picks
    // for 14, class 5 for 17, class 8 for 20, and class 12 at site 3 for 20 + 3 + 6 = 29. Class 0
    // leaves the leader's monster as it was.
    if (leaderClass >= 1) {
        int64_t pickDifficulty = difficulty;
        if (leaderClass <= 3) {
            pickDifficulty -= 6;
        } else if (leaderClass <= 6) {
            pickDifficulty -= 3;
        } else if (leaderClass >= 10) {
            const int32_t site = spRandomWorld ? spRandomWorld->currentSite : 0;
            pickDifficulty += int64_t{site} + 6;
            guardian = true;
        }
        const int32_t random = stream.Next();
        const int32_t monsterId = creatures.PickMonsterFromDifficulty(ClampedSum(pickDifficulty), guardian, random);
        if (guardian) {
            const int32_t level = TreasureLevel(difficulty);
            // A guardian's label has group 1 and the treasure level as its class: difficulty 60
            // gives level 3, so a draw with remainder 5 stores 13005.
            encounter.SetU16(layout::ENCOUNTER_TREASURE,
                             static_cast<uint16_t>(10000 + 1000 * level + stream.Next() % 8));
        }
        encounter.SetMemberMonsterId(leader, static_cast<uint32_t>(monsterId));
        encounter.SetU16(valueAt(leader), creatureValue(static_cast<uint32_t>(monsterId)));
    }

    // Looked up after the leader's pick, so that companions match the monster it ended up with.
    const int32_t leaderPosition = creatures.FindById(static_cast<int32_t>(encounter.GetMemberMonsterId(leader)));
    for (uint32_t m = 0; m < count; ++m) {
        const size_t start = sEncounterRecord::MemberOffset(m);
        if (m != leader) {
            // A leader missing from the creature list has no companions to
            // pick from: its members keep their monsters.
            if (leaderPosition >= 0) {
                const int32_t companion = creatures.PickCompanion(leaderPosition, stream.Next());
                encounter.SetMemberMonsterId(m, static_cast<uint32_t>(companion));
            }
            encounter.SetU16(classAt(m), FILLED_CLASS);
            encounter.SetU16(valueAt(m), creatureValue(encounter.GetMemberMonsterId(m)));
        }
        // Drawn for every member, also for one that already has 0 hit points. A dead member skips
        // the rest: its maximum hit points and preference values stay as they were.
        if (stream.Next() % DEAD_ONE_IN == 0) encounter.SetU16(start + layout::MEMBER_HIT_POINTS, 0);
        if (encounter.GetMemberHitPoints(m) == 0) continue;
        const sMonsterRecord* record = GetMonsterRecord(FindMonsterIndexById(encounter.GetMemberMonsterId(m)));
        // A monster id missing from the tables is rolled with the first record.
        if (record == nullptr) record = GetMonsterRecord(0);
        const int32_t rolled = stream.RollDice(record->hitDieSides, record->hitDice) + record->hitPointBonus;
        // Held to the signed 16-bit range before narrowing, so a roll of 40000 is stored as 32767
        // and does not wrap.
        const uint16_t hitPoints = static_cast<uint16_t>(std::clamp(rolled, -32768, 32767));
        encounter.SetU16(start + layout::MEMBER_MAX_HIT_POINTS, hitPoints);
        encounter.SetU16(start + layout::MEMBER_HIT_POINTS, hitPoints);
        for (size_t i = 0; i < monster_table_layout::AI_PREFERENCE_COUNT; ++i) {
            encounter.SetU8(start + layout::MEMBER_VALUES + i, record->aiPreferences[i]);
        }
    }
    // A guardian got its treasure above, and this would overwrite it. For the others the treasure
    // draw comes after all member draws.
    if (!guardian) encounter.SetU16(layout::ENCOUNTER_TREASURE, PickTreasure(stream, difficulty));
    return true;
}

uint16_t CRandomDungeon::PickTreasure(CRandomStream& stream, int32_t difficulty) {
    // One draw decides both the kind of treasure and the entry. Its remainder by 100 selects a
    // fixed band treasure (0 to 2), a record by class (3 to 10) or a computed label (the rest).
    // With r = 502 and difficulty 20 the remainder is 2 and the entry is 15 + 502 % 15 = 22, which
    // is 29021.
    const int32_t r = stream.Next();
    const int32_t d = std::min(difficulty, TREASURE_DIFFICULTY_CAP);
    const int32_t m = r % 100;
    if (m < 3) {
        int32_t entry;
        // Difficulties below 0 share the last six entries with those from 78 up.
        if (d < 0 || d >= 78) {
            entry = 48 + r % 6;
        } else if (d <= 17) {
            entry = r % 15;
        } else if (d <= 35) {
            entry = 15 + r % 15;
        } else if (d <= 53) {
            entry = 30 + r % 10;
        } else {
            entry = 40 + r % 8;
        }
        return BAND_TREASURES[static_cast<size_t>(entry)];
    }
    if (m < 11) {
        // Uses the same difficulty limits as the bands above, giving classes 3 to 7 from the
        // lowest band to the highest.
        const int32_t wantedClass = d >= 0 && d <= 17 ? 3 : d >= 18 && d <= 35 ? 4 : d >= 36 && d <= 53 ? 5
                                    : d >= 54 && d <= 77                     ? 6
                                                                             : 7;
        // Can be 0, when no record of that class exists or the chosen one has no entry that
        // counts.
        return TreasureOfClass(r, wantedClass);
    }
    // The hundreds carry the treasure level and the last digit comes from the draw: difficulty 60
    // and r = 1234 give 18000 + 300 + 4 = 18304.
    return static_cast<uint16_t>(18000 + 100 * TreasureLevel(stream.GetDifficulty()) + r % 10);
}

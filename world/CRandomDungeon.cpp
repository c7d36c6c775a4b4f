#include "world/CRandomDungeon.h"

#include "core/DebugLog.h"
#include "platform/rand/Random.h"
#include "world/DungeonTileTable.h"
#include "world/sRandomDungeonState.h"

std::unique_ptr<sRandomDungeonState> spRandomWorld;

CRandomDungeon::CRandomDungeon(int32_t width, int32_t height, int32_t difficulty, uint32_t layoutSeed,
                               uint32_t streamSeed, bool specialTile)
    : CRandomStream(difficulty, streamSeed),
      width_(width),
      height_(height),
      layoutSeed_(layoutSeed),
      specialTile_(specialTile),
      tiles_(std::make_unique<DungeonTileTable>()) {
    tiles_->LoadFile();
    laidOut_ = LayOut();
}

CRandomDungeon::~CRandomDungeon() = default;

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
        platform::Random();
        site.width = 6;
        platform::Random();
        site.height = 6;

        sRandomDungeonLevel& first = site.levels[0];
        first.enterColumn = 1;
        first.enterRow = platform::Random() % (site.height - 2) + 1;
        first.exitColumn = site.width - 2;
        first.exitRow = platform::Random() % (site.height - 2) + 1;
        first.layoutSeed = platform::Random();
        site.guardianEncounter = -2;

        for (int32_t i = 1; i < site.levelCount; ++i) {
            const sRandomDungeonLevel& above = site.levels[static_cast<size_t>(i - 1)];
            sRandomDungeonLevel& level = site.levels[static_cast<size_t>(i)];
            level.enterColumn = above.exitColumn;
            level.enterRow = above.exitRow;
            if (i == site.levelCount - 1) {
                level.exitColumn = -2;
                level.exitRow = -2;
            } else {
                level.exitColumn = platform::Random() % (site.width - 2) + 1;
                level.exitRow = platform::Random() % (site.height - 2) + 1;
            }
            level.layoutSeed = platform::Random();
        }
    }
    spRandomWorld = std::move(state);
    return true;
}

bool CRandomDungeon::FreeCampaignState() {
    if (!spRandomWorld) return false;
    spRandomWorld.reset();
    return true;
}

int32_t& CRandomDungeon::Cell(int32_t column, int32_t row) {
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
    if (tiles_->GetTotalWeight() <= 0) {
        DebugLog("CRandomDungeon::LayOut : (ERROR) : the tile table has no weight to pick tiles by\n");
        return false;
    }
    grid_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), -1);
    platform::SeedRandom(layoutSeed_);
    const int32_t specialRow = platform::Random() % (height_ - 2) + 1;
    const int32_t specialColumn = platform::Random() % (width_ - 2) + 1;
    const int32_t lastColumn = width_ - 1;
    const int32_t lastRow = height_ - 1;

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
                    grid_.clear();
                    return false;
                }
            }
            Cell(column, row) = tile;
        }
    }
    return true;
}

int32_t CRandomDungeon::DrawFittingTile(int32_t column, int32_t row) {
    const DungeonTileTable& table = *tiles_;
    const int32_t left = Cell(column - 1, row);
    const int32_t above = Cell(column, row - 1);
    for (int32_t draw = 0; draw < MAX_CANDIDATE_DRAWS; ++draw) {
        const int32_t candidate = table.PickWeighted(platform::Random() % table.GetTotalWeight());
        if (table.Excludes(left, DungeonTileTable::EXCLUDED_RIGHT, candidate)) continue;
        if (table.Excludes(candidate, DungeonTileTable::EXCLUDED_LEFT, left)) continue;
        if (table.Excludes(above, DungeonTileTable::EXCLUDED_BELOW, candidate)) continue;
        if (table.Excludes(candidate, DungeonTileTable::EXCLUDED_ABOVE, above)) continue;
        return candidate;
    }
    return -1;
}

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

void CRandomDungeon::Free() {
    grid_.clear();
    laidOut_ = false;
    tiles_->Clear();
}

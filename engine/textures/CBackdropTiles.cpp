/*
 * Shows a scrolling level's backdrop from compressed tiles of 128 x 128 pixels. The compressed
 * parts of the units around the view sit in records_, tiles unpacked from them go into a ring of
 * decoded slots, and a grid of screen slots refers to those. After LoadLevel, a frame sets the
 * view, lets Update move the quads and bind tiles, lights the quad corners, and calls Draw, which
 * puts out colour and depth and unpacks tiles ahead of the scroll. A tile key, row << 16 | column,
 * ties record, decoded slot and screen slot together; -1 means none.
 */
#include "engine/textures/CBackdropTiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "core/DebugLog.h"
#include "core/InstallKey.h"
#include "core/cFileHandle.h"
#include "engine/textures/BackdropUnit.h"
#include "engine/textures/BackdropUnitLayout.h"
#include "engine/textures/DepthInflate.h"
#include "engine/textures/JpegDecode.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"
#include "platform/time/Clock.h"

namespace gfx = platform::gfx;

namespace {

constexpr int TILE = BACKDROP_TILE_SIZE;

// Depth word versions, counted over the run.
uint64_t NextWordsVersion() {
    // Counts up before returning, so the first version is 1 and SignDepthCopy can use 0 for a slot
    // without depth to copy. The counter is shared by all streamers, so they do not hand out the
    // same value.
    static uint64_t written = 0;
    return ++written;
}
constexpr int UNIT_COLUMNS = BACKDROP_UNIT_COLUMNS;
constexpr int UNIT_ROWS = BACKDROP_UNIT_ROWS;
// Tile keys hold a column and a row in 16 bits each.
constexpr int MAX_LEVEL_TILES = 0x7FFF;
// The farthest depth index, used where a tile has no readable depth.
constexpr uint16_t FARTHEST_INDEX = 0xFFFF;

constexpr const char* UNIT_FOLDER = "data\\mcz\\";
// The install-source folder text and every path built on it hold at most
// this many bytes with their terminator.
constexpr size_t INSTALL_PATH_MAX = 256;

// The install-source folder, shared by every streamer and filled on first
// need; empty while unknown.
std::string& InstallSource() {
    static std::string folder;
    return folder;
}

// A float view coordinate as a whole number of pixels, truncated; values
// beyond any level are held at a bound the tile arithmetic cannot overflow.
int TruncatePixels(float value) {
    // The negated test also catches NaN, which becomes 0. The bounds matter because converting a
    // float outside the int range is undefined in C++. Truncation goes towards zero, so -44.5
    // gives -44 and, divided by the tile size, column 0.
    if (!(value > -1.0e8f)) return value != value ? 0 : -100000000;
    if (value > 1.0e8f) return 100000000;
    return static_cast<int>(value);
}

int PositiveModulo(int value, int divisor) {
    // The remainder of a negative value is negative in C++: -44 % 128 is -44, which becomes 84
    // here.
    const int m = value % divisor;
    return m < 0 ? m + divisor : m;
}

// A 16-bit depth word widened to a 24-bit depth with 8 stencil bits.
uint32_t WidenDepth(uint16_t value) {
    // The high byte is repeated at the bottom so that the full range is reached: 0xFFFF gives
    // 0xFFFFFF, and 0xABCD gives 0xABCDAB, stored as 0xABCDAB00 with the stencil bits at 0.
    // ReadDepthWord gets 0xABCD back by taking the top 16 bits.
    const uint32_t depth24 = (uint32_t{value} << 8) | (value >> 8);
    return depth24 << 8;
}

// Writes 128 x 128 depth words into a locked area of 16 or 32 bits per pixel.
void WriteDepthRows(const gfx::LockedRect& locked, const uint16_t* words) {
    const uint32_t bytes = gfx::BytesPerPixel(locked.layout);
    for (int y = 0; y < TILE; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
        const uint16_t* from = words + static_cast<size_t>(y) * TILE;
        if (bytes == 2) {
            std::memcpy(row, from, TILE * sizeof(uint16_t));
        } else {
            for (int x = 0; x < TILE; ++x) {
                const uint32_t word = WidenDepth(from[x]);
                std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
            }
        }
    }
}

uint16_t ReadDepthWord(const uint8_t* at, uint32_t bytes) {
    if (bytes == 2) {
        uint16_t word;
        std::memcpy(&word, at, 2);
        return word;
    }
    uint32_t word;
    std::memcpy(&word, at, 4);
    return static_cast<uint16_t>(word >> 16);
}

bool IsTileFormat(const gfx::PixelFormat& format) {
    constexpr uint32_t excluded = gfx::PIXEL_LUMINANCE | gfx::PIXEL_BUMP | gfx::PIXEL_BUMP_LUMINANCE |
                                  gfx::PIXEL_DEPTH | gfx::PIXEL_FOURCC;
    return (format.flags & excluded) == 0 && format.bitCount == 16 && format.redMask == 0x7C00 &&
           format.greenMask == 0x03E0 && format.blueMask == 0x001F && format.alphaMask == 0x8000;
}

// A tile-sized surface of the layout for the use the caps name; nullptr when
// the draw system cannot make it.
gfx::Surface* MakeTileSurface(gfx::DrawSystem& system, uint32_t caps, gfx::PixelLayout layout) {
    // The caller owns the surface returned and has to Release it.
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT | gfx::DESC_PIXEL_FORMAT;
    desc.caps = caps;
    desc.width = TILE;
    desc.height = TILE;
    desc.format = gfx::FormatOfLayout(layout);
    gfx::Surface* surface = nullptr;
    if (gfx::Failed(system.CreateSurface(desc, surface))) return nullptr;
    return surface;
}

}  // namespace

CBackdropTiles::CBackdropTiles(const BackdropDevice& device, int tileWidth, int tileHeight, int screenWidth,
                               int screenHeight, int /*memoryBudget*/)
    : drawSystem_(device.drawSystem),
      device_(device.device),
      depthBuffer_(device.depthBuffer),
      depthCopyLayout_(device.depthCopyLayout),
      tileLayout_(gfx::PixelLayout::Argb1555),
      screenWidth_(std::clamp(screenWidth, 1, 4096)),
      screenHeight_(std::clamp(screenHeight, 1, 4096)) {
    // A different tile size is reported but does not stop construction; the rest of the class
    // works with 128 throughout.
    if (tileWidth != TILE || tileHeight != TILE) {
        DebugLog("CBackdropTiles::CBackdropTiles : (ERROR) : tiles of %d x %d are not supported, using 128 x 128\n",
                 tileWidth, tileHeight);
    }
    // Enough slots to cover the screen wherever the view stands inside a
    // tile: the screen's tiles rounded up, and one more for the part of a
    // tile that the view's offset pushes in at the far edge.
    slotColumns_ = (screenWidth_ + TILE - 1) / TILE + 1;
    // An 800 x 600 screen gets 927 / 128 + 1 = 8 columns and 727 / 128 + 1 = 6 rows. Update uses
    // these counts as the period after which a slot serves another tile.
    slotRows_ = (screenHeight_ + TILE - 1) / TILE + 1;
    // The texture format comes before the slot surfaces, which are made in tileLayout_.
    ChooseTileFormat();
    CreateSlotSurfaces();
    BuildQuads();
    CreateDIB();
}

CBackdropTiles::~CBackdropTiles() { Destroy(); }

void CBackdropTiles::ChooseTileFormat() {
    if (device_ == nullptr) return;
    for (const gfx::PixelFormat& format : device_->EnumerateTextureFormats()) {
        if (IsTileFormat(format)) {
            tileLayout_ = gfx::LayoutOfFormat(format);
            return;
        }
    }
    DebugLog("CBackdropTiles::FindTileFormat : (ERROR) : the device offers no 16-bit 1-5-5-5 texture format\n");
}

bool CBackdropTiles::CreateDepthStore(DepthStore& store) {
    // A store ends up either with a surface or with words. Words are used when there is no draw
    // system or no known layout to copy from, and they start at the farthest depth. A surface that
    // cannot be made leaves both empty, which the false result reports.
    store.wordsVersion = NextWordsVersion();
    if (drawSystem_ != nullptr && depthCopyLayout_ != gfx::PixelLayout::Unknown) {
        store.surface =
            MakeTileSurface(*drawSystem_, gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY, depthCopyLayout_);
        return store.surface != nullptr;
    }
    store.words.assign(BACKDROP_TILE_PIXELS, FARTHEST_INDEX);
    return true;
}

void CBackdropTiles::ReleaseDepthStore(DepthStore& store) {
    store.wordsVersion = NextWordsVersion();
    if (store.surface != nullptr) store.surface->Release();
    store.surface = nullptr;
    store.words.clear();
}

void CBackdropTiles::CreateSlotSurfaces() {
    const int count = GetSlotCount();
    // Key -1 means that no tile is bound, so Update will look for one; -1 in slotShows_ means that
    // the slot shows its own surfaces rather than a decoded slot. The two are separate because a
    // slot that has taken its own copy still has its tile key.
    slotKeys_.assign(count, -1);
    slotTextures_.assign(count, nullptr);
    slotDepth_.assign(count, DepthStore{});
    slotShows_.assign(count, -1);
    for (int i = 0; i < count; ++i) {
        if (drawSystem_ != nullptr) {
            slotTextures_[i] = MakeTileSurface(*drawSystem_, gfx::CAPS_TEXTURE | gfx::CAPS_TEXTURE_MANAGE, tileLayout_);
            if (slotTextures_[i] == nullptr) {
                DebugLog("CBackdropTiles::CreateSlotSurfaces : (ERROR) : slot texture %d could not be made\n", i);
            }
        }
        if (!CreateDepthStore(slotDepth_[i])) {
            DebugLog("CBackdropTiles::CreateSlotSurfaces : (ERROR) : slot depth %d could not be made\n", i);
        }
    }
}

void CBackdropTiles::BuildQuads() {
    quads_.assign(static_cast<size_t>(GetSlotCount()) * 4, ScreenVertex{});
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        const float x = static_cast<float>(TILE * (slot % slotColumns_));
        const float y = static_cast<float>(TILE * (slot / slotColumns_));
        // Corners run top-left, bottom-left, top-right, bottom-right, the triangle strip order
        // that BackdropSlotPictures also expects. The texture coordinates stay as set here; Update
        // moves the positions and the lights change the colours.
        const float corners[4][4] = {{x, y, 0.0f, 0.0f},
                                     {x, y + TILE, 0.0f, 1.0f},
                                     {x + TILE, y, 1.0f, 0.0f},
                                     {x + TILE, y + TILE, 1.0f, 1.0f}};
        for (int c = 0; c < 4; ++c) {
            ScreenVertex& v = quads_[static_cast<size_t>(slot) * 4 + c];
            v.x = corners[c][0];
            v.y = corners[c][1];
            v.z = 1.0f;
            v.rhw = 1.0f;
            v.colour = 0xFFFFFFFFu;
            v.tu = corners[c][2];
            v.tv = corners[c][3];
        }
    }
}

void CBackdropTiles::CreateDIB() {
    // This plain buffer is kept even when the surface exists: DecodeColour uses it when the
    // surface's rows have padding or there is no surface.
    dibBits_.assign(BACKDROP_COLOUR_BYTES, 0);
    if (drawSystem_ == nullptr) return;
    dib_ = MakeTileSurface(*drawSystem_, gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY, gfx::PixelLayout::Rgb888);
    if (dib_ == nullptr) {
        DebugLog("CBackdropTiles::CreateDIB : (ERROR) : the decode picture could not be made\n");
    }
}

void CBackdropTiles::Destroy() {
    // The level goes first, because unloading copies decoded tiles that are still shown into the
    // slot surfaces released below. Pointers are nulled and vectors emptied on the way, so the
    // destructor can run this again after an earlier call.
    UnloadLevel();
    pictures_.Clear();
    for (gfx::Surface*& texture : slotTextures_) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
    for (DepthStore& store : slotDepth_) ReleaseDepthStore(store);
    slotTextures_.clear();
    slotDepth_.clear();
    slotShows_.clear();
    slotKeys_.clear();
    quads_.clear();
    if (dib_ != nullptr) dib_->Release();
    dib_ = nullptr;
    dibBits_.clear();
}

void CBackdropTiles::ForgetInstallSource() { InstallSource().clear(); }

void CBackdropTiles::SetLevelData(const BackdropLevelData& data) { levelData_ = data; }

bool CBackdropTiles::LoadLevel(float x, float y, int levelWidth, int levelHeight, int unitWidth, int unitHeight,
                               int memory) {
    UnloadLevel();
    if (unitWidth != UNIT_COLUMNS || unitHeight != UNIT_ROWS) {
        DebugLog("CBackdropTiles::LoadLevel : (ERROR) : units of %d x %d tiles are not supported\n", unitWidth,
                 unitHeight);
        return false;
    }
    // A level needs at least one whole unit. The upper bound keeps row << 16 within a positive
    // int32_t, so no tile key can be mistaken for -1.
    if (levelWidth < UNIT_COLUMNS || levelHeight < UNIT_ROWS || levelWidth > MAX_LEVEL_TILES ||
        levelHeight > MAX_LEVEL_TILES) {
        DebugLog("CBackdropTiles::LoadLevel : (ERROR) : a level of %d x %d tiles is outside one unit .. %d tiles\n",
                 levelWidth, levelHeight, MAX_LEVEL_TILES);
        return false;
    }
    // Empty slot vectors mean that Destroy has run; without slots there is nothing Update could
    // bind.
    if (slotTextures_.empty()) {
        DebugLog("CBackdropTiles::LoadLevel : (ERROR) : the streamer was destroyed\n");
        return false;
    }
    levelWidth_ = levelWidth;
    levelHeight_ = levelHeight;
    unitsAcross_ = levelWidth / UNIT_COLUMNS;
    unitsDown_ = levelHeight / UNIT_ROWS;
    // At most RESIDENT_UNITS units per axis stay in memory; a level that fits on both axes is
    // resident as a whole, and Update then streams nothing.
    residentColumns_ = std::min(unitsAcross_, RESIDENT_UNITS);
    residentRows_ = std::min(unitsDown_, RESIDENT_UNITS);

    // Decoded slots from the memory setting; more than the window's tiles
    // could never be in use together.
    const int64_t setting = std::max(memory, 10);
    // The floor of 10 keeps the result positive: it gives 10 * 200000 / 65536 = 30 slots, whereas
    // a setting of 8 would give 0 and DecodeTile would refuse all tiles. A setting of 32 gives
    // 366, and one of 64 gives 854, cut to 520 if the window holds 2 x 2 units.
    const int64_t wanted = ((setting * 5 - 40) * 200000) / 65536;
    const int64_t windowTiles = int64_t{residentColumns_} * UNIT_COLUMNS * residentRows_ * UNIT_ROWS;
    decodedCount_ = static_cast<int>(std::min(wanted, windowTiles));

    viewX_ = drawnX_ = x;
    viewY_ = drawnY_ = y;
    firstColumn_ = TruncatePixels(x) / TILE;
    firstRow_ = TruncatePixels(y) / TILE;

    const int lastColumn = levelWidth_ - residentColumns_ * UNIT_COLUMNS + 1;
    const int lastRow = levelHeight_ - residentRows_ * UNIT_ROWS + 1;
    // The window starts about one unit before the view where the level allows it, then snaps down
    // to a unit boundary: for first column 30, 30 - 13 = 17 falls in unit 1, so the window begins
    // at tile column 13.
    const int column = std::clamp(firstColumn_ - UNIT_COLUMNS, 0, lastColumn);
    const int row = std::clamp(firstRow_ - UNIT_ROWS, 0, lastRow);
    windowUnitColumn_ = column / UNIT_COLUMNS;
    windowUnitRow_ = row / UNIT_ROWS;
    windowColumn_ = windowUnitColumn_ * UNIT_COLUMNS;
    windowRow_ = windowUnitRow_ * UNIT_ROWS;

    std::fill(slotKeys_.begin(), slotKeys_.end(), -1);
    scrollX_ = scrollY_ = 0.0f;
    scrollCode_ = 0;
    prefetchColumn_ = prefetchRow_ = 0;

    // The records have to exist before LoadResidentUnits writes into them.
    CreateLevelSurfaces();
    levelLoaded_ = true;
    LoadResidentUnits();
    return true;
}

void CBackdropTiles::CreateLevelSurfaces() {
    // The decoded cache's surfaces are made as its slots are first filled:
    // a level's first screen needs 35 of them, a short visit few more.
    decodedColour_.assign(decodedCount_, nullptr);
    decodedDepth_.assign(decodedCount_, DepthStore{});
    decodedKeys_.assign(decodedCount_, -1);
    nextDecoded_ = 0;
    // The records take each unit's parts as they are read.
    const size_t recordCount =
        static_cast<size_t>(residentColumns_) * UNIT_COLUMNS * static_cast<size_t>(residentRows_) * UNIT_ROWS;
    records_.assign(recordCount, BackdropTileRecord{});
}

bool CBackdropTiles::MakeDecodedSlot(int slot) {
    DepthStore& depth = decodedDepth_[static_cast<size_t>(slot)];
    gfx::Surface*& colour = decodedColour_[static_cast<size_t>(slot)];
    if (drawSystem_ != nullptr && colour == nullptr) {
        colour = MakeTileSurface(*drawSystem_, gfx::CAPS_TEXTURE | gfx::CAPS_SYSTEM_MEMORY, tileLayout_);
        if (colour == nullptr) {
            DebugLog("CBackdropTiles::DecodeTile : (ERROR) : decoded tile %d could not be made\n", slot);
            return false;
        }
    }
    // What is already there is reused; a store with neither surface nor words is tried again, so
    // one failure does not rule out the slot for good.
    if (depth.surface == nullptr && depth.words.empty() && !CreateDepthStore(depth)) {
        DebugLog("CBackdropTiles::DecodeTile : (ERROR) : decoded depth %d could not be made\n", slot);
        return false;
    }
    return true;
}

void CBackdropTiles::FreeLevelSurfaces() {
    // A surface made later may take a freed one's place and content version.
    pictures_.Clear();
    // Slots that show a decoded tile take their own copies before the decoded surfaces go, so none
    // is left pointing at a released one.
    for (int decoded = 0; decoded < static_cast<int>(decodedColour_.size()); ++decoded) KeepOwnCopies(decoded);
    for (gfx::Surface*& surface : decodedColour_) {
        if (surface != nullptr) surface->Release();
        surface = nullptr;
    }
    for (DepthStore& store : decodedDepth_) ReleaseDepthStore(store);
    decodedColour_.clear();
    decodedDepth_.clear();
    decodedKeys_.clear();
    records_.clear();
    records_.shrink_to_fit();
}

void CBackdropTiles::UnloadLevel() {
    FreeLevelSurfaces();
    levelLoaded_ = false;
    // With a count of 0 DecodeTile refuses to work, and with the keys at -1 the next level's
    // Update binds tiles anew. The slot surfaces and the pixels in them remain.
    decodedCount_ = 0;
    nextDecoded_ = 0;
    std::fill(slotKeys_.begin(), slotKeys_.end(), -1);
}

void CBackdropTiles::LoadResidentUnits() {
    for (int r = 0; r < residentRows_; ++r) {
        for (int c = 0; c < residentColumns_; ++c) {
            LoadUnit(r, c, windowRow_ + UNIT_ROWS * r, windowColumn_ + UNIT_COLUMNS * c);
        }
    }
}

bool CBackdropTiles::ReadUnitFile(const std::string& name, bool black, std::string& contents) {
    // The unit name comes from the level data, so it is checked before it becomes part of a path;
    // the black unit's name is a constant and skips the check.
    if (!black && !cFileHandle::IsSafeName(name)) {
        DebugLog("CBackdropTiles::LoadUnit : (ERROR) : unit name %s leaves the data folders\n", name.c_str());
        return false;
    }
    // The relative data folder is tried first, and the configuration is not touched until a unit
    // is missing there. The folder found is kept in a static string, so later units skip the
    // lookup.
    bool read = platform::ReadWholeFile(std::string(UNIT_FOLDER) + name, contents);
    if (!read) {
        std::string& folder = InstallSource();
        if (folder.empty()) {
            const platform::Config& config = platform::GetConfig();
            std::string value;
            if (!config.HasSection(INSTALL_KEY)) {
                DebugLog("Couldn't find '%s' registry entry\n", INSTALL_KEY);
            } else if (!config.GetValue(INSTALL_KEY, INSTALL_SOURCE_VALUE, value)) {
                DebugLog("Problem finding regkey 'InstallSource'\n");
            } else {
                if (!value.empty() && value.back() != '\\' && value.back() != '/') value += '\\';
                value += UNIT_FOLDER;
                if (value.size() >= INSTALL_PATH_MAX) {
                    DebugLog("CBackdropTiles::LoadUnit : (ERROR) : the install-source folder is longer than %zu "
                             "characters\n",
                             INSTALL_PATH_MAX - 1);
                } else {
                    folder = value;
                }
            }
        }
        // Both lengths together have to leave room for a terminator, so 255 characters pass and
        // 256 do not.
        if (folder.size() + name.size() >= INSTALL_PATH_MAX) {
            DebugLog("CBackdropTiles::LoadUnit : (ERROR) : the install-source path of %s is too long\n",
                     name.c_str());
        } else {
            read = platform::ReadWholeFile(folder + name, contents);
        }
    }
    if (!read) {
        if (black) {
            DebugLog("Missing black.mcz!!!\n");
        } else {
            DebugLogPair("Missing MCZ:", name.c_str());
        }
        return false;
    }
    return true;
}

void CBackdropTiles::LoadUnit(int windowRow, int windowColumn, int firstTileRow, int firstTileColumn) {
    const int stride = residentColumns_ * UNIT_COLUMNS;
    auto recordAt = [&](int i, int j) -> BackdropTileRecord& {
        // records_ is one row-major grid over the whole window. With two units across the stride
        // is 26, so tile row 2, column 3 of the unit at window row 1, column 1 is record (10 + 2)
        // * 26 + 13 + 3 = 328.
        return records_[static_cast<size_t>(windowRow * UNIT_ROWS + i) * stride + windowColumn * UNIT_COLUMNS + j];
    };
    // Every record of the unit gets its key and loses its old parts first, so
    // a unit that cannot be read leaves empty records that show black.
    for (int i = 0; i < UNIT_ROWS; ++i) {
        for (int j = 0; j < UNIT_COLUMNS; ++j) {
            BackdropTileRecord& record = recordAt(i, j);
            record.colour.clear();
            record.depth.clear();
            record.decoded = false;
            record.slot = 0;
            // Row 3, column 5 of the level gives key 196613. Clearing decoded above forces a new
            // unpacking even if the old tile still sits in a decoded slot.
            record.key = ((firstTileRow + i) << 16) | (firstTileColumn + j);
        }
    }

    const int unitColumn = firstTileColumn / UNIT_COLUMNS;
    const int unitRow = firstTileRow / UNIT_ROWS;
    // The unit table is row-major too: with 4 units across, unit row 2, column 1 is entry 9.
    const int64_t unitIndex = int64_t{unitRow} * unitsAcross_ + unitColumn;
    if (unitColumn < 0 || unitColumn >= unitsAcross_ || unitRow < 0 || unitRow >= unitsDown_ ||
        unitIndex >= static_cast<int64_t>(levelData_.unitIndices.size())) {
        DebugLog("CBackdropTiles::LoadUnit : (ERROR) : unit %d, %d lies outside the level's unit table\n",
                 unitColumn, unitRow);
        return;
    }
    const int32_t fileIndex = levelData_.unitIndices[static_cast<size_t>(unitIndex)];
    const bool black = fileIndex == -1;
    if (!black && (fileIndex < 0 || fileIndex >= static_cast<int32_t>(levelData_.unitFileNames.size()))) {
        DebugLog("CBackdropTiles::LoadUnit : (ERROR) : unit %d, %d names file %d of %zu\n", unitColumn, unitRow,
                 fileIndex, levelData_.unitFileNames.size());
        return;
    }
    const std::string name = black ? std::string(BACKDROP_BLACK_UNIT) : levelData_.unitFileNames[fileIndex];
    ++unitsRead_;
    std::string contents;
    if (!ReadUnitFile(name, black, contents)) return;
    auto unit = std::make_unique<BackdropUnit>();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
    if (!ReadBackdropUnit(bytes, *unit, name.c_str())) return;
    // The records take the parts the reader copied out of the file.
    for (int i = 0; i < UNIT_ROWS; ++i) {
        for (int j = 0; j < UNIT_COLUMNS; ++j) {
            BackdropTileRecord& record = recordAt(i, j);
            BackdropUnitTile& tile = unit->tiles[static_cast<size_t>(i) * UNIT_COLUMNS + j];
            // Swapping hands over the compressed bytes without copying them; the records' cleared
            // vectors are freed with the unit.
            record.colour.swap(tile.colour);
            record.depth.swap(tile.depth);
        }
    }
}

void CBackdropTiles::SwapUnitColumns() {
    if (residentColumns_ < 2) return;
    const size_t stride = static_cast<size_t>(residentColumns_) * UNIT_COLUMNS;
    for (size_t row = 0; row < static_cast<size_t>(residentRows_) * UNIT_ROWS; ++row) {
        // Exchanges the records of the first two units in this tile row. The decoded flags and
        // slot numbers travel with the records, so tiles that remain in the window and in the
        // cache need no new unpacking.
        auto first = records_.begin() + static_cast<ptrdiff_t>(row * stride);
        std::swap_ranges(first, first + UNIT_COLUMNS, first + UNIT_COLUMNS);
    }
}

void CBackdropTiles::SwapUnitRows() {
    if (residentRows_ < 2) return;
    // Unit rows lie one after the other in memory, so one exchange of whole blocks is enough; with
    // two units across a block is 260 records.
    const ptrdiff_t unitRecords = static_cast<ptrdiff_t>(residentColumns_) * UNIT_COLUMNS * UNIT_ROWS;
    std::swap_ranges(records_.begin(), records_.begin() + unitRecords, records_.begin() + unitRecords);
}

void CBackdropTiles::StreamUnits() {
    const int column = std::clamp(firstColumn_, 0, levelWidth_ - residentColumns_ * UNIT_COLUMNS + 1);
    const int row = std::clamp(firstRow_, 0, levelHeight_ - residentRows_ * UNIT_ROWS + 1);
    const int unitColumn = column / UNIT_COLUMNS;
    const int unitRow = row / UNIT_ROWS;
    if (unitColumn == windowUnitColumn_ && unitRow == windowUnitRow_) return;

    const bool columnChanged = unitColumn != windowUnitColumn_;
    const bool rowChanged = unitRow != windowUnitRow_;
    // Judged before windowColumn_ and windowRow_ are overwritten below. A move of two units lands
    // more than one unit's tiles from the old start, and a diagonal move needs both a new column
    // and a new row; both reload the whole window. What remains is a step of one unit along one
    // axis.
    const bool jump = std::abs(column - windowColumn_) > UNIT_COLUMNS || std::abs(row - windowRow_) > UNIT_ROWS ||
                      (columnChanged && rowChanged);
    const int oldUnitColumn = windowUnitColumn_;
    const int oldUnitRow = windowUnitRow_;
    windowUnitColumn_ = unitColumn;
    windowUnitRow_ = unitRow;
    windowColumn_ = unitColumn * UNIT_COLUMNS;
    windowRow_ = unitRow * UNIT_ROWS;
    if (jump) {
        LoadResidentUnits();
        return;
    }
    const int lastColumn = residentColumns_ - 1;
    const int lastRow = residentRows_ - 1;
    // The new unit is loaded into the place of the one that drops out, and the swap then puts them
    // in order. Moving right with units 1 and 2 resident, unit 3 replaces unit 1, giving 3, 2, and
    // the swap makes it 2, 3. Thus the unit still in use is not read again.
    if (unitColumn < oldUnitColumn) {
        for (int r = 0; r < residentRows_; ++r) {
            LoadUnit(r, lastColumn, windowRow_ + UNIT_ROWS * r, windowColumn_);
        }
        SwapUnitColumns();
    } else if (unitColumn > oldUnitColumn) {
        for (int r = 0; r < residentRows_; ++r) {
            LoadUnit(r, 0, windowRow_ + UNIT_ROWS * r, windowColumn_ + UNIT_COLUMNS * lastColumn);
        }
        SwapUnitColumns();
    } else if (unitRow < oldUnitRow) {
        for (int c = 0; c < residentColumns_; ++c) {
            LoadUnit(lastRow, c, windowRow_, windowColumn_ + UNIT_COLUMNS * c);
        }
        SwapUnitRows();
    } else {
        for (int c = 0; c < residentColumns_; ++c) {
            LoadUnit(0, c, windowRow_ + UNIT_ROWS * lastRow, windowColumn_ + UNIT_COLUMNS * c);
        }
        SwapUnitRows();
    }
}

int CBackdropTiles::RecordIndex(int tileColumn, int tileRow) const {
    const int column = tileColumn - windowColumn_;
    const int row = tileRow - windowRow_;
    const int stride = residentColumns_ * UNIT_COLUMNS;
    // The column is checked as well as the row: one past the window's edge would otherwise yield
    // an index in the next row.
    if (column < 0 || column >= stride || row < 0 || row >= residentRows_ * UNIT_ROWS) return -1;
    return row * stride + column;
}

int32_t CBackdropTiles::GetResidentTileKey(int tileColumn, int tileRow) const {
    const int record = RecordIndex(tileColumn, tileRow);
    return record < 0 ? -1 : records_[static_cast<size_t>(record)].key;
}

bool CBackdropTiles::IsTileDecoded(int tileColumn, int tileRow) const {
    const int record = RecordIndex(tileColumn, tileRow);
    if (record < 0) return false;
    const BackdropTileRecord& entry = records_[static_cast<size_t>(record)];
    // The flag alone is not enough. The ring gives slots to other tiles without touching the old
    // record, and then the key in the slot no longer matches.
    return entry.decoded && entry.slot >= 0 && entry.slot < decodedCount_ &&
           decodedKeys_[static_cast<size_t>(entry.slot)] == entry.key;
}

void CBackdropTiles::SetView(float x, float y) {
    viewX_ = x;
    viewY_ = y;
}

void CBackdropTiles::SetScroll(float dx, float dy) {
    // Dividing by the squared length gives a vector along the movement with length 400 / distance:
    // a step of (3, 4) gives 1200 / 25 = 48 and 1600 / 25 = 64. No movement is handled apart to
    // avoid dividing by 0.
    const float d2 = dx * dx + dy * dy;
    if (d2 == 0.0f) {
        scrollX_ = scrollY_ = 0.0f;
    } else {
        scrollX_ = dx * 400.0f / d2;
        scrollY_ = dy * 400.0f / d2;
    }
}

void CBackdropTiles::ClassifyScroll() {
    const int horizontal = scrollX_ > 0.0f ? SCROLL_RIGHT : (scrollX_ < 0.0f ? SCROLL_LEFT : 0);
    const int vertical = scrollY_ < 0.0f ? SCROLL_UP : (scrollY_ > 0.0f ? SCROLL_DOWN : 0);
    // The stronger axis goes into the high four bits and the other into the low four, the order in
    // which PrefetchUntil works them off. On a tie the vertical one wins, and no movement gives 0.
    if (std::fabs(scrollY_) >= std::fabs(scrollX_)) {
        scrollCode_ = (vertical << 4) | horizontal;
    } else {
        scrollCode_ = (horizontal << 4) | vertical;
    }
}

void CBackdropTiles::SetViewCentre(float x, float y) {
    // The movement is taken against the old view, so it has to be computed before SetView replaces
    // it.
    const float dx = x - viewX_;
    const float dy = y - viewY_;
    SetView(x, y);
    SetScroll(dx, dy);
    ClassifyScroll();
}

void CBackdropTiles::Update() {
    if (!levelLoaded_) return;
    firstColumn_ = TruncatePixels(viewX_) / TILE;
    firstRow_ = TruncatePixels(viewY_) / TILE;
    // Streaming comes before binding, because the loop below finds tiles through RecordIndex,
    // which depends on the window.
    if (unitsAcross_ > RESIDENT_UNITS || unitsDown_ > RESIDENT_UNITS) StreamUnits();

    const int sx = TruncatePixels(viewX_);
    const int sy = TruncatePixels(viewY_);
    const int xOffset = -(sx % TILE);
    const int yOffset = sy % TILE;
    // The slots form a ring: tile column c belongs to slot column c modulo slotColumns_, so a tile
    // keeps its slot while the view scrolls. With 8 columns and view x = 300, xOffset is -44 and
    // columnShift is 8 - 2 = 6, so slot column 2 lands at screen column 0 with left = -44 and
    // shows tile column 2. Slot column 1 lands at screen column 7 with left = 852, off an
    // 800-pixel screen.
    const int columnShift = slotColumns_ - (sx % (slotColumns_ * TILE)) / TILE;
    const int rowShift = slotRows_ - (sy % (slotRows_ * TILE)) / TILE;
    for (int s = 0; s < slotRows_; ++s) {
        for (int t = 0; t < slotColumns_; ++t) {
            const int slot = s * slotColumns_ + t;
            const int screenRow = PositiveModulo(rowShift + s, slotRows_);
            const int screenColumn = PositiveModulo(columnShift + t, slotColumns_);
            // Positions move in whole pixels, which BackdropSlotPictures needs for keeping
            // pictures.
            const float left = static_cast<float>(TILE * screenColumn + xOffset);
            const float top = static_cast<float>(TILE * screenRow - yOffset);
            ScreenVertex* quad = &quads_[static_cast<size_t>(slot) * 4];
            quad[0].x = left;
            quad[0].y = top;
            quad[1].x = left;
            quad[1].y = top + TILE;
            quad[2].x = left + TILE;
            quad[2].y = top;
            quad[3].x = left + TILE;
            quad[3].y = top + TILE;

            // A slot off the screen (the far column or row while the view
            // stands near a tile's corner) gets its tile once it comes in.
            if (!QuadOnScreen(quad)) continue;
            const int tileRow = firstRow_ + screenRow;
            const int tileColumn = firstColumn_ + screenColumn;
            if (tileColumn < 0 || tileRow < 0 || tileColumn >= levelWidth_ || tileRow >= levelHeight_) continue;
            const int32_t key = (tileRow << 16) | tileColumn;
            if (key == slotKeys_[slot]) continue;
            const int record = RecordIndex(tileColumn, tileRow);
            if (record < 0) continue;
            const int decoded = DecodeTile(record, tileColumn, tileRow);
            // The slot's key is left as it was when no decoded slot can be had, so the next Update
            // tries again.
            if (decoded < 0) continue;
            // Shown in place: the slot takes a copy only when the decoded
            // slot is given to another tile while the screen still shows it.
            slotShows_[slot] = decoded;
            slotKeys_[slot] = key;
        }
    }
}

int CBackdropTiles::DecodeTile(int record, int tileColumn, int tileRow) {
    // Any tile of the resident window may be decoded, also those left of and
    // above the view that decoding ahead asks for when scrolling left or up.
    if (record != RecordIndex(tileColumn, tileRow)) return -1;
    // RecordIndex gives -1 outside the window, and PrefetchStep passes that on unchecked, so it is
    // sorted out here.
    if (record < 0 || record >= static_cast<int>(records_.size()) || decodedCount_ <= 0) return -1;
    BackdropTileRecord& entry = records_[static_cast<size_t>(record)];
    if (entry.slot < 0 || entry.slot >= decodedCount_) entry.slot = nextDecoded_;
    if (entry.decoded && decodedKeys_[entry.slot] == entry.key) return entry.slot;

    // Slots are reused in a ring, without regard to whether their tile is on screen.
    const int slot = nextDecoded_;
    if (!MakeDecodedSlot(slot)) return -1;
    // Before anything is overwritten, screen slots still showing this decoded slot copy its old
    // contents. This is what lets a cache of 30 slots serve a screen that shows 35 tiles.
    KeepOwnCopies(slot);
    if (!DecodeColour(entry, decodedColour_[slot])) return entry.slot;
    DecodeDepth(entry, tileRow, decodedDepth_[slot]);
    entry.decoded = true;
    entry.slot = slot;
    decodedKeys_[slot] = entry.key;
    // The ring moves on after a finished tile; with 30 slots, 29 is followed by 0.
    nextDecoded_ = (slot + 1) % decodedCount_;
    ++tilesDecoded_;
    return slot;
}

bool CBackdropTiles::DecodeColour(const BackdropTileRecord& record, gfx::Surface* target) {
    // A tile without a picture, or one the decoder refuses, shows black.
    auto decode = [&record](uint8_t* pixels) {
        if (pixels == nullptr) return;
        // A decoder result of 0 means failure; clearing the whole buffer then also removes
        // anything it may have written before giving up.
        if (record.colour.empty() ||
            DecodeJPEGToImage(pixels, TILE, TILE, record.colour.data(), record.colour.size()) == 0) {
            std::memset(pixels, 0, BACKDROP_COLOUR_BYTES);
        }
    };
    // Without a target the picture is unpacked into memory and counts as done; a target without
    // the decode surface is a failure.
    if (target == nullptr || dib_ == nullptr) {
        decode(dibBits_.data());
        return target == nullptr;
    }
    gfx::LockedRect locked;
    if (gfx::Failed(dib_->Lock(nullptr, locked, gfx::LOCK_WAIT))) return false;
    if (locked.pitch == TILE * 3) {
        // Rows without padding: the decoder writes the picture in place.
        decode(static_cast<uint8_t*>(locked.bits));
    } else {
        decode(dibBits_.data());
        for (int y = 0; y < TILE; ++y) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch,
                        dibBits_.data() + static_cast<size_t>(y) * TILE * 3, static_cast<size_t>(TILE) * 3);
        }
    }
    // Unlocked first, so that the copy below can read the surface. The Blt also brings the 24-bit
    // pixels into the target's layout.
    dib_->Unlock();
    return !gfx::Failed(target->Blt(nullptr, dib_, nullptr, gfx::BLT_WAIT, nullptr));
}

void CBackdropTiles::DecodeDepth(const BackdropTileRecord& record, int tileRow, DepthStore& target) {
    // The depth part inflates straight into the words (little-endian, as the
    // words of this machine), which a store of words keeps in place.
    static_assert(std::endian::native == std::endian::little, "depth words are read as the machine's words");
    target.wordsVersion = NextWordsVersion();
    // With a surface the words are prepared in a scratch buffer and written out at the end;
    // without one they are built in the store itself. Either way 16384 words make up the 32768
    // bytes asked of the inflater.
    std::vector<uint16_t>& indices = target.surface != nullptr ? depthScratch_ : target.words;
    indices.resize(BACKDROP_TILE_PIXELS);
    uint16_t* words = indices.data();
    bool inflated = false;
    if (!record.depth.empty()) {
        inflated = InflateDepthWords(record.depth.data(), record.depth.size(), reinterpret_cast<uint8_t*>(words),
                                     BACKDROP_DEPTH_BYTES);
        if (!inflated) {
            DebugLog("CBackdropTiles::DecodeTile : (ERROR) : the depth of tile %d, %d does not inflate to %zu "
                     "bytes\n",
                     record.key & 0xFFFF, record.key >> 16, BACKDROP_DEPTH_BYTES);
            // Kept for inspection.
            cFileHandle dump;
            if (dump.Open("dbuff.dat", "wb") == 0) {
                dump.Write(record.depth.data(), 1, record.depth.size());
                dump.Close();
            }
        }
    }
    uint32_t bias = 0;
    if (levelData_.depthBiasOn) {
        // The bias grows by one step per row of units above the bottom one. With 4 unit rows, a
        // bias of 100 and tile row 15, the tile lies in unit row 1, so 4 - 1 - 1 = 2 steps add
        // 200.
        const int64_t rowsBelow = int64_t{unitsDown_} - 1 - tileRow / UNIT_ROWS;
        bias = static_cast<uint32_t>(int64_t{levelData_.depthBias} * rowsBelow) & 0xFFFFu;
    }
    // Each index (the farthest where there are none), biased, limited and
    // converted through the depth table.
    const uint16_t* table = depthTable_;
    if (!inflated) {
        const uint32_t biased = std::min<uint32_t>(FARTHEST_INDEX + bias, 0xFFFFu);
        std::fill(indices.begin(), indices.end(), table != nullptr ? table[biased] : static_cast<uint16_t>(biased));
    } else {
        // Adding in 32 bits and limiting keeps far depths from wrapping round to near ones: 65500
        // + 200 gives 65535, not 164.
        if (bias != 0) {
            for (size_t i = 0; i < BACKDROP_TILE_PIXELS; ++i)
                words[i] = static_cast<uint16_t>(std::min<uint32_t>(words[i] + bias, 0xFFFFu));
        }
        // Any 16-bit value can turn up as an index, so the table needs 65536 entries. The
        // converted values are stored in the tile, so a decoded slot reflects the table and bias
        // that were current when it was unpacked.
        if (table != nullptr) {
            // Four words a round: the lookups are independent of each other.
            static_assert(BACKDROP_TILE_PIXELS % 4 == 0);
            for (size_t i = 0; i < BACKDROP_TILE_PIXELS; i += 4) {
                const uint16_t a = table[words[i]], b = table[words[i + 1]];
                const uint16_t c = table[words[i + 2]], d = table[words[i + 3]];
                words[i] = a;
                words[i + 1] = b;
                words[i + 2] = c;
                words[i + 3] = d;
            }
        }
    }
    if (target.surface != nullptr) {
        gfx::LockedRect locked;
        if (gfx::Failed(target.surface->Lock(nullptr, locked, gfx::LOCK_WAIT))) return;
        WriteDepthRows(locked, indices.data());
        target.surface->Unlock();
    }
}

bool CBackdropTiles::CopyDepthStore(const DepthStore& from, DepthStore& to) {
    to.wordsVersion = NextWordsVersion();
    // CreateDepthStore picks the form of both stores by the same two conditions, so as a rule they
    // match and the copy is a blit or a vector assignment.
    if (from.surface != nullptr && to.surface != nullptr) {
        return !gfx::Failed(to.surface->Blt(nullptr, from.surface, nullptr, gfx::BLT_WAIT, nullptr));
    }
    if (from.surface == nullptr && to.surface == nullptr) {
        to.words = from.words;
        return true;
    }
    // A store that could not be made as a surface: go through the words.
    std::vector<uint16_t> words;
    if (from.surface != nullptr) {
        gfx::LockedRect locked;
        if (gfx::Failed(from.surface->Lock(nullptr, locked, gfx::LOCK_READ_ONLY))) return false;
        const uint32_t bytes = gfx::BytesPerPixel(locked.layout);
        words.resize(BACKDROP_TILE_PIXELS);
        for (int y = 0; y < TILE; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
            for (int x = 0; x < TILE; ++x) words[static_cast<size_t>(y) * TILE + x] = ReadDepthWord(row + x * bytes, bytes);
        }
        from.surface->Unlock();
        // The target has no surface here, so it takes over the words and from now on counts as a
        // store of words.
        to.words = std::move(words);
        return true;
    }
    gfx::LockedRect locked;
    if (gfx::Failed(to.surface->Lock(nullptr, locked, gfx::LOCK_WAIT))) return false;
    WriteDepthRows(locked, from.words.data());
    to.surface->Unlock();
    return true;
}

gfx::Surface* CBackdropTiles::SlotColour(int slot) const {
    const int decoded = slotShows_[static_cast<size_t>(slot)];
    gfx::Surface* own = slotTextures_[static_cast<size_t>(slot)];
    // A slot without a texture of its own yields null even while a decoded tile is bound, since
    // KeepOwnCopies would have nowhere to put the picture later.
    return decoded >= 0 && own != nullptr ? decodedColour_[static_cast<size_t>(decoded)] : own;
}

const CBackdropTiles::DepthStore& CBackdropTiles::SlotDepth(int slot) const {
    const int decoded = slotShows_[static_cast<size_t>(slot)];
    return decoded >= 0 ? decodedDepth_[static_cast<size_t>(decoded)] : slotDepth_[static_cast<size_t>(slot)];
}

void CBackdropTiles::KeepOwnCopies(int decoded) {
    for (int slot = 0; slot < static_cast<int>(slotShows_.size()); ++slot) {
        if (slotShows_[static_cast<size_t>(slot)] != decoded) continue;
        gfx::Surface* own = slotTextures_[static_cast<size_t>(slot)];
        gfx::Surface* colour = decodedColour_[static_cast<size_t>(decoded)];
        if (own != nullptr && colour != nullptr) own->Blt(nullptr, colour, nullptr, gfx::BLT_WAIT, nullptr);
        CopyDepthStore(decodedDepth_[static_cast<size_t>(decoded)], slotDepth_[static_cast<size_t>(slot)]);
        // From here on the slot reads its own surfaces; its tile key stays, so Update does not
        // unpack the tile again.
        slotShows_[static_cast<size_t>(slot)] = -1;
    }
}

bool CBackdropTiles::GetSlotDepth(int slot, std::vector<uint16_t>& words) const {
    if (slot < 0 || slot >= static_cast<int>(slotDepth_.size())) return false;
    // The caller gets 16-bit words whatever form the store has: 32-bit surfaces are cut back to
    // their top 16 bits by ReadDepthWord.
    const DepthStore& store = SlotDepth(slot);
    if (store.surface == nullptr) {
        words = store.words;
        return true;
    }
    gfx::LockedRect locked;
    if (gfx::Failed(store.surface->Lock(nullptr, locked, gfx::LOCK_READ_ONLY))) return false;
    const uint32_t bytes = gfx::BytesPerPixel(locked.layout);
    words.resize(BACKDROP_TILE_PIXELS);
    for (int y = 0; y < TILE; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
        for (int x = 0; x < TILE; ++x) words[static_cast<size_t>(y) * TILE + x] = ReadDepthWord(row + x * bytes, bytes);
    }
    store.surface->Unlock();
    return true;
}

int32_t CBackdropTiles::GetSlotKey(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slotKeys_.size())) return -1;
    return slotKeys_[static_cast<size_t>(slot)];
}

gfx::Surface* CBackdropTiles::GetSlotTexture(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slotTextures_.size())) return nullptr;
    return SlotColour(slot);
}

const ScreenVertex* CBackdropTiles::GetSlotQuad(int slot) const {
    if (slot < 0 || slot >= GetSlotCount() || quads_.empty()) return nullptr;
    return &quads_[static_cast<size_t>(slot) * 4];
}

void CBackdropTiles::SetAmbientLight(uint32_t argb) {
    // This sets all corners and wipes the point lights added before, so the ambient light comes
    // first in a frame and AddPointLight adds to it.
    for (ScreenVertex& vertex : quads_) vertex.colour = argb;
}

void CBackdropTiles::AddPointLight(uint32_t argb, float radius, float x, float y) {
    // Also refuses NaN, and keeps the division by radius below from meeting 0.
    if (!(radius > 0.0f)) return;
    const float radius2 = radius * radius;
    for (ScreenVertex& vertex : quads_) {
        // Measured in screen pixels from the quad corners, so Update has to have placed them for
        // this view. Corners that neighbouring tiles share lie at the same point and receive the
        // same light, which leaves no seam.
        const float dx = vertex.x - x;
        const float dy = vertex.y - y;
        const float d2 = dx * dx + dy * dy;
        if (!(d2 < radius2)) continue;
        // The light falls off linearly, from 1 at its centre to 0 at the radius: at distance 100
        // with radius 200, f is 0.5 and a channel of 128 adds 64.
        const float f = 1.0f - std::sqrt(d2) / radius;
        uint32_t colour = vertex.colour & 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t have = (vertex.colour >> shift) & 0xFFu;
            const uint32_t add = static_cast<uint32_t>(static_cast<float>((argb >> shift) & 0xFFu) * f);
            colour |= std::min<uint32_t>(have + add, 255u) << shift;
        }
        vertex.colour = colour;
    }
}

bool CBackdropTiles::CopyDepthToBuffer() {
    if (depthBuffer_ == nullptr) return true;
    // Slots kept as surfaces are blitted; slots kept as words share one lock.
    bool needsLock = false;
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        const ScreenVertex* quad = &quads_[static_cast<size_t>(slot) * 4];
        const int left = static_cast<int>(quad[0].x);
        const int top = static_cast<int>(quad[0].y);
        if (left >= screenWidth_ || top >= screenHeight_ || left + TILE <= 0 || top + TILE <= 0) continue;
        if (SlotDepth(slot).surface == nullptr) {
            needsLock = true;
            continue;
        }
        // Source and destination are cut by the same amount, so nothing is stretched: left = -44
        // gives destination 0..84 and source 44..128.
        const gfx::Rect destination{std::max(left, 0), std::max(top, 0), std::min(left + TILE, screenWidth_),
                                    std::min(top + TILE, screenHeight_)};
        const gfx::Rect source{std::max(0, -left), std::max(0, -top), std::max(0, -left) + destination.Width(),
                               std::max(0, -top) + destination.Height()};
        if (gfx::Failed(depthBuffer_->Blt(&destination, SlotDepth(slot).surface, &source,
                                          gfx::BLT_WAIT, nullptr))) {
            return false;
        }
    }
    if (!needsLock) return true;
    gfx::LockedRect locked;
    if (gfx::Failed(depthBuffer_->Lock(nullptr, locked, gfx::LOCK_WAIT))) return false;
    const uint32_t bytes = gfx::BytesPerPixel(locked.layout);
    // Limited by the locked surface as well, so a smaller depth buffer is not written past its
    // edge.
    const int width = std::min(screenWidth_, static_cast<int>(locked.width));
    const int height = std::min(screenHeight_, static_cast<int>(locked.height));
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        const DepthStore& store = SlotDepth(slot);
        if (store.surface != nullptr || store.words.size() != BACKDROP_TILE_PIXELS) continue;
        const ScreenVertex* quad = &quads_[static_cast<size_t>(slot) * 4];
        const int left = static_cast<int>(quad[0].x);
        const int top = static_cast<int>(quad[0].y);
        const int x0 = std::max(left, 0);
        const int x1 = std::min(left + TILE, width);
        const int y0 = std::max(top, 0);
        const int y1 = std::min(top + TILE, height);
        if (x1 <= x0) continue;
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
            // Starts x0 - left words into the row: for left = -44 the 44 words hidden at the left
            // are passed over.
            const uint16_t* from = store.words.data() + static_cast<size_t>(y - top) * TILE + (x0 - left);
            if (bytes == 2) {
                std::memcpy(row + static_cast<size_t>(x0) * 2, from, static_cast<size_t>(x1 - x0) * 2);
                continue;
            }
            for (int x = x0; x < x1; ++x, ++from) {
                const uint32_t word = WidenDepth(*from);
                std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
            }
        }
    }
    depthBuffer_->Unlock();
    return true;
}

bool CBackdropTiles::SignDepthCopy() {
    if (depthBuffer_ == nullptr) return false;
    const gfx::Surface* target = device_->RenderTarget();
    // Coverage is claimed when target and depth buffer belong together and both have exactly the
    // screen's size.
    bool covers = target != nullptr && target->AttachedDepth() == depthBuffer_ &&
                  static_cast<int>(target->Width()) == screenWidth_ && static_cast<int>(target->Height()) == screenHeight_ &&
                  static_cast<int>(depthBuffer_->Width()) == screenWidth_ &&
                  static_cast<int>(depthBuffer_->Height()) == screenHeight_;
    int64_t pixels = 0;
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        const ScreenVertex* quad = &quads_[static_cast<size_t>(slot) * 4];
        const int left = static_cast<int>(quad[0].x);
        const int top = static_cast<int>(quad[0].y);
        if (left >= screenWidth_ || top >= screenHeight_ || left + TILE <= 0 || top + TILE <= 0) continue;
        const DepthStore& store = SlotDepth(slot);
        const bool copied = store.surface != nullptr || store.words.size() == BACKDROP_TILE_PIXELS;
        if (!copied) covers = false;
        // Describes this slot's part of the depth copy: its place on screen and the identity and
        // versions of its contents, so a change of any of them changes what is signed.
        const uint64_t words[6] = {static_cast<uint64_t>(slot), static_cast<uint64_t>(static_cast<int64_t>(left)),
                                   static_cast<uint64_t>(static_cast<int64_t>(top)),
                                   store.surface != nullptr ? store.surface->Serial() : 0,
                                   store.surface != nullptr ? store.surface->ContentVersion() : 0,
                                   copied ? store.wordsVersion : 0};
        device_->Sign(words, sizeof words);
        // The quads lie side by side on a 128-pixel grid, so their visible parts add up to 800 *
        // 600 = 480000 on such a screen just when nothing is left open.
        pixels += static_cast<int64_t>(std::min(left + TILE, screenWidth_) - std::max(left, 0)) *
                  (std::min(top + TILE, screenHeight_) - std::max(top, 0));
    }
    return covers && pixels == static_cast<int64_t>(screenWidth_) * screenHeight_;
}

bool CBackdropTiles::Draw() {
    if (!levelLoaded_) return false;
    // A pass that only signs reads no clock and decodes nothing ahead.
    const bool signsOnly = device_ != nullptr && device_->SignsOnly();
    // Taken before drawing starts, so the time spent on drawing comes out of the budget for
    // unpacking ahead.
    const uint32_t deadline = signsOnly ? 0 : platform::TimeMs() + PREFETCH_BUDGET_MS;
    drawnX_ = viewX_;
    drawnY_ = viewY_;

    if (device_ != nullptr && !gfx::Failed(device_->BeginScene())) {
        using gfx::RenderState;
        using gfx::TextureStageState;
        // These states are set before BeginFrame, which reads them to decide whether kept pictures
        // apply. Modulate multiplies the texture by the corner colours, which is how the lights
        // take effect, and depth is off because it is copied in separately.
        device_->SetRenderState(RenderState::BlendEnable, 0);
        device_->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
        device_->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
        device_->SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
        device_->SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::TextureArg::Texture);
        device_->SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::SelectArg1);
        device_->SetTextureStageState(0, TextureStageState::MinFilter, gfx::TextureFilter::Point);
        device_->SetTextureStageState(0, TextureStageState::MagFilter, gfx::TextureFilter::Point);
        device_->SetRenderState(RenderState::TexturePerspective, 0);
        device_->SetRenderState(RenderState::Cull, gfx::CullMode::Clockwise);
        device_->SetRenderState(RenderState::DepthEnable, 0);
        device_->SetRenderState(RenderState::DepthWrite, 0);
        // A slot drawn as it was last frame shows the picture it drew then.
        pictures_.BeginFrame(*device_, quads_.data(), GetSlotCount());
        // A first answer from the quads' positions; a failed draw or an incomplete depth copy
        // takes it back below.
        coveredScreen_ = pictures_.CoversTarget();
        constexpr uint32_t layout = gfx::VERTEX_XYZRHW | gfx::VERTEX_DIFFUSE | gfx::VERTEX_TEX1;
        drawnSlots_.clear();
        for (int slot = 0; slot < GetSlotCount(); ++slot) {
            const ScreenVertex* quad = &quads_[static_cast<size_t>(slot) * 4];
            if (!QuadOnScreen(quad)) continue;
            gfx::Surface* texture = SlotColour(slot);
            device_->SetTexture(0, texture);
            if (!signsOnly && pictures_.Reuse(slot, quad, texture)) {
                // The copied slot still reports the draw it replaces, with the same arguments.
                device_->SignDrawPrimitive(gfx::PrimitiveType::TriangleStrip, layout, quad, 4);
                continue;
            }
            if (!gfx::Failed(device_->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, layout, quad, 4, 0))) {
                // Noted for Keep, which waits until the scene has ended before it reads the
                // target.
                drawnSlots_.push_back(slot);
            } else {
                coveredScreen_ = false;
            }
        }
        device_->SetTexture(0, nullptr);
        device_->SetRenderState(RenderState::Cull, gfx::CullMode::CounterClockwise);
        device_->EndScene();
        if (!signsOnly) {
            for (int slot : drawnSlots_) pictures_.Keep(slot, &quads_[static_cast<size_t>(slot) * 4], SlotColour(slot));
        }
    } else {
        coveredScreen_ = false;
    }

    // Runs in signing passes too, and before the depth is copied, as it reads positions and
    // versions but no pixels.
    if (device_ != nullptr && !SignDepthCopy()) coveredScreen_ = false;
    if (signsOnly) return true;
    if (!CopyDepthToBuffer()) return false;
    PrefetchUntil(deadline);
    return true;
}

void CBackdropTiles::PrefetchAhead() {
    if (levelLoaded_) PrefetchUntil(platform::TimeMs() + PREFETCH_BUDGET_MS);
}

void CBackdropTiles::PrefetchUntil(uint32_t deadline) {
    Prefetch(scrollCode_ >> 4, deadline);
    // The signed difference survives the wrap of the millisecond clock: at 0xFFFFFFFE with a
    // deadline of 4 it is -6, so there is still time. The secondary direction gets what the main
    // one has left.
    if (static_cast<int32_t>(platform::TimeMs() - deadline) < 0) Prefetch(scrollCode_ & 0x0F, deadline);
}

bool CBackdropTiles::QuadOnScreen(const ScreenVertex* quad) const {
    // Corner 0 is top-left and corner 3 bottom-right. A quad that merely touches an edge counts as
    // off the screen.
    return quad[0].x < static_cast<float>(screenWidth_) && quad[0].y < static_cast<float>(screenHeight_) &&
           quad[3].x > 0.0f && quad[3].y > 0.0f;
}

int CBackdropTiles::ColumnsShown() const {
    // The part of a tile hidden at the left adds to the width before rounding up: 800 pixels at
    // view x = 300 make (44 + 800 + 127) / 128 = 7 columns, and at x = 100 they make 8.
    return (PositiveModulo(TruncatePixels(viewX_), TILE) + screenWidth_ + TILE - 1) / TILE;
}

int CBackdropTiles::RowsShown() const {
    return (PositiveModulo(TruncatePixels(viewY_), TILE) + screenHeight_ + TILE - 1) / TILE;
}

void CBackdropTiles::Prefetch(int direction, uint32_t deadline) {
    // The strip starts at its first tile on each call; tiles still in the cache cost next to
    // nothing, so successive frames get further along. At the level's edge the clamp settles on
    // the outermost row or column.
    switch (direction) {
        case SCROLL_UP:
            prefetchColumn_ = firstColumn_;
            prefetchRow_ = std::max(firstRow_ - 1, 0);
            break;
        case SCROLL_RIGHT:
            prefetchRow_ = firstRow_;
            prefetchColumn_ = std::min(firstColumn_ + ColumnsShown(), levelWidth_ - 1);
            break;
        case SCROLL_DOWN:
            prefetchColumn_ = firstColumn_;
            prefetchRow_ = std::min(firstRow_ + RowsShown(), levelHeight_ - 1);
            break;
        case SCROLL_LEFT:
            prefetchRow_ = firstRow_;
            prefetchColumn_ = std::max(firstColumn_ - 1, 0);
            break;
        default:
            return;
    }
    // The step comes before the clock, so one tile is tried even when the deadline has passed.
    while (PrefetchStep(direction) && static_cast<int32_t>(platform::TimeMs() - deadline) < 0) {
    }
}

bool CBackdropTiles::PrefetchStep(int direction) {
    if (prefetchColumn_ < 0 || prefetchRow_ < 0 || prefetchColumn_ >= levelWidth_ || prefetchRow_ >= levelHeight_) {
        return false;
    }
    // The strip ahead runs along the tiles the screen shows.
    if (direction == SCROLL_UP || direction == SCROLL_DOWN) {
        if (prefetchColumn_ >= firstColumn_ + ColumnsShown()) return false;
        // The result is ignored: a tile that cannot be unpacked is passed over and the strip goes
        // on.
        DecodeTile(RecordIndex(prefetchColumn_, prefetchRow_), prefetchColumn_, prefetchRow_);
        ++prefetchColumn_;
        return true;
    }
    if (prefetchRow_ >= firstRow_ + RowsShown()) return false;
    DecodeTile(RecordIndex(prefetchColumn_, prefetchRow_), prefetchColumn_, prefetchRow_);
    ++prefetchRow_;
    return true;
}

/*
 * Holds the automap's data: grids of map units with their visited tiles, the flags and map objects
 * drawn over them, and their saved form. ReadWMD builds a grid from a level's world-map file,
 * SetVisitation marks tiles in it, and IsNearVisited and CornerLight read those marks. Positions
 * of flags and objects are kept as fractions of the map, so they hold at any zoom. Saves are plain
 * sequences of fields, so each writer must keep the order its reader expects. Textures and icons
 * exist only between Activate and Deactivate.
 */
#include "screens/ingame/AutomapMaps.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/LevelInfo.h"
#include "core/cFileHandle.h"
#include "screens/ingame/ScreenQuad.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"
#include "world/WorldMapLayout.h"

namespace {

namespace layout = world_map_layout;

constexpr int32_t LEGACY_LEVELS = 46;
constexpr const char* INVALID_IMAGE = "invalid.ink";
constexpr const char* FLAG_ICON = "./Data/Interface/MapModeFLG00Mini.bmp";
// World-map header words the automap reads.
constexpr size_t WORD_COLUMNS = 1;
constexpr size_t WORD_ROWS = 2;
constexpr size_t WORD_IMAGES = 8;
constexpr size_t WORD_DETAIL = 9;
constexpr size_t HEADER_WORDS = 10;

// The whole buffer is written as one item, so a result of 1 means that every byte went out.
bool WriteAll(cFileHandle* file, const ByteWriter& out) {
    return file != nullptr && file->Write(out.Data().data(), out.Size(), 1) == 1;
}

// A size of 0 succeeds without a read, as for a map with no units; a null file fails even then.
bool ReadExactly(cFileHandle* file, void* buffer, size_t size) {
    return file != nullptr && (size == 0 || file->Read(buffer, size, 1) == 1);
}

// The ".ink" form of a world-map image name: cut at the first full stop.
// A name that is no plain file name, does not fit, or names no picture in
// the texture folder becomes "invalid.ink".
std::string ImageName(const std::string& stored) {
    // For example "town.01.bmp" becomes "town.ink", and a name without a full stop just gains the
    // ending.
    std::string name = stored.substr(0, stored.find('.')) + ".ink";
    // A length equal to NAME_SIZE is refused too, because ReadWMD copies the name with its
    // terminating zero.
    if (name.size() >= sMapImage::NAME_SIZE || !cFileHandle::IsSafeName(name)) return INVALID_IMAGE;
    cFileHandle probe;
    if (probe.Open(name.c_str(), "rb") != 0) return INVALID_IMAGE;
    probe.Close();
    return name;
}

// The pictures of the map objects by kind.
constexpr std::array<const char*, MAP_ICON_KINDS> ICON_TEXTURES = {
    "circle.ink",            "doorregular.ink",        "doorsecret.ink",   "doorwall.ink",
    "transporter.ink",       "doorregular2.ink",       "doorwall2.ink",    "doorsecret2.ink",
    "doorregularsecret.ink", "doorregularsecret2.ink", "doorwall3.ink",    "doorregularsecret3.ink",
    "doorregular3.ink",      "doorsecret3.ink",        "signblue.ink",     "signgreen.ink",
    "signpurple.ink",        "signred.ink",            "signyellow.ink",   "objwall.ink",
    "alphaonly.ink",         "bridge.ink",
};

}  // namespace

// Null for a kind outside the table, so callers may pass a kind read from a save, which LoadFile
// does not check.
const char* MapIconTexture(int32_t kind) {
    return kind >= 0 && kind < MAP_ICON_KINDS ? ICON_TEXTURES[static_cast<size_t>(kind)] : nullptr;
}

// The grid size of a level in old saves, where the world-map file itself does not give it. Level
// 14 answers {7, 4}, level 30 {3, 3}; levels such as 19 or 46 answer {0, 0}, a map without units.
sLegacyMapLayout LegacyMapLayout(int32_t levelId) {
    if (levelId < 0 || levelId >= LEGACY_LEVELS) return {0, 0};
    if (levelId == 4) return {14, 5};
    if (levelId == 5) return {5, 3};
    if (levelId == 12) return {12, 4};
    if (levelId >= 13 && levelId <= 15) return {7, 4};
    if (levelId == 10 || levelId == 11 || (levelId >= 16 && levelId <= 18) || (levelId >= 23 && levelId <= 39)) {
        return {3, 3};
    }
    return {0, 0};
}

// The buffer is cleared first and its last byte never written, so a long text is cut and still
// ends in zero. SaveFile writes the whole buffer, so clearing also keeps remains of a longer,
// older note out of the save. Null gives an empty note.
void CFlagInfo::SetNote(const char* text) {
    note.fill('\0');
    if (text != nullptr) std::strncpy(note.data(), text, NOTE_SIZE - 1);
}

// Writes x, y and the full note buffer, in the order LoadFile reads them. The widget id is left
// out because it means nothing in another session.
bool CFlagInfo::SaveFile(cFileHandle* file) const {
    ByteWriter out;
    out.F32(xFraction);
    out.F32(yFraction);
    out.Bytes(note.data(), NOTE_SIZE);
    if (WriteAll(file, out)) return true;
    DebugLog("CFlagInfo::SaveFile : Unable to write out flag save info struct to file.");
    return false;
}

bool CFlagInfo::LoadFile(cFileHandle* file) {
    uint8_t bytes[SAVE_SIZE];
    if (!ReadExactly(file, bytes, sizeof bytes)) {
        DebugLog("CFlagInfo::LoadFile : Can't read in the flag save info struct.\n");
        return false;
    }
    ByteReader in(bytes, sizeof bytes);
    const float x = in.F32();
    const float y = in.F32();
    // Checked before anything is stored, so a refused flag keeps its old values.
    if (!IsSavedFraction(x) || !IsSavedFraction(y)) {
        DebugLog("CFlagInfo::LoadFile : (ERROR) : a flag at %g, %g lies off any map.\n", static_cast<double>(x),
                 static_cast<double>(y));
        return false;
    }
    xFraction = x;
    yFraction = y;
    in.Bytes(note.data(), NOTE_SIZE);
    // The note in the file need not end in zero, so the end is set here.
    note[NOTE_SIZE - 1] = '\0';
    // No icon exists yet; CMapInfo::Activate makes one.
    widgetId = -1;
    return true;
}

// Moves the icon so that its bottom left corner marks the flag's point. With map width 400, origin
// 100 and fraction 0.5, x is 300; y is worked out alike and then raised by ICON_HEIGHT. Does
// nothing while the flag has no icon.
void CFlagInfo::Place(int32_t originX, int32_t originY, int32_t mapWidth, int32_t mapHeight, int32_t clipLeft,
                      int32_t clipTop, int32_t clipWidth, int32_t clipHeight) const {
    cInterfaceManager* interface = WindowInterface();
    cInterfaceObject* icon = interface != nullptr && widgetId != -1 ? interface->GetObject(widgetId) : nullptr;
    if (icon == nullptr) return;
    const int32_t x = MapPixel(mapWidth, xFraction) + originX;
    const int32_t y = MapPixel(mapHeight, yFraction) + originY - ICON_HEIGHT;
    icon->SetX(x);
    icon->SetY(y);
    icon->SetTargetX(x);
    icon->SetTargetY(y);
    icon->SetDestRect({x, y, x + icon->GetWidth(), y + icon->GetHeight()});
    // An icon that sticks out of the clip area by even one pixel is disabled, not cut.
    const bool inside = x >= clipLeft && x + icon->GetWidth() <= clipLeft + clipWidth && y >= clipTop &&
                        y + icon->GetHeight() <= clipTop + clipHeight;
    icon->SetEnabled(inside);
}

// The fields go out in the order LoadFile reads them, and together they must fill SAVE_SIZE bytes.
bool CMapObjectInfo::SaveFile(cFileHandle* file) const {
    ByteWriter out;
    out.I32(markerKey);
    out.F32(xFraction);
    out.F32(yFraction);
    out.I32(iconWidth);
    out.I32(iconHeight);
    for (const float f : facing) out.F32(f);
    out.U32(colour);
    out.I32(kind);
    if (WriteAll(file, out)) return true;
    DebugLog("CMapObjectInfo::SaveFile : Unable to write out objectSaveInfo struct to file.");
    return false;
}

bool CMapObjectInfo::LoadFile(cFileHandle* file) {
    uint8_t bytes[SAVE_SIZE];
    if (!ReadExactly(file, bytes, sizeof bytes)) {
        DebugLog("CMapObjectInfo::LoadFile : Can't read in the objectSaveInfo struct.\n");
        return false;
    }
    ByteReader in(bytes, sizeof bytes);
    // Read into a temporary, so this object changes only when all the checks have passed.
    CMapObjectInfo read;
    read.markerKey = in.I32();
    read.xFraction = in.F32();
    read.yFraction = in.F32();
    read.iconWidth = in.I32();
    read.iconHeight = in.I32();
    for (float& f : read.facing) f = in.F32();
    read.colour = in.U32();
    read.kind = in.I32();
    // The comparisons also refuse a facing that is not a number, since every comparison with one
    // is false.
    const bool facingFits = std::all_of(read.facing.begin(), read.facing.end(),
                                        [](float f) { return f >= -1.0f && f <= 1.0f; });
    if (!IsSavedFraction(read.xFraction) || !IsSavedFraction(read.yFraction) || read.iconWidth < 0 ||
        read.iconWidth > MAX_ICON_SIDE || read.iconHeight < 0 || read.iconHeight > MAX_ICON_SIDE || !facingFits) {
        DebugLog("CMapObjectInfo::LoadFile : (ERROR) : the map object of marker %d lies at %g, %g, %d by %d pixels, "
                 "which no map holds.\n",
                 static_cast<int>(read.markerKey), static_cast<double>(read.xFraction),
                 static_cast<double>(read.yFraction), static_cast<int>(read.iconWidth),
                 static_cast<int>(read.iconHeight));
        return false;
    }
    *this = read;
    return true;
}

// Turns a fraction into pixels, cut towards zero: size 400 and fraction 0.25 give 100. The product
// is limited before the cast because converting a float outside the integer's range is undefined;
// not-a-number, which fails the comparison with itself, gives 0.
int32_t MapPixel(int32_t size, float fraction) {
    const float pixel = static_cast<float>(size) * fraction;
    if (!(pixel == pixel)) return 0;
    return static_cast<int32_t>(std::clamp(pixel, -static_cast<float>(MAX_MAP_PIXEL), static_cast<float>(MAX_MAP_PIXEL)));
}

// Also false for not-a-number, so loaders need no separate test for it. Negative fractions are
// allowed down to the limit, as a flag's corner may lie beyond the map's edge.
bool IsSavedFraction(float fraction) { return fraction >= -MAX_SAVED_FRACTION && fraction <= MAX_SAVED_FRACTION; }

// Opaque grey from a brightness limited to 0 to 1. The multiplication copies the byte into all
// three colour channels: 0.5 gives 127, or 0x7F, and so 0xFF7F7F7F.
uint32_t MapCornerColour(float brightness) {
    const auto grey = static_cast<uint32_t>(std::clamp(brightness, 0.0f, 1.0f) * 255.0f);
    return 0xFF000000u + grey * 0x010101u;
}

CDungeonInfo::CDungeonInfo() = default;

CDungeonInfo::~CDungeonInfo() = default;

void CDungeonInfo::SetViewDefaults() { SetZoomStep(0); }

// Per step a unit grows by 12 by 8 pixels and a tile by 3 by 2, four to one in both directions.
// The number of tiles in a unit is taken from these sizes, so the increments have to change
// together.
void CDungeonInfo::SetZoomStep(int32_t step) {
    unitWidth = UNIT_WIDTH + 12 * step;
    unitHeight = UNIT_HEIGHT + 8 * step;
    tileWidth = TILE_WIDTH + 3 * step;
    tileHeight = TILE_HEIGHT + 2 * step;
    zoomScale = static_cast<float>(unitHeight) / static_cast<float>(UNIT_HEIGHT);
}

// Units lie row by row: with 7 columns, row 2 and column 3 give index 17. Null outside the grid,
// which lets callers ask for neighbours beyond an edge.
sMapUnit* CDungeonInfo::Unit(int32_t row, int32_t column) {
    if (row < 0 || column < 0 || row >= rows || column >= columns) return nullptr;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
    return index < units.size() ? &units[index] : nullptr;
}

const sMapUnit* CDungeonInfo::Unit(int32_t row, int32_t column) const {
    return const_cast<CDungeonInfo*>(this)->Unit(row, column);
}

// Versions from 0 to LEGACY_VERSION select the old layout; a negative one such as -1 means the
// current one. The zoom is reset first for old saves because ReadWMD sizes the tile arrays from
// the unit and tile sizes.
bool CDungeonInfo::LoadWMD(int32_t level, int32_t version) {
    const bool legacy = version >= 0 && version <= LEGACY_VERSION;
    if (legacy) SetViewDefaults();
    return ReadWMD(level, legacy, false);
}

// Reads the picture names and indices again but keeps the visited tiles, the view's origin and the
// grid; it fails if the file's grid has another size.
bool CDungeonInfo::ReloadWMD() { return ReadWMD(levelId, false, true); }

// Reads everything into locals and replaces the grid only after the last check, so a failed read
// leaves units and images as they were. Without keepTiles, however, the level id and origin are
// set at once, even if the read then fails. keepTiles is for refreshing a loaded map; otherwise
// all tiles start unvisited.
bool CDungeonInfo::ReadWMD(int32_t level, bool legacy, bool keepTiles) {
    const LevelInfo* info = GetLevelInfo(level);
    if (!keepTiles) {
        levelId = level;
        originX = 0;
        originY = 0;
    }
    if (info == nullptr) return false;
    cFileHandle file;
    if (file.Open((std::string(info->name) + ".wmd").c_str(), "rb") != 0) return false;
    std::string bytes;
    file.ReadRest(bytes);
    file.Close();
    ByteReader in(bytes.data(), bytes.size());
    if (!in.Has(layout::HEADER_SIZE)) {
        DebugLog("Can't read WMD Header File.\n");
        return false;
    }
    std::array<int32_t, HEADER_WORDS> header{};
    for (int32_t& word : header) word = in.I32();
    if (header[0] != static_cast<int32_t>(layout::VERSION)) {
        DebugLog("Invalid .wmd version number.\n");
        return false;
    }
    int32_t newColumns = header[WORD_COLUMNS];
    int32_t newRows = header[WORD_ROWS];
    const int32_t imageCount = header[WORD_IMAGES];
    const bool fileDetail = header[WORD_DETAIL] != 0;
    // An old save uses the built-in layout only when the file's detail word is 0; otherwise the
    // file's own grid counts.
    const bool legacyGrid = legacy && !fileDetail;
    if (legacyGrid) {
        const sLegacyMapLayout old = LegacyMapLayout(level);
        newColumns = old.columns;
        newRows = old.rows;
    }
    // These limits come before any allocation. The image count is checked against the bytes left
    // in the file, multiplied in 64 bits so that a huge count cannot wrap round and pass.
    if (newColumns < 0 || newRows < 0 || newColumns > MAX_UNITS || newRows > MAX_UNITS || imageCount < 0 ||
        static_cast<uint64_t>(imageCount) * layout::UNIT_RECORD_SIZE > in.Remaining()) {
        DebugLog(imageCount < 0 ? "Can't create the mpa_unitTextureID."
                                : "Can't read the map file names from the WMD file.");
        return false;
    }
    std::vector<sMapImage> newImages;
    std::vector<int32_t> indices;
    const size_t squares = static_cast<size_t>(newColumns) * static_cast<size_t>(newRows);
    // The old layout gives every square its own image, numbered in order, and reads no names from
    // the file.
    if (legacyGrid) {
        newImages.resize(squares);
        for (size_t i = 0; i < squares; ++i) indices.push_back(static_cast<int32_t>(i));
    } else {
        newImages.resize(static_cast<size_t>(imageCount));
        for (sMapImage& image : newImages) {
            const std::string name = ImageName(in.FixedString(layout::UNIT_RECORD_SIZE));
            std::memcpy(image.name.data(), name.c_str(), name.size() + 1);
        }
        if (squares * layout::UNIT_INDEX_SIZE > in.Remaining()) {
            DebugLog("Can't read the pUnitIndexArray from the WMD file.");
            return false;
        }
        for (size_t i = 0; i < squares; ++i) {
            const int32_t index = in.I32();
            // An index that names no image becomes -1, so the square stays in the grid without a
            // picture.
            indices.push_back(index >= 0 && index < imageCount ? index : -1);
        }
    }
    if (keepTiles && (newColumns != columns || newRows != rows)) {
        DebugLog("CDungeonInfo::ReloadWMD : the world-map file of level %d changed its grid.\n",
                 static_cast<int>(levelId));
        return false;
    }
    detail = fileDetail ? 1 : 0;
    images = std::move(newImages);
    if (keepTiles) {
        // Only the picture changes; the tiles of the unit stay.
        for (size_t i = 0; i < units.size() && i < indices.size(); ++i) units[i].imageIndex = indices[i];
        return true;
    }
    columns = newColumns;
    rows = newRows;
    units.assign(squares, sMapUnit{});
    for (size_t i = 0; i < squares; ++i) {
        sMapUnit& unit = units[i];
        unit.imageIndex = indices[i];
        // Fixes the unit's tile count at the zoom in force now. A later zoom step changes the
        // pixel sizes but not these arrays.
        unit.tilesAcross = unitWidth / tileWidth;
        unit.tilesDown = unitHeight / tileHeight;
        unit.tiles.assign(static_cast<size_t>(unit.tilesAcross * unit.tilesDown), 0);
    }
    return true;
}

// Restores the visited tiles from a save. levelId, columns and rows must already hold the saved
// values, because the tile bytes carry no sizes of their own. The grid is then rebuilt from the
// world-map file, and the saved tiles are laid over it.
bool CDungeonInfo::LoadFile(cFileHandle* file, int32_t version) {
    const int32_t savedColumns = columns;
    const int32_t savedRows = rows;
    if (savedColumns < 0 || savedRows < 0 || savedColumns > MAX_UNITS || savedRows > MAX_UNITS) {
        DebugLog("CDungeonInfo::LoadFile : Can't create the tile array.\n");
        return false;
    }
    const bool legacy = version >= 0 && version <= LEGACY_VERSION;
    int32_t readColumns = savedColumns;
    int32_t readRows = savedRows;
    if (legacy) {
        // Old saves hold the tiles of the old layout, which is dropped after.
        if (!LoadWMD(levelId, version)) return false;
        // LoadWMD has just replaced the grid with the old layout, and that is the size of the tile
        // block in such a save.
        readColumns = columns;
        readRows = rows;
    }
    const auto tilesPerUnit = static_cast<size_t>((UNIT_WIDTH / TILE_WIDTH) * (UNIT_HEIGHT / TILE_HEIGHT));
    std::vector<uint8_t> saved(static_cast<size_t>(readColumns) * static_cast<size_t>(readRows) * tilesPerUnit);
    if (!ReadExactly(file, saved.data(), saved.size())) {
        DebugLog("CDungeonInfo::LoadFile : Can't read the m_mapUnits[i][j].m_tiles.\n");
        return false;
    }
    if (!LoadWMD(levelId, -1)) return false;
    // The old tiles were read only to move the file past them; the map starts unvisited.
    if (legacy) return true;
    // Only the part common to both grids is copied. If the save had 3 columns and the file now has
    // 4, the fourth stays unvisited. The source index uses the saved column count, or the rows
    // would shift against each other.
    for (int32_t r = 0; r < std::min(rows, readRows); ++r) {
        for (int32_t c = 0; c < std::min(columns, readColumns); ++c) {
            sMapUnit* unit = Unit(r, c);
            const size_t from = (static_cast<size_t>(r) * static_cast<size_t>(readColumns) + static_cast<size_t>(c)) *
                                tilesPerUnit;
            const size_t count = std::min(unit->tiles.size(), tilesPerUnit);
            std::copy_n(saved.begin() + static_cast<std::ptrdiff_t>(from), count, unit->tiles.begin());
        }
    }
    return true;
}

// Writes the tile bytes unit by unit, row by row, without counts; LoadFile works out the length
// from the grid.
bool CDungeonInfo::SaveTiles(cFileHandle* file) const {
    for (const sMapUnit& unit : units) {
        if (!unit.tiles.empty() && (file == nullptr || file->Write(unit.tiles.data(), unit.tiles.size(), 1) != 1)) {
            DebugLog("CDungeonInfo::SaveFile : Unable to write out tile array to file.");
            return false;
        }
    }
    return true;
}

// Marks the tile under a point given in map pixels at the current zoom, not in screen pixels. With
// units of 48 by 32 and tiles of 12 by 8, the point (130, 40) lies in column 2 and row 1; the rest
// (34, 8) is tile column 2 and tile row 1, so tile 1 * 4 + 2 = 6 is set.
void CDungeonInfo::SetVisitation(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || unitWidth <= 0 || unitHeight <= 0 || x / unitWidth >= columns || y / unitHeight >= rows) {
        DebugLog("CDungeonInfo::SetVisitation() : off the bounds of the map.\n");
        return;
    }
    const int32_t column = x / unitWidth;
    const int32_t row = y / unitHeight;
    sMapUnit* unit = Unit(row, column);
    if (unit == nullptr) return;
    const int32_t tileColumn = (x - column * unitWidth) / tileWidth;
    const int32_t tileRow = (y - row * unitHeight) / tileHeight;
    const int32_t tile = tileRow * unit->tilesAcross + tileColumn;
    if (tile >= 0 && static_cast<size_t>(tile) < unit->tiles.size()) unit->tiles[static_cast<size_t>(tile)] = 1;
}

// False for a unit or tile that does not exist, so IsNearVisited can look past the right and
// bottom edges.
bool CDungeonInfo::IsTileVisited(int32_t row, int32_t column, int32_t tile) const {
    const sMapUnit* unit = Unit(row, column);
    return unit != nullptr && tile >= 0 && static_cast<size_t>(tile) < unit->tiles.size() &&
           unit->tiles[static_cast<size_t>(tile)] != 0;
}

// True when the tile under the point or one of its eight neighbours has been visited. The
// neighbours are found in tile coordinates of the whole map, so the search crosses from one unit
// into the next.
bool CDungeonInfo::IsNearVisited(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || unitWidth <= 0 || unitHeight <= 0 || x / unitWidth >= columns || y / unitHeight >= rows) {
        DebugLog("CDungeonInfo::SetVisitation() : off the bounds of the map.\n");
        return false;
    }
    const int32_t across = unitWidth / tileWidth;
    const int32_t down = unitHeight / tileHeight;
    // Tile coordinates over the whole map.
    const int32_t tileX = (x / unitWidth) * across + (x % unitWidth) / tileWidth;
    const int32_t tileY = (y / unitHeight) * down + (y % unitHeight) / tileHeight;
    for (int32_t ty = tileY - 1; ty <= tileY + 1; ++ty) {
        for (int32_t tx = tileX - 1; tx <= tileX + 1; ++tx) {
            // Tested before dividing: integer division cuts towards zero, so -1 / 4 would be 0 and
            // name the first unit.
            if (tx < 0 || ty < 0) continue;
            // Back from map to unit coordinates: with four tiles across, tx = 9 is tile column 1
            // of unit column 2.
            if (IsTileVisited(ty / down, tx / across, (ty % down) * across + tx % across)) return true;
        }
    }
    return false;
}

// Brightness from 0 to 1 at a tile's corners, in the order top left, top right, bottom left,
// bottom right. Each visited tile nearby lights them from its centre, fading to nothing at the
// radius, so the explored area has soft edges. All zero when the unit does not exist.
std::array<float, 4> CDungeonInfo::CornerLight(int32_t row, int32_t column, int32_t tile) const {
    std::array<float, 4> light{};
    const sMapUnit* unit = Unit(row, column);
    if (unit == nullptr || unit->tilesAcross <= 0) return light;
    const float radius = 50.0f * zoomScale;
    const float radius2 = radius * radius;
    // A quick test against the top left corner alone spares the four distances for tiles far away.
    // At scale 1 it is 6400 + 2500 = 8900, a distance of about 94 pixels.
    const float cutOff = 80.0f * zoomScale * 80.0f * zoomScale + radius2;
    const float tx = static_cast<float>(originX + unitWidth * column + tileWidth * (tile % unit->tilesAcross));
    const float ty = static_cast<float>(originY + unitHeight * row + tileHeight * (tile / unit->tilesAcross));
    const std::array<std::array<float, 2>, 4> corners = {
        {{tx, ty},
         {tx + static_cast<float>(tileWidth), ty},
         {tx, ty + static_cast<float>(tileHeight)},
         {tx + static_cast<float>(tileWidth), ty + static_cast<float>(tileHeight)}}};
    // The surrounding units are searched too, so that light passes over unit borders without a
    // seam; units beyond the map are skipped.
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            const sMapUnit* near = Unit(r, c);
            if (near == nullptr || near->tilesAcross <= 0) continue;
            for (size_t k = 0; k < near->tiles.size(); ++k) {
                if (near->tiles[k] == 0) continue;
                const auto index = static_cast<int32_t>(k);
                const float cx = static_cast<float>(originX + unitWidth * c + tileWidth * (index % near->tilesAcross)) +
                                 static_cast<float>(tileWidth) / 2.0f;
                const float cy = static_cast<float>(originY + unitHeight * r + tileHeight * (index / near->tilesAcross)) +
                                 static_cast<float>(tileHeight) / 2.0f;
                const float nx = corners[0][0] - cx;
                const float ny = corners[0][1] - cy;
                if (nx * nx + ny * ny >= cutOff) continue;
                for (size_t p = 0; p < corners.size(); ++p) {
                    const float dx = corners[p][0] - cx;
                    const float dy = corners[p][1] - cy;
                    const float d = dx * dx + dy * dy;
                    // With radius 50 and a centre 30 pixels away this adds (2500 - 900) / 2500 =
                    // 0.64. Two such tiles reach 1.28, which is limited to 1 at the end.
                    if (d < radius2) light[p] += (radius2 - d) / radius2;
                }
            }
        }
    }
    for (float& value : light) value = std::min(value, 1.0f);
    return light;
}

CMapInfo::~CMapInfo() { Deactivate(); }

// Makes an icon that sends its messages to the automap and returns its widget id, or -1 without an
// interface manager. The caller has to store the id, as nothing here remembers it. Used both for
// planted flags and for a new one being dragged.
int32_t CMapInfo::AddFlagIcon() {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return -1;
    const int32_t id = interface->AddDragnDrop(FLAG_ICON, 0, 0, CFlagInfo::ICON_HEIGHT, CFlagInfo::ICON_WIDTH, 0,
                                               ADDRESS_AUTOMAP);
    if (cInterfaceObject* icon = id != -1 ? interface->GetObject(id) : nullptr) {
        icon->SetMessageCode(CMapInfo::FLAG_CLICK_CODE);
    }
    return PlaceWidget(id);
}

// Loads the unit pictures and makes an icon for each flag, so flags and images must be in place
// before. The active_ test matters: a second run would overwrite the ids of the first set, which
// could then never be released.
void CMapInfo::Activate() {
    if (active_) return;
    active_ = true;
    SetViewDefaults();
    for (sMapImage& image : images) image.textureId = AddQuadTexture(image.name.data());
    for (CFlagInfo& flag : flags) flag.widgetId = AddFlagIcon();
}

// Gives back what Activate took and resets the zoom; harmless when the map is not active, so the
// destructor can call it at any time.
void CMapInfo::Deactivate() {
    if (!active_) return;
    active_ = false;
    for (sMapImage& image : images) ReleaseQuadTexture(image.textureId);
    for (CFlagInfo& flag : flags) RemoveWindowWidget(flag.widgetId);
    SetViewDefaults();
}

// Writes the fixed part with the grid size and the counts, then flags, objects and tiles. The
// counts must come first because the records after them have no end mark. Stops at the first
// failure, which can leave a partly written file.
bool CMapInfo::SaveFile(cFileHandle* file) const {
    ByteWriter out;
    out.I32(levelId);
    out.I8(static_cast<int8_t>(dungeonNumber));
    out.I8(static_cast<int8_t>(dungeonLevel));
    out.U8(0);
    out.U8(detail);
    out.I32(originX);
    out.I32(originY);
    out.I32(columns);
    out.I32(rows);
    out.I32(static_cast<int32_t>(flags.size()));
    out.I32(static_cast<int32_t>(objects.size()));
    if (!WriteAll(file, out)) {
        DebugLog("CMapInfo::SaveFile : Unable to write out map save info struct to file.");
        return false;
    }
    for (const CFlagInfo& flag : flags) {
        if (!flag.SaveFile(file)) return false;
    }
    for (const CMapObjectInfo& object : objects) {
        if (!object.SaveFile(file)) return false;
    }
    return SaveTiles(file);
}

// The map number from the level's table entry, or -1 for an unknown level.
int32_t AutomapAreaGroup(int32_t level) {
    const LevelInfo* info = GetLevelInfo(level);
    return info != nullptr ? info->map : -1;
}

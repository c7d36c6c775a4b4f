#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class cFileHandle;

// What the automap remembers of one map: its grid of map units with the
// visited tiles of each, the flags the player planted with their notes, and
// the doors, walls, signs, transporters and bridges found there. Positions
// of flags and objects are fractions (0 to 1) of the map's width and height,
// so they stay put when the zoom changes.

// A flag planted on the map with its note.
class CFlagInfo {
public:
    static constexpr size_t NOTE_SIZE = 256;
    // x and y fractions and the note.
    static constexpr size_t SAVE_SIZE = 8 + NOTE_SIZE;
    // The mini-flag icon.
    static constexpr int32_t ICON_WIDTH = 13;
    static constexpr int32_t ICON_HEIGHT = 33;

    // Copies the text, cut to 255 characters and always ended.
    void SetNote(const char* text);
    const char* GetNote() const { return note.data(); }
    bool SaveFile(cFileHandle* file) const;
    // One saved flag; the note is ended inside its 256 bytes whatever the
    // file holds. False with a log line on a short read or a place that is
    // not a saved fraction (then the flag is left as it was).
    bool LoadFile(cFileHandle* file);
    // Puts the icon with its bottom-left corner on the flag and shows it only
    // when it lies wholly inside the clip rectangle.
    void Place(int32_t originX, int32_t originY, int32_t mapWidth, int32_t mapHeight, int32_t clipLeft,
               int32_t clipTop, int32_t clipWidth, int32_t clipHeight) const;

    int32_t widgetId = -1;
    float xFraction = 0.0f;
    float yFraction = 0.0f;
    std::array<char, NOTE_SIZE> note{};
};

// A thing of the level shown on the map, known by its marker key.
class CMapObjectInfo {
public:
    static constexpr size_t SAVE_SIZE = 40;

    bool SaveFile(cFileHandle* file) const;
    // One saved object; false with a log line on a short read or on a place,
    // icon size or facing outside what a save may hold (then the object is
    // left as it was).
    bool LoadFile(cFileHandle* file);

    int32_t markerKey = 0;
    float xFraction = 0.0f;
    float yFraction = 0.0f;
    int32_t iconWidth = 16;
    int32_t iconHeight = 22;
    std::array<float, 3> facing{};
    uint32_t colour = 0xFFFFFFFFu;
    int32_t kind = 0;
};

// A picture of the map named by the level's world-map file.
struct sMapImage {
    static constexpr size_t NAME_SIZE = 32;
    int32_t textureId = -1;
    std::array<char, NAME_SIZE> name{};
};

// One map unit: its picture and its tiles, 0 until visited.
struct sMapUnit {
    int32_t imageIndex = -1;
    int32_t tilesAcross = 0;
    int32_t tilesDown = 0;
    std::vector<uint8_t> tiles;
};

// The saved header of one map.
struct sMapSaveInfo {
    static constexpr size_t SIZE = 32;
    int32_t levelId = 0;
    int8_t dungeonNumber = 0;
    int8_t dungeonLevel = 0;
    uint8_t detail = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t flagCount = 0;
    int32_t objectCount = 0;
};

// The icon textures of the map-object kinds 0 (a party member's marker) to
// 21; null outside.
inline constexpr int32_t MAP_ICON_KINDS = 22;
const char* MapIconTexture(int32_t kind);

// The opaque grey of a corner's brightness, clamped to full white.
uint32_t MapCornerColour(float brightness);

// The pixel offset of a fraction of a map's width or height: size x fraction
// cut toward zero, kept within +-MAX_MAP_PIXEL (a fraction that is not a
// number gives 0), so that a thing far off the map, or a damaged save, draws
// off the screen instead of overflowing.
inline constexpr int32_t MAX_MAP_PIXEL = 1000000;
int32_t MapPixel(int32_t size, float fraction);
// Flags, objects and a map's origin as a saved game may hold them: a
// fraction within +-MAX_SAVED_FRACTION, an icon side 0 to MAX_ICON_SIDE
// pixels, a unit facing component within -1 to 1, an origin within
// +-MAX_MAP_PIXEL.
inline constexpr float MAX_SAVED_FRACTION = 1000.0f;
inline constexpr int32_t MAX_ICON_SIDE = 256;
bool IsSavedFraction(float fraction);

// The unit grid of old saves, by level id 0 to 45, for maps whose world-map
// file has no detail flag.
struct sLegacyMapLayout {
    int32_t columns;
    int32_t rows;
};
sLegacyMapLayout LegacyMapLayout(int32_t levelId);
// The level table's automap number of a level; levels of group 1 share the
// overland map. -1 outside the table.
int32_t AutomapAreaGroup(int32_t level);

// The layout and tiles of a map.
class CDungeonInfo {
public:
    static constexpr int32_t UNIT_WIDTH = 192;
    static constexpr int32_t UNIT_HEIGHT = 128;
    static constexpr int32_t TILE_WIDTH = 48;
    static constexpr int32_t TILE_HEIGHT = 32;
    // The largest grid a map may have, across and down.
    static constexpr int32_t MAX_UNITS = 256;
    // The last save version whose maps have the old layout.
    static constexpr int32_t LEGACY_VERSION = 20;

    CDungeonInfo();
    virtual ~CDungeonInfo();
    CDungeonInfo(const CDungeonInfo&) = delete;
    CDungeonInfo& operator=(const CDungeonInfo&) = delete;

    // Builds the layout and empty tiles from the level's world-map file; a
    // version from 0 to 20 gives the old layout of such saves. False when
    // the file cannot be opened or read (one log line for a bad file).
    bool LoadWMD(int32_t level, int32_t version);
    // Reads the images and unit image indices again; tiles, view and origin
    // stay. False when the file cannot be read or its grid changed.
    bool ReloadWMD();
    // The tiles of one saved map, whose saved grid is in columns and rows:
    // every saved tile array is read, and the tiles of units that the
    // current layout still has are kept (none for the old layout).
    bool LoadFile(cFileHandle* file, int32_t version);
    bool SaveTiles(cFileHandle* file) const;
    // Marks the tile under the map point (pixels from the map's top-left
    // corner at the current zoom) visited.
    void SetVisitation(int32_t x, int32_t y);
    // Whether the tile under the map point, or one of its eight neighbours
    // (across unit borders), is visited; false (logged) outside the map.
    bool IsNearVisited(int32_t x, int32_t y) const;
    bool IsTileVisited(int32_t row, int32_t column, int32_t tile) const;
    // The brightness (0 to 1) of the four corners of a tile of a unit, in
    // the order top-left, top-right, bottom-left, bottom-right: the light
    // of every visited tile of the unit and its eight neighbours within the
    // light radius of 50 pixels at zoom 1.0.
    std::array<float, 4> CornerLight(int32_t row, int32_t column, int32_t tile) const;
    void SetViewDefaults();
    // Zoom steps from 1.0: unit width by 12 and height by 8, tiles by 3 and
    // 2 per step.
    void SetZoomStep(int32_t step);
    int32_t MapWidth() const { return unitWidth * columns; }
    int32_t MapHeight() const { return unitHeight * rows; }
    sMapUnit* Unit(int32_t row, int32_t column);
    const sMapUnit* Unit(int32_t row, int32_t column) const;

    int32_t levelId = 0;
    int32_t dungeonNumber = 0;
    int32_t dungeonLevel = 0;
    uint8_t detail = 1;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<sMapImage> images;
    // rows x columns units, row by row.
    std::vector<sMapUnit> units;
    int32_t unitWidth = UNIT_WIDTH;
    int32_t unitHeight = UNIT_HEIGHT;
    int32_t tileWidth = TILE_WIDTH;
    int32_t tileHeight = TILE_HEIGHT;
    float zoomScale = 1.0f;

private:
    bool ReadWMD(int32_t level, bool legacy, bool keepTiles);
};

// The automap of one map with its flags and objects (head first).
class CMapInfo : public CDungeonInfo {
public:
    // The most flags and objects one map keeps.
    static constexpr int32_t MAX_FLAGS = 1024;
    static constexpr int32_t MAX_OBJECTS = 8192;
    // A right click on a mini-flag posts this code to the automap.
    static constexpr int32_t FLAG_CLICK_CODE = 12;

    CMapInfo() = default;
    ~CMapInfo() override;

    // Takes the pictures' textures and makes the flags' icons.
    void Activate();
    // Gives back the textures and removes the icons.
    void Deactivate();
    bool SaveFile(cFileHandle* file) const;
    // Makes a flag's mini-flag icon on the automap's address.
    static int32_t AddFlagIcon();
    bool IsActive() const { return active_; }

    std::vector<CFlagInfo> flags;
    std::vector<CMapObjectInfo> objects;

private:
    bool active_ = false;
};

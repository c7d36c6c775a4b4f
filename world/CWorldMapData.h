#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3.h"

class CBackdropTiles;
class cFileHandle;

// A level's world-map data, read from its ".wmd" file: how the level's
// pre-rendered backdrop is cut up. The map is a grid of W x H units, each a
// pre-rendered image in its own ".mcz" file cut into 13 x 10 tiles of
// 128 x 128; the unit index array names the image standing on each unit
// square. A loaded map hands its unit names and index array to the backdrop
// tile streamer.
class CWorldMapData {
public:
    CWorldMapData();
    ~CWorldMapData();
    CWorldMapData(const CWorldMapData&) = delete;
    CWorldMapData& operator=(const CWorldMapData&) = delete;

    // Reads a ".wmd" through the file layer, keeping the file open while the
    // data is loaded, and hands the unit names, the index array and the
    // depth scale to the backdrop tiles (when set). False with one log line
    // when the file is short or not version 8; what was read is then dropped.
    // Indices that name no unit image read as -1 (a black square).
    bool Load(const char* fileName);
    // Closes the file and forgets everything read; counts and sizes zero.
    void Release();
    bool IsLoaded() const { return file_ != nullptr; }

    // The view point as fractions of the map's width and height (0 when the
    // map has no tiles).
    void GetViewFraction(float& x, float& y) const;
    // The depth added per unit row of a dungeon map; handed on to the
    // backdrop tiles at once when the map is loaded.
    void SetDepthScale(uint16_t scale);
    uint16_t GetDepthScale() const { return depthScale_; }

    const std::string& GetFileName() const { return fileName_; }
    int32_t GetUnitCount() const { return static_cast<int32_t>(unitNames_.size()); }
    // The image file of a unit record, "" outside the records.
    const std::string& GetUnitName(int32_t unit) const;
    int32_t GetUnitsAcross() const { return unitsAcross_; }
    int32_t GetUnitsDown() const { return unitsDown_; }
    // The image index on a unit square (row from the top), -1 for none and
    // outside the grid.
    int32_t GetUnitIndex(int32_t column, int32_t row) const;
    const std::vector<int32_t>& GetUnitIndexArray() const { return unitIndices_; }
    int32_t GetTileWidth() const { return tileWidth_; }
    int32_t GetTileHeight() const { return tileHeight_; }
    int32_t GetTilesAcross() const { return tilesAcross_; }
    int32_t GetTilesDown() const { return tilesDown_; }
    int32_t GetTileCount() const { return tileCount_; }
    int32_t GetTextureEntryCount() const { return textureEntryCount_; }
    uint8_t GetDungeonFlag() const { return dungeonFlag_; }

    // The point in the map-view frame the world computes each frame from its
    // camera, and the screen-sized rectangle around it.
    Vector3 mapViewPoint;
    float viewLeft = 0.0f;
    float viewTop = 0.0f;
    float viewRight = 0.0f;
    float viewBottom = 0.0f;
    // The backdrop tile streamer the renderer draws for this level (not
    // owned; the system object owns the one streamer), null when none.
    CBackdropTiles* backdropTiles = nullptr;

private:
    bool Fail(const char* message);
    void HandToBackdrop() const;

    std::string fileName_;
    std::unique_ptr<cFileHandle> file_;
    std::vector<std::string> unitNames_;
    std::vector<int32_t> unitIndices_;
    int32_t tileWidth_ = 0;
    int32_t tileHeight_ = 0;
    int32_t tilesAcross_ = 0;
    int32_t tilesDown_ = 0;
    int32_t tileCount_ = 0;
    int32_t textureEntryCount_ = 0;
    uint8_t dungeonFlag_ = 0;
    uint16_t depthScale_ = 0;
    int32_t unitsAcross_ = 0;
    int32_t unitsDown_ = 0;
};

/*
 * Reads a level's map file into memory, checks it and passes the result to the backdrop tile
 * streamer. An open file is what marks the map as loaded, so a failure after opening goes through
 * Fail, which releases everything. The lookups that follow rely on the sizes and arrays that Load
 * leaves consistent.
 */
#include "world/CWorldMapData.h"

#include <string>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "engine/textures/CBackdropTiles.h"
#include "world/WorldMapLayout.h"

namespace layout = world_map_layout;

CWorldMapData::CWorldMapData() = default;

CWorldMapData::~CWorldMapData() { Release(); }

bool CWorldMapData::Fail(const char* message) {
    DebugLog("%s", message);
    Release();
    return false;
}

bool CWorldMapData::Load(const char* fileName) {
    // The old map is dropped first, so even a file that cannot be opened leaves this object empty.
    Release();
    cFileHandle* opened = OpenGameFile(fileName, true, true);
    if (opened == nullptr) return false;
    file_.reset(opened);
    std::string bytes;
    file_->ReadRest(bytes);
    ByteReader in(bytes.data(), bytes.size());
    // The reads up to Skip(3) take 40 bytes, nine 4-byte fields, a flag and three skipped bytes,
    // and are not checked one by one.
    if (!in.Has(layout::HEADER_SIZE)) return Fail("Can't read WMD Header File.\n");
    if (in.U32() != layout::VERSION) return Fail("Invalid .wmd version number.\n");
    fileName_ = fileName;
    const int32_t across = in.I32();
    const int32_t down = in.I32();
    tilesAcross_ = in.I32();
    tilesDown_ = in.I32();
    tileWidth_ = in.I32();
    tileHeight_ = in.I32();
    textureEntryCount_ = in.I32();
    const uint32_t unitCount = in.U32();
    dungeonFlag_ = in.U8();
    in.Skip(3);
    // Unsigned products: a hostile header cannot overflow them.
    tileCount_ = static_cast<int32_t>(static_cast<uint32_t>(tilesAcross_) * static_cast<uint32_t>(tilesDown_));

    // The 64-bit product cannot wrap, and the test precedes reserve, so a false count cannot
    // request memory for names the file does not hold.
    if (uint64_t{unitCount} * layout::UNIT_RECORD_SIZE > in.Remaining()) {
        return Fail("Can't read the map file names from the WMD file.");
    }
    unitNames_.reserve(unitCount);
    for (uint32_t u = 0; u < unitCount; ++u) unitNames_.push_back(in.FixedString(layout::UNIT_RECORD_SIZE));
    // Negative sizes must go before the unsigned casts below, which would turn them into huge
    // ones.
    if (across < 0 || down < 0) return Fail("Can't create the m_pUnitIndexArray.");
    const uint64_t squares = uint64_t(uint32_t(across)) * uint32_t(down);
    if (squares * layout::UNIT_INDEX_SIZE > in.Remaining()) {
        return Fail("Can't read the m_pUnitIndexArray from the WMD file.");
    }
    // Stored only after the size check, so that the grid size always matches the array
    // GetUnitIndex reads.
    unitsAcross_ = across;
    unitsDown_ = down;
    unitIndices_.resize(static_cast<size_t>(squares));
    int32_t unknown = 0;
    for (int32_t& index : unitIndices_) {
        index = in.I32();
        // With 5 units, index 4 stays and 5 becomes NO_UNIT; the load carries on.
        if (index < layout::NO_UNIT || index >= static_cast<int64_t>(unitCount)) {
            index = layout::NO_UNIT;
            ++unknown;
        }
    }
    if (unknown > 0) {
        DebugLog("CWorldMapData::Load : (WARNING) : %d unit squares of %s name no unit image; they show black.\n",
                 unknown, fileName);
    }
    HandToBackdrop();
    return true;
}

// Leaves the depth scale, the streamer pointer and the view fields alone, so a scale set before a
// load still reaches the backdrop.
void CWorldMapData::Release() {
    file_.reset();
    fileName_.clear();
    unitNames_.clear();
    unitIndices_.clear();
    tileWidth_ = tileHeight_ = tilesAcross_ = tilesDown_ = tileCount_ = 0;
    textureEntryCount_ = 0;
    unitsAcross_ = unitsDown_ = 0;
    dungeonFlag_ = 0;
}

// Sends the full set each time, even when only the depth scale has changed.
void CWorldMapData::HandToBackdrop() const {
    if (backdropTiles == nullptr || !IsLoaded()) return;
    BackdropLevelData data;
    data.unitFileNames = unitNames_;
    data.unitIndices = unitIndices_;
    data.depthBiasOn = dungeonFlag_ != 0;
    data.depthBias = depthScale_;
    backdropTiles->SetLevelData(data);
}

void CWorldMapData::SetDepthScale(uint16_t scale) {
    depthScale_ = scale;
    HandToBackdrop();
}

const std::string& CWorldMapData::GetUnitName(int32_t unit) const {
    // Static, so that the returned reference stays valid for an index outside the records.
    static const std::string none;
    if (unit < 0 || unit >= GetUnitCount()) return none;
    return unitNames_[static_cast<size_t>(unit)];
}

int32_t CWorldMapData::GetUnitIndex(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= unitsAcross_ || row >= unitsDown_) return layout::NO_UNIT;
    // Rows are stored one after another: on a grid 4 units across, column 1 of row 2 is entry 9.
    return unitIndices_[static_cast<size_t>(row) * static_cast<size_t>(unitsAcross_) + static_cast<size_t>(column)];
}

void CWorldMapData::GetViewFraction(float& x, float& y) const {
    // The map's pixel size as 32-bit products taken as unsigned.
    const uint32_t width = static_cast<uint32_t>(tilesAcross_) * static_cast<uint32_t>(tileWidth_);
    const uint32_t height = static_cast<uint32_t>(tilesDown_) * static_cast<uint32_t>(tileHeight_);
    // With 26 tiles of 128 the width is 3328, so a view point x of 832 gives 0.25.
    x = width != 0 ? mapViewPoint.x / static_cast<float>(width) : 0.0f;
    y = height != 0 ? mapViewPoint.y / static_cast<float>(height) : 0.0f;
}

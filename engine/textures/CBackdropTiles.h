#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/ScreenVertex.h"
#include "engine/textures/BackdropSlotPictures.h"

namespace platform::gfx {
class DrawSystem;
class RenderDevice;
class Surface;
enum class PixelLayout : uint8_t;
}  // namespace platform::gfx

// What the streamer draws through. The draw system makes its surfaces; the
// device draws the slot quads (null: nothing is drawn, the bookkeeping still
// runs); the depth buffer receives the slots' depth (null: no depth copy).
// depthCopyLayout is the display's depth-copy format: when the display found
// that its depth buffer accepts blits from system-memory surfaces of that
// 16-bit format, depth tiles are kept as such surfaces and blitted;
// PixelLayout::Unknown keeps them as plain word buffers copied under a lock.
struct BackdropDevice {
    platform::gfx::DrawSystem* drawSystem = nullptr;
    platform::gfx::RenderDevice* device = nullptr;
    platform::gfx::Surface* depthBuffer = nullptr;
    platform::gfx::PixelLayout depthCopyLayout{};
};

// What the level's world-map data tells the streamer: the unit file names
// (one per image record), the file index of every unit, row-major by unit
// row then unit column (-1 selects "black.mcz"), and the depth bias added
// per unit row counted from the bottom when the bias flag is set.
struct BackdropLevelData {
    std::vector<std::string> unitFileNames;
    std::vector<int32_t> unitIndices;
    bool depthBiasOn = false;
    uint16_t depthBias = 0;
};

// One tile of the resident window: its compressed parts and where its
// decoded picture sits in the decoded cache.
struct BackdropTileRecord {
    std::vector<uint8_t> colour;
    std::vector<uint8_t> depth;
    bool decoded = false;
    int32_t key = -1;   // (tile row << 16) | tile column; -1 while empty
    int32_t slot = 0;   // decoded-cache slot
};

// Streams a level's pre-rendered backdrop: 128 x 128 tiles stored in ".mcz"
// units of 13 x 10 tiles. The compressed tiles of at most 2 x 2 units stay in
// memory and move with the view a unit at a time; tiles are decoded on demand
// into a round-robin cache; the 8 x 6 tiles that can cover the 800 x 600
// screen wherever the view stands inside a tile sit in slots drawn as screen
// quads, tinted by the light grid (a slot off the screen gets its tile once
// it comes in), and their depth is copied into the depth buffer so 3D things
// drawn afterwards hide behind the painted scenery. A slot shows its tile's decoded picture
// and depth in place, and copies them into its own texture and depth store
// only when the cache gives the decoded slot to another tile while the
// screen still shows it.
//
// Coordinates are backdrop pixels; a tile key is (tile row << 16) | column.
// Slots are numbered row-major, 8 to a row.
class CBackdropTiles {
public:
    // Resident window: at most this many units each way.
    static constexpr int RESIDENT_UNITS = 2;
    // Time a draw may spend decoding tiles ahead of the scrolling.
    static constexpr uint32_t PREFETCH_BUDGET_MS = 14;

    // Scroll codes: a primary direction in the high nibble, a secondary in
    // the low one.
    static constexpr int SCROLL_UP = 1;
    static constexpr int SCROLL_RIGHT = 2;
    static constexpr int SCROLL_DOWN = 4;
    static constexpr int SCROLL_LEFT = 8;

    // Makes the slot textures and depth stores, the quads and the decode
    // picture. Only 128 x 128 tiles are supported; other sizes are logged and
    // replaced. The memory budget is kept but unused.
    CBackdropTiles(const BackdropDevice& device, int tileWidth = 128, int tileHeight = 128, int screenWidth = 800,
                   int screenHeight = 600, int memoryBudget = 0);
    ~CBackdropTiles();
    CBackdropTiles(const CBackdropTiles&) = delete;
    CBackdropTiles& operator=(const CBackdropTiles&) = delete;

    // The level's unit names, unit table and depth bias (copied); set before
    // LoadLevel.
    void SetLevelData(const BackdropLevelData& data);
    // The renderer's depth conversion table of 65536 words (not owned). Without
    // one a depth index is stored as it is.
    void SetDepthTable(const uint16_t* table) { depthTable_ = table; }

    // Loads a level of levelWidth x levelHeight tiles with the view origin at
    // (x, y). The decoded cache gets ((max(memory, 10) x 5 - 40) x 200000) /
    // 65536 slots (91 for the setting 14), at most as many as the resident
    // window has tiles; a slot's surfaces are made when it is first filled
    // (a tile whose slot cannot be made is logged and not shown). The unit
    // size must be 13 x 10. False (logged) for a level smaller than one unit
    // or a streamer already destroyed; the streamer then holds no level.
    bool LoadLevel(float x, float y, int levelWidth, int levelHeight, int unitWidth, int unitHeight, int memory);
    void UnloadLevel();
    bool HasLevel() const { return levelLoaded_; }

    // Sets the view origin for this frame (backdrop pixels of the screen's
    // top-left corner) and derives the scroll vector and code from the move.
    void SetViewCentre(float x, float y);
    // Moves the resident window and refreshes the slots for the view.
    void Update();
    // Draws the slot quads, copies their depth into the depth buffer and
    // decodes tiles ahead of the scrolling for up to 14 ms. False when there
    // is nothing to draw with, or a depth copy failed (the frame's backdrop
    // then ends there; the next frame tries again). On a device that only
    // signs it signs the quads and the depth copy, and decodes nothing.
    bool Draw();
    // The decoding ahead alone, for a frame whose kept picture stands in
    // for its Draw.
    void PrefetchAhead();
    // Whether the last Draw wrote every pixel of the render target and of
    // the depth buffer (the picture under it then takes no part in the
    // frame's).
    bool CoveredScreen() const { return coveredScreen_; }

    // The light grid: every quad vertex takes the colour (ARGB).
    void SetAmbientLight(uint32_t argb);
    // Brightens the vertices closer than radius to (x, y) (screen pixels) by
    // the light's colour times (1 - distance / radius), each byte limited to
    // 255; alpha is kept. A radius of 0 or less does nothing.
    void AddPointLight(uint32_t argb, float radius, float x, float y);

    // Releases everything: the level's tiles and cache, the slots, the quads
    // and the decode picture. Also run by the destructor.
    void Destroy();

    // The process-wide install-source folder is read on first need; this
    // forgets it so the next missing unit reads it again.
    static void ForgetInstallSource();

    // Observers.
    int GetSlotCount() const { return slotColumns_ * slotRows_; }
    int GetSlotColumns() const { return slotColumns_; }
    int GetSlotRows() const { return slotRows_; }
    // -1 for an empty slot or an index outside 0 .. slot count - 1.
    int32_t GetSlotKey(int slot) const;
    // The texture the slot is drawn with (its own, or the decoded picture it
    // shows in place); null for an index outside the slots.
    platform::gfx::Surface* GetSlotTexture(int slot) const;
    // The slot's depth words (the converted depth-buffer values); false for
    // an index outside the slots.
    bool GetSlotDepth(int slot, std::vector<uint16_t>& words) const;
    // The four quad corners of a slot (top-left, bottom-left, top-right,
    // bottom-right); null outside the slots.
    const ScreenVertex* GetSlotQuad(int slot) const;
    int GetDecodedSlotCount() const { return decodedCount_; }
    int GetScrollCode() const { return scrollCode_; }
    float GetScrollX() const { return scrollX_; }
    float GetScrollY() const { return scrollY_; }
    int GetWindowUnitColumn() const { return windowUnitColumn_; }
    int GetWindowUnitRow() const { return windowUnitRow_; }
    int GetResidentColumns() const { return residentColumns_; }
    int GetResidentRows() const { return residentRows_; }
    // Units read from files since the streamer was made.
    int GetUnitsRead() const { return unitsRead_; }
    // Tiles decoded since the streamer was made.
    int GetTilesDecoded() const { return tilesDecoded_; }
    // Slots shown from the pictures they drew the frame before, since the
    // streamer was made.
    int GetSlotsReused() const { return pictures_.GetReused(); }
    // The key of the window's record for a level tile, -1 when the tile lies
    // outside the window or its unit could not be read.
    int32_t GetResidentTileKey(int tileColumn, int tileRow) const;
    // True when the decoded cache holds the level tile's picture (its slot
    // has not been given to another tile since).
    bool IsTileDecoded(int tileColumn, int tileRow) const;

private:
    // A depth tile: a system-memory surface in the depth-copy format, or a
    // word buffer.
    struct DepthStore {
        platform::gfx::Surface* surface = nullptr;
        std::vector<uint16_t> words;
        // Made anew (never used by another store of the run) whenever the
        // words may have changed.
        uint64_t wordsVersion = 0;
    };

    void CreateSlotSurfaces();
    void BuildQuads();
    void CreateDIB();
    void ChooseTileFormat();
    bool CreateDepthStore(DepthStore& store);
    void ReleaseDepthStore(DepthStore& store);
    void CreateLevelSurfaces();
    // Makes the decoded cache slot's colour surface and depth store unless
    // it has them; false (logged) when they cannot be made.
    bool MakeDecodedSlot(int slot);
    void FreeLevelSurfaces();
    void LoadResidentUnits();
    void LoadUnit(int windowRow, int windowColumn, int firstTileRow, int firstTileColumn);
    bool ReadUnitFile(const std::string& name, bool black, std::string& contents);
    void StreamUnits();
    void SwapUnitColumns();
    void SwapUnitRows();
    int RecordIndex(int tileColumn, int tileRow) const;
    int DecodeTile(int record, int tileColumn, int tileRow);
    bool DecodeColour(const BackdropTileRecord& record, platform::gfx::Surface* target);
    void DecodeDepth(const BackdropTileRecord& record, int tileRow, DepthStore& target);
    bool CopyDepthStore(const DepthStore& from, DepthStore& to);
    // What a screen slot shows: the decoded cache slot's surface and depth
    // store while it shows that slot's tile, else its own.
    platform::gfx::Surface* SlotColour(int slot) const;
    const DepthStore& SlotDepth(int slot) const;
    // The screen slots that show decoded slot `decoded` take copies of its
    // picture and depth into their own, before it is decoded into again or
    // released.
    void KeepOwnCopies(int decoded);
    bool CopyDepthToBuffer();
    // Adds what CopyDepthToBuffer writes to the device's signature, and
    // whether it covers the depth buffer.
    bool SignDepthCopy();
    void PrefetchUntil(uint32_t deadline);
    // Whether a slot's quad reaches into the screen.
    bool QuadOnScreen(const ScreenVertex* quad) const;
    // The tile columns and rows the screen shows at the view's offset.
    int ColumnsShown() const;
    int RowsShown() const;
    void Prefetch(int direction, uint32_t deadline);
    bool PrefetchStep(int direction);
    void SetView(float x, float y);
    void SetScroll(float dx, float dy);
    void ClassifyScroll();

    // Devices.
    platform::gfx::DrawSystem* drawSystem_;
    platform::gfx::RenderDevice* device_;
    platform::gfx::Surface* depthBuffer_;
    platform::gfx::PixelLayout depthCopyLayout_;
    platform::gfx::PixelLayout tileLayout_;
    const uint16_t* depthTable_ = nullptr;

    int screenWidth_;
    int screenHeight_;
    int slotColumns_;
    int slotRows_;

    // Level.
    bool levelLoaded_ = false;
    BackdropLevelData levelData_;
    int levelWidth_ = 0;
    int levelHeight_ = 0;
    int unitsAcross_ = 0;
    int unitsDown_ = 0;
    int residentColumns_ = 0;
    int residentRows_ = 0;

    // View.
    float viewX_ = 0.0f;
    float viewY_ = 0.0f;
    float drawnX_ = 0.0f;
    float drawnY_ = 0.0f;
    int firstColumn_ = 0;
    int firstRow_ = 0;

    // Resident window.
    int windowUnitColumn_ = 0;
    int windowUnitRow_ = 0;
    int windowColumn_ = 0;
    int windowRow_ = 0;

    // Scrolling.
    float scrollX_ = 0.0f;
    float scrollY_ = 0.0f;
    int scrollCode_ = 0;
    int prefetchColumn_ = 0;
    int prefetchRow_ = 0;

    // Slots.
    std::vector<int32_t> slotKeys_;
    std::vector<platform::gfx::Surface*> slotTextures_;
    std::vector<DepthStore> slotDepth_;
    // The decoded cache slot each screen slot shows in place, or -1 when it
    // shows its own surface and depth store.
    std::vector<int> slotShows_;
    std::vector<ScreenVertex> quads_;
    // The slots' pictures as last drawn, and the slots drawn this frame.
    BackdropSlotPictures pictures_;
    std::vector<int> drawnSlots_;
    bool coveredScreen_ = false;

    // Decoded cache.
    int decodedCount_ = 0;
    std::vector<platform::gfx::Surface*> decodedColour_;
    std::vector<DepthStore> decodedDepth_;
    std::vector<int32_t> decodedKeys_;
    int nextDecoded_ = 0;

    std::vector<BackdropTileRecord> records_;

    // The decode picture (24-bit, blue, green, red).
    platform::gfx::Surface* dib_ = nullptr;
    std::vector<uint8_t> dibBits_;
    // A decoded tile's depth words, inflated, on their way into a depth
    // surface.
    std::vector<uint16_t> depthScratch_;

    int unitsRead_ = 0;
    int tilesDecoded_ = 0;
};

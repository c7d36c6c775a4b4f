#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "screens/frontend/cScreenCapture.h"
#include "screens/ingame/AutomapMaps.h"

class cFileHandle;
class cRenderedThing;
struct sGameMessage;

// The automap: the maps of every level the party has been on, the current
// one kept up to date while the party plays, and the map screen on address
// (23, 0): a modal page showing the current map in a window of 512 x 256 at
// (94, 142), where the player drags the map, zooms, switches between the
// level's map and the world map, steps to neighbouring maps of the same
// area and plants flags with notes. The maps travel in the saved game.
class CMappingModeInterface {
public:
    static constexpr int32_t OWN_TYPE = 23;
    static constexpr int32_t WINDOW_X = 94;
    static constexpr int32_t WINDOW_Y = 142;
    static constexpr int32_t WINDOW_WIDTH = 512;
    static constexpr int32_t WINDOW_HEIGHT = 256;
    static constexpr int32_t CENTRE_X = WINDOW_X + WINDOW_WIDTH / 2;
    static constexpr int32_t CENTRE_Y = WINDOW_Y + WINDOW_HEIGHT / 2;
    // The overland map, which every level of area group 1 shares.
    static constexpr int32_t OVERLAND_LEVEL = 4;
    // The most maps a saved game may hold.
    static constexpr int32_t MAX_MAPS = 512;
    // Icon textures by map-object kind.
    static constexpr int32_t ICON_KINDS = MAP_ICON_KINDS;

    CMappingModeInterface();
    ~CMappingModeInterface();
    CMappingModeInterface(const CMappingModeInterface&) = delete;
    CMappingModeInterface& operator=(const CMappingModeInterface&) = delete;

    // Opens the screen on the current level's map.
    void Activate();
    void Deactivate();
    // Once a frame while the game shows a modal window.
    void Update();
    void HandleMessages();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return open != 0; }
    bool IsShown() const { return shown_; }
    // Closes the screen and frees every map.
    void Release();
    // Once a play frame: marks the tile under the view point and centres
    // the current map on it.
    void TrackParty();

    // Finds or makes the map of a level and makes it current. False (with a
    // log line) when it cannot be built. The random dungeon has a map per
    // campaign dungeon level; a dungeon generated outside the campaign gets
    // a new map each time it is entered, in place of the one before.
    bool CreateMap(int32_t levelId);
    // Makes the existing map of a level current; false when there is none.
    bool SelectMap(int32_t levelId);
    // The automap's section of a saved game: the map count, then each map.
    // False on a short write.
    bool SaveFile(cFileHandle* file);
    // Reads the section of a save of the version in place of the maps held.
    // A count out of range or a short read is logged and gives false; the
    // maps read before it stay.
    bool LoadFile(cFileHandle* file, int32_t version);

    // Zoom steps of the current map; false when refused by the limits.
    bool ZoomIn();
    bool ZoomOut();
    // Keeps every map point within reach of the window centre.
    void ClampScroll();
    void ShowMapTitle();
    // Draws the window for the current map (nothing without one).
    void DrawMap();
    // Whether a map point of the current map, given as fractions, lies on or
    // next to a visited tile.
    bool IsNearVisited(float xFraction, float yFraction) const;
    // Keeps the current map's objects up to date with the things of the
    // world: the full collection (walls, signs, marked things, doors,
    // transporters and bridges) or the short one (transporters and signs).
    void CollectMapObjects(bool shortCollection);
    // Makes a note box near the screen point, kept on the screen; its id.
    int32_t OpenFlagNote(int32_t x, int32_t y);
    // The flag whose note box is open (a new flag is not on the map yet);
    // null when no note is open.
    const CFlagInfo* NotedFlag() const;
    bool IsNotedFlagNew() const { return notedIsNew_; }

    const std::vector<std::unique_ptr<CMapInfo>>& Maps() const { return maps_; }
    CMapInfo* CurrentMap() const { return current_; }

    int32_t ownId = 0;
    int32_t ownType = OWN_TYPE;
    uint8_t open = 0;
    std::array<int32_t, 4> frameIds{-1, -1, -1, -1};
    int32_t titleId = -1;
    int32_t captionId = -1;
    int32_t mapAreaId = -1;
    uint8_t draggingMap = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;
    int32_t closeId = -1;
    int32_t worldTabId = -1;
    int32_t mapTabId = -1;
    int32_t scrollUpId = -1;
    int32_t scrollDownId = -1;
    int32_t zoomInId = -1;
    int32_t zoomOutId = -1;
    // The new flag's source beside the window, its picture and hot spot.
    int32_t flagSourceArtId = -1;
    int32_t flagSourceHotSpotId = -1;
    // The note box of the noted flag, -1 none.
    int32_t noteBoxId = -1;
    // The mini-flag icon following the mouse, -1 none.
    int32_t draggedIconId = -1;

private:
    // The map id of a level: the overland map's for area group 1.
    static int32_t MapLevelOf(int32_t levelId);
    // Whether a map is the one of the level (for the random dungeon, of
    // the current dungeon and its level; -1 for both marks the map of a
    // dungeon generated outside the campaign).
    static bool IsMapOf(const CMapInfo& map, int32_t mapLevel);
    void Insert(std::unique_ptr<CMapInfo> map);
    // Removes a map from the list, and as the current map.
    void DropMap(std::vector<std::unique_ptr<CMapInfo>>::iterator map);
    void SelectCurrentLevelMap();
    void DestroyMaps();
    void MakeWidgets();
    void RemoveWidgets();
    void SwitchTo(CMapInfo* map);
    void StepMap(int32_t direction);
    void TakeTextures();
    void ReleaseTextures();
    // The page's picture taken when the screen opened, under the map.
    void DrawCapture();
    void DrawBackground();
    void DrawUnits(const CMapInfo& map);
    void DrawMarkers();
    void DrawIcon(int32_t x, int32_t y, const std::array<float, 3>& facing, int32_t width, int32_t height,
                  uint32_t colour, int32_t kind);
    // Holding Ctrl and R with the cheat keys on uncovers random tiles.
    void RevealWhileHeld();
    void SetBusy(bool busy) const;

    // The flags, planted from the source, moved, thrown away and noted.
    void StartDrag(const sGameMessage& message, int32_t& discard);
    void Drop(const sGameMessage& message);
    void NoteFlag(const sGameMessage& message);
    // Closes the note box; a new flag whose note was open is thrown away and
    // its icon's id returned (-1 when there was none) for the caller to
    // remove.
    int32_t CloseFlagNote();
    // The dragged icon follows the mouse; the open note takes the typed text
    // and Enter stores it.
    void FollowDraggedIcon();
    void UpdateFlagNote();
    // The current map's flag with the icon, null when none.
    CFlagInfo* FlagOfIcon(int32_t icon);
    // The map point under an icon's bottom-left corner as fractions of the
    // current map; false without a map to put it on.
    bool IconFractions(int32_t icon, float& xFraction, float& yFraction) const;
    // A new or moved flag may be let go over the window or within an icon's
    // size of it.
    bool IsIconOverWindow(int32_t icon) const;
    // Removes an icon that follows the mouse without a planted flag.
    void DropLooseIcon();

    std::vector<std::unique_ptr<CMapInfo>> maps_;
    CMapInfo* current_ = nullptr;
    bool shown_ = false;
    cScreenCapture capture_;
    // The planted flag being moved, by its icon (-1 none).
    int32_t movedFlagIcon_ = -1;
    // The flag whose note is open: a planted one by its icon, or the new
    // flag (not in the map's list until its note is stored).
    int32_t notedFlagIcon_ = -1;
    bool notedIsNew_ = false;
    CFlagInfo newFlag_;
    // Textures taken when the screen opens and given back when it closes.
    int32_t blankTexture_ = -1;
    std::array<int32_t, ICON_KINDS> iconTextures_{};
};

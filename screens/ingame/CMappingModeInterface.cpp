/*
 * Keeps the automaps of the levels visited and runs the modal screen on which they are browsed,
 * scrolled and zoomed. The list maps_ owns the maps, and current_ is a plain pointer to one of
 * them, so whatever removes a map has to clear current_ first. CreateMap and LoadFile fill the
 * list through Insert, which keeps maps of one area group side by side, and StepMap relies on
 * that. Activate centres the map on the party, takes over the input, and builds the widgets and
 * the background capture. While the map is open, Update handles the messages, then draws the
 * capture, the units and the markers in that order, and Deactivate undoes what Activate set up.
 */
#include "screens/ingame/CMappingModeInterface.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/math/ColorValue.h"
#include "core/cInputManager.h"
#include "core/cSystemServices.h"
#include "platform/gfx/Surface.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "screens/frontend/ActorBusy.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/ingame/ScreenQuad.h"
#include "screens/ingame/WindowPattern.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cRenderedThing.h"
#include "rules/CBrelActor.h"
#include "ui/CInterfaceDragnDrop.h"
#include "ui/cFont.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/sRandomDungeonState.h"

namespace gfx = platform::gfx;

namespace {

constexpr uint32_t ART_FILL = 0x8410;
// Both tabs send this code; HandleMessages tells them apart by the sender's id.
constexpr int32_t CODE_TAB = 18;
constexpr int32_t STRING_CAPTION = 897;
constexpr int32_t STRING_MAP_TAB = 750;
constexpr int32_t STRING_WORLD_TAB = 749;
constexpr int32_t STRING_CLOSE = 335;
constexpr int TEXT_SIZE = 256;
// This is 1/128, so a unit height of 128 pixels gives an icon scale of 1.0 and a height of 64
// gives 0.5.
constexpr float ZOOM_PER_UNIT_HEIGHT = 0.0078125f;
constexpr const char* BLANK_TEXTURE = "blank.ink";

// The flag source sends the ordinary drag code, so its message reaches StartDrag like that of any
// other drag.
constexpr int32_t CODE_FLAG_SOURCE = GAMEMESSAGE_OBJECT_DRAG;
constexpr int32_t FLAG_SOUND = 9;
// The level whose map zooms out furthest.
constexpr int32_t TUNNEL_LEVEL = 27;
// The pose the characters take while the map is open.
constexpr int32_t STANDING_STATE = 2;
constexpr float STANDING_STEP_MS = 1.0f;

// Levels whose maps may be zoomed out further (with the tunnel level), and
// take every map object.
bool IsSmallMapLevel(int32_t level) {
    // The tunnel level is not in this list; callers test for it separately because ZoomOut gives
    // it a limit of its own.
    for (const int32_t small : {2, 5, 12, 13, 14, 15, 16, 17, 24, 29, 30, 40, 41}) {
        if (level == small) return true;
    }
    return false;
}

// The uncovering of the debug reveal draws from a generator of its own, so
// that it leaves the shared one alone.
std::minstd_rand& RevealDice() {
    // Default seeding gives the same sequence of points in every run of the program.
    static std::minstd_rand dice;
    return dice;
}

int32_t CurrentLevelId() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr ? state->world->GetLevelId() : 0;
}

// The key of the random level in play: the campaign's current dungeon and
// its level, or LOOSE_DUNGEON for both when no campaign names one (a
// dungeon generated through the level select).
constexpr int32_t LOOSE_DUNGEON = -1;
void CurrentDungeon(int32_t& number, int32_t& level) {
    number = LOOSE_DUNGEON;
    level = LOOSE_DUNGEON;
    const sRandomDungeonState* dungeon = spRandomWorld.get();
    const sRandomDungeonSite* site = dungeon != nullptr ? dungeon->CurrentSite() : nullptr;
    // Both outputs already hold LOOSE_DUNGEON here, so a caller gets either a complete pair or -1
    // for both, never a mix.
    if (site == nullptr || site->currentLevel == -1) return;
    number = dungeon->currentSite;
    level = site->currentLevel;
}

// Whether map a sorts before map b of the same area group.
bool SortsBefore(const CMapInfo& a, const CMapInfo& b) {
    // Random maps share one level id, so their order comes from the level within the dungeon. Two
    // random maps of different dungeons have no order: the answer is false whichever way round
    // they are asked.
    if (a.levelId == RANDOM_LEVEL) {
        return b.levelId == RANDOM_LEVEL && a.dungeonNumber == b.dungeonNumber && a.dungeonLevel < b.dungeonLevel;
    }
    return a.levelId < b.levelId;
}

// Reads the fixed record that precedes each map's flags and objects. The fields are taken one by
// one in file order, 4 + 4 * 1 + 6 * 4 = 32 bytes with the skipped one. Dungeon number and level
// are signed bytes, so a stored -1 comes back as -1. Values are not judged here; LoadFile checks
// the ranges.
bool ReadSaveInfo(cFileHandle* file, sMapSaveInfo& info) {
    uint8_t bytes[sMapSaveInfo::SIZE];
    if (file == nullptr || file->Read(bytes, sizeof bytes, 1) != 1) return false;
    ByteReader in(bytes, sizeof bytes);
    info.levelId = in.I32();
    info.dungeonNumber = in.I8();
    info.dungeonLevel = in.I8();
    in.Skip(1);
    info.detail = in.U8();
    info.originX = in.I32();
    info.originY = in.I32();
    info.columns = in.I32();
    info.rows = in.I32();
    info.flagCount = in.I32();
    info.objectCount = in.I32();
    return true;
}

}  // namespace

// -1 marks a texture not yet taken, which is what TakeTextures looks for.
CMappingModeInterface::CMappingModeInterface() { iconTextures_.fill(-1); }

CMappingModeInterface::~CMappingModeInterface() { Release(); }

// The levels of area group 1 share a single map, kept under OVERLAND_LEVEL. Level ids coming from
// the game have to pass through here before they are compared with a map's levelId.
int32_t CMappingModeInterface::MapLevelOf(int32_t levelId) {
    return AutomapAreaGroup(levelId) == 1 ? OVERLAND_LEVEL : levelId;
}

// Expects an id already passed through MapLevelOf. The level id alone settles it for ordinary
// maps, but all random levels carry the same id, so those must also match the dungeon and level
// now in play.
bool CMappingModeInterface::IsMapOf(const CMapInfo& map, int32_t mapLevel) {
    if (map.levelId != mapLevel) return false;
    if (mapLevel != RANDOM_LEVEL) return true;
    int32_t number = 0;
    int32_t level = 0;
    CurrentDungeon(number, level);
    return map.dungeonNumber == number && map.dungeonLevel == level;
}

void CMappingModeInterface::Release() {
    // The screen is closed before the maps go, because Deactivate still works on current_.
    Deactivate();
    DestroyMaps();
}

void CMappingModeInterface::DestroyMaps() {
    // The pointer is dropped before the list is cleared, since the map it refers to is destroyed
    // with the list.
    if (current_ != nullptr) current_->Deactivate();
    current_ = nullptr;
    maps_.clear();
}

// Makes the map of a level current, building it only when the list has none. A map already in the
// list is reused, so what it records is kept; a random level's map has its layout reloaded first.
// Returns false only when a new map cannot be built.
bool CMappingModeInterface::CreateMap(int32_t levelId) {
    const int32_t id = MapLevelOf(levelId);
    int32_t number = 0;
    int32_t level = 0;
    CurrentDungeon(number, level);
    for (auto it = maps_.begin(); it != maps_.end(); ++it) {
        CMapInfo* map = it->get();
        if (id == RANDOM_LEVEL) {
            if (!IsMapOf(*map, id)) continue;
            if (number == LOOSE_DUNGEON) {
                // A dungeon of the level select is generated anew, grid and
                // all, each time it is entered: its old map goes.
                DropMap(it);
                // The erase in DropMap invalidates the iterator, so the loop has to end here;
                // control goes on to build a fresh map.
                break;
            }
            map->ReloadWMD();
            current_ = map;
            return true;
        }
        if (map->levelId == id) {
            current_ = map;
            return true;
        }
    }
    auto map = std::make_unique<CMapInfo>();
    const bool built = map->LoadWMD(id, -1);
    // The dungeon key has to be in place before Insert, whose ordering reads it, and before any
    // later IsMapOf.
    if (id == RANDOM_LEVEL) {
        map->dungeonNumber = number;
        map->dungeonLevel = level;
    }
    // The new map has not joined the list yet, so on failure it is simply freed on return.
    if (!built) {
        DebugLog("Map creation unsuccessful.\n");
        return false;
    }
    // The address is taken before the move empties the unique_ptr. It stays valid afterwards,
    // because the list moves the owning pointers about and not the maps themselves.
    CMapInfo* made = map.get();
    Insert(std::move(map));
    current_ = made;
    return true;
}

// Clears current_ if it refers to this map, so that it does not dangle after the erase. Iterators
// from this element onwards are invalid after the call.
void CMappingModeInterface::DropMap(std::vector<std::unique_ptr<CMapInfo>>::iterator map) {
    (*map)->Deactivate();
    if (current_ == map->get()) current_ = nullptr;
    maps_.erase(map);
}

// Places a map so that its area group stays in one unbroken run. In a group that holds levels 3
// and 9, level 5 goes before 9 and level 12 after it; a map whose group is not in the list goes to
// the front.
void CMappingModeInterface::Insert(std::unique_ptr<CMapInfo> map) {
    const int32_t group = AutomapAreaGroup(map->levelId);
    if (maps_.empty() || (AutomapAreaGroup(maps_.front()->levelId) == group && SortsBefore(*map, *maps_.front()))) {
        maps_.insert(maps_.begin(), std::move(map));
        return;
    }
    for (size_t i = 0; i < maps_.size(); ++i) {
        if (AutomapAreaGroup(maps_[i]->levelId) != group) continue;
        if (SortsBefore(*map, *maps_[i])) {
            maps_.insert(maps_.begin() + static_cast<std::ptrdiff_t>(i), std::move(map));
            return;
        }
        // This is the end of the group's run: either the list ends here or the next map belongs to
        // another group. Nothing in the run sorted after the new map, so it is added behind.
        if (i + 1 == maps_.size() || AutomapAreaGroup(maps_[i + 1]->levelId) != group) {
            maps_.insert(maps_.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(map));
            return;
        }
    }
    maps_.insert(maps_.begin(), std::move(map));
}

// When no map fits, current_ is left as it was, so callers have to look at the result before they
// use current_.
bool CMappingModeInterface::SelectMap(int32_t levelId) {
    const int32_t id = MapLevelOf(levelId);
    for (const std::unique_ptr<CMapInfo>& map : maps_) {
        if (IsMapOf(*map, id)) {
            current_ = map.get();
            return true;
        }
    }
    return false;
}

void CMappingModeInterface::SelectCurrentLevelMap() {
    const int32_t id = MapLevelOf(CurrentLevelId());
    for (const std::unique_ptr<CMapInfo>& map : maps_) {
        // Without a match current_ keeps its value; Deactivate and LoadFile both count on that as
        // a fallback.
        if (IsMapOf(*map, id)) current_ = map.get();
    }
}

// Writes the number of maps and then each map in list order, the layout LoadFile expects. The
// first failed write stops the rest and reports false.
bool CMappingModeInterface::SaveFile(cFileHandle* file) {
    ByteWriter count;
    count.I32(static_cast<int32_t>(maps_.size()));
    if (file == nullptr || file->Write(count.Data().data(), count.Size(), 1) != 1) {
        DebugLog("CMappingModeInterface::SaveFile : Unable to write out number of maps to file.");
        return false;
    }
    for (const std::unique_ptr<CMapInfo>& map : maps_) {
        if (!map->SaveFile(file)) return false;
    }
    return true;
}

// Replaces the whole list with the saved one. The old maps are gone before the first byte is read,
// so a failure does not bring them back. current_ is set only after the last map is in, and is
// therefore null after any failure.
bool CMappingModeInterface::LoadFile(cFileHandle* file, int32_t version) {
    Deactivate();
    DestroyMaps();
    uint8_t bytes[4];
    if (file == nullptr || file->Read(bytes, sizeof bytes, 1) != 1) {
        DebugLog("CMappingModeInterface::LoadFile : Can't read in the number of maps.\n");
        return false;
    }
    ByteReader reader(bytes, sizeof bytes);
    const int32_t count = reader.I32();
    // The count comes from the file and drives the loop below, so it is bounded before it is used.
    if (count < 0 || count > MAX_MAPS) {
        DebugLog("CMappingModeInterface::LoadFile : (ERROR) : %d maps is out of range.\n", static_cast<int>(count));
        return false;
    }
    CMapInfo* first = nullptr;
    for (int32_t m = 0; m < count; ++m) {
        sMapSaveInfo info;
        if (!ReadSaveInfo(file, info)) {
            DebugLog("CMappingModeInterface::LoadFile : Can't read in the map save info struct.\n");
            return false;
        }
        // Checked before the map is made, since drawing and scrolling add the origin to pixel
        // offsets.
        if (info.originX < -MAX_MAP_PIXEL || info.originX > MAX_MAP_PIXEL || info.originY < -MAX_MAP_PIXEL ||
            info.originY > MAX_MAP_PIXEL) {
            DebugLog("CMappingModeInterface::LoadFile : (ERROR) : a map's origin %d, %d is out of range.\n",
                     static_cast<int>(info.originX), static_cast<int>(info.originY));
            return false;
        }
        // Both counts set how many records the loops below read from the file, so a count out of
        // range ends the load here.
        if (info.flagCount < 0 || info.flagCount > CMapInfo::MAX_FLAGS || info.objectCount < 0 ||
            info.objectCount > CMapInfo::MAX_OBJECTS) {
            DebugLog("CMappingModeInterface::LoadFile : (ERROR) : a map of %d flags and %d objects is out of range.\n",
                     static_cast<int>(info.flagCount), static_cast<int>(info.objectCount));
            return false;
        }
        auto map = std::make_unique<CMapInfo>();
        // The record's fields, flags and objects are filled in before the map's own LoadFile,
        // which reads on from where the objects end. This order follows the file and cannot be
        // changed on its own.
        map->levelId = info.levelId;
        map->detail = info.detail;
        map->originX = info.originX;
        map->originY = info.originY;
        map->columns = info.columns;
        map->rows = info.rows;
        for (int32_t f = 0; f < info.flagCount; ++f) {
            CFlagInfo flag;
            if (flag.LoadFile(file)) map->flags.push_back(flag);
        }
        for (int32_t o = 0; o < info.objectCount; ++o) {
            CMapObjectInfo object;
            if (object.LoadFile(file)) map->objects.push_back(object);
        }
        map->dungeonNumber = info.dungeonNumber;
        map->dungeonLevel = info.dungeonLevel;
        if (!map->LoadFile(file, version)) return false;
        // The map stands where it was saved until tracking centres it, so a
        // game saved again at once writes the same section.
        map->originX = info.originX;
        map->originY = info.originY;
        // Remembers the first map in file order, which Insert may put elsewhere in the list.
        if (first == nullptr) first = map.get();
        Insert(std::move(map));
    }
    // The first map read is only the fallback; the next call replaces it when the list has a map
    // of the level in play.
    current_ = first;
    SelectCurrentLevelMap();
    return true;
}

// Marks the party's surroundings as visited on the current map and scrolls the map so that the
// party stands at the window's centre. The view position comes as a fraction of the map and is
// turned into pixels at the present zoom: on a map 800 pixels wide, 0.25 gives x = 200, and
// originX becomes CENTRE_X - 200.
void CMappingModeInterface::TrackParty() {
    if (current_ == nullptr) return;
    const sGameState* state = GetGameState();
    const CWorldMapData* data = state != nullptr && state->world != nullptr ? state->world->GetWorldMapData() : nullptr;
    float fx = 0.0f;
    float fy = 0.0f;
    if (data != nullptr) data->GetViewFraction(fx, fy);
    // Keeps the point on the map even when the view reaches past its edge.
    fx = std::clamp(fx, 0.0f, 1.0f);
    fy = std::clamp(fy, 0.0f, 1.0f);
    const auto x = static_cast<int32_t>(static_cast<float>(current_->MapWidth()) * fx);
    const auto y = static_cast<int32_t>(static_cast<float>(current_->MapHeight()) * fy);
    current_->SetVisitation(x, y);
    // CollectMapObjects is given the opposite of this flag, so maps with detail, small maps and
    // the tunnel level pass false.
    const bool full = current_->detail != 0 || IsSmallMapLevel(current_->levelId) || current_->levelId == TUNNEL_LEVEL;
    CollectMapObjects(!full);
    current_->originX = CENTRE_X - x;
    current_->originY = CENTRE_Y - y;
    ClampScroll();
}

// Keeps the centre of the window on the map, so that it cannot be scrolled out of sight. For a map
// 300 pixels wide originX stays between CENTRE_X - 300 and CENTRE_X. Update calls this after the
// messages and the mouse drag, so zooming and dragging need no limits of their own.
void CMappingModeInterface::ClampScroll() {
    if (current_ == nullptr) return;
    current_->originX = std::min(current_->originX, CENTRE_X);
    current_->originY = std::min(current_->originY, CENTRE_Y);
    if (current_->originX + current_->MapWidth() < CENTRE_X) current_->originX = CENTRE_X - current_->MapWidth();
    if (current_->originY + current_->MapHeight() < CENTRE_Y) current_->originY = CENTRE_Y - current_->MapHeight();
}

// Enlarges the map by one step around the window's centre. The limits are tested before anything
// changes, so a false result leaves the map untouched.
bool CMappingModeInterface::ZoomIn() {
    CMapInfo* map = current_;
    if (map == nullptr || map->unitWidth + 12 >= WINDOW_WIDTH || map->unitHeight + 8 >= WINDOW_HEIGHT) return false;
    // An empty map would make the two divisions below divide by zero.
    if (map->MapWidth() <= 0 || map->MapHeight() <= 0) return false;
    // The map point under the window's centre is kept as a fraction, which the zoom does not
    // alter. If it lies 200 pixels into a width of 800, the fraction is 0.25; once the width is
    // 920 the point lies at 230, and originX becomes CENTRE_X - 230.
    const float fx = static_cast<float>(CENTRE_X - map->originX) / static_cast<float>(map->MapWidth());
    const float fy = static_cast<float>(CENTRE_Y - map->originY) / static_cast<float>(map->MapHeight());
    map->unitWidth += 12;
    map->unitHeight += 8;
    // Units grow by 12 by 8 and tiles by 3 by 2, a quarter of that. ZoomOut takes off the same
    // amounts; changing one without the other would make the tiles drift from their units.
    map->tileWidth += 3;
    map->tileHeight += 2;
    map->zoomScale = static_cast<float>(map->unitHeight) * ZOOM_PER_UNIT_HEIGHT;
    map->originX = CENTRE_X - MapPixel(map->MapWidth(), fx);
    map->originY = CENTRE_Y - MapPixel(map->MapHeight(), fy);
    return true;
}

bool CMappingModeInterface::ZoomOut() {
    CMapInfo* map = current_;
    // A map without units cannot be zoomed (nothing would be shown at all).
    if (map == nullptr || map->MapWidth() <= 0 || map->MapHeight() <= 0 || map->unitHeight <= 8) return false;
    const float fx = static_cast<float>(CENTRE_X - map->originX) / static_cast<float>(map->MapWidth());
    const float fy = static_cast<float>(CENTRE_Y - map->originY) / static_cast<float>(map->MapHeight());
    // The divisor sets how small a map may get: it has to stay wider than the window's width
    // divided by it, and likewise in height. Ordinary maps stop at the window's size, small levels
    // at a third of it and the tunnel level at a fifth.
    int32_t divisor = 1;
    if (map->levelId == TUNNEL_LEVEL) {
        divisor = 5;
    } else if (IsSmallMapLevel(map->levelId)) {
        divisor = 3;
    }
    // These are the sizes after the step, worked out in advance: 10 columns of 60 pixels would
    // become (60 - 12) * 10 = 480, and that is the width tested below.
    const int32_t width = (map->unitWidth - 12) * map->columns;
    const int32_t height = (map->unitHeight - 8) * map->rows;
    if (width <= WINDOW_WIDTH / divisor || height <= WINDOW_HEIGHT / divisor) return false;
    map->unitWidth -= 12;
    map->unitHeight -= 8;
    map->tileWidth -= 3;
    map->tileHeight -= 2;
    map->zoomScale = static_cast<float>(map->unitHeight) * ZOOM_PER_UNIT_HEIGHT;
    map->originX = CENTRE_X - MapPixel(map->MapWidth(), fx);
    map->originY = CENTRE_Y - MapPixel(map->MapHeight(), fy);
    return true;
}

void CMappingModeInterface::Activate() {
    if (open != 0) return;
    // The party's position is recorded while current_ is still the map chosen for play, before the
    // screen changes anything.
    TrackParty();
    open = 1;
    // Update closes the map on Escape, so a press left over from before the opening is thrown away
    // here.
    cInputManager::DiscardEscapePress();
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_MODAL;
    GetFrontEndHost().RestartFrameClock();
    // The characters stand still while the map is open, and the other
    // machines hold them as busy.
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    // The walk starts at the first player character and stops at the first thing of another type,
    // so it relies on things of one type standing together in the list.
    for (cRenderedThing* thing = world != nullptr ? world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER)
                                                  : nullptr;
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        auto* character = dynamic_cast<cAnimatingThing*>(thing);
        if (character == nullptr) continue;
        character->StopMoving();
        character->SetState(STANDING_STATE, false);
        // The qualified name runs the base class's Update and passes over any override. It comes
        // after SetState so that the step is made in the new pose.
        character->cAnimatingThing::Update(STANDING_STEP_MS);
    }
    SetBusy(true);
    // Drag and note state left from the last opening is reset; -1 stands for no icon and no box.
    draggingMap = 0;
    movedFlagIcon_ = -1;
    notedFlagIcon_ = -1;
    notedIsNew_ = false;
    noteBoxId = -1;
    draggedIconId = -1;
    // The map's own widgets are activated only when the level in play has a map.
    if (SelectMap(CurrentLevelId()) && current_ != nullptr) current_->Activate();
    TakeTextures();
    MakeWidgets();
    // The page's picture with its frame is taken once, with the play view
    // around it; each frame puts it back under the map.
    cInterfaceManager* interface = WindowInterface();
    int32_t background = interface != nullptr ? PlaceWidget(interface->AddArt("./Data/Interface/MapMode.bmp", 0, 0,
                                                                              600, 800, ART_FILL))
                                              : -1;
    capture_.Take("CCharacterSheetInterface", true);
    // The page picture is needed only while the capture is taken; from then on DrawCapture
    // supplies it.
    RemoveWindowWidget(background);
    if (interface != nullptr) interface->SetOffscreenSurface(nullptr);
    shown_ = true;
}

void CMappingModeInterface::SetBusy(bool busy) const { SendLocalCharactersBusy(busy); }

void CMappingModeInterface::TakeTextures() {
    if (blankTexture_ == -1) blankTexture_ = AddQuadTexture(BLANK_TEXTURE);
    for (int32_t kind = 0; kind < ICON_KINDS; ++kind) {
        int32_t& texture = iconTextures_[static_cast<size_t>(kind)];
        // Textures already held are skipped, so a repeated call does not take them twice.
        if (texture == -1) texture = AddQuadTexture(MapIconTexture(kind));
    }
}

void CMappingModeInterface::ReleaseTextures() {
    ReleaseQuadTexture(blankTexture_);
    for (int32_t& id : iconTextures_) ReleaseQuadTexture(id);
}

// Builds the frame, the title, the buttons and the flag source. The numbers given to AddArt are x,
// y, height and width, in that order. Buttons meant for this window carry ownId and ownType, which
// TakeWindowMessage uses to fetch their messages.
void CMappingModeInterface::MakeWidgets() {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    frameIds[0] = PlaceWidget(interface->AddArt("./Data/Interface/MapMode0.bmp", 94, 80, 62, 606, ART_FILL));
    frameIds[1] = PlaceWidget(interface->AddArt("./Data/Interface/MapMode1.bmp", 606, 142, 319, 94, ART_FILL));
    frameIds[2] = PlaceWidget(interface->AddArt("./Data/Interface/MapMode2.bmp", 1, 398, 63, 605, ART_FILL));
    frameIds[3] = PlaceWidget(interface->AddArt("./Data/Interface/MapMode3.bmp", 1, 80, 318, 93, ART_FILL));
    ShowMapTitle();
    char text[TEXT_SIZE] = {};
    GetString(STRING_CAPTION, text, TEXT_SIZE);
    captionId = PlaceWidget(interface->AddString(text, 700, 100, 0, nullptr, 100, 50, 1));
    mapAreaId = interface->AddDragnDrop("", WINDOW_X, WINDOW_Y, WINDOW_HEIGHT, WINDOW_WIDTH, ownId, ownType);
    if (auto* area = dynamic_cast<CInterfaceDragnDrop*>(interface->GetObject(mapAreaId))) area->SetStaysDrawn(true);
    PlaceWidget(mapAreaId);
    if (cInterfaceObject* area = interface->GetObject(mapAreaId)) area->SetEnabled(false);
    mapTabId = AddWindowButton({"./Data/Interface/MapModeMapOn.bmp", "./Data/Interface/MapModeMap.bmp", nullptr, 57,
                                489, 173, 65, CODE_TAB, ownId, ownType, 0, STRING_MAP_TAB, 2});
    worldTabId = AddWindowButton({"./Data/Interface/MapModeWorldOn.bmp", "./Data/Interface/MapModeWorld.bmp", nullptr,
                                  256, 507, 176, 67, CODE_TAB, ownId, ownType, 0, STRING_WORLD_TAB, 2});
    scrollUpId = AddWindowButton({"./Data/Interface/MapModeScrollUpOn.bmp", "./Data/Interface/MapModeScrollUp.bmp",
                                  nullptr, 738, 166, 24, 33, GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, 2});
    scrollDownId = AddWindowButton({"./Data/Interface/MapModeScrollDownOn.bmp",
                                    "./Data/Interface/MapModeScrollDown.bmp", nullptr, 738, 271, 24, 33,
                                    GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, 3});
    zoomInId = AddWindowButton({"./Data/Interface/MapModeZoomInOn.bmp", "./Data/Interface/MapModeZoomIn.bmp", nullptr,
                                455, 495, 82, 61, GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, 13, -1, 3});
    zoomOutId = AddWindowButton({"./Data/Interface/MapModeZoomOutOn.bmp", "./Data/Interface/MapModeZoomOut.bmp",
                                 nullptr, 545, 495, 82, 61, GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, 13, -1, 3});
    // Unlike the other buttons, this one addresses the game bar, so HandleMessages here has no
    // case for closing.
    closeId = AddWindowButton({"./Data/Interface/MapModeCloseOn.bmp", "./Data/Interface/MapModeClose.bmp", nullptr,
                               664, 471, 136, 86, GAMEMESSAGE_CLOSE, 0, ADDRESS_GAME_BAR, 0, STRING_CLOSE});
    // The hot spot and the art below share one rectangle: the art is what the player sees, and the
    // hot spot sends the message. Move them together.
    flagSourceHotSpotId = PlaceWidget(interface->AddHotSpot(729, 352, 99, 40, CODE_FLAG_SOURCE, ownId, ownType, 1));
    interface->SetObjectSound(flagSourceHotSpotId, FLAG_SOUND);
    flagSourceArtId = PlaceWidget(interface->AddArt("./Data/Interface/MapModeFLG00.bmp", 729, 352, 99, 40, ART_FILL));
    // The tab lit at first follows the level in play: the world tab for area group 1, the map tab
    // for other levels.
    const bool overland = AutomapAreaGroup(CurrentLevelId()) == 1;
    if (auto* tab = dynamic_cast<cInterfaceButton*>(interface->GetObject(overland ? worldTabId : mapTabId))) {
        tab->ShowHighlighted();
    }
}

void CMappingModeInterface::RemoveWidgets() {
    for (int32_t& id : frameIds) RemoveWindowWidget(id);
    for (int32_t* id : {&captionId, &titleId, &closeId, &scrollUpId, &scrollDownId, &zoomInId, &zoomOutId,
                        &worldTabId, &mapTabId, &flagSourceHotSpotId, &flagSourceArtId, &noteBoxId, &mapAreaId}) {
        RemoveWindowWidget(*id);
    }
}

void CMappingModeInterface::Deactivate() {
    // Release and LoadFile call this whether or not the map is open, so a closed map has to return
    // before the input and game modes are touched.
    if (open == 0) return;
    open = 0;
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
    SetBusy(false);
    capture_.Release();
    RemoveWidgets();
    // A new flag not yet noted, or one still following the mouse, is gone.
    int32_t thrownAway = CloseFlagNote();
    RemoveWindowWidget(thrownAway);
    DropLooseIcon();
    draggingMap = 0;
    if (current_ != nullptr) current_->Deactivate();
    ReleaseTextures();
    // The player may have browsed to another map. Going back to the map of the level in play makes
    // later visits count on the right one.
    SelectCurrentLevelMap();
    shown_ = false;
}

void CMappingModeInterface::ShowMapTitle() {
    RemoveWindowWidget(titleId);
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr || current_ == nullptr) return;
    std::string text;
    // A campaign dungeon's map is titled with its name and level; the map
    // of a dungeon generated outside the campaign with the level's title.
    if (current_->levelId == RANDOM_LEVEL && current_->dungeonNumber >= 0) {
        // Indexed by dungeon number, 0 to 15. Some neighbours share a name: 0 and 1 both give
        // string 1020. For a number past the table the name stays empty.
        static constexpr std::array<int32_t, 16> DUNGEON_NAMES = {1020, 1020, 1021, 1022, 1023, 1024, 1025, 1026,
                                                                  1026, 1027, 1028, 1029, 1029, 1030, 1031, 1031};
        char name[TEXT_SIZE] = {};
        char levelWord[TEXT_SIZE] = {};
        if (current_->dungeonNumber >= 0 && current_->dungeonNumber < 16) {
            GetString(DUNGEON_NAMES[static_cast<size_t>(current_->dungeonNumber)], name, TEXT_SIZE);
        }
        GetString(1130, levelWord, TEXT_SIZE);
        // Levels are counted from 0 inside and from 1 in the title, so dungeonLevel 0 is shown as
        // 1.
        text = std::string(name) + " " + levelWord + " " + std::to_string(current_->dungeonLevel + 1);
    } else if (const LevelInfo* info = GetLevelInfo(current_->levelId)) {
        char title[TEXT_SIZE] = {};
        GetString(info->titleString, title, TEXT_SIZE);
        text = title;
    }
    titleId = interface->AddString(text.c_str(), 160, 70, 2, nullptr, 400, 50, 1);
    if (auto* title = dynamic_cast<cInterfaceString*>(interface->GetObject(titleId))) {
        const int32_t level = current_->levelId;
        uint16_t colour = MakeColor16(14, 125, 203);
        // Each test replaces the default colour set above. The level ids exclude one another, so
        // at most one of them applies and their order does not matter.
        if (level == 6 || level == 19) colour = MakeColor16(134, 14, 203);
        if (level == 7 || level == 20) colour = MakeColor16(14, 203, 92);
        if (level == 8 || level == 21) colour = MakeColor16(203, 171, 14);
        if (level == 9 || level == 22) colour = MakeColor16(220, 14, 50);
        if (level == RANDOM_LEVEL) colour = MakeColor16(255, 255, 255);
        title->SetColour(colour);
    }
    PlaceWidget(titleId);
}

// Runs on every Update, even with the map closed, and needs cheatKeys set as well as both keys
// held. Each call uncovers the surroundings of one random point, so the map fills in gradually
// while the keys stay down.
void CMappingModeInterface::RevealWhileHeld() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->cheatKeys == 0 || current_ == nullptr) return;
    platform::KeyState& keys = platform::GetKeyState();
    if (keys.Query('R') == 0 || keys.Query(platform::KEY_CONTROL) == 0) return;
    // A map without units (an old save's empty layout) has nothing to show.
    if (current_->MapWidth() <= 0 || current_->MapHeight() <= 0) return;
    // The remainder keeps the point on the map: a width of 800 gives 0 to 799. The size test above
    // also keeps the divisor from being zero.
    const auto x = static_cast<int32_t>(RevealDice()() % static_cast<uint32_t>(current_->MapWidth()));
    const auto y = static_cast<int32_t>(RevealDice()() % static_cast<uint32_t>(current_->MapHeight()));
    current_->SetVisitation(x, y);
}

void CMappingModeInterface::Update() {
    RevealWhileHeld();
    if (open == 0) return;
    const sGameState* state = GetGameState();
    // Combat takes the screen back: the talk window, party panel and game bar are shown again
    // before the map closes, and nothing of it is drawn in this frame.
    if (state != nullptr && state->combatState == COMBAT_STATE_COMBAT) {
        ShowTalkWindow(true);
        if (state->partyPanel != nullptr) state->partyPanel->Show(true);
        if (state->gameBar != nullptr) state->gameBar->Show(true);
        Deactivate();
        return;
    }
    HandleMessages();
    // Tested again so that nothing is drawn if the map was closed while its messages were handled.
    if (open == 0) return;
    if (draggingMap != 0 && current_ != nullptr) {
        // The grab offset is subtracted so that the point taken hold of stays under the mouse.
        // ClampScroll below then limits the result.
        current_->originX = GetInputManager().GetMouseX() - grabX;
        current_->originY = GetInputManager().GetMouseY() - grabY;
    }
    ClampScroll();
    DrawCapture();
    DrawMap();
    FollowDraggedIcon();
    UpdateFlagNote();
    // Escape closes the map, as its close button does.
    PressOnEscape(closeId);
}

void CMappingModeInterface::DrawCapture() {
    cSystemServices* services = GetSystemServices();
    gfx::Surface* backBuffer = services != nullptr ? services->GetBackBuffer() : nullptr;
    gfx::Surface* picture = capture_.GetSurface();
    if (backBuffer == nullptr || picture == nullptr) return;
    const gfx::Rect whole{0, 0, 800, 600};
    gfx::Result result = backBuffer->BltFast(0, 0, picture, &whole, gfx::BLTFAST_WAIT);
    // A lost surface is restored instead of being reported, and the blit is not repeated in this
    // frame. The log line appears only if the restore, or a blit that failed for another reason,
    // did not succeed.
    if (result == gfx::RESULT_SURFACE_LOST) result = picture->Restore();
    if (gfx::Failed(result)) DebugLog("cInterfaceManager: (ERROR) :Draw(): Couldn't blit offscreen buffer to back buffer.\n");
}

// The old map is deactivated before the new one is activated, so the widgets of two maps are not
// shown together. The title is rebuilt last because it reads current_.
void CMappingModeInterface::SwitchTo(CMapInfo* map) {
    if (current_ != nullptr) current_->Deactivate();
    current_ = map;
    if (current_ != nullptr) current_->Activate();
    ShowMapTitle();
}

// Moves to the neighbour in list order, which Insert has sorted by level within a group. Stepping
// by -1 from index 0 gives -1 and does nothing. The step also stops at the edge of the area group
// and, among random levels, at the edge of the dungeon.
void CMappingModeInterface::StepMap(int32_t direction) {
    if (current_ == nullptr) return;
    const auto at = std::find_if(maps_.begin(), maps_.end(), [&](const auto& map) { return map.get() == current_; });
    if (at == maps_.end()) return;
    const std::ptrdiff_t index = (at - maps_.begin()) + direction;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(maps_.size())) return;
    CMapInfo* next = maps_[static_cast<size_t>(index)].get();
    if (AutomapAreaGroup(next->levelId) != AutomapAreaGroup(current_->levelId)) return;
    if (current_->levelId == RANDOM_LEVEL && next->dungeonNumber != current_->dungeonNumber) return;
    SwitchTo(next);
}

void CMappingModeInterface::HandleMessages() {
    sGameMessage message;
    cInterfaceManager* interface = WindowInterface();
    // The icon of a new flag thrown away by a drag, unless that drag takes
    // it up again.
    int32_t discard = -1;
    // The queue is emptied in one go, so several drags and clicks may be handled in one frame. The
    // thrown away icon is removed only after the loop, since a later message may still claim it.
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        switch (message.code) {
            case GAMEMESSAGE_OBJECT_DRAG: StartDrag(message, discard); break;
            case GAMEMESSAGE_OBJECT_DROP: Drop(message); break;
            case CMapInfo::FLAG_CLICK_CODE: NoteFlag(message); break;
            case CODE_TAB: {
                const bool world = message.senderId == worldTabId;
                // The map tab returns to the level in play, not to whichever map was last browsed.
                const int32_t level = world ? OVERLAND_LEVEL : CurrentLevelId();
                auto* worldTab = interface != nullptr ? dynamic_cast<cInterfaceButton*>(interface->GetObject(worldTabId))
                                                      : nullptr;
                auto* mapTab = interface != nullptr ? dynamic_cast<cInterfaceButton*>(interface->GetObject(mapTabId))
                                                    : nullptr;
                if (worldTab != nullptr) world ? worldTab->ShowHighlighted() : worldTab->ShowNormal();
                if (mapTab != nullptr) world ? mapTab->ShowNormal() : mapTab->ShowHighlighted();
                if (current_ != nullptr) current_->Deactivate();
                if (SelectMap(level) && current_ != nullptr) current_->Activate();
                ShowMapTitle();
                int32_t thrownAway = CloseFlagNote();
                RemoveWindowWidget(thrownAway);
                break;
            }
            case GAMEMESSAGE_BUTTON_PRESSED:
                if (message.senderId == scrollUpId) StepMap(-1);
                if (message.senderId == scrollDownId) StepMap(1);
                if (message.senderId == zoomInId) ZoomIn();
                if (message.senderId == zoomOutId) ZoomOut();
                break;
            default: break;
        }
    }
    RemoveWindowWidget(discard);
}

bool CMappingModeInterface::IsNearVisited(float xFraction, float yFraction) const {
    if (current_ == nullptr) return false;
    // Visits are tested in pixels at the present zoom, so the fractions are converted first.
    return current_->IsNearVisited(MapPixel(current_->MapWidth(), xFraction), MapPixel(current_->MapHeight(), yFraction));
}

void CMappingModeInterface::DrawMap() {
    gfx::RenderDevice* device = ScreenQuadDevice();
    // The drawing methods called below fetch the device again and use it without a test. They
    // depend on this check and have to stay between the begin and the end of the scene.
    if (device == nullptr || !BeginQuadScene(*device, true)) return;
    DrawBackground();
    // Without any map only the backing shows.
    if (current_ != nullptr) {
        DrawUnits(*current_);
        DrawMarkers();
    }
    EndQuadScene(*device);
}

void CMappingModeInterface::DrawBackground() {
    gfx::RenderDevice* device = ScreenQuadDevice();
    sScreenQuad quad;
    quad.left = static_cast<float>(WINDOW_X);
    quad.top = static_cast<float>(WINDOW_Y);
    quad.width = static_cast<float>(WINDOW_WIDTH);
    quad.height = static_cast<float>(WINDOW_HEIGHT);
    // Texture v runs from 1 at the top to 0 at the bottom, the same way up as in DrawUnits and
    // DrawIcon.
    quad.vTop = 1.0f;
    quad.vBottom = 0.0f;
    DrawScreenQuad(*device, QuadTexture(blankTexture_), quad);
}

// Draws the map tile by tile so that each tile can be shaded by how its corners have been
// uncovered, then places the flags at the same origin and zoom.
void CMappingModeInterface::DrawUnits(const CMapInfo& map) {
    gfx::RenderDevice* device = ScreenQuadDevice();
    for (int32_t row = 0; row < map.rows; ++row) {
        for (int32_t column = 0; column < map.columns; ++column) {
            const sMapUnit* unit = map.Unit(row, column);
            const int32_t ux = map.originX + map.unitWidth * column;
            const int32_t uy = map.originY + map.unitHeight * row;
            // Units with no tiles across are skipped, because the tile loop divides by
            // tilesAcross. Units wholly outside the window are skipped too.
            if (unit == nullptr || unit->tilesAcross <= 0 || WINDOW_X > ux + map.unitWidth ||
                WINDOW_Y > uy + map.unitHeight || ux > WINDOW_X + WINDOW_WIDTH || uy > WINDOW_Y + WINDOW_HEIGHT) {
                continue;
            }
            const int32_t left = std::max(ux, WINDOW_X);
            const int32_t right = std::min(ux + map.unitWidth, WINDOW_X + WINDOW_WIDTH);
            const int32_t top = std::max(uy, WINDOW_Y);
            const int32_t bottom = std::min(uy + map.unitHeight, WINDOW_Y + WINDOW_HEIGHT);
            // A unit without a valid image index is drawn with the blank texture but keeps its
            // shading.
            const int32_t imageTexture = unit->imageIndex >= 0 && static_cast<size_t>(unit->imageIndex) <
                                                                      map.images.size()
                                             ? map.images[static_cast<size_t>(unit->imageIndex)].textureId
                                             : blankTexture_;
            gfx::Surface* texture = QuadTexture(imageTexture);
            const int32_t tiles = unit->tilesAcross * unit->tilesDown;
            for (int32_t t = 0; t < tiles; ++t) {
                // Tiles are numbered row by row: with 4 across, tile 6 stands in column 2 of row
                // 1.
                const int32_t tx = ux + map.tileWidth * (t % unit->tilesAcross);
                const int32_t ty = uy + map.tileHeight * (t / unit->tilesAcross);
                // Only tiles wholly outside the visible part of the unit are left out. One that
                // crosses the edge is drawn in full.
                if (left > tx + map.tileWidth || top > ty + map.tileHeight || tx > right || ty > bottom) continue;
                const std::array<float, 4> light = map.CornerLight(row, column, t);
                const auto left0 = static_cast<float>(tx);
                const auto top0 = static_cast<float>(ty);
                const auto right0 = static_cast<float>(tx + map.tileWidth);
                const auto bottom0 = static_cast<float>(ty + map.tileHeight);
                // The tile's share of the unit's image. With units of 128 pixels and tiles of 32,
                // column 2 covers u from 64/128 = 0.5 to 0.75. Since v counts from the bottom, row
                // 1 covers it from 96/128 = 0.75 down to 0.5.
                const float u0 = static_cast<float>(tx - ux) / static_cast<float>(map.unitWidth);
                const float u1 = static_cast<float>(tx + map.tileWidth - ux) / static_cast<float>(map.unitWidth);
                const float vTop = static_cast<float>(uy + map.unitHeight - ty) / static_cast<float>(map.unitHeight);
                const float vBottom =
                    static_cast<float>(uy + map.unitHeight - ty - map.tileHeight) / static_cast<float>(map.unitHeight);
                // The corners go top left, top right, bottom left, bottom right, and the four
                // light values follow the same order.
                DrawShadedQuad(*device, texture,
                               {{{left0, top0, MapCornerColour(light[0]), u0, vTop},
                                 {right0, top0, MapCornerColour(light[1]), u1, vTop},
                                 {left0, bottom0, MapCornerColour(light[2]), u0, vBottom},
                                 {right0, bottom0, MapCornerColour(light[3]), u1, vBottom}}});
            }
        }
    }
    for (const CFlagInfo& flag : map.flags) {
        flag.Place(map.originX, map.originY, map.MapWidth(), map.MapHeight(), WINDOW_X, WINDOW_Y, WINDOW_WIDTH,
                   WINDOW_HEIGHT);
    }
}

void CMappingModeInterface::DrawMarkers() {
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    CMapInfo* map = current_;
    if (world == nullptr || map == nullptr) return;
    // The party is marked only on the map of the level it stands on, not on other maps being
    // browsed.
    if (IsMapOf(*map, MapLevelOf(CurrentLevelId()))) {
        for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            const auto* actor = dynamic_cast<const CBrelActor*>(thing);
            // Characters without hit points left get no marker.
            if (actor == nullptr || actor->GetHitPoints() <= 0) continue;
            Vector3 at;
            thing->GetPosition(at);
            float fx = 0.0f;
            float fy = 0.0f;
            world->GetMapFraction(at, fx, fy);
            DrawIcon(MapPixel(map->MapWidth(), fx) + map->originX, MapPixel(map->MapHeight(), fy) + map->originY, {0, 0, 0}, 12,
                     12, ColorToARGB(thing->tint), 0);
        }
    }
    // The first pass draws the objects of every kind, and the second draws those of kind 4 once
    // more so that they lie on top of the rest.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CMapObjectInfo& object : map->objects) {
            if (pass == 1 && object.kind != 4) continue;
            // Objects stay hidden until the party has been near them.
            if (!IsNearVisited(object.xFraction, object.yFraction)) continue;
            DrawIcon(MapPixel(map->MapWidth(), object.xFraction) + map->originX,
                     MapPixel(map->MapHeight(), object.yFraction) + map->originY,
                     object.facing, object.iconWidth, object.iconHeight, object.colour, object.kind);
        }
    }
}

// Draws an icon that stands on the point x, y: the quad reaches half its width to either side and
// its full height upwards, and it turns about that point. At a zoom scale of 0.5, an icon of 12 by
// 12 covers 3 pixels to each side and 6 upwards.
void CMappingModeInterface::DrawIcon(int32_t x, int32_t y, const std::array<float, 3>& facing, int32_t width,
                                     int32_t height, uint32_t colour, int32_t kind) {
    // The test uses the size before scaling, and only icons wholly outside the window by that
    // measure are dropped.
    if (x + width / 2 < WINDOW_X || x - width / 2 > WINDOW_X + WINDOW_WIDTH || y < WINDOW_Y ||
        y - height > WINDOW_Y + WINDOW_HEIGHT) {
        return;
    }
    const float scale = current_ != nullptr ? current_->zoomScale : 1.0f;
    // Rounding can push a unit vector's component slightly past 1, where acos gives no number,
    // hence the clamp. As acos covers only half a circle, the sign of the x part supplies the
    // other half: a facing of (1, 0) tips the icon to the right, (-1, 0) to the left, and (0, 1)
    // leaves it upright.
    float theta = std::acos(std::clamp(facing[1], -1.0f, 1.0f));
    if (facing[0] < 0.0f) theta = -theta;
    const bool lowered = kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 10 ||
                         kind == 21;
    const float ax = static_cast<float>(x);
    // Icons of these kinds sit 2 pixels lower at full scale, and proportionally less when zoomed
    // out.
    const float ay = static_cast<float>(y) + (lowered ? 2.0f * scale : 0.0f);
    const float w = static_cast<float>(width / 2);
    const float h = static_cast<float>(height);
    const std::array<std::array<float, 2>, 4> corners = {{{-w, -h}, {w, -h}, {-w, 0.0f}, {w, 0.0f}}};
    const std::array<std::array<float, 2>, 4> uv = {{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};
    std::array<sScreenCorner, 4> vertices{};
    for (size_t p = 0; p < 4; ++p) {
        const float px = corners[p][0] * scale;
        const float py = corners[p][1] * scale;
        // Scaling comes first, then the turn about the origin, then the move to the anchor; moving
        // earlier would swing the icon around the screen's corner.
        vertices[p] = {px * std::cos(theta) - py * std::sin(theta) + ax, px * std::sin(theta) + py * std::cos(theta) + ay,
                       colour, uv[p][0], uv[p][1]};
    }
    const int32_t texture = kind >= 0 && kind < ICON_KINDS ? iconTextures_[static_cast<size_t>(kind)] : -1;
    DrawShadedQuad(*ScreenQuadDevice(), QuadTexture(texture), vertices);
}

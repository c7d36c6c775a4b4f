#pragma once

#include <cstdint>

class cFileHandle;

// The automap. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CMappingModeInterface {
public:
    CMappingModeInterface();
    ~CMappingModeInterface();
    CMappingModeInterface(const CMappingModeInterface&) = delete;
    CMappingModeInterface& operator=(const CMappingModeInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }
    // Frees the map pictures; none are loaded yet.
    void Release() {}
    // Follows the party on the map; no map is drawn yet.
    void TrackParty() {}
    // Builds the map of a level (4: the overland map). Building maps is not
    // built yet: false, and nothing is made.
    bool CreateMap(int32_t levelId);
    // The automap's section of a saved game: the map count, then the maps.
    // The automap keeps no maps yet, so it writes a count of 0; false on a
    // short write.
    bool SaveFile(cFileHandle* file);
    // Reads the section of a save of the version. A section with maps is
    // refused (logged, false) until the automap keeps maps; a short or
    // negative count too.
    bool LoadFile(cFileHandle* file, int32_t version);

private:
    bool active_ = false;
    bool shown_ = false;
};

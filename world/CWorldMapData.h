#pragma once

class CBackdropTiles;

// A level's world-map data (its ".wmd" file): what the backdrop streamer
// draws. A world without it has no world frame to draw.
class CWorldMapData {
public:
    CWorldMapData();
    ~CWorldMapData();

    // The backdrop tile streamer the renderer draws for this level (not
    // owned; the system object owns the one streamer), null when none.
    CBackdropTiles* backdropTiles = nullptr;
};

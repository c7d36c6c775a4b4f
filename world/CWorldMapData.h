#pragma once

// A level's world-map data (its ".wmd" file): what the backdrop streamer
// draws. A world without it has no world frame to draw.
class CWorldMapData {
public:
    CWorldMapData();
    ~CWorldMapData();
};

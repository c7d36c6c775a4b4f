#pragma once

class CWorld;

// The loaded level of a world. For now it answers the ground height under a
// point from the world's collision map, world-map data and level id; loading
// and unloading the level's files are the world's.
class CLevel {
public:
    // The height the ground of dungeon maps stands at.
    static constexpr float DUNGEON_FLOOR_HEIGHT = -143.912f;
    // The dungeon level whose floor is not the fixed height.
    static constexpr int DUNGEON_LEVEL_WITH_OWN_FLOOR = 21;
    // A floor found this close (in whole units) to the asked height is taken.
    static constexpr int GROUND_HEIGHT_TOLERANCE = 24;

    CLevel();
    // Keeps the world the level belongs to; false for a null world. True at
    // once when already initialised.
    bool Init(CWorld* world);

    // The ground under (x, y) near the height z: the floor a top-down cast
    // meets, unless a bottom-up cast meets another floor nearer z (both
    // within the level table's height bounds). The fixed dungeon floor on
    // dungeon maps; the lower bound without a collision map or a floor.
    float GetGroundHeight(float x, float y, float z) const;
    // The same; hit is false without a collision map and when the top-down
    // cast meets nothing.
    float GetGroundHeightEx(float x, float y, float z, bool& hit) const;

private:
    CWorld* world_ = nullptr;
};

#pragma once

#include <array>
#include <cstdint>

// The last eight obstacles gone around by one detour search, so that it
// notices when it comes back to one.
class RecentObstacleRing {
public:
    static constexpr int SIZE = 8;

    // Every slot -1.
    RecentObstacleRing();

    void Clear();
    // Whether the id was absent from every slot; the id is then stored at the
    // write position either way, which moves on by one.
    bool Add(int32_t id);

private:
    std::array<int32_t, SIZE> ids_{};
    int index_ = 0;
};

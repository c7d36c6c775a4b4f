#pragma once

#include <cstdint>

// The party's group: whether its members move in formation, and its leader.
class cGroup {
public:
    cGroup();
    ~cGroup();

    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // Thing id of the leader, -1 when none.
    int32_t GetLeaderId() const { return leaderId_; }
    void SetLeader(int32_t id) { leaderId_ = id; }

private:
    bool active_ = false;
    int32_t leaderId_ = -1;
};

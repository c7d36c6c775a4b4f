#pragma once

#include <cstdint>
#include <vector>

#include "core/math/Vector3.h"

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

    static constexpr int MAX_FOLLOWERS = 5;
    // Adds a follower that keeps the offset from the leader; false when five
    // follow already or the id is the leader or a follower.
    bool AddFollower(int32_t id, const Vector3& offset);
    bool IsMember(int32_t id) const;
    // Removes a follower; when the id leads, the first follower takes the
    // lead (none when there is none). Nothing for an id outside the group.
    void RemoveMember(int32_t id);
    int GetFollowerCount() const { return static_cast<int>(followers_.size()); }
    // The formation offset of a follower; false when the id does not follow.
    bool GetFollowerOffset(int32_t id, Vector3& offset) const;

private:
    bool active_ = false;
    int32_t leaderId_ = -1;
    struct Follower {
        int32_t id;
        Vector3 offset;
    };
    std::vector<Follower> followers_;
};

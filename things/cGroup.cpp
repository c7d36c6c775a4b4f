#include "things/cGroup.h"

cGroup::cGroup() = default;

cGroup::~cGroup() = default;

bool cGroup::AddFollower(int32_t id, const Vector3& offset) {
    if (static_cast<int>(followers_.size()) >= MAX_FOLLOWERS || IsMember(id)) return false;
    followers_.push_back(Follower{id, offset});
    return true;
}

bool cGroup::IsMember(int32_t id) const {
    if (id == leaderId_) return true;
    for (const Follower& follower : followers_) {
        if (follower.id == id) return true;
    }
    return false;
}

bool cGroup::GetFollowerOffset(int32_t id, Vector3& offset) const {
    for (const Follower& follower : followers_) {
        if (follower.id == id) {
            offset = follower.offset;
            return true;
        }
    }
    return false;
}

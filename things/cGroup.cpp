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

void cGroup::RemoveMember(int32_t id) {
    if (id == leaderId_) {
        leaderId_ = -1;
        if (followers_.empty()) return;
        leaderId_ = followers_.front().id;
        followers_.erase(followers_.begin());
        return;
    }
    for (auto follower = followers_.begin(); follower != followers_.end(); ++follower) {
        if (follower->id != id) continue;
        followers_.erase(follower);
        return;
    }
}

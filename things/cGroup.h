#pragma once

#include <cstdint>
#include <vector>

#include "core/math/Vector3.h"

class CPath;
class CPathNodeList;
class CWorld;
class cActor;
class cFileHandle;
struct sGameMessage;

// One follower of the group.
struct sGroupFollower {
    // The follower's place in the leader's frame (x to the side, y behind).
    Vector3 offset;
    Vector3 destination;
    bool destinationSet = false;
    bool reached = false;
    bool started = false;
    // Updates left before the next re-send of the move order.
    int32_t countdown = 0;
    int32_t resendCounter = 0;
    // The follower's move was re-planned once.
    bool partial = false;
    int32_t id = -1;
    // ASSIGNED: the group gave the destination; ACCEPTED: the member took a
    // move order.
    int32_t assignmentState = 0;
};

// The group's part of a saved game: groupSaveData (leader id, follower
// count, active byte, three reserved bytes; 12 bytes), the formation facing
// (4 bytes, from save version 11), then one followerSaveData (id, offset x,
// y, z; 16 bytes) per follower. Little-endian.
struct cGroupSaveLayout {
    static constexpr uint32_t GROUP_RECORD_SIZE = 12;
    static constexpr uint32_t FACING_SIZE = 4;
    static constexpr uint32_t FOLLOWER_RECORD_SIZE = 16;
    static constexpr int32_t FIRST_FACING_VERSION = 11;
    // Saves of this version keep their group section unapplied.
    static constexpr int32_t IGNORED_VERSION = 23;
};

// The party's group: a leader and at most five followers that walk as one.
// While group mode is on, a group move plans the leader's path, gives every
// follower a place in the formation behind the leader's destination (pulled
// back in front of walls) and keeps sending move orders to the members that
// have not started yet; a member that does not start after five orders is
// re-planned once toward the end of a partial path. The formation is a wedge
// on first use, the party's own arrangement when the party panel takes it,
// and single file while the leader's path runs through narrow path nodes.
// The group reaches its members only through their thing ids in the owning
// world's registry and through game messages to them; its own address is
// (3, 0). Game thread only.
class cGroup {
public:
    static constexpr int MAX_FOLLOWERS = 5;
    static constexpr float MAX_OFFSET_LENGTH = 300.0f;
    static constexpr float RANGE = 500.0f;
    // The level whose group range is wider.
    static constexpr int32_t WIDE_RANGE_LEVEL = 12;
    static constexpr float WIDE_RANGE = 3600.0f;
    // A group move toward a target thing needs a goal farther than this.
    static constexpr float MIN_TARGET_DISTANCE = 108.0f;
    // A member gets five move orders; the sixth try re-plans its move.
    static constexpr int32_t RESEND_LIMIT = 6;
    static constexpr int32_t LEADER_RESEND_WAIT = 5;
    static constexpr int32_t FIRST_FOLLOWER_WAIT = 7;
    static constexpr float FOLLOWER_ARRIVAL_RADIUS = 24.0f;
    static constexpr float WALK_HEIGHT = 24.0f;
    static constexpr int32_t ASSIGNED = 2;
    static constexpr int32_t ACCEPTED = 0;

    // No leader, no followers, inactive, facing 0, no freed offsets.
    cGroup();
    // Drains the group's address unread.
    ~cGroup();
    cGroup(const cGroup&) = delete;
    cGroup& operator=(const cGroup&) = delete;

    // The world whose registry and level the group uses (not owned).
    void SetWorld(CWorld* owner) { world_ = owner; }

    // Writes the save section; false (logged) without a file or when a write
    // fails.
    bool SaveFile(cFileHandle* file);
    // Reads the save section into a fresh group; false (logged) without a
    // file or when a record cannot be read. A saved follower count above
    // five reads five followers; a version-23 section is read past but not
    // applied. The saved offsets and facing are taken as they are.
    bool LoadFile(cFileHandle* file, int32_t version);

    // Membership.
    // False with five followers, for the leader or a follower. The offset is
    // shortened to 300; a non-empty freed offset of the new count replaces
    // it.
    bool AddFollower(int32_t id, const Vector3& offset);
    void RemoveMember(int32_t id);
    // A follower with that id takes the old leader's id; the leader id
    // becomes id.
    void SetLeader(int32_t id);
    bool IsMember(int32_t id) const;
    // Null when the id does not follow; valid until the followers change.
    sGroupFollower* FindFollower(int32_t id);
    int32_t GetLeaderId() const { return leaderId_; }
    int GetFollowerCount() const { return static_cast<int>(followers_.size()); }
    const std::vector<sGroupFollower>& GetFollowers() const { return followers_; }
    // The formation offset of a follower; false when the id does not follow.
    bool GetFollowerOffset(int32_t id, Vector3& offset) const;
    // The freed offset of slot 1 to 5, (0, 0, 0) when empty.
    const Vector3& GetFreedOffset(int slot) const;

    // Group mode and formation.
    bool IsActive() const { return active_; }
    void SetActive(bool on) { active_ = on; }
    // Applies the wedge first when no formation was set.
    void SetActiveWithFormation(bool on);
    void ApplyFormationOffsets();
    // The followers' offsets from their given offsets (fromOffsets) or from
    // where they stand, pushed clear of other things, at most 300 long,
    // kept in the leader's frame.
    void ComputeFormationSlots(bool fromOffsets);
    void UseSingleFile();
    void RestoreFormation();
    bool IsSingleFile() const { return singleFile_; }
    bool IsFormationSet() const { return formationSet_; }
    // Takes the leader's position, target and facing as the group's.
    void ResetToLeader();

    // Movement.
    void Update();
    // Drains the group's address: group mode, move orders, group moves.
    void ProcessMessages();
    // Plans the leader's path (owned by the leader, party passing).
    bool FindLeaderPath(const Vector3& goal, const Vector3& start, bool actorMove, CPath& path, int32_t targetId,
                        CPathNodeList& nodes);
    // A throw-away plan from the member to the goal; a walk cut short moves
    // the goal to its end.
    bool PlanMemberPath(int32_t memberId, Vector3& goal);
    bool ComputeMemberDestination(const Vector3& target, float facing, int32_t memberId, Vector3& destination);
    bool AssignDestinations(const Vector3& target, float facing, const sGroupFollower* follower, int32_t memberId,
                            Vector3& destination);
    bool NeedsNewDestination(const Vector3& point) const;
    void OnMoveStarted(int32_t id);
    void OnFollowerReachedDest(int32_t id, bool reached);
    void StopAllMembers();

    // Range: 500 (3600 on level 12). For any id but the leader's: the point
    // is that near the leader. For the leader: every player character that
    // follows is that near the point.
    bool IsPointInRange(int32_t id, const Vector3& point) const;
    bool IsNearThing(int32_t id, int32_t thingId) const;

    // The group move's state, for the world and the tests.
    const Vector3& GetDestination() const { return destination_; }
    float GetGroupFacing() const { return groupFacing_; }
    float GetFormationFacing() const { return formationFacing_; }
    int32_t GetTargetId() const { return targetId_; }
    bool IsLeaderStarted() const { return leaderStarted_; }
    bool IsLeaderReached() const { return leaderReached_; }
    bool IsRedistributing() const { return redistribute_; }

private:
    void HandleMessage(const sGameMessage& message);
    // Group mode switched on: the leader selected, every member told.
    void SelectLeader();
    // A group move to the point (code 35).
    void MoveGroup(const Vector3& goal);
    void PostMoveOrder(int32_t memberId, const Vector3& destination, int32_t runFlag, int32_t targetId) const;
    cActor* FindActor(int32_t id) const;
    // The thing the leader aims at, -1 for none.
    int32_t GetLeaderTargetId() const;
    float GetRange() const;

    CWorld* world_ = nullptr;
    int32_t leaderId_ = -1;
    int32_t targetId_ = -1;
    float formationFacing_ = 0.0f;
    std::vector<sGroupFollower> followers_;
    bool active_ = false;
    bool redistribute_ = false;
    bool singleFile_ = false;
    bool leaderStarted_ = false;
    bool leaderReached_ = false;
    bool leaderReplanned_ = false;
    int32_t leaderResendCounter_ = 0;
    bool leaderPartial_ = false;
    int32_t leaderCountdown_ = 0;
    bool formationSet_ = false;
    float groupFacing_ = 0.0f;
    Vector3 destination_;
    Vector3 currentOffsets_[MAX_FOLLOWERS];
    // Slot k (1 to 5) belongs to a follower count of k; slot 0 is unused.
    Vector3 freedOffsets_[MAX_FOLLOWERS + 1];
};

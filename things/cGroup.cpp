/*
 * Moves a leader and up to MAX_FOLLOWERS followers as one party. A goal arriving as a message gets
 * a path for the leader, and each follower gets a place near that goal: its stored offset turned
 * to the group's facing. MoveGroup only records the goal and sets flags; Update then works out the
 * places and posts the move orders, repeating them up to a limit until OnMoveStarted reports that
 * the member set off. Offsets outlive single moves: they are handed on when members leave or join,
 * and are saved with the leader and facing.
 */
#include "things/cGroup.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/WholeUnits.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "core/math/CBoundingBox.h"
#include "core/sGameMessage.h"
#include "rules/cItem.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/CPathPlanner.h"
#include "world/paths/ClearWalk.h"

namespace {

constexpr float DEGREES_TO_RADIANS = 0.01745328f;
// Lengths at or below this count as zero, which keeps the divisions by a length from blowing up on
// an empty offset.
constexpr float MIN_LENGTH = 1e-10f;
// The group facing follows a new heading only when they differ by more
// than this and less than a full turn minus this.
constexpr int32_t FACING_TOLERANCE = 10;
constexpr int32_t FULL_TURN = 360;
// Places in front of a wall: too close at 2.25 r + 4, else pulled back to
// 1.25 r + 4 short of it (r the member's radius plus 2).
constexpr float WALL_TOO_CLOSE = 2.25f;
constexpr float WALL_PULL_BACK = 1.25f;
constexpr float WALL_MARGIN = 4.0f;
constexpr float MEMBER_MARGIN = 2.0f;
// GAMEMESSAGE_ACTION with this sub-code tells a member that group mode went on.
constexpr int32_t ACTION_GROUP_MODE = 8;

// Offsets by follower index, as they lie at a facing of zero degrees; AssignDestinations turns
// them to the group's facing.
const Vector3 WEDGE[cGroup::MAX_FOLLOWERS] = {
    Vector3(-42.0f, 42.0f, 0.0f), Vector3(42.0f, 42.0f, 0.0f), Vector3(0.0f, 84.0f, 0.0f),
    Vector3(-60.0f, 94.0f, 0.0f), Vector3(60.0f, 94.0f, 0.0f),
};
// Also by follower index, each place 36 units beyond the one before, so the fifth is at 5 * 36 =
// 180.
const Vector3 SINGLE_FILE[cGroup::MAX_FOLLOWERS] = {
    Vector3(0.0f, 36.0f, 0.0f),  Vector3(0.0f, 72.0f, 0.0f),  Vector3(0.0f, 108.0f, 0.0f),
    Vector3(0.0f, 144.0f, 0.0f), Vector3(0.0f, 180.0f, 0.0f),
};
// Needs to outlive the calls that use it, because GetFreedOffset returns a reference to it.
const Vector3 NO_OFFSET(0.0f, 0.0f, 0.0f);

// The exact comparison is enough here: a slot of freedOffsets_ that holds nothing is set to
// NO_OFFSET, not to a computed value near zero.
bool IsEmpty(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The offset shortened to the longest allowed.
Vector3 Capped(Vector3 v) {
    const float length = v.Length();
    if (length > cGroup::MAX_OFFSET_LENGTH && length > MIN_LENGTH) v *= cGroup::MAX_OFFSET_LENGTH / length;
    return v;
}

// The offset turned about z by the angle in degrees.
Vector3 Turned(const Vector3& v, float degrees) {
    // Standard rotation by a positive angle, with z left alone. Turning by the negative of the
    // same angle undoes it, which is how ComputeFormationSlots gets from world directions back to
    // stored offsets.
    const float a = degrees * DEGREES_TO_RADIANS;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Vector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

Vector3 Floored(const Vector3& v) { return Vector3(std::floor(v.x), std::floor(v.y), std::floor(v.z)); }

Vector3 Raised(const Vector3& v, float height) { return Vector3(v.x, v.y, v.z + height); }

// Whether a member of that radius standing at the point would stand in the
// reach of a closed obstruction (a shut gate's doorway): the game master
// refuses to swing or clear an obstruction while anyone stands there. An
// open one is walked through and stands in nobody's way.
bool InClosedObstruction(cActorList& things, const Vector3& point, float radius) {
    // Things of one type are expected to follow one another in the list, so the walk ends at the
    // first thing of another type.
    for (cRenderedThing* thing = things.GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
         thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
        const int32_t state = thing->GetObstructionState();
        // -1 is skipped as having no obstruction state, and STATE_ACTIVE is the open case; what is
        // left counts as closed.
        if (state == -1 || state == cItem::STATE_ACTIVE) continue;
        CBoundingBox bounds;
        thing->GetBoundsCopy(bounds);
        Vector3 maximum;
        Vector3 minimum;
        bounds.GetExtents(maximum, minimum);
        // Distance from the point to the box along each axis, zero while the point lies between
        // the two sides; height is ignored. With a box from 0 to 10 on both axes and a point at
        // (13, 14), dx is 3 and dy is 4, so a radius of 5 just touches and counts as inside.
        const float dx = std::max({minimum.x - point.x, 0.0f, point.x - maximum.x});
        const float dy = std::max({minimum.y - point.y, 0.0f, point.y - maximum.y});
        if (dx * dx + dy * dy <= radius * radius) return true;
    }
    return false;
}

// Sends with the group manager as the sender. Without a message queue the message is dropped
// silently, so callers get no sign of failure.
void Post(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
          int32_t p5, bool network) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GROUP_MANAGER, 0, recipientType, recipientId, code, p1, p2, p3, p4, p5, 0, 0,
                           network, 0, 0, 0, 0, 0);
    }
}

// Takes out and discards what is still queued for the group manager, so that a group created later
// does not act on orders meant for this one.
void Drain() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GROUP_MANAGER, 0) != 0) {
    }
}

}  // namespace

cGroup::cGroup() = default;

cGroup::~cGroup() {
    followers_.clear();
    world_ = nullptr;
    Drain();
}

// Gives null without a world, for an id that is not in the list, and for a thing that is not an
// actor. The result is looked up afresh on each call and not stored, so a member that has left the
// world shows up as null instead of a stale pointer.
cActor* cGroup::FindActor(int32_t id) const {
    if (world_ == nullptr) return nullptr;
    return dynamic_cast<cActor*>(world_->GetActorList().FindById(static_cast<ThingId>(id)));
}

// Starts from the leader's walk target and then lets the rules target have its say. -1 stands for
// no target, and is also the answer when there is no leader.
int32_t cGroup::GetLeaderTargetId() const {
    const cActor* leader = FindActor(leaderId_);
    if (leader == nullptr) return -1;
    int32_t target = leader->walkTargetId;
    leader->GetRulesTarget(target);
    return target;
}

float cGroup::GetRange() const {
    return world_ != nullptr && world_->GetLevelId() == WIDE_RANGE_LEVEL ? WIDE_RANGE : RANGE;
}

// Refuses a full group, the leader's own id and an id already among the followers, so each id
// appears at most once in the group.
bool cGroup::AddFollower(int32_t id, const Vector3& offset) {
    if (GetFollowerCount() >= MAX_FOLLOWERS || id == leaderId_ || FindFollower(id) != nullptr) return false;
    sGroupFollower follower;
    follower.id = id;
    follower.offset = Capped(offset);
    followers_.push_back(follower);
    // The slot is the follower count after the addition, matching the count before a removal in
    // RemoveMember. If one of three followers leaves, its offset goes to slot 3; the next to join
    // makes the count three again and takes that offset in place of the one passed in.
    const Vector3& freed = freedOffsets_[followers_.size()];
    if (!IsEmpty(freed)) followers_.back().offset = freed;
    return true;
}

// Followers behind the removed one move up an index but keep their own offsets, so the remaining
// formation does not shift. With no followers nothing happens, even for the leader's id: the last
// member stays leader.
void cGroup::RemoveMember(int32_t id) {
    if (followers_.empty()) return;
    const size_t count = followers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (followers_[i].id != id) continue;
        freedOffsets_[count] = followers_[i].offset;
        followers_.erase(followers_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    if (id != leaderId_) return;
    // The leader is leaving, so the first follower takes over. Its place beside the leader becomes
    // vacant and is the one remembered. These reads must come before the erase, which destroys the
    // record.
    freedOffsets_[count] = followers_.front().offset;
    leaderId_ = followers_.front().id;
    followers_.erase(followers_.begin());
    Post(ADDRESS_PARTY_PANEL, 0, GAMEMESSAGE_FORMATION, leaderId_, 0, 0, 0, 0, true);
    if (IsNetworkGame()) {
        Post(ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE, leaderId_, 0, 0, 0, 0, true);
    }
}

// If the new leader is a follower, the two trade ids and the old leader inherits the follower's
// offset, leaving the formation's shape as it was. If it is not a follower, the old leader's id is
// simply replaced and is no longer in the group.
void cGroup::SetLeader(int32_t id) {
    for (size_t i = 0; i < followers_.size(); ++i) {
        if (followers_[i].id != id) continue;
        // Without a leader to trade places with, the follower simply leaves
        // the followers rather than stay as a record of no one.
        if (leaderId_ == -1) {
            followers_.erase(followers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            followers_[i].id = leaderId_;
        }
        break;
    }
    leaderId_ = id;
}

bool cGroup::IsMember(int32_t id) const {
    if (id == leaderId_) return true;
    for (const sGroupFollower& follower : followers_) {
        if (follower.id == id) return true;
    }
    return false;
}

// The pointer points into the followers' storage, so adding or removing a follower can make it
// invalid; use it at once and do not keep it.
sGroupFollower* cGroup::FindFollower(int32_t id) {
    for (sGroupFollower& follower : followers_) {
        if (follower.id == id) return &follower;
    }
    return nullptr;
}

// Leaves the caller's offset untouched when the id is not a follower's, which includes the
// leader's id.
bool cGroup::GetFollowerOffset(int32_t id, Vector3& offset) const {
    for (const sGroupFollower& follower : followers_) {
        if (follower.id != id) continue;
        offset = follower.offset;
        return true;
    }
    return false;
}

// Slots run from 1 to MAX_FOLLOWERS because they are follower counts, not indexes. A slot outside
// that range yields the zero offset.
const Vector3& cGroup::GetFreedOffset(int slot) const {
    return slot >= 1 && slot <= MAX_FOLLOWERS ? freedOffsets_[slot] : NO_OFFSET;
}

void cGroup::SetActiveWithFormation(bool on) {
    // The wedge is laid out only the first time; afterwards formationSet_ protects a formation
    // that was adjusted or loaded from being overwritten.
    if (!formationSet_) ApplyFormationOffsets();
    active_ = on;
}

void cGroup::ApplyFormationOffsets() {
    for (size_t i = 0; i < followers_.size(); ++i) followers_[i].offset = WEDGE[i];
    ComputeFormationSlots(true);
}

// Works in two directions. With fromOffsets the stored offsets give the places and are bent only
// by collisions; otherwise the members' present positions become the offsets. Both ways cap the
// result and copy it to currentOffsets_, which RestoreFormation reads.
void cGroup::ComputeFormationSlots(bool fromOffsets) {
    cActor* leader = FindActor(leaderId_);
    Vector3 origin(0.0f, 0.0f, 0.0f);
    if (leader != nullptr) {
        formationFacing_ = leader->GetFacingDegrees();
        leader->GetPosition(origin);
    }
    for (size_t i = 0; i < followers_.size(); ++i) {
        sGroupFollower& follower = followers_[i];
        cRenderedThing* member = world_ != nullptr ? world_->GetActorList().FindById(static_cast<ThingId>(follower.id))
                                                   : nullptr;
        Vector3 place = origin + follower.offset;
        if (!fromOffsets) {
            // Without both positions there is nothing to measure, so this follower keeps its
            // earlier offset.
            if (member == nullptr || leader == nullptr) continue;
            member->GetPosition(place);
        }
        Vector3 d = place - origin;
        if (leader != nullptr && member != nullptr) {
            Vector3 push;
            // The push that moves the member clear of what it would overlap at that place is added
            // to the offset, so the stored place is one it can stand on.
            world_->GetActorList().CollideThing(push, *member, place, false);
            d += push;
        }
        d = Capped(d);
        // A measured direction is in world terms, so the leader's facing is taken out of it. With
        // the leader facing 90 degrees and the member at (-42, 0) from it, the stored offset is
        // (0, 42); turning that by 90 degrees gives (-42, 0) again.
        follower.offset = fromOffsets ? d : Turned(d, -formationFacing_);
        currentOffsets_[i] = follower.offset;
    }
    formationSet_ = true;
}

// Overwrites the offsets but leaves currentOffsets_ alone, since that copy is the only record
// RestoreFormation has of the formation to go back to.
void cGroup::UseSingleFile() {
    for (size_t i = 0; i < followers_.size(); ++i) followers_[i].offset = SINGLE_FILE[i];
    singleFile_ = true;
}

void cGroup::RestoreFormation() {
    for (size_t i = 0; i < followers_.size(); ++i) followers_[i].offset = currentOffsets_[i];
    singleFile_ = false;
}

// Makes the leader's present spot the group's destination and marks it as reached, so Update sends
// the leader no order. Clearing the follower flags and setting redistribute_ makes the next active
// Update hand out places again.
void cGroup::ResetToLeader() {
    const cActor* leader = FindActor(leaderId_);
    if (leader != nullptr) {
        leader->GetPosition(destination_);
        groupFacing_ = leader->GetFacingDegrees();
    }
    targetId_ = GetLeaderTargetId();
    leaderReached_ = true;
    redistribute_ = true;
    leaderResendCounter_ = 0;
    leaderPartial_ = false;
    for (sGroupFollower& follower : followers_) {
        follower.destinationSet = false;
        follower.reached = false;
        follower.resendCounter = 0;
        follower.partial = false;
    }
}

void cGroup::ProcessMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GROUP_MANAGER, 0) != 0) HandleMessage(message);
}

void cGroup::HandleMessage(const sGameMessage& message) {
    switch (message.code) {
    case GAMEMESSAGE_GROUP_MODE:
        if (message.p1 != 0) {
            // The leader is selected and the members are told before active_ changes at the end of
            // this case. Switching off skips all of this and leaves members and formation as they
            // are.
            SelectLeader();
            if (leaderId_ != -1) Post(ADDRESS_THING, leaderId_, GAMEMESSAGE_ACTION, ACTION_GROUP_MODE, 0, 0, 0, 0, false);
            for (const sGroupFollower& follower : followers_) {
                Post(ADDRESS_THING, follower.id, GAMEMESSAGE_ACTION, ACTION_GROUP_MODE, 0, 0, 0, 0, false);
            }
            if (!formationSet_) ApplyFormationOffsets();
        }
        active_ = message.p1 != 0;
        break;
    case GAMEMESSAGE_MOVE_TO:
        // Only the leader receives the order here; followers get theirs from Update after a
        // GAMEMESSAGE_FORMATION has gone through MoveGroup.
        if (active_ && leaderId_ != -1) {
            Post(ADDRESS_THING, leaderId_, GAMEMESSAGE_MOVE_TO, message.p1, message.p2, message.p3, message.p4, 0,
                 false);
        }
        break;
    case GAMEMESSAGE_FORMATION:
        if (active_) {
            MoveGroup(Vector3(static_cast<float>(message.p1), static_cast<float>(message.p2),
                              static_cast<float>(message.p3)));
        }
        break;
    default:
        break;
    }
}

void cGroup::SelectLeader() {
    if (world_ == nullptr) return;
    cActorList& things = world_->GetActorList();
    cRenderedThing* leader = things.FindById(static_cast<ThingId>(leaderId_));
    // In a network game a leader that is missing or not under this machine's authority is not
    // selected; the current selection stays and merely loses its ring.
    if (IsNetworkGame() && (leader == nullptr || leader->authority == 0)) {
        if (cRenderedThing* selected = things.GetSelected()) selected->ringShown = 0;
        return;
    }
    things.SelectById(leaderId_);
    if (leader != nullptr) leader->ringShown = 1;
}

// Plans before it changes anything: if the path fails, or the goal is a target already close by,
// the earlier destination, facing and follower states stand and only a pending redistribution is
// cancelled.
void cGroup::MoveGroup(const Vector3& goal) {
    cActor* leader = FindActor(leaderId_);
    CPathNodeList* nodes = world_ != nullptr ? world_->GetPathNodeList(0) : nullptr;
    if (leader == nullptr || nodes == nullptr) return;
    Vector3 start;
    leader->GetPosition(start);
    const int32_t target = GetLeaderTargetId();
    CPath path(leaderId_);
    if (!FindLeaderPath(goal, start, true, path, target, *nodes)) {
        redistribute_ = false;
        return;
    }
    if (target != -1 && (goal - start).Length() <= MIN_TARGET_DISTANCE) {
        redistribute_ = false;
        return;
    }
    leader->pathGoal = goal;
    destination_ = goal;
    targetId_ = target;
    leaderResendCounter_ = 0;
    leaderPartial_ = false;
    const int32_t count = path.GetWaypointCount();
    // The group faces along the last leg of the path, the direction in which the leader arrives,
    // rather than along the straight line from start to goal.
    const sPathWaypoint* before = path.GetWaypoint(count - 2);
    const sPathWaypoint* last = path.GetLastWaypoint();
    if (count >= 2 && before != nullptr && last != nullptr) {
        const float heading = HeadingDegrees(before->position, last->position);
        // The upper bound handles the wrap at a full turn. From 90 to 95 degrees the difference is
        // 5 and the old facing stays; 90 to 120 gives 30 and is followed; 2 to 355 gives 353,
        // really a turn of 7, and is ignored.
        const int32_t difference = std::abs(TruncateToWord(heading - groupFacing_));
        if (difference > FACING_TOLERANCE && difference < FULL_TURN - FACING_TOLERANCE) groupFacing_ = heading;
    }
    leaderReached_ = false;
    redistribute_ = true;
    // Update hands a new place only to a follower that is neither waiting on an earlier order nor
    // marked as arrived without starting, so these flags have to be cleared together with setting
    // redistribute_.
    for (sGroupFollower& follower : followers_) {
        follower.destinationSet = false;
        follower.reached = false;
        follower.resendCounter = 0;
        follower.partial = false;
    }
}

void cGroup::PostMoveOrder(int32_t memberId, const Vector3& destination, int32_t runFlag, int32_t targetId) const {
    Post(ADDRESS_THING, memberId, GAMEMESSAGE_MOVE_TO, TruncateToWord(destination.x), TruncateToWord(destination.y),
         TruncateToWord(destination.z), runFlag, targetId, false);
}

void cGroup::Update() {
    // Messages come first so that a move ordered since the last call is planned and its places
    // assigned within this same call.
    ProcessMessages();
    leaderReplanned_ = false;
    cActor* leader = FindActor(leaderId_);
    if (!active_ || leader == nullptr) return;
    const int32_t run = leader->IsInState(STATE_RUN) ? 1 : 0;

    // Until the leader sets off its order is posted again, with LEADER_RESEND_WAIT calls between.
    // When the counter reaches RESEND_LIMIT, one new path is planned, and the goal may be
    // shortened to where that path ends. Success resets the counter for a second round of orders;
    // failure leaves it past the limit and the orders stop.
    if (!leaderReached_ && !leaderStarted_) {
        if (leaderCountdown_ > 0) {
            --leaderCountdown_;
        } else if (++leaderResendCounter_ < RESEND_LIMIT) {
            // Marks an order that carries a replanned goal, for this call only, so that
            // NeedsNewDestination does not take the changed point for a new group move.
            leaderReplanned_ = leaderPartial_;
            PostMoveOrder(leaderId_, leader->pathGoal, run, targetId_);
            leaderCountdown_ = LEADER_RESEND_WAIT;
        } else if (!leaderPartial_) {
            if (PlanMemberPath(leaderId_, leader->pathGoal)) {
                DebugLog("cGroup::Update going partial--%i target x %f y %f z %f\n", static_cast<int>(leaderId_),
                         static_cast<double>(leader->pathGoal.x), static_cast<double>(leader->pathGoal.y),
                         static_cast<double>(leader->pathGoal.z));
                leaderResendCounter_ = 0;
            }
            leaderPartial_ = true;
        }
    }

    // Each follower waits one call longer than the one before it, which spreads their repeated
    // orders, and the path searches these bring, over several calls. The loop header advances the
    // value even when the body skips a follower.
    int32_t stagger = FIRST_FOLLOWER_WAIT;
    for (size_t i = 0; i < followers_.size(); ++i, ++stagger) {
        sGroupFollower& follower = followers_[i];
        if (follower.reached && !follower.started) {
            DebugLog("Group::Update -- got weird state follower %i Set % i Reached %i started %i\n",
                     static_cast<int>(follower.id), follower.destinationSet ? 1 : 0, follower.reached ? 1 : 0, 0);
        } else if (follower.destinationSet && !follower.reached && !follower.started) {
            // A fresh assignment sets the countdown to zero, so the first order goes out on the
            // call after the place was handed out.
            if (follower.countdown > 0) {
                --follower.countdown;
                continue;
            }
            if (++follower.resendCounter < RESEND_LIMIT) {
                PostMoveOrder(follower.id, follower.destination, run, targetId_);
            } else if (!follower.partial) {
                if (PlanMemberPath(follower.id, follower.destination)) {
                    DebugLog("cGroup::Update going partial--%i target x %f y %f z %f\n", static_cast<int>(follower.id),
                             static_cast<double>(follower.destination.x), static_cast<double>(follower.destination.y),
                             static_cast<double>(follower.destination.z));
                    follower.resendCounter = 0;
                }
                follower.partial = true;
            }
            follower.countdown = stagger;
        } else if (redistribute_) {
            cActor* member = FindActor(follower.id);
            if (member == nullptr) continue;
            Vector3 destination;
            AssignDestinations(leader->pathGoal, groupFacing_, &follower, follower.id, destination);
            // The thing the group walks up to stands at the leader's goal: a
            // follower without a formation place beside it stays where it is
            // rather than walk into the thing (a gate's doorway, through the
            // closed gate) and stand in its way. So does a follower whose
            // place lies in a shut gate's doorway, where it would keep the gate shut.
            const bool placeless = targetId_ != -1 && destination == leader->pathGoal;
            if (placeless || InClosedObstruction(world_->GetActorList(), destination, member->modelRadius)) {
                member->GetPosition(destination);
            }
            // The place is stored both in the record, for repeating the order, and in the actor as
            // its path goal. No message is posted yet; the waiting branch above does that on the
            // next call.
            follower.destination = destination;
            member->pathGoal = destination;
            member->arrivalRadius = FOLLOWER_ARRIVAL_RADIUS;
            follower.destinationSet = true;
            // From here until OnMoveStarted sets ACCEPTED, arrival reports are ignored, because
            // they can still belong to the previous move.
            follower.assignmentState = ASSIGNED;
            follower.reached = false;
            follower.started = false;
            follower.countdown = 0;
        }
    }
    redistribute_ = false;
}

bool cGroup::FindLeaderPath(const Vector3& goal, const Vector3& start, bool actorMove, CPath& path,
                            int32_t targetId, CPathNodeList& nodes) {
    if (FindActor(leaderId_) == nullptr) return false;
    path.ownerId = leaderId_;
    path.passParty = 1;
    return FindPath(start, goal.x, goal.y, goal.z, nodes, path, actorMove, targetId);
}

// The goal is both input and output. A path cut short moves it to the last waypoint reached, so
// the repeated order asks for a place the member can get to; a complete path leaves it alone.
// False means that neither outcome was found, or that member, world or node list is lacking.
bool cGroup::PlanMemberPath(int32_t memberId, Vector3& goal) {
    const cActor* member = FindActor(memberId);
    CPathNodeList* nodes = world_ != nullptr ? world_->GetPathNodeList(0) : nullptr;
    if (member == nullptr || nodes == nullptr) return false;
    Vector3 start;
    member->GetPosition(start);
    CPath path(memberId);
    FindPath(start, goal.x, goal.y, goal.z, *nodes, path, true, targetId_);
    if (path.outcome == CPath::OUTCOME_CUT_SHORT) {
        if (const sPathWaypoint* last = path.GetLastWaypoint()) goal = last->position;
        return true;
    }
    return path.outcome == CPath::OUTCOME_COMPLETE;
}

// Answers for ids outside the group too: with no follower record, AssignDestinations uses the
// offset that the next member to join would inherit.
bool cGroup::ComputeMemberDestination(const Vector3& target, float facing, int32_t memberId, Vector3& destination) {
    if (memberId == leaderId_) {
        destination = target;
        return true;
    }
    return AssignDestinations(target, facing, FindFollower(memberId), memberId, destination);
}

// The result is true on every path, so it does not tell whether a place was found. When none is,
// the destination equals the target, and Update compares the two to detect that.
bool cGroup::AssignDestinations(const Vector3& target, float facing, const sGroupFollower* follower, int32_t memberId,
                                Vector3& destination) {
    const size_t nextSlot = followers_.size() + 1;
    const Vector3 offset =
        follower != nullptr ? follower->offset : (nextSlot <= MAX_FOLLOWERS ? freedOffsets_[nextSlot] : NO_OFFSET);
    // For an offset of (-42, 42) and a facing of 90 degrees this gives (-42, -42), which is then
    // added to the target.
    const Vector3 turned = Turned(offset, facing);
    Vector3 place = target + turned;
    destination = target;
    if (world_ == nullptr) return true;
    bool ground = false;
    place.z = world_->GetLevel().GetGroundHeightEx(place.x, place.y, place.z, ground);
    if (!ground) return true;
    // Whole coordinates pass unchanged through PostMoveOrder's conversion to integers, so the
    // member is sent to the very point that is tested below.
    place = Floored(place);

    const cRenderedThing* member = world_->GetActorList().FindById(static_cast<ThingId>(memberId));
    const float memberRadius = member != nullptr ? member->collisionRadius : 0.0f;
    const float r = memberRadius + MEMBER_MARGIN;
    CPathOptions options;
    options.creaturesPass = 1;
    bool hitWall = false;
    int32_t hitThing = -1;
    Vector3 hit;
    // Checks the straight walk from the target to the place, raised off the ground and as wide as
    // the member plus its margin. Only a wall rules the place out; hitThing is not looked at.
    HasClearLOSPath2(memberId, Raised(target, WALK_HEIGHT), Raised(place, WALK_HEIGHT), r, hitWall, hitThing, -1, hit,
                     options);
    if (!hitWall) {
        destination = place;
        return true;
    }

    Vector3 direction = turned;
    const float length = direction.Length();
    if (length > MIN_LENGTH) direction /= length;
    const Vector3 toWall(hit.x - target.x, hit.y - target.y, 0.0f);
    // Distance from the target to the hit, measured along the direction of the offset; the height
    // difference is left out.
    const float w = toWall * direction;
    // For a collision radius of 14, r is 16, so the wall must be more than 2.25 * 16 + 4 = 40 away
    // and the place lies 1.25 * 16 + 4 = 24 short of it. A wall at 60 gives a place at 36. The two
    // factors differ by one r, so the place is always more than r from the target.
    if (std::fabs(w) > WALL_TOO_CLOSE * r + WALL_MARGIN) {
        place = target + direction * (w - (WALL_PULL_BACK * r + WALL_MARGIN));
        const float floor = world_->GetLevel().GetGroundHeightEx(place.x, place.y, place.z, ground);
        place.z = ground ? floor : target.z;
        Vector3 push;
        world_->GetActorList().CollideWithWorld(push, Raised(place, WALK_HEIGHT), memberRadius);
        place = Floored(place + push);
        // The shortened place may have been pushed sideways out of the world's geometry, so the
        // walk to it is tested again before it is accepted.
        HasClearLOSPath2(memberId, Raised(target, WALK_HEIGHT), Raised(place, WALK_HEIGHT), r, hitWall, hitThing, -1,
                         hit, options);
        if (!hitWall) {
            destination = place;
            return true;
        }
    }
    DebugLog("                  no dest i %i collision x %f y %f z %f\n", static_cast<int>(memberId),
             static_cast<double>(hit.x), static_cast<double>(hit.y), static_cast<double>(hit.z));
    DebugLog("                  destination x %f y %f z %f\n", static_cast<double>(target.x),
             static_cast<double>(target.y), static_cast<double>(target.z));
    return true;
}

// Once the leader is moving, any point calls for a new destination. Before that, the point already
// set does not, and neither does a different one while the leader's order is being repeated with a
// replanned goal.
bool cGroup::NeedsNewDestination(const Vector3& point) const {
    if (leaderStarted_) return true;
    if (point == destination_) return false;
    return !leaderReplanned_;
}

void cGroup::OnMoveStarted(int32_t id) {
    if (id == leaderId_) {
        leaderStarted_ = true;
        return;
    }
    if (sGroupFollower* follower = FindFollower(id)) {
        // Clearing destinationSet is what stops Update from repeating the order.
        follower->destinationSet = false;
        follower->started = true;
        follower->assignmentState = ACCEPTED;
    }
}

void cGroup::OnFollowerReachedDest(int32_t id, bool reached) {
    if (id == leaderId_) {
        leaderReached_ = reached;
        return;
    }
    sGroupFollower* follower = FindFollower(id);
    // Reports from ids outside the group, or for an order that has not been taken up yet, change
    // nothing.
    if (follower == nullptr || follower->assignmentState != ACCEPTED) return;
    follower->reached = reached;
    if (reached && !follower->started) {
        DebugLog("Group -- got call reached dest follower %i Set % i Reached %i started %i\n", static_cast<int>(id),
                 follower->destinationSet ? 1 : 0, 1, 0);
    }
}

void cGroup::StopAllMembers() {
    cActor* leader = FindActor(leaderId_);
    if (leader == nullptr) return;
    leader->StopMoving();
    // Runs inside this call, right after the stop, instead of leaving it to the member's next
    // regular update.
    leader->Update(0.0f);
    for (size_t i = 0; i < followers_.size(); ++i) {
        cActor* member = FindActor(followers_[i].id);
        if (member == nullptr) continue;
        member->StopMoving();
        member->Update(0.0f);
    }
}

// The rule is checked from both ends. Anyone but the leader is measured against the leader's
// position; the leader is measured against every follower that is a player character, and one of
// them out of range is enough to refuse. Members that cannot be found do not restrict the point.
bool cGroup::IsPointInRange(int32_t id, const Vector3& point) const {
    const float range = GetRange();
    const cActor* leader = FindActor(leaderId_);
    if (id != leaderId_) {
        if (leader == nullptr) return true;
        Vector3 at;
        leader->GetPosition(at);
        return (point - at).Length() <= range;
    }
    for (const sGroupFollower& follower : followers_) {
        const cRenderedThing* member =
            world_ != nullptr ? world_->GetActorList().FindById(static_cast<ThingId>(follower.id)) : nullptr;
        if (member == nullptr || member->thingType != THING_TYPE_PLAYER_CHARACTER) continue;
        Vector3 at;
        member->GetPosition(at);
        if ((point - at).Length() > range) return false;
    }
    return true;
}

bool cGroup::IsNearThing(int32_t id, int32_t thingId) const {
    const cRenderedThing* thing =
        world_ != nullptr ? world_->GetActorList().FindById(static_cast<ThingId>(thingId)) : nullptr;
    if (thing == nullptr) return false;
    Vector3 at;
    thing->GetPosition(at);
    return IsPointInRange(id, at);
}

// Writes the group record, then the facing, then one record per follower, the order in which
// LoadFile reads them. A failed write returns at once and leaves the parts already written in the
// file.
bool cGroup::SaveFile(cFileHandle* file) {
    if (file == nullptr) return false;
    ByteWriter group;
    group.I32(leaderId_);
    group.I32(GetFollowerCount());
    group.U8(active_ ? 1 : 0);
    // Pads the single flag byte to four, making the record 4 + 4 + 1 + 3 = 12 bytes.
    group.Zeros(3);
    if (file->Write(group.Data().data(), group.Size(), 1) < 1) {
        DebugLog("CGroup::SaveFile : Unable to write out groupSaveData to file.");
        return false;
    }
    ByteWriter facing;
    facing.F32(formationFacing_);
    if (file->Write(facing.Data().data(), facing.Size(), 1) < 1) {
        DebugLog("CGroup::SaveFile : Unable to write out leader facing to file.");
        return false;
    }
    for (const sGroupFollower& follower : followers_) {
        ByteWriter record;
        record.I32(follower.id);
        record.F32(follower.offset.x);
        record.F32(follower.offset.y);
        record.F32(follower.offset.z);
        if (file->Write(record.Data().data(), record.Size(), 1) < 1) {
            DebugLog("CGroup::SaveFile : Unable to write out followerSaveData to file.");
            return false;
        }
    }
    return true;
}

bool cGroup::LoadFile(cFileHandle* file, int32_t version) {
    if (file == nullptr) return false;
    // Must happen before any AddFollower below, which would otherwise prefer an offset left from
    // earlier removals to the saved one.
    for (Vector3& freed : freedOffsets_) freed = NO_OFFSET;
    uint8_t groupBytes[cGroupSaveLayout::GROUP_RECORD_SIZE] = {};
    if (ReadGameFile(groupBytes, sizeof groupBytes, 1, file) < 1) {
        DebugLog("CGroup::LoadFile : Can't read groupSaveData record");
        return false;
    }
    ByteReader group(groupBytes, sizeof groupBytes);
    const int32_t leader = group.I32();
    int32_t count = group.I32();
    const bool active = group.U8() != 0;
    if (count < 0 || count > MAX_FOLLOWERS) {
        DebugLog("CGroup::LoadFile : (WARNING) : the saved follower count %d is not 0 to %d; at most %d are read\n",
                 static_cast<int>(count), MAX_FOLLOWERS, MAX_FOLLOWERS);
        count = count < 0 ? 0 : MAX_FOLLOWERS;
    }
    // A version-23 section carries its facing and followers all the same;
    // they are read past and not applied.
    const bool apply = version != cGroupSaveLayout::IGNORED_VERSION;
    bool facingSaved = false;
    // Older sections have no facing; reading one there would eat the first bytes of the first
    // follower record and shift all that follow.
    if (version >= cGroupSaveLayout::FIRST_FACING_VERSION) {
        uint8_t facingBytes[cGroupSaveLayout::FACING_SIZE] = {};
        if (ReadGameFile(facingBytes, sizeof facingBytes, 1, file) < 1) {
            DebugLog("CGroup::LoadFile : Can't read leader facing");
            return false;
        }
        const float facing = ByteReader(facingBytes, sizeof facingBytes).F32();
        facingSaved = std::isfinite(facing);
        if (apply && facingSaved) formationFacing_ = facing;
    }
    if (apply) {
        // The leader is set before the followers are added, because AddFollower checks each id
        // against it. Marking the formation as set keeps the next switch to group mode from laying
        // the wedge over the loaded offsets.
        SetLeader(leader);
        active_ = active;
        formationSet_ = true;
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t followerBytes[cGroupSaveLayout::FOLLOWER_RECORD_SIZE] = {};
        if (ReadGameFile(followerBytes, sizeof followerBytes, 1, file) < 1) {
            DebugLog("CGroup::LoadFile : Can't read followerSaveData record");
            return false;
        }
        ByteReader record(followerBytes, sizeof followerBytes);
        const int32_t id = record.I32();
        Vector3 offset;
        offset.x = record.F32();
        offset.y = record.F32();
        offset.z = record.F32();
        if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
            DebugLog("CGroup::LoadFile : (WARNING) : follower %d has no usable offset and is left out\n",
                     static_cast<int>(id));
            // The whole record has been read by now, so skipping it leaves the file at the start
            // of the next one.
            continue;
        }
        if (apply) AddFollower(id, offset);
    }
    // The formation comes back as it was saved: bending the offsets round
    // whatever stands near the members now would move the formation a
    // little further at every load. A section without a usable facing
    // takes the leader's.
    if (apply) {
        cActor* leaderActor = FindActor(leaderId_);
        if (!facingSaved && leaderActor != nullptr) formationFacing_ = leaderActor->GetFacingDegrees();
        // Gives RestoreFormation the loaded offsets to return to after a spell in single file.
        for (size_t i = 0; i < followers_.size(); ++i) currentOffsets_[i] = followers_[i].offset;
    }
    return true;
}

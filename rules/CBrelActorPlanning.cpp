// The rules actor's AI: target scores with their cache, and flight.
#include <cmath>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CBrelActor.h"
#include "rules/ItemTables.h"
#include "rules/cDiceSource.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/TurnPlanning.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/markers/CMarkerManager.h"
#include "world/paths/CPathPlanner.h"

namespace ctx = rules_context;
using namespace turn_planning;

namespace {

// A scorer this clever weighs the candidate's classes too.
constexpr int32_t CLEVER_SCORER = 8;
// A candidate with a level in this class earns the armed bonus even with no melee weapon equipped.
constexpr int32_t CLASS_UNARMED = 7;
// Distance bands of the score (world units) and their bonuses.
constexpr float NEAR = 108.0f;
constexpr float MIDDLE = 540.0f;
constexpr float FAR = 1080.0f;
constexpr float NEAR_BONUS = 100.0f;
constexpr float ARMED_BONUS = 200.0f;
constexpr float MIDDLE_BONUS = 30.0f;
constexpr float FAR_BONUS = 20.0f;
// The weight that leaves the base score as it is.
constexpr int32_t STEADY_WEIGHT = 11;

// The starting value of the nearest-threat search, so the first enemy found nearer than this
// replaces it.
constexpr float NO_THREAT_DISTANCE = 1.0e10f;
// An escape node this close is no escape.
constexpr float LEAST_ESCAPE = 24.0f;
// World units of flight per point of movement rate: a rate of 30 gives a straight run of 720
// units.
constexpr float FLIGHT_STEP_FACTOR = 24.0f;
constexpr int32_t TEXT_FLEES = 757;

}  // namespace

// One equipped melee entry is enough. Entries without an item record are passed over, and an empty
// inventory yields false.
bool CBrelActor::WieldsMeleeWeapon() const {
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (entry->equipped != 0 && record != nullptr && record->kind == ITEM_KIND_MELEE) return true;
    }
    return false;
}

// Builds a base from level, classes and distance, then bends it by a dice roll whose effect
// depends on weight. The result goes through the score cache, so repeated calls for one candidate
// settle instead of jumping with each roll. Both the target scan and the search for an ally to
// support use it.
float CBrelActor::ScoreTarget(int32_t weight, const CBrelActor& candidate) {
    float base = 0.0f;
    // A candidate that is down keeps base 0, and since the roll merely multiplies the base, its
    // fresh score is 0 too.
    if (!candidate.IsDown()) {
        base = static_cast<float>(candidate.GetCharacterLevel()) * 10.0f;
        if (GetAbilityScore(ABILITY_INTELLIGENCE) > CLEVER_SCORER) {
            base += static_cast<float>(candidate.GetClassLevel(3)) * 0.5f +
                    static_cast<float>(candidate.GetClassLevel(4)) * 0.5f +
                    static_cast<float>(candidate.GetClassLevel(6)) * 0.3f;
            // Levels above the fifth are what count here: level 8 adds 3 * 0.3 = 0.9, level 5 adds
            // nothing.
            const int32_t fighter = candidate.GetClassLevel(2);
            if (fighter > 5) base += static_cast<float>(fighter - 5) * 0.3f;
        }
        // A disabled candidate keeps the level part but gets no distance bonus, so it tends to
        // rank below an active one.
        if (!candidate.IsDisabled()) {
            Vector3 own;
            GetPosition(own);
            const float distance = Distance3D(own, PositionOf(candidate));
            if (distance < NEAR) {
                base += NEAR_BONUS;
                // The armed bonus exists in the nearest band alone. A level 5 candidate with a
                // melee weapon at 100 units reaches 50 + 100 + 200 = 350 before any class extras.
                if (candidate.HasClass(CLASS_UNARMED) || candidate.WieldsMeleeWeapon()) base += ARMED_BONUS;
            } else if (distance < MIDDLE) {
                base += MIDDLE_BONUS;
            } else if (distance < FAR) {
                base += FAR_BONUS;
            }
        }
    }
    const int32_t roll = RollDice(20, 1);
    // A weight of 11 makes the first factor 0, and a roll of 10 makes the second 0; either leaves
    // the base unchanged. With weight 1 and a roll of 20 the spread is 1.0 * (1 - 1.5) = -0.5,
    // which halves the score.
    const float spread = static_cast<float>(STEADY_WEIGHT - weight) * 0.1f *
                         (1.0f - static_cast<float>(roll + 10) * 0.05f);
    const float score = base * (1.0f + spread);
    const int32_t candidateId = static_cast<int32_t>(candidate.id);
    for (int i = 0; i < scoreCacheCount; ++i) {
        ScoreCacheEntry& entry = scoreCache[i];
        if (entry.thingId != candidateId) continue;
        // The cached score gives way when the new one lies closer to the present base. With base
        // 100, a cached 120 is replaced by 95 but not by 70.
        if (std::fabs(score - base) < std::fabs(entry.score - base)) entry.score = score;
        return entry.score;
    }
    // Once the cache is full, further candidates still get a score, but it is not remembered and
    // is rolled anew on the next call.
    if (scoreCacheCount < SCORE_CACHE_SIZE) scoreCache[scoreCacheCount++] = ScoreCacheEntry{candidateId, score};
    return score;
}

// A score of 0 leaves an existing entry as it was, yet an id not in the cache is added even with
// 0. With a full cache a new id is dropped.
void CBrelActor::SetCachedScore(int32_t thingId, float score) {
    for (int i = 0; i < scoreCacheCount; ++i) {
        if (scoreCache[i].thingId != thingId) continue;
        if (score != 0.0f) scoreCache[i].score = score;
        return;
    }
    if (scoreCacheCount < SCORE_CACHE_SIZE) scoreCache[scoreCacheCount++] = ScoreCacheEntry{thingId, score};
}

// Plans from the actor's present position. Without a world or node list it returns false before
// touching way, so a caller that inspects way after a failure sees it as constructed. A thingId of
// -1 means the goal is a bare position.
bool CBrelActor::PlanPathTo(const Vector3& goal, int32_t thingId, CPath& way) {
    CPathNodeList* nodes = world != nullptr ? world->GetPathNodeList(0) : nullptr;
    if (nodes == nullptr) return false;
    way.owner = this;
    Vector3 own;
    GetPosition(own);
    return FindPath(own, goal.x, goal.y, goal.z, *nodes, way, false, thingId);
}

cRenderedThing* CBrelActor::FindNearestThreat() const {
    cActorList* things = GetThings();
    if (things == nullptr) return nullptr;
    Vector3 own;
    GetPosition(own);
    cRenderedThing* nearest = nullptr;
    float nearestDistance = NO_THREAT_DISTANCE;
    for (cRenderedThing* thing = things->GetFirst(); thing != nullptr; thing = thing->next) {
        if (!IsCreatureType(thing->thingType)) continue;
        const auto* other = dynamic_cast<const CBrelActor*>(thing);
        if (other == nullptr || other->IsDown() || other->IsDisabled()) continue;
        if (!ctx::AreEnemies(static_cast<int32_t>(id), static_cast<int32_t>(thing->id))) continue;
        const float distance = Distance3D(own, PositionOf(*thing));
        // The strict comparison keeps the earlier thing in the list when two are equally near.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = thing;
        }
    }
    return nearest;
}

// A threatId of -1 looks for the nearest threat; any other value names the thing to run from.
// Returns true once a move has been posted, and false without authority or without a path.
bool CBrelActor::Flee(int32_t threatId) {
    cActorList* things = GetThings();
    const cRenderedThing* threat = nullptr;
    if (threatId == -1) {
        threat = FindNearestThreat();
    } else if (things != nullptr) {
        threat = things->FindById(static_cast<ThingId>(threatId));
    }
    Vector3 own;
    GetPosition(own);
    targetPosition = threat != nullptr ? PositionOf(*threat) : own;
    // targetPosition is set before this test, so it is updated even where the actor has no
    // authority and nothing is posted.
    if (authority == 0) return false;

    Vector3 escape;
    bool found = false;
    CMarkerManager* markers = world != nullptr ? world->GetMarkerManager() : nullptr;
    if (markers != nullptr && markers->FindPathNodeAwayFrom(targetPosition, own, escape) != nullptr &&
        Distance3D(escape, own) > LEAST_ESCAPE) {
        CPath way(static_cast<int32_t>(id));
        // A node that was chosen but cannot be reached ends the attempt; the straight run below is
        // for the case where no usable node was found.
        if (!PlanPathTo(escape, -1, way)) return false;
        found = true;
    }
    if (!found) {
        Vector3 away(own.x - targetPosition.x, own.y - targetPosition.y, own.z - targetPosition.z);
        ScaleToUnitLength(away);
        const float step = static_cast<float>(GetMovementRate()) * FLIGHT_STEP_FACTOR;
        // Runs straight away from the threat. With the threat at x = 0, the actor at x = 100 on
        // the same line and a rate of 30, the escape lies at x = 820.
        escape = Vector3(own.x + away.x * step, own.y + away.y * step, own.z + away.z * step);
        CPath way(static_cast<int32_t>(id));
        if (!PlanPathTo(escape, -1, way)) return false;
    }
    const int32_t ownId = static_cast<int32_t>(id);
    ctx::Message move;
    move.code = GAMEMESSAGE_MOVE_TO;
    // The message carries whole units, so the fractions of the escape point are cut off toward
    // zero.
    move.p1 = static_cast<int32_t>(escape.x);
    move.p2 = static_cast<int32_t>(escape.y);
    move.p3 = static_cast<int32_t>(escape.z);
    move.p4 = 0;
    move.p5 = -1;
    move.network = true;
    ctx::Post(ADDRESS_THING, ownId, ADDRESS_GAME_MASTER, 0, move);
    // The text appears when the actor picked the threat itself, not when the caller named one.
    if (threatId == -1) ctx::FloatString(*this, TEXT_FLEES, 0, 150, 255);
    aiStep = STEP_FINISH;
    aiTimer = 1.0f;
    return true;
}

/*
 * Fills the cache world with the figures that a level's markers use most. CreateCacheThings walks
 * the markers of the partitions it can get, asks GetMarkerFigure which figure each stands for, and
 * counts the answers per figure and texture variant. Rank then picks up to n figures from each of
 * three groups, and CreateCacheMonster and CreateCacheThing build one thing per pick and variant,
 * which the cache world's actor list takes over. A figure of -1 means none throughout.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/LevelInfo.h"
#include "core/NetworkRole.h"
#include "core/cWindowService.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "rules/CEncounter.h"
#include "rules/MonsterTables.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/ThingModelTable.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace {

// Size of the counting tables; a figure outside 0 to 326 is not counted.
constexpr int32_t FIGURE_COUNT = 327;
constexpr int32_t VARIANT_COUNT = 10;
// Figures from 66 up are ranked apart from those below, and only those below are cached per
// texture variant. Door numbers count from 66, other item numbers from 80.
constexpr int32_t FIRST_OBJECT_FIGURE = 66;
constexpr int32_t FIRST_ITEM_FIGURE = 80;
constexpr int32_t CHARACTER_FIGURES = 14;
constexpr int32_t VARIED_CHARACTER_FIGURE = 13;
constexpr int32_t ACTION_SOUND_SLOTS = 9;
// An encounter whose flags equal this value is not rolled in GetMarkerFigure.
constexpr uint8_t COUNT_ROLLED = 128;
constexpr int32_t FLANKED_FIGURE = 115;
constexpr float LOADING_START = 0.5f;
constexpr float LOADING_END = 0.92f;

// Figures that share the models of others.
int32_t CountedFigure(int32_t figure) {
    // Figure 33, for example, is counted and later cached as 30, while 34 keeps its own count.
    if (figure == 31) return 29;
    if (figure == 32 || figure == 33 || figure == 35) return 30;
    return figure;
}

bool IsCountedFigure(int32_t figure) { return figure >= 0 && figure < FIGURE_COUNT; }

struct RankSlot {
    int32_t figure = -1;
    int32_t count = 0;
};

// The n figures of [first, last] with the highest counts: a figure enters
// only with a count above the list's smallest, into the first slot holding
// that count, so ties keep the earlier figure.
std::vector<RankSlot> Rank(int32_t n, int32_t first, int32_t last, const std::vector<int32_t>& counts) {
    // Expects n of at least 1, since slots[0] is read below. Unfilled slots keep figure -1, and a
    // count of 0 never gets in.
    std::vector<RankSlot> slots(static_cast<size_t>(n));
    int32_t threshold = 0;
    for (int32_t figure = first; figure <= last; ++figure) {
        const int32_t count = counts[static_cast<size_t>(figure)];
        if (count <= threshold) continue;
        for (RankSlot& slot : slots) {
            if (slot.count != threshold) continue;
            slot = RankSlot{figure, count};
            break;
        }
        // The new smallest count decides who enters next. For n = 2 and counts 3, 5, 4 of figures
        // 0, 1, 2, the slots fill with 3 and 5, the threshold becomes 3, and figure 2 replaces
        // figure 0. The result is not sorted by count.
        threshold = slots[0].count;
        for (const RankSlot& slot : slots) threshold = std::min(threshold, slot.count);
    }
    return slots;
}

void AddCacheModel(CWorld& world, const char* modelFile, int32_t figure) {
    auto thing = std::make_unique<cRenderedThing>();
    // On failure the thing is freed on return and the cache simply lacks this model.
    if (!thing->Create("cache thing", THING_TYPE_SCENERY, modelFile, &world, Vector3())) return;
    if (HasAnimatedTextures(figure)) {
        std::string animations = modelFile;
        // Swaps the last four characters for the animation extension, so a model "a.wsm" looks for
        // "a.anm". A name shorter than four characters becomes ".anm" alone.
        animations = animations.substr(0, animations.size() >= 4 ? animations.size() - 4 : 0) + ".anm";
        thing->LoadTextureAnimSet(animations.c_str());
    }
    world.GetActorList().Add(std::move(thing));
}

}  // namespace

// Returns true only for a thing marker; the other types return false even when they name a figure,
// so callers must test figure for -1 to learn whether there is one. Only encounters use member,
// and the call can change stored encounter data.
bool CMarkerManager::GetMarkerFigure(const uint8_t* record, CWorld* world, int32_t& figure, int32_t& variant,
                                     uint32_t member) {
    figure = -1;
    variant = 0;
    const sMarkerRecord marker(record);
    switch (marker.GetType()) {
        case MARKER_TYPE_THING:
            figure = marker.GetFigureId();
            return true;
        case MARKER_TYPE_ITEM: {
            // Held in 64 bits so that adding 66 or 80 to a large 32-bit number cannot wrap round
            // to a valid figure. A door with number 0 or 1 gives 67, one with 5 gives 71, and
            // another item with 5 gives 85.
            const int64_t number = marker.U32(layout::ITEM_MODEL_NUMBER);
            const int64_t id = marker.GetItemKind() == MARKER_ITEM_DOOR
                                   ? (number == 0 ? FIRST_OBJECT_FIGURE + 1 : number + FIRST_OBJECT_FIGURE)
                                   : number + FIRST_ITEM_FIGURE;
            // A model number beyond the figure ids names no figure.
            figure = id <= INT32_MAX ? static_cast<int32_t>(id) : -1;
            return false;
        }
        case MARKER_TYPE_ENCOUNTER: {
            const int32_t index = static_cast<int32_t>(marker.GetEncounterIndex());
            sEncounterRecord encounter;
            if (!GetEncounterData(index, encounter)) {
                DebugLog("WARNING: could not find encounter data in marker!\n");
                return false;
            }
            // The host's world decides the level id when there is a host; CreateCacheThings passes
            // the cache world, which serves only as the fallback.
            const CWorld* levelWorld = host_ != nullptr ? host_->GetWorld() : world;
            const int32_t levelId = levelWorld != nullptr ? levelWorld->GetLevelId() : 0;
            // In a network game, outside the random level, an unconditional encounter gets its
            // monster count rolled here. A successful roll is stored under the same index before
            // the members are read, so the lookup below already uses the rolled data.
            if (IsNetworkGame() && levelId != RANDOM_LEVEL && marker.IsUnconditional() &&
                encounter.GetFlags() != COUNT_ROLLED && CEncounter::RollMonsterCount(encounter)) {
                SetEncounterData(index, encounter);
            }
            // Past the last member figure stays -1, which is how the loop in CreateCacheThings
            // learns to stop.
            if (member >= encounter.GetMemberCount() || !AreMonsterTablesLoaded()) return false;
            const sMonsterRecord* monster =
                GetMonsterRecord(FindMonsterIndexById(encounter.GetMemberMonsterId(member)));
            if (monster == nullptr) return false;
            figure = static_cast<int32_t>(monster->figureType);
            variant = static_cast<int32_t>(monster->textureVariant);
            return false;
        }
        default:
            return false;
    }
}

void CMarkerManager::CreateCacheThings(int32_t n) {
    if (n <= 0) return;
    sGameState* state = GetGameState();
    CWorld* cacheWorld = state != nullptr ? state->cacheWorld : nullptr;
    // Thing markers are counted apart from encounters and items because the two groups are built
    // by different methods.
    std::vector<int32_t> things(FIGURE_COUNT, 0);
    std::vector<std::vector<int32_t>> creatures(FIGURE_COUNT, std::vector<int32_t>(VARIANT_COUNT, 0));
    std::vector<int32_t> creatureTotals(FIGURE_COUNT, 0);
    for (uint32_t p = 0; p < GetPartitionTotal(); ++p) {
        sMarkerPartitionPair pair;
        if (!GetPartition(p, pair)) continue;
        for (uint32_t m = 0; m < pair.markers.count; ++m) {
            const uint8_t* record = GetMarkerRecord(pair.markers, m);
            int32_t figure = -1;
            int32_t variant = 0;
            if (MarkerType(record) == MARKER_TYPE_ENCOUNTER) {
                for (uint32_t member = 0; member < marker_map_layout::MAX_MEMBERS; ++member) {
                    GetMarkerFigure(record, cacheWorld, figure, variant, member);
                    // No figure ends this encounter, while a figure outside the tables only skips
                    // the one member.
                    if (figure == -1) break;
                    figure = CountedFigure(figure);
                    if (!IsCountedFigure(figure)) continue;
                    // Column 0 is raised for each counted member whatever its variant, and later
                    // serves as the figure's ranking score.
                    ++creatures[static_cast<size_t>(figure)][0];
                    // Variant numbers come from the monster table; the
                    // counters hold ten.
                    if (variant >= 0 && variant < VARIANT_COUNT) ++creatures[static_cast<size_t>(figure)][variant];
                }
            } else {
                const bool isThing = GetMarkerFigure(record, cacheWorld, figure, variant, 0);
                if (!IsCountedFigure(figure)) continue;
                if (isThing) {
                    ++things[static_cast<size_t>(figure)];
                } else {
                    // Items and doors land in the creature table, so CreateCacheMonster builds
                    // them too.
                    ++creatures[static_cast<size_t>(figure)][0];
                }
            }
        }
    }
    for (int32_t figure = 0; figure < FIGURE_COUNT; ++figure) {
        creatureTotals[static_cast<size_t>(figure)] = creatures[static_cast<size_t>(figure)][0];
    }
    // Despite its name this list also holds doors and items, whose figures all start at 66 or
    // above.
    const std::vector<RankSlot> monsters = Rank(n, FIRST_OBJECT_FIGURE, FIGURE_COUNT - 1, creatureTotals);
    const std::vector<RankSlot> objects = Rank(n, FIRST_OBJECT_FIGURE, FIGURE_COUNT - 1, things);
    const std::vector<RankSlot> figures = Rank(n, 0, FIRST_OBJECT_FIGURE - 1, creatureTotals);
    for (int32_t i = 0; i < n; ++i) {
        const size_t slot = static_cast<size_t>(i);
        if (monsters[slot].figure != -1) CreateCacheMonster(monsters[slot].figure, 0, cacheWorld);
        if (objects[slot].figure != -1) CreateCacheThing(objects[slot].figure, cacheWorld);
        if (const int32_t figure = figures[slot].figure; figure != -1) {
            for (int32_t variant = 0; variant < VARIANT_COUNT; ++variant) {
                // Column 0 is above zero for every ranked figure, so variant 0 is always built;
                // the others only if some marker uses them.
                if (creatures[static_cast<size_t>(figure)][variant] > 0) {
                    CreateCacheMonster(figure, variant, cacheWorld);
                }
            }
        }
        // Progress rises from 0.5 in n steps and stays below 0.92: with n = 4 it reads 0.5, 0.605,
        // 0.71 and 0.815.
        GetWindowService().AdvanceLoadingProgress(LOADING_START + (LOADING_END - LOADING_START) *
                                                                      static_cast<float>(i) / static_cast<float>(n));
    }
}

void CMarkerManager::CreateCacheMonster(int32_t figure, int32_t variant, CWorld* world) {
    if (world == nullptr) return;
    auto thing = std::make_unique<cAnimatingThing>();
    const int32_t type = figure < FIRST_ITEM_FIGURE ? THING_TYPE_MONSTER : THING_TYPE_INTERACTIVE_ITEM;
    if (!thing->Spawn("cache thing", type, figure, world, Vector3())) return;
    // The raw pointer is taken before the move, as the list owns the thing afterwards, and is used
    // only once Add has succeeded.
    cAnimatingThing* added = thing.get();
    if (!world->GetActorList().Add(std::move(thing))) return;
    if (variant > 0 && added->figure) added->figure->SetTextureVariant(0, variant);
    // Only figures 0 to 13 go on to load models for the action slots.
    if (figure >= CHARACTER_FIGURES) return;
    for (int32_t state = 0; state < ACTION_SOUND_SLOTS; ++state) {
        if (figure == VARIED_CHARACTER_FIGURE) {
            // Figure 13 makes 45 calls, five variants from -1 to 3 for each of nine slots; the
            // other character figures make nine.
            for (int32_t soundVariant = -1; soundVariant <= 3; ++soundVariant) added->SpawnMonsterModel(state, soundVariant, 3);
        } else {
            added->SpawnMonsterModel(state, -1, 2);
        }
    }
}

void CMarkerManager::CreateCacheThing(int32_t figure, CWorld* world) {
    const char* modelFile = FindThingModelFile(figure);
    if (world == nullptr || modelFile == nullptr) return;
    AddCacheModel(*world, modelFile, figure);
    // Figure 115 needs a second model beside its own. The -1 stands for no figure, as that model
    // has none in the table.
    if (figure == FLANKED_FIGURE) AddCacheModel(*world, "R_box.wsm", -1);
}

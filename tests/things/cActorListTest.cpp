/*
 * Checks the thing registry through its public interface: how ids are given out and looked up, how
 * the chain is ordered, and what removal, clearing, updating, saving, loading and purging do to
 * things and to the list's own selection, highlights and focus. Test things write their label to a
 * shared list when they die, so a test that compares that list has to empty it first. The clock,
 * plan scheduler, dialogue tables, key state and game state outlive a single list, so tests that
 * touch them compare against a starting value or put them back at the end. Where a file is needed,
 * it is written to a scratch directory and read back.
 */
#include "things/cActorList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "engine/figure/NmClock.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "effects/CVisualEffect.h"
#include "engine/scene/CLight.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "things/cActor.h"
#include "things/cPlanScheduler.h"
#include "things/cRenderedThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/MakeLMMFile.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/sMarkerRecord.h"

namespace {

// Records which things of a test were destroyed, in order.
std::vector<std::string> destroyed;

// A stand-alone thing for the registry that counts its updates, keeps the highlight calls it gets
// and reports its own destruction. The hook lets a test change the registry from inside a running
// update walk.
class CountedThing : public cRenderedThing {
public:
    explicit CountedThing(int32_t type, std::string label = "") : label_(std::move(label)) { thingType = type; }
    // An unlabelled thing still adds an empty entry, so a test that compares the whole list labels
    // the things that die in it.
    ~CountedThing() override { destroyed.push_back(label_); }
    void Update(float dt) override {
        ++updates;
        // The hook runs before the base update, and the base update follows even if the hook
        // removed this thing. The object therefore has to stay alive until this method returns.
        if (onUpdate) onUpdate(*this);
        cRenderedThing::Update(dt);
    }
    // Packs type and state into one number: type 4 on is stored as 4, type 4 off as -5. The extra
    // -1 keeps "type 0 off" apart from "type 0 on".
    void SetHighlight(int32_t type, bool on) override { highlights.push_back(on ? type : -1 - type); }

    int updates = 0;
    std::vector<int32_t> highlights;
    std::function<void(CountedThing&)> onUpdate;

private:
    std::string label_;
};

// Builds a thing, hands its ownership to the list and returns a plain pointer, which is valid as
// long as the list keeps the thing. An id of 0 leaves the choice to the registry; another value is
// a brought id. The check is an EXPECT because gtest's ASSERT macros need a function that returns
// void.
CountedThing* AddThing(cActorList& list, int32_t type, std::string label = "", ThingId id = 0) {
    auto thing = std::make_unique<CountedThing>(type, std::move(label));
    thing->id = id;
    CountedThing* added = thing.get();
    EXPECT_TRUE(list.Add(std::move(thing)));
    return added;
}

// Follows the next links from the head, so the result shows both the order and whether the links
// are whole after a removal.
std::vector<ThingId> ChainIds(const cActorList& list) {
    std::vector<ThingId> ids;
    for (const cRenderedThing* thing = list.GetFirst(); thing != nullptr; thing = thing->next) ids.push_back(thing->id);
    return ids;
}

// The hundred millions of an id are the type and the rest is a serial. Scenery counts apart from
// the others: after two monsters and two pieces of scenery, the character gets serial 3, which
// continues from the monsters.
TEST(cActorListTest, IdsEncodeTheTypeAndCountSerials) {
    destroyed.clear();
    cActorList list;
    EXPECT_EQ(AddThing(list, THING_TYPE_MONSTER)->id, 400000001u);
    EXPECT_EQ(AddThing(list, THING_TYPE_MONSTER)->id, 400000002u);
    EXPECT_EQ(AddThing(list, THING_TYPE_SCENERY)->id, 1u);
    EXPECT_EQ(AddThing(list, THING_TYPE_SCENERY)->id, 2u);
    EXPECT_EQ(AddThing(list, THING_TYPE_PLAYER_CHARACTER)->id, 200000003u);
    EXPECT_EQ(list.GetCount(), 5);
}

TEST(cActorListTest, ABroughtIdIsRebasedToTheTypeAndMovedPastTakenOnes) {
    destroyed.clear();
    cActorList list;
    EXPECT_EQ(AddThing(list, THING_TYPE_INTERACTIVE_ITEM, "", 7)->id, 800000007u);
    // The foreign type part is dropped and the rest kept: 300000007 becomes 800000007 for type 8.
    // The line above took that id, so the thing moves up to 800000008.
    EXPECT_EQ(AddThing(list, THING_TYPE_INTERACTIVE_ITEM, "", 300000007)->id, 800000008u);
    EXPECT_EQ(AddThing(list, THING_TYPE_TREASURE, "", 700000042)->id, 700000042u);
    // The serial counter is not touched by brought ids.
    EXPECT_EQ(AddThing(list, THING_TYPE_SCENERY)->id, 1u);
}

TEST(cActorListTest, AnIdRunningOutOfTheRegistrysTypesIsRefused) {
    destroyed.clear();
    testsupport::LogCapture log;
    cActorList list;
    // The highest id of the last type. Moving up from it gives 1100000000, whose type part lies
    // past the types the registry knows, so the second thing has nowhere to go.
    AddThing(list, THING_TYPE_CACHE, "", 1099999999);
    auto late = std::make_unique<CountedThing>(THING_TYPE_CACHE, "late");
    late->id = 1099999999;
    EXPECT_FALSE(list.Add(std::move(late)));
    EXPECT_TRUE(log.Contains("WARNING: thing STILL assigned ID out of range for type!"));
    EXPECT_EQ(list.GetCount(), 1);
    // One that only runs into the next type is kept, under that type.
    AddThing(list, THING_TYPE_CREATURE, "", 399999999);
    cRenderedThing* spilled = AddThing(list, THING_TYPE_CREATURE, "", 399999999);
    EXPECT_EQ(spilled->id, 400000000u);
    // Lookup has to work from the id as it stands: this thing was added as a creature, type 3, but
    // its id now falls in the range of type 4.
    EXPECT_EQ(list.FindById(400000000), spilled);
}

// Things are added with their types mixed, and the chain must come out sorted by type, with things
// of one type in the order they joined. Removals then take the head of a type, its last member and
// the head of the whole chain, the places where a remembered first thing could go stale.
TEST(cActorListTest, TheChainIsOrderedByType) {
    destroyed.clear();
    cActorList list;
    const ThingId monster = AddThing(list, THING_TYPE_MONSTER)->id;
    const ThingId scenery = AddThing(list, THING_TYPE_SCENERY)->id;
    EXPECT_EQ(list.GetFirst()->id, scenery);
    const ThingId character = AddThing(list, THING_TYPE_PLAYER_CHARACTER)->id;
    const ThingId secondScenery = AddThing(list, THING_TYPE_SCENERY)->id;
    const ThingId item = AddThing(list, THING_TYPE_INTERACTIVE_ITEM)->id;
    const ThingId secondMonster = AddThing(list, THING_TYPE_MONSTER)->id;
    EXPECT_EQ(ChainIds(list),
              (std::vector<ThingId>{scenery, secondScenery, character, monster, secondMonster, item}));
    EXPECT_EQ(list.GetFirstOfType(THING_TYPE_MONSTER)->id, monster);
    EXPECT_EQ(list.GetFirstOfType(THING_TYPE_TREASURE), nullptr);

    list.Remove(monster, true);
    // With the head of the type gone, the next thing of that type takes its place; once that one
    // goes too, the answer is null and not the first thing of a later type.
    EXPECT_EQ(list.GetFirstOfType(THING_TYPE_MONSTER)->id, secondMonster);
    list.Remove(secondMonster, true);
    EXPECT_EQ(list.GetFirstOfType(THING_TYPE_MONSTER), nullptr);
    list.Remove(scenery, true);
    EXPECT_EQ(list.GetFirst()->id, secondScenery);
    EXPECT_EQ(ChainIds(list), (std::vector<ThingId>{secondScenery, character, item}));
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(cActorListTest, FindByIdAndByHandle) {
    destroyed.clear();
    cActorList list;
    CountedThing* monster = AddThing(list, THING_TYPE_MONSTER);
    CountedThing* item = AddThing(list, THING_TYPE_INTERACTIVE_ITEM, "", 517);
    // The handle is a field of its own, set here by hand. The id brought as 517 was rebased to
    // 800000517, so a search by handle cannot succeed by comparing ids.
    item->handle = 517;
    EXPECT_EQ(list.FindById(monster->id), monster);
    EXPECT_EQ(list.FindById(item->id), item);
    // Four kinds of miss: zero, the "no thing" id, the first id past the last type, and a
    // well-formed monster id that nobody holds.
    for (ThingId none : {ThingId{0}, THING_ID_NONE, ThingId{1100000000}, ThingId{400000099}}) {
        EXPECT_EQ(list.FindById(none), nullptr) << none;
    }
    EXPECT_EQ(list.FindByHandle(517), item);
    EXPECT_EQ(list.FindByHandle(518), nullptr);
}

// The first thing of the chain that holds the id, as a walk finds it.
cRenderedThing* WalkFor(const cActorList& list, ThingId id) {
    // Ids that cannot name a thing are turned away before the walk, by the same limits the
    // registry's lookup is held to: 1100000000 divided by the factor gives 11, which is not a
    // type.
    if (id == 0 || id == THING_ID_NONE || id / THING_ID_TYPE_FACTOR >= static_cast<ThingId>(THING_TYPE_COUNT)) return nullptr;
    for (cRenderedThing* thing = list.GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->id == id) return thing;
    }
    return nullptr;
}

// Runs random joins, removals, id changes and clears, and after each step compares the registry's
// lookup with a plain walk of the chain. Any shortcut the lookup takes must give the walk's
// answer.
TEST(cActorListTest, FindsByIdAsAWalkDoesWhateverJoinsLeavesOrTakesAnotherId) {
    destroyed.clear();
    cActorList list;
    // The fixed seed makes a failing step come back on the next run with the same standard
    // library. The step number is in the trace.
    std::mt19937 random(60u);
    // Yields 0 to count - 1, so the count must be at least 1. That is why an empty chain goes to
    // the joining branch below, whatever was drawn.
    auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const int32_t types[] = {THING_TYPE_SCENERY, THING_TYPE_MONSTER, THING_TYPE_CREATURE, THING_TYPE_TREASURE};
    // Ids stay in this set after their thing has left or changed its id, so stale answers are
    // caught as well as missing ones.
    std::set<ThingId> probes;
    // Things removed alive belong to this vector until they rejoin, and a Clear of the list does
    // not touch them.
    std::vector<std::unique_ptr<cRenderedThing>> handedOver;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        // Collected anew at each step, since the step before may have destroyed a thing it pointed
        // to.
        std::vector<cRenderedThing*> chain;
        for (cRenderedThing* t = list.GetFirst(); t != nullptr; t = t->next) chain.push_back(t);
        const int op = pick(10);
        const int32_t type = types[pick(4)];
        // Of the ten draws, 0 to 3 join, 4 and 5 remove, 6 rejoins, 7 changes an id, and 8 clears
        // the list one time in forty. A 9, or a 6 with nothing to hand back, changes nothing but
        // is still followed by the lookups.
        if (op < 4 || chain.empty()) {
            // A thing joins, with a fresh id or one brought that may be taken.
            const ThingId brought = op < 2 ? 0 : MakeThingId(type, static_cast<uint32_t>(1 + pick(30)));
            cRenderedThing* added = AddThing(list, type, "", brought);
            if (brought != 0) {
                // The thing is already linked here, so the search stops at the first id that it
                // holds itself or that is free. With serials 5 and 6 taken by others, a brought 5
                // must end at 7.
                ThingId expected = brought;
                while (WalkFor(list, expected) != added && WalkFor(list, expected) != nullptr) ++expected;
                EXPECT_EQ(added->id, expected) << "a brought id moves up to the first free one";
            }
            probes.insert(added->id);
        } else if (op < 6) {
            cRenderedThing* gone = chain[static_cast<size_t>(pick(static_cast<int>(chain.size())))];
            // Draw 4 destroys the thing and gets null back, while draw 5 receives it alive. Only
            // the second kind can be kept for rejoining.
            std::unique_ptr<cRenderedThing> alive = list.Remove(gone->id, op == 4);
            if (alive) handedOver.push_back(std::move(alive));
        } else if (op == 6 && !handedOver.empty()) {
            // A thing handed over joins again, keeping its id when free.
            EXPECT_TRUE(list.Add(std::move(handedOver.back())));
            handedOver.pop_back();
        } else if (op == 7) {
            // A linked thing takes another free id of its type behind the
            // registry's back.
            cRenderedThing* changed = chain[static_cast<size_t>(pick(static_cast<int>(chain.size())))];
            const ThingId other = MakeThingId(static_cast<int32_t>(ThingTypeOfId(changed->id)),
                                              static_cast<uint32_t>(1 + pick(30)));
            // Taking just free ids keeps two linked things from sharing one, so the walk has a
            // single right answer.
            if (WalkFor(list, other) == nullptr) {
                // Both ids are watched: the old one must no longer find this thing, and the new
                // one must find it although the registry was not told.
                probes.insert(changed->id);
                changed->id = other;
                probes.insert(other);
            }
        } else if (op == 8 && pick(40) == 0) {
            list.Clear();
        }
        for (const ThingId id : probes) EXPECT_EQ(list.FindById(id), WalkFor(list, id)) << id;
    }
    list.Clear();
}

TEST(cActorListTest, RemoveHandsTheThingOverOrDestroysIt) {
    destroyed.clear();
    cActorList list;
    // Plain type numbers 2, 3 and 4 put the things in this order in the chain, so the removals hit
    // its middle and its end.
    const ThingId first = AddThing(list, 2, "first")->id;
    const ThingId middle = AddThing(list, 3, "middle")->id;
    const ThingId last = AddThing(list, 4, "last")->id;
    list.SelectById(static_cast<int32_t>(middle));
    EXPECT_EQ(list.GetSelectedId(), static_cast<int32_t>(middle));

    std::unique_ptr<cRenderedThing> kept = list.Remove(middle, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->id, middle);
    // The thing handed over must not keep a link into the chain it left.
    EXPECT_EQ(kept->next, nullptr);
    EXPECT_TRUE(destroyed.empty());
    // Removing the selected thing also drops the selection, so it does not go on naming something
    // that is no longer listed.
    EXPECT_EQ(list.GetSelectedId(), -1);
    EXPECT_EQ(list.FindById(middle), nullptr);

    EXPECT_EQ(list.Remove(last, true), nullptr);
    EXPECT_EQ(destroyed, std::vector<std::string>{"last"});
    // A missing id gives null as well, so a null result does not tell "destroyed" from "not
    // found".
    EXPECT_EQ(list.Remove(last, false), nullptr);
    EXPECT_EQ(list.Remove(0, false), nullptr);
    EXPECT_EQ(ChainIds(list), std::vector<ThingId>{first});
    // The count follows destruction and not the chain: of three things one was handed over and one
    // destroyed, so it reads 2 while a single thing is still linked.
    EXPECT_EQ(list.GetCount(), 2);
    // The caller owns the thing that was handed over, so it dies here, outside the registry.
    kept.reset();
    EXPECT_EQ(destroyed.back(), "middle");
}

TEST(cActorListTest, RemovingAliveStopsACharacterWalking) {
    destroyed.clear();
    cActorList list;
    auto walker = std::make_unique<cActor>();
    walker->thingType = THING_TYPE_PLAYER_CHARACTER;
    walker->SetState(STATE_WALK, true);
    cActor* raw = walker.get();
    ASSERT_TRUE(list.Add(std::move(walker)));
    // The returned pointer keeps the actor alive, which is what makes the use of the raw pointer
    // below valid.
    std::unique_ptr<cRenderedThing> taken = list.Remove(raw->id, false);
    ASSERT_EQ(taken.get(), raw);
    EXPECT_FALSE(raw->IsInState(STATE_WALK));
}

// Clear goes through the chain by type but leaves equipment to the end, newest first: rock, hero
// and door go, then the shield, then the sword that was added before it.
TEST(cActorListTest, ClearDeletesEquipmentLastLatestFirst) {
    destroyed.clear();
    {
        cActorList list;
        AddThing(list, THING_TYPE_EQUIPMENT, "sword");
        AddThing(list, THING_TYPE_PLAYER_CHARACTER, "hero");
        AddThing(list, THING_TYPE_EQUIPMENT, "shield");
        AddThing(list, THING_TYPE_SCENERY, "rock");
        AddThing(list, THING_TYPE_INTERACTIVE_ITEM, "door");
        list.SelectById(static_cast<int32_t>(list.GetFirst()->id));
        list.HighlightType(THING_TYPE_MONSTER, true);
        list.SetFocusThing(200000002);
        list.Clear();
        EXPECT_EQ(destroyed, (std::vector<std::string>{"rock", "hero", "door", "shield", "sword"}));
        EXPECT_EQ(list.GetFirst(), nullptr);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetSelectedId(), -1);
        EXPECT_FALSE(list.IsHighlighted(THING_TYPE_MONSTER));
        // The focus id outlives a clear, unlike the selection and the highlights.
        EXPECT_EQ(list.GetFocusThingId(), 200000002);
        // The rock had already taken scenery serial 1, so getting 1 again shows that the serials
        // start over.
        EXPECT_EQ(AddThing(list, THING_TYPE_SCENERY)->id, 1u);
    }
}

// The chain runs first, self, killer, victim, last. One thing removes itself in its own update,
// and another removes its direct successor, so a next pointer saved before the call would lead to
// a destroyed thing.
TEST(cActorListTest, TheUpdateWalkSurvivesThingsRemovedWhileItRuns) {
    destroyed.clear();
    cActorList list;
    CountedThing* first = AddThing(list, THING_TYPE_SCENERY, "first");
    CountedThing* self = AddThing(list, THING_TYPE_PLAYER_CHARACTER, "self");
    CountedThing* killer = AddThing(list, THING_TYPE_MONSTER, "killer");
    CountedThing* victim = AddThing(list, THING_TYPE_MONSTER, "victim");
    CountedThing* last = AddThing(list, THING_TYPE_TREASURE, "last");
    // Copied while the victim exists, because the hook and later checks must not read from it once
    // it is destroyed.
    const ThingId victimId = victim->id;
    self->onUpdate = [](CountedThing& thing) { thing.registry->Remove(thing.id, true); };
    killer->onUpdate = [victimId](CountedThing& thing) { thing.registry->Remove(victimId, true); };

    list.Update(16.0f);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(killer->updates, 1);
    // One update of the last thing shows that the walk went on past both removals and did not
    // start over.
    EXPECT_EQ(last->updates, 1);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"self", "victim"}));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(ChainIds(list), (std::vector<ThingId>{first->id, killer->id, last->id}));

    // A thing that removes the whole registry's contents ends the walk.
    first->onUpdate = [](CountedThing& thing) { thing.registry->Clear(); };
    list.Update(16.0f);
    // The two from the first walk plus the three that were left, among them the thing whose update
    // called Clear.
    EXPECT_EQ(destroyed.size(), 5u);
    EXPECT_EQ(list.GetFirst(), nullptr);
}

TEST(cActorListTest, UpdateAdvancesTheDefaultClockAndTheScheduler) {
    destroyed.clear();
    cActorList list;
    // The clock is shared by the whole program and other tests advance it, so the check is on the
    // difference.
    const float before = GameTimeTotal().time;
    cPlanScheduler& scheduler = cPlanScheduler::GetGlobal();
    // The scheduler is global too: it is emptied before the test, and the id added here is taken
    // out again at the end.
    scheduler.Reset();
    scheduler.Add(200000001);
    list.Update(25.0f);
    EXPECT_FLOAT_EQ(GameTimeTotal().time, before + 25.0f);
    EXPECT_FLOAT_EQ(GameTimeTotal().step, 25.0f);
    EXPECT_EQ(scheduler.GetCurrent(), 0);
    scheduler.Remove(200000001);
}

TEST(cActorListTest, TheFocusThingsMovesAreLogged) {
    destroyed.clear();
    testsupport::LogCapture log;
    cActorList list;
    CountedThing* hero = AddThing(list, THING_TYPE_PLAYER_CHARACTER);
    list.SetFocusThing(static_cast<int32_t>(hero->id));
    hero->SetPosition(Vector3(10, 0, 5));
    list.Update(1.0f);
    EXPECT_TRUE(log.Contains("FrozenPos: x 10.000000 y 0.000000 z 5.000000"));
    // With the log emptied and the thing standing still, the second update must stay silent: a
    // line is due for a move, not for every update.
    log.Clear();
    list.Update(1.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(cActorListTest, SelectingAnUnknownIdHidesTheRingButKeepsTheThing) {
    destroyed.clear();
    cActorList list;
    CountedThing* hero = AddThing(list, THING_TYPE_PLAYER_CHARACTER);
    list.SelectById(static_cast<int32_t>(hero->id));
    // Set by hand, so that the 0 found afterwards must come from the failed selection.
    hero->ringShown = 1;
    list.SelectById(123);
    EXPECT_EQ(hero->ringShown, 0);
    EXPECT_EQ(list.GetSelected(), hero);
    EXPECT_EQ(list.GetSelectedId(), static_cast<int32_t>(hero->id));
    // Unlike an unknown id, -1 really ends the selection.
    list.SelectById(-1);
    EXPECT_EQ(list.GetSelectedId(), -1);
}

TEST(cActorListTest, HighlightsReachEveryThingAndLaterOnes) {
    destroyed.clear();
    cActorList list;
    CountedThing* early = AddThing(list, THING_TYPE_MONSTER);
    list.HighlightType(THING_TYPE_MONSTER, true);
    EXPECT_EQ(early->highlights, std::vector<int32_t>{THING_TYPE_MONSTER});
    CountedThing* late = AddThing(list, THING_TYPE_SCENERY);
    // The thing joined after the highlight was switched on, so the registry has to pass on the
    // active highlights when it adds one.
    EXPECT_EQ(late->highlights, std::vector<int32_t>{THING_TYPE_MONSTER});
    list.HighlightType(THING_TYPE_MONSTER, false);
    EXPECT_EQ(late->highlights.back(), -1 - THING_TYPE_MONSTER);
    // The highlight flags cover types 0 to 4, the five bytes of the save record. A type beyond
    // them is ignored and reads as off.
    list.HighlightType(7, true);
    EXPECT_FALSE(list.IsHighlighted(7));
}

TEST(cActorListTest, TheFocusCharacterIsWrittenToItsDialogueVariable) {
    destroyed.clear();
    cActorList list;
    CountedThing* kellan = AddThing(list, THING_TYPE_PLAYER_CHARACTER);
    kellan->SetKindName("Kellan");
    CountedThing* stranger = AddThing(list, THING_TYPE_PLAYER_CHARACTER);
    stranger->SetKindName("Stranger");

    // No name table is loaded yet, and setting the focus must still work.
    list.SetFocusThing(static_cast<int32_t>(kellan->id));
    EXPECT_EQ(list.GetFocusThingId(), static_cast<int32_t>(kellan->id));

    auto variables = std::make_unique<sDialogueNameTable>();
    // The longer name comes first on purpose of the check: a lookup that accepts a mere beginning
    // of a name would stop at index 0 and leave the variable at index 1 untouched.
    variables->names = {{"mintombstone", ""}, {"Mintomb", ""}};
    GetDialogueNameTable(VARIABLE_NAMES) = std::move(variables);
    uint16_t* variable = &GetDialogueVariables()[1];
    *variable = 99;
    list.SetFocusThing(static_cast<int32_t>(kellan->id));
    EXPECT_EQ(*variable, 3);
    list.SetFocusThing(static_cast<int32_t>(stranger->id));
    EXPECT_EQ(*variable, 10);
    // Dropping the focus writes nothing, so the value of the last focus character stays.
    list.SetFocusThing(-1);
    EXPECT_EQ(*variable, 10);
    // The table is global, and a later test would otherwise find these names in it.
    GetDialogueNameTable(VARIABLE_NAMES).reset();
}

// Writes bytes to a scratch file and opens it for reading.
struct SaveFile {
    explicit SaveFile(const std::vector<uint8_t>& bytes) {
        cFileHandle out;
        EXPECT_EQ(out.Open("record.txt", "wb"), 0);
        // An empty vector may have a null data pointer, so the write is skipped. The file still
        // exists, with no bytes, as the zero-size case needs.
        if (!bytes.empty()) out.Write(bytes.data(), 1, bytes.size());
        out.Close();
        EXPECT_EQ(file.Open("record.txt", "rb"), 0);
    }
    // Declared before the file handle, so the directory is ready when the constructor opens its
    // relative names and is torn down after the handle.
    testsupport::TempDir dir{true};
    cFileHandle file;
};

// Lays out the 20 bytes of a save record: selected id at 0, five highlight bytes at 4, three bytes
// of padding, focus id at 12, area number at 16. The highlights must number exactly five, or the
// later fields shift.
std::vector<uint8_t> Record(int32_t selected, std::vector<uint8_t> highlights, int32_t focus, int32_t area) {
    ByteWriter writer;
    writer.I32(selected);
    writer.Bytes(highlights.data(), highlights.size());
    writer.Zeros(3);
    writer.I32(focus);
    writer.I32(area);
    return writer.Take();
}

// One full record is written and then read as three versions. Older versions take a shorter front
// part of it: 12 bytes without the focus, 16 with it, 20 with the area number.
TEST(cActorListTest, SaveRecordRoundTripsAtEachVersion) {
    destroyed.clear();
    testsupport::TempDir dir(true);
    cActorList saved;
    CountedThing* hero = AddThing(saved, THING_TYPE_PLAYER_CHARACTER);
    saved.SelectById(static_cast<int32_t>(hero->id));
    saved.HighlightType(THING_TYPE_MONSTER, true);
    saved.SetFocusThing(static_cast<int32_t>(hero->id));
    cFileHandle out;
    ASSERT_EQ(out.Open("things.txt", "wb"), 0);
    ASSERT_TRUE(saved.SaveFile(&out, false));
    out.Close();
    EXPECT_EQ(Record(200000001, {0, 0, 0, 0, 1}, 200000001, -1),
              [&] {
                  // Larger than a record, so surplus bytes in the file would make the comparison
                  // fail and not be cut off.
                  std::vector<uint8_t> bytes(64);
                  cFileHandle in;
                  in.Open("things.txt", "rb");
                  bytes.resize(static_cast<size_t>(in.Read(bytes.data(), 1, bytes.size())));
                  return bytes;
              }());

    struct Case {
        int32_t version;
        long bytesRead;
        int32_t focus;
    };
    // Version 21 does not read a focus, so the -7 set before loading must survive. The later two
    // replace it with the saved id.
    for (const Case& c : {Case{21, 12, -7}, Case{31, 16, 200000001}, Case{37, 20, 200000001}}) {
        SCOPED_TRACE(c.version);
        cActorList loaded;
        // The first character of a new list again gets 200000001, the id in the record, so the
        // loaded selection finds it.
        CountedThing* again = AddThing(loaded, THING_TYPE_PLAYER_CHARACTER);
        CountedThing* monster = AddThing(loaded, THING_TYPE_MONSTER);
        loaded.SetFocusThing(-7);
        cFileHandle in;
        ASSERT_EQ(in.Open("things.txt", "rb"), 0);
        ASSERT_TRUE(loaded.LoadFile(&in, c.version));
        EXPECT_EQ(in.Tell(), c.bytesRead);
        EXPECT_EQ(loaded.GetSelected(), again);
        EXPECT_TRUE(loaded.IsHighlighted(THING_TYPE_MONSTER));
        EXPECT_EQ(monster->highlights.back(), THING_TYPE_MONSTER);
        EXPECT_EQ(loaded.GetFocusThingId(), c.focus);
    }
}

TEST(cActorListTest, AShortSaveRecordIsRefusedAndChangesNothing) {
    destroyed.clear();
    const std::vector<uint8_t> whole = Record(200000001, {1, 1, 1, 1, 1}, 200000001, 4);
    struct Case {
        size_t size;
        int32_t version;
    };
    // Besides the empty file, each size is one byte short of what its version reads: 11 of 12, 15
    // of 16, 19 of 20. The record has all highlights on and real ids, so a partly applied load
    // would show.
    for (const Case& c : {Case{0, 37}, Case{11, 21}, Case{15, 31}, Case{19, 37}}) {
        SCOPED_TRACE(c.size);
        testsupport::LogCapture log;
        SaveFile file(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(c.size)));
        cActorList list;
        CountedThing* hero = AddThing(list, THING_TYPE_PLAYER_CHARACTER);
        EXPECT_FALSE(list.LoadFile(&file.file, c.version));
        EXPECT_TRUE(log.Contains("cActorList::LoadFile: Can't read record."));
        EXPECT_EQ(list.GetSelectedId(), -1);
        EXPECT_FALSE(list.IsHighlighted(0));
        EXPECT_EQ(list.GetFocusThingId(), -1);
        EXPECT_TRUE(hero->highlights.empty());
    }
    testsupport::LogCapture log;
    cActorList list;
    // A null handle makes the save report failure.
    EXPECT_FALSE(list.SaveFile(nullptr, false));
}

TEST(cActorListTest, HighlightBytesOtherThanZeroCountAsOn) {
    destroyed.clear();
    // The byte for type 1 holds 7, so a comparison with 1 would miss it.
    SaveFile file(Record(-1, {0, 7, 0, 0, 0}, -1, -1));
    cActorList list;
    ASSERT_TRUE(list.LoadFile(&file.file, 37));
    EXPECT_TRUE(list.IsHighlighted(1));
    EXPECT_FALSE(list.IsHighlighted(0));
}

TEST(cActorListTest, CountSavedThingsCountsFiguresAndTreasure) {
    destroyed.clear();
    cActorList list;
    AddThing(list, THING_TYPE_SCENERY);
    AddThing(list, THING_TYPE_TREASURE);
    auto figure = std::make_unique<cActor>();
    figure->thingType = THING_TYPE_PLAYER_CHARACTER;
    ASSERT_TRUE(list.Add(std::move(figure)));
    EXPECT_EQ(list.CountSavedThings(), 2);
}

TEST(cActorListTest, PurgeHasTheEffectsOfTheActorsLeftMakeTheirLightsAgain) {
    testsupport::GameStateScope game;
    cActorList list;
    auto owned = std::make_unique<CBrelActor>();
    owned->thingType = THING_TYPE_MONSTER;
    CBrelActor* actor = owned.get();
    ASSERT_TRUE(list.Add(std::move(owned)));
    // Without the focus this monster would not outlast the purge, and its effect could not be
    // checked.
    list.SetFocusThing(static_cast<int32_t>(actor->id));
    CLight oldLight;
    auto effect = std::make_unique<CVisualEffect>();
    effect->definition.componentCount = 2;
    effect->definition.components = std::make_unique<VisualEffectComponent[]>(2);
    effect->definition.components[0].lightFlag = 1;
    effect->definition.components[0].light = &oldLight;
    effect->definition.components[1].light = &oldLight;
    CVisualEffect* raw = effect.get();
    actor->visualEffects[3] = std::move(effect);
    list.Purge();
    ASSERT_NE(list.FindById(actor->id), nullptr);
    // The lit component forgets the light of the old scene and waits to make
    // one in the new scene; a component without the light flag is left alone.
    EXPECT_EQ(raw->definition.components[0].light, nullptr);
    EXPECT_EQ(raw->definition.components[0].pending, 1);
    EXPECT_EQ(raw->definition.components[1].light, &oldLight);
    // The second component still points at the local light, which goes out of scope before the
    // list. Emptying the list here destroys the effect while the light exists.
    list.Clear();
}

// The purge keeps the party member, the focus thing, the cache and the member's sword. The
// stranger, the scenery and the treasure go, along with equipment whose owner goes.
TEST(cActorListTest, PurgeKeepsThePartyAndWhatBelongsToIt) {
    destroyed.clear();
    testsupport::GameStateScope game;
    cActorList list;
    auto member = std::make_unique<cActor>();
    member->thingType = THING_TYPE_PLAYER_CHARACTER;
    member->inParty = 1;
    cActor* partyMember = member.get();
    ASSERT_TRUE(list.Add(std::move(member)));
    auto stranger = std::make_unique<cActor>();
    stranger->thingType = THING_TYPE_PLAYER_CHARACTER;
    cActor* loner = stranger.get();
    ASSERT_TRUE(list.Add(std::move(stranger)));
    // Copied now because the purge destroys the stranger. The helper below returns ids and not
    // pointers for the same reason.
    const ThingId lonerId = loner->id;
    CountedThing* focus = AddThing(list, THING_TYPE_MONSTER, "focus");
    list.SetFocusThing(static_cast<int32_t>(focus->id));
    AddThing(list, THING_TYPE_CACHE, "cache");
    AddThing(list, THING_TYPE_SCENERY, "rock");
    CountedThing* pile = AddThing(list, THING_TYPE_TREASURE, "pile");
    auto carried = [&](cRenderedThing* owner, const char* label) {
        auto item = std::make_unique<CEquipment>();
        item->SetOwnerId(static_cast<int32_t>(owner->id));
        item->SetKindName(label);
        CEquipment* raw = item.get();
        EXPECT_TRUE(list.Add(std::move(item)));
        return raw->id;
    };
    const ThingId sword = carried(partyMember, "sword");
    const ThingId dagger = carried(loner, "dagger");
    const ThingId coin = carried(pile, "coin");
    // Cleared first, so the 1 found later proves that the purge asked for the refresh.
    partyMember->figureRefresh = 0;

    list.Purge();
    EXPECT_NE(list.FindById(partyMember->id), nullptr);
    EXPECT_EQ(partyMember->figureRefresh, 1);
    EXPECT_EQ(list.FindById(lonerId), nullptr);
    EXPECT_NE(list.FindById(focus->id), nullptr);
    EXPECT_NE(list.FindById(sword), nullptr);
    EXPECT_EQ(list.FindById(dagger), nullptr);
    EXPECT_EQ(list.FindById(coin), nullptr);
    // Just the labelled test things report here; the stranger, the dagger and the coin are of
    // other classes, so their removal is checked by id above.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"rock", "pile"}));
    EXPECT_EQ(list.GetCount(), 4);

    // In a network game every player character stays.
    game.state.networkGame = 1;
    auto visitor = std::make_unique<cActor>();
    visitor->thingType = THING_TYPE_PLAYER_CHARACTER;
    cActor* guest = visitor.get();
    ASSERT_TRUE(list.Add(std::move(visitor)));
    // The guest is like the stranger that was purged before, neither in the party nor in focus, so
    // the network flag alone keeps it.
    list.Purge();
    EXPECT_NE(list.FindById(guest->id), nullptr);
}

}  // namespace

namespace {

TEST(cActorListTest, TheFocusCharacterRecordedElsewhereIsNotInTheCurrentLevel) {
    destroyed.clear();
    testsupport::GameStateScope game;
    CWorld world;
    world.SetLevelId(3);
    game.state.world = &world;
    cActorList& list = world.GetActorList();
    auto hero = std::make_unique<CBrelActor>();
    hero->thingType = THING_TYPE_PLAYER_CHARACTER;
    hero->recordedLevel = 5;
    hero->visible = 1;
    hero->ringShown = 1;
    CBrelActor* raw = hero.get();
    ASSERT_TRUE(list.Add(std::move(hero)));
    // The recorded level, 5 against the world's 3, does not count yet, because it is compared for
    // the focus character alone.
    EXPECT_TRUE(list.IsInCurrentLevel(*raw));
    list.SetFocusThing(static_cast<int32_t>(raw->id));
    EXPECT_FALSE(list.IsInCurrentLevel(*raw));
    world.SetLevelId(5);
    EXPECT_TRUE(list.IsInCurrentLevel(*raw));
    // A recorded level of -1 means none is recorded, and the character counts as present whatever
    // the world's level.
    raw->recordedLevel = -1;
    world.SetLevelId(3);
    EXPECT_TRUE(list.IsInCurrentLevel(*raw));

    // A level change hides the focus character left behind.
    raw->recordedLevel = 5;
    list.Purge();
    // Being the focus saves it from removal, so the purge has to hide it; both flags were set to 1
    // at the start.
    ASSERT_EQ(list.FindById(raw->id), raw);
    EXPECT_EQ(raw->visible, 0);
    EXPECT_EQ(raw->ringShown, 0);
    // The world is destroyed before the game state scope, so the shared pointer to it is dropped
    // first.
    game.state.world = nullptr;
}

}  // namespace

namespace {

// Keeps the messages it is asked to show as text with position and duration. Constructing one is
// enough for the list's update to reach it; the test passes it nowhere.
class RecordingInterface final : public cInterfaceManager {
public:
    int32_t ShowMessage(const char* text, int32_t x, int32_t y, float life, float, float, float, bool,
                        bool) override {
        shown.push_back(std::string(text) + " @" + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(static_cast<int>(life)));
        return -1;
    }
    std::vector<std::string> shown;
};

TEST(cActorListTest, ControlF1ShowsWhereTheSelectedThingStandsWithTheCheatKeys) {
    destroyed.clear();
    testsupport::GameStateScope game;
    RecordingInterface interface;
    platform::KeyState keys;
    platform::SetKeyState(&keys);
    cActorList list;
    CountedThing* hero = AddThing(list, THING_TYPE_PLAYER_CHARACTER);
    hero->SetPosition(Vector3(12.4f, -3.6f, 7.0f));
    list.SelectById(static_cast<int32_t>(hero->id));
    keys.HandleKey(platform::SCAN_LCONTROL, true);
    keys.HandleKey(platform::SCAN_F1, true);
    list.Update(1.0f);
    EXPECT_TRUE(interface.shown.empty());
    // The keys are still held from before, so the same chord that did nothing now works.
    // Coordinates are rounded to whole numbers: 12.4 gives 12 and -3.6 gives -4.
    game.state.cheatKeys = 1;
    list.Update(1.0f);
    EXPECT_EQ(interface.shown, std::vector<std::string>{"Selected actor pos:  12, -4, 7  @250,500 10000"});
    // The key state is a local object, so the global pointer to it must not outlive the test.
    platform::SetKeyState(nullptr);
}

}  // namespace

namespace {

sMarkerRecord StartPoint(float x, float y, const char* number) {
    sMarkerRecord record;
    record.SetPosition(Vector3(x, y, 0));
    record.SetType(MARKER_TYPE_ACTOR_START);
    // The number is stored as text in a field of eight bytes.
    record.SetText(marker_map_layout::START_NUMBER, 8, number);
    return record;
}

TEST(cActorListTest, TheSaveRecordNamesTheStartPointNearestTheSelectedThing) {
    destroyed.clear();
    testsupport::TempDir dir(true);
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    // The farther point comes first, so taking the first one found would fail. From x = 100 the
    // distances are 400 and 10, which makes "12" the answer.
    const sMarkerRecord starts[] = {StartPoint(500, 0, "3"), StartPoint(90, 0, "12")};
    platform::MakeDirectory("data");
    ASSERT_TRUE(platform::MakeDirectory("data/lmm"));
    ASSERT_TRUE(MakeLMMFile("data/lmm/starts.lmm", starts, 2, nullptr, 0, 0, 0, 0));
    CMarkerPartitionManager partitions;
    ASSERT_TRUE(partitions.Create(4));
    ASSERT_TRUE(world.GetLevel().Init(&world));
    // The partition manager is attached before the markers are loaded.
    world.GetMarkerManager()->SetPartitionManager(&partitions);
    ASSERT_TRUE(world.GetMarkerManager()->LoadLmm("starts.lmm"));
    cActorList& list = world.GetActorList();
    CountedThing* hero = AddThing(list, THING_TYPE_PLAYER_CHARACTER);
    hero->SetPosition(Vector3(100, 0, 0));
    list.SelectById(static_cast<int32_t>(hero->id));

    // The flag decides whether the search is made: without it the record carries -1, with it the
    // number 12.
    for (const bool area : {false, true}) {
        cFileHandle out;
        ASSERT_EQ(out.Open("area.txt", "wb"), 0);
        ASSERT_TRUE(list.SaveFile(&out, area));
        out.Close();
        cFileHandle in;
        ASSERT_EQ(in.Open("area.txt", "rb"), 0);
        uint8_t bytes[ActorListSaveData::SIZE] = {};
        ASSERT_EQ(in.Read(bytes, 1, sizeof bytes), static_cast<int>(sizeof bytes));
        int32_t number = 0;
        // The area number sits at offset 16 of the byte buffer; copying it out avoids reading an
        // int through a byte pointer.
        std::memcpy(&number, bytes + 16, sizeof number);
        EXPECT_EQ(number, area ? 12 : -1);
    }
    list.Clear();
    // The partition manager was declared after the world and is destroyed before it, so the level
    // is unloaded while both exist.
    world.GetLevel().Unload();
    game.state.world = nullptr;
}

}  // namespace

namespace {

TEST(cActorListTest, ALoadedAreaNumberPlacesThePartyFromVersion32) {
    destroyed.clear();
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    // A member of the world's party, far from the level's origin: without a
    // level the party is placed around the origin.
    auto owned = std::make_unique<cActor>();
    owned->thingType = THING_TYPE_PLAYER_CHARACTER;
    cActor* member = owned.get();
    ASSERT_TRUE(world.GetActorList().Add(std::move(owned)));
    for (const int32_t version : {31, 32}) {
        SCOPED_TRACE(version);
        // Put back on each pass, so a placement in one version cannot pass for one in the next.
        member->SetPosition(Vector3(500.0f, 500.0f, 0.0f));
        SaveFile file(Record(-1, {0, 0, 0, 0, 0}, -1, 4));
        // The record is loaded into a separate list, yet the member that moves is in the world's
        // list: the placement acts on the world's party.
        cActorList list;
        ASSERT_TRUE(list.LoadFile(&file.file, version));
        Vector3 at;
        member->GetPosition(at);
        // Version 31 stops before the area field and leaves y at 500. Version 32 reads the 4 and
        // moves the member to its place by the origin.
        EXPECT_EQ(at.y, version >= 32 ? -42.0f : 500.0f);
    }
    world.GetActorList().Clear();
    game.state.world = nullptr;
}

}  // namespace

/*
 * Checks how an animating thing turns its current state into an animation, sounds and movement,
 * and how it loads and frees its figure and sound package. A test writes small figure, animation
 * bank and sound files to a scratch folder first, because spawning reads them, then spawns a
 * thing, sets a state and steps time. Step moves the test clock, stamps the system time and
 * updates the thing, since timers go by the stamped time while movement goes by the step length.
 * The state, axis and table tests at the start need no files or fixture. The audio device, the
 * system time and the game state are global, so the fixture sets them up and takes them down.
 */
#include "things/cAnimatingThing.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/SystemTime.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/time/TestClock.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "things/ThingTables.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t ORC = 7;          // "orc/orc.nat", a creature with three deaths
constexpr int32_t CHARACTER = 22;   // "6mm/6mm.nat", takes its animations from stances
constexpr int32_t DOOR = 67;        // "objects/Door1.nat"
constexpr int32_t PORTAL = 174;     // "objects/portal.nat"

// An animating thing whose rules values a test sets.
class TestThing : public cAnimatingThing {
public:
    int32_t attackVariant = 0;
    int32_t itemKind = 0;

protected:
    int32_t GetAttackVariant() const override { return attackVariant; }
    int32_t GetItemKind() const override { return itemKind; }
};

// Figures of a scratch data folder spawned into a world, with a sound
// system on the recording device, a settable clock and the log captured.
class AnimatingThingTest : public testing::Test {
protected:
    // The recording device has to be in place before the sound system starts up on it. The stamp
    // at the end takes over the test clock's 5000 ms, so no time from an earlier test is left.
    AnimatingThingTest() {
        platform::audio::SetAudioDevice(&device_);
        sounds_.Init("Data\\Sound\\Redist");
        services_.soundSystem = &sounds_;
        game_.state.world = &world_;
        StampSystemTime();
    }
    // The things go first, because they hold sound packages of the system that is shut down next.
    // Members are destroyed only after this body has run, so leaving the clearing to them would be
    // too late. The device goes last, after the system that used it.
    ~AnimatingThingTest() override {
        things_.clear();
        game_.state.world = nullptr;
        sounds_.Shutdown();
        platform::audio::SetAudioDevice(nullptr);
    }

    // Names may hold a subfolder, as in "orc/orcidle.wav". An ASSERT that fails here leaves this
    // helper, not the test that called it.
    void WriteSounds(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            ASSERT_TRUE(forge::WriteFile(dir_.File("Data/Sound/" + name),
                                         forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 2205, 440.0f, 1))));
        }
    }
    // The fixture owns the thing. The returned pointer stays good when more things are spawned,
    // because the list holds pointers and not the things themselves. It uses EXPECT since an
    // ASSERT cannot stand in a function that returns a value.
    TestThing* Spawn(int32_t type, int32_t model, const Vector3& where = Vector3(0, 0, 0)) {
        things_.push_back(std::make_unique<TestThing>());
        TestThing* thing = things_.back().get();
        EXPECT_TRUE(thing->Spawn("thing", type, model, &world_, where));
        return thing;
    }
    // An empty slot, a missing package or a missing sound all give an empty name, so a sound that
    // was not loaded shows up as a readable mismatch in the test.
    std::string SoundName(const cAnimatingThing& thing, int32_t slot) const {
        if (slot < 0 || thing.soundPackage == nullptr || thing.soundPackage->GetSound(slot) == nullptr) return "";
        return thing.soundPackage->GetSound(slot)->GetName();
    }
    std::string StateSound(const cAnimatingThing& thing, int32_t state, int32_t variant) const {
        return SoundName(thing, thing.actionSounds[state][variant]);
    }
    // A slot of -1 means that the state has no sound in that variant, which counts as not playing.
    bool Playing(const cAnimatingThing& thing, int32_t state, int32_t variant = 0) const {
        const int16_t slot = thing.actionSounds[state][variant];
        return slot != -1 && thing.soundPackage->IsPlaying(slot);
    }
    // The order matters: the clock is moved and stamped before the update, so timers and movement
    // see the same amount of time pass. Tests that call Update directly leave the system time
    // where it was.
    void Step(cAnimatingThing& thing, uint32_t milliseconds) {
        clock_->Advance(milliseconds);
        StampSystemTime();
        thing.Update(static_cast<float>(milliseconds));
    }

    // Declared first, so the scratch folder exists before the other members are built and is
    // removed after they are gone.
    testsupport::TempDir dir_{true};
    platform::ScopedTestClock clock_{5000};
    platform::audio::RecordingAudioDevice device_;
    cSoundSystem sounds_;
    testsupport::RecordingServices services_;
    testsupport::GameStateScope game_;
    testsupport::LogCapture log_;
    figuretest::RecordingTextures textures_;
    CWorld world_;
    std::vector<std::unique_ptr<TestThing>> things_;
};

TEST(cAnimatingThingStateTest, SettingAStateClearsAllOthers) {
    cAnimatingThing thing;
    thing.SetState(STATE_WALK, true);
    thing.SetState(STATE_DEATH, true);
    EXPECT_TRUE(thing.IsInState(STATE_DEATH));
    EXPECT_FALSE(thing.IsInState(STATE_WALK));
    thing.SetState(STATE_DEATH, false);
    EXPECT_FALSE(thing.IsInState(STATE_DEATH));

    struct Case {
        int32_t state;
        bool busy;
    };
    for (const Case& c : {Case{STATE_IDLE, false}, Case{STATE_READY, false}, Case{STATE_CUT, false},
                          Case{STATE_WALK, true}, Case{STATE_ITEM_ANIMATION_0, true}}) {
        SCOPED_TRACE(c.state);
        thing.SetState(c.state, true);
        // Asking for STATE_IDLE does not tell whether the idle state is set. It is expected to be
        // true while the thing walks or plays an item animation, and false for idle, ready and
        // cut. Code that wants the plain flag reads the states array.
        EXPECT_EQ(thing.IsInState(STATE_IDLE), c.busy);
        EXPECT_TRUE(c.state == STATE_IDLE || thing.IsInState(c.state));
    }
    EXPECT_FALSE(thing.IsInState(22));
    EXPECT_FALSE(thing.IsInState(-1));
    // State 40 is out of range and must change nothing: item animation 0, set by the last case of
    // the loop, is still there. The queries for 22 and -1 are likewise answered with false.
    thing.SetState(40, true);
    EXPECT_TRUE(thing.IsInState(STATE_ITEM_ANIMATION_0));

    thing.SetState(STATE_PUSH, true);
    thing.StopMoving();
    EXPECT_FALSE(thing.IsInState(STATE_PUSH));
}

TEST(cAnimatingThingStateTest, ActionAnimationsComeFromTheStanceOrTheTable) {
    cAnimatingThing creature;
    EXPECT_EQ(creature.GetActionAnimation(STATE_ATTACK), 7);
    EXPECT_EQ(creature.GetActionAnimation(STATE_RUN), 41);
    cAnimatingThing character;
    // With stances on, the row of the current stance is used in place of the default table. Attack
    // (7) and run (41) happen to be equal in both here; idle in stance 8 gives 33, where a
    // creature's idle animation is 0.
    character.hasStances = 1;
    character.stance = 4;
    EXPECT_EQ(character.GetActionAnimation(STATE_ATTACK), 7);
    EXPECT_EQ(character.GetActionAnimation(STATE_WALK), 9);
    EXPECT_EQ(character.GetActionAnimation(STATE_RUN), 41);
    character.stance = 8;
    EXPECT_EQ(character.GetActionAnimation(STATE_IDLE), 33);
}

TEST(cAnimatingThingStateTest, TheFigureDefinesTheAxes) {
    cAnimatingThing thing;
    Vector3 v;
    // Nothing has been spawned or turned yet, so these are the axes at rest: forward is -y, right
    // is -x and up is +z.
    thing.GetForwardVector(v);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, -1.0f, 1e-6f);
    thing.GetRightVector(v);
    EXPECT_NEAR(v.x, -1.0f, 1e-6f);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    thing.GetUpVector(v);
    EXPECT_EQ(v, Vector3(0, 0, 1));
    EXPECT_EQ(thing.HasFigure(), 1);
}

TEST(cAnimatingThingStateTest, TheMaterialTableIsReadOnlyInsideItsRows) {
    int32_t material = -1;
    int32_t breakSound = -1;
    // Model 67 is the door used further down. Its row, stone with break sound 3, is what leads to
    // the file names stone_move.wav and stone_break3.wav there.
    EXPECT_TRUE(GetModelMaterial(67, material, breakSound));
    EXPECT_STREQ(GetMaterialName(material), "stone");
    EXPECT_EQ(breakSound, 3);
    EXPECT_TRUE(GetModelMaterial(249, material, breakSound));
    EXPECT_EQ(breakSound, 7);
    // 72 lies between 67 and 249, which both have a material, so a number inside the table's span
    // can still be without one. Negative and too large numbers must be refused before the table is
    // read.
    for (int32_t model : {-66, 0, 65, 72, 327, 1000}) {
        EXPECT_FALSE(GetModelMaterial(model, material, breakSound)) << model;
    }
    EXPECT_EQ(GetMaterialName(10), nullptr);
    EXPECT_EQ(GetMaterialName(-1), nullptr);
}

TEST_F(AnimatingThingTest, ACharacterLoadsItsVoiceAndEquipmentSounds) {
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab", "6mmwalk.nab"});
    // The files on disk decide what gets loaded. There are three hit sounds but two death sounds,
    // so the third death variant is expected to stay at -1.
    WriteSounds({"6mht1.wav", "6mht2.wav", "6mht3.wav", "6mdeath1.wav", "6mdeath2.wav", "6mpush1.wav",
                 "6mpush2.wav", "6mwalk.wav", "6mrun.wav", "6walk2.wav", "6run2.wav", "at1lg.wav", "6mat1lg1.wav",
                 "6mat1lg2.wav"});
    TestThing* hero = Spawn(THING_TYPE_PLAYER_CHARACTER, CHARACTER);
    EXPECT_EQ(hero->hasStances, 1);
    EXPECT_EQ(hero->figureTypeId, CHARACTER);
    EXPECT_EQ(StateSound(*hero, STATE_HIT, 0), "6mht1.wav");
    EXPECT_EQ(StateSound(*hero, STATE_HIT, 2), "6mht3.wav");
    EXPECT_EQ(StateSound(*hero, STATE_DEATH, 1), "6mdeath2.wav");
    EXPECT_EQ(StateSound(*hero, STATE_PUSH, 0), "6mpush1.wav");
    EXPECT_EQ(StateSound(*hero, STATE_WALK, 0), "6mwalk.wav");
    EXPECT_EQ(StateSound(*hero, STATE_RUN, 0), "6mrun.wav");
    EXPECT_EQ(hero->actionSounds[STATE_DEATH][2], -1);

    const int16_t walkSlot = hero->actionSounds[STATE_WALK][0];
    hero->UpdateEquipmentModel(2);
    // The new sound takes the place of the old one in the same slot. The slot number stays valid
    // while the file behind it changes from 6mwalk.wav to 6walk2.wav.
    EXPECT_EQ(hero->actionSounds[STATE_WALK][0], walkSlot);
    EXPECT_EQ(StateSound(*hero, STATE_WALK, 0), "6walk2.wav");
    EXPECT_EQ(StateSound(*hero, STATE_RUN, 0), "6run2.wav");

    hero->SetWeaponStance(4);
    EXPECT_EQ(hero->stance, 4);
    EXPECT_EQ(SoundName(*hero, hero->weaponSound), "at1lg.wav");
    EXPECT_EQ(StateSound(*hero, STATE_ATTACK, 0), "6mat1lg1.wav");
    EXPECT_EQ(StateSound(*hero, STATE_ATTACK, 1), "6mat1lg2.wav");
    // Just two attack sounds exist for this stance, so the third variant has to be empty.
    EXPECT_EQ(hero->actionSounds[STATE_ATTACK][2], -1);
    // In no state the figure takes the stance's idle pose and hides for
    // 400 ms.
    EXPECT_EQ(hero->figure->GetAnimationId(), WeaponStanceTable[4][STANCE_IDLE]);
    EXPECT_FALSE(hero->figure->IsVisible());
    // At exactly 400 ms the figure is still hidden; it takes one more millisecond to show it
    // again.
    Step(*hero, 400);
    EXPECT_FALSE(hero->figure->IsVisible());
    Step(*hero, 1);
    EXPECT_TRUE(hero->figure->IsVisible());
}

TEST_F(AnimatingThingTest, TimesAreComparedAcrossTheClocksWrap) {
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab"});
    TestThing* hero = Spawn(THING_TYPE_PLAYER_CHARACTER, CHARACTER);
    // 256 ms before the 32-bit clock wraps. After the step of 300 the time reads 44, a smaller
    // number than at the start, yet 300 ms must be counted, which is less than 400. The next 101
    // make it 401 and the figure shows.
    clock_->Set(0xFFFFFF00u);
    StampSystemTime();
    hero->SetWeaponStance(0);
    ASSERT_FALSE(hero->figure->IsVisible());
    Step(*hero, 300);
    EXPECT_FALSE(hero->figure->IsVisible());
    Step(*hero, 101);
    EXPECT_TRUE(hero->figure->IsVisible());
    // The no-state timer too: held after 300001 ms across the wrap.
    clock_->Set(0xFFFF0000u);
    StampSystemTime();
    // The clock has just been set by hand, so a timer started earlier would measure a meaningless
    // span. With the flag cleared, the next step starts it anew.
    hero->idleTimerRunning = 0;
    Step(*hero, 1);
    Vector3 before;
    Vector3 after;
    hero->GetPosition(before);
    Step(*hero, 100);
    hero->GetPosition(after);
    // The idle animation moves the figure while it is not held. Without this check, the equal
    // positions at the end would prove nothing.
    ASSERT_NE(before.x, after.x);
    Step(*hero, 300000);
    // Confirms that the clock did wrap: 65536 ms were left before zero, and 300101 have been
    // stepped since it was set.
    ASSERT_LT(GetSystemTime(), 0xFFFF0000u);
    hero->GetPosition(before);
    Step(*hero, 100);
    hero->GetPosition(after);
    EXPECT_EQ(before.x, after.x);
}

TEST_F(AnimatingThingTest, ACharacterNotInTheTableIsRefused) {
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab"});
    TestThing thing;
    // The files of model 22 are there, but 400 has no entry in the character table. The refusal
    // must leave the thing without a figure, not half spawned.
    EXPECT_FALSE(thing.Spawn("thing", THING_TYPE_PLAYER_CHARACTER, 400, &world_, Vector3(0, 0, 0)));
    EXPECT_FALSE(thing.figure);
}

TEST_F(AnimatingThingTest, ACreatureNamesItsStateSoundsAfterItsAnimations) {
    figuretest::WriteFigure("orc/orc.nat", figuretest::MeshFigure());
    figuretest::WriteBank("orc/orc.cnb", {"orcidle.nab", "orcwalk.nab", "orcat1.nab"});
    WriteSounds({"orc/orcidle.wav", "orc/orcat1.wav", "orc/orcat2.wav", "orc/orcat3.wav", "orc/orcat12.wav",
                 "orc/orcat22.wav"});
    TestThing* orc = Spawn(THING_TYPE_MONSTER, ORC);
    EXPECT_EQ(orc->threeDeaths, 1);
    EXPECT_EQ(orc->hasStances, 0);
    // The arguments are the state, a variant number or -1 for none, and how many sounds to look
    // for. The name comes from the state's animation: orcidle for idle, orcat for an attack.
    orc->SpawnMonsterModel(STATE_IDLE, -1, 1);
    EXPECT_EQ(StateSound(*orc, STATE_IDLE, 0), "orc/orcidle.wav");
    orc->SpawnMonsterModel(STATE_ATTACK, -1, 3);
    // Without a variant the sounds are numbered from 1, while their places in actionSounds count
    // from 0.
    EXPECT_EQ(StateSound(*orc, STATE_ATTACK, 0), "orc/orcat1.wav");
    EXPECT_EQ(StateSound(*orc, STATE_ATTACK, 1), "orc/orcat2.wav");
    EXPECT_EQ(StateSound(*orc, STATE_ATTACK, 2), "orc/orcat3.wav");
    orc->SpawnMonsterModel(STATE_ATTACK, 2, 2);
    // The variant is added after the running number, so variant 2 with two sounds gives orcat12
    // and orcat22. They replace the first two attack sounds loaded above.
    EXPECT_EQ(StateSound(*orc, STATE_ATTACK, 0), "orc/orcat12.wav");
    EXPECT_EQ(StateSound(*orc, STATE_ATTACK, 1), "orc/orcat22.wav");
    // Running has no creature animation name: no sound.
    orc->SpawnMonsterModel(STATE_RUN, -1, 1);
    EXPECT_EQ(orc->actionSounds[STATE_RUN][0], -1);
}

TEST_F(AnimatingThingTest, ADoorLoadsItsOpenCloseAndMaterialSoundsOnce) {
    figuretest::WriteFigure("objects/Door1.nat", figuretest::SegmentFigure());
    figuretest::WriteBank("objects/Door1.cnb", {"Door1_open.nab"});
    WriteSounds({"Door1_open.wav", "Door1_close.wav", "stone_move.wav", "stone_break3.wav"});
    TestThing* door = Spawn(THING_TYPE_INTERACTIVE_ITEM, DOOR);
    // Spawning an item does not load its sounds yet; that is put off to a later call or to the
    // item's own timer.
    EXPECT_EQ(door->itemSoundsLoaded, 0);
    EXPECT_TRUE(door->SpawnInteractiveItemModel());
    EXPECT_EQ(StateSound(*door, STATE_ITEM_OPEN, 0), "Door1_open.wav");
    EXPECT_EQ(StateSound(*door, STATE_ITEM_CLOSE, 0), "Door1_close.wav");
    EXPECT_EQ(StateSound(*door, STATE_ITEM_MOVE, 0), "stone_move.wav");
    EXPECT_EQ(StateSound(*door, STATE_ITEM_BREAK, 0), "stone_break3.wav");
    // The count in the package is taken after the first call, so the second, which also reports
    // success, must be seen to add nothing.
    const int32_t loaded = door->soundPackage->GetCount();
    EXPECT_TRUE(door->SpawnInteractiveItemModel());
    EXPECT_EQ(door->soundPackage->GetCount(), loaded);
}

TEST_F(AnimatingThingTest, AnItemLoadsItsSoundsWhenTheirTimeComes) {
    figuretest::WriteFigure("objects/Door1.nat", figuretest::SegmentFigure());
    figuretest::WriteBank("objects/Door1.cnb", {"Door1_open.nab"});
    TestThing* door = Spawn(THING_TYPE_INTERACTIVE_ITEM, DOOR);
    // The wait differs from one item to the next, so the test reads it and checks the range of 5
    // to 64 seconds instead of expecting a fixed time.
    const int32_t wait = door->nextItemSoundTry - static_cast<int32_t>(GetSystemTime());
    EXPECT_GE(wait, 5000);
    EXPECT_LE(wait, 64000);
    // One millisecond short of the time nothing is loaded; reaching the time exactly is enough.
    Step(*door, static_cast<uint32_t>(wait - 1));
    EXPECT_EQ(door->itemSoundsLoaded, 0);
    Step(*door, 1);
    // No sound files were written for this test, so the flag says that loading was tried, not that
    // anything was found.
    EXPECT_EQ(door->itemSoundsLoaded, 1);
}

TEST_F(AnimatingThingTest, AClosingDoorPlaysItsOpeningBackwards) {
    figuretest::WriteFigure("objects/Door1.nat", figuretest::SegmentFigure());
    figuretest::WriteBank("objects/Door1.cnb", {"Door1_open.nab"});
    TestThing* door = Spawn(THING_TYPE_INTERACTIVE_ITEM, DOOR);
    door->SetState(STATE_ITEM_CLOSE, true);
    Step(*door, 16);
    // The bank holds an opening animation and no closing one. Closing uses the animation of the
    // open state, run backwards and once.
    EXPECT_EQ(door->figure->GetAnimationId(), DefaultActionTable[STATE_ITEM_OPEN].animation);
    EXPECT_TRUE(door->figure->IsReverse());
    EXPECT_FALSE(door->figure->IsLooping());
    door->SetState(STATE_ITEM_OPEN, true);
    Step(*door, 16);
    // The reverse flag must not stick: opening after closing uses the same animation, so it would
    // otherwise run backwards too.
    EXPECT_FALSE(door->figure->IsReverse());
}

TEST_F(AnimatingThingTest, AnAttackEndsWhereItBegan) {
    figuretest::WriteFigure("orc/orc.nat", figuretest::MeshFigure());
    // The clip moves the figure by 10 units over 500 ms, so an attack would leave the creature in
    // another place if nothing put it back.
    figuretest::WriteBank("orc/orc.cnb", {"orcidle.nab", "orcat1.nab"}, figuretest::MovingClip(500, 10, 0));
    TestThing* orc = Spawn(THING_TYPE_MONSTER, ORC, Vector3(100, 200, 0));
    Vector3 start;
    orc->GetPosition(start);
    orc->SetState(STATE_ATTACK, true);
    Step(*orc, 100);
    EXPECT_EQ(orc->figure->GetAnimationId(), 7);
    // The position is remembered when the attack begins; the flag shows that there is something to
    // go back to.
    EXPECT_EQ(orc->positionSaved, 1);
    // The attack has to end by itself when its clip is over. Ten steps of 100 ms are twice the
    // clip's length and keep the loop finite.
    for (int frame = 0; frame < 10 && orc->IsInState(STATE_ATTACK); ++frame) Step(*orc, 100);
    EXPECT_FALSE(orc->IsInState(STATE_ATTACK));
    Step(*orc, 100);
    Vector3 end;
    orc->GetPosition(end);
    EXPECT_NEAR(end.x, start.x, 1e-3f);
    EXPECT_NEAR(end.y, start.y, 1e-3f);
    // The log line is counted as well as the position, so that a thing put back again on every
    // update would be noticed.
    int restored = 0;
    for (const std::string& line : log_.Lines()) {
        if (line.find("AnimatingUpdate -- id ") == 0 && line.find("restoring saved position") != std::string::npos) {
            ++restored;
        }
    }
    EXPECT_EQ(restored, 1);
    // The creature falls back to its idle state and animation.
    EXPECT_EQ(orc->states[STATE_IDLE], 1);
    // The attack is followed by idle without anyone setting it. The line above reads the states
    // array because IsInState(STATE_IDLE) answers for busy states.
    EXPECT_EQ(orc->figure->GetAnimationId(), 0);
}

TEST_F(AnimatingThingTest, AThingLongInNoStateIsHeldWhereItStands) {
    figuretest::WriteFigure("orc/orc.nat", figuretest::MeshFigure());
    // The idle animation walks the figure 100 units a second.
    figuretest::WriteBank("orc/orc.cnb", {"orcidle.nab", "orcwalk.nab"}, figuretest::MovingClip(1000, 100, 0));
    TestThing* orc = Spawn(THING_TYPE_MONSTER, ORC);
    Vector3 before;
    Vector3 after;
    orc->GetPosition(before);
    Step(*orc, 100);
    orc->GetPosition(after);
    EXPECT_NE(before.x, after.x);
    // The clock moves without an update, so the wait passes without the idle animation carrying
    // the figure along. The next step of 1 ms is the one that finds the time over.
    clock_->Advance(300000);
    Step(*orc, 1);
    orc->GetPosition(before);
    Step(*orc, 100);
    orc->GetPosition(after);
    // The same 100 ms that moved the figure at the start now leave it where it is, and so do the
    // next.
    EXPECT_EQ(before.x, after.x);
    Step(*orc, 100);
    orc->GetPosition(before);
    EXPECT_EQ(before.x, after.x);
    // A state ends the hold.
    orc->SetState(STATE_WALK, true);
    Step(*orc, 100);
    orc->GetPosition(after);
    EXPECT_NE(before.x, after.x);
}

TEST_F(AnimatingThingTest, ASilentStepStartsTheWalkWithoutItsSound) {
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab", "6mmwalk.nab"});
    WriteSounds({"6mwalk.wav", "6mrun.wav"});
    TestThing* hero = Spawn(THING_TYPE_PLAYER_CHARACTER, CHARACTER);
    hero->SetState(STATE_WALK, true);
    // One huge step without moving the clock. The walk animation is started as usual, but its
    // sound is left out.
    hero->Update(100000.0f);
    EXPECT_EQ(hero->figure->GetAnimationId(), WeaponStanceTable[0][STANCE_WALK]);
    EXPECT_FALSE(Playing(*hero, STATE_WALK));

    // A second character is used because the first has already started its walk, and the sound
    // belongs to the start.
    TestThing* other = Spawn(THING_TYPE_PLAYER_CHARACTER, CHARACTER);
    other->SetState(STATE_WALK, true);
    Step(*other, 16);
    EXPECT_TRUE(Playing(*other, STATE_WALK));
    other->muted = 1;
    // The walk has to end and begin again for a start to happen while the thing is muted; setting
    // the flag during a walk would not test that.
    other->SetState(STATE_WALK, false);
    Step(*other, 16);
    other->SetState(STATE_WALK, true);
    Step(*other, 16);
    // Lets the package bring its sounds up to date before the test asks whether one is playing.
    other->soundPackage->Update();
    EXPECT_FALSE(Playing(*other, STATE_WALK));
}

TEST_F(AnimatingThingTest, EndingTheWalkStopsTheRunSoundToo) {
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab", "6mmwalk.nab"});
    WriteSounds({"6mwalk.wav", "6mrun.wav"});
    TestThing* hero = Spawn(THING_TYPE_PLAYER_CHARACTER, CHARACTER);
    hero->SetState(STATE_WALK, true);
    Step(*hero, 16);
    // The run sound is started by hand, without the thing ever running, so both sounds are on when
    // the walk ends. Stopping just the sound of the state that ended would leave this one playing.
    hero->soundPackage->Play(hero->actionSounds[STATE_RUN][0]);
    hero->soundPackage->Update();
    ASSERT_TRUE(Playing(*hero, STATE_WALK));
    ASSERT_TRUE(Playing(*hero, STATE_RUN));
    hero->SetState(STATE_WALK, false);
    Step(*hero, 16);
    hero->soundPackage->Update();
    EXPECT_FALSE(Playing(*hero, STATE_WALK));
    EXPECT_FALSE(Playing(*hero, STATE_RUN));
    EXPECT_EQ(hero->figure->GetAnimationId(), WeaponStanceTable[0][STANCE_IDLE]);
}

TEST_F(AnimatingThingTest, APortalsSoundsPlayEvenInASilentStepAndIdleOnesStayPut) {
    figuretest::WriteFigure("objects/portal.nat", figuretest::SegmentFigure());
    figuretest::WriteBank("objects/portal.cnb", {"portal_break.nab", "portal_open.nab", "portal_close.nab"});
    WriteSounds({"portal.wav", "portal_close.wav", "wood_move.wav", "wood_break3.wav"});
    things_.push_back(std::make_unique<TestThing>());
    TestThing* portal = things_.back().get();
    // The state is set before spawning, so the fixture's Spawn helper, which makes and spawns in
    // one go, cannot be used here.
    portal->SetState(STATE_ITEM_ACTIVE, true);
    ASSERT_TRUE(portal->Spawn("thing", THING_TYPE_INTERACTIVE_ITEM, PORTAL, &world_, Vector3(50, 60, 0)));
    EXPECT_EQ(StateSound(*portal, STATE_IDLE, 0), "portal.wav");
    EXPECT_EQ(StateSound(*portal, STATE_ITEM_ACTIVE, 0), "portal.wav");
    EXPECT_EQ(StateSound(*portal, STATE_ITEM_BREAK, 0), "wood_break3.wav");
    // Both sounds stand somewhere else than the ground point under the
    // thing (the origin while the world has no camera).
    const int16_t idleSlot = portal->actionSounds[STATE_IDLE][0];
    // Both states use portal.wav but hold it in slots of their own, which lets one copy be moved
    // while the other stays.
    const int16_t activeSlot = portal->actionSounds[STATE_ITEM_ACTIVE][0];
    // 7, 8, 9 is a position that no update would produce here, so it is easy to see which sounds
    // were moved.
    portal->soundPackage->SetSoundPosition(idleSlot, 7, 8, 9);
    portal->soundPackage->SetSoundPosition(activeSlot, 7, 8, 9);
    portal->Update(100000.0f);
    // The same step length kept the walk silent in the test above; a portal's sounds are exempt
    // from that.
    EXPECT_TRUE(Playing(*portal, STATE_ITEM_ACTIVE));
    // The sounds of the states follow the thing; the idle ones stay.
    EXPECT_EQ(portal->soundPackage->GetSound(idleSlot)->GetPosition(), (std::array<float, 3>{7, 8, 9}));
    EXPECT_EQ(portal->soundPackage->GetSound(activeSlot)->GetPosition(), (std::array<float, 3>{0, 0, 0}));
    // A step of no time leaves every sound where it is.
    portal->soundPackage->SetSoundPosition(activeSlot, 7, 8, 9);
    // Even the active sound, which the step before moved to the origin, now keeps the position set
    // by hand.
    portal->Update(0.0f);
    EXPECT_EQ(portal->soundPackage->GetSound(activeSlot)->GetPosition(), (std::array<float, 3>{7, 8, 9}));
}

TEST_F(AnimatingThingTest, ReleaseFreesTheFigureAndThePackage) {
    figuretest::WriteFigure("orc/orc.nat", figuretest::MeshFigure());
    figuretest::WriteBank("orc/orc.cnb", {"orcidle.nab"});
    const int packages = sounds_.GetPackageCount();
    TestThing* orc = Spawn(THING_TYPE_MONSTER, ORC);
    // The thing brings its own package into the sound system, so the system's count shows whether
    // Release gives it back or merely drops the pointer.
    EXPECT_EQ(sounds_.GetPackageCount(), packages + 1);
    orc->Release();
    EXPECT_FALSE(orc->figure);
    EXPECT_EQ(orc->soundPackage, nullptr);
    EXPECT_EQ(sounds_.GetPackageCount(), packages);
    // Releasing again, with figure and package already gone, must do nothing.
    orc->Release();
}

}  // namespace

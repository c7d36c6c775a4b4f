/*
 * An actor's spell casts are followed here from their start through casting, ready and launched to
 * released, when a spell message goes to the game master. The fixture owns a rules world and one
 * arcane caster. Casts begun with StartSpellCast sit in the caster's slots, where UpdateCasts
 * moves them on and frees the finished ones, while some tests hold a cast of their own and step it
 * by hand. Results are read from the cast's state, the recorded messages, the log and the audio
 * device. A reference into a slot is good only until an update frees that slot.
 */
#include "rules/sSpellCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CEquipment.h"
#include "rules/SpellTables.h"
#include "tests/rules/RulesTestWorld.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "engine/scene/CScene.h"
#include "things/CMissile.h"
#include "things/cActorList.h"
#include "world/CLevel.h"
#include "world/VectorHelpers.h"

namespace {

using rulestest::RulesWorld;
using rulestest::TestActor;
using testsupport::TranscriptLine;

// Spells of the arcane table by what a test needs of them.
int32_t FindArcaneSpell(bool (*fits)(const sSpellRecord&)) {
    // The scan goes upward from 0, so the lowest fitting number wins and repeated calls give the
    // same spell.
    for (int32_t n = 0; n < GetSpellCount(CASTER_KIND_ARCANE); ++n) {
        if (fits(*GetSpellRecord(CASTER_KIND_ARCANE, n))) return n;
    }
    return -1;
}

// With a casting time of 0 the first update already finishes the casting step, so tests need not
// wait out any rounds.
int32_t QuickSpell() {
    return FindArcaneSpell([](const sSpellRecord& r) { return r.castingTime == 0; });
}

// The spell messages the game master was sent.
std::vector<TranscriptLine> SpellsSent(RulesWorld& rules) {
    std::vector<TranscriptLine> spells;
    for (const TranscriptLine& line : rules.transcript.Take()) {
        // Both conditions are needed: other messages reach the game master too, and only spell
        // messages addressed to it count as a released cast.
        if (line.code == GAMEMESSAGE_SPELL && line.recipientType == ADDRESS_GAME_MASTER) spells.push_back(line);
    }
    return spells;
}

class sSpellCastTest : public ::testing::Test {
protected:
    // caster_ is a reference into rules_, so rules_ has to be declared first to exist when Add
    // runs.
    sSpellCastTest() : caster_(rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0))) {
        caster_.classLevels[CASTER_KIND_ARCANE] = 5;
        caster_.figureTypeId = 20;
    }

    // Runs frames until the caster holds no cast, at most a number of them.
    void RunCasts(int frames = 10) {
        // The full count is run even if the slot empties early. The default is 10 steps of 16, or
        // 160 in all, against 10000 for one round of casting time.
        for (int n = 0; n < frames; ++n) caster_.UpdateCasts(16.0f, false);
    }

    RulesWorld rules_;
    TestActor& caster_;
};

TEST(SpellCastSounds, NamesAndCounts) {
    // The file number is the argument plus one in two digits, and the rows fit a cycle of 20: 15
    // gives 16, 8 gives 09, and 29 leaves 9 after taking off 20, which gives 10.
    EXPECT_EQ(CastingSoundName(15), "cast16.wav");
    EXPECT_EQ(CastingSoundName(8), "cast09.wav");
    EXPECT_EQ(CastingSoundName(29), "cast10.wav");
    EXPECT_EQ(CastingSoundName(19), "cast20.wav");
    // The rows fit half the level rounded down plus one, held at 4: level 5 gives 2 + 1 = 3, level
    // 6 gives 4, and level 9 would give 5 but stays at 4.
    const struct {
        int32_t level;
        int32_t sounds;
    } counts[] = {{0, 1}, {1, 1}, {2, 2}, {5, 3}, {6, 4}, {9, 4}};
    for (const auto& c : counts) EXPECT_EQ(SpellSoundCount(c.level), c.sounds) << c.level;
    EXPECT_EQ(SpellSoundName(1, 6), "spell13.wav");
    EXPECT_EQ(SpellSoundName(3, 6), "spell33.wav");
}

TEST_F(sSpellCastTest, TheCastingSoundPlaysOnTheEffectsChannelCentred) {
    testsupport::TempDir dir(true);
    platform::audio::RecordingAudioDevice device;
    // The device is a local whose address is handed over, so it must be taken out again before the
    // test returns.
    platform::audio::SetAudioDevice(&device);
    cSoundSystem sounds;
    sounds.Init("Data\\Sound\\Redist");
    testsupport::RecordingServices services;
    services.soundSystem = &sounds;
    const int32_t spell = QuickSpell();
    ASSERT_NE(spell, -1);
    // The wave file has to be on disk before the cast starts. Its name comes from the same
    // function the cast's sound is checked against, so the test holds for whichever spell
    // QuickSpell finds.
    ASSERT_TRUE(forge::WriteFile(dir.File("Data/Sound/" + CastingSoundName(spell)),
                                 forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 2205, 440.0f, 1))));
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1, Vector3(100, 0, 0),
                                       -1, 0));
    const cSoundPackage* package = caster_.spellCasts[0]->sounds;
    ASSERT_NE(package, nullptr);
    const cSoundObject* casting = package->GetSound(0);
    ASSERT_NE(casting, nullptr);
    EXPECT_EQ(casting->GetName(), CastingSoundName(spell));
    EXPECT_EQ(casting->channel, 1);
    sounds.UpdateAll();
    int32_t handle = -1;
    for (const std::string& call : device.Calls()) {
        // The prefix is 18 characters long, so substr(18) leaves just the number. If several
        // samples were allocated, the last handle is kept.
        if (call.rfind("AllocateSample -> ", 0) == 0) handle = std::stoi(call.substr(18));
    }
    ASSERT_NE(handle, -1);
    EXPECT_EQ(device.PanOf(handle), 64);
    // The cast holds a sound package, so it is ended and destroyed while the sound system is still
    // running.
    caster_.spellCasts[0]->End();
    caster_.spellCasts[0].reset();
    sounds.Shutdown();
    platform::audio::SetAudioDevice(nullptr);
}

TEST_F(sSpellCastTest, ACastAtAPointRunsToTheGameMasterAtThatPoint) {
    const int32_t spell = QuickSpell();
    ASSERT_NE(spell, -1);
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1,
                                       Vector3(120.7f, -33.2f, 200.0f), -1, 0));
    sSpellCast& cast = *caster_.spellCasts[0];
    EXPECT_EQ(cast.casterLevel, 5) << "the arcane class level";
    // The point is held 50 above where it was aimed: 200 becomes 250. The message below carries
    // 200 again.
    EXPECT_FLOAT_EQ(cast.targetPoint.z, 250.0f);
    RunCasts();
    EXPECT_EQ(caster_.spellCasts[0], nullptr) << "freed once its effects finished";
    const std::vector<TranscriptLine> spells = SpellsSent(rules_);
    ASSERT_EQ(spells.size(), 1u);
    const TranscriptLine& m = spells[0];
    EXPECT_EQ(m.senderId, static_cast<int32_t>(caster_.id));
    EXPECT_EQ(m.params[0], CASTER_KIND_ARCANE);
    EXPECT_EQ(m.params[1], spell);
    EXPECT_EQ(m.params[2], 1);
    // Coordinates lose their fraction toward zero: 120.7 becomes 120 and -33.2 becomes -33, where
    // rounding down would give -34.
    EXPECT_EQ(m.params[3], 120);
    EXPECT_EQ(m.params[4], -33);
    EXPECT_EQ(m.params[5], 200) << "the aimed point, lowered back";
    EXPECT_EQ(m.params[6], 0);
    EXPECT_TRUE(m.network);
    EXPECT_FLOAT_EQ(caster_.facing, HeadingDegrees(Vector3(), Vector3(120.7f, -33.2f, 250.0f)))
        << "turned toward the point";
}

TEST_F(sSpellCastTest, ASelfTargetIsReleasedAtLaunchWithoutTurningTheCaster) {
    const int32_t spell = QuickSpell();
    // A heading that is neither zero nor the direction of a target, so that any turn would show.
    caster_.facing = 33.0f;
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, sSpellCast::TARGET_CASTER,
                                       -1, Vector3(), -1, 0));
    sSpellCast& cast = *caster_.spellCasts[0];
    // The cast is stepped directly because UpdateCasts would free it once finished, and its state
    // is still read below.
    cast.UpdateCasting(16.0f);
    EXPECT_EQ(cast.state, sSpellCast::STATE_RELEASED) << "launched and released in one step";
    EXPECT_EQ(cast.missile, nullptr);
    EXPECT_FLOAT_EQ(caster_.facing, 33.0f);
    const std::vector<TranscriptLine> spells = SpellsSent(rules_);
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0].params[2], sSpellCast::TARGET_CASTER);
    EXPECT_EQ(spells[0].params[3], -1) << "the target id as given";
}

TEST_F(sSpellCastTest, AnItemCastsAtOnceAtItsLevel) {
    TestActor& item = rules_.Add(THING_TYPE_INTERACTIVE_ITEM, Vector3(10, 0, 0));
    TestActor& victim = rules_.Add(THING_TYPE_MONSTER, Vector3(200, 0, 0));
    const int32_t spell = QuickSpell();
    // The last argument is the item's level. Given 7, the cast uses 7; the tests that pass 0 for
    // the caster get its class level of 5 instead.
    ASSERT_TRUE(item.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, sSpellCast::TARGET_THING,
                                    static_cast<int32_t>(victim.id), Vector3(), -1, 7));
    sSpellCast& cast = *item.spellCasts[0];
    // At least launched, not exactly: a cast without a projectile can go on to its release in the
    // same step.
    EXPECT_GE(cast.state, sSpellCast::STATE_LAUNCHED) << "no casting step";
    EXPECT_EQ(cast.casterLevel, 7);
    EXPECT_FALSE(item.IsInState(STATE_IDLE)) << "no casting animation";
    EXPECT_FLOAT_EQ(cast.targetPoint.x, 200.0f);
    item.UpdateCasts(16.0f, false);
    const std::vector<TranscriptLine> spells = SpellsSent(rules_);
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0].params[3], static_cast<int32_t>(victim.id));
    EXPECT_EQ(spells[0].params[6], 7) << "the item's level goes with the spell";
}

TEST_F(sSpellCastTest, TheCastingTimeHoldsTheCastInCombatUntilTheTurnStarts) {
    const int32_t spell = QuickSpell();
    constexpr int32_t rounds = 2;
    sSpellCast cast;
    ASSERT_TRUE(cast.Begin(&caster_, static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1, Vector3(50, 0, 0), -1,
                           0));
    // Set after Begin to replace the spell's own casting time of 0. A round is 10000, so two
    // rounds take 20000: the first tick of 19999 leaves the cast one short and the next tick of 1
    // completes it.
    cast.castingTime = rounds;
    cast.Tick(rounds * 10000.0f - 1.0f);
    EXPECT_EQ(cast.state, sSpellCast::STATE_CASTING);
    // Combat must be on before the tick that completes the casting time, since that tick decides
    // between waiting and launching. The game master and the game state each keep their own mark,
    // so both are set here and both are cleared below.
    rules_.master.combat.active = 1;
    rules_.game.state.combatState = COMBAT_STATE_COMBAT;
    cast.Tick(1.0f);
    EXPECT_EQ(cast.state, sSpellCast::STATE_READY) << "in combat the cast waits for the turn";

    rules_.master.combat.active = 0;
    rules_.game.state.combatState = COMBAT_STATE_NONE;
    sSpellCast outside;
    ASSERT_TRUE(outside.Begin(&caster_, static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1, Vector3(50, 0, 0),
                              -1, 0));
    outside.castingTime = rounds;
    outside.Tick(rounds * 10000.0f);
    EXPECT_GE(outside.state, sSpellCast::STATE_LAUNCHED) << "outside combat it goes at once";
}

TEST_F(sSpellCastTest, TheTurnLaunchesTheReadyCast) {
    const int32_t spell = QuickSpell();
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1, Vector3(50, 0, 0),
                                       -1, 0));
    // The state is set by hand, so the launch can come only from the status message. Posting it
    // does nothing yet; ProcessMessages makes the caster act on it.
    caster_.spellCasts[0]->state = sSpellCast::STATE_READY;
    rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(caster_.id),
                           GAMEMESSAGE_ACTOR_STATUS, {1});
    caster_.ProcessMessages();
    EXPECT_GE(caster_.spellCasts[0]->state, sSpellCast::STATE_LAUNCHED);
    EXPECT_EQ(caster_.turnActive, 1);
}

TEST_F(sSpellCastTest, TenCastsAtOnceAndNoMore) {
    const int32_t spell = QuickSpell();
    // No update runs between the starts, so no slot is freed and the next start finds them all
    // taken.
    for (int n = 0; n < CBrelActor::SPELL_CAST_SLOTS; ++n) {
        ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1,
                                           Vector3(50, 0, 0), -1, 0));
    }
    EXPECT_FALSE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1, Vector3(50, 0, 0),
                                        -1, 0));
    EXPECT_TRUE(rules_.log.Contains("WARNING: could not find available slot for spellcasting."));
}

TEST_F(sSpellCastTest, SpellsOutsideTheTablesDoNotStart) {
    sSpellCast cast;
    // Spell numbers start at 0, so the count itself is the first number past the table.
    EXPECT_FALSE(cast.Begin(&caster_, static_cast<uint16_t>(GetSpellCount(CASTER_KIND_ARCANE)), CASTER_KIND_ARCANE,
                            1, -1, Vector3(), -1, 0));
    EXPECT_TRUE(rules_.log.Contains("WARNING: sSpellCast::Begin"));
    EXPECT_FALSE(cast.Begin(nullptr, 0, CASTER_KIND_ARCANE, 1, -1, Vector3(), -1, 0));
}

TEST_F(sSpellCastTest, ATargetThatLeftEndsTheCastAtLaunch) {
    TestActor& victim = rules_.Add(THING_TYPE_MONSTER, Vector3(200, 0, 0));
    const int32_t spell = QuickSpell();
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, sSpellCast::TARGET_THING,
                                       static_cast<int32_t>(victim.id), Vector3(), -1, 0));
    // The victim goes after the start and before the first update, so its id was good when the
    // cast began but finds nothing at launch. The slot is then freed without a message being sent.
    rules_.Things().Remove(victim.id, true);
    caster_.UpdateCasts(16.0f, false);
    EXPECT_EQ(caster_.spellCasts[0], nullptr);
    EXPECT_TRUE(SpellsSent(rules_).empty());
}

TEST_F(sSpellCastTest, HandHeldItemsHideWhileCastingAndShowAgainAtTheEnd) {
    testsupport::ItemTableScope tables({}, {sItemRecord{}});
    CEquipment sword;
    ASSERT_TRUE(caster_.AddToInventoryPages(&sword));
    caster_.inventory->equipped = 1;
    caster_.inventory->slotMask = 0x40;
    const int32_t spell = QuickSpell();
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, 1, -1, Vector3(50, 0, 0),
                                       -1, 0));
    EXPECT_EQ(sword.visible, 0);
    caster_.spellCasts[0]->End();
    EXPECT_EQ(sword.visible, 1);
    // A tick of zero time is enough, because freeing depends on the cast having ended and not on
    // time passing.
    caster_.TickEffects(0.0f, false);
    EXPECT_EQ(caster_.spellCasts[0], nullptr) << "an ended cast is freed by the next tick";
    // The inventory was given the address of the local sword, while the caster lives on in the
    // fixture, so it is dropped before the sword goes out of scope.
    caster_.inventory.reset();
}

TEST_F(sSpellCastTest, AProjectileFliesToTheTargetAndTheImpactTakesItOut) {
    TestActor& victim = rules_.Add(THING_TYPE_MONSTER, Vector3(300, 400, 0));
    const int32_t spell = QuickSpell();
    // A copy is changed so that the shared spell table stays as it is. It is declared before the
    // cast, which keeps a pointer to it, and so outlives it.
    sSpellRecord withMissile = *GetSpellRecord(CASTER_KIND_ARCANE, spell);
    withMissile.missileRow = 0;
    sSpellCast cast;
    ASSERT_TRUE(cast.Begin(&caster_, static_cast<uint16_t>(spell), CASTER_KIND_ARCANE, sSpellCast::TARGET_THING,
                           static_cast<int32_t>(victim.id), Vector3(), -1, 0));
    cast.spellRecord = &withMissile;
    cast.state = sSpellCast::STATE_READY;
    cast.Launch();
    ASSERT_NE(cast.missile, nullptr);
    EXPECT_EQ(cast.missile->spellCast, &cast);
    EXPECT_FLOAT_EQ(cast.missile->speed, 0.4f);
    // The offsets 300 and 400 make a distance of 500, and 500 / 0.4 is 1250. The raised height
    // cancels out at both ends: a difference of 50 would give about 502.5 and a lifetime of 1256,
    // outside the tolerance.
    EXPECT_NEAR(cast.missile->lifetime, 500.0f / 0.4f, 0.5f) << "from the caster's position 50 up";
    EXPECT_EQ(cast.state, sSpellCast::STATE_LAUNCHED);
    // The id is copied now because Release takes the projectile out of the world, after which it
    // can only be looked up by id.
    const ThingId missileId = cast.missile->id;
    cast.UpdateCasting(16.0f);
    EXPECT_EQ(cast.state, sSpellCast::STATE_LAUNCHED) << "waits for the projectile";
    cast.Release();
    EXPECT_EQ(rules_.Things().FindById(missileId), nullptr);
    EXPECT_EQ(SpellsSent(rules_).size(), 1u);
}

TEST_F(sSpellCastTest, TheEndOfACastReturnsTheWorldsLightingToNormal) {
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(QuickSpell()), CASTER_KIND_ARCANE, 1, -1,
                                       Vector3(50, 0, 0), -1, 0));
    // Set after the start, so that the change can come only from End. End begins the return and
    // does not restore the normal mode at once.
    rules_.world.lightingMode = CWorld::LIGHTING_OVERRIDE;
    caster_.spellCasts[0]->End();
    EXPECT_EQ(rules_.world.lightingMode, CWorld::LIGHTING_RETURNING);
}

TEST_F(sSpellCastTest, ALevelChangeTakesTheProjectilesLightWithItsScene) {
    CLevel& level = rules_.world.GetLevel();
    ASSERT_TRUE(level.Init(&rules_.world));
    caster_.inParty = 1;
    TestActor& victim = rules_.Add(THING_TYPE_MONSTER, Vector3(300, 400, 0));
    sSpellRecord withMissile = *GetSpellRecord(CASTER_KIND_ARCANE, QuickSpell());
    withMissile.missileRow = 2;
    ASSERT_TRUE(caster_.StartSpellCast(static_cast<uint16_t>(QuickSpell()), CASTER_KIND_ARCANE,
                                       sSpellCast::TARGET_THING, static_cast<int32_t>(victim.id), Vector3(), -1, 0));
    sSpellCast& cast = *caster_.spellCasts[0];
    cast.spellRecord = &withMissile;
    cast.state = sSpellCast::STATE_READY;
    cast.Launch();
    ASSERT_NE(cast.missileLight, nullptr);
    EXPECT_EQ(rules_.world.GetScene()->GetLightCount(), 1);
    // Purging the things must clear the cast's light pointer while the scene still exists. After
    // the unload, End then finds no light left to take out of a scene that is gone.
    rules_.Things().Purge();
    EXPECT_EQ(cast.missileLight, nullptr);
    level.Unload();
    cast.End();
}

}  // namespace

/*
 * Follows spells through the game master, from the cast request to the effect message that reaches
 * the target, and covers target selection and requests made with no action left. Tests either send
 * a message as the actor or call a step of the master directly, then drain the addresses it posts
 * to. Scripted dice fix each roll. Spell messages land in spells_ as a side effect of Texts, so a
 * test has to drain the target's address before it looks there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CEquipment.h"
#include "rules/SpellTables.h"
#include "tests/support/ItemTableScope.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/ScriptedDice.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"

namespace {

using testsupport::ScriptedDice;

// Spells of the built-in tables the cases use: power 2 (a reflex-halving
// cone, effect 111), arcane spell 10 (effect 3, no save), arcane spell 50
// (effect 109 with a spread of one target per level) and arcane spell 57
// (a spread of two hit dice per level).
constexpr int32_t POWER = 8;
// Looked up under the kind POWER, while the three below belong to CASTER_KIND_ARCANE. A spell
// number means nothing without its kind.
constexpr int32_t CONE_POWER = 2;
constexpr int32_t PLAIN_SPELL = 10;
constexpr int32_t CHAIN_SPELL = 50;
constexpr int32_t HIT_DICE_SPELL = 57;

// An actor whose saving throw, spell resistance and type mask a case sets.
class SpellTarget : public testsupport::TestRulesActor {
public:
    // The arguments are ignored, so the same bonus answers whatever throw is asked for.
    int32_t GetSavingThrow(int32_t, uint32_t, uint32_t) const override { return save; }
    int32_t GetSpellResistance() const override { return resistance; }
    uint64_t GetTypeMask() const override { return typeMask; }
    // Puts the item into the inventory pages, so that the potion case has an item its drinker
    // really carries.
    bool AddToInventory(CEquipment* item) override { return AddToInventoryPages(item); }

    int32_t save = 0;
    int32_t resistance = 0;
    uint64_t typeMask = 0;
};

// Adds actors, builds cast messages, stages fights by writing the combat fields directly, and
// sorts what the master posts.
class GameMasterSpellsTest : public gmtest::GameMasterFixture {
protected:
    // The actor starts unhurt, with both hit point fields equal. The world's list owns it and the
    // returned pointer is only borrowed.
    SpellTarget* Add(int32_t type, const Vector3& at, int32_t hitPoints = 20) {
        auto actor = std::make_unique<SpellTarget>();
        actor->thingType = type;
        actor->world = &world_;
        actor->SetPosition(at);
        actor->maxHitPoints = hitPoints;
        actor->hitPoints = hitPoints;
        SpellTarget* added = actor.get();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(world_.GetActorList().Add(std::move(actor)));
        return added;
    }
    // Builds the message without posting it, for direct calls to ApplySpellToTarget. The words
    // have the same order as those given to Send: kind, spell, 4, target.
    static sGameMessage Spell(int32_t kind, int32_t spell, int32_t casterId, int32_t targetId) {
        sGameMessage message{};
        message.senderType = ADDRESS_THING;
        message.senderId = casterId;
        message.code = GAMEMESSAGE_SPELL;
        message.p1 = kind;
        message.p2 = spell;
        message.p3 = 4;
        message.p4 = targetId;
        return message;
    }
    // The text numbers (p1) of the texts posted to the address.
    std::vector<int32_t> Texts(int32_t type, int32_t id) {
        std::vector<int32_t> texts;
        // Take empties the address, so messages that are neither texts nor spells are lost here.
        // Spells are only ever appended to spells_, which a test that reads it more than once must
        // clear.
        for (const sGameMessage& m : Take(type, id)) {
            if (m.code == GAMEMESSAGE_SHOW_TEXT) texts.push_back(m.p1);
            if (m.code == GAMEMESSAGE_SPELL) spells_.push_back(m);
        }
        return texts;
    }
    // A fight in which the first actor has the second as its enemy.
    void StageFight(int32_t target, int32_t caster) {
        master_.combat.active = 1;
        master_.combat.combatantCount = 2;
        master_.combat.ids[0] = target;
        master_.combat.ids[1] = caster;
        // -1 marks an empty enemy slot. Clearing every row first keeps ids from an earlier staging
        // out of the new fight.
        for (auto& row : master_.combat.enemies) row.fill(-1);
        master_.combat.enemies[0][0] = caster;
        master_.combat.enemies[1][0] = target;
    }

    // The actor has the turn and has spent its actions.
    void TurnSpentBy(int32_t actorId, int32_t other) {
        // The arguments are swapped on purpose: this puts the actor at index 1, which the next
        // line names as the current combatant.
        StageFight(other, actorId);
        master_.combat.current = 1;
        master_.combat.actionBudget = 2;
        // Used equals budget, so nothing is left for a further action.
        master_.combat.actionsUsed = 2;
    }

    std::vector<sGameMessage> spells_;
};

TEST_F(GameMasterSpellsTest, EvasionAndImprovedEvasion) {
    // The cone's save is 10 + spell level 20; the target's throw is 25.
    struct Case {
        const char* name;
        int32_t rogueLevel;
        int32_t roll;
        std::vector<int32_t> gameTexts;
        std::vector<int32_t> targetTexts;
        int32_t amount;  // -1: no spell arrives
    };
    // A roll of 5 makes 25 + 5 = 30, which just meets the save of 30, while a roll of 1 makes 26
    // and fails. A made save halves 40 to 20, or to nothing from rogue level 2. At level 10 a
    // failed save is halved as well.
    const Case cases[] = {
        {"saved, evaded", 2, 5, {884, 387}, {261}, -1},
        {"saved, halved", 1, 5, {884}, {}, 20},
        {"failed, full", 2, 1, {884}, {}, 40},
        {"failed, improved evasion halves", 10, 1, {884, 388}, {}, 20},
    };
    for (const Case& c : cases) {
        // Each case gets new actors and so new ids, which keeps the messages of one case out of
        // the next.
        SpellTarget* caster = Add(THING_TYPE_MONSTER, Vector3(0, 0, 0));
        SpellTarget* target = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0));
        target->save = 25;
        // Slot 5 of the class levels is the one the evasion rules read as the rogue level.
        target->classLevels[5] = c.rogueLevel;
        ScriptedDice dice{ScriptedDice::Face(c.roll)};
        spells_.clear();
        const bool reached = master_.ApplySpellToTarget(Spell(POWER, CONE_POWER, Id(caster), Id(target)), Id(target),
                                                        Id(caster), 40, 0, 12);
        EXPECT_EQ(reached, c.amount != -1) << c.name;
        EXPECT_EQ(Texts(ADDRESS_GAME, 0), c.gameTexts) << c.name;
        // This also moves the arrived spell into spells_, so it has to run before the checks
        // below.
        EXPECT_EQ(Texts(ADDRESS_THING, Id(target)), c.targetTexts) << c.name;
        if (c.amount == -1) {
            EXPECT_TRUE(spells_.empty()) << c.name;
        } else {
            ASSERT_EQ(spells_.size(), 1u) << c.name;
            EXPECT_EQ(spells_[0].p1, 111) << c.name;
            EXPECT_EQ(spells_[0].p3, c.amount) << c.name;
            EXPECT_EQ(spells_[0].p4, Id(caster)) << c.name;
            // The ninth word tells the target whether its save was made: 1 for the roll of 5, 0
            // for the roll of 1.
            EXPECT_EQ(spells_[0].p9, c.roll == 5 ? 1 : 0) << c.name;
        }
        // The mask is back at all ones, its value while nothing is being resolved, even when the
        // spell was evaded.
        EXPECT_EQ(target->opponentTypeMask, ~uint64_t{0}) << c.name;
        // A face left over would mean that no save was thrown.
        EXPECT_EQ(dice.Remaining(), 0) << c.name;
    }
}

TEST_F(GameMasterSpellsTest, SpellResistanceTwentyAgainstLevelElevenWithTheFeat) {
    // The check is roll + caster level 11 + 2 from the feat against 20. A 7 makes exactly 20 and
    // passes, a 6 makes 19 and is resisted.
    for (const auto& [roll, passes] : {std::pair{7, true}, std::pair{6, false}}) {
        SpellTarget* caster = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
        SpellTarget* target = Add(THING_TYPE_MONSTER, Vector3(100, 0, 0));
        caster->feats = 512;
        target->resistance = 20;
        StageFight(Id(target), Id(caster));
        ScriptedDice dice{ScriptedDice::Face(roll)};
        spells_.clear();
        EXPECT_EQ(master_.ApplySpellToTarget(Spell(CASTER_KIND_ARCANE, PLAIN_SPELL, Id(caster), Id(target)),
                                             Id(target), Id(caster), 5, 0, 11),
                  passes);
        // Take and not Texts, because the numbers behind the text are checked too and Texts keeps
        // only p1.
        std::vector<sGameMessage> lines = Take(ADDRESS_GAME, 0);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].p1, 320);
        EXPECT_EQ((std::vector<int32_t>{lines[1].p1, lines[1].p2, lines[1].p3, lines[1].p4, lines[1].p5, lines[1].p6,
                                        lines[1].p7}),
                  (std::vector<int32_t>{885, Id(caster), roll, 0, 11, 2, 20}));
        // A resisted spell is reported to the target with text 260. The call also collects the
        // spell that the next line counts.
        EXPECT_EQ(Texts(ADDRESS_THING, Id(target)), passes ? std::vector<int32_t>{} : std::vector<int32_t>{260});
        EXPECT_EQ(spells_.size(), passes ? 1u : 0u);
        // Ends this fight before the next pair of actors is staged.
        master_.combat.active = 0;
    }
}

TEST_F(GameMasterSpellsTest, ASpellWithoutAnEffectRowIsDropped) {
    SpellTarget* caster = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    SpellTarget* target = Add(THING_TYPE_MONSTER, Vector3(100, 0, 0));
    // One spell number has no effect row and the other is negative, so both lookups must fail
    // without reading a row.
    for (const auto& [kind, spell] : {std::pair{CASTER_KIND_ARCANE, 66}, std::pair{POWER, -1}}) {
        // Without this the warning of the first case would satisfy the check in the second.
        log_.Clear();
        Send(ADDRESS_THING, Id(caster), GAMEMESSAGE_SPELL, {kind, spell, 4, Id(target)});
        EXPECT_TRUE(log_.Contains("WARNING:"));
        EXPECT_TRUE(Take(ADDRESS_THING, Id(target)).empty());
    }
}

TEST_F(GameMasterSpellsTest, AReleasedSpellReachesItsTarget) {
    SpellTarget* caster = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    SpellTarget* target = Add(THING_TYPE_MONSTER, Vector3(100, 50, 0));
    // Slot 3 holds the level that arcane spells go by. The selection cases below derive their
    // limits from it.
    caster->classLevels[3] = 4;
    // Effect 3 rolls 4d1 + 1 (no draw needed beyond the dice) and has no
    // save; the target's position goes with it.
    ScriptedDice dice{0, 0, 0, 0};
    Send(ADDRESS_THING, Id(caster), GAMEMESSAGE_SPELL, {CASTER_KIND_ARCANE, PLAIN_SPELL, 4, Id(target)});
    // Called only to fill spells_; the texts themselves do not matter here.
    Texts(ADDRESS_THING, Id(target));
    ASSERT_EQ(spells_.size(), 1u);
    // The master passes the spell on in its own name, so the caster's id has to travel in p4.
    EXPECT_EQ(spells_[0].senderType, ADDRESS_GAME_MASTER);
    // The first word held the caster kind in the request and holds the effect number here.
    EXPECT_EQ(spells_[0].p1, 3);
    EXPECT_EQ(spells_[0].p2, 4);
    EXPECT_EQ(spells_[0].p4, Id(caster));
    // A missing target drops the spell.
    spells_.clear();
    // No thing has this id.
    Send(ADDRESS_THING, Id(caster), GAMEMESSAGE_SPELL, {CASTER_KIND_ARCANE, PLAIN_SPELL, 4, 123456});
    Texts(ADDRESS_THING, 123456);
    EXPECT_TRUE(spells_.empty());
}

TEST_F(GameMasterSpellsTest, TheCasterStandsInItsAreaOnlyWhenTheRowSaysSo) {
    SpellTarget* caster = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    SpellTarget* other = Add(THING_TYPE_MONSTER, Vector3(60, 0, 0));
    // The caster is 100 units from the point and the other actor 40. At 12 units to the foot a
    // 30-foot radius is 360 units, so distance does not explain why the caster is left out of
    // effect 4.
    const Vector3 point(100, 0, 0);
    // Effect 97: a 30-foot sphere that holds its caster; effect 4: a
    // half-sphere that does not.
    EXPECT_TRUE(master_.IsInSpellArea(point, 97, Id(caster), CASTER_KIND_ARCANE, Id(caster), 5));
    EXPECT_FALSE(master_.IsInSpellArea(point, 4, Id(caster), CASTER_KIND_ARCANE, Id(caster), 5));
    EXPECT_TRUE(master_.IsInSpellArea(point, 4, Id(other), CASTER_KIND_ARCANE, Id(caster), 5));
    // No area row: nobody is inside.
    EXPECT_FALSE(master_.IsInSpellArea(point, 3, Id(other), CASTER_KIND_ARCANE, Id(caster), 5));
}

TEST_F(GameMasterSpellsTest, ChainTargetsStayNearTheFirst) {
    SpellTarget* caster = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    // One target per level makes a limit of two, so the second accepted target ends the selection.
    caster->classLevels[3] = 2;
    SpellTarget* first = Add(THING_TYPE_MONSTER, Vector3(500, 0, 0));
    // This one stands 361 units from the first target and the next one 300, on either side of the
    // allowed spread.
    SpellTarget* far = Add(THING_TYPE_MONSTER, Vector3(500, 361, 0));
    SpellTarget* near = Add(THING_TYPE_MONSTER, Vector3(500, 300, 0));
    const int32_t c = Id(caster);
    EXPECT_TRUE(master_.AddSpellTarget(CHAIN_SPELL, CASTER_KIND_ARCANE, c, Id(first), -1));
    EXPECT_EQ(master_.pendingTargetLimit, 2);
    // Too far from the first: refused, the selection stays open.
    EXPECT_FALSE(master_.CanAddSpellTarget(CHAIN_SPELL, CASTER_KIND_ARCANE, c, Id(far)));
    EXPECT_FALSE(master_.AddSpellTarget(CHAIN_SPELL, CASTER_KIND_ARCANE, c, Id(far), -1));
    // A single text for two refusals: CanAddSpellTarget only answers, while AddSpellTarget also
    // posts the reason.
    EXPECT_EQ(Texts(ADDRESS_GAME, 0), std::vector<int32_t>{755});
    EXPECT_EQ(master_.pendingCaster, c);
    // The refused target was not counted, so one place is still open.
    EXPECT_EQ(master_.pendingTargetCount, 1);
    // The same target twice is refused too.
    EXPECT_FALSE(master_.AddSpellTarget(CHAIN_SPELL, CASTER_KIND_ARCANE, c, Id(first), -1));
    EXPECT_EQ(Texts(ADDRESS_GAME, 0), std::vector<int32_t>{752});
    // The second target completes the selection: the caster is told.
    EXPECT_TRUE(master_.CanAddSpellTarget(CHAIN_SPELL, CASTER_KIND_ARCANE, c, Id(near)));
    EXPECT_TRUE(master_.AddSpellTarget(CHAIN_SPELL, CASTER_KIND_ARCANE, c, Id(near), -1));
    const std::vector<sGameMessage> told = Take(ADDRESS_THING, c);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{told[0].code, told[0].p1, told[0].p2}),
              (std::vector<int32_t>{GAMEMESSAGE_ACTION, CGameMaster::ACTION_STOP, 1}));
    // -1 means that no selection is open. It is reset as soon as the limit is reached.
    EXPECT_EQ(master_.pendingCaster, -1);
}

TEST_F(GameMasterSpellsTest, AHitDiceSelectionCountsDice) {
    SpellTarget* caster = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    caster->classLevels[3] = 2;
    std::vector<SpellTarget*> targets;
    for (int32_t dice : {3, 2, 1, 1}) {
        SpellTarget* target = Add(THING_TYPE_MONSTER, Vector3(100.0f * dice, 0, 0));
        // The character level is what counts as the target's hit dice.
        target->characterLevel = dice;
        // The spell takes only targets with this type bit. The actor added after the loop keeps a
        // mask of zero and is refused for it.
        target->typeMask = 0x4000000;
        targets.push_back(target);
    }
    SpellTarget* wrongKind = Add(THING_TYPE_MONSTER, Vector3(50, 0, 0));
    const int32_t c = Id(caster);
    // Two hit dice per level: 4.
    EXPECT_TRUE(master_.AddSpellTarget(HIT_DICE_SPELL, CASTER_KIND_ARCANE, c, Id(targets[0]), -1));
    EXPECT_EQ(master_.pendingTargetLimit, 4);
    EXPECT_EQ(master_.pendingHitDice, 3);
    EXPECT_FALSE(master_.AddSpellTarget(HIT_DICE_SPELL, CASTER_KIND_ARCANE, c, Id(wrongKind), -1));
    // 3 dice are taken and this target has 2, which makes 5 and exceeds the limit of 4. The
    // refusal leaves the count at 3, so a target with one die still fits.
    EXPECT_FALSE(master_.AddSpellTarget(HIT_DICE_SPELL, CASTER_KIND_ARCANE, c, Id(targets[1]), -1));
    EXPECT_EQ(Texts(ADDRESS_GAME, 0), (std::vector<int32_t>{754, 753}));
    EXPECT_TRUE(master_.AddSpellTarget(HIT_DICE_SPELL, CASTER_KIND_ARCANE, c, Id(targets[2]), -1));
    // 3 + 1 fills the limit of 4 exactly, which closes the selection after two targets.
    EXPECT_EQ(master_.pendingCaster, -1);
}

TEST_F(GameMasterSpellsTest, ACasterGoesOnChoosingTargetsWithoutAnAction) {
    SpellTarget* caster = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    SpellTarget* enemy = Add(THING_TYPE_MONSTER, Vector3(100, 0, 0));
    TurnSpentBy(Id(caster), Id(enemy));
    // Writes an open selection directly, with one of two targets chosen, instead of going through
    // AddSpellTarget.
    master_.pendingCaster = Id(caster);
    master_.pendingSpell = CHAIN_SPELL;
    master_.pendingKind = CASTER_KIND_ARCANE;
    master_.pendingTargetCount = 1;
    master_.pendingTargetLimit = 2;
    // The next target of its own selection goes on to the action handler.
    Send(ADDRESS_THING, Id(caster), GAMEMESSAGE_ACTION, {4, CHAIN_SPELL, 4, Id(enemy)});
    EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
    // The caster has learned no spell, so this warning can only come from beyond the check for
    // actions left.
    EXPECT_TRUE(log_.Contains("WARNING: PC tried to cast spell it didn't know.")) << "the handler took it";
    // Another spell needs an action it does not have.
    Send(ADDRESS_THING, Id(caster), GAMEMESSAGE_ACTION, {4, PLAIN_SPELL, 4, Id(enemy)});
    EXPECT_EQ(Texts(ADDRESS_GAME, 0), std::vector<int32_t>{259});
    const std::vector<sGameMessage> stop = Take(ADDRESS_THING, Id(caster));
    // The caster's address was not drained after the first request, so a single message also shows
    // that the first request brought it no stop.
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].p1, CGameMaster::ACTION_STOP);
    // Cancelling with its own id ends the selection.
    Send(ADDRESS_THING, Id(caster), GAMEMESSAGE_ACTION, {CGameMaster::ACTION_STOP, Id(caster)});
    EXPECT_EQ(master_.pendingCaster, -1);
}

TEST_F(GameMasterSpellsTest, APotionIsKeptWithoutAnActionLeft) {
    testsupport::ItemTableScope tables({}, {testsupport::MakeItemRecord(9)});
    SpellTarget* drinker = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    SpellTarget* enemy = Add(THING_TYPE_MONSTER, Vector3(100, 0, 0));
    auto made = std::make_unique<CEquipment>();
    // Row 0 is the only row of the item table set up above.
    made->SetItem(0, &world_);
    CEquipment* potion = made.get();
    ASSERT_TRUE(world_.GetActorList().Add(std::move(made)));
    ASSERT_TRUE(drinker->AddToInventory(potion));
    TurnSpentBy(Id(drinker), Id(enemy));
    Send(ADDRESS_THING, Id(drinker), GAMEMESSAGE_ACTION, {3, Id(potion)});
    std::vector<sGameMessage> told = Take(ADDRESS_THING, Id(drinker));
    // The stop comes first and then the word on the item. Its last word, 1, tells the drinker to
    // keep the potion, which is named by its id.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{told[0].code, told[0].p1}),
              (std::vector<int32_t>{GAMEMESSAGE_ACTION, CGameMaster::ACTION_STOP}));
    EXPECT_EQ((std::vector<int32_t>{told[1].code, told[1].p1, told[1].p2, told[1].p3, told[1].p4}),
              (std::vector<int32_t>{GAMEMESSAGE_INVENTORY, 0, Id(potion), 0, 1}));
    const std::vector<sGameMessage> texts = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{texts[0].p1, texts[0].p2}), (std::vector<int32_t>{259, Id(drinker)}));
    // Out of turn, nobody but an item acts.
    master_.combat.current = 0;
    log_.Clear();
    Send(ADDRESS_THING, Id(drinker), GAMEMESSAGE_ACTION, {3, Id(potion)});
    EXPECT_FALSE(log_.Contains("CGameMaster::HandleAction"));
    // Out of turn the request is dropped without a reply, unlike the refusal above, which answers
    // with a stop and returns the item.
    EXPECT_TRUE(Take(ADDRESS_THING, Id(drinker)).empty());
}

}  // namespace

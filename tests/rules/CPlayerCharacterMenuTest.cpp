// A party member's action menu and info bubble on a headless interface: the
// menu tree the character builds is read back from the interface manager's
// widgets, and its choices from the messages it posts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CParty.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/SpellTableScope.h"
#include "tests/ui/InterfaceTest.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoSheet.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/cInterfaceMenu.h"
#include "world/CWorld.h"

using testsupport::MakeSpellEffect;
using testsupport::MakeSpellRecord;

namespace {

// Lets a character build its menus without a screen, reads the entries back from the interface
// manager and picks them by calling OnMenuChoice or sending a menu message. A choice ends in one
// of three ways: a message to the game master, a pending action that waits for a target, or a text
// or key command to the game. The fixture loads a string table in which nearly every text shows
// its own number, so expected entries name the string they come from. HideInfoBubble closes
// whatever is open, and tests that build several menus call it before the next one.
constexpr int32_t STRING_COUNT = 1000;
// Room for every text the demo folder's sheet texts number.
constexpr size_t DEMO_TEXTS = 1200;
// Names of the stand-in arcane spells: string numbers 900 and on.
constexpr uint32_t SPELL_NAMES = 900;

// Every string number n reads "T<n>" but the spell names and the key labels
// of the quick slots ("[1]" to "[10]").
std::vector<std::u16string> Strings(const std::u16string& hitPointsText) {
    std::vector<std::u16string> strings;
    for (int32_t n = 0; n < STRING_COUNT; ++n) {
        const std::string text = "T" + std::to_string(n);
        strings.emplace_back(text.begin(), text.end());
    }
    // The label in front of the hit points is a parameter so that a test can make it very long.
    strings[231] = hitPointsText;
    for (int32_t slot = 0; slot < 10; ++slot) {
        const std::string label = "[" + std::to_string(slot + 1) + "]";
        // Quick slots count from 0 and their labels from 1: slot 2 reads "[3]" and sits at string
        // 735.
        strings[static_cast<size_t>(733 + slot)] = std::u16string(label.begin(), label.end());
    }
    const char* names[] = {"Zap", "Bolt", "Mist", "Ward", "Fog", "Gale"};
    for (size_t k = 0; k < std::size(names); ++k) {
        const std::string name = names[k];
        strings[SPELL_NAMES + k] = std::u16string(name.begin(), name.end());
    }
    return strings;
}

class ActionMenuTest : public uitest::InterfaceTest {
protected:
    // The world owns the character and pc_ only points at it, so pc_ is good until the actor list
    // is cleared. The mouse is put at height 200, over the play view both in and outside combat,
    // because OpenActionMenu does nothing elsewhere.
    void SetUp() override {
        InterfaceTest::SetUp();
        WritePicture("Data/Interface/Bubblue1.bmp", 220, 8, 0x202060);
        WritePicture("Data/Interface/Bubblue2.bmp", 220, 8, 0x202060);
        ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(Strings(u"T231"))));
        state_.state.world = &world_;
        auto owned = std::make_unique<CPlayerCharacter>();
        pc_ = owned.get();
        pc_->thingType = THING_TYPE_PLAYER_CHARACTER;
        pc_->world = &world_;
        pc_->SetKindName("Cora");
        pc_->abilityScore.fill(10);
        pc_->SetMaxHitPoints(20);
        pc_->SetHitPoints(12);
        ASSERT_TRUE(world_.GetActorList().Add(std::move(owned)));
        MoveMouse(300, 200);
    }
    void TearDown() override {
        // The character goes first, while the interface manager is still there, because it takes
        // its open menu along. Clearing a list that a test has already emptied does no harm.
        world_.GetActorList().Clear();
        state_.state.world = nullptr;
        FreeStringTable();
        InterfaceTest::TearDown();
    }

    // Adds to the classes already there. A test that calls it again sets classCount to 0 first, or
    // the character would have the class twice.
    void Classes(const std::vector<std::pair<uint8_t, uint8_t>>& classes) {
        for (const auto& [classId, level] : classes) {
            pc_->classOrder[pc_->classCount++] = classId;
            pc_->classLevel[classId] = level;
        }
    }
    std::vector<bool> Disabled(int32_t id) {
        std::vector<bool> disabled;
        // A menu that does not exist gives an empty list, so the comparison in the test fails
        // instead of reading through a null pointer.
        cInterfaceMenu* menu = Menu(id);
        for (int32_t n = 0; menu != nullptr && n < menu->GetItemCount(); ++n) disabled.push_back(menu->IsItemDisabled(n));
        return disabled;
    }
    // The messages the character posted to the address.
    std::vector<sGameMessage> Posted(int32_t type) {
        // One step of the interface runs before the queue is read. Reading empties the queue for
        // this address only, so texts sent to the game can be fetched afterwards with Drain alone.
        Advance(1);
        return Drain(type, 0);
    }
    // Arcane spells 0-5 named "Zap" ... "Gale" of levels 0-5, aimed at one
    // creature; the character knows them all.
    std::vector<sSpellRecord> ArcaneSpells() {
        std::vector<sSpellRecord> spells;
        for (uint8_t level = 0; level < 6; ++level) {
            spells.push_back(MakeSpellRecord(level, 0, SPELL_NAMES + level));
            pc_->AddUniqueId(level);
        }
        return spells;
    }

    // Carried items outlive the character.
    std::vector<std::unique_ptr<CEquipment>> items_;
    CWorld world_;
    CPlayerCharacter* pc_ = nullptr;
};

// The special actions have a child menu only in combat and are disabled outside it; handing over
// to the computer is the other way round. The equipment entry stays disabled and without a mark
// because nothing is carried.
TEST_F(ActionMenuTest, TheMainMenuFollowsTheCombatMode) {
    struct Case {
        const char* name;
        int32_t combat;
        std::vector<bool> disabled;
    };
    // Entries: detail, equipment (nothing carried), skills, special actions,
    // computer control.
    const Case cases[] = {
        {"outside combat", COMBAT_STATE_NONE, {false, true, false, true, false}},
        {"in combat", COMBAT_STATE_COMBAT, {false, true, false, false, true}},
    };
    // Entries with a child menu show the toolkit's mark.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state_.state.combatState = c.combat;
        pc_->playerControlled = 1;
        Classes({{1, 1}});
        const int32_t main = pc_->BuildMainMenu();
        ASSERT_NE(main, -1);
        const std::string special = c.combat == COMBAT_STATE_COMBAT ? "T11>" : "T11";
        EXPECT_EQ(MenuItems(main), (std::vector<std::string>{"T385", "T9", "T10>", special, "T467"}));
        EXPECT_EQ(Disabled(main), c.disabled);
        EXPECT_EQ(Menu(main)->HasChild(3), c.combat == COMBAT_STATE_COMBAT);
        EXPECT_GT(Menu(main)->GetTitleHeight(), 0);
        pc_->HideInfoBubble();
        EXPECT_EQ(Manager().GetObject(main), nullptr);
        // Resets the class list for the next case, which adds class 1 again.
        pc_->classCount = 0;
    }
}

TEST_F(ActionMenuTest, TheDemosTextsNameTheMainMenusEntries) {
    std::vector<std::u16string> strings(DEMO_TEXTS);
    forge::AddSheetStrings(strings);
    // Replaces the numbered table that SetUp loaded, so the real wording is compared here.
    ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(strings)));
    state_.state.combatState = COMBAT_STATE_COMBAT;
    pc_->playerControlled = 1;
    // Class 3 brings a sixth entry, the arcane spells, between the skills and the special actions.
    // The class 1 character of the test before has five.
    Classes({{3, 1}});
    const int32_t main = pc_->BuildMainMenu();
    ASSERT_NE(main, -1);
    std::vector<std::string> items = MenuItems(main);
    // Entries with a child menu show the toolkit's mark.
    for (std::string& item : items) {
        // Takes the mark off, so that the wording is compared whether or not an entry has a child
        // menu.
        if (!item.empty() && item.back() == '>') item.pop_back();
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Detail", "Equipment", "Skills", "Arcane spells", "Special actions",
                                               "Computer control"}));
}

TEST_F(ActionMenuTest, TheTitleHoldsTextsOfAnyLength) {
    // 150 characters are far more than the usual label. The whole title has to survive, with hit
    // points and armour class still behind it.
    const std::u16string longText(150, u'h');
    ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(Strings(longText))));
    const std::string title = pc_->GetMainMenuTitle();
    // The armour class is computed by the character itself, so the expected title follows the
    // rules instead of a fixed number.
    const int32_t armourClass = pc_->GetArmorClass(true, true, true, false, false, false, false, false);
    EXPECT_EQ(title, std::string(150, 'h') + " 12/20  T232 " + std::to_string(armourClass));
    pc_->playerControlled = 1;
    EXPECT_NE(pc_->BuildMainMenu(), -1);
}

// The highest level offered is the score minus 10: 12 gives 2 and 10 gives only level 0. With 14
// the level-5 spell is known and in the table, yet level 5 stays closed.
TEST_F(ActionMenuTest, CharismaLimitsTheArcaneLevels) {
    struct Case {
        const char* name;
        uint8_t charisma;
        int32_t highestLevel;
    };
    const Case cases[] = {
        {"Charisma 12 allows levels 0 to 2", 12, 2},
        {"Charisma 14 allows levels 0 to 4", 14, 4},
        {"Charisma 10 allows level 0", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SpellTableScope spells(ArcaneSpells(), {}, {MakeSpellEffect()});
        pc_->classCount = 0;
        Classes({{3, 12}});
        // Entry 5 of the scores is Charisma; the fixture starts it at 10.
        pc_->abilityScore[5] = c.charisma;
        const int32_t levels = pc_->BuildArcaneMenu(-1);
        ASSERT_NE(levels, -1);
        // The name of level 0 stands apart at 61, while levels 1 to 8 run from 49 to 56. All nine
        // entries are listed even when they are closed.
        const char* texts[] = {"T61", "T49", "T50", "T51", "T52", "T53", "T54", "T55", "T56"};
        for (int32_t level = 0; level < 9; ++level) {
            const bool offered = level <= c.highestLevel;
            EXPECT_EQ(MenuItems(levels)[static_cast<size_t>(level)], std::string(texts[level]) + (offered ? ">" : ""));
            EXPECT_EQ(Menu(levels)->HasChild(level), offered) << "level " << level;
            EXPECT_EQ(Menu(levels)->IsItemDisabled(level), !offered) << "level " << level;
        }
        pc_->HideInfoBubble();
    }
}

// The lower edge lies between 510 and 520 in both modes. In combat the top is cut off as well:
// height 40 is refused and 62 accepted, while outside combat 40 is fine.
TEST_F(ActionMenuTest, TheMouseMustBeOverThePlayView) {
    struct Case {
        const char* name;
        int32_t combat;
        int32_t y;
        bool opens;
    };
    const Case cases[] = {
        {"below the view", COMBAT_STATE_NONE, 520, false},
        {"below the view in combat", COMBAT_STATE_COMBAT, 520, false},
        {"at the bottom line", COMBAT_STATE_NONE, 510, true},
        {"high outside combat", COMBAT_STATE_NONE, 40, true},
        {"over the initiative strip in combat", COMBAT_STATE_COMBAT, 40, false},
        {"in the view in combat", COMBAT_STATE_COMBAT, 62, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state_.state.combatState = c.combat;
        pc_->playerControlled = 1;
        MoveMouse(300, c.y);
        pc_->OpenActionMenu(0);
        // An id of -1 means nothing is open. In combat it is the bubble that opens, since it is
        // not this character's turn, and that counts as open too.
        EXPECT_EQ(pc_->topMenu.id != -1, c.opens);
        pc_->HideInfoBubble();
    }
}

// Two things are needed for the action menu: the player controls the character, and in combat it
// is the character's turn. Otherwise the same call opens the bubble, which has two lines and no
// title.
TEST_F(ActionMenuTest, ACharacterThePlayerCannotCommandShowsItsBubble) {
    struct Case {
        const char* name;
        uint8_t playerControlled;
        int32_t combat;
        bool bubble;
    };
    const Case cases[] = {
        {"computer-played", 0, COMBAT_STATE_NONE, true},
        {"not its turn", 1, COMBAT_STATE_COMBAT, true},
        {"the player's outside combat", 1, COMBAT_STATE_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc_->playerControlled = c.playerControlled;
        state_.state.combatState = c.combat;
        pc_->OpenActionMenu(0);
        ASSERT_NE(pc_->topMenu.id, -1);
        EXPECT_EQ(pc_->topIsBubble != 0, c.bubble);
        if (c.bubble) {
            const int32_t armourClass = pc_->GetArmorClass(true, true, true, false, false, false, false, false);
            EXPECT_EQ(MenuItems(pc_->topMenu.id),
                      (std::vector<std::string>{"Cora", "T231 12/20  T232 " + std::to_string(armourClass)}));
            EXPECT_EQ(Menu(pc_->topMenu.id)->GetTitleHeight(), 0);
            const int32_t bubble = pc_->topMenu.id;
            pc_->OnMenuChoice(bubble, 1);
            EXPECT_EQ(pc_->playerControlled, c.playerControlled) << "a line of the bubble commands nothing";
            EXPECT_TRUE(Posted(ADDRESS_GAME_MASTER).empty());
        }
        const int32_t open = pc_->topMenu.id;
        pc_->OpenActionMenu(0);
        EXPECT_EQ(pc_->topMenu.id, open) << "one menu at a time";
        // Sets the id back to -1, without which the next case could not open anything.
        pc_->HideInfoBubble();
        EXPECT_EQ(Manager().GetObject(open), nullptr);
        EXPECT_EQ(pc_->topMenu.id, -1);
    }
}

// The rows are Zap, Bolt, Mist and the menu shows Bolt, Mist, Zap, so the values {1, 2, 0} lead
// from an entry back to its spell. The key label takes no part in the sorting: "[" comes after "Z"
// in character order and would put Mist last.
TEST_F(ActionMenuTest, SpellsAreSortedByNameBehindTheirKeyLabels) {
    std::vector<sSpellRecord> rows;
    for (uint32_t k = 0; k < 3; ++k) rows.push_back(MakeSpellRecord(1, 0, SPELL_NAMES + k));
    // With no target flags the spell is posted as soon as it is chosen; the other two keep the
    // flags of MakeSpellRecord and wait for a target.
    rows[0].targetFlags = 0;
    testsupport::SpellTableScope spells(rows, {}, {MakeSpellEffect()});
    Classes({{3, 5}});
    pc_->abilityScore[5] = 16;
    for (int32_t spell = 0; spell < 3; ++spell) pc_->AddUniqueId(spell);
    // The slot holds message code, action 4 for an arcane spell, spell 2 and flags 4. Action and
    // argument together match the entry for Mist, which gives it the label.
    pc_->quickSlot[2] = {GAMEMESSAGE_ACTION, 4, 2, 4};
    const int32_t levels = pc_->BuildArcaneMenu(-1);
    ASSERT_NE(levels, -1);
    const int32_t first = Menu(levels)->GetChildId(1);
    EXPECT_EQ(MenuItems(first), (std::vector<std::string>{"Bolt", "[3] Mist", "Zap"}));
    EXPECT_EQ(pc_->arcaneLevels[1].values, (std::vector<int32_t>{1, 2, 0}));

    pc_->OnMenuChoice(first, 1);
    EXPECT_EQ(pc_->pendingAction, 4) << "Mist waits for its target";
    EXPECT_EQ(pc_->pendingActionArg, 2);
    pc_->OnMenuChoice(first, 2);
    const std::vector<sGameMessage> posted = Posted(ADDRESS_GAME_MASTER);
    ASSERT_EQ(posted.size(), 1u) << "Zap takes no target";
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_ACTION);
    EXPECT_EQ(posted[0].p1, 4);
    EXPECT_EQ(posted[0].p2, 0);
    // The last command is also kept for a spell that was posted at once, here spell 0.
    EXPECT_EQ(pc_->lastCommand.argument, 0u);
}

TEST_F(ActionMenuTest, ChoicesPostTheirActionsOrWaitForATarget) {
    sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
    sword.slotMask = 0x60;
    sword.damageDiceCount = 1;
    sword.damageDieSides = 8;
    sword.enhancement = 2;
    // True names are positions in the name list given to ItemTableScope: 0 is "Blade" and 1 is
    // "Mail".
    sword.trueName = 0;
    sItemRecord mail = testsupport::MakeItemRecord(ITEM_KIND_ARMOR);
    mail.slotMask = 0x04;
    mail.trueName = 1;
    testsupport::ItemTableScope items({}, {sword, mail}, {"Blade", "Mail"});
    for (uint16_t index = 0; index < 2; ++index) {
        items_.push_back(std::make_unique<CEquipment>());
        items_.back()->itemIndex = index;
        items_.back()->id = 600000001 + index;
        ASSERT_TRUE(pc_->AddToInventory(items_.back().get()));
    }
    Classes({{1, 3}});
    pc_->playerControlled = 1;
    state_.state.combatState = COMBAT_STATE_COMBAT;

    ASSERT_NE(pc_->BuildEquipmentMenu(-1), -1);
    EXPECT_EQ(MenuItems(pc_->inventoryMenu.id), (std::vector<std::string>{"T34>", "T33>", "T386"}));
    EXPECT_EQ(Disabled(pc_->inventoryMenu.id), (std::vector<bool>{false, false, true}));
    // The entry adds dice and enhancement to the name: one die of 8 sides and +2 gives "1D8+2".
    EXPECT_EQ(MenuItems(pc_->weaponsMenu.id), (std::vector<std::string>{"Blade 1D8+2"}));
    pc_->OnMenuChoice(pc_->weaponsMenu.id, 0);
    std::vector<sGameMessage> posted = Posted(ADDRESS_GAME_MASTER);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_ACTION);
    // Action 2 puts an item on, and the second parameter is the item's id, not its place in the
    // menu.
    EXPECT_EQ(posted[0].p1, 2);
    EXPECT_EQ(posted[0].p2, 600000001);
    pc_->OnMenuChoice(pc_->armourMenu.id, 0);
    EXPECT_TRUE(Posted(ADDRESS_GAME_MASTER).empty()) << "no armour is put on in a fight";
    // The refusal goes to the game as text 925, not to the game master. Posted has already run the
    // interface step, so Drain is enough.
    const std::vector<sGameMessage> texts = Drain(ADDRESS_GAME, 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].p1, 925);
    pc_->HideInfoBubble();

    pc_->leaveCombatOffered = 1;
    ASSERT_NE(pc_->BuildSpecialActionsMenu(-1), -1);
    EXPECT_EQ(MenuItems(pc_->specialMenu.id),
              (std::vector<std::string>{"T949", "T21", "T373", "T374", "T23", "T35 (1)"}));
    pc_->OnMenuChoice(pc_->specialMenu.id, 5);
    posted = Posted(ADDRESS_GAME_MASTER);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_FIGHT_COMMAND);
    EXPECT_EQ(posted[0].p1, 9);
    pc_->OnMenuChoice(pc_->specialMenu.id, 4);
    EXPECT_EQ(pc_->pendingAction, 0);
    // Entry 4 leads to special action 7. An action that needs a target is kept in the pending
    // fields and nothing is posted yet.
    EXPECT_EQ(pc_->pendingActionArg, 7) << "the sure touch waits for its target";
    EXPECT_EQ(pc_->lastCommand.flags, 4u);
    // The flags are indexed by action number, and the six that are set, 3 to 7 and 9, are the six
    // menu entries in order. That is how entry 4 becomes action 7 and entry 5 action 9.
    EXPECT_EQ(std::vector<uint8_t>(pc_->specialActionAvailable.begin(), pc_->specialActionAvailable.begin() + 15),
              (std::vector<uint8_t>{0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0}));
    // Entry 6 is one past the last of the six and must be ignored.
    pc_->OnMenuChoice(pc_->specialMenu.id, 6);
    EXPECT_TRUE(Posted(ADDRESS_GAME_MASTER).empty());
    pc_->HideInfoBubble();
    // The character goes while the item tables are there.
    world_.GetActorList().Clear();
}

TEST_F(ActionMenuTest, TheDivineMenuListsTheSpellsOfTheCharactersClasses) {
    // Level-1 divine spells: 0 for class 4, 1 for class 6 only, 2 for class
    // 4 and hostile.
    std::vector<sSpellRecord> rows = {MakeSpellRecord(1, 0, SPELL_NAMES), MakeSpellRecord(1, 0, SPELL_NAMES + 1),
                                      MakeSpellRecord(1, 0, SPELL_NAMES + 2)};
    // Bit n of the mask stands for class n: 0x10 is class 4 and 0x40 is class 6. The character has
    // class 4 only, so spell 1 appears in neither case.
    rows[0].classMask = 0x10;
    rows[1].classMask = 0x40;
    rows[2].classMask = 0x10;
    // A hostile spell is listed only in combat. There Mist comes before Zap because the names are
    // sorted, although its row is the later one.
    rows[2].hostile = 1;
    testsupport::SpellTableScope spells({}, rows, {MakeSpellEffect()});
    Classes({{4, 3}});
    pc_->abilityScore[4] = 14;
    struct Case {
        const char* name;
        int32_t combat;
        std::vector<std::string> spells;
    };
    const Case cases[] = {
        {"outside combat no hostile spell", COMBAT_STATE_NONE, {"Zap"}},
        {"in combat the hostile one too", COMBAT_STATE_COMBAT, {"Mist", "Zap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state_.state.combatState = c.combat;
        const int32_t levels = pc_->BuildDivineMenu(-1);
        ASSERT_NE(levels, -1);
        EXPECT_EQ(MenuItems(levels)[0], "T62");
        EXPECT_EQ(MenuItems(Menu(levels)->GetChildId(1)), c.spells);
        pc_->HideInfoBubble();
    }
}

// The checks come in an order: an item that has a slot must be worn before its power counts, and
// an aimed power then needs an identified item. Action 2 puts the item on, action 3 uses it.
TEST_F(ActionMenuTest, AnItemPowerIsEquippedFirstThenUsed) {
    struct Case {
        const char* name;
        uint16_t slots;
        bool equipped;
        uint8_t identified;
        uint8_t targetFlags;
        int32_t postedAction;
        int32_t text;
        int32_t pending;
    };
    const Case cases[] = {
        {"a wearable item not worn is put on", 0x100, false, 1, 4, 2, -1, -1},
        {"a worn item's aimed power waits for its target", 0x100, true, 1, 4, -1, -1, 3},
        {"an aimed power of an unknown item is refused", 0, false, 0, 4, -1, 817, -1},
        {"a power without a target is used on the character", 0, false, 1, 2, 3, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSpellRecord power = MakeSpellRecord(1, 0);
        power.targetFlags = c.targetFlags;
        testsupport::SpellTableScope spells({power}, {}, {MakeSpellEffect()});
        sItemProperty property;
        property.spellList = ITEM_SPELL_ARCANE;
        // The chain runs from the item through property 0 to arcane spell 0, and the target flags
        // of that spell decide whether the power is aimed.
        property.spellIndex = 0;
        sItemRecord ring = testsupport::MakeItemRecord(ITEM_KIND_CHARGED);
        ring.slotMask = c.slots;
        ring.propertyIds[0] = 0;
        ring.trueName = 0;
        // Both names point at "Ring", so the entry reads the same whether or not the item is
        // identified.
        ring.genericName = 0;
        testsupport::ItemTableScope items({property}, {ring}, {"Ring"});
        items_.push_back(std::make_unique<CEquipment>());
        CEquipment& item = *items_.back();
        // Items of earlier cases stay in the list, so the growing size gives every case a new id.
        item.id = 600000010 + static_cast<ThingId>(items_.size());
        item.identified = c.identified;
        ASSERT_TRUE(pc_->AddToInventory(&item));
        if (c.equipped) {
            pc_->FindItem(static_cast<int32_t>(item.id))->equipped = 1;
        }
        pc_->pendingAction = -1;
        ASSERT_NE(pc_->BuildEquipmentMenu(-1), -1);
        // A worn item has a "+" in front of its name.
        EXPECT_EQ(MenuItems(pc_->powersMenu.id), (std::vector<std::string>{c.equipped ? "+ Ring" : "Ring"}));
        pc_->OnMenuChoice(pc_->powersMenu.id, 0);
        const std::vector<sGameMessage> posted = Posted(ADDRESS_GAME_MASTER);
        ASSERT_EQ(posted.size(), c.postedAction == -1 ? 0u : 1u);
        if (c.postedAction != -1) {
            EXPECT_EQ(posted[0].p1, c.postedAction);
            EXPECT_EQ(posted[0].p2, static_cast<int32_t>(item.id));
            if (c.postedAction == 3) {
                // A power that is not aimed names the character itself as the target in the fourth
                // parameter.
                EXPECT_EQ(posted[0].p3, 4);
                EXPECT_EQ(posted[0].p4, static_cast<int32_t>(pc_->id));
            }
        }
        const std::vector<sGameMessage> texts = Drain(ADDRESS_GAME, 0);
        ASSERT_EQ(texts.size(), c.text == -1 ? 0u : 1u);
        if (c.text != -1) {
            EXPECT_EQ(texts[0].p1, c.text);
        }
        EXPECT_EQ(pc_->pendingAction, c.pending);
        pc_->HideInfoBubble();
        // The item leaves the inventory before the item and spell tables of this case go away, and
        // the next case starts with its own item alone.
        pc_->RemoveInventoryItem(static_cast<int32_t>(item.id));
    }
}

TEST_F(ActionMenuTest, TheSkillsMenuListsUsableSkillsWithTheirValues) {
    Classes({{7, 8}});
    pc_->skillRank[8] = 2;
    // Action 1 uses a skill and the argument is the skill's number. Skill 10 therefore gets the
    // label, not the tenth entry.
    pc_->quickSlot[0] = {GAMEMESSAGE_ACTION, 1, 10, 4};
    const int32_t skills = pc_->BuildSkillsMenu(-1);
    ASSERT_NE(skills, -1);
    // For skill 12 the number in brackets is what is left of a class feature's uses, not a skill
    // value, so it is worked out from the character.
    const int32_t usesLeft = pc_->GetClassFeatureUses(8) - pc_->GetClassFeatureUsed(8);
    // Skills 7 and 10 may be used untrained, 8 has ranks, 12 is the unarmed
    // fighter's; the passive skills are not offered.
    EXPECT_EQ(MenuItems(skills), (std::vector<std::string>{"T12 (0)", "T15 (2)", "[1] T17 (0)",
                                                           "T404 (" + std::to_string(usesLeft) + ")"}));
    pc_->OnMenuChoice(skills, 3);
    const std::vector<sGameMessage> posted = Posted(ADDRESS_GAME_MASTER);
    ASSERT_EQ(posted.size(), 1u) << "a skill used at once";
    EXPECT_EQ(posted[0].p1, 1);
    EXPECT_EQ(posted[0].p2, 12);
    // A skill used at once has no target, which is posted as -1.
    EXPECT_EQ(posted[0].p4, -1);
    pc_->OnMenuChoice(skills, 0);
    EXPECT_EQ(pc_->pendingAction, 1) << "a skill used on a thing waits for it";
    EXPECT_EQ(pc_->pendingActionArg, 7);
    EXPECT_EQ(pc_->lastCommand.code, static_cast<uint32_t>(GAMEMESSAGE_ACTION));
    EXPECT_EQ(pc_->lastCommand.flags, 4u);
}

// The order of the cases matters. The character joins the party in the second one and stays in it,
// and that case also gives up the player's control, which is set only once before the loop.
TEST_F(ActionMenuTest, KeyCommandsOpenPagesAndChoicesReachPartyMembersOnly) {
    CGameMaster master;
    state_.state.gameMaster = &master;
    pc_->playerControlled = 1;
    struct Case {
        const char* name;
        bool member;
        bool handed;
    };
    const Case cases[] = {
        {"outside the party the choice only closes the menu", false, false},
        {"a party member takes the choice", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.member) master.GetParty().AddPartyMember(static_cast<int32_t>(pc_->id));
        sGameMessage key;
        key.code = 13;
        key.p1 = 5;
        pc_->HandleMessage(key);
        const int32_t main = pc_->topMenu.id;
        ASSERT_NE(main, -1) << "key command 5 opens the main menu";
        EXPECT_EQ(pc_->topIsBubble, 0);
        sGameMessage choice;
        choice.code = GAMEMESSAGE_MENU_CHOICE;
        choice.senderType = 8;
        // The sender id tells the character which of its menus was clicked, and entry 4 is the
        // computer control.
        choice.senderId = main;
        choice.p1 = 4;
        pc_->HandleMessage(choice);
        EXPECT_EQ(pc_->playerControlled, c.handed ? 0 : 1);
        // The menu is closed in both cases; only the effect of the choice depends on the party.
        EXPECT_EQ(pc_->topMenu.id, -1);
        EXPECT_EQ(Manager().GetObject(main), nullptr);
    }
    // The game master is a local variable, so the shared pointer to it is cleared before it goes
    // out of scope.
    state_.state.gameMaster = nullptr;
}

TEST_F(ActionMenuTest, TheMenuGoesWithItsCharacter) {
    pc_->playerControlled = 1;
    const int32_t main = pc_->BuildMainMenu();
    ASSERT_NE(main, -1);
    // This destroys the character, after which pc_ must not be used; only the menu's id is looked
    // up.
    world_.GetActorList().Clear();
    EXPECT_EQ(Manager().GetObject(main), nullptr);
}

TEST_F(ActionMenuTest, TheMainMenuHandsTheCharacterToTheComputerOrOpensTheDetails) {
    pc_->playerControlled = 1;
    // The character is selected first so that handing it to the computer has a selection to clear.
    world_.GetActorList().SelectById(static_cast<int32_t>(pc_->id));
    const int32_t main = pc_->BuildMainMenu();
    ASSERT_NE(main, -1);
    // OnMenuChoice is called directly and leaves the menu open, which is why the same id serves
    // for the second choice. Closing the menu is done when the choice arrives through
    // HandleMessage.
    pc_->OnMenuChoice(main, 0);
    const std::vector<sGameMessage> keys = Posted(ADDRESS_GAME);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, GAMEMESSAGE_KEY_COMMAND);
    EXPECT_EQ(keys[0].p1, 11);
    EXPECT_EQ(pc_->playerControlled, 1);

    pc_->OnMenuChoice(main, 4);
    EXPECT_EQ(pc_->playerControlled, 0);
    const std::vector<sGameMessage> posted = Posted(ADDRESS_GAME_MASTER);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_PARTY_CHANGED);
    // A character the computer plays is no longer selected, and -1 stands for no selection.
    EXPECT_EQ(world_.GetActorList().GetSelectedId(), -1);
}

}  // namespace

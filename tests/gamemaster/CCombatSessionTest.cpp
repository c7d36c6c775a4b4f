#include "gamemaster/CCombatSession.h"

#include <gtest/gtest.h>

#include "gamemaster/CGameMaster.h"

namespace {

TEST(CCombatSessionTest, EnemiesAreReadFromTheFirstCombatantsRow) {
    CCombatSession session;
    session.combatantCount = 3;
    session.ids = {};
    session.ids[0] = 101;
    session.ids[1] = 202;
    session.ids[2] = 303;
    session.enemies[0][0] = 202;
    session.enemies[1][4] = 101;
    struct Case {
        int32_t a;
        int32_t b;
        bool enemies;
    };
    for (const Case& c : {Case{101, 202, true}, Case{202, 101, true}, Case{101, 303, false}, Case{303, 101, false},
                          Case{404, 202, false}, Case{-1, 202, false}, Case{202, -1, false}}) {
        EXPECT_EQ(session.AreEnemies(c.a, c.b), c.enemies) << c.a << " " << c.b;
    }
    // The free entries of a row (-1) never make -1 an enemy, and a combatant
    // beyond the count is no combatant.
    session.combatantCount = 1;
    EXPECT_FALSE(session.AreEnemies(202, 101));
}

TEST(CCombatSessionTest, CurrentCombatantOnlyOnceATurnWasGiven) {
    CGameMaster master;
    EXPECT_FALSE(master.IsCombatRunning());
    EXPECT_EQ(master.GetCurrentCombatant(), -1);
    CCombatSession& session = master.combat;
    session.active = 1;
    session.combatantCount = 2;
    session.ids[0] = 11;
    session.ids[1] = 22;
    session.current = session.combatantCount + 1;
    EXPECT_TRUE(master.IsCombatRunning());
    EXPECT_EQ(master.GetCurrentCombatant(), -1);
    session.current = 1;
    EXPECT_EQ(master.GetCurrentCombatant(), 22);
}

}  // namespace

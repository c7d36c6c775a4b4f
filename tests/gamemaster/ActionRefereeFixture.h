#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gamemaster/CGameMaster.h"
#include "rules/cItem.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ItemWorlds.h"
#include "tests/support/MessageLog.h"
#include "tests/support/TestRulesActor.h"

namespace gmtest {

// The game master of an item world refereeing action requests, with the
// messages posted by each request in a transcript. Item rows: 0 a key of
// record id 5, 1 armour of spell failure 20, 2 a shield of spell failure 10.
class ActionRefereeTest : public testing::Test {
protected:
    static constexpr int32_t PLAIN_MODEL = 120;

    ActionRefereeTest();

    testsupport::TestRulesActor* Character(const Vector3& at = Vector3(0, 0, 0));
    template <class Item = cItem>
    Item* Place(const Vector3& at = Vector3(20, 0, 0)) {
        auto item = std::make_unique<Item>();
        item->SetMaxHitPoints(10);
        item->SetHitPoints(10);
        return world_.Place(std::move(item), PLAIN_MODEL, at);
    }
    static int32_t Id(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }
    void StartFightWithTurnOf(const cRenderedThing* actor);
    // Handles the action and returns whether it counts as taken, with the
    // lines posted meanwhile in transcript_.
    bool Act(const cRenderedThing* actor, std::initializer_list<int32_t> words);
    // The texts of the panel lines posted.
    std::vector<int32_t> Texts() const;
    bool Posted(const std::string& line) const;
    static std::string ToThing(int32_t code, int32_t to, std::initializer_list<int32_t> words, uint32_t delay = 0);

    testsupport::ItemWorld world_;
    testsupport::MessageLog transcript_{world_.queue};
    std::unique_ptr<testsupport::ItemTableScope> items_;
};

}  // namespace gmtest

/*
 * Sets up a small rules world for tests of the action handler and reads back what it posts. Tests
 * place characters, may give one the turn in a fight, then send an action through Act; Texts and
 * Posted afterwards search the transcript which that call filled.
 */
#include "tests/gamemaster/ActionRefereeFixture.h"

#include "rules/CEquipment.h"
#include "things/ThingTypes.h"

namespace gmtest {

namespace {

constexpr uint16_t KEY_RECORD = 5;

}  // namespace

ActionRefereeTest::ActionRefereeTest() {
    world_.master.world = &world_.world;
    world_.master.ready = 1;
    sItemRecord key = testsupport::MakeItemRecord(4);
    key.itemId = KEY_RECORD;
    sItemRecord mail = testsupport::MakeItemRecord(4);
    mail.spellFailure = 20;
    sItemRecord shield = testsupport::MakeItemRecord(4);
    shield.spellFailure = 10;
    // Order fixes the table positions: key 0, mail 1, shield 2.
    items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{},
                                                           std::vector<sItemRecord>{key, mail, shield});
}

testsupport::TestRulesActor* ActionRefereeTest::Character(const Vector3& at) {
    testsupport::TestRulesActor* actor = testsupport::AddTestActor(world_.world, THING_TYPE_PLAYER_CHARACTER, at, 10);
    world_.master.GetParty().AddPartyMember(Id(actor));
    return actor;
}

// Writes a fight of one combatant straight into the session, so index 0 is both the actor and the
// current turn.
void ActionRefereeTest::StartFightWithTurnOf(const cRenderedThing* actor) {
    CCombatSession& combat = world_.master.combat;
    combat.active = 1;
    combat.ids[0] = Id(actor);
    combat.combatantCount = 1;
    combat.current = 0;
}

// Takes at most six words, the size of p; those left out are passed as 0.
bool ActionRefereeTest::Act(const cRenderedThing* actor, std::initializer_list<int32_t> words) {
    int32_t p[6] = {};
    size_t n = 0;
    for (int32_t word : words) p[n++] = word;
    // Drops earlier lines, so later checks see this action's messages only.
    transcript_.Clear();
    return world_.master.HandleAction(Id(actor), p[0], p[1], p[2], p[3], p[4], p[5]);
}

std::vector<int32_t> ActionRefereeTest::Texts() const {
    std::vector<int32_t> texts;
    for (const std::string& line : transcript_.Lines()) {
        // The prefix is 16 characters long, so stoi starts at the first word and stops at the
        // space after it.
        if (line.rfind("57 14:0 -> 6:0 [", 0) == 0) texts.push_back(std::stoi(line.substr(16)));
    }
    return texts;
}

bool ActionRefereeTest::Posted(const std::string& line) const {
    for (const std::string& posted : transcript_.Lines()) {
        if (posted == line) return true;
    }
    return false;
}

std::string ActionRefereeTest::ToThing(int32_t code, int32_t to, std::initializer_list<int32_t> words, uint32_t delay) {
    std::string text = std::to_string(code) + " 14:0 -> 2:" + std::to_string(to) + " [";
    size_t n = 0;
    for (int32_t word : words) text += (n++ != 0 ? " " : "") + std::to_string(word);
    // Pads to nine words: code 5, to 3, words {7}, delay 0 give "5 14:0 -> 2:3 [7 0 0 0 0 0 0 0 0]
    // +0 net".
    for (; n < 9; ++n) text += " 0";
    return text + "] +" + std::to_string(delay) + " net";
}

}  // namespace gmtest

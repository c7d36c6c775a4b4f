/*
 * Sets up a game master in play mode with its world, and gives tests short ways to add actors,
 * move time and deliver messages. The constructor points the shared game state and the combatant
 * holding at the fixture's own members, and the destructor takes those pointers back before the
 * members are destroyed. Send posts a message and has the master handle it within the same call.
 */
#include "tests/gamemaster/GameMasterFixture.h"

#include "core/GameMessageAddress.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"

namespace gmtest {

GameMasterFixture::GameMasterFixture() {
    StampSystemTime();
    game_.state.world = &world_;
    game_.state.gameMaster = &master_;
    game_.state.gameMode = GAME_MODE_PLAY;
    SetCombatantHolding(&holding_);
    master_.world = &world_;
    master_.ready = 1;
}

GameMasterFixture::~GameMasterFixture() {
    // The held actors go while their world lives.
    holding_.Clear();
    SetCombatantHolding(nullptr);
    game_.state.world = nullptr;
    game_.state.gameMaster = nullptr;
}

testsupport::TestRulesActor* GameMasterFixture::AddCharacter(const Vector3& at, int32_t hitPoints, bool inParty) {
    testsupport::TestRulesActor* actor = testsupport::AddTestActor(world_, THING_TYPE_PLAYER_CHARACTER, at, hitPoints);
    EXPECT_NE(actor, nullptr);
    if (actor != nullptr && inParty) {
        master_.GetParty().AddPartyMember(Id(actor));
        // Stays 1 however many characters join, since they all go into the one party.
        master_.partyCount = 1;
    }
    return actor;
}

testsupport::TestRulesActor* GameMasterFixture::AddMonster(const Vector3& at, int32_t hitPoints, int32_t faction) {
    testsupport::TestRulesActor* actor = testsupport::AddTestActor(world_, THING_TYPE_MONSTER, at, hitPoints);
    EXPECT_NE(actor, nullptr);
    if (actor != nullptr) actor->faction = faction;
    return actor;
}

void GameMasterFixture::Advance(uint32_t milliseconds) {
    clock_->Advance(milliseconds);
    StampSystemTime();
}

void GameMasterFixture::Send(int32_t senderType, int32_t senderId, int32_t code, std::initializer_list<int32_t> words) {
    // Words not given stay 0; the list may hold at most nine.
    int32_t p[9] = {};
    size_t n = 0;
    for (int32_t word : words) p[n++] = word;
    queue_.queue.PostMessage(senderType, senderId, ADDRESS_GAME_MASTER, 0, code, p[0], p[1], p[2], p[3], p[4], p[5], 0,
                             false, p[6], p[7], p[8], 0, -1);
    master_.HandleMessage();
}

}  // namespace gmtest

#include "rules/CParty.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/cMessageManager.h"
#include "rules/CBrelActor.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

class CPartyTest : public ::testing::Test {
protected:
    CPartyTest() {
        scope_.state.world = &world_;
        SetMessageManager(&queue_);
    }
    ~CPartyTest() override { SetMessageManager(nullptr); }

    // Adds a character with the hit points to the world; returns its id.
    int32_t Character(int32_t hitPoints) {
        auto actor = std::make_unique<CBrelActor>();
        actor->thingType = THING_TYPE_PLAYER_CHARACTER;
        actor->maxHitPoints = 10;
        actor->hitPoints = hitPoints;
        CBrelActor* added = actor.get();
        EXPECT_TRUE(world_.GetActorList().Add(std::move(actor)));
        return static_cast<int32_t>(added->id);
    }
    const cRenderedThing& Thing(int32_t id) { return *world_.GetActorList().FindById(static_cast<uint32_t>(id)); }
    // The texts posted to the game object since the last call.
    std::vector<int32_t> TextsShown() {
        std::vector<int32_t> texts;
        sGameMessage message;
        while (queue_.GetMessage(message, ADDRESS_GAME, 0) != 0) {
            EXPECT_EQ(message.code, GAMEMESSAGE_SHOW_TEXT);
            EXPECT_EQ(message.senderType, ADDRESS_GAME_MASTER);
            texts.push_back(message.p1);
        }
        return texts;
    }

    testsupport::GameStateScope scope_;
    CWorld world_;
    cMessageManager queue_;
};

TEST_F(CPartyTest, ColoursFollowTheMembers) {
    CParty party;
    const int32_t a = Character(5);
    const int32_t b = Character(5);
    const int32_t c = Character(5);
    ASSERT_TRUE(party.AddPartyMember(a));
    ASSERT_TRUE(party.AddPartyMember(b));
    ASSERT_TRUE(party.AddPartyMember(c));
    // Slot 0: alpha 255, red 0, green 0, blue 183.
    EXPECT_FLOAT_EQ(Thing(a).tint.a, 1.0f);
    EXPECT_FLOAT_EQ(Thing(a).tint.r, 0.0f);
    EXPECT_FLOAT_EQ(Thing(a).tint.b, 183.0f / 255.0f);
    EXPECT_FLOAT_EQ(Thing(b).tint.g, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(Thing(c).tint.r, 122.0f / 255.0f);

    ASSERT_TRUE(party.RemovePartyMember(a));
    EXPECT_EQ(party.GetMemberCount(), 2);
    EXPECT_EQ(party.GetMember(0), b);
    EXPECT_EQ(party.GetMember(1), c);
    EXPECT_EQ(party.slotColours[0], 0xFF007F06u);
    EXPECT_EQ(party.slotColours[1], 0xFF7A006Cu);
    EXPECT_EQ(party.slotColours[2], 0xFF0000B7u);
    // The remaining members keep their tint; the next member gets colour 0.
    EXPECT_FLOAT_EQ(Thing(b).tint.g, 127.0f / 255.0f);
    const int32_t d = Character(5);
    ASSERT_TRUE(party.AddPartyMember(d));
    EXPECT_FLOAT_EQ(Thing(d).tint.b, 183.0f / 255.0f);
    EXPECT_TRUE(TextsShown().empty());
}

TEST_F(CPartyTest, SixMembersAtMost) {
    CParty party;
    for (int member = 0; member < CParty::MAX_MEMBERS; ++member) EXPECT_TRUE(party.AddPartyMember(Character(5)));
    EXPECT_FALSE(party.AddPartyMember(Character(5)));
    EXPECT_EQ(party.GetMemberCount(), 6);
    // A member whose thing is gone still takes a slot.
    EXPECT_TRUE(CParty().AddPartyMember(987654321));
}

TEST_F(CPartyTest, TheLastMemberStandingCannotLeave) {
    CParty party;
    const int32_t a = Character(5);
    ASSERT_TRUE(party.AddPartyMember(a));
    EXPECT_FALSE(party.RemovePartyMember(a));
    EXPECT_EQ(TextsShown(), std::vector<int32_t>{CParty::TEXT_LAST_MEMBER});

    const int32_t down = Character(0);
    const int32_t dying = Character(-4);
    ASSERT_TRUE(party.AddPartyMember(down));
    ASSERT_TRUE(party.AddPartyMember(dying));
    EXPECT_FALSE(party.RemovePartyMember(a));
    EXPECT_EQ(TextsShown(), std::vector<int32_t>{CParty::TEXT_LAST_MEMBER});
    // Nobody up and an id that is no member: refused with the text as well.
    CParty fallen;
    ASSERT_TRUE(fallen.AddPartyMember(down));
    ASSERT_TRUE(fallen.AddPartyMember(dying));
    EXPECT_FALSE(fallen.RemovePartyMember(5));
    EXPECT_EQ(TextsShown(), std::vector<int32_t>{CParty::TEXT_LAST_MEMBER});
    // A down member may leave while another stands.
    EXPECT_TRUE(party.RemovePartyMember(down));
    EXPECT_EQ(party.GetMemberCount(), 2);
    // An id that is no member while others stand: only a log line.
    testsupport::LogCapture log;
    EXPECT_FALSE(party.RemovePartyMember(5));
    EXPECT_TRUE(log.Contains("WARNING: CParty::RemovePartyMember could not find party-member to remove"));
    EXPECT_TRUE(TextsShown().empty());
}

TEST_F(CPartyTest, IsMemberIgnoresStaleIds) {
    CParty party;
    const int32_t a = Character(5);
    const int32_t b = Character(5);
    ASSERT_TRUE(party.AddPartyMember(a));
    ASSERT_TRUE(party.AddPartyMember(b));
    ASSERT_TRUE(party.RemovePartyMember(b));
    // b's id still lies in slot 1, beyond the member count.
    EXPECT_EQ(party.memberIds[1], b);
    EXPECT_FALSE(party.IsMember(b));
    EXPECT_TRUE(party.IsMember(a));
    EXPECT_FALSE(party.IsMember(-1));
    EXPECT_EQ(party.GetMember(1), -1);
}

}  // namespace

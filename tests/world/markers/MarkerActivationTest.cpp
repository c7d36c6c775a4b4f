/*
 * Drives marker activation through whole frames: a test loads a small map, places actors, runs
 * frames and reads light counts, marker states, the pending and active lists, the log and sent
 * messages. Lights serve as the visible effect, because each firing of a light marker adds one to
 * the scene. The relay tests put a running server session in front of the same level and use a
 * second marker manager, on the world's own level, as the client. A move or a changed flag shows
 * its effect at the next frame, so the order of moves and frames is part of each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameFlag.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"
#include "tests/world/markers/MarkerLevelFixture.h"
#include "things/cActorList.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/CLevel.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/MarkerConditions.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

namespace layout = marker_map_layout;
using markertest::MarkerLevelFixture;

// The modes used here are 0 for once per game, 1 for once per visit and 2 for continuous. Tests
// that need neighbouring markers apart pass a smaller radius than the default.
sMarkerRecord Light(const Vector3& at, uint8_t mode, uint32_t radius = 100) {
    sMarkerRecord record = forge::MakeLightMarker(at, 1, 10.0f, 0xFFFFFFFFu);
    record.SetU8(layout::MARKER_TRIGGER_MODE, mode);
    record.SetU32(layout::MARKER_RADIUS, radius);
    return record;
}

// Works on its own copy, so the caller's record keeps its mode.
sMarkerRecord WithMode(sMarkerRecord record, uint8_t mode) {
    record.SetU8(layout::MARKER_TRIGGER_MODE, mode);
    return record;
}

class MarkerActivationTest : public MarkerLevelFixture {
protected:
    // Counts firings as long as no partition has been released, since a release takes its lights
    // down again.
    int Lights() const { return scene_.GetLightCount(); }
};

TEST_F(MarkerActivationTest, EachTriggerModeFiresByItsRule) {
    // The markers lie 2000 apart with a radius of 100, so the hero touches one at a time, and the
    // away point touches none.
    const Vector3 once(0, 0, 0), visit(2000, 0, 0), continuous(4000, 0, 0);
    Load({Light(once, 0), Light(visit, 1), Light(continuous, 2)});
    cRenderedThing* hero = AddActor(THING_TYPE_PLAYER_CHARACTER, once);
    const Vector3 away(0, 3000, 0);

    Frame();
    EXPECT_EQ(Lights(), 1);
    EXPECT_EQ(StateAt(once), 1);
    // Once per game: walking away and back does not fire it again.
    hero->SetPosition(away);
    Frame();
    hero->SetPosition(once);
    Frame();
    EXPECT_EQ(Lights(), 1);

    // Once per visit: the same while its partition stays bound.
    hero->SetPosition(visit);
    Frame();
    EXPECT_EQ(Lights(), 2);
    EXPECT_EQ(StateAt(visit), 1);
    hero->SetPosition(away);
    Frame();
    hero->SetPosition(visit);
    Frame();
    EXPECT_EQ(Lights(), 2);

    // Continuous: once when first touched, again only after a pass without
    // a touch; it keeps no fired state.
    hero->SetPosition(continuous);
    // Three frames on the spot add one light, from 2 to 3: the marker stays touched from pass to
    // pass and does not fire again.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Lights(), 3);
    EXPECT_EQ(StateAt(continuous), 0);
    // This frame is the pass without a touch. Without it the hero would seem never to have left,
    // and the count would stay at 3.
    hero->SetPosition(away);
    Frame();
    hero->SetPosition(continuous);
    Frame();
    EXPECT_EQ(Lights(), 4);
}

TEST_F(MarkerActivationTest, AMarkerFiresOnlyInsideItsRadius) {
    const Vector3 at(0, 0, 0);
    Load({Light(at, 0, 100)});
    // The radius itself is outside: at a distance of exactly 100 nothing happens, at 99.5 the
    // marker fires.
    cRenderedThing* hero = AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0));
    Frame();
    EXPECT_EQ(Lights(), 0);
    EXPECT_EQ(StateAt(at), 0);
    hero->SetPosition(Vector3(99.5f, 0, 0));
    Frame();
    EXPECT_EQ(Lights(), 1);
}

TEST_F(MarkerActivationTest, LeavingAPartitionForTwentySecondsTakesItsLightsDownTillThePartyComesBack) {
    const Vector3 visit(0, 0, 0), once(0, 100, 0);
    // The two markers are 100 apart with a radius of 50, so standing on one does not touch the
    // other.
    Load({Light(visit, 1, 50), Light(once, 0, 50)});
    cRenderedThing* hero = AddActor(THING_TYPE_PLAYER_CHARACTER, visit);
    Frame();
    hero->SetPosition(once);
    Frame();
    EXPECT_EQ(Lights(), 2);
    // Far away, the partition is no longer gathered; 20001 ms later it is
    // released: its lights go, and since nothing keeps a light, both markers
    // may fire again, the once-per-game one too.
    hero->SetPosition(Vector3(0, 5000, 0));
    Frame();
    Advance(20001);
    partitions_.ExpireNodes();
    EXPECT_EQ(Lights(), 0);
    // Here a marker manager owns the partition, so the release clears the fired states along with
    // the lights. In the partition cache tests no manager owns the entries, and a fired state
    // outlives the release.
    EXPECT_EQ(StateAt(visit), 0);
    EXPECT_EQ(StateAt(once), 0);
    hero->SetPosition(visit);
    Frame();
    hero->SetPosition(once);
    Frame();
    EXPECT_EQ(Lights(), 2);
}

TEST_F(MarkerActivationTest, AFailedConditionIsRetriedOnlyAfterTheThingLeft) {
    sMarkerRecord guarded = Light(Vector3(0, 0, 0), 0);
    // Slot 0 asks for a flag of kind 2 under the tag with the value 2.
    guarded.SetCondition(0, 2, "ORCS", 2);
    Load({guarded});
    cRenderedThing* hero = AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    Frame();
    EXPECT_EQ(Lights(), 0);
    EXPECT_EQ(markers_.GetPendingCount(), 1);
    // The condition holds now, but the marker stays pending while touched.
    game_.AddFlag(2, "orcs", 2);
    Frame();
    Frame();
    EXPECT_EQ(Lights(), 0);
    EXPECT_EQ(markers_.GetPendingCount(), 1);
    // A frame without a touch drops the marker from the pending list, so coming back tests the
    // condition afresh.
    hero->SetPosition(Vector3(0, 1000, 0));
    Frame();
    EXPECT_EQ(markers_.GetPendingCount(), 0);
    hero->SetPosition(Vector3(0, 0, 0));
    Frame();
    EXPECT_EQ(Lights(), 1);
}

TEST_F(MarkerActivationTest, SuppressedPassesRecordMarkersWithoutFiringThem) {
    const Vector3 encounter(0, 0, 0), continuous(0, 50, 0), once(0, -50, 0);
    // The encounter gets mode 1 because a mode 0 marker still fires in a suppressed pass, as the
    // light at once shows. All three markers lie within reach of the origin.
    Load({WithMode(forge::MakeEncounterMarker(encounter, 0, 0), 1), Light(continuous, 2), Light(once, 0)},
         {forge::MakeEncounter("ORCS", {1}, {{0, 0, 0}}, 5)});
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    markers_.suppressFlag = 1;
    Frame();
    // The frame clears the flag itself, so one setting suppresses one pass.
    EXPECT_EQ(markers_.suppressFlag, 0);
    // The encounter counts as fired although no spawn request reached the game master, so it stays
    // quiet for the rest of this visit.
    EXPECT_EQ(StateAt(encounter), 1);
    EXPECT_TRUE(Take(ADDRESS_GAME_MASTER, 0).empty());
    // Only the once-per-game light was made.
    EXPECT_EQ(Lights(), 1);
    EXPECT_EQ(markers_.GetActiveCount(), 3);
}

TEST_F(MarkerActivationTest, TheActiveListHoldsFiftyMarkers) {
    std::vector<sMarkerRecord> lights;
    // One partition keeps at most 50 markers, so the 60 lights stand in two rows on either side of
    // x = 0. The farthest is about 31 from the actor, well inside the radius of 100.
    for (int i = 0; i < 30; ++i) lights.push_back(Light(Vector3(-10, static_cast<float>(i), 0), 0));
    for (int i = 0; i < 30; ++i) lights.push_back(Light(Vector3(10, static_cast<float>(i), 0), 0));
    Load(lights);
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    Frame();
    // Every marker fired; the list keeps the first 50 without a word.
    EXPECT_EQ(Lights(), 60);
    EXPECT_EQ(markers_.GetActiveCount(), 50);
    EXPECT_FALSE(log_.Contains("exceeded max active markers"));
    // A marker that the server fires beyond them is refused with the warning.
    EXPECT_FALSE(markers_.AddActiveMarker(0, 0, 1, -1, -1));
    EXPECT_TRUE(log_.Contains("WARNING: exceeded max active markers!\n"));
}

TEST_F(MarkerActivationTest, TheThrottleRunsSixFramesInTenAndABurstAfterAFullScan) {
    // The area is continuous, so it can report the character again and again instead of once.
    Load({WithMode(forge::MakeEncounterAreaMarker(Vector3(0, 0, 0), true, {}), 2)});
    cRenderedThing* hero = AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    const int32_t id = static_cast<int32_t>(hero->id);
    // The encounter area takes the character in at every pass that runs.
    auto ran = [&] {
        // Cleared before each frame, so an id left by an earlier pass cannot pass for a new one.
        master_.markerPlayers.fill(-1);
        ThrottledFrame();
        return master_.markerPlayers[0] == id;
    };
    // Frames 1 to 11: the first full scan and its burst, up to the counter's
    // tenth step; then the frames whose counter is 5 to 10, six in ten.
    for (int frame = 1; frame <= 31; ++frame) {
        // Frame 12 has counter 1 and is skipped, as are 13 to 15; frame 16 has counter 5 and runs,
        // and so on to frame 21 with counter 0. That is six runs in ten.
        const int counter = frame <= 11 ? 0 : (frame - 11) % 10;
        EXPECT_EQ(ran(), counter == 0 || counter >= 5) << "frame " << frame;
    }
    // Asking for a full scan restarts the burst of 11 running frames; the 12th is skipped, just as
    // frame 12 was above.
    markers_.fullScan = 1;
    for (int frame = 1; frame <= 11; ++frame) EXPECT_TRUE(ran()) << "burst frame " << frame;
    EXPECT_FALSE(ran());
}

TEST_F(MarkerActivationTest, OnlyLivingPartyMembersFireOutsideCombat) {
    Load({Light(Vector3(0, 0, 0), 0)});
    CBrelActor* fallen = AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    fallen->hitPoints = 0;
    // This second character is alive but is added with false, so it is not a party member and must
    // not fire the marker either.
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), false);
    Frame();
    EXPECT_EQ(Lights(), 0);
    // The refused touches left nothing pending, so the marker fires at the next frame without the
    // character having to step away first.
    fallen->hitPoints = 3;
    Frame();
    EXPECT_EQ(Lights(), 1);
}

TEST_F(MarkerActivationTest, InCombatOnlyTheCombatantWhoseTurnItIsFires) {
    Load({Light(Vector3(0, 0, 0), 0), Light(Vector3(0, 3000, 0), 0)});
    CBrelActor* waiting = AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    CBrelActor* acting = AddActor(THING_TYPE_MONSTER, Vector3(0, 3000, 0), false);
    game_.state.combatState = COMBAT_STATE_COMBAT;
    master_.combat.active = 1;
    master_.combat.combatantCount = 2;
    master_.combat.ids[0] = static_cast<int32_t>(waiting->id);
    master_.combat.ids[1] = static_cast<int32_t>(acting->id);
    // An index into ids, so the turn belongs to the monster. It fires its marker without being in
    // the party, while the party member standing on the other marker fires nothing.
    master_.combat.current = 1;
    Frame();
    EXPECT_EQ(Lights(), 1);
    EXPECT_EQ(StateAt(Vector3(0, 3000, 0)), 1);
    EXPECT_EQ(StateAt(Vector3(0, 0, 0)), 0);
}

// Needs no level: the check takes the marker's bytes and the hour, so a record made on the spot is
// enough.
TEST(MarkerConditionsTest, TheTimeOfDayHoldsByDayForValueOneAndByNightOtherwise) {
    struct Case {
        uint8_t value;
        float hours;
        bool holds;
    };
    // Day includes both ends, 3.0 and 21.0. Value 2 fails at 3.0, which shows that a value other
    // than 1 asks for night.
    const Case cases[] = {{1, 3.0f, true},  {1, 21.0f, true},  {1, 2.9f, false}, {1, 21.1f, false},
                          {0, 2.9f, true},  {0, 21.5f, true},  {0, 12.0f, false}, {2, 3.0f, false}};
    for (const Case& c : cases) {
        sMarkerRecord marker = Light(Vector3(0, 0, 0), 0);
        // Kind 4 is the time of day. It sits in slot 2 here and in slot 1 below, so the kind does
        // not depend on the slot.
        marker.SetCondition(2, 4, "", c.value);
        EXPECT_EQ(CheckMarkerConditions(marker.bytes, c.hours), c.holds) << int(c.value) << " at " << c.hours;
    }
    // Kinds without a test hold; the first failing slot decides.
    sMarkerRecord marker = Light(Vector3(0, 0, 0), 0);
    // Kind 9 has no test and holds, which leaves the day condition in slot 1 to decide: noon
    // passes, 23.0 does not.
    marker.SetCondition(0, 9, "x", 1);
    marker.SetCondition(1, 4, "", 1);
    EXPECT_TRUE(CheckMarkerConditions(marker.bytes, 12.0f));
    EXPECT_FALSE(CheckMarkerConditions(marker.bytes, 23.0f));
}

TEST_F(MarkerActivationTest, NothingFiresWhileTheGameMasterDoesNotRun) {
    Load({Light(Vector3(0, 0, 0), 0)});
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    master_.ready = 0;
    Frame();
    EXPECT_EQ(Lights(), 0);
}

// Session objects without an engine.
class EnginelessServer final : public cServerObject {
public:
    EnginelessServer() : cServerObject(WITHOUT_ENGINE, GAME_PORT, false) {}
};
class EnginelessClient final : public cClientObject {
public:
    EnginelessClient() : cClientObject(WITHOUT_ENGINE) {}
};

// A server whose session runs fires a network marker and tells its clients;
// a client applies only what its server sent.
class MarkerRelayTest : public MarkerActivationTest {
protected:
    // Network firing needs all of these together: a running session, the network object, the
    // server role and the network game flag.
    MarkerRelayTest() {
        server_.SetSessionState(SESSION_STATE_RUNNING);
        services_.networkObject = &server_;
        services_.server = true;
        game_.state.networkGame = 1;
    }
    // The client's markers: the manager of the world's own level, on the
    // same marker map.
    CMarkerManager& ClientMarkers() { return *world_.GetMarkerManager(); }
    // Call it after Load, since it opens the same map file. The client manager shares the
    // partition cache with the server's manager but has entries and states of its own. A failed
    // ASSERT here ends this helper, not the calling test.
    void LoadClient() {
        ASSERT_TRUE(world_.GetLevel().Init(&world_));
        CMarkerManager& client = ClientMarkers();
        client.SetPartitionManager(&partitions_);
        client.SetActorList(&world_.GetActorList());
        client.SetHost(&level_);
        ASSERT_TRUE(client.LoadLmm("level.lmm"));
    }
    void BecomeClient() {
        services_.server = false;
        master_.levelEntered = 1;
    }

    EnginelessServer server_;
};

TEST_F(MarkerRelayTest, TheServerSendsFiredNetworkMarkersAndTheClientAppliesThem) {
    const Vector3 encounter(0, 0, 0), light(0, 50, 0);
    Load({forge::MakeEncounterMarker(encounter, 0, 0), Light(light, 0)},
         {forge::MakeEncounter("ORCS", {1}, {{0, 0, 0}}, 5)});
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    Frame();
    // The encounter is a network marker: sent from and to the network object,
    // not queued here; the light is not.
    ASSERT_EQ(services_.sent.size(), 1u);
    const sGameMessage sent = services_.sent[0];
    EXPECT_EQ(sent.code, GAMEMESSAGE_NET_MARKER);
    EXPECT_EQ(sent.senderType, ADDRESS_NETWORK);
    EXPECT_EQ(sent.recipientType, ADDRESS_NETWORK);
    // A key is the partition times 256 plus the marker's index, plus 1. Partition 3 with index 2
    // gives 0x303, and taking 1 off before splitting gives back 3 and 2.
    const uint32_t key = KeyAt(encounter);
    EXPECT_EQ(static_cast<uint32_t>(sent.p1), (key - 1) >> 8);
    EXPECT_EQ(static_cast<uint32_t>(sent.p2), (key - 1) & 0xFF);
    EXPECT_EQ(sent.p3, 1);
    // An encounter has no object-state slot, so both slot and value are -1.
    EXPECT_EQ(sent.p4, -1);
    EXPECT_EQ(sent.p5, -1);
    EXPECT_TRUE(Take(ADDRESS_NETWORK, 0).empty());

    // On the client the marker does not fire by itself; the relayed message
    // arrives with the host's owner word and applies it.
    LoadClient();
    BecomeClient();
    // Throws away what the server's own firing queued for the game master, so the check at the end
    // sees the client's requests alone.
    Take(ADDRESS_GAME_MASTER, 0);
    sGameMessage arrived = sent;
    arrived.owner = cNetworkObject::HOST_MESSAGE_OWNER;
    EnginelessClient client;
    client.HandleLocalMessage(arrived);
    int i, j, k;
    ClientMarkers().CellOfPoint(encounter, i, j, k);
    EXPECT_EQ(ClientMarkers().GetPartitionEntryAt(i, j, k)->states[static_cast<size_t>(sent.p2)], 1);
    GetObjectStateManager().Reset();
    EXPECT_EQ(ClientMarkers().GetActiveCount(), 1);
    // The host's game master repeats its spawn to the clients itself: the
    // client asks for none, which would go to the host and roll its chance
    // again.
    EXPECT_TRUE(Take(ADDRESS_GAME_MASTER, 0).empty());
    // Still the one message from the server: applying a marker must not send it on again.
    EXPECT_EQ(services_.sent.size(), 1u);
}

TEST_F(MarkerRelayTest, AnItemMarkerTravelsWithItsObjectStateSlot) {
    const size_t size = GetObjectStateManager().GetBuffer().size();
    sMarkerRecord kept = forge::MakeItemMarker(Vector3(0, 0, 0), MARKER_ITEM_PLAIN, 0, 0);
    // The number after the letters names the object-state slot, here 5.
    kept.SetText(layout::ITEM_TAG, 8, "1ZZ5");
    // A slot past the object-state buffer is neither read nor sent.
    sMarkerRecord outside = kept;
    outside.SetPosition(Vector3(0, 20, 0));
    outside.SetText(layout::ITEM_TAG, 8, "1ZZ" + std::to_string(size));
    Load({kept, outside});
    // Set before the frame, because the slot is read when the marker fires; the 3 then travels as
    // p5.
    GetObjectStateManager().GetBuffer()[5] = 3;
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    Frame();
    ASSERT_EQ(services_.sent.size(), 2u);
    for (const sGameMessage& sent : services_.sent) {
        // The index in p2 tells which marker a message belongs to, so the order of sending does
        // not matter.
        const bool first = static_cast<uint32_t>(sent.p2) == ((KeyAt(Vector3(0, 0, 0)) - 1) & 0xFF);
        SCOPED_TRACE(first ? "1ZZ5" : "outside");
        EXPECT_EQ(sent.code, GAMEMESSAGE_NET_MARKER);
        EXPECT_EQ(sent.p3, 1);
        EXPECT_EQ(sent.p4, first ? 5 : -1);
        EXPECT_EQ(sent.p5, first ? 3 : -1);
    }
    // The object-state buffer is shared by the tests in this program, so the 3 must not stay
    // behind.
    GetObjectStateManager().Reset();
}

TEST_F(MarkerRelayTest, TheClientDropsMarkersFromOthersAndOutOfRange) {
    const Vector3 encounter(0, 0, 0);
    Load({forge::MakeEncounterMarker(encounter, 0, 0)}, {forge::MakeEncounter("ORCS", {1}, {{0, 0, 0}}, 5)});
    LoadClient();
    BecomeClient();
    const uint32_t key = KeyAt(encounter);
    const int32_t partition = static_cast<int32_t>((key - 1) >> 8);
    struct Case {
        const char* what;
        int32_t owner;
        int32_t partition;
        int32_t index;
        int32_t slot;
        const char* log;
    };
    const int32_t bufferSize = static_cast<int32_t>(GetObjectStateManager().GetBuffer().size());
    // Each case spoils one field of an otherwise good message. The map has a single marker, so
    // index 1 is the first past its partition, and the buffer size is the first slot past the
    // buffer.
    const Case cases[] = {
        {"relayed from a joiner", 3, partition, 0, -1, "not the server"},
        {"a local message", -1, partition, 0, -1, "not the server"},
        {"slot past the buffer", 0, partition, 0, bufferSize, "INVALID MARKER"},
        {"index past the partition", 0, partition, 1, -1, "INVALID MARKER"},
        {"negative index", 0, partition, -1, -1, "INVALID MARKER"},
        {"partition past the grid", 0, 99999, 0, -1, "INVALID MARKER"},
        {"negative partition", 0, -1, 0, -1, "INVALID MARKER"},
    };
    EnginelessClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or a line from an earlier case would satisfy the check.
        log_.Clear();
        sGameMessage message;
        message.Set(ADDRESS_NETWORK, 0, ADDRESS_NETWORK, 0, GAMEMESSAGE_NET_MARKER, c.partition, c.index, 1, c.slot,
                    7, 0, 0, 0, 0, 0);
        message.owner = c.owner;
        client.HandleLocalMessage(message);
        EXPECT_TRUE(log_.Contains(c.log));
        EXPECT_EQ(ClientMarkers().GetActiveCount(), 0);
        int i, j, k;
        ClientMarkers().CellOfPoint(encounter, i, j, k);
        // A refused message must leave no trace: no active marker, no fired state.
        EXPECT_EQ(ClientMarkers().GetPartitionEntryAt(i, j, k)->states[0], 0);
    }
    EXPECT_TRUE(Take(ADDRESS_GAME_MASTER, 0).empty());

    // A good one writes its object-state slot.
    sGameMessage good;
    // The same shape as the refused ones, now with owner 0, index 0, slot 5 and the value 9 to
    // store.
    good.Set(ADDRESS_NETWORK, 0, ADDRESS_NETWORK, 0, GAMEMESSAGE_NET_MARKER, partition, 0, 1, 5, 9, 0, 0, 0, 0, 0);
    good.owner = 0;
    client.HandleLocalMessage(good);
    EXPECT_EQ(GetObjectStateManager().GetBuffer()[5], 9);
    EXPECT_EQ(ClientMarkers().GetActiveCount(), 1);
    GetObjectStateManager().Reset();
}

TEST_F(MarkerRelayTest, ANetworkMarkerIsNotFiredByAClient) {
    Load({forge::MakeEncounterMarker(Vector3(0, 0, 0), 0, 0), Light(Vector3(0, 50, 0), 0)},
         {forge::MakeEncounter("ORCS", {1}, {{0, 0, 0}}, 5)});
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    BecomeClient();
    // The fixture's own manager now runs as a client. It leaves the encounter to the server but
    // still fires the light, which is not a network marker.
    Frame();
    EXPECT_EQ(StateAt(Vector3(0, 0, 0)), 0);
    EXPECT_EQ(Lights(), 1);
    EXPECT_TRUE(services_.sent.empty());
}

TEST_F(MarkerRelayTest, TheServerWaitsForItsSessionToRun) {
    Load({Light(Vector3(0, 0, 0), 0)});
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    // Even a light, which is not sent to clients, waits for the session. The marker is left
    // untouched, so it fires at the first frame after the session starts.
    server_.SetSessionState(SESSION_STATE_READY_TO_CONNECT);
    Frame();
    EXPECT_EQ(Lights(), 0);
    server_.SetSessionState(SESSION_STATE_RUNNING);
    Frame();
    EXPECT_EQ(Lights(), 1);
}

}  // namespace

/*
 * Checks how the game master keeps named flags, marker attendance and critical path items, and how
 * that state survives being written to bytes and read back. The flag tests act on a live master
 * and count the nodes of the list in the shared game state. The save tests fill the master, save
 * it to a file, take the bytes, cut or patch them where needed, reset the master, load and
 * compare. The last group works on the flag records themselves, where a failed read must leave the
 * existing list as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "gamemaster/GameFlagRecords.h"
#include "gamemaster/GameMasterSaveLayout.h"
#include "rules/CEncounter.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/ByteFile.h"
#include "tests/support/TempDir.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cGroup.h"

namespace {

namespace layout = gm_save_layout;
using gmtest::GameMasterFixture;

constexpr const char* RECORD_FILE = "gmdata.txt";

// Walks the linked list from its head, so a test can tell a write that changed an existing flag
// from one that added a node.
int CountFlags(const sGameState& state) {
    int count = 0;
    for (const sGameFlag* flag = state.gameFlags.get(); flag != nullptr; flag = flag->next.get()) ++count;
    return count;
}

class GameFlagTest : public GameMasterFixture {};

TEST_F(GameFlagTest, ReadsAndWritesIgnoreLetterCaseWithinAKind) {
    EXPECT_EQ(master_.GetGameFlag("goblins", 2), -1);
    EXPECT_TRUE(master_.SetGameFlag("goblins", 2, 2));
    EXPECT_EQ(master_.GetGameFlag("GOBLINS", 2), 2);
    // A later write in other letters changes the same flag.
    EXPECT_TRUE(master_.SetGameFlag("GobLins", 2, 8));
    EXPECT_EQ(master_.GetGameFlag("goblins", 2), 8);
    EXPECT_EQ(CountFlags(game_.state), 1);
    // Another kind is another flag; the any-kind read finds the older one.
    EXPECT_EQ(master_.GetGameFlag("goblins", 3), -1);
    master_.SetGameFlag("goblins", 3, 5);
    EXPECT_EQ(master_.GetGameFlag("goblins", 3), 5);
    // Kinds 2 and 3 now hold 8 and 5 under this name; 8 comes back because kind 2 was set first.
    EXPECT_EQ(master_.GetGameFlagOfAnyKind("GOBLINS"), 8);
    // Only the first 8 characters count; values are signed bytes.
    master_.SetGameFlag("longername", 2, -3);
    // Both names cut down to "longerna", so the read finds the flag although the rest differs.
    EXPECT_EQ(master_.GetGameFlag("longernaXYZ", 2), -3);
}

// The three capital writes report success yet store nothing, so the return value alone doesn't
// prove that a flag exists. The same name in small letters is stored as an ordinary flag.
TEST_F(GameFlagTest, ObjectStateIdsAreIgnoredOnlyInCapitals) {
    EXPECT_TRUE(master_.SetGameFlag("1ZZ0042", 3, 1));
    EXPECT_TRUE(master_.SetGameFlag("2ZZ0042", 3, 1));
    EXPECT_TRUE(master_.SetGameFlag("3ZZ0042", 3, 1));
    EXPECT_EQ(CountFlags(game_.state), 0);
    EXPECT_EQ(master_.GetGameFlag("1ZZ0042", 3), -1);
    master_.SetGameFlag("1zz0042", 3, 1);
    EXPECT_EQ(CountFlags(game_.state), 1);
}

TEST_F(GameFlagTest, RestNeedsTheLeaderAndBothFollowersInsideTheMarker) {
    const int32_t leader = Id(AddCharacter({0, 0, 0}));
    const int32_t first = Id(AddCharacter({50, 0, 0}));
    const int32_t second = Id(AddCharacter({100, 0, 0}));
    cGroup& group = world_.GetGroup();
    group.SetLeader(leader);
    ASSERT_TRUE(group.AddFollower(first, Vector3(50, 0, 0)));
    ASSERT_TRUE(group.AddFollower(second, Vector3(100, 0, 0)));
    // Rest needs three different group members here. The repeated first follower and the stranger
    // bring the number of calls to four, so a plain count of calls would allow rest too early.
    master_.AddPlayerAtMarker(leader);
    master_.AddPlayerAtMarker(first);
    master_.AddPlayerAtMarker(first);
    master_.AddPlayerAtMarker(9999);  // no group member
    EXPECT_EQ(master_.restAllowed, 0);
    master_.AddPlayerAtMarker(second);
    EXPECT_EQ(master_.restAllowed, 1);
    master_.RemovePlayerAtMarker(first);
    EXPECT_EQ(master_.restAllowed, 0);
    // The follower was added twice but removed once, and no entry may remain.
    EXPECT_EQ(std::count(master_.markerPlayers.begin(), master_.markerPlayers.end(), first), 0);
}

TEST_F(GameFlagTest, NetworkAttendanceMarksTheCharacterInsideTheMarker) {
    game_.state.networkGame = 1;
    testsupport::TestRulesActor* leader = AddCharacter({0, 0, 0});
    // The group has a leader and no followers, so the leader's arrival alone is enough to allow
    // rest.
    world_.GetGroup().SetLeader(Id(leader));
    master_.AddPlayerAtMarker(Id(leader));
    EXPECT_EQ(leader->inGatheringMarker, 1);
    EXPECT_EQ(master_.restAllowed, 1);
    master_.RemovePlayerAtMarker(Id(leader));
    EXPECT_EQ(leader->inGatheringMarker, 0);
}

TEST_F(GameFlagTest, TheTwoHundredAndFirstCriticalPathItemIsRefused) {
    for (uint32_t item = 0; item < 200; ++item) ASSERT_TRUE(master_.AddCriticalPathItem(1000 + item));
    EXPECT_FALSE(master_.AddCriticalPathItem(5));
    EXPECT_EQ(master_.GetCriticalPathItemCount(), 200);
    // Items 1000 to 1199 fill indexes 0 to 199. The last one still reads 1199, so the refused 5
    // has not overwritten it.
    EXPECT_EQ(master_.GetCriticalPathItem(199), 1199u);
    EXPECT_TRUE(log_.Contains("WARNING: too many critical path items in reaped list!\n"));
}

// The save record of the game master.
class SaveRecordTest : public GameMasterFixture {
protected:
    testsupport::TempDir dir_{true};

    // The values differ from those Restart sets, so after a load a restored field can be told from
    // one that was left alone.
    void FillState() {
        master_.restAllowed = 1;
        master_.restVariant = 1;
        master_.restEncountersA.fill(4);
        master_.restEncounterCount = 3;
        master_.restEncountersB.fill(6);
        master_.AddCriticalPathItem(77);
        master_.AddCriticalPathItem(88);
    }
    void HoldEncounter(uint32_t slot, int32_t number) {
        master_.encounters[slot] = std::make_unique<CEncounter>();
        master_.encounters[slot]->encounterNumber = number;
        // The count follows the slot just filled, so slots must be filled in ascending order from
        // 0.
        master_.encounterCount = slot + 1;
    }
    std::vector<uint8_t> Save() {
        cFileHandle file;
        EXPECT_EQ(file.Open(RECORD_FILE, "wb"), 0);
        EXPECT_TRUE(master_.SaveFile(&file));
        // Closing comes before the read, as written bytes may still sit in a buffer until then.
        file.Close();
        return testsupport::ReadFileBytes(RECORD_FILE);
    }
    bool Load(const std::vector<uint8_t>& bytes, int32_t version) {
        cFileHandle file;
        EXPECT_TRUE(testsupport::OpenBytesForReading(file, RECORD_FILE, bytes));
        return master_.LoadFile(&file, version);
    }
    // A fresh game master state, as after the loaded level's start.
    void Restart() {
        // The held encounters and the world's characters stay; only the fields a load is expected
        // to bring back are reset. The party is replaced by an empty one, so membership seen later
        // must come from the record.
        master_.restAllowed = 0;
        master_.restVariant = 0;
        master_.restEncountersA.fill(-1);
        master_.restEncounterCount = 0;
        master_.restEncountersB.fill(-1);
        master_.criticalPathItemCount = 0;
        master_.encounterLinks.fill(-1);
        master_.parties[0] = std::make_unique<CParty>();
    }
};

TEST_F(SaveRecordTest, TheRecordHoldsItsFieldsAtTheirPlaces) {
    FillState();
    const int32_t member = Id(AddCharacter({0, 0, 0}));
    const int32_t outsider = Id(AddCharacter({10, 0, 0}, 10, false));
    HoldEncounter(0, 12);
    master_.encounterLinks[0] = 3;
    const std::vector<uint8_t> bytes = Save();
    ASSERT_EQ(bytes.size(), layout::RECORD_SIZE);
    ByteReader in(bytes.data(), bytes.size());
    EXPECT_EQ(bytes[layout::REST_ALLOWED], 1);
    in.Seek(layout::REST_ENCOUNTER_COUNT);
    EXPECT_EQ(in.I32(), 3);
    EXPECT_EQ(bytes[layout::CRITICAL_PATH_COUNT], 2);
    // Items take four bytes, so skipping one passes 77 and lands on 88.
    in.Seek(layout::CRITICAL_PATH_ITEMS + 4);
    EXPECT_EQ(in.U32(), 88u);
    in.Seek(layout::ENCOUNTER_LINKS);
    // Links are saved as pairs of encounter number and link: slot 0 gives 12 and 3, and the next
    // word is the number of empty slot 1.
    EXPECT_EQ(in.I32(), 12);
    EXPECT_EQ(in.I32(), 3);
    EXPECT_EQ(in.I32(), -1);  // empty slots save number -1
    in.Seek(layout::PARTY_COUNT);
    // The count covers party members only. It is 1 here although two character ids follow, and -1
    // fills the next place.
    EXPECT_EQ(in.I32(), 1);
    EXPECT_EQ(in.I32(), member);
    EXPECT_EQ(in.I32(), outsider);  // the other player characters follow
    EXPECT_EQ(in.I32(), -1);
}

TEST_F(SaveRecordTest, EachVersionRestoresWhatItHolds) {
    FillState();
    const int32_t member = Id(AddCharacter({0, 0, 0}));
    testsupport::TestRulesActor* outsider = AddCharacter({10, 0, 0}, 10, false);
    outsider->playerControlled = 1;
    HoldEncounter(0, 12);
    HoldEncounter(1, 15);
    // Neither the default -1 nor a value used elsewhere in the record, so version 16, which holds
    // no links, must leave slot 1 at -1 while later versions bring back -2.
    master_.encounterLinks[1] = -2;
    const std::vector<uint8_t> saved = Save();

    struct Case {
        int32_t version;
        bool links;
        bool party;
    };
    for (const Case& c : {Case{16, false, false}, Case{17, true, false}, Case{18, true, false}, Case{24, true, true}}) {
        SCOPED_TRACE(c.version);
        Restart();
        // An older record is a leading part of the newest one, so cutting the saved bytes to the
        // version's size gives a valid record of that version.
        std::vector<uint8_t> bytes(saved.begin(), saved.begin() + static_cast<long>(layout::RecordSizeForVersion(c.version)));
        ASSERT_TRUE(Load(bytes, c.version));
        EXPECT_EQ(master_.restAllowed, 1);
        EXPECT_EQ(master_.restVariant, 1);
        EXPECT_EQ(master_.restEncounterCount, 3);
        EXPECT_EQ(master_.restEncountersB[9], 6);
        EXPECT_EQ(master_.GetCriticalPathItemCount(), 2);
        EXPECT_EQ(master_.GetCriticalPathItem(1), 88u);
        EXPECT_EQ(master_.encounterLinks[1], c.links ? -2 : -1);
        EXPECT_EQ(master_.GetParty().IsMember(member), c.party);
        // A rebuilt party takes the other saved player characters too.
        EXPECT_EQ(master_.GetParty().IsMember(Id(outsider)), c.party);
    }
}

TEST_F(SaveRecordTest, ShortAndMissingRecordsFail) {
    FillState();
    const std::vector<uint8_t> saved = Save();
    for (int32_t version : {16, 17, 18}) {
        SCOPED_TRACE(version);
        const size_t size = layout::RecordSizeForVersion(version);
        // Clears the message of the previous version, so the check below can't pass on an old
        // line.
        log_.Clear();
        // One byte less than the version's size is already too short.
        EXPECT_FALSE(Load(std::vector<uint8_t>(saved.begin(), saved.begin() + static_cast<long>(size - 1)), version));
        EXPECT_TRUE(log_.Contains("CGameMaster::LoadFile: Can't read gmSaveData record.\n"));
    }
    EXPECT_FALSE(master_.LoadFile(nullptr, 18));
    EXPECT_FALSE(master_.SaveFile(nullptr));
}

TEST_F(SaveRecordTest, CountsBeyondTheirListsAreClamped) {
    const int32_t member = Id(AddCharacter({0, 0, 0}));
    std::vector<uint8_t> bytes = Save();
    // The count is a single byte, so 250 fits the field but exceeds the 200 items the list can
    // hold.
    bytes[layout::CRITICAL_PATH_COUNT] = 250;
    ByteWriter party;
    // Claims nine members while the section written here has six ids: one real character and five
    // times -1. The load must stop at the list's end and skip the empty places, leaving one
    // member.
    party.I32(9);
    for (int i = 0; i < 6; ++i) party.I32(i == 0 ? member : -1);
    std::memcpy(bytes.data() + layout::PARTY_COUNT, party.Data().data(), party.Size());
    Restart();
    ASSERT_TRUE(Load(bytes, 24));
    EXPECT_EQ(master_.GetCriticalPathItemCount(), 200);
    EXPECT_EQ(master_.GetParty().GetMemberCount(), 1);
    EXPECT_TRUE(master_.GetParty().IsMember(member));
}

TEST(GameFlagRecordsTest, RecordsRoundTripWithoutMemoryAddresses) {
    testsupport::GameStateScope game;
    CGameMaster master;
    master.SetGameFlag("alpha", 2, 2);
    master.SetGameFlag("Beta1234", 3, -5);
    ByteWriter out;
    WriteGameFlagRecords(out, game.state.gameFlags.get());
    // A four-byte count comes first, then two records of fixed size.
    ASSERT_EQ(out.Size(), 4u + 2 * layout::FLAG_RECORD_SIZE);
    // The link word of every record is 0.
    for (size_t record = 0; record < 2; ++record) {
        for (size_t i = layout::FLAG_RECORD_SIZE - 4; i < layout::FLAG_RECORD_SIZE; ++i) {
            EXPECT_EQ(out.Data()[4 + record * layout::FLAG_RECORD_SIZE + i], 0);
        }
    }
    ByteReader in(out.Data().data(), out.Size());
    std::unique_ptr<sGameFlag> read;
    ASSERT_TRUE(ReadGameFlagRecords(in, read));
    // Replaces the whole list, so the reads below can only find what came from the bytes.
    game.state.gameFlags = std::move(read);
    EXPECT_EQ(master.GetGameFlag("ALPHA", 2), 2);
    EXPECT_EQ(master.GetGameFlag("beta1234", 3), -5);
}

TEST(GameFlagRecordsTest, CutSectionsAreRefusedAndChangeNothing) {
    ByteWriter out;
    out.U32(3);
    out.Zeros(2 * layout::FLAG_RECORD_SIZE);
    // The cuts leave no count, half a count, and a full count of 3 followed by only two records.
    for (size_t cut : {size_t{0}, size_t{2}, size_t{4 + 2 * layout::FLAG_RECORD_SIZE}}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(out.Data().begin(), out.Data().begin() + static_cast<long>(cut));
        ByteReader in(bytes.data(), bytes.size());
        auto kept = std::make_unique<sGameFlag>();
        sGameFlag* before = kept.get();
        EXPECT_FALSE(ReadGameFlagRecords(in, kept));
        // The same pointer shows that the list was not replaced, even where two records could be
        // read before the third was missing.
        EXPECT_EQ(kept.get(), before);
    }
    ByteWriter huge;
    // The largest possible count with no record bytes behind it must fail as well.
    huge.U32(0xFFFFFFFFu);
    ByteReader in(huge.Data().data(), huge.Size());
    std::unique_ptr<sGameFlag> none;
    EXPECT_FALSE(ReadGameFlagRecords(in, none));
}

TEST(GameFlagRecordsTest, TheSavedGameSectionLoadsOnlyWhole) {
    testsupport::TempDir dir(true);
    testsupport::GameStateScope game;
    testsupport::LogCapture log;
    CGameMaster master;
    master.SetGameFlag("kept", 2, 1);
    cFileHandle file;
    ASSERT_EQ(file.Open(RECORD_FILE, "wb"), 0);
    ASSERT_TRUE(SaveGameFlags(&file));
    file.Close();
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes(RECORD_FILE);
    // The count's lowest byte comes first, so this turns 1 into 2.
    bytes[0] = 2;  // claims a second record the file does not hold
    ASSERT_TRUE(testsupport::OpenBytesForReading(file, RECORD_FILE, bytes));
    EXPECT_FALSE(LoadGameFlags(&file));
    // Records are numbered from 0 in the message, so flag 1 is the missing second one.
    EXPECT_TRUE(log.Contains("LoadGameFlags : (ERROR) : can't read game flag 1 of 2.\n"));
    EXPECT_EQ(master.GetGameFlag("kept", 2), 1);
    file.Close();
    bytes[0] = 1;
    // Empties the live list, so finding the flag again proves that it was loaded from the file.
    game.state.gameFlags.reset();
    ASSERT_TRUE(testsupport::OpenBytesForReading(file, RECORD_FILE, bytes));
    EXPECT_TRUE(LoadGameFlags(&file));
    EXPECT_EQ(master.GetGameFlag("KEPT", 2), 1);
}

}  // namespace

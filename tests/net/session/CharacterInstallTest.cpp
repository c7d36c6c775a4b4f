// Characters other machines send for the lobby's slots, taken into the
// world, and the payload this machine sends them in.
#include "net/session/CharacterInstall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "net/session/NetCompressed.h"
#include "platform/fs/FileSystem.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "net/session/NetQueues.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/ActorWorld.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/saves/CharacterFileWriter.h"

namespace {

// FighterFile writes this id into the carried item and Sword() gives it to the table record, so
// both must keep using the same number.
constexpr uint16_t SWORD_ITEM = 7;

// A character file of the content builder: a fighter carrying a sword that
// has a model.
std::vector<uint8_t> FighterFile(int32_t id, const std::string& name, uint32_t kind = THING_TYPE_PLAYER_CHARACTER) {
    forge::CharacterFileSpec spec;
    // The default kind makes a player character; the refusal table passes a monster's kind to get
    // a well-formed file that must still be turned away.
    spec.kind = kind;
    spec.name = name;
    spec.id = id;
    spec.figure = testsupport::ActorWorld::CHARACTER_FIGURE;
    spec.maxHitPoints = 14;
    spec.hitPoints = 9;
    // The carried item lets the tests follow more than the character: it has to be registered,
    // owned by the character and gone when the character is replaced.
    spec.items = {{0, 0, SWORD_ITEM, 0, 1}};
    // The record has to stand up to the install's rules check, since a rule broken here would
    // refuse the file before the point a test is after.
    spec.record.classCount = 1;
    spec.record.classOrder[0] = 0;
    spec.record.classLevel[0] = 2;
    spec.record.experience = 1000;
    return forge::CharacterFile(spec);
}

sItemRecord Sword() {
    sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
    sword.itemId = SWORD_ITEM;
    sword.modelIndex = 3;
    return sword;
}

// Fixture that installs character files into a live actor world and compares the registry before
// and after. The members are built in the order they are declared and destroyed in reverse, so the
// item table goes before the world it serves.
class CharacterInstallTest : public ::testing::Test {
protected:
    CWorld& World() { return scene_.path.World(); }
    cActorList& Registry() { return World().GetActorList(); }
    // Walks the registry's linked list from its head and counts whatever stands in it, characters
    // and items alike. Taken before and after an install, it shows a leftover sword even when
    // nobody knows the sword's id.
    int32_t ThingCount() {
        int32_t count = 0;
        for (const cRenderedThing* thing = Registry().GetFirst(); thing != nullptr; thing = thing->next) ++count;
        return count;
    }
    // A character of this machine in the registry under its own id.
    CPlayerCharacter* OwnCharacter(int32_t id, uint8_t isTemplate) {
        auto character = std::make_unique<CPlayerCharacter>();
        // The id is set before the spawn, and the check further down makes sure the registry kept
        // it instead of giving another.
        character->id = static_cast<ThingId>(id);
        // 1 marks a ready-made character and 0 one of this machine's own; the refusal table needs
        // one of each.
        character->isTemplate = isTemplate;
        // The world takes over the character with the move, so the pointer handed back does not
        // own it.
        auto* added = static_cast<CPlayerCharacter*>(
            scene_.SpawnWalker(std::move(character), Vector3(5.0f, 5.0f, 0.0f), THING_TYPE_PLAYER_CHARACTER));
        EXPECT_NE(added, nullptr);
        EXPECT_EQ(added->id, static_cast<ThingId>(id));
        return added;
    }

    testsupport::TempDir dir_{true};
    testsupport::ActorWorld scene_;
    testsupport::ItemTableScope items_{{}, {testsupport::MakeItemRecord(ITEM_KIND_MELEE), Sword()}};
};

TEST_F(CharacterInstallTest, AReceivedCharacterStandsForTheLobbyWithItsItemsAsAReceivedCopy) {
    // With a null id check the receiver has no say, and the install's own rules alone decide about
    // the id.
    CPlayerCharacter* installed = InstallReceivedCharacter(FighterFile(216777350, "Brenna"), World(), nullptr);
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(Registry().FindById(216777350), installed);
    EXPECT_EQ(installed->name, "Brenna");
    EXPECT_EQ(installed->rosterBacked, 0) << "no character of this machine";
    EXPECT_EQ(installed->lobbyMark, 0) << "no copy of this machine's multiplayer roster";
    // The file's spec gives no position, and the installed character is expected at the origin.
    Vector3 at;
    installed->GetPosition(at);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    ASSERT_TRUE(installed->figure);
    ASSERT_NE(installed->figure->GetFigure(), nullptr);
    EXPECT_FLOAT_EQ(installed->figure->GetFigure()->GetTurnRate(), 10000.0f);
    EXPECT_TRUE(installed->figure->IsVisible());
    ASSERT_NE(installed->inventory, nullptr);
    // The file carries one item, so the head of the inventory list is the sword.
    const CEquipment* sword = installed->inventory->item;
    ASSERT_NE(sword, nullptr);
    // The item needs its own registry entry as well as its place in the inventory, and its owner
    // id must name the character it came with.
    EXPECT_EQ(Registry().FindById(sword->id), sword);
    EXPECT_EQ(sword->GetOwnerId(), static_cast<int32_t>(installed->id));
    // The file's bytes pass through a temporary file on disk, which has to be gone after a success
    // just as after a refusal.
    EXPECT_FALSE(platform::PathExists(CHARACTER_TEMP_FILE));
}

TEST_F(CharacterInstallTest, ANewerCopyReplacesTheEarlierOneAndItsItems) {
    CPlayerCharacter* first = InstallReceivedCharacter(FighterFile(233554566, "Brenna"), World(), nullptr);
    ASSERT_NE(first, nullptr);
    // Counted with the first copy and its sword in place. The second install takes two things out
    // and puts two in; a sword left behind would make the count one higher.
    const int32_t things = ThingCount();
    // From here on the test uses the id and the second pointer, as the first character has been
    // replaced.
    CPlayerCharacter* second = InstallReceivedCharacter(FighterFile(233554566, "Brenna the Bold"), World(), nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Registry().FindById(233554566), second);
    EXPECT_EQ(second->name, "Brenna the Bold");
    EXPECT_EQ(ThingCount(), things) << "the earlier copy went with its sword";
    // Both copies have the same character id, so both swords name the same owner. The lookup
    // proves that clearing the earlier copy's items did not take the new sword too.
    const cRenderedThing* sword = Registry().FindById(second->inventory->item->id);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetOwnerId(), 233554566);
}

TEST_F(CharacterInstallTest, HostileFilesAndRefusedIdsChangeNothingInTheWorld) {
    // These two stand in the registry first, so that the files claiming their ids have something
    // to collide with.
    OwnCharacter(200000001, 1);
    OwnCharacter(200000007, 0);
    std::vector<uint8_t> cut = FighterFile(216777350, "Cut");
    // Half of a valid file begins correctly and then ends early, which gets it past the writing
    // and makes the reading fail.
    cut.resize(cut.size() / 2);
    // The logged text tells which step refused the file. A null result alone would not show that,
    // because each case returns null.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool refusedByCheck;
        const char* logged;
    };
    // The cases follow the install's steps: writing the file, reading it, its kind, then its id.
    // 199999999 and 300000000 lie just outside the characters' range, while 216777350 is installed
    // by another test and is refused here through the check alone.
    const Case cases[] = {
        {"nothing", {}, false, "cannot be written"},
        {"cut short", cut, false, "could not be read"},
        {"only the kind word", {2, 0, 0, 0}, false, "could not be read"},
        {"a monster's kind", FighterFile(216777350, "Orc", THING_TYPE_MONSTER), false, "not a character"},
        {"below the characters' ids", FighterFile(199999999, "Low"), false, "199999999 is refused"},
        {"above the characters' ids", FighterFile(300000000, "High"), false, "300000000 is refused"},
        {"a ready-made character's id", FighterFile(200000001, "Usurper"), false, "200000001 is refused"},
        {"this machine's own character's id", FighterFile(200000007, "Usurper"), false, "200000007 is refused"},
        {"an id the receiver refuses", FighterFile(216777350, "Refused"), true, "216777350 is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps a message of an earlier case from satisfying this one.
        testsupport::LogCapture log;
        const int32_t things = ThingCount();
        // True lets the id in. Only the last case answers false, so the refusals before it must
        // come from the install itself.
        const ReceivedIdCheck check = [&c](uint32_t) { return !c.refusedByCheck; };
        EXPECT_EQ(InstallReceivedCharacter(c.file, World(), check), nullptr);
        EXPECT_EQ(ThingCount(), things);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(platform::PathExists(CHARACTER_TEMP_FILE));
    }
    // The files that claimed these ids must not have replaced their holders; the flag shows that
    // the ready-made character is still the original.
    const auto* ready = dynamic_cast<const CPlayerCharacter*>(Registry().FindById(200000001));
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->isTemplate, 1);
    EXPECT_NE(Registry().FindById(200000007), nullptr);
}

TEST_F(CharacterInstallTest, AFileThatCannotBePutDownIsRefused) {
    // A folder stands where the file would go.
    ASSERT_TRUE(platform::MakeDirectory("roster"));
    // The file content is valid here, so the folder in its place is the one reason left for the
    // refusal.
    ASSERT_TRUE(platform::MakeDirectory(CHARACTER_TEMP_FILE));
    testsupport::LogCapture log;
    EXPECT_EQ(InstallReceivedCharacter(FighterFile(216777350, "Brenna"), World(), nullptr), nullptr);
    EXPECT_EQ(Registry().FindById(216777350), nullptr);
    EXPECT_TRUE(log.Contains("cannot be written"));
}

TEST_F(CharacterInstallTest, ThePayloadCarriesTheSlotAndTheCharactersFile) {
    CPlayerCharacter* own = OwnCharacter(200000007, 0);
    // A first-level fighter, as creation makes one.
    own->classCount = 1;
    own->classOrder[0] = 0;
    own->classLevel[0] = 1;
    // The payload is installed again below, where the rules are checked, so the scores have to lie
    // within 3 to 18.
    own->abilityScore = {15, 14, 13, 12, 10, 8};
    own->maxHitPoints = 10;
    own->hitPoints = 10;
    std::vector<uint8_t> payload;
    ASSERT_TRUE(BuildCharacterPayload(*own, 4, payload));
    std::string name;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(UnpackPayload(payload, name, bytes));
    EXPECT_EQ(name, NET_CHARACTER_NAME);
    // The unpacked bytes are one slot byte followed by the character file. For slot 4 the first
    // byte is 4 and the file starts at index 1, hence the subspan(1) below.
    ASSERT_GT(bytes.size(), 1u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_FALSE(platform::PathExists(CHARACTER_TEMP_FILE));
    // What another machine makes of it: the same character under the same id.
    Registry().Remove(own->id, true);
    // The original had to leave the registry first: while a character of this machine holds
    // 200000007, a file with that id is refused.
    CPlayerCharacter* copy =
        InstallReceivedCharacter(std::span<const uint8_t>(bytes).subspan(1), World(), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 200000007u);
    // These are the nearest values outside the slots 0 to LOBBY_SLOT_COUNT - 1. On failure the
    // output must stay empty, so that no half-built payload can be sent.
    for (int32_t slot : {-1, LOBBY_SLOT_COUNT}) {
        std::vector<uint8_t> none;
        EXPECT_FALSE(BuildCharacterPayload(*copy, slot, none)) << slot;
        EXPECT_TRUE(none.empty());
    }
}

TEST_F(CharacterInstallTest, AJoinerTakesTheHostsCharacterForASlotAndDropsAPayloadThatIsNone) {
    // Host and joiner live in one process without a network between them. The pieces the host
    // hands to its engine are collected in host.handed and fed to the joiner by hand.
    nettest::WiredHost host = nettest::MakeHost();
    nettest::Admit(host, 40, 2);
    nettest::WiredJoiner joiner(2);
    joiner.SetSessionState(NETSTATE_JOINED);
    // Builds what BuildCharacterPayload would, but with a free choice of name and slot, so that
    // either can be wrong on its own.
    const auto payloadOf = [](const std::string& name, uint8_t slot, const std::vector<uint8_t>& file) {
        std::vector<uint8_t> bytes(1, slot);
        bytes.insert(bytes.end(), file.begin(), file.end());
        std::vector<uint8_t> payload;
        EXPECT_TRUE(PackPayload(name, bytes, payload));
        return payload;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        int32_t id;
        bool taken;
    };
    // Each case looks for another id, so a character taken by mistake cannot be confused with that
    // of another case. The good payload comes last and shows that the joiner still listens after
    // three drops.
    const Case cases[] = {
        {"a slot past the sixth", payloadOf(NET_CHARACTER_NAME, 6, FighterFile(216777351, "Far")), 216777351, false},
        {"a save's name word", payloadOf("tqs_5.sav", 2, FighterFile(216777352, "Save")), 216777352, false},
        {"no packed payload", std::vector<uint8_t>(80, 'x'), 0, false},
        {"the character of slot 3", payloadOf(NET_CHARACTER_NAME, 3, FighterFile(216777350, "Brenna")), 216777350,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        host.handed.clear();
        ASSERT_TRUE(host.Send(NETPACKET_CHARACTER, 0, -1, c.payload.data(), static_cast<uint32_t>(c.payload.size())));
        // A character file may need several frames to leave. The limit of 40 ends the loop if a
        // queue never empties, and the checks below then fail instead of the test hanging.
        for (int frame = 0; frame < 40 && !(host.IsTransferQueueEmpty() && NetPendingQueue().empty()); ++frame) {
            host.SendFrame();
        }
        for (const nettest::HandedPiece& piece : host.handed) joiner.ReceiveUpdate(60, piece.bytes);
        joiner.HandlePackets();
        // The cast turns a missing thing into null, so an absent id simply reads as not taken.
        const auto* character = dynamic_cast<const CPlayerCharacter*>(Registry().FindById(static_cast<ThingId>(c.id)));
        EXPECT_EQ(character != nullptr, c.taken);
        EXPECT_EQ(log.Contains("dropped a character from the host that is not one"), !c.taken);
    }
}

TEST_F(CharacterInstallTest, ACharacterNoRulesCanMakeIsRefusedWithWhy) {
    forge::CharacterFileSpec spec;
    spec.name = "Brute";
    spec.id = 216777360;
    spec.figure = testsupport::ActorWorld::CHARACTER_FIGURE;
    spec.record.classCount = 1;
    spec.record.classOrder[0] = 0;
    spec.record.classLevel[0] = 2;
    spec.record.experience = 1000;
    // Only the first score breaks the 3 to 18 range, which is why the expected reason names
    // ability 0.
    spec.record.abilityScore = {255, 10, 10, 10, 10, 10};
    testsupport::LogCapture log;
    const int32_t before = ThingCount();
    // The caller can ask for the reason through the last argument; the log carries the same words
    // with the character's name in front, so a change of wording touches both checks.
    std::string refusal;
    EXPECT_EQ(InstallReceivedCharacter(forge::CharacterFile(spec), World(), nullptr, &refusal), nullptr);
    EXPECT_EQ(refusal, "ability 0 is 255, it may be 3 to 18");
    EXPECT_TRUE(log.Contains("NETWORK: the received character Brute is refused: ability 0 is 255, it may be 3 to 18."));
    EXPECT_EQ(ThingCount(), before);
    EXPECT_EQ(Registry().FindById(216777360), nullptr);
}

}  // namespace

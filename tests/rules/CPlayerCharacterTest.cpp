/*
 * Exercises the player character in two halves: its binary save record, then the game rules worked
 * out from its race, classes, scores, items and effects. The save tests build record bytes by hand
 * for several layout versions, put them behind the bytes a blank actor writes, and load the result
 * through one save file under a fixed name, so a later write replaces an earlier one. The rules
 * tests share a fixture that owns the character, its items and the installed message queue. A
 * reset gives a table-driven case a new character, while texts wait in the queue until they are
 * drained. Expected numbers are written as literals or sums, so a changed rule shows up as a
 * changed figure.
 */
#include "rules/CPlayerCharacter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "core/cMessageForwarder.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CInventoryPaging.h"
#include "tests/support/ByteFile.h"
#include "tests/support/FigureWorld.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingWindowService.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"

namespace {

// Shared by the writing and reading helpers of the save tests. Whatever was written last under
// this name is what the next read sees.
constexpr const char* SAVE_NAME = "character.txt";

// Writes what the function writes into the save file and returns the bytes.
template <typename Write>
std::vector<uint8_t> Written(Write write) {
    {
        // The inner block ends the handle's life before the bytes are read back, so the read does
        // not compete with a handle still open for writing.
        cFileHandle out;
        EXPECT_EQ(out.Open(SAVE_NAME, "wb"), 0);
        EXPECT_TRUE(write(&out));
    }
    // The name goes through ResolveName because the handle was opened with the bare name, while
    // the reader needs the path that name stands for.
    return testsupport::ReadFileBytes(cFileHandle::ResolveName(SAVE_NAME));
}

// Where a character record of a save version keeps its fields, worked out
// from the two places where the layouts shift: the class-order array (after
// the lobby flag and owner slot a layout has) and the feat bits that start
// the tail.
struct RecordShape {
    // The version number handed to LoadFile, which selects the layout.
    int32_t version;
    // Equals tail + 272 for the two oldest shapes, tail + 276 once the unspent points are present
    // (two bytes and two of padding), and tail + 280 with the kept word. Version 30, for example,
    // is 56 + 276 = 332.
    size_t size;
    // The arrays behind this offset keep their distances in all shapes: levels at +8, spent
    // feature uses at +16, ability scores at +26 and skill ranks at +32.
    size_t classOrder;
    // The 13 skill ranks end at classOrder + 45, and the tail starts at the next multiple of four.
    // That gives 52 for classOrder 7, where nothing is padded, and 56 for both 8 (53) and 9 (54).
    size_t tail;
    bool lobbyFlag;
    bool ownerSlot;
    // The flag words: 4 bytes at tail + 268, or two 16-bit halves there.
    bool wideFlag;
    // When set, a 16-bit count of unspent skill points sits at tail + 272.
    bool unspent;
    // When set, a 32-bit word sits at tail + 276, after two padding bytes behind the unspent
    // points.
    bool kept;
};

// Tests pick shapes by position, for example SHAPES[0] for version 22 and SHAPES[4] for version
// 37, so a new shape belongs at the end unless those indexes are changed too.
constexpr RecordShape SHAPES[] = {
    {22, 324, 7, 52, false, false, true, false, false}, {24, 328, 8, 56, true, false, true, false, false},
    {30, 332, 8, 56, true, false, true, true, false},   {33, 336, 8, 56, true, false, false, true, true},
    {37, 336, 9, 56, true, true, false, true, true},
};

// Stores the low byte first: 104 becomes 0x68, 0x00. The caller must leave room for two bytes,
// since the index is not checked.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A character record of the shape, built byte by byte: race 4, class 3 at
// level 5 then class 7 at level 2, scores 10-15, skill ranks 1-13, feats
// 0x10, gold 250, experience 12000, five known spells, quick slot 9 with
// code 13, and the given flag words.
std::vector<uint8_t> HandBuiltRecord(const RecordShape& shape, uint32_t fromNonPlayer, uint16_t rosterBacked) {
    // Bytes not set below stay zero, so padding and unused entries are zero in the record. The
    // size must match the shape exactly for the offsets near its end to be in range.
    std::vector<uint8_t> bytes(shape.size, 0);
    bytes[0] = 7;
    bytes[1] = 8;
    bytes[2] = 9;
    bytes[3] = 4;
    bytes[4] = 1;
    bytes[5] = 6;
    bytes[6] = 2;
    // Byte 7 is the lobby flag where the layout has one. In version 22 the class order already
    // starts there, so writing it without the check would damage the first class.
    if (shape.lobbyFlag) bytes[7] = 1;
    // 0xFF read as a signed byte is -1, which stands for no owner.
    if (shape.ownerSlot) bytes[8] = 0xFF;
    // 50 fills the class-order entries not in use. The loader accepts it although it lies outside
    // the class ids 0 to 7, while 8 and 49 are refused.
    for (size_t n = 0; n < 8; ++n) bytes[shape.classOrder + n] = 50;
    bytes[shape.classOrder] = 3;
    bytes[shape.classOrder + 1] = 7;
    // Levels are indexed by class id and not by the position in the class order: class 3 has its
    // level at index 3, class 7 at index 7.
    bytes[shape.classOrder + 8 + 3] = 5;
    bytes[shape.classOrder + 8 + 7] = 2;
    bytes[shape.classOrder + 16 + 4] = 1;
    for (size_t n = 0; n < 6; ++n) bytes[shape.classOrder + 26 + n] = static_cast<uint8_t>(10 + n);
    for (size_t n = 0; n < 13; ++n) bytes[shape.classOrder + 32 + n] = static_cast<uint8_t>(1 + n);
    testsupport::PutWord(bytes, shape.tail, 0x10);
    testsupport::PutWord(bytes, shape.tail + 4, 0x3);
    testsupport::PutWord(bytes, shape.tail + 8, 250);
    testsupport::PutWord(bytes, shape.tail + 12, 12000);
    // The spell list has room for 43 two-byte ids, from tail + 16 up to tail + 102, where the
    // count follows.
    for (uint16_t n = 0; n < 5; ++n) Put16(bytes, shape.tail + 16 + 2 * n, static_cast<uint16_t>(100 + n));
    Put16(bytes, shape.tail + 102, 5);
    testsupport::PutWord(bytes, shape.tail + 104, 3);
    // The quick slots are stored as four arrays of ten words, not as ten structures. Slot 9 is the
    // last entry in each, so a wrong array length or stride moves one of these four values.
    testsupport::PutWord(bytes, shape.tail + 108 + 9 * 4, 13);
    testsupport::PutWord(bytes, shape.tail + 148 + 9 * 4, 21);
    testsupport::PutWord(bytes, shape.tail + 188 + 9 * 4, 22);
    testsupport::PutWord(bytes, shape.tail + 228 + 9 * 4, 23);
    // The wide form has no place for the second flag, so rosterBacked is ignored for such shapes.
    // In the halved form fromNonPlayer is cut to 16 bits.
    if (shape.wideFlag) {
        testsupport::PutWord(bytes, shape.tail + 268, fromNonPlayer);
    } else {
        Put16(bytes, shape.tail + 268, static_cast<uint16_t>(fromNonPlayer));
        Put16(bytes, shape.tail + 270, rosterBacked);
    }
    if (shape.unspent) Put16(bytes, shape.tail + 272, 6);
    if (shape.kept) testsupport::PutWord(bytes, shape.tail + 276, 0xABCD);
    return bytes;
}

// Gives a save test its folder, a world with a known figure, and one reusable read handle. Loading
// needs the base part in front of the record, which is why tests go through SavedRecord.
class CPlayerCharacterFileTest : public testing::Test {
protected:
    // The part before the character record as the actor writes it for the
    // version: the thing's own record, and from version 34 the rules
    // actor's part of an actor with nothing in it.
    std::vector<uint8_t> BasePart(int32_t version) {
        // The blank character uses a figure known to the fixture's world, so the base part it
        // writes can be loaded again there.
        CPlayerCharacter blank;
        blank.figureTypeId = testsupport::FigureWorld::CHARACTER_FIGURE;
        // The qualified call bypasses the override in the derived class. It writes the base part
        // alone, without the type word and character record that CPlayerCharacter::SaveFile adds.
        if (version < 34) return Written([&](cFileHandle* file) { return blank.cActor::SaveFile(file); });
        return Written([&](cFileHandle* file) { return blank.CBrelActor::SaveFile(file); });
    }

    // Replaces the save file with these bytes and returns the shared handle opened on it. The
    // reference stays valid between calls, but its content belongs to the latest call.
    cFileHandle& Saved(const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(testsupport::OpenBytesForReading(file_, SAVE_NAME, bytes));
        return file_;
    }

    // The base part followed by the record, as one save file.
    cFileHandle& SavedRecord(int32_t version, const std::vector<uint8_t>& record) {
        // BasePart must finish before Saved runs, because both write under the same save name.
        std::vector<uint8_t> bytes = BasePart(version);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return Saved(bytes);
    }

    CWorld* World() { return &figures_.world; }

    testsupport::TempDir folder_{true};
    testsupport::FigureWorld figures_;
    cFileHandle file_;
};

TEST_F(CPlayerCharacterFileTest, EveryOlderLayoutLoadsItsFields) {
    for (const RecordShape& shape : SHAPES) {
        // Names the version in a failure message, since the same checks run for all shapes.
        SCOPED_TRACE(shape.version);
        CPlayerCharacter character;
        ASSERT_TRUE(
            character.LoadFile(&SavedRecord(shape.version, HandBuiltRecord(shape, 1, 1)), World(), shape.version));
        EXPECT_EQ(character.markerBytes, (std::array<uint8_t, 3>{7, 8, 9}));
        EXPECT_EQ(character.race, 4);
        EXPECT_EQ(character.creationChoice, 1);
        EXPECT_EQ(character.alignment, 6);
        EXPECT_EQ(character.classCount, 2);
        EXPECT_EQ(character.lobbyFlag, shape.lobbyFlag ? 1 : 0);
        // Version 37 reads this from the 0xFF byte. The older shapes have no owner byte, so there
        // it is the value the constructor set.
        EXPECT_EQ(character.ownerSlot, -1);
        EXPECT_EQ(character.classOrder, (std::array<uint8_t, 8>{3, 7, 50, 50, 50, 50, 50, 50}));
        EXPECT_EQ(character.classLevel[3], 5);
        EXPECT_EQ(character.classLevel[7], 2);
        EXPECT_EQ(character.featureUsesSpent[4], 1);
        EXPECT_EQ(character.abilityScore, (std::array<uint8_t, 6>{10, 11, 12, 13, 14, 15}));
        EXPECT_EQ(character.skillRank[0], 1);
        EXPECT_EQ(character.skillRank[12], 13);
        EXPECT_EQ(character.featBits, 0x10u);
        EXPECT_EQ(character.classAbilityBits, 0x3u);
        EXPECT_EQ(character.gold, 250u);
        EXPECT_EQ(character.experience, 12000u);
        EXPECT_EQ(character.knownSpellCount, 5);
        EXPECT_EQ(character.knownSpells[4], 104);
        // The sixth entry proves that the list ends after the five stored ids 100 to 104.
        EXPECT_EQ(character.knownSpells[5], 0);
        EXPECT_EQ(character.textureVariant, 3u);
        EXPECT_EQ(character.quickSlot[9].code, 13u);
        EXPECT_EQ(character.quickSlot[9].parameter, 21u);
        EXPECT_EQ(character.quickSlot[9].argument, 22u);
        EXPECT_EQ(character.quickSlot[9].flags, 23u);
        EXPECT_EQ(character.fromNonPlayer, 1);
        // Versions 33 and 37 read this from the record; the wide-flag layouts leave the
        // constructor's 1 in place.
        EXPECT_EQ(character.rosterBacked, 1);
        EXPECT_EQ(character.unspentSkillPoints, shape.unspent ? 6 : 0);
        // Without the kept word in the layout, the member still holds its constructed value of all
        // bits set.
        EXPECT_EQ(character.keptWord, shape.kept ? 0xABCDu : 0xFFFFFFFFu);
    }
}

TEST_F(CPlayerCharacterFileTest, FlagWordsSetTheirFlagOnlyWithOne) {
    const RecordShape& v22 = SHAPES[0];
    CPlayerCharacter two;
    // The flag word 2 is non-zero yet gives 0: the loader tests for the value 1 and not for any
    // non-zero value.
    ASSERT_TRUE(two.LoadFile(&SavedRecord(22, HandBuiltRecord(v22, 2, 0)), World(), 22));
    EXPECT_EQ(two.fromNonPlayer, 0);
    EXPECT_EQ(two.rosterBacked, 1) << "kept as constructed: the layout has no such flag";
    const RecordShape& v33 = SHAPES[3];
    CPlayerCharacter cleared;
    // Here rosterBacked has a stored half, so its 0 replaces the constructed 1, unlike in the
    // version 22 record above.
    ASSERT_TRUE(cleared.LoadFile(&SavedRecord(33, HandBuiltRecord(v33, 0, 0)), World(), 33));
    EXPECT_EQ(cleared.fromNonPlayer, 0);
    EXPECT_EQ(cleared.rosterBacked, 0);
}

TEST_F(CPlayerCharacterFileTest, LoadingAddsFeatsAndClassAbilitiesToThoseSet) {
    CPlayerCharacter character;
    // Two calls with different bits collect in featBits: 0x4 and 0x100 make 0x104 before the load.
    character.SetFlags(0x4);
    character.SetFlags(0x100);
    character.classAbilityBits = 0x8;
    // Passing -1 as the version reads the record with the same layout as 37.
    ASSERT_TRUE(character.LoadFile(&SavedRecord(37, HandBuiltRecord(SHAPES[4], 0, 1)), World(), -1));
    // Loading merges bits with OR: 0x104 | 0x10 = 0x114, and for the class abilities 0x8 | 0x3 =
    // 0xB. A plain assignment would lose the bits set before the load.
    EXPECT_EQ(character.featBits, 0x114u);
    EXPECT_EQ(character.classAbilityBits, 0xBu);
}

// Reports this machine as network player 1.
class PlayerOne final : public cMessageForwarder {
public:
    bool IsServer() const override { return false; }
    // The owner slot of a loaded character is compared with this id: slot 2 is hidden, slot 1 is
    // drawn.
    int32_t GetLocalPlayerId() const override { return 1; }
    void ForwardMessage(const sGameMessage&) override {}
};

TEST_F(CPlayerCharacterFileTest, AnotherPlayersCharacterIsNotDrawn) {
    std::vector<uint8_t> record = HandBuiltRecord(SHAPES[4], 0, 1);
    // Byte 8 is the owner slot in the version 37 layout and replaces the 0xFF of the hand-built
    // record.
    record[8] = 2;
    cMessageManager queue;
    PlayerOne session;
    queue.SetForwarder(&session);
    // The global manager must be set before the load, because visibility is decided while loading.
    SetMessageManager(&queue);
    CPlayerCharacter theirs;
    ASSERT_TRUE(theirs.LoadFile(&SavedRecord(37, record), World(), 37));
    EXPECT_EQ(theirs.ownerSlot, 2);
    EXPECT_EQ(theirs.visible, 0);
    record[8] = 1;
    CPlayerCharacter mine;
    ASSERT_TRUE(mine.LoadFile(&SavedRecord(37, record), World(), 37));
    EXPECT_EQ(mine.visible, 1);
    // Outside a network game every character is drawn.
    queue.SetForwarder(nullptr);
    record[8] = 2;
    CPlayerCharacter alone;
    ASSERT_TRUE(alone.LoadFile(&SavedRecord(37, record), World(), 37));
    EXPECT_EQ(alone.visible, 1);
    // The queue and the session are local to this test, so the global pointer is cleared before
    // they go out of scope.
    SetMessageManager(nullptr);
}

TEST_F(CPlayerCharacterFileTest, RoundTripAtTheCurrentVersion) {
    CPlayerCharacter saved;
    saved.markerBytes = {1, 0, 1};
    saved.race = 2;
    saved.alignment = 8;
    saved.classCount = 1;
    saved.classOrder[0] = 5;
    saved.classLevel[5] = 9;
    saved.abilityScore = {8, 18, 12, 16, 9, 11};
    saved.skillRank[7] = 12;
    saved.SetFlags(0x20001);
    saved.gold = 77;
    saved.experience = 40000;
    for (int32_t spell : {3, 9, 27, 40, 41}) saved.AddUniqueId(spell);
    // Spell 9 is already in the list, so this call must change nothing. The count of five checked
    // further down depends on it.
    saved.AddUniqueId(9);
    saved.quickSlot[0] = {50, 1, 2, 3};
    saved.rosterBacked = 0;
    saved.unspentSkillPoints = 3;
    saved.keptWord = 17;
    saved.lobbyFlag = 1;
    saved.SetMaxHitPoints(20);
    saved.SetHitPoints(10);
    saved.tempHitPoints = 3;
    saved.figureTypeId = testsupport::FigureWorld::CHARACTER_FIGURE;
    // Measured before the character is saved: BasePart writes under the same save name, and the
    // file reopened below has to be the character's own.
    const size_t baseSize = BasePart(37).size();
    const std::vector<uint8_t> bytes = Written([&](cFileHandle* file) { return saved.SaveFile(file); });
    ASSERT_EQ(testsupport::GetWord(bytes, 0), 2u) << "the thing type comes first";
    // The whole file is the four-byte type word, the base part and the 336-byte record, which also
    // shows that the base part itself carries no type word.
    ASSERT_EQ(bytes.size(), 4 + baseSize + 336);
    const size_t record = 4 + baseSize;
    EXPECT_EQ(bytes[record + 8], 0xFF) << "no owner slot is written as -1";
    // The fifth spell is at entry 4, so its low byte is at tail 56 + 16 + 8 within the record.
    EXPECT_EQ(bytes[record + 72 + 8], 41);
    EXPECT_EQ(bytes[record + 72 + 10], 0) << "the spell list ends after its five entries";
    // Offset 158 is tail 56 + 102, the spell count. It is 5 although six additions were made.
    EXPECT_EQ(bytes[record + 158], 5);

    CPlayerCharacter loaded;
    file_.Close();
    ASSERT_EQ(file_.Open(SAVE_NAME, "rb"), 0);
    // LoadFile expects the handle behind the type word, so the four bytes are consumed here first.
    // Skipping this read would shift all later fields by four bytes.
    uint8_t type[4];
    ASSERT_EQ(file_.Read(type, 4, 1), 1);
    ASSERT_TRUE(loaded.LoadFile(&file_, World(), 37));
    EXPECT_EQ(loaded.markerBytes, saved.markerBytes);
    EXPECT_EQ(loaded.race, 2);
    EXPECT_EQ(loaded.alignment, 8);
    EXPECT_EQ(loaded.ownerSlot, -1);
    EXPECT_EQ(loaded.classOrder, saved.classOrder);
    EXPECT_EQ(loaded.classLevel, saved.classLevel);
    EXPECT_EQ(loaded.abilityScore, saved.abilityScore);
    EXPECT_EQ(loaded.skillRank, saved.skillRank);
    EXPECT_EQ(loaded.featBits, 0x20001u);
    EXPECT_EQ(loaded.gold, 77u);
    EXPECT_EQ(loaded.experience, 40000u);
    EXPECT_EQ(loaded.knownSpellCount, 5);
    EXPECT_EQ(loaded.knownSpells, saved.knownSpells);
    EXPECT_EQ(loaded.quickSlot[0].flags, 3u);
    EXPECT_EQ(loaded.rosterBacked, 0);
    EXPECT_EQ(loaded.unspentSkillPoints, 3);
    EXPECT_EQ(loaded.keptWord, 17u);
    EXPECT_EQ(loaded.lobbyFlag, 1);
    EXPECT_EQ(loaded.hitPoints, 10);
    EXPECT_EQ(loaded.tempHitPoints, 3);
    EXPECT_EQ(loaded.GetMaxHitPoints(false), 20);
}

TEST_F(CPlayerCharacterFileTest, AFullSpellListIsWrittenWhole) {
    CPlayerCharacter saved;
    // Two more ids than fit are offered. The ids 44 and 45 are dropped, and the 43 already stored
    // stay as they are.
    for (int32_t spell = 1; spell <= 45; ++spell) saved.AddUniqueId(spell);
    EXPECT_EQ(saved.knownSpellCount, 43) << "the list holds 43";
    const std::vector<uint8_t> bytes = Written([&](cFileHandle* file) { return saved.SaveFile(file); });
    // The record comes last in the file, so its start is found by counting back from the end
    // without knowing the size of the base part.
    const size_t record = bytes.size() - 336;
    // Entry 42 is the last one and starts at record offset 156, directly before the count at 158.
    // An extra entry written here would overwrite the count.
    EXPECT_EQ(bytes[record + 72 + 2 * 42], 43);
    EXPECT_EQ(bytes[record + 158], 43);
}

TEST_F(CPlayerCharacterFileTest, RecordsOutsideTheTablesAreRefused) {
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        bool wide;
    };
    const RecordShape& shape = SHAPES[4];
    // A case changes one byte of an otherwise loadable record. The values sit just past the
    // limits, such as 44 spells against 43 and race 6 against 5, or next to the empty marker, such
    // as class id 49.
    const Case cases[] = {
        {"44 known spells", shape.tail + 102, 44, false},
        {"9 classes", 6, 9, false},
        {"class id 8", shape.classOrder + 2, 8, false},
        {"class id 49", shape.classOrder, 49, false},
        {"race 6", 3, 6, false},
        {"race 255", 3, 255, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> record = HandBuiltRecord(shape, 0, 1);
        record[c.offset] = c.value;
        CPlayerCharacter character;
        // The record carries gold 250. Finding 5 afterwards shows that the checks come before the
        // character's fields are assigned, so a refused record leaves it unchanged.
        character.gold = 5;
        testsupport::LogCapture log;
        EXPECT_FALSE(character.LoadFile(&SavedRecord(37, record), World(), 37)) << c.what;
        EXPECT_TRUE(log.Contains("CPlayerCharacter::LoadFile: (ERROR)")) << c.what;
        EXPECT_EQ(character.gold, 5u) << c.what;
        EXPECT_EQ(character.race, 0) << c.what;
    }
    // The empty marker and a full class list load.
    std::vector<uint8_t> eight = HandBuiltRecord(shape, 0, 1);
    // Eight classes is the highest count accepted. Six of the entries still hold the empty marker,
    // so the loader does not require a real class for each one counted.
    eight[6] = 8;
    CPlayerCharacter character;
    EXPECT_TRUE(character.LoadFile(&SavedRecord(37, eight), World(), 37));
}

TEST_F(CPlayerCharacterFileTest, ShortRecordsAndFailedWrites) {
    const std::vector<uint8_t> record = HandBuiltRecord(SHAPES[2], 0, 1);
    // Covers a record missing altogether, one cut in the middle and one lacking its final byte.
    // All three must fail with the same message, with no partial load accepted.
    for (size_t keep : {size_t{0}, size_t{100}, record.size() - 1}) {
        CPlayerCharacter character;
        testsupport::LogCapture log;
        EXPECT_FALSE(character.LoadFile(
            &SavedRecord(30, std::vector<uint8_t>(record.begin(), record.begin() + static_cast<long>(keep))), World(),
            30))
            << keep;
        EXPECT_TRUE(log.Contains("CPlayerCharacter::LoadFile: Can't read PCSaveData record.\n")) << keep;
    }
    CPlayerCharacter character;
    EXPECT_FALSE(character.SaveFile(nullptr));
    EXPECT_FALSE(character.LoadFile(nullptr, nullptr, 37));
    testsupport::LogCapture log;
    cFileHandle closed;
    // A handle that was not opened fails at the first write, the type word, so the message names
    // that step and not the record.
    EXPECT_FALSE(character.SaveFile(&closed));
    EXPECT_TRUE(log.Contains("CPlayerCharacter::SaveFile : Unable to write out rendType to file."));
}

TEST(CPlayerCharacterTest, ANewCharacter) {
    CPlayerCharacter character;
    EXPECT_EQ(character.playerControlled, 1);
    EXPECT_EQ(character.targetId, -1);
    EXPECT_EQ(character.ownerSlot, -1);
    EXPECT_EQ(character.keptWord, 0xFFFFFFFFu);
    EXPECT_EQ(character.rosterBacked, 1);
    EXPECT_EQ(character.textureVariant, 1u);
    EXPECT_EQ(character.arrivalActionKind, -1);
    for (uint8_t id : character.classOrder) EXPECT_EQ(id, CPlayerCharacter::NO_CLASS);
    EXPECT_EQ(character.markerBytes, (std::array<uint8_t, 3>{1, 1, 1}));
    // Unused spell entries are zero, so a search that ignored the count would find spell id 0 in
    // an empty list.
    EXPECT_FALSE(character.HasUniqueId(0));
}

TEST(CPlayerCharacterTest, StoryItemsAreHandedToTheGameMaster) {
    sItemRecord key = testsupport::MakeItemRecord(ITEM_KIND_CHARGED);
    // This field marks the record as a story item. The melee record at index 0 lacks it, so the
    // sword is carried but not counted.
    key.criticalPath = 1;
    key.itemId = 412;
    const testsupport::ItemTableScope tables({}, {testsupport::MakeItemRecord(ITEM_KIND_MELEE), key});
    CEquipment sword;
    CEquipment keyItem;
    keyItem.itemIndex = 1;
    CPlayerCharacter character;
    character.AppendInventoryEntry(&sword);
    character.AppendInventoryEntry(&keyItem);
    testsupport::GameStateScope scope;
    CGameMaster master;
    character.RegisterCriticalPathItems();
    // The first call runs with no game master in the game state. It must do nothing, rather than
    // use the missing pointer.
    EXPECT_EQ(master.GetCriticalPathItemCount(), 0) << "no game master installed";
    scope.state.gameMaster = &master;
    scope.state.networkGame = 1;
    character.RegisterCriticalPathItems();
    EXPECT_EQ(master.GetCriticalPathItemCount(), 0) << "not in a network game";
    scope.state.networkGame = 0;
    character.RegisterCriticalPathItems();
    ASSERT_EQ(master.GetCriticalPathItemCount(), 1);
    // The item is registered under its record's itemId, 412, and not under its index 1 in the
    // table.
    EXPECT_EQ(master.GetCriticalPathItem(0), 412u);
}

TEST(CPlayerCharacterTest, ACharacterLeftBehindAtALevelChangeLeavesItsStoryItems) {
    sItemRecord key = testsupport::MakeItemRecord(ITEM_KIND_CHARGED);
    key.criticalPath = 1;
    key.itemId = 412;
    const testsupport::ItemTableScope tables({}, {testsupport::MakeItemRecord(ITEM_KIND_MELEE), key});
    testsupport::GameStateScope scope;
    CGameMaster master;
    scope.state.gameMaster = &master;
    cActorList registry;
    // A character outside the party, carrying a sword and a story item.
    auto stranger = std::make_unique<CPlayerCharacter>();
    stranger->thingType = THING_TYPE_PLAYER_CHARACTER;
    // Ownership moves to the registry in the next call, so the raw pointer is kept for attaching
    // the items. It must not be used after Purge.
    CPlayerCharacter* character = stranger.get();
    ASSERT_TRUE(registry.Add(std::move(stranger)));
    for (uint16_t index : {0, 1}) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = index;
        item->SetOwnerId(static_cast<int32_t>(character->id));
        character->AppendInventoryEntry(item.get());
        ASSERT_TRUE(registry.Add(std::move(item)));
    }
    registry.Purge();
    // Character and items are gone from the registry, so the id in the game master is what remains
    // of the story item.
    EXPECT_EQ(registry.GetCount(), 0);
    ASSERT_EQ(master.GetCriticalPathItemCount(), 1);
    EXPECT_EQ(master.GetCriticalPathItem(0), 412u);
}

// A character of race 0 with classes as given (in that order) and ability
// scores 10, whose items the test makes from a small item table: 0 a sword
// (hand slots), 1 body armour (highest Dexterity bonus 1), 2 a shield, 3 a
// heavy sack (weight 40), 4 a ring of Constitution +2 (any slot), 5 a great
// maul (size 6), 6 a staff only class 3 may use.
class CharacterRules : public testing::Test {
protected:
    CharacterRules()
        : tables_({ConstitutionProperty()}, {Record(ITEM_KIND_MELEE, 0x60, 0), Record(ITEM_KIND_ARMOR, 0x04, 0),
                                             Record(ITEM_KIND_SHIELD, 0x20, 0), Record(ITEM_KIND_CHARGED, 0, 40),
                                             Ring(), Record(ITEM_KIND_MELEE, 0x60, 0, 6), Staff()}) {
        Reset();
        SetMessageManager(&queue_);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the queue
    // still exists.
    ~CharacterRules() override { SetMessageManager(nullptr); }

    static sItemRecord Record(uint16_t kind, uint16_t slots, int16_t weight, uint8_t size = 4) {
        sItemRecord record = testsupport::MakeItemRecord(kind);
        record.slotMask = slots;
        record.weight = weight;
        record.size = size;
        record.maxDexterityBonus = 1;
        // Gives body armour 5 and a shield 2, other kinds 0. The shield's 2 is the difference
        // between the armour classes 12 and 10 checked in the swapping test.
        record.armorBonus = kind == ITEM_KIND_ARMOR ? 5 : kind == ITEM_KIND_SHIELD ? 2 : 0;
        return record;
    }
    static sItemProperty ConstitutionProperty() {
        sItemProperty property;
        property.abilityIndex = 2;
        property.abilityBonus = 2;
        return property;
    }
    static sItemRecord Ring() {
        sItemRecord ring = Record(ITEM_KIND_CHARGED, 0x100, 0);
        // Refers to entry 0 of the property table, the Constitution property passed to the item
        // table scope.
        ring.propertyIds[0] = 0;
        return ring;
    }
    static sItemRecord Staff() {
        sItemRecord staff = Record(ITEM_KIND_MELEE, 0x60, 0);
        // Bit n allows class n, so this mask lets class 3 use the staff and refuses a character
        // who has class 0 alone.
        staff.classMask = 1u << 3;
        return staff;
    }

    void Classes(const std::vector<std::pair<uint8_t, uint8_t>>& classes) {
        for (const auto& [id, level] : classes) {
            // Appends to the classes already there, so a second call without a reset makes a
            // multiclass character. There is no bounds check on the eight entries.
            Pc().classOrder[Pc().classCount++] = id;
            Pc().classLevel[id] = level;
        }
    }
    // Carries an item of the table; equipped into the slots unless 0.
    CEquipment& Carry(uint16_t index, uint16_t slots = 0) {
        items_.push_back(std::make_unique<CEquipment>());
        CEquipment& item = *items_.back();
        item.itemIndex = index;
        // The id uses the list size after the new item was added, so the first item gets 600000002
        // and the ids stay distinct until a reset. They fit in the int32_t the inventory calls
        // take.
        item.id = static_cast<ThingId>(600000001 + items_.size());
        EXPECT_TRUE(Pc().AddToInventory(&item));
        if (slots != 0) {
            sInventory* entry = Pc().FindItem(static_cast<int32_t>(item.id));
            // Sets the entry by hand and so avoids the class, size and state checks of
            // SwapEquipment. An equipped item takes no room on the pages, so it has to be removed
            // from them as well.
            entry->equipped = 1;
            entry->slotMask = slots;
            Pc().GetInventoryPages().RemoveItem(static_cast<int32_t>(item.id));
        }
        return item;
    }
    void Effect(int16_t type) {
        // Takes the first free effect slot. With no slot free, the effect is silently not added.
        for (auto& slot : Pc().gameEffects) {
            if (slot) continue;
            slot = std::make_unique<CGameEffect>(type);
            slot->target = &Pc();
            return;
        }
    }
    // The texts posted to the game object, in order.
    std::vector<int32_t> Texts() {
        std::vector<int32_t> texts;
        sGameMessage message;
        // Empties the queue for this address, dropping messages of other codes. A later call
        // therefore returns just the texts posted since, which lets a test check one action at a
        // time.
        while (queue_.GetMessage(message, ADDRESS_GAME, 0) != 0) {
            if (message.code == GAMEMESSAGE_SHOW_TEXT) texts.push_back(message.p1);
        }
        return texts;
    }

    // A new character with ability scores 10 and no items.
    void Reset() {
        // The old character is destroyed before the items it carried are cleared, so its inventory
        // does not outlive what it refers to.
        owned_ = std::make_unique<CPlayerCharacter>();
        owned_->abilityScore.fill(10);
        items_.clear();
    }
    CPlayerCharacter& Pc() { return *owned_; }

    // Members are destroyed in reverse order: first the character, then the items in its
    // inventory, then the queue, and the item tables last.
    testsupport::ItemTableScope tables_;
    cMessageManager queue_;
    std::vector<std::unique_ptr<CEquipment>> items_;
    std::unique_ptr<CPlayerCharacter> owned_;
};

TEST_F(CharacterRules, AttackBonusesAndAttacks) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint8_t, uint8_t>> classes;
        std::vector<int16_t> effects;
        bool armed;
        int32_t index;
        int32_t bonus;
        int32_t attacks;
    };
    // With scores of 10 the bonus comes from the classes. Class 4 at level 4 gives 3, or 4 under
    // effect 18. Class 7 at level 6 gives 4 unarmed, and armed the 1 of class 0 is added for 5.
    // Further attacks drop by 5 each: 11, 6, 1, -4. Under haste, index 3 is the extra attack at
    // the full 11.
    const Case cases[] = {
        {"divine caster of level 4", {{4, 4}}, {}, false, 0, 3, 1},
        {"divine caster under effect 18 uses the good column", {{4, 4}}, {18}, false, 0, 4, 1},
        {"unarmed fighter: the earlier class does not count", {{0, 1}, {7, 6}}, {}, false, 0, 4, 2},
        {"armed fighter adds both classes", {{0, 1}, {7, 6}}, {}, true, 0, 5, 1},
        {"iterative attack", {{0, 11}}, {}, false, 2, 1, 3},
        {"a fourth attack without haste", {{0, 11}}, {}, false, 3, -4, 3},
        {"hasted: the extra attack at the full bonus", {{0, 11}}, {60}, false, 3, 11, 4},
        {"a class level above 20 adds nothing", {{0, 21}}, {}, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Classes(c.classes);
        for (int16_t type : c.effects) Effect(type);
        if (c.armed) Carry(0, 0x40);
        EXPECT_EQ(Pc().GetAttackBonus(c.index, true, false), c.bonus);
        // The count does not limit the index: asking for index 3 still gives -4 for a character
        // with three attacks.
        EXPECT_EQ(Pc().GetNaturalAttackCount(), c.attacks);
    }
}

TEST_F(CharacterRules, DexterityModifierIsCappedByArmourAndLoad) {
    struct Case {
        const char* what;
        bool armour;
        bool sack;
        int32_t modifier;
    };
    const Case cases[] = {
        {"light load, no armour", false, false, 4},
        {"armour allowing +1", true, false, 1},
        {"medium load allows +3", false, true, 3},
        {"both", true, true, 1},
    };
    for (const Case& c : cases) {
        Reset();
        // Dexterity 18 gives +4, high enough for both the armour limit of 1 and the load limit of
        // 3 to show. With both in force the smaller one wins.
        Pc().abilityScore[1] = 18;
        if (c.armour) Carry(1, 0x04);
        if (c.sack) Carry(3);
        EXPECT_EQ(Pc().GetAbilityModifier(1), c.modifier) << c.what;
    }
    // The load itself: Strength 10 carries 100, a third of it is light.
    Reset();
    Carry(3);
    EXPECT_EQ(Pc().GetCarriedWeight(), 40);
    // A weight of 40 exceeds a third of 100, about 33, so the load is medium, reported as 1.
    EXPECT_EQ(Pc().GetEncumbrance(), 1);
}

TEST_F(CharacterRules, CarryingCapacity) {
    struct Case {
        uint8_t race;
        uint8_t strength;
        int32_t capacity;
    };
    // Ten more points of Strength multiply the capacity by 4: Strength 30 is 4 x 400 = 1600 and 45
    // is 16 x 800. Race 4 carries less: 1560 at Strength 32 is below the 1600 race 0 has at 30.
    const Case cases[] = {
        {0, 29, 1400},
        {0, 30, 1600},
        {4, 32, 1560},
        {0, 45, 16 * 800},
        // 256 x 400 does not fit 16 bits: held at the largest value.
        {0, 60, 65535},
    };
    for (const Case& c : cases) {
        Reset();
        Pc().race = c.race;
        Pc().abilityScore[0] = c.strength;
        EXPECT_EQ(Pc().GetCarryingCapacity(), c.capacity) << int{c.strength};
    }
}

TEST_F(CharacterRules, SkillValues) {
    struct Case {
        uint8_t race;
        int32_t skill;
        int32_t value;
    };
    // All ranks are 1 and scores of 10 add nothing, so a value above 1 is the racial bonus: race 4
    // gets 4 on skill 0 and 2 on skills 1 and 2, race 2 gets 2 on skills 3 and 7, and race 5 gets
    // 1 on skill 2.
    const Case cases[] = {
        {4, 0, 5}, {4, 1, 3}, {4, 2, 3}, {4, 3, 1}, {2, 7, 3}, {2, 3, 3}, {5, 2, 2}, {5, 0, 1}, {0, 12, 1},
    };
    for (const Case& c : cases) {
        Reset();
        Pc().race = c.race;
        Pc().skillRank.fill(1);
        EXPECT_EQ(Pc().GetSkillValue(c.skill), c.value) << int{c.race} << " " << c.skill;
    }
    // The favoured-enemy class against its foes, only while an opponent is
    // set.
    Reset();
    Classes({{2, 10}});
    EXPECT_EQ(Pc().GetSkillValue(2), 0);
    Pc().opponentTypeMask = 0x1000;
    // The bonus depends on the opponent's type: at level 10 it is 3 against mask 0x1000 and 2
    // against 0x800000. It adds to a rank of zero here, so it is the whole value.
    EXPECT_EQ(Pc().GetSkillValue(2), 3);
    Pc().opponentTypeMask = 0x800000;
    EXPECT_EQ(Pc().GetSkillValue(3), 2);
    // The skills that stand for class features.
    Classes({{6, 1}});
    // Class 6 joins the class 2 already present. With no rank in skill 11, the 1 comes from the
    // class.
    EXPECT_EQ(Pc().GetSkillValue(11), 1);
}

TEST_F(CharacterRules, SkillPointsSplitBetweenClassAndCrossClassSkills) {
    // Class 3 at level 4: class skills 5 and 6 (highest rank 7), cross-class
    // skills from skill 2 on (highest rank 3).
    Classes({{3, 4}});
    // Nine points split into seven class ranks at one point each and one cross-class rank at two
    // points.
    Pc().DistributeSkillPoints(3, 9);
    EXPECT_EQ(Pc().skillRank[5] + Pc().skillRank[6], 7) << "two of nine go to the cross-class skills";
    EXPECT_EQ(Pc().skillRank[2], 1) << "one cross-class rank for two points";
    EXPECT_EQ(Pc().unspentSkillPoints, 0);
    // Ranks stop at the highest rank of the level; cross-class passes start
    // at the lowest rank.
    Pc().DistributeSkillPoints(3, 9);
    EXPECT_EQ(Pc().skillRank[5], 7);
    EXPECT_EQ(Pc().skillRank[6], 7);
    EXPECT_EQ(Pc().skillRank[3], 1);
    EXPECT_EQ(Pc().unspentSkillPoints, 0);
    // Both class skills are full by now, so the single point has no one-point rank left to buy.
    Pc().DistributeSkillPoints(3, 1);
    EXPECT_EQ(Pc().unspentSkillPoints, 1) << "an odd point buys no cross-class rank and is kept";
    // A class without cross-class skills spends everything on its own.
    Reset();
    Classes({{2, 1}});
    Pc().DistributeSkillPoints(2, 9);
    int32_t spent = 0;
    for (uint8_t rank : Pc().skillRank) spent += rank;
    EXPECT_EQ(spent, 9);
    // Ranks are handed out one per skill and pass. The first class skill reaching 2 shows that
    // nine points last into a second pass.
    EXPECT_EQ(Pc().skillRank[0], 2) << "passes start at the first class skill";
}

TEST_F(CharacterRules, ExperienceGainsAtMostOneLevel) {
    testsupport::GameStateScope scope;
    scope.state.gameMode = GAME_MODE_PLAY;
    Classes({{0, 3}});
    Pc().experience = 2999;
    Pc().AddExperience(5000);
    // 2999 + 5000 would be 7999, but the total is cut to 5999.
    EXPECT_EQ(Pc().experience, 5999u) << "held just below level 4";
    EXPECT_EQ(Pc().canLevelUp, 1) << "the level-up screen cannot open, so the level waits";
    EXPECT_EQ(Texts(), (std::vector<int32_t>{284}));
    // With a level pending nothing more is gained.
    Pc().experience = 2999;
    // The pending flag is still set from the first gain, so resetting the experience by hand does
    // not let the character gain again.
    Pc().AddExperience(5000);
    EXPECT_EQ(Pc().experience, 2999u);
    EXPECT_TRUE(Texts().empty());
    // The top of the table.
    Reset();
    Pc().experience = 495000;
    Pc().AddExperience(5000);
    // 495000 + 5000 would be 500000; the total stops at 496000 and a further gain leaves it there.
    EXPECT_EQ(Pc().experience, 496000u);
    Pc().AddExperience(5000);
    EXPECT_EQ(Pc().experience, 496000u);
    // The level check counts the class levels taken.
    Reset();
    Classes({{0, 2}});
    Pc().experience = 3000;
    Pc().CheckLevelUp();
    // Two class levels need more than 3000, not exactly 3000: the check passes from 3001 on.
    EXPECT_EQ(Pc().canLevelUp, 0);
    Pc().experience = 3001;
    Pc().CheckLevelUp();
    EXPECT_EQ(Pc().canLevelUp, 1);
}

TEST_F(CharacterRules, ANewLevelIsOfferedThroughTheWindowService) {
    testsupport::GameStateScope scope;
    struct Case {
        const char* what;
        int32_t combat;
        bool opens;
        bool alreadyOpen;
        size_t offers;
        uint32_t experience;
        uint8_t canLevelUp;
    };
    const Case cases[] = {
        {"the window opens in play", COMBAT_STATE_NONE, true, false, 1, 5999, 0},
        {"the window refuses", COMBAT_STATE_NONE, false, false, 1, 5999, 1},
        {"no offer in combat", COMBAT_STATE_COMBAT, true, false, 0, 5999, 1},
        {"the window is open for the character already", COMBAT_STATE_NONE, true, true, 0, 2999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // The service is not passed to the character; constructing it is enough for the offers to
        // be recorded. It is made anew in the loop, so the offers start from none.
        testsupport::RecordingWindowService windows;
        windows.levelUpOpens = c.opens;
        if (c.alreadyOpen) windows.levelUpOpenFor = &Pc();
        scope.state.gameMode = GAME_MODE_PLAY;
        scope.state.combatState = c.combat;
        Classes({{0, 3}});
        Pc().experience = 2999;
        Pc().AddExperience(5000);
        // Compares the number of offers and also that they were made for this character.
        EXPECT_EQ(windows.offers, std::vector<const CPlayerCharacter*>(c.offers, &Pc()));
        EXPECT_EQ(Pc().experience, c.experience);
        // The flag stays set when a level was gained but no window took it, after a refusal or in
        // combat. With the window already open, the gain itself is dropped and experience stays at
        // 2999.
        EXPECT_EQ(Pc().canLevelUp, c.canLevelUp);
        // Hit points shown on the party panel are refreshed through it too.
        const int refreshes = windows.partyRefreshes;
        Pc().SetHitPoints(3);
        EXPECT_EQ(windows.partyRefreshes, refreshes + 1);
    }
}

TEST_F(CharacterRules, SwapRefusals) {
    testsupport::GameStateScope scope;
    CGameMaster master;
    scope.state.gameMaster = &master;
    Classes({{0, 1}});
    CEquipment& sword = Carry(0);
    CEquipment& staff = Carry(6);
    CEquipment& maul = Carry(5);
    const auto id = [](const CEquipment& item) { return static_cast<int32_t>(item.id); };
    // The character has class 0 and the staff's mask names class 3, so text 947 is posted.
    // Draining the texts after a refusal keeps the next check to its own message.
    EXPECT_FALSE(Pc().SwapEquipment(id(staff), 0x40, false, false));
    EXPECT_EQ(Texts(), (std::vector<int32_t>{947}));
    EXPECT_FALSE(Pc().SwapEquipment(id(maul), 0x40, false, false));
    EXPECT_EQ(Texts(), (std::vector<int32_t>{931}));
    scope.state.combatState = COMBAT_STATE_COMBAT;
    // One attack made this turn is enough to refuse a change of equipment in combat.
    master.combat.attacksThisTurn = 1;
    EXPECT_FALSE(Pc().SwapEquipment(id(sword), 0x40, false, false));
    EXPECT_EQ(Texts(), (std::vector<int32_t>{1005}));
    scope.state.combatState = COMBAT_STATE_NONE;
    // A busy figure refuses silently unless forced.
    Pc().SetState(STATE_ATTACK, true);
    EXPECT_FALSE(Pc().SwapEquipment(id(sword), 0x40, false, false));
    EXPECT_TRUE(Texts().empty());
    // The third argument forces the swap past the busy state.
    EXPECT_TRUE(Pc().SwapEquipment(id(sword), 0x40, true, false));
    EXPECT_EQ(Pc().FindItem(id(sword))->equipped, 1);
    EXPECT_EQ(sword.visible, 1);
    // The copy of a character another machine plays shows nothing.
    Pc().localControl = 0;
    // The figure is still busy, so the swap is forced to reach the class refusal. Otherwise the
    // silent busy refusal would hide whether localControl suppresses the text.
    EXPECT_FALSE(Pc().SwapEquipment(id(staff), 0x40, true, false));
    EXPECT_TRUE(Texts().empty());
    // A joiner's own character shows it on the joiner.
    Pc().localControl = 1;
    Pc().authority = 0;
    EXPECT_FALSE(Pc().SwapEquipment(id(staff), 0x40, true, false));
    EXPECT_EQ(Texts(), (std::vector<int32_t>{947}));
}

TEST_F(CharacterRules, SwappingMovesItemsBetweenSlotsAndPages) {
    Classes({{0, 1}});
    CEquipment& sword = Carry(0);
    CEquipment& shield = Carry(2);
    const auto id = [](const CEquipment& item) { return static_cast<int32_t>(item.id); };
    CInventoryPaging& pages = Pc().GetInventoryPages();
    // Equipping through SwapEquipment takes the item off its page, the step that Carry does by
    // hand for items it equips itself.
    ASSERT_TRUE(Pc().SwapEquipment(id(sword), 0x20, false, false));
    EXPECT_FALSE(pages.HasItem(id(sword), Pc().FindItem(id(sword))->page));
    // The shield takes the sword's hand: the sword goes back to the pages.
    ASSERT_TRUE(Pc().SwapEquipment(id(shield), 0x20, false, false));
    EXPECT_EQ(Pc().FindItem(id(sword))->equipped, 0);
    EXPECT_EQ(sword.visible, 0);
    EXPECT_TRUE(pages.HasItem(id(sword), Pc().FindItem(id(sword))->page));
    // 10 + 2 for the shield; Dexterity 10 adds nothing.
    EXPECT_EQ(Pc().GetArmorClass(true, true, true, false, false, false, false, false), 12);
    // A slot the item does not fit: unequipped, false.
    EXPECT_FALSE(Pc().SwapEquipment(id(sword), 0x04, false, false));
    // Back to the pages with no slots.
    ASSERT_TRUE(Pc().SwapEquipment(id(shield), 0, false, false));
    EXPECT_EQ(Pc().FindItem(id(shield))->equipped, 0);
    EXPECT_EQ(Pc().GetArmorClass(true, true, true, false, false, false, false, false), 10);
}

TEST_F(CharacterRules, HitPointsFollowTheConstitutionModifier) {
    Classes({{0, 3}});
    // Constitution 13 gives +1 and the ring's 2 makes it 15, for +2. An odd score lets a bonus of
    // 2 be told apart from its modifier change of 1.
    Pc().abilityScore[2] = 13;
    Pc().SetMaxHitPoints(20);
    Pc().SetHitPoints(10);
    CEquipment& ring = Carry(4);
    const auto ringId = static_cast<int32_t>(ring.id);
    ASSERT_TRUE(Pc().SwapEquipment(ringId, 0x100, false, false));
    EXPECT_EQ(Pc().GetAbilityModifier(2), 2);
    // The change is one modifier step times three levels: maximum 20 + 3 = 23 and current 10 + 3 =
    // 13. Taking the ring off subtracts the same 3 from both.
    EXPECT_EQ(Pc().GetMaxHitPoints(false), 23) << "one more point per level";
    EXPECT_EQ(Pc().hitPoints, 13);
    ASSERT_TRUE(Pc().SwapEquipment(ringId, 0, false, false));
    EXPECT_EQ(Pc().GetMaxHitPoints(false), 20);
    EXPECT_EQ(Pc().hitPoints, 10);
    // A loss that takes the character below 1 is taken as damage.
    Pc().SetHitPoints(2);
    ASSERT_TRUE(Pc().SwapEquipment(ringId, 0x100, false, false));
    // Set to 3 while the ring is worn, so removing it takes exactly the three points and ends at
    // 0. The maximum returns to 20 as in the ordinary case.
    Pc().SetHitPoints(3);
    ASSERT_TRUE(Pc().SwapEquipment(ringId, 0, false, false));
    EXPECT_EQ(Pc().hitPoints, 0);
    EXPECT_EQ(Pc().GetMaxHitPoints(false), 20);
}

TEST_F(CharacterRules, SavesArmourMovementAndFeatures) {
    Classes({{3, 4}, {7, 3}});
    // The modifiers are 0, +2, +1, 0, +3 and +1. The saves 0, 1 and 2 add those of scores 2, 1 and
    // 4, which is why the third term differs in the sums below.
    Pc().abilityScore = {10, 14, 12, 10, 16, 12};
    Pc().race = 4;
    // Class 3 (will good) level 4: poor 1, poor 1, good 4; class 7 (all but
    // reflex good... its rule names no save kind, so all good) level 3: 3,
    // 3, 3. Race 4 adds 1.
    EXPECT_EQ(Pc().GetSavingThrow(0, 0, 0), 1 + 3 + 1 + 1);
    EXPECT_EQ(Pc().GetSavingThrow(1, 0, 0), 1 + 3 + 2 + 1);
    EXPECT_EQ(Pc().GetSavingThrow(2, 0, 0x40), 4 + 3 + 3 + 1 + 2) << "the unarmed fighter's bonus";
    // Against mask 0x10 the final term is 3, where the general racial bonus alone would be 1.
    EXPECT_EQ(Pc().GetSavingThrow(2, 0, 0x10), 4 + 3 + 3 + 3);
    // Size 3 gives +1; the unarmed fighter adds Wisdom without armour.
    EXPECT_EQ(Pc().GetArmorClass(true, true, true, false, false, false, false, false), 10 + 1 + 2 + 3);
    // Race 4 moves 40; the unarmed fighter of level 3 and size 3 moves 50.
    EXPECT_EQ(Pc().GetMovementRate(), 50);
    Effect(19);
    EXPECT_EQ(Pc().GetMovementRate(), 25) << "an effect of category 12 halves it";
    EXPECT_EQ(Pc().GetClassFeatureUses(7), 3);
    EXPECT_EQ(Pc().GetClassFeatureUses(8), 0);
    // The upper 32 bits hold a word chosen by the alignment, and the lower half stays a separate
    // mask. Setting alignment 7 changes the upper word from 2 to 8.
    EXPECT_EQ(Pc().GetTypeMask(), (uint64_t{2} << 32) | 0x2000);
    Pc().alignment = 7;
    EXPECT_EQ(Pc().GetTypeMask() >> 32, 8u);
}

}  // namespace

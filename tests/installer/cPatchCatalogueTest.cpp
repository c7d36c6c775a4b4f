/*
 * Builds catalogues in memory, damages some of them, writes them to a temporary file and checks
 * what cPatchCatalogue makes of them. The tests separate two stages: a fault in the table makes
 * Open refuse the whole catalogue and leaves a count of 0, while a fault in a body lets Open
 * succeed and fails only the ReadEntry of that body. Since many faults share one result value, the
 * captured log tells which check caught them. The name rule is also tested alone, without a file.
 */
#include "installer/cPatchCatalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/CatalogueLayout.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/patch/CatalogueWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Body(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The bodies are 11, 9, 0 and 9 bytes long and lie back to back, so they start at 0, 11, 20 and 20
// past the end of the table. The empty third body shares its offset with the fourth, which Open
// has to accept.
const std::vector<forge::CatalogueEntry> ENTRIES = {
    {"zrn2main.exe", Body("new program")},
    {"Data\\Levels\\L1.lcm", Body("new level")},
    {"data\\empty.txt", Body("")},
    {"data\\last.dat", Body("last body")},
};

// Writes the lowest byte first, the order the catalogue uses: 2000 is 0x7D0 and becomes D0 07 00
// 00. The four bytes must already exist, since the vector is not made longer.
void PutWord(Bytes& bytes, size_t at, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<uint8_t>(value >> shift);
}

// Byte position of a record in the file. Its name field comes first, so this is also where the
// name starts.
size_t Record(size_t index) { return catalogue::HEADER_SIZE + index * catalogue::RECORD_SIZE; }

class cPatchCatalogueTest : public testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns int. Tests call this repeatedly on one catalogue, so each Open has to
    // replace whatever the previous one left.
    int OpenBytes(const Bytes& bytes) {
        EXPECT_TRUE(forge::WriteFile(path, bytes));
        return catalogue.Open(path);
    }

    testsupport::TempDir dir;
    // Built from dir, which therefore has to be declared above it.
    std::string path = dir.File("data.cat");
    cPatchCatalogue catalogue;
};

TEST_F(cPatchCatalogueTest, RoundTripGivesEveryEntryAndBody) {
    ASSERT_EQ(OpenBytes(forge::BuildCatalogue(ENTRIES)), cPatchCatalogue::RESULT_OK);
    ASSERT_TRUE(catalogue.IsOpen());
    ASSERT_EQ(catalogue.GetCount(), ENTRIES.size());
    for (uint32_t index = 0; index < ENTRIES.size(); ++index) {
        EXPECT_EQ(catalogue.GetEntry(index).name, ENTRIES[index].name);
        EXPECT_EQ(catalogue.EntryLength(static_cast<int>(index)), static_cast<int64_t>(ENTRIES[index].body.size()));
        Bytes body;
        EXPECT_EQ(catalogue.ReadEntry(index, body), cPatchCatalogue::RESULT_OK);
        EXPECT_EQ(body, ENTRIES[index].body);
    }
    // Minus one marks an index outside the table on either side, which keeps it apart from 0, the
    // valid length of the empty third entry.
    EXPECT_EQ(catalogue.EntryLength(-1), -1);
    EXPECT_EQ(catalogue.EntryLength(static_cast<int>(ENTRIES.size())), -1);
    catalogue.Close();
    EXPECT_FALSE(catalogue.IsOpen());
    Bytes body;
    EXPECT_EQ(catalogue.ReadEntry(0, body), cPatchCatalogue::RESULT_NO_BYTES);
}

TEST_F(cPatchCatalogueTest, EmptyCatalogueAndTheLargestCountOpen) {
    EXPECT_EQ(OpenBytes(forge::BuildCatalogue({})), cPatchCatalogue::RESULT_OK);
    EXPECT_EQ(catalogue.GetCount(), 0u);
    std::vector<forge::CatalogueEntry> most(catalogue::MAX_ENTRIES);
    // The names must differ, because a catalogue that gives one name twice is refused. The bodies
    // stay empty.
    for (size_t index = 0; index < most.size(); ++index) most[index].name = "f" + std::to_string(index);
    EXPECT_EQ(OpenBytes(forge::BuildCatalogue(most)), cPatchCatalogue::RESULT_OK);
    EXPECT_EQ(catalogue.GetCount(), catalogue::MAX_ENTRIES);
}

TEST_F(cPatchCatalogueTest, MissingCatalogueIsNineAndLogged) {
    testsupport::LogCapture log;
    EXPECT_EQ(catalogue.Open(dir.File("missing.cat")), cPatchCatalogue::RESULT_NO_CATALOGUE);
    EXPECT_FALSE(catalogue.IsOpen());
    EXPECT_TRUE(log.Contains("cPatchCatalogue::Open : (ERROR) : cannot open"));
}

// The cuts fall inside the first word, inside the second, after both, one byte before the end of
// record 0, inside the name of record 2, and around the end of the table. The last one drops a
// single byte of the last body. Each must log exactly one line.
TEST_F(cPatchCatalogueTest, CatalogueCutAnywhereIsEight) {
    const Bytes whole = forge::BuildCatalogue(ENTRIES);
    const size_t tableEnd = catalogue::TableEnd(static_cast<uint32_t>(ENTRIES.size()));
    for (size_t size : {size_t{0}, size_t{3}, size_t{7}, size_t{8}, Record(1) - 1, Record(2) + 30, tableEnd - 1,
                        tableEnd, tableEnd + 5, whole.size() - 1}) {
        testsupport::LogCapture log;
        EXPECT_EQ(OpenBytes(Bytes(whole.begin(), whole.begin() + static_cast<long>(size))),
                  cPatchCatalogue::RESULT_BAD_DATA)
            << size;
        EXPECT_FALSE(catalogue.IsOpen()) << size;
        EXPECT_EQ(catalogue.GetCount(), 0u) << size;
        EXPECT_EQ(log.Lines().size(), 1u) << size;
    }
}

// The change is applied to a freshly built, valid catalogue, so it is the only fault present. The
// logged text is a fragment of the message expected for it.
struct HostileCase {
    const char* what;
    std::function<void(Bytes&)> change;
    const char* logged;
};

TEST_F(cPatchCatalogueTest, HostileTablesAreEight) {
    const uint32_t tableEnd = static_cast<uint32_t>(catalogue::TableEnd(static_cast<uint32_t>(ENTRIES.size())));
    // The count of 2000 is under the limit of 3000 and is refused for the size of the file
    // instead. The 17 bytes copied as a name are 16 characters and the ending zero. Moving the
    // second offset to 25 past the table puts it behind the third, at 20, and an end of 1 past the
    // table lies before the last body's start.
    const std::vector<HostileCase> cases = {
        {"count over the limit", [](Bytes& b) { PutWord(b, 0, catalogue::MAX_ENTRIES + 1); }, "more than 3000"},
        {"count far past the file", [](Bytes& b) { PutWord(b, 0, 2000); }, "shorter than its 2000 records"},
        {"name without its end",
         [](Bytes& b) { std::fill_n(b.begin() + static_cast<long>(Record(1)), catalogue::NAME_SIZE, 'x'); },
         "does not end inside its 52 bytes"},
        {"name leaving the folder",
         [](Bytes& b) { std::copy_n("..\\..\\etc\\passwd", 17, b.begin() + static_cast<long>(Record(2))); },
         "leaves the install folder"},
        {"first body inside the table",
         [&](Bytes& b) { PutWord(b, Record(0) + catalogue::OFFSET_FIELD, tableEnd - 1); }, "lies outside"},
        {"offsets descending",
         [&](Bytes& b) { PutWord(b, Record(1) + catalogue::OFFSET_FIELD, tableEnd + 25); }, "lies outside"},
        {"end before the last body", [&](Bytes& b) { PutWord(b, 4, tableEnd + 1); }, "lies outside"},
        {"end past the file", [](Bytes& b) { PutWord(b, 4, static_cast<uint32_t>(b.size()) + 1); }, "lies outside"},
    };
    for (const HostileCase& hostile : cases) {
        Bytes bytes = forge::BuildCatalogue(ENTRIES);
        hostile.change(bytes);
        testsupport::LogCapture log;
        EXPECT_EQ(OpenBytes(bytes), cPatchCatalogue::RESULT_BAD_DATA) << hostile.what;
        EXPECT_FALSE(catalogue.IsOpen()) << hostile.what;
        EXPECT_EQ(catalogue.GetCount(), 0u) << hostile.what;
        EXPECT_TRUE(log.Contains(hostile.logged)) << hostile.what;
    }
}

TEST_F(cPatchCatalogueTest, NamesOfBackupsAndNamesGivenTwiceAreEight) {
    struct NamesCase {
        std::vector<std::string> names;
        const char* logged;
    };
    // A name ending in .qup is refused in any case, in any position, and even when no entry has
    // the name it would back up, as with x.qup. Names count as equal when only their case or
    // slashes differ.
    const std::vector<NamesCase> cases = {
        {{"x.dat", "x.dat.qup"}, "entry 1 names 'x.dat.qup', the name of a backup"},
        {{"Data\\X.DAT.QUP", "data\\x.dat"}, "entry 0 names 'Data\\X.DAT.QUP', the name of a backup"},
        {{"a.txt", "x.qup"}, "the name of a backup"},
        {{"data\\x.dat", "y.dat", "DATA/X.Dat"}, "entries 0 and 2 both name 'DATA/X.Dat'"},
        {{"x.dat", "x.dat"}, "entries 0 and 1 both name 'x.dat'"},
    };
    for (const NamesCase& names : cases) {
        std::vector<forge::CatalogueEntry> entries;
        for (const std::string& name : names.names) entries.push_back({name, Body("body")});
        testsupport::LogCapture log;
        EXPECT_EQ(OpenBytes(forge::BuildCatalogue(entries)), cPatchCatalogue::RESULT_BAD_DATA) << names.logged;
        EXPECT_EQ(catalogue.GetCount(), 0u) << names.logged;
        EXPECT_TRUE(log.Contains(names.logged)) << names.logged;
    }
    // Names that only begin alike, or hold ".qup" inside, are distinct.
    const std::vector<forge::CatalogueEntry> distinct = {
        {"x.dat", Body("1")}, {"x.dat2", Body("2")}, {"x.qup.dat", Body("3")}, {"data\\x.dat", Body("4")}};
    EXPECT_EQ(OpenBytes(forge::BuildCatalogue(distinct)), cPatchCatalogue::RESULT_OK);
}

// The table stays valid in each case, so Open succeeds and the undamaged entries must still be
// readable. The checksum of no bytes is 0, so an empty body recorded with 0x1234 has to fail too.
TEST_F(cPatchCatalogueTest, DamagedBodiesFailTheirReadAlone) {
    struct DamageCase {
        const char* what;
        std::function<void(Bytes&)> change;
        uint32_t damaged;
    };
    const std::vector<DamageCase> cases = {
        {"one byte of the last body", [](Bytes& b) { b.back() ^= 0x01; }, 3},
        {"empty body with a checksum", [](Bytes& b) { PutWord(b, Record(2) + catalogue::CRC_FIELD, 0x1234u); }, 2},
        {"first byte of the first body",
         [](Bytes& b) { b[catalogue::TableEnd(static_cast<uint32_t>(ENTRIES.size()))] ^= 0x80; }, 0},
    };
    for (const DamageCase& damage : cases) {
        Bytes bytes = forge::BuildCatalogue(ENTRIES);
        damage.change(bytes);
        ASSERT_EQ(OpenBytes(bytes), cPatchCatalogue::RESULT_OK) << damage.what;
        for (uint32_t index = 0; index < ENTRIES.size(); ++index) {
            // A new capture for each entry keeps the message about the damaged one from counting
            // for its neighbours.
            testsupport::LogCapture log;
            Bytes body;
            const int expected = index == damage.damaged ? cPatchCatalogue::RESULT_BAD_DATA : cPatchCatalogue::RESULT_OK;
            EXPECT_EQ(catalogue.ReadEntry(index, body), expected) << damage.what << " " << index;
            EXPECT_EQ(log.Contains("'" + ENTRIES[index].name + "' fails its checksum"), index == damage.damaged)
                << damage.what << " " << index;
        }
    }
}

TEST_F(cPatchCatalogueTest, BodyChangedOnDiskAfterOpeningFailsItsRead) {
    // Bodies larger than a read buffer, so each read reaches the disk.
    const std::vector<forge::CatalogueEntry> large = {{"a", Bytes(20000, 'a')}, {"b", Bytes(20000, 'b')}};
    ASSERT_EQ(OpenBytes(forge::BuildCatalogue(large)), cPatchCatalogue::RESULT_OK);
    Bytes body;
    // This first read succeeds, so the failure after the change proves that the checksum is tested
    // on every read and not remembered from an earlier one.
    ASSERT_EQ(catalogue.ReadEntry(0, body), cPatchCatalogue::RESULT_OK);
    Bytes changed = forge::BuildCatalogue(large);
    changed[catalogue::TableEnd(2) + 10000] ^= 0x80;
    // The open catalogue is rewritten in place, as a disk fault would.
    ASSERT_TRUE(forge::WriteFile(path, changed));
    EXPECT_EQ(catalogue.ReadEntry(0, body), cPatchCatalogue::RESULT_BAD_DATA);
    EXPECT_EQ(catalogue.ReadEntry(1, body), cPatchCatalogue::RESULT_OK);
}

// A name is refused if it contains a colon, which covers drives and streams alike, or if any part
// between slashes is empty, a single dot or two dots. A leading, trailing or doubled slash makes
// an empty part, and both kinds of slash count.
TEST(cPatchCatalogueNameTest, OnlyNamesInsideTheFolderAreSafe) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"zrn2main.exe", true},     {"Data\\Levels\\L1.lcm", true}, {"data/mixed\\slashes.txt", true},
        {"..\\zrn2main.exe", false}, {"data\\..\\..\\x", false},      {"..", false},
        {"\\windows\\x.dll", false}, {"/etc/passwd", false},          {"C:\\x.dll", false},
        {"C:x.dll", false},          {"", false},                      {"data\\", false},
        {"data\\\\x", false},        {".\\x", false},                  {"file.txt:stream", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(cPatchCatalogue::IsSafeName(name), safe) << name;
}

}  // namespace

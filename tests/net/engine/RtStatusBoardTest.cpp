/*
 * Checks the shared memory board on which the engine publishes its state to a reader outside.
 * Settings decide whether rt_NetcoreCreate maps a board; its creator fills in the configuration
 * and removes the board in rt_NetcoreDestroy, while shm_Refresh copies in the current state. The
 * tests play the reader: they write a list selector and an object id into the view and look at the
 * answer after the next refresh. The parser test needs no engine and works on a plain buffer.
 */
#include "net/engine/RtStatusBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "net/engine/RtEngine.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/shm/SharedMemory.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

uint32_t Word(const uint8_t* view, uint32_t offset) {
    uint32_t value = 0;
    // Goes from the top byte down, so the bytes 0C 00 00 00 read as 12 whatever the host's byte
    // order or the alignment of the offset.
    for (int byte = 3; byte >= 0; --byte) value = value << 8 | view[offset + static_cast<uint32_t>(byte)];
    return value;
}

class RtStatusBoardTest : public nettest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test processes running side by side from sharing one board.
        name_ = "zarn-board-" + std::to_string(::getpid());
        platform::GetConfig().SetValue("NETCORE", "StatusBoardName", name_);
    }
    void TearDown() override {
        // The base teardown runs first and so still sees this test's board name. The settings
        // outlive the test, which is why they are put back afterwards.
        EngineFixture::TearDown();
        platform::GetConfig().SetValue("NETCORE", "StatusBoard", "0");
        platform::GetConfig().SetValue("NETCORE", "StatusBoardName", "netcoremap");
    }
    void TurnOn() { platform::GetConfig().SetValue("NETCORE", "StatusBoard", "1"); }

    std::string name_;
};

TEST_F(RtStatusBoardTest, TheBoardIsOffUnlessTheSettingsAskForIt) {
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
    EXPECT_EQ(shm_View(), nullptr);
    EXPECT_FALSE(platform::SharedMemory::Exists(name_));
}

TEST_F(RtStatusBoardTest, TheCreatorPublishesItsConfigurationAndRemovesTheBoard) {
    TurnOn();
    platform::File file;
    ASSERT_TRUE(file.Open("RT_ShmCnfg.txt", "wb"));
    // Two lines become entries, 12 and 7. The comment, the empty line and the line without a tab
    // are skipped, and the second name ends at its blank. The file has to be there before
    // rt_NetcoreCreate, which reads it.
    const std::string text = "# monitor names\n12\tfirst\n\n7\tsecond name\nnot a line\n";
    file.Write(text.data(), 1, text.size());
    file.Close();
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
    const uint8_t* view = shm_View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(shm_IsCreator());
    uint32_t mode = 0;
    ASSERT_TRUE(platform::SharedMemory::Exists(name_, &mode));
    EXPECT_EQ(mode, 0600u);
    EXPECT_EQ(Word(view, SHM_ATTACHMENTS), 1u);
    EXPECT_EQ(Word(view, SHM_CONFIG), 12u);
    EXPECT_STREQ(reinterpret_cast<const char*>(view + SHM_CONFIG + 4), "first");
    EXPECT_EQ(Word(view, SHM_CONFIG + SHM_CONFIG_ENTRY_SIZE), 7u);
    EXPECT_STREQ(reinterpret_cast<const char*>(view + SHM_CONFIG + SHM_CONFIG_ENTRY_SIZE + 4), "second");
    EXPECT_EQ(Word(view, SHM_CONFIG + 2 * SHM_CONFIG_ENTRY_SIZE), 0u);
    EXPECT_EQ(rt_NetcoreDestroy(), 1);
    EXPECT_FALSE(platform::SharedMemory::Exists(name_)) << "the creator removes the board";
    ASSERT_EQ(rt_NetcoreCreate(40, 200, 0), 1);
    EXPECT_NE(shm_View(), nullptr) << "a new engine maps it again";
}

TEST_F(RtStatusBoardTest, ARefreshPublishesStateObjectsTheSelectedListAndTheWatchedObject) {
    TurnOn();
    nettest::LoopbackPeer peer;
    ConnectToPeer(peer);
    uint8_t* view = shm_View();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(Log().find("Could not open shared memory configuration file: RT_ShmCnfg.txt"), std::string::npos);
    uint32_t real = 0;
    uint32_t data = 0;
    ASSERT_EQ(rt_CreateObject(real, OBJ_CLASS_REAL, 0, nullptr), 1);
    ASSERT_EQ(rt_ObjectControl(real, 1), 1);
    ASSERT_EQ(rt_CreateObject(data, OBJ_CLASS_DATA, 0, nullptr), 1);
    g_RtEngine.latency = 33;
    clt_BuildObjectLists();
    // Selector and watched id are requests to the engine and must be in the view before the
    // refresh that answers them. Selector 2 yields the list with the real object.
    view[SHM_LIST_SELECTOR] = 2;
    std::memcpy(view + SHM_WATCH_ID, &real, 4);
    shm_Refresh(true);
    EXPECT_EQ(view[SHM_STATE], RT_STATE_CONNECTED);
    EXPECT_EQ(Word(view, SHM_LATENCY), 33u);
    EXPECT_STREQ(reinterpret_cast<const char*>(view + SHM_ADDRESS), "127.0.0.1");
    EXPECT_EQ(Word(view, SHM_PORT), peer.ListenPort());
    EXPECT_EQ(Word(view, SHM_KIND), 6u);
    EXPECT_EQ(Word(view, SHM_MESSAGES_SENT), 3u);
    EXPECT_EQ(Word(view, SHM_OBJECT_COUNTS), 2u) << "in use";
    EXPECT_EQ(Word(view, SHM_OBJECT_COUNTS + 4), 1u) << "owned data";
    EXPECT_EQ(Word(view, SHM_OBJECT_COUNTS + 8), 1u) << "owned real";
    EXPECT_EQ(Word(view, SHM_LIST), real);
    EXPECT_EQ(view[SHM_LIST + 4], OBJ_CLASS_REAL);
    EXPECT_EQ(Word(view, SHM_LIST + 8), 1u);
    EXPECT_EQ(view[SHM_WATCH_FOUND], 1);
    EXPECT_EQ(Word(view, SHM_WATCH_RECORD + 8), real);
    // The refresh before this one started the message count over, and nothing was sent since, so 0
    // replaces 3.
    shm_Refresh(true);
    EXPECT_EQ(Word(view, SHM_MESSAGES_SENT), 0u) << "counted anew";
    const uint32_t none = 999;
    std::memcpy(view + SHM_WATCH_ID, &none, 4);
    view[SHM_LIST_SELECTOR] = 7;
    // A marker that the refresh must leave alone. The watched id 999 matches no object, so the
    // found flag and the old record are cleared in the same call.
    view[SHM_LIST + 4] = 0xEE;
    shm_Refresh(false);
    EXPECT_EQ(view[SHM_WATCH_FOUND], 0);
    EXPECT_EQ(Word(view, SHM_WATCH_RECORD + 8), 0u);
    EXPECT_EQ(view[SHM_LIST + 4], 0xEE) << "selector 7 writes no entries";
}

TEST(RtStatusBoardConfigTest, OnlyLinesOfIdTabNameBecomeEntries) {
    // firstId and firstName describe the first slot, not the first line: in the row without a tab,
    // 12 is skipped and 9 moves up. -3 is kept as its 32-bit pattern, 4294967293, while
    // 99999999999 does not fit and is dropped. The row with a nul byte gives its length, because a
    // string built from a bare pointer would end at that byte.
    const struct {
        const char* what;
        std::string text;
        uint32_t entries;
        uint32_t firstId;
        std::string firstName;
    } cases[] = {
        {"two lines", "12\tfirst\r\n7\tsecond\n", 2, 12, "first"},
        {"comments and empty lines", "# x\n\n\r\n5\tfive", 1, 5, "five"},
        {"no tab", "12 first\n9\tnine\n", 1, 9, "nine"},
        {"no number", "\tname\nx\ty\n", 0, 0, ""},
        {"no name", "4\t\n4\t \n", 0, 0, ""},
        {"negative id", "-3\tminus\n", 1, static_cast<uint32_t>(-3), "minus"},
        {"id past 32 bits", "99999999999\tbig\n", 0, 0, ""},
        {"long name", "1\t" + std::string(100, 'n') + "\n", 1, 1, std::string(71, 'n')},
        {"name ends at a blank", "2\tone two\n", 1, 2, "one"},
        {"no line break at the end", "3\tlast", 1, 3, "last"},
        {"nul bytes", std::string("6\tna\0me\n", 9), 1, 6, "na"},
    };
    // One board serves the whole table, so a row without entries must find the slot of the row
    // before it reset to 0. The 0xEE filling reveals a write just past the last slot.
    std::vector<uint8_t> board(SHM_BOARD_SIZE, 0xEE);
    for (const auto& entry : cases) {
        EXPECT_EQ(shm_ParseConfiguration(entry.text, board.data()), entry.entries) << entry.what;
        EXPECT_EQ(Word(board.data(), SHM_CONFIG), entry.firstId) << entry.what;
        if (entry.entries > 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(board.data() + SHM_CONFIG + 4)), entry.firstName)
                << entry.what;
        }
        EXPECT_EQ(board[SHM_CONFIG + SHM_CONFIG_ENTRIES * SHM_CONFIG_ENTRY_SIZE], 0xEE) << "nothing past the entries";
    }
    std::string many;
    for (int line = 0; line < 60; ++line) many += std::to_string(line + 1) + "\tn\n";
    EXPECT_EQ(shm_ParseConfiguration(many, board.data()), SHM_CONFIG_ENTRIES);
    EXPECT_EQ(Word(board.data(), SHM_CONFIG + (SHM_CONFIG_ENTRIES - 1) * SHM_CONFIG_ENTRY_SIZE), 45u);
}

}  // namespace

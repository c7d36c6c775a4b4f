#pragma once

#include <cstdint>
#include <string_view>

struct sRtConfig;

// The engine's status board: a named block of shared memory of 15856 bytes
// in which the engine publishes its state, latency and drift, its traffic,
// object counts, one chosen object list and a copy of one object that a
// monitor on the same machine asks for. Only the first engine to open the
// board (its creator) publishes traffic and objects; later ones add their
// state. The board is made only when the settings ask for it.

constexpr uint32_t SHM_BOARD_SIZE = 15856;

// Byte offsets of the board's fields (little-endian).
enum eShmOffset : uint32_t {
    SHM_ATTACHMENTS = 0,
    SHM_STATE = 4,
    SHM_OBJECT_COUNTS = 12,
    SHM_ADDRESS = 52,
    SHM_PORT = 68,
    SHM_KIND = 76,
    SHM_MESSAGES_SENT = 84,
    SHM_BYTES_SENT = 88,
    SHM_READS = 96,
    SHM_BYTES_RECEIVED = 100,
    SHM_TRAFFIC_END = 108,
    SHM_LATENCY = 112,
    SHM_DRIFT = 116,
    SHM_CONFIG = 120,
    SHM_LIST = 3540,
    SHM_WATCH_FOUND = 15540,
    SHM_WATCH_ID = 15544,
    SHM_LIST_SELECTOR = 15548,
    SHM_WATCH_RECORD = 15552,
};

constexpr uint32_t SHM_CONFIG_ENTRIES = 45;
constexpr uint32_t SHM_CONFIG_ENTRY_SIZE = 76;
constexpr uint32_t SHM_CONFIG_NAME = 71;
constexpr uint32_t SHM_LIST_ENTRIES = 1000;
constexpr uint32_t SHM_LIST_ENTRY_SIZE = 12;
constexpr uint32_t SHM_RECORD_SIZE = 304;
// The monitor's configuration, in the working folder.
constexpr const char* SHM_CONFIG_FILE = "RT_ShmCnfg.txt";

// Opens the board when the settings ask for it: maps it (creating it when
// no engine has it: this process is then its creator), counts this engine
// among its attachments and reads the configuration file into it. 1; 0
// when the settings leave it off; -1 when it cannot be made. A second open
// in one process only counts a use.
int32_t shm_Open(const sRtConfig& config);
// Gives up one use; the last unmaps the board (the creator removes it).
void shm_Close();
// Publishes the engine's state, latency and drift and, in the creator,
// traffic (counted anew when reset), objects, the list the monitor selected
// and the object it watches.
void shm_Refresh(bool reset);
// Fills the board's configuration entries (at least SHM_BOARD_SIZE bytes of
// view) from the configuration file's text: every entry's id is cleared,
// then each line "id<TAB>name" (a name without blanks, cut to 71
// characters) becomes the next entry, at most 45. Lines that start with '#'
// or end at once are skipped, and so are lines of another shape. The count
// of entries written.
uint32_t shm_ParseConfiguration(std::string_view text, uint8_t* view);
// The board's bytes, null when it is not open (tests and diagnostics).
uint8_t* shm_View();
bool shm_IsCreator();

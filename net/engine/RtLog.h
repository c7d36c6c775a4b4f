#pragma once

#include <cstdarg>
#include <cstdint>

// The network engine's own text log ("RT_Log.txt" by default), apart from the
// game's debug log. Lines written while no log is open are dropped. Formats
// carry their own line breaks.

// Bits of the debug mask; a set bit turns a class of optional lines on.
enum eRtDebugBit : uint32_t {
    RT_DEBUG_REAL_UPDATE = 0x2,
    RT_DEBUG_SEND = 0x400,
    RT_DEBUG_RECEIVE = 0x800,
    RT_DEBUG_FILTER = 0x2000,
    RT_DEBUG_OBJECT = 0x10000,
    RT_DEBUG_CHILD = 0x100000,
    RT_DEBUG_MASTER = 0x400000,
    RT_DEBUG_PARTIAL_SEND = 0x2000000,
    RT_DEBUG_TIME = 0x40000000,
};

// Closes an open log, then opens (empties) the file at the path and writes
// the banner. When the file cannot be opened the engine runs without a log
// and the failure goes to the console.
void log_Open(const char* path);
// Writes the banner again and closes the log.
void log_Close();
bool log_IsOpen();

// A plain line (cut to 831 characters).
void log_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error line: an empty line, then the text, ": ", the C library's
// description of its current error number and a line break.
void log_Error(const char* text);
// A debug line: "-- DEBUG --\t" and the text (cut to 399 characters).
void log_Debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_DebugV(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));
// A line for the console rather than the log (the program's standard output
// in the original; here the debugger output, which tests can capture).
void log_Console(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines that a peer can make the engine write at will. Each kind writes at
// most a few lines a second; the lines held back are counted and the count
// is written when the kind may write again.
enum eRtLogLimit : uint32_t {
    RT_LIMIT_CHECKSUM,
    RT_LIMIT_DUPLICATE,
    RT_LIMIT_DATAGRAM,
    RT_LIMIT_MALFORMED,
    RT_LIMIT_REFUSED,
    RT_LIMIT_CONNECTION,
    RT_LIMIT_COUNT,
};
// Whether a line of the kind may be written now (counted either way).
bool log_Allow(eRtLogLimit kind);
// A plain line, when its kind may write now.
void log_Limited(eRtLogLimit kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Every kind may write again at once (a new log).
void log_ResetLimits();

// The debug mask. Bits are only ever added.
uint32_t log_DebugMask();
bool log_DebugOn(uint32_t bits);
void log_AddDebugBits(uint32_t bits);

// Turns the categories of the argument on: 1 network (0x400 and 0x800),
// 2 filter (0x2000), 4 object (0x10000), 8 child (0x100000), 16 master
// (0x400000); other bits are ignored. Sets the last error to 0; returns 1.
int32_t rt_SetDebugFlags(uint8_t flags);

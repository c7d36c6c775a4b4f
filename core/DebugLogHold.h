#pragma once

// Holding the debug log through a start-up: while logging is off, what is
// logged is kept (up to 256 KB) instead of dropped, until the start-up knows
// whether the log is on. Turning logging on (SetDebugLogging) writes what was
// held first.

// Starts holding, with nothing held.
void HoldDebugLog();
// Ends the hold: writes what was held when asked (a failed start-up writes
// its lines whether the log is on or not), else drops it.
void ReleaseDebugLog(bool write);

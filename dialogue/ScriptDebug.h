#pragma once

// The script debug switch: while it is on, conversation text boxes show
// names and line ids and script errors reach the screen. Off at start; the
// game object's debug keys turn it on and off.
bool IsScriptDebugOn();
void SetScriptDebug(bool on);

// A script error or warning ("ERROR: ..." or "WARNING: ..."): while the
// switch is on, a white line of the message panel at (250, 500) that lives
// 10 seconds; otherwise nothing. Never written to the log.
void ShowScriptMessage(const char* text);

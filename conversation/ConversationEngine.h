#pragma once

class cSoundPackage;

// Module-level state of the conversation engine that the game object reads
// and changes.

// The sound package that holds the conversation voices, null when none. It
// belongs to the sound system; the game object's play frame destroys it once
// none of its voices plays any more.
cSoundPackage* GetVoicePackage();
void SetVoicePackage(cSoundPackage* package);

// The script debug switch: while it is on, conversation text boxes show
// names and line ids and script errors reach the screen. Off at start.
bool IsScriptDebugOn();
void SetScriptDebug(bool on);

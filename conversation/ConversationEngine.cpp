#include "conversation/ConversationEngine.h"

namespace {

cSoundPackage* voicePackage = nullptr;
bool scriptDebug = false;

}  // namespace

cSoundPackage* GetVoicePackage() { return voicePackage; }

void SetVoicePackage(cSoundPackage* package) { voicePackage = package; }

bool IsScriptDebugOn() { return scriptDebug; }

void SetScriptDebug(bool on) { scriptDebug = on; }

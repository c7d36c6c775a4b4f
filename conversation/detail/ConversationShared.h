#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <vector>

class CBrelActor;
class CGameMaster;
class CParty;
class CWorld;
class cRenderedThing;
class cSoundPackage;

// What the conversation player and the game directives share: the world
// they act on, the named things they look for, the engine's sounds and the
// script messages.

// The world of the game state; null without one.
CWorld* ConversationWorld();

// The game master of the game state; null without one.
CGameMaster* ConversationGameMaster();
// The party walk: the things of type 2 from the first one along the chain,
// those the party's member list holds, in registry order. Empty without a
// world or a game master.
std::vector<CBrelActor*> PartyWalk();
// The party's member list in its own order, as rules actors found in the
// registry (members that are not found are left out).
std::vector<CBrelActor*> PartyMembers();
// The party group's leader, null when there is none.
CBrelActor* PartyLeader();

// The first thing of the registry chain, of one of the types, whose name
// (its unique tag) agrees with the name in 8 characters, ignoring case; null
// when none does or there is no world.
cRenderedThing* FindNamedThing(std::initializer_list<int32_t> types, const char* name);
// The name a text box gives a speaker: the display name of its rules record
// (the monster table's name of a creature, an interactive item's display
// name); the unique tag when the thing has no record.
std::string DisplayNameOf(const cRenderedThing& thing);
// The heading of a speaker's text box: "<display name>:\n" of the last of
// the first creature (type 3 or 4) and the first interactive item with the
// speaker's name; empty when neither has it.
std::string SpeakerHeading(const char* speaker);

// Whether a line's text is one of the texts that show nothing: it begins
// with "null", in any case.
bool IsNullText(const std::string& text);

// The engine's voice package, made when there is none; null without a
// sound system.
cSoundPackage* EngineSoundPackage();
// Adds a plain 2D sound of the file (volume 0-100, pan 64, radius 600) to
// the engine's package and plays it; its slot, -1 when it could not be
// added (nothing plays).
int32_t PlayEngineSound(const std::string& file, int32_t channel, int32_t volume);
// A spoken line's voice: "voice/" + the first 8 characters of the name +
// ".wav" on the speech channel. When it could be added, the voice playing
// so far stops and the new one becomes the voice now playing. An empty name
// plays nothing.
void PlayVoice(const std::string& voiceName);
// A line said in the middle of a directive list: the voice playing so far
// stops whatever comes, then the line's voice (as above) is added and
// becomes the voice now playing, none (-1) when it could not be added or
// the name is empty; it plays when it was added.
void SayVoice(const std::string& voiceName);
// Stops the voice now playing, when there is one.
void StopVoice();

// A script error or warning formatted with printf rules, for the screen
// while the script debug switch is on.
void ShowScriptError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The directive's null-pointer text: "NULL ptr passed to CCPLAY in <name>.\n"
// to the debug log.
void LogMissingService(const char* directive);

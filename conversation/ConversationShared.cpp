/*
 * Gives the conversation code its access to the running game: the world and game master, the
 * party, things found by name, and sound. Each lookup starts from the current game state and gives
 * null or an empty result when a service is absent, so callers must be ready for that. Voices
 * share one sound package and one remembered slot, held by the conversation engine; the slot is
 * how a later line finds the voice it has to stop.
 */
#include "conversation/detail/ConversationShared.h"

#include <cstdarg>
#include <cstdio>
#include <strings.h>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "conversation/ConversationEngine.h"
#include "core/DebugLog.h"
#include "core/ShortName.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "dialogue/ScriptDebug.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CMonster.h"
#include "rules/CParty.h"
#include "things/cGroup.h"
#include "rules/MonsterTables.h"
#include "rules/cItem.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t SPEECH_CHANNEL = 3;
constexpr int32_t FULL_VOLUME = 100;
constexpr int32_t CENTRE_PAN = 64;
constexpr float SOUND_RADIUS = 600.0f;
constexpr size_t SCRIPT_TEXT_SIZE = 512;

}  // namespace

CWorld* ConversationWorld() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

CGameMaster* ConversationGameMaster() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->gameMaster : nullptr;
}

// Gives the members in the order of the world's actor list. It starts at the first player
// character and stops at the first thing of another type, so it relies on player characters
// standing together in that list.
std::vector<CBrelActor*> PartyWalk() {
    std::vector<CBrelActor*> members;
    CWorld* world = ConversationWorld();
    CGameMaster* master = ConversationGameMaster();
    if (world == nullptr || master == nullptr) return members;
    const CParty& party = master->GetParty();
    for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        auto* actor = dynamic_cast<CBrelActor*>(thing);
        if (actor != nullptr && party.IsMember(static_cast<int32_t>(thing->id))) members.push_back(actor);
    }
    return members;
}

// Gives the members in the party's own order, unlike PartyWalk. A member whose id yields no
// CBrelActor in the world is left out, so the result can be shorter than the party and its indices
// need not match the party's.
std::vector<CBrelActor*> PartyMembers() {
    std::vector<CBrelActor*> members;
    CWorld* world = ConversationWorld();
    CGameMaster* master = ConversationGameMaster();
    if (world == nullptr || master == nullptr) return members;
    const CParty& party = master->GetParty();
    for (int index = 0; index < party.GetMemberCount(); ++index) {
        auto* actor = dynamic_cast<CBrelActor*>(
            world->GetActorList().FindById(static_cast<ThingId>(party.GetMember(index))));
        if (actor != nullptr) members.push_back(actor);
    }
    return members;
}

// The leader's id comes from the world's group, not from the game master's party. dynamic_cast
// passes a null on, so callers have a single null case to test.
CBrelActor* PartyLeader() {
    CWorld* world = ConversationWorld();
    if (world == nullptr) return nullptr;
    return dynamic_cast<CBrelActor*>(
        world->GetActorList().FindById(static_cast<ThingId>(world->GetGroup().GetLeaderId())));
}

// The first match in actor-list order wins; the order of the types has no influence. An empty type
// list matches nothing.
cRenderedThing* FindNamedThing(std::initializer_list<int32_t> types, const char* name) {
    CWorld* world = ConversationWorld();
    if (world == nullptr || name == nullptr) return nullptr;
    for (cRenderedThing* thing = world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        bool wanted = false;
        for (int32_t type : types) wanted = wanted || thing->thingType == type;
        if (wanted && SameShortName(thing->GetUniqueTag(), name)) return thing;
    }
    return nullptr;
}

// Tries the sources from most to least specific: the monster record's name, an item's non-empty
// display name, then the unique tag. A monster without a record falls through to the tag, and a
// thing without a tag gives an empty string.
std::string DisplayNameOf(const cRenderedThing& thing) {
    if (const auto* monster = dynamic_cast<const CMonster*>(&thing)) {
        if (const sMonsterRecord* record = monster->GetRecord()) return GetMonsterName(record->nameLine);
    }
    if (const auto* item = dynamic_cast<const cItem*>(&thing)) {
        if (item->GetDisplayName() != nullptr && item->GetDisplayName()[0] != '\0') return item->GetDisplayName();
    }
    const char* tag = thing.GetUniqueTag();
    return tag != nullptr ? std::string(tag) : std::string();
}

std::string SpeakerHeading(const char* speaker) {
    const cRenderedThing* match = FindNamedThing({THING_TYPE_CREATURE, THING_TYPE_MONSTER}, speaker);
    // An interactive item of that name takes precedence over a creature or monster, wherever the
    // two stand in the list. A display name "Guard" gives "Guard:" and a line break.
    if (const cRenderedThing* item = FindNamedThing({THING_TYPE_INTERACTIVE_ITEM}, speaker)) match = item;
    if (match == nullptr) return {};
    return DisplayNameOf(*match) + ":\n";
}

// Tests only the first four characters, ignoring case: "NULL" and "nullify" both count, "nul" does
// not.
bool IsNullText(const std::string& text) { return text.size() >= 4 && strncasecmp(text.c_str(), "null", 4) == 0; }

cSoundPackage* EngineSoundPackage() {
    if (cSoundPackage* package = GetVoicePackage()) return package;
    cSystemServices* services = GetSystemServices();
    cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
    if (sound == nullptr) return nullptr;
    cSoundPackage* package = sound->CreatePackage();
    SetVoicePackage(package);
    // A slot number means something only within its own package, so a new package starts with no
    // voice remembered.
    SetVoiceSlot(-1);
    return package;
}

// The slot is returned but not remembered as the voice, so StopVoice does not stop a sound started
// here. The result is -1 when there is no package or the sound could not be added.
int32_t PlayEngineSound(const std::string& file, int32_t channel, int32_t volume) {
    cSoundPackage* package = EngineSoundPackage();
    if (package == nullptr) return -1;
    const int32_t slot =
        package->AddSound(file.c_str(), 0, channel, 0, 0, volume, CENTRE_PAN, 0.0f, 0.0f, 0.0f, SOUND_RADIUS, 0);
    if (slot != -1) package->Play(slot);
    return slot;
}

// Leaves the remembered slot as it is; PlayVoice and SayVoice record a new one after calling this.
void StopVoice() {
    cSoundPackage* package = GetVoicePackage();
    if (package != nullptr && GetVoiceSlot() != -1) package->Stop(GetVoiceSlot(), false);
}

namespace {

// Adds the voice of the name to the engine's package; its slot, -1 when
// there is no name or it could not be added.
int32_t AddVoice(const std::string& voiceName) {
    cSoundPackage* package = voiceName.empty() ? nullptr : EngineSoundPackage();
    if (package == nullptr) return -1;
    // Only the first SHORT_NAME_LENGTH characters of the name go into the path; the rest is
    // dropped.
    const std::string file = "voice/" + voiceName.substr(0, SHORT_NAME_LENGTH) + ".wav";
    return package->AddSound(file.c_str(), 0, SPEECH_CHANNEL, 0, 0, FULL_VOLUME, CENTRE_PAN, 0.0f, 0.0f, 0.0f,
                             SOUND_RADIUS, 0);
}

}  // namespace

// The new voice is added before the old one is stopped, so an empty name or a failed add leaves
// the current voice playing.
void PlayVoice(const std::string& voiceName) {
    const int32_t slot = AddVoice(voiceName);
    if (slot == -1) return;
    StopVoice();
    SetVoiceSlot(slot);
    GetVoicePackage()->Play(slot);
}

// The reverse order of PlayVoice: the old voice stops first, so an empty name brings silence and
// -1 is remembered. A slot other than -1 means AddVoice obtained a package, which is why
// GetVoicePackage is used without a check.
void SayVoice(const std::string& voiceName) {
    StopVoice();
    const int32_t slot = AddVoice(voiceName);
    SetVoiceSlot(slot);
    if (slot != -1) GetVoicePackage()->Play(slot);
}

void ShowScriptError(const char* format, ...) {
    char text[SCRIPT_TEXT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    // Cuts longer text to 511 characters plus the terminator, so the message always ends within
    // the buffer.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ShowScriptMessage(text);
}

void LogMissingService(const char* directive) { DebugLog("NULL ptr passed to CCPLAY in %s.\n", directive); }

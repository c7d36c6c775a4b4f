// The party and character directives: a character joins the party, walks
// to a waypoint, plays an animation or fades away, gets a status among the
// named characters; the selected character's abilities or hit points
// change; the party is healed, hurt or given experience.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "conversation/DirectiveInterpreter.h"
#include "conversation/cConversationHost.h"
#include "conversation/detail/ConversationShared.h"
#include "conversation/detail/GameDirectiveGroups.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "core/ShortName.h"
#include "core/cMessageManager.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DirectiveList.h"
#include "dialogue/ScriptDebug.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CPlayerCharacter.h"
#include "rules/RulesFormulas.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "world/CWorld.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace {

// The opcodes these handlers are installed under. SetGameDirective refuses numbers outside 50 to
// 240, so a changed value has to stay in that range.
constexpr uint8_t cctDAMAGE = 53;
constexpr uint8_t cctAWARDXP = 59;
constexpr uint8_t cctSENDCHAR = 80;
constexpr uint8_t cctANIMCHAR = 81;
constexpr uint8_t cctADDCHAR = 96;
constexpr uint8_t cctMODSTAT = 120;
constexpr uint8_t cctHEAL = 123;
constexpr uint8_t cctSETCHAR = 124;

// Sender id of the messages posted here. PlayConversation.cpp reads the player's answers at the
// same address under the same id, 0.
constexpr int32_t CONVERSATION_ID = 0;
// Indexed by operand 1 of cctANIMCHAR: 0 to 5 give states 3 to 8, and 6 gives 10. The table's size
// also separates these numbers from the fade, so an eighth entry would take number 7 away from
// FADE_ANIMATION.
constexpr std::array<int32_t, 7> ANIMATION_STATES = {3, 4, 5, 6, 7, 8, 10};
constexpr uint16_t FADE_ANIMATION = 7;
constexpr float FADE_START = 0.6f;
constexpr float FADE_RATE = 0.3f;
// Indexed by operand 1 of cctSETCHAR: status 0 stores 11, status 3 stores 0.
constexpr std::array<int32_t, 4> STATUS_CODES = {11, 3, 12, 0};
// Abilities by the directive's number (0-5); 6 is the hit points.
constexpr std::array<int32_t, 6> ABILITY_BY_NUMBER = {0, 3, 4, 1, 2, 5};
constexpr uint16_t HIT_POINTS = 6;
// An index into abilityScore, not a directive number: number 4 reaches it through
// ABILITY_BY_NUMBER.
constexpr int32_t CONSTITUTION = 2;
constexpr int32_t LARGEST_SCORE = 255;
constexpr int32_t DOWN_AND_OUT = -10;
constexpr uint32_t EXPERIENCE_DELAY_MS = 1000;
constexpr int32_t HEAL_SOUND_CHANNEL = 1;
constexpr int32_t HEAL_SOUND_VOLUME = 50;

// What each healing kind does: spell effects sent to every member (or only
// to those above -10), whether a rest follows, the visual effect (-1 none).
struct HealKind {
    // The first spellCount entries count; the rest are zero filler that must not be sent.
    std::array<int32_t, 5> spells;
    int spellCount;
    bool toEveryone;
    bool rest;
    int32_t visualEffect;
};
// Indexed by operand 0 of cctHEAL. Kind 5 sends all five spells and a rest, kind 4 sends a rest
// without spells, and kind 7 does nothing to the members and only plays sounds.
constexpr std::array<HealKind, 8> HEAL_KINDS = {{
    {{48}, 1, false, false, 14},
    {{17}, 1, false, false, 79},
    {{58}, 1, true, false, 125},
    {{41}, 1, false, false, 101},
    {{}, 0, true, true, 97},
    {{48, 17, 58, 41, 75}, 5, true, true, 120},
    {{75}, 1, false, false, 97},
    {{}, 0, false, false, -1},
}};

// How DoDamage reads operand 1: as points, as a percentage of the target's maximum, as the total
// to bring the target down to, or as points for every party member.
enum DamageKind : uint16_t { DAMAGE_AMOUNT = 0, DAMAGE_SHARE = 1, DAMAGE_DOWN_TO = 2, DAMAGE_PARTY = 3 };

// Temporary points count towards standing: -2 hit points with 5 temporary ones make 3, so that
// member still stands.
int32_t Standing(const CBrelActor& actor) { return actor.hitPoints + actor.tempHitPoints; }

// The operand is an index into the character names. An unknown index gives an empty string, never
// null, so callers can compare and print the result without a test.
const char* CharacterName(const sDirective& directive, int operand) {
    const char* name = GetDialogueName(CHARACTER_NAMES, Get_Operand16(directive, operand));
    return name != nullptr ? name : "";
}

// The first thing of the character walk (types 2, 3 and 4 from the first
// player character on) with the name.
cRenderedThing* WalkToCharacter(CWorld& world, const char* name) {
    // The walk stops at the first thing that is not a creature type, so it relies on the registry
    // keeping those types together. When two things share the name, the earlier one is taken.
    for (cRenderedThing* thing = world.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && IsCreatureType(thing->thingType); thing = thing->next) {
        if (SameShortName(thing->GetUniqueTag(), name)) return thing;
    }
    return nullptr;
}

// Queues a message with up to three parameters. Without a message manager it is silently dropped,
// and the handlers carry on as if it had been sent.
void PostFromEngine(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1, int32_t p2, int32_t p3) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_CONVERSATION, CONVERSATION_ID, recipientType, recipientId, code, p1, p2, p3, 0, 0, 0,
                           0, true, 0, 0, 0, 0, 0);
    }
}

DirectiveResult DoAddCharacter(sConversation&, const sDirective& directive) {
    cConversationHost* host = GetConversationHost();
    // As in the other handlers here, a missing service is logged and the list goes on:
    // DIRECTIVE_ABANDONED is kept for a player who leaves.
    if (host == nullptr || ConversationGameMaster() == nullptr) {
        LogMissingService("cctADDCHAR");
        return DIRECTIVE_CONTINUE;
    }
    host->AddCharacter(CharacterName(directive, 0));
    return DIRECTIVE_CONTINUE;
}

// Posts a move order and returns at once, so the directives that follow run without waiting for
// the character to arrive.
DirectiveResult DoSendCharacter(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr) {
        LogMissingService("cctSENDCHAR");
        return DIRECTIVE_CONTINUE;
    }
    const char* name = CharacterName(directive, 0);
    cRenderedThing* character = WalkToCharacter(*world, name);
    if (character == nullptr) {
        ShowScriptError("ERROR: (cctSENDCHAR) : Unable to find character %s to send.", name);
        return DIRECTIVE_CONTINUE;
    }
    const char* waypoint = GetDialogueName(WAYPOINT_NAMES, Get_Operand16(directive, 1));
    // Both path node lists are searched, 0 before 1, and the first node with the name wins. An
    // unknown waypoint index gives null, which skips the search and ends in the error below.
    for (int list = 0; list < 2 && waypoint != nullptr; ++list) {
        const CPathNodeList* nodes = world->GetPathNodeList(list);
        for (int index = 0; nodes != nullptr && index < nodes->GetCount(); ++index) {
            const CPathNode* node = nodes->GetNode(index);
            if (node == nullptr || !SameShortName(node->GetName().c_str(), waypoint)) continue;
            Vector3 at;
            node->GetPosition(at);
            // Message parameters are whole numbers, so the fractions are cut towards zero: 12.9
            // becomes 12 and -3.7 becomes -3.
            PostFromEngine(ADDRESS_THING, static_cast<int32_t>(character->id), GAMEMESSAGE_MOVE_TO,
                           static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), static_cast<int32_t>(at.z));
            return DIRECTIVE_CONTINUE;
        }
    }
    ShowScriptError("ERROR: (cctSENDCHAR) : Unable to find waypoint %s", waypoint != nullptr ? waypoint : "");
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoAnimateCharacter(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr) {
        LogMissingService("cctANIMCHAR");
        return DIRECTIVE_CONTINUE;
    }
    const char* name = CharacterName(directive, 0);
    cRenderedThing* character = WalkToCharacter(*world, name);
    if (character == nullptr) {
        ShowScriptError("ERROR: (cctANIMCHAR) : Unable to find character %s", name);
        return DIRECTIVE_CONTINUE;
    }
    const uint16_t animation = Get_Operand16(directive, 1);
    // Numbers below 7 index the table, 7 is the fade, and anything higher is logged. A character
    // that is not of the class a branch needs is left as it was, without a message.
    if (animation < ANIMATION_STATES.size()) {
        if (auto* animating = dynamic_cast<cAnimatingThing*>(character)) {
            animating->SetState(ANIMATION_STATES[animation], true);
        }
    } else if (animation == FADE_ANIMATION) {
        if (auto* actor = dynamic_cast<CBrelActor*>(character)) {
            // The opacity is overwritten whatever it was before, so repeating the directive starts
            // the fade again from 0.6.
            actor->fadeOpacity = FADE_START;
            actor->fadeTarget = 0.0f;
            actor->fadeRate = FADE_RATE;
            actor->fadeActive = 1;
        }
    } else {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (cctANIMCHAR): animation %u does not exist.\n",
                 static_cast<unsigned>(animation));
    }
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoSetCharacter(sConversation&, const sDirective& directive) {
    NamedCharacterRecord* table = GetNamedCharacters();
    if (table == nullptr || ConversationGameMaster() == nullptr) {
        LogMissingService("cctSETCHAR");
        return DIRECTIVE_CONTINUE;
    }
    const uint16_t status = Get_Operand16(directive, 1);
    // Guards the index into STATUS_CODES below, and comes before the name search so that a bad
    // status changes no entry.
    if (status >= STATUS_CODES.size()) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (cctSETCHAR): status %u does not exist.\n",
                 static_cast<unsigned>(status));
        return DIRECTIVE_CONTINUE;
    }
    const char* name = CharacterName(directive, 0);
    // Only the first entry with the name gets the new state.
    for (int entry = 0; entry < NAMED_CHARACTER_COUNT; ++entry) {
        if (!SameShortName(table[entry].name, name)) continue;
        table[entry].state = STATUS_CODES[status];
        return DIRECTIVE_CONTINUE;
    }
    ShowScriptError("ERROR: (cctSETCHAR) : Unable to find NPC %s in internal table of NPCs.", name);
    return DIRECTIVE_CONTINUE;
}

// Operand 0 picks the ability or the hit points, operand 1 adds (0) or subtracts (1), operand 2 is
// the amount. The subject is the selected actor. Both range checks come before the selection is
// looked at, so a bad directive is reported even when nobody is selected.
DirectiveResult DoModifyStatistic(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr) {
        LogMissingService("ccMODSTAT");
        return DIRECTIVE_CONTINUE;
    }
    const uint16_t number = Get_Operand16(directive, 0);
    if (number > HIT_POINTS) {
        ShowScriptError("ERROR: (cctMODSTAT) : Invalid ability score name.");
        return DIRECTIVE_CONTINUE;
    }
    int32_t delta = Get_Operand_Value(directive, 2);
    const uint16_t operation = Get_Operand16(directive, 1);
    if (operation > 1) {
        ShowScriptError("ERROR: (cctMODSTAT) : Invalid operation on ability score.");
        return DIRECTIVE_CONTINUE;
    }
    if (operation == 1) delta = -delta;
    auto* subject = dynamic_cast<CBrelActor*>(world->GetActorList().GetSelected());
    if (subject == nullptr) return DIRECTIVE_CONTINUE;
    // Has to come before the table lookup, since 6 lies one past the end of ABILITY_BY_NUMBER. It
    // changes the maximum and accepts any selected CBrelActor, while the abilities need a
    // CPlayerCharacter.
    if (number == HIT_POINTS) {
        subject->SetMaxHitPoints(subject->GetMaxHitPoints(false) + delta);
        return DIRECTIVE_CONTINUE;
    }
    auto* character = dynamic_cast<CPlayerCharacter*>(subject);
    if (character == nullptr) return DIRECTIVE_CONTINUE;
    const int32_t ability = ABILITY_BY_NUMBER[number];
    uint8_t& stored = character->abilityScore[static_cast<size_t>(ability)];
    // The new score stays within a byte's scores before anything reads it.
    const int32_t score = std::clamp(static_cast<int32_t>(stored) + delta, 0, LARGEST_SCORE);
    if (ability == CONSTITUTION) {
        // A higher or lower modifier counts once per level: at level 5 a modifier that rises by 2
        // adds 10 to the maximum.
        const int32_t change = AbilityModifier(score) - AbilityModifier(stored);
        const int32_t level = character->GetCharacterLevel();
        // The maximum never drops below the level. At level 4 a maximum of 6 and a modifier one
        // lower would give 2, so 4 is set.
        character->SetMaxHitPoints(std::max(character->GetMaxHitPoints(false) + level * change, level));
    }
    // Written last because stored refers to the character's own score: an earlier write would make
    // the old and new modifiers equal, and the hit points would not follow. The clamp above means
    // the cast loses nothing.
    stored = static_cast<uint8_t>(score);
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoHeal(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr || ConversationGameMaster() == nullptr) {
        LogMissingService("cctHEAL");
        return DIRECTIVE_CONTINUE;
    }
    const uint16_t kind = Get_Operand16(directive, 0);
    if (kind >= HEAL_KINDS.size()) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (cctHEAL): healing %u does not exist.\n",
                 static_cast<unsigned>(kind));
        return DIRECTIVE_CONTINUE;
    }
    const HealKind& heal = HEAL_KINDS[kind];
    for (CBrelActor* member : PartyWalk()) {
        const int32_t id = static_cast<int32_t>(member->id);
        // Measured before any of this healing is posted. With a maximum of 30, 12 hit points and 3
        // temporary ones, 15 are lost.
        const int32_t lost = member->GetMaxHitPoints(false) - Standing(*member);
        // The limit is strict: a member at -9 gets the spells, one at exactly -10 only when the
        // kind is for everyone.
        if (heal.toEveryone || Standing(*member) > DOWN_AND_OUT) {
            for (int n = 0; n < heal.spellCount; ++n) {
                PostFromEngine(ADDRESS_THING, id, GAMEMESSAGE_SPELL, heal.spells[static_cast<size_t>(n)], 0, 0);
            }
        }
        // The rest and the visual effect do not depend on the -10 limit; they reach every member
        // of the walk. The rest carries the lost points as its first parameter.
        if (heal.rest) PostFromEngine(ADDRESS_THING, id, GAMEMESSAGE_REST, lost, 0, 0);
        if (heal.visualEffect >= 0) member->AttachVisualEffect(heal.visualEffect);
    }
    // Effect 14 gives 14 % 4 + 1 = 3, so spell13.wav and spell23.wav play. Without an effect the
    // digit is 0, giving spell10.wav and spell20.wav. The sounds play once for the whole party.
    const int digit = heal.visualEffect >= 0 ? heal.visualEffect % 4 + 1 : 0;
    for (int part = 1; part <= 2; ++part) {
        char file[32];
        std::snprintf(file, sizeof file, "spell%d%d.wav", part, digit);
        PlayEngineSound(file, HEAL_SOUND_CHANNEL, HEAL_SOUND_VOLUME);
    }
    return DIRECTIVE_CONTINUE;
}

// Damage that never takes the party's last standing member: when it would
// bring the target down and no other member stands, it leaves 1.
void Hurt(CBrelActor& target, int32_t amount) {
    // Looks for any other party member above 0. The target itself does not count, and nothing here
    // requires it to belong to the party.
    bool otherStanding = false;
    for (CBrelActor* member : PartyMembers()) {
        if (member != &target && Standing(*member) > 0) otherStanding = true;
    }
    // With 5 standing, 8 damage and nobody else up, the amount becomes 4 and 1 is left. A target
    // already at 0 or below gets a negative amount, which the next line drops.
    if (amount >= Standing(target) && !otherStanding) amount = Standing(target) - 1;
    // Also drops the negative amounts of DAMAGE_DOWN_TO, so a target already below the wanted
    // total is not raised to it.
    if (amount <= 0) return;
    target.TakeDamage(0, amount, -1, 0);
}

DirectiveResult DoDamage(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr || ConversationGameMaster() == nullptr) {
        LogMissingService("cctDAMAGE");
        return DIRECTIVE_CONTINUE;
    }
    const uint16_t kind = Get_Operand16(directive, 0);
    const int32_t value = Get_Operand_Value(directive, 1);
    if (kind == DAMAGE_PARTY) {
        // Hurt examines the party afresh for each member, so once the others are down, the last
        // one is the one that keeps 1.
        for (CBrelActor* member : PartyWalk()) Hurt(*member, value);
        return DIRECTIVE_CONTINUE;
    }
    CBrelActor* target = nullptr;
    // The kind of operand 2 chooses the target: a variable operand is read as an index into the
    // character names, any other kind means the selected actor.
    if (directive.kinds[2] == OPERAND_KIND_VARIABLE) {
        const char* name = CharacterName(directive, 2);
        // Unlike WalkToCharacter, this searches the whole registry for things with a figure. A
        // match that is not a CBrelActor leaves target null, so the search goes on to the next
        // thing with that name.
        for (cRenderedThing* thing = world->GetActorList().GetFirst(); thing != nullptr && target == nullptr;
             thing = thing->next) {
            if (thing->HasFigure() == 1 && SameShortName(thing->GetUniqueTag(), name)) {
                target = dynamic_cast<CBrelActor*>(thing);
            }
        }
        if (target == nullptr) {
            ShowScriptError("ERROR: (cctDAMAGE) : Unable to find target %s in actor list.", name);
            return DIRECTIVE_CONTINUE;
        }
    } else {
        target = dynamic_cast<CBrelActor*>(world->GetActorList().GetSelected());
        if (target == nullptr) {
            // Having nobody selected is reported only while script debugging is on; otherwise the
            // directive passes silently.
            if (IsScriptDebugOn()) DebugLog("ERROR: no damage dealt by damage directive due to no selected actor.\n");
            return DIRECTIVE_CONTINUE;
        }
    }
    int32_t amount = 0;
    if (kind == DAMAGE_AMOUNT) {
        amount = value;
    } else if (kind == DAMAGE_SHARE) {
        // The value is a percentage and the fraction is cut: 25 with a maximum of 45 gives 11.25,
        // so 11.
        amount = static_cast<int32_t>(static_cast<float>(target->GetMaxHitPoints(false)) *
                                      (static_cast<float>(value) * 0.01f));
    } else if (kind == DAMAGE_DOWN_TO) {
        // With 18 standing and a value of 5 the damage is 13.
        amount = Standing(*target) - value;
    } else {
        return DIRECTIVE_CONTINUE;
    }
    Hurt(*target, amount);
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoAwardExperience(sConversation&, const sDirective& directive) {
    CGameMaster* master = ConversationGameMaster();
    if (ConversationWorld() == nullptr || master == nullptr) {
        LogMissingService("cctAWARDXP");
        return DIRECTIVE_CONTINUE;
    }
    const int32_t amount = Get_Operand_Value(directive, 0);
    // The award is made once for each member with the whole amount; it is not divided here.
    for (CBrelActor* member : PartyWalk()) {
        master->AwardExperience(static_cast<int32_t>(member->id), amount, EXPERIENCE_DELAY_MS);
    }
    return DIRECTIVE_CONTINUE;
}

}  // namespace

// The results are not checked, so an opcode the interpreter refuses shows up only in its log.
void InstallPartyDirectives() {
    SetGameDirective(cctDAMAGE, DoDamage);
    SetGameDirective(cctAWARDXP, DoAwardExperience);
    SetGameDirective(cctSENDCHAR, DoSendCharacter);
    SetGameDirective(cctANIMCHAR, DoAnimateCharacter);
    SetGameDirective(cctADDCHAR, DoAddCharacter);
    SetGameDirective(cctMODSTAT, DoModifyStatistic);
    SetGameDirective(cctHEAL, DoHeal);
    SetGameDirective(cctSETCHAR, DoSetCharacter);
}

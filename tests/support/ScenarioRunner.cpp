/*
 * Plays a fight from a scenario text, without a screen, and returns a transcript of it. Load
 * splits the text into words: setup lines go through ParseSetup into kinds_, encounters_ and
 * characters_, and the other lines are queued in steps_. Run, called after Load, builds an
 * EncounterLevel from the setup, places the characters and passes the steps in file order to
 * RunStep, which acts on the level's world and message queue. The transcript is gathered by a
 * MessageLog on that queue, together with notes of the steps. Failures return false with a text in
 * error.
 */
#include "tests/support/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CCombatSession.h"
#include "rules/CEncounter.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "tests/support/CombatRelations.h"
#include "tests/support/EncounterLevel.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/MessageLog.h"
#include "tests/support/ScriptedDice.h"
#include "tests/support/TwoSides.h"
#include "things/ThingTypes.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "world/markers/MarkerMapLayout.h"

namespace testsupport {

namespace {

namespace layout = marker_map_layout;

// The length of a frame when a step gives none, so "frames 20" runs 1000 ms of game time.
constexpr uint32_t DEFAULT_FRAME_MS = 50;
constexpr int32_t MAX_FRAMES = 100000;

// Accepts a word only when it is a number to its last character: "12" and "-3" pass, while "12ft",
// "+5", an empty word and values beyond 32 bits fail. Callers must go by the result, since out may
// have been written even when this returns false, as with "12ft".
bool ToInt(const std::string& word, int32_t& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// The same whole-word rule for floats. from_chars does not depend on the locale, so the decimal
// mark in a scenario is a point on each machine.
bool ToFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Weapons of the fixture take both hands, are of medium size, threaten a
// double blow on a natural 20 and have ids apart from the registry's.
constexpr uint16_t HAND_SLOTS = 0x60;
constexpr uint8_t MEDIUM_SIZE = 4;
constexpr uint8_t CRITICAL_THREAT = 20;
constexpr uint8_t CRITICAL_MULTIPLIER = 2;
constexpr uint32_t FIRST_WEAPON_ID = 600000000;

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Reads "<key> <value>..." options after the fixed words of a command.
class Options {
public:
    // Holds a reference to the words, so the step must outlive this object. first is the index of
    // the first word after the fixed ones.
    Options(const std::vector<std::string>& words, size_t first) : words_(words), at_(first) {}
    bool Done() const { return at_ >= words_.size(); }
    // Takes the next word without a bounds check; call it just after Done has returned false.
    const std::string& Key() { return words_[at_++]; }
    // Moves past the word even when it is not a number. The option chains can bear this because a
    // key is tested in one branch, so a failed value falls through to the error at the end of the
    // chain.
    bool Int(int32_t& out) { return at_ < words_.size() && ToInt(words_[at_++], out); }
    bool Word(std::string& out) {
        if (at_ >= words_.size()) return false;
        out = words_[at_++];
        return true;
    }

private:
    const std::vector<std::string>& words_;
    size_t at_;
};

// A computer-played party member of race 0 with ability scores 10 and the
// classes, entered in the world's registry; null when it cannot be.
CPlayerCharacter* AddComputerCharacter(CWorld& world, const std::string& name, const Vector3& at, int32_t hitPoints,
                                       const std::vector<std::pair<int32_t, int32_t>>& classes) {
    auto pc = std::make_unique<CPlayerCharacter>();
    pc->thingType = THING_TYPE_PLAYER_CHARACTER;
    pc->world = &world;
    pc->SetKindName(name.c_str());
    pc->abilityScore.fill(10);
    for (const auto& [classId, classLevel] : classes) {
        // classOrder keeps the order given while the level is stored under the class id: classes
        // (3, 2) and (0, 1) add 3 and then 0 to classOrder, with classLevel[3] = 2 and
        // classLevel[0] = 1. The id is used as an index unchecked here; ParseSetup has limited it
        // to 0 to 7.
        pc->classOrder[pc->classCount++] = static_cast<uint8_t>(classId);
        pc->classLevel[static_cast<size_t>(classId)] = static_cast<uint8_t>(classLevel);
    }
    pc->SetPosition(at);
    // The maximum is at least 1, so a character placed with -5 hit points asks for a maximum of 1.
    pc->SetMaxHitPoints(hitPoints > 0 ? hitPoints : 1);
    pc->SetHitPoints(hitPoints);
    pc->playerControlled = 0;
    // The bare pointer is taken first because pc gives up the character in the call to Add.
    CPlayerCharacter* added = pc.get();
    if (!world.GetActorList().Add(std::move(pc))) return nullptr;
    return added;
}

}  // namespace

ScenarioRunner::ScenarioRunner() = default;

// Defined here, where CombatRelations is a complete type, as the unique_ptr in relations_ needs
// that to delete it.
ScenarioRunner::~ScenarioRunner() = default;

bool ScenarioRunner::Load(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Everything from a # on is dropped, so a name cannot contain one. Blank and comment lines
        // are still counted, which keeps the line numbers in errors true to the file.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        Step step;
        step.line = number;
        std::istringstream words(line);
        for (std::string word; words >> word;) step.words.push_back(word);
        if (step.words.empty()) continue;
        const std::string& command = step.words[0];
        // Setup lines take effect here, wherever they stand, and leave no step behind. A "monster"
        // line written below "start" is thus known before the first step runs, and setup lines are
        // not echoed in the transcript.
        if (command == "monster" || command == "encounter" || command == "member" || command == "character") {
            if (!ParseSetup(step, error)) return false;
            continue;
        }
        steps_.push_back(step);
    }
    return true;
}

// Reads one setup line: each branch checks the fixed words, applies their values, then walks the
// options. An option given twice keeps its last value unless it adds to a list or fills a slot. A
// command that is not monster, encounter or member is read as a character, which relies on Load
// passing just the four setup commands.
bool ScenarioRunner::ParseSetup(const Step& step, std::string& error) {
    const std::vector<std::string>& w = step.words;
    const std::string& command = w[0];
    if (command == "monster") {
        MonsterKind kind;
        int32_t id = 0;
        int32_t figure = 0;
        if (w.size() < 4 || !ToInt(w[1], id) || !ToInt(w[2], figure)) {
            error = LineError(step.line, "monster <id> <figure type> <name> ...");
            return false;
        }
        kind.id = static_cast<uint32_t>(id);
        kind.figureType = static_cast<uint32_t>(figure);
        kind.name = w[3];
        Options options(w, 4);
        while (!options.Done()) {
            const std::string& key = options.Key();
            int32_t a = 0, b = 0, c = 0;
            // "hd 8 3 2" means three dice of eight sides and a bonus of 2. The level option writes
            // hitDice as well, so of the two the later one counts.
            if (key == "hd" && options.Int(a) && options.Int(b) && options.Int(c)) {
                kind.hitDieSides = static_cast<uint8_t>(a);
                kind.hitDice = static_cast<uint8_t>(b);
                kind.hitPointBonus = static_cast<int8_t>(c);
            } else if (key == "init" && options.Int(a)) {
                kind.initiative = static_cast<int8_t>(a);
            } else if (key == "xp" && options.Int(a)) {
                kind.experience = static_cast<uint32_t>(a);
            } else if (key == "level" && options.Int(a)) {
                kind.hitDice = static_cast<uint8_t>(a);
            } else if (key == "ac" && options.Int(a)) {
                kind.armorClass = static_cast<uint8_t>(a);
            } else if (key == "bab" && options.Int(a)) {
                kind.attackBonus = static_cast<int8_t>(a);
            } else if (key == "attack" && options.Int(a) && options.Int(b) && options.Int(c)) {
                // An attack takes five numbers. Three were read in the condition and the last two
                // are read here, so that a line which stops short of them gets a message listing
                // the whole form.
                int32_t count = 0, bonus = 0;
                if (!options.Int(count) || !options.Int(bonus)) {
                    error = LineError(step.line, "attack <kind> <reach feet> <sides> <count> <bonus>");
                    return false;
                }
                sNaturalAttack attack;
                attack.kind = static_cast<uint8_t>(a);
                attack.reach = static_cast<uint16_t>(b);
                attack.damageDieSides = static_cast<uint8_t>(c);
                attack.damageDiceCount = static_cast<uint8_t>(count);
                attack.damageBonus = static_cast<uint8_t>(bonus);
                kind.attacks.push_back(attack);
            } else if (key == "abilities") {
                // Reads one score for each entry of abilities; a short list fails at the first
                // missing score.
                for (uint8_t& score : kind.abilities) {
                    if (!options.Int(a) || a < 0 || a > 255) {
                        error = LineError(step.line, "abilities <six scores 0-255>");
                        return false;
                    }
                    score = static_cast<uint8_t>(a);
                }
            } else if (key == "size" && options.Int(a)) {
                kind.size = static_cast<uint8_t>(a);
            } else if (key == "speed" && options.Int(a) && a >= 0 && a < 32768) {
                kind.speed = static_cast<int16_t>(a);
            } else if (key == "power" && options.Int(a) && options.Int(b) && a >= 0 && a < 127 && b >= 0 &&
                       b < 256 && kind.powers.size() < static_cast<size_t>(sMonsterRecord::POWER_SLOTS)) {
                // The size test in the condition stops the list at POWER_SLOTS, because Run copies
                // it into arrays of the monster record. One pair too many ends in the error branch
                // below; class pairs are limited in the same way.
                kind.powers.emplace_back(static_cast<int8_t>(a), static_cast<uint8_t>(b));
            } else if (key == "class" && options.Int(a) && options.Int(b) && a >= 0 && a < 8 && b >= 0 && b < 256 &&
                       kind.classes.size() < static_cast<size_t>(sMonsterRecord::CLASS_SLOTS)) {
                kind.classes.emplace_back(static_cast<int8_t>(a), static_cast<uint8_t>(b));
            } else if ((key == "arcane" || key == "divine") && options.Int(a) && a >= 0 && a < 32768) {
                std::vector<int16_t>& spells = key == "arcane" ? kind.arcaneSpells : kind.divineSpells;
                // Run copies both spell lists whole into the record, so the limit has to be
                // enforced here.
                if (spells.size() >= static_cast<size_t>(sMonsterRecord::SPELL_SLOTS)) {
                    error = LineError(step.line, "a monster knows at most 20 spells of a kind");
                    return false;
                }
                spells.push_back(static_cast<int16_t>(a));
            } else {
                // Also reached when a known key has a missing, malformed or out of range value,
                // since its condition then fails like that of an unknown key.
                error = LineError(step.line, "unknown monster option " + key);
                return false;
            }
        }
        kinds_.push_back(kind);
        return true;
    }
    if (command == "encounter") {
        int32_t number = 0;
        if (w.size() < 3 || !ToInt(w[1], number) || number < 0) {
            error = LineError(step.line, "encounter <number> <name> ...");
            return false;
        }
        // Creates the record when the number is new. Repeating a number goes on with the same
        // record and sets the defaults below again.
        sEncounterRecord& record = encounters_[number];
        record.SetName(w[2]);
        // Encounters are numbered from 0, so -1 names none of them.
        record.SetI32(layout::ENCOUNTER_REINFORCEMENT, -1);
        // 0xFF marks a free slot, which the allied option looks for: "allied 2 allied 3" puts 2 in
        // the first slot and 3 in the second.
        record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS, 0xFF);
        record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS + 1, 0xFF);
        Options options(w, 3);
        while (!options.Done()) {
            const std::string& key = options.Key();
            int32_t a = 0, b = 0;
            std::string text;
            if (key == "radius" && options.Int(a)) {
                record.SetU16(layout::ENCOUNTER_RADIUS, static_cast<uint16_t>(a));
            } else if (key == "treasure" && options.Int(a)) {
                record.SetU16(layout::ENCOUNTER_TREASURE, static_cast<uint16_t>(a));
            } else if (key == "engage" && options.Int(a)) {
                record.SetU8(layout::ENCOUNTER_CODE, static_cast<uint8_t>(a));
            } else if (key == "immediate") {
                record.SetU8(layout::ENCOUNTER_FLAG, 1);
            } else if (key == "reinforce" && options.Int(a) && options.Int(b)) {
                record.SetI32(layout::ENCOUNTER_REINFORCEMENT, a);
                record.SetU8(layout::ENCOUNTER_REINFORCEMENT_TRIGGER, static_cast<uint8_t>(b));
            } else if (key == "to-the-end") {
                record.SetU8(layout::ENCOUNTER_FIGHT_TO_END, 1);
            } else if (key == "allied" && options.Int(a) && a >= 0 && a < 256) {
                // The first free of the two allied factions.
                const size_t at = record.U8(layout::ENCOUNTER_ALLIED_FACTIONS) == 0xFF
                                      ? layout::ENCOUNTER_ALLIED_FACTIONS
                                      : layout::ENCOUNTER_ALLIED_FACTIONS + 1;
                record.SetU8(at, static_cast<uint8_t>(a));
            } else if (key == "behaviour" && options.Int(a)) {
                record.SetBehaviourMode(static_cast<uint8_t>(a));
            } else if (key == "conversation" && options.Word(text)) {
                record.SetText(layout::ENCOUNTER_CONVERSATION, layout::NAME_LENGTH, text);
            } else {
                error = LineError(step.line, "unknown encounter option " + key);
                return false;
            }
        }
        return true;
    }
    if (command == "member") {
        int32_t number = 0, monster = 0, hitPoints = 0;
        float x = 0, y = 0, z = 0;
        // The word count is tested first, so the later tests do not read past the end of a short
        // line. The encounter must have been given on an earlier line: without that last test,
        // encounters_[number] below would create an empty record for a mistyped number.
        if (w.size() < 7 || !ToInt(w[1], number) || !ToInt(w[2], monster) || !ToFloat(w[3], x) ||
            !ToFloat(w[4], y) || !ToFloat(w[5], z) || !ToInt(w[6], hitPoints) || encounters_.count(number) == 0) {
            error = LineError(step.line, "member <encounter> <monster id> <x> <y> <z> <hit points> ...");
            return false;
        }
        sEncounterRecord& record = encounters_[number];
        const uint32_t m = record.GetMemberCount();
        if (m >= layout::MAX_MEMBERS) {
            error = LineError(step.line, "an encounter holds at most 12 members");
            return false;
        }
        // m was read before the count is raised, so the new member takes the slot after the last:
        // with two members held, m is 2 and the count becomes 3.
        const size_t at = sEncounterRecord::MemberOffset(m);
        record.SetMemberCount(m + 1);
        record.SetMemberMonsterId(m, static_cast<uint32_t>(monster));
        record.SetMemberPosition(m, Vector3(x, y, z));
        // Current and maximum hit points start out equal. The max option replaces the maximum
        // alone, so a member with 4 hit points and "max 10" begins wounded.
        record.SetU16(at + layout::MEMBER_HIT_POINTS, static_cast<uint16_t>(hitPoints));
        record.SetU16(at + layout::MEMBER_MAX_HIT_POINTS, static_cast<uint16_t>(hitPoints));
        record.SetU8(at + layout::MEMBER_FACTION, 1);
        Options options(w, 7);
        while (!options.Done()) {
            const std::string& key = options.Key();
            int32_t a = 0;
            std::string text;
            if (key == "max" && options.Int(a)) {
                record.SetU16(at + layout::MEMBER_MAX_HIT_POINTS, static_cast<uint16_t>(a));
            } else if (key == "faction" && options.Int(a)) {
                record.SetU8(at + layout::MEMBER_FACTION, static_cast<uint8_t>(a));
            } else if (key == "named" && options.Word(text)) {
                record.SetU8(at + layout::MEMBER_NAMED, 1);
                record.SetText(at + layout::MEMBER_TAG, layout::NAME_LENGTH, text);
            } else if (key == "heading" && options.Int(a)) {
                record.SetU16(at + layout::MEMBER_HEADING, static_cast<uint16_t>(a));
            } else if (key == "awareness" && options.Int(a)) {
                record.SetU16(at + layout::MEMBER_AWARENESS, static_cast<uint16_t>(a));
            } else {
                error = LineError(step.line, "unknown member option " + key);
                return false;
            }
        }
        return true;
    }
    Character character;
    if (w.size() < 6 || !ToFloat(w[2], character.x) || !ToFloat(w[3], character.y) || !ToFloat(w[4], character.z) ||
        !ToInt(w[5], character.hitPoints)) {
        error = LineError(step.line, "character <name> <x> <y> <z> <hit points> ...");
        return false;
    }
    character.name = w[1];
    Options options(w, 6);
    while (!options.Done()) {
        const std::string& key = options.Key();
        int32_t a = 0;
        if (key == "init" && options.Int(a)) {
            character.initiative = a;
        } else if (key == "level" && options.Int(a)) {
            character.level = a;
        } else if (key == "speed" && options.Int(a)) {
            character.speed = a;
        } else if (key == "size" && options.Int(a)) {
            character.size = a;
        } else if (key == "ac" && options.Int(a)) {
            character.armorClass = a;
        } else if (key == "bab" && options.Int(a)) {
            character.attackBonus = a;
        } else if (key == "save" && options.Int(a)) {
            character.savingThrow = a;
        } else if (key == "max" && options.Int(a) && a > 0) {
            // Run applies this only when it is above the starting hit points; a smaller value has
            // no effect.
            character.maxHitPoints = a;
        } else if (key == "computer") {
            character.computer = true;
        } else if (key == "weapon" && options.Int(a)) {
            Weapon weapon;
            weapon.kind = a;
            if (!options.Int(weapon.dice) || !options.Int(weapon.sides) || !options.Int(weapon.reach) ||
                (a != ITEM_KIND_MELEE && a != ITEM_KIND_LAUNCHER)) {
                error = LineError(step.line, "weapon <kind 1 or 2> <dice> <sides> <reach feet>");
                return false;
            }
            character.weapons.push_back(weapon);
        } else if (key == "class" && options.Int(a)) {
            int32_t classLevel = 0;
            // The id is limited here because Run and AddComputerCharacter use it as an array index
            // without a further check.
            if (!options.Int(classLevel) || a < 0 || a >= 8) {
                error = LineError(step.line, "class <id 0-7> <level>");
                return false;
            }
            character.classes.emplace_back(a, classLevel);
        } else {
            error = LineError(step.line, "unknown character option " + key);
            return false;
        }
    }
    characters_.push_back(character);
    return true;
}

// Turns a word into a thing's id. A plain number is the id itself, "@fighter" is the character
// placed under that name, and "@2.0" is the member in slot 0 of the held encounter numbered 2. A
// word with a dot is read as encounter and slot, not as a name. The result is -1 when nothing
// matches.
int32_t ScenarioRunner::ResolveThing(EncounterLevel& level, const std::string& word) const {
    int32_t id = 0;
    if (ToInt(word, id)) return id;
    if (word.size() < 2 || word[0] != '@') return -1;
    const std::string name = word.substr(1);
    const size_t dot = name.find('.');
    if (dot == std::string::npos) {
        const auto found = characterIds_.find(name);
        return found != characterIds_.end() ? found->second : -1;
    }
    int32_t number = 0;
    int32_t slot = 0;
    if (!ToInt(name.substr(0, dot), number) || !ToInt(name.substr(dot + 1), slot)) return -1;
    // An encounter's number is not its slot in the game master, so the slots are searched. If two
    // held encounters share the number, the one in the lower slot is taken.
    for (int32_t held = 0; held < CGameMaster::MAX_ENCOUNTERS; ++held) {
        const CEncounter* encounter = level.master.GetEncounter(held);
        if (encounter != nullptr && encounter->encounterNumber == number) return encounter->GetMemberId(slot);
    }
    return -1;
}

void ScenarioRunner::MirrorCombatWord(const sGameMessage& message) {
    // The game object keeps the combat word as the fight starts and ends;
    // the things read it.
    sGameState* state = GetGameState();
    if (state == nullptr || message.code != GAMEMESSAGE_FIGHT_COMMAND) return;
    if (message.p1 == FIGHT_COMBAT_STARTS) state->combatState = COMBAT_STATE_COMBAT;
    if (message.p1 == FIGHT_COMBAT_ENDED) state->combatState = COMBAT_STATE_NONE;
}

// Run at the end of a frame, after the level and the characters have had their turn at the queue,
// so that unread messages do not pile up.
void ScenarioRunner::DropOtherMessages(EncounterLevel& level) {
    // Everything due that is not for the game master was recorded when it
    // was posted; the recipients of the fixture do not take it.
    sGameMessage message;
    // With live_ set this loop is skipped, and messages to things are left in the queue for the
    // things themselves. Otherwise the inner loop takes messages until GetMessage returns 0.
    for (cRenderedThing* thing = level.world.GetActorList().GetFirst(); thing != nullptr && !live_;
         thing = thing->next) {
        while (level.queue.GetMessage(message, ADDRESS_THING, static_cast<int32_t>(thing->id)) != 0) {
        }
    }
    for (const auto& [type, id] : {std::pair{ADDRESS_GAME, 0}, std::pair{ADDRESS_LEVEL, 0},
                                   std::pair{ADDRESS_CONVERSATION, 0}, std::pair{ADDRESS_NETWORK, 0}}) {
        while (level.queue.GetMessage(message, type, id) != 0) {
            // These are looked at before they are dropped, since the combat word follows the start
            // and end of a fight announced here.
            if (type == ADDRESS_GAME) MirrorCombatWord(message);
        }
    }
}

// One frame for the computer-played characters, used while live_ is off. Each takes its queued
// messages, has its attack and hit states moved on, plans if aiStep is set and ends its action if
// that is pending. Messages come first so that the later checks see what they changed, and the
// pending end is tested last so that one set by PlanTurn is dealt with in the same frame.
void ScenarioRunner::PlayComputerCharacters(EncounterLevel& level, uint32_t milliseconds) {
    if (computerIds_.empty()) return;
    // The game object's combat word follows the game master's fight.
    if (level.master.IsCombatRunning()) level.game.state.combatState = COMBAT_STATE_COMBAT;
    for (const int32_t id : computerIds_) {
        auto* pc = dynamic_cast<CPlayerCharacter*>(level.world.GetActorList().FindById(static_cast<ThingId>(id)));
        // An id whose thing is no longer found, or is not a CPlayerCharacter, is passed over.
        if (pc == nullptr) continue;
        sGameMessage message;
        while (level.queue.GetMessage(message, ADDRESS_THING, id) != 0) pc->HandleMessage(message);
        // The attack and hit clips play out in a frame: started, over, and
        // seen to be over in the next.
        for (const int32_t state : {STATE_ATTACK, STATE_HIT}) {
            // A set state takes three frames to pass: the first sets startedStates to 1, the
            // second clears the state, and the third puts startedStates back to 0, ready for the
            // next attack or hit.
            if (pc->states[state] != 0 && pc->startedStates[state] == 0) {
                pc->startedStates[state] = 1;
            } else if (pc->states[state] != 0) {
                pc->states[state] = 0;
            } else {
                pc->startedStates[state] = 0;
            }
        }
        if (pc->aiStep != 0) pc->PlanTurn(static_cast<float>(milliseconds));
        if (pc->endTurnPending != 0) pc->EndAction();
    }
}

// Carries out one step on the level. A malformed or impossible step puts a text with its line
// number in error and returns false, which ends the run. The spawn, post and end-turn commands do
// no more than put a message in the queue, so their effect shows in later frames.
bool ScenarioRunner::RunStep(EncounterLevel& level, MessageLog& messages, const Step& step, std::string& error) {
    const std::vector<std::string>& w = step.words;
    const std::string& command = w[0];
    if (command == "ground") {
        if (!level.LayGround()) {
            error = LineError(step.line, "the ground could not be laid");
            return false;
        }
        return true;
    }
    if (command == "start") {
        if (!level.Start()) {
            error = LineError(step.line, "the level did not start");
            return false;
        }
        return true;
    }
    if (command == "frame" || command == "frames") {
        int32_t count = 1;
        int32_t milliseconds = DEFAULT_FRAME_MS;
        size_t at = 1;
        // at moves past the count, so the optional time is word 1 of "frame" and word 2 of
        // "frames": "frame 100" is one frame of 100 ms and "frames 10 100" is ten of them.
        if (command == "frames" && (w.size() < 2 || !ToInt(w[at++], count) || count < 0 || count > MAX_FRAMES)) {
            error = LineError(step.line, "frames <n> [<ms>]");
            return false;
        }
        if (w.size() > at && (!ToInt(w[at], milliseconds) || milliseconds < 0)) {
            error = LineError(step.line, "a frame takes a time in milliseconds");
            return false;
        }
        for (int32_t frame = 0; frame < count; ++frame) {
            // The level goes first, so that messages it posts can reach the characters in the same
            // frame. In live mode the actor list updates its things; otherwise just the
            // computer-played characters are moved on. Dropping comes last, or it would take
            // messages from the characters before they had read them.
            level.Frame(static_cast<uint32_t>(milliseconds));
            if (live_) {
                level.world.GetActorList().Update(static_cast<float>(milliseconds));
            } else {
                PlayComputerCharacters(level, static_cast<uint32_t>(milliseconds));
            }
            DropOtherMessages(level);
        }
        return true;
    }
    if (command == "place") {
        int32_t number = 0;
        int32_t instance = 0;
        if (w.size() < 2 || w.size() > 3 || !ToInt(w[1], number) || (w.size() == 3 && !ToInt(w[2], instance))) {
            error = LineError(step.line, "place <encounter> [<instance>]");
            return false;
        }
        // The group object goes; its creatures stay in the world.
        CEncounter placed;
        if (!placed.Spawn(number, instance, &level.world, true, -1)) {
            error = LineError(step.line, "encounter " + w[1] + " placed no creature");
            return false;
        }
        return true;
    }
    if (command == "live") {
        live_ = true;
        // Repeating the command changes nothing: the relations are made on first use and kept
        // until Run ends.
        if (!relations_) relations_ = std::make_unique<CombatRelations>(level.master);
        return true;
    }
    if (command == "combat-speed") {
        int32_t speed = 0;
        if (w.size() != 2 || !ToInt(w[1], speed) || speed < 0 || speed > 9) {
            error = LineError(step.line, "combat-speed <0-9>");
            return false;
        }
        level.game.state.combatSpeed = static_cast<float>(speed);
        return true;
    }
    if (command == "move") {
        // A wrong number of words gives -1 and so no thing. The null test below then stops the
        // condition before it reads words that are not there.
        const int32_t id = w.size() == 5 ? ResolveThing(level, w[1]) : -1;
        cRenderedThing* thing = id != -1 ? level.world.GetActorList().FindById(static_cast<ThingId>(id)) : nullptr;
        Vector3 to;
        if (thing == nullptr || !ToFloat(w[2], to.x) || !ToFloat(w[3], to.y) || !ToFloat(w[4], to.z)) {
            error = LineError(step.line, "move <thing> <x> <y> <z> names no thing");
            return false;
        }
        thing->SetPosition(to);
        // An actor checks each step from where the frame began: the new
        // place is where it stands now.
        if (auto* actor = dynamic_cast<cActor*>(thing)) {
            actor->SetStartPosition(to);
            actor->framePosition = to;
        }
        return true;
    }
    if (command == "spawn") {
        // p1 the encounter, p2 1 (spawn), then p3 to p6 as given.
        int32_t p[6] = {0, 1, 0, 0, 0, -1};
        if (w.size() < 2 || w.size() > 6) {
            error = LineError(step.line, "spawn <encounter> [p3 [p4 [p5 [p6]]]]");
            return false;
        }
        for (size_t i = 1; i < w.size(); ++i) {
            // Word 1 goes to p[0], words 2 to 5 go to p[2] to p[5], and p[1] keeps its 1. "spawn 3
            // 7" therefore posts 3, 1, 7, 0, 0, -1.
            if (!ToInt(w[i], p[i == 1 ? 0 : i])) {
                error = LineError(step.line, "spawn <encounter> [p3 [p4 [p5 [p6]]]]");
                return false;
            }
        }
        level.queue.PostMessage(ADDRESS_LEVEL, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER, p[0], p[1],
                                p[2], p[3], p[4], p[5], 0, true, 0, 0, 0, 0, 0);
        return true;
    }
    if (command == "post") {
        int32_t code = 0, senderType = 0, recipientType = 0;
        int32_t p[9] = {};
        // Six fixed words and up to nine parameters make 6 to 15 words. Parameters that are not
        // given stay 0.
        bool ok = w.size() >= 6 && w.size() <= 15 && ToInt(w[1], code) && ToInt(w[2], senderType) &&
                  ToInt(w[4], recipientType);
        const int32_t sender = ok ? ResolveThing(level, w[3]) : -1;
        const int32_t recipient = ok ? ResolveThing(level, w[5]) : -1;
        for (size_t i = 6; ok && i < w.size(); ++i) {
            p[i - 6] = ResolveThing(level, w[i]);
            // -1 is both a legal parameter and the answer of ResolveThing for an unknown name.
            // Comparing the word itself tells them apart: "-1" passes, while an unknown "@name"
            // ends in the error.
            ok = p[i - 6] != -1 || w[i] == "-1";
        }
        if (!ok) {
            error = LineError(step.line, "post <code> <sender type> <sender> <recipient type> <recipient> [p1..p9]");
            return false;
        }
        // The parameters do not stand together in PostMessage: two other arguments come between
        // p[5] and p[6].
        level.queue.PostMessage(senderType, sender, recipientType, recipient, code, p[0], p[1], p[2], p[3], p[4],
                                p[5], 0, true, p[6], p[7], p[8], 0, 0);
        return true;
    }
    if (command == "end-turn") {
        const int32_t current = level.master.GetCurrentCombatant();
        if (current == -1) {
            error = LineError(step.line, "no combatant has the turn");
            return false;
        }
        // Posted in the name of the combatant that has the turn, so the game master sees the
        // status as coming from that thing.
        level.queue.PostMessage(ADDRESS_THING, current, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTOR_STATUS, 0, 0, 0, 0,
                                0, 0, 0, true, 0, 0, 0, 0, 0);
        return true;
    }
    if (command == "hit") {
        int32_t hitPoints = 0;
        const int32_t id = w.size() == 3 ? ResolveThing(level, w[1]) : -1;
        // dynamic_cast of a null pointer gives null, so an unknown id and a thing that is no
        // CBrelActor end in the same error.
        auto* actor = id != -1 ? dynamic_cast<CBrelActor*>(
                                     level.world.GetActorList().FindById(static_cast<ThingId>(id)))
                               : nullptr;
        if (actor == nullptr || !ToInt(w[2], hitPoints)) {
            error = LineError(step.line, "hit <thing> <hit points> names no rules actor");
            return false;
        }
        // Writes the field itself: this step deals no damage and posts no message.
        actor->hitPoints = hitPoints;
        return true;
    }
    if (command == "where") {
        const int32_t id = w.size() == 2 ? ResolveThing(level, w[1]) : -1;
        const cRenderedThing* thing =
            id != -1 ? level.world.GetActorList().FindById(static_cast<ThingId>(id)) : nullptr;
        if (thing == nullptr) {
            error = LineError(step.line, "where <thing> names no thing");
            return false;
        }
        Vector3 at;
        thing->GetPosition(at);
        char text[96];
        // One decimal keeps small floating-point differences out of the transcript. snprintf cuts
        // the text to fit the buffer if it is too long.
        std::snprintf(text, sizeof text, "%d at %.1f %.1f %.1f", static_cast<int>(id), static_cast<double>(at.x),
                      static_cast<double>(at.y), static_cast<double>(at.z));
        messages.Note(text);
        return true;
    }
    if (command == "health") {
        const int32_t id = w.size() == 2 ? ResolveThing(level, w[1]) : -1;
        const auto* actor = id != -1 ? dynamic_cast<const CBrelActor*>(
                                           level.world.GetActorList().FindById(static_cast<ThingId>(id)))
                                     : nullptr;
        if (actor == nullptr) {
            error = LineError(step.line, "health <thing> names no rules actor");
            return false;
        }
        messages.Note(std::to_string(id) + " has " + std::to_string(actor->GetHitPoints()) + " of " +
                      std::to_string(actor->GetMaxHitPoints(false)) + " hit points");
        return true;
    }
    if (command == "effects") {
        const int32_t id = w.size() == 2 ? ResolveThing(level, w[1]) : -1;
        const auto* actor = id != -1 ? dynamic_cast<const CBrelActor*>(
                                           level.world.GetActorList().FindById(static_cast<ThingId>(id)))
                                     : nullptr;
        if (actor == nullptr) {
            error = LineError(step.line, "effects <thing> names no rules actor");
            return false;
        }
        std::string held;
        for (const std::unique_ptr<CGameEffect>& effect : actor->gameEffects) {
            // Empty entries and effects of type -1 are left out. A thing 40 with effects 5 and 9,
            // both from 12, reads "40 holds effects 5 (from 12) 9 (from 12)".
            if (!effect || effect->type == -1) continue;
            held += " " + std::to_string(effect->type) + " (from " + std::to_string(effect->sourceSpellEffect) + ")";
        }
        messages.Note(std::to_string(id) + " holds" + (held.empty() ? " no effects" : " effects" + held));
        return true;
    }
    if (command == "encounters") {
        for (int32_t slot = 0; slot < CGameMaster::MAX_ENCOUNTERS; ++slot) {
            const CEncounter* encounter = level.master.GetEncounter(slot);
            // Free slots are passed over, so this writes one note for each held encounter and none
            // when nothing is held.
            if (encounter == nullptr) continue;
            std::string text = "encounter " + std::to_string(encounter->encounterNumber) + " " +
                               encounter->record.GetName() + " in slot " + std::to_string(slot) + ":";
            for (int32_t member : encounter->memberIds) {
                if (member != -1) text += " " + std::to_string(member);
            }
            messages.Note(text);
        }
        return true;
    }
    // Nothing is left to do, as Run has already put the step's words in the transcript.
    if (command == "note") return true;
    error = LineError(step.line, "unknown command " + command);
    return false;
}

bool ScenarioRunner::Run(std::string& transcript, std::string& error) {
    // The weapons' rows, the weapons and the sides outlive the level that
    // holds their carriers.
    std::vector<sItemRecord> weaponRows;
    bool anyComputer = false;
    for (const Character& character : characters_) {
        anyComputer = anyComputer || character.computer;
        for (const Weapon& weapon : character.weapons) {
            sItemRecord row = MakeItemRecord(static_cast<uint16_t>(weapon.kind));
            row.slotMask = HAND_SLOTS;
            row.size = MEDIUM_SIZE;
            row.damageDiceCount = static_cast<uint8_t>(weapon.dice);
            row.damageDieSides = static_cast<uint8_t>(weapon.sides);
            row.reach = static_cast<uint16_t>(weapon.reach);
            row.criticalThreat = CRITICAL_THREAT;
            row.criticalMultiplier = CRITICAL_MULTIPLIER;
            weaponRows.push_back(row);
        }
    }
    ItemTableScope itemTables({}, weaponRows);
    std::vector<std::unique_ptr<CEquipment>> weapons;
    std::optional<TwoSides> sides;
    if (anyComputer) sides.emplace(true);
    // Locals are destroyed in reverse order: release, declared below, goes before the level, and
    // the level before sides, weapons and the item tables. Moving the level above any of these
    // would leave it holding things that are already gone.
    EncounterLevel level;
    // The relations name the level's game master: they go before it.
    struct ReleaseRelations {
        // Refers to the runner's own member, which outlives this call. Resetting it in a
        // destructor covers the early returns below as well as the normal end.
        std::unique_ptr<CombatRelations>& relations;
        ~ReleaseRelations() { relations.reset(); }
    } release{relations_};
    for (const MonsterKind& kind : kinds_) {
        sMonsterRecord& record = level.AddMonsterKind(kind.id, kind.figureType, kind.name);
        record.hitDieSides = kind.hitDieSides;
        record.hitDice = kind.hitDice;
        record.hitPointBonus = kind.hitPointBonus;
        record.initiative = kind.initiative;
        record.experienceValue = kind.experience;
        record.armorClass = kind.armorClass;
        record.meleeAttackBonus = kind.attackBonus;
        // Must agree with the attack list stored in monsterAttacks at the end of this loop body.
        record.naturalAttackCount = static_cast<uint8_t>(kind.attacks.size());
        std::copy(kind.abilities.begin(), kind.abilities.end(), record.abilityScore);
        record.sizeCategory = kind.size;
        record.speed = kind.speed;
        for (size_t n = 0; n < kind.powers.size(); ++n) {
            record.powers[n] = kind.powers[n].first;
            record.powerRecharge[n] = kind.powers[n].second;
        }
        for (size_t n = 0; n < kind.classes.size(); ++n) {
            record.classId[n] = kind.classes[n].first;
            record.classLevel[n] = kind.classes[n].second;
        }
        std::copy(kind.arcaneSpells.begin(), kind.arcaneSpells.end(), record.arcaneSpells);
        std::copy(kind.divineSpells.begin(), kind.divineSpells.end(), record.divineSpells);
        // back() is taken to be the entry of the kind just added, so no other kind may be added
        // between AddMonsterKind and this line.
        level.monsterAttacks.back() = kind.attacks;
    }
    std::vector<sEncounterRecord> records;
    for (const auto& [number, record] : encounters_) {
        // Build gets the records without their numbers, so a number must equal its record's place
        // in the list. Walking 0, 1 and 3 in rising order fails at 3, when the list holds two
        // records.
        if (number != static_cast<int32_t>(records.size())) {
            error = "encounters must be numbered 0, 1, 2, ... without gaps";
            return false;
        }
        records.push_back(record);
    }
    if (!level.Build(records)) {
        error = "the fixture level could not be built";
        return false;
    }
    for (const Character& character : characters_) {
        if (character.computer) {
            CPlayerCharacter* pc =
                AddComputerCharacter(level.world, character.name, Vector3(character.x, character.y, character.z),
                                     character.hitPoints, character.classes);
            // AddComputerCharacter has set the maximum from the starting hit points, so a larger
            // one is applied afterwards: 4 with "max 10" starts at 4 of 10.
            if (pc != nullptr && character.maxHitPoints > character.hitPoints) {
                pc->SetMaxHitPoints(character.maxHitPoints);
            }
            if (pc == nullptr) {
                error = "character " + character.name + " could not be placed";
                return false;
            }
            for (size_t n = 0; n < character.weapons.size(); ++n) {
                weapons.push_back(std::make_unique<CEquipment>());
                weapons.back()->itemIndex = static_cast<uint16_t>(weapons.size() - 1);
                // The weapon is already in the list, so the ids run from 600000001 on. weapons
                // owns the item and the character is handed a bare pointer, which is why the list
                // must outlive the level.
                weapons.back()->id = static_cast<ThingId>(FIRST_WEAPON_ID + weapons.size());
                pc->AddToInventory(weapons.back().get());
            }
            // The id is read after the character has joined the world. When a name is used twice,
            // "@name" means the later character.
            characterIds_[character.name] = static_cast<int32_t>(pc->id);
            computerIds_.push_back(static_cast<int32_t>(pc->id));
            continue;
        }
        TestRulesActor* actor =
            level.AddCharacter(character.name, Vector3(character.x, character.y, character.z), character.hitPoints);
        if (actor == nullptr) {
            error = "character " + character.name + " could not be placed";
            return false;
        }
        // Characters that are not computer-played get their numbers straight from the setup line;
        // the branch above ends in continue and does not come here.
        actor->initiativeBonus = character.initiative;
        actor->characterLevel = character.level;
        actor->movementRate = character.speed;
        actor->sizeCategory = character.size;
        actor->armorClass = character.armorClass;
        actor->attackBonus = character.attackBonus;
        actor->savingThrow = character.savingThrow;
        if (character.maxHitPoints > character.hitPoints) actor->maxHitPoints = character.maxHitPoints;
        actor->takesFightDamage = true;
        for (const auto& [classId, classLevel] : character.classes) {
            actor->classLevels[static_cast<size_t>(classId)] = classLevel;
        }
        characterIds_[character.name] = static_cast<int32_t>(actor->id);
    }
    ScriptedDice dice;
    // The log is attached after the characters are placed, so it covers the steps rather than the
    // setup.
    MessageLog messages(level.queue);
    for (const Step& step : steps_) {
        // Dice lines are handled here and not in RunStep, because the dice belong to this call.
        // Their draws are added when the step is reached, in the order written, and the line is
        // not echoed in the transcript.
        if (step.words[0] == "dice") {
            for (size_t i = 1; i < step.words.size(); ++i) {
                int32_t draw = 0;
                if (!ToInt(step.words[i], draw) || draw < 0 || draw > 32767) {
                    error = LineError(step.line, "a draw is 0 to 32767");
                    return false;
                }
                dice.Add(draw);
            }
            continue;
        }
        std::string line;
        // The words are joined by single spaces, so changes of spacing or comments in the scenario
        // file do not alter the transcript.
        for (const std::string& word : step.words) line += (line.empty() ? "" : " ") + word;
        messages.Note(line);
        // The step was noted before it ran, so it stands ahead of the messages it causes. On
        // failure transcript keeps what the caller passed in, as it is filled only at the end.
        if (!RunStep(level, messages, step, error)) return false;
    }
    // Noted before the text is taken, so that a comparison with a golden file also shows when a
    // run asks for more draws than the scenario supplies.
    if (dice.Overruns() > 0) messages.Note("dice ran out " + std::to_string(dice.Overruns()) + " times");
    transcript = messages.Text();
    return true;
}

}  // namespace testsupport

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/MonsterTables.h"
#include "world/markers/sEncounterRecord.h"

struct sGameMessage;

namespace testsupport {

class CombatRelations;
class EncounterLevel;
class MessageLog;

// Runs a play situation written as a scenario, headless, on a fixture level
// built in a scratch folder, and writes the transcript of every message
// posted (MessageLog) with a note line for each step. A scenario is
// text, one command a line, '#' starting a comment:
//
//   monster <id> <figure type> <name> [hd <sides> <count> <bonus>]
//           [init <n>] [xp <n>] [level <n>] [ac <n>] [bab <n>]
//           [attack <kind> <reach feet> <sides> <count> <bonus>] ...
//           [abilities <six scores>] [size <category>] [speed <feet>]
//           [power <powers row> <recharge rounds>] ...
//           [class <id> <level>] ... [arcane <spell>] ... [divine <spell>] ...
//   encounter <number> <name> [radius <feet>] [treasure <label>]
//           [engage <code>] [immediate] [reinforce <number> <trigger>]
//           [conversation <name>] [behaviour <mode>] [to-the-end]
//           [allied <faction>] ...
//   member <encounter> <monster id> <x> <y> <z> <hit points> [max <n>]
//           [faction <n>] [named <tag>] [heading <degrees>]
//           [awareness <feet>]
//   character <name> <x> <y> <z> <hit points> [init <n>] [level <n>]
//           [speed <feet>] [class <id> <level>] ... [size <category>]
//           [ac <n>] [bab <n>] [save <n>] [max <hit points>]
//           [computer] [weapon <kind> <dice> <sides> <reach feet>] ...
//   place <encounter> [<instance>]  before the start: the encounter's
//                                   creatures stand on the level (as a saved
//                                   game holds them) without their group
//   ground                          the level stands on open ground
//                                   (1200 x 1200 about the origin, floor at
//                                   z 0): things walk and cast on it
//   start                           the level starts (after the above)
//   live                            from here on every frame also runs the
//                                   things' own updates after the game
//                                   master's, the things take their
//                                   messages, and the fight's sides are
//                                   the things' enemies, as the game object
//                                   has it
//   combat-speed <n>                the game's combat speed (1-9): a turn
//                                   ends by itself after (10 - n) x 5 s
//   move <thing> <x> <y> <z>        the thing stands at the point
//   encounters                      notes the game master's encounters with
//                                   their members
//   dice <draw> ...                 raw rules draws 0-32767, queued
//   spawn <encounter> [p3 [p4 [p5 [p6]]]]
//                                   a marker's GAMEMESSAGE_SPAWN_ENCOUNTER
//   post <code> <sender type> <sender> <recipient type> <recipient> [p1..p9]
//   frame [<ms>]   frames <n> [<ms>]   one or n game-master frames (50 ms)
//   end-turn                        the current combatant reports its turn over
//   hit <thing> <hit points>        sets a thing's hit points
//   where <thing>                   notes the thing's position
//   health <thing>                  notes a rules actor's hit points
//   effects <thing>                 notes a rules actor's running game
//                                   effects with the spell effects that
//                                   started them
//   note <text>
//
// A monster kind's powers, classes and spells are those of its record; its
// spells are cast at its class levels.
//
// A character that is not a computer character stands in a fight as the
// rules read it: armour class 10, no attack bonus and no saving throw
// bonus unless given.
//
// A computer character is a party member of the rules (ability scores 10,
// race 0; its initiative, level, speed, armour class, attack bonus and
// saving throws come from its classes) that the
// computer plays: until the run goes live, every frame it takes its
// messages, its attack and hit animations play out at once, its AI turn
// takes a step and the game's combat word follows the game master's fight. It carries its
// weapons (item kind 1 melee, 2 launcher) unequipped; every side is then
// hostile to the party. Other characters are fixtures that only the
// scenario moves.
//
// Things are named by number or as @<character name> or @<encounter>.<slot>
// (the member of that slot of the held encounter of the number). Messages
// to other addresses than the game master (and, once live, the things) are
// taken out of the queue after each frame (they are in the transcript
// already).
class ScenarioRunner {
public:
    ScenarioRunner();
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Reads the scenario; false with the error naming the line.
    bool Load(const std::string& text, std::string& error);
    // Builds the level, runs the steps and gives the transcript; false with
    // the error when the level cannot be built or a step names nothing.
    bool Run(std::string& transcript, std::string& error);

private:
    struct Step {
        int line = 0;
        std::vector<std::string> words;
    };
    struct MonsterKind {
        uint32_t id = 0;
        uint32_t figureType = 0;
        std::string name;
        uint8_t hitDieSides = 8;
        uint8_t hitDice = 1;
        int8_t hitPointBonus = 0;
        int8_t initiative = 0;
        uint32_t experience = 0;
        uint8_t armorClass = 0;
        int8_t attackBonus = 0;
        std::vector<sNaturalAttack> attacks;
        std::array<uint8_t, 6> abilities{};
        uint8_t size = 0;
        int16_t speed = 0;
        std::vector<std::pair<int8_t, uint8_t>> powers;
        std::vector<std::pair<int8_t, uint8_t>> classes;
        std::vector<int16_t> arcaneSpells;
        std::vector<int16_t> divineSpells;
    };
    struct Weapon {
        int32_t kind = 0;
        int32_t dice = 0;
        int32_t sides = 0;
        int32_t reach = 0;
    };
    struct Character {
        std::string name;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        int32_t hitPoints = 10;
        int32_t initiative = 0;
        int32_t level = 1;
        int32_t speed = 0;
        int32_t size = 0;
        int32_t armorClass = 10;
        int32_t attackBonus = 0;
        int32_t savingThrow = 0;
        // Above the hit points when given.
        int32_t maxHitPoints = 0;
        // Class levels by class (class 7 fights unarmed).
        std::vector<std::pair<int32_t, int32_t>> classes;
        bool computer = false;
        std::vector<Weapon> weapons;
    };

    bool ParseSetup(const Step& step, std::string& error);
    bool RunStep(EncounterLevel& level, MessageLog& messages, const Step& step, std::string& error);
    // The thing id a word names, -1 when it names none.
    int32_t ResolveThing(EncounterLevel& level, const std::string& word) const;
    void DropOtherMessages(EncounterLevel& level);
    // The computer characters' frame after the game master's.
    void PlayComputerCharacters(EncounterLevel& level, uint32_t milliseconds);
    // Keeps the combat word as the game object would on the messages that
    // start and end a fight.
    static void MirrorCombatWord(const sGameMessage& message);

    std::vector<MonsterKind> kinds_;
    std::map<int32_t, sEncounterRecord> encounters_;
    std::vector<Character> characters_;
    std::vector<Step> steps_;
    std::map<std::string, int32_t> characterIds_;
    // The things run their own updates and take their messages.
    bool live_ = false;
    std::vector<int32_t> computerIds_;
    // Who is whose enemy for the things, once live.
    std::unique_ptr<CombatRelations> relations_;
};

}  // namespace testsupport

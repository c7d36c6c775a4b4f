// The game-state queries: a fact about the party, its items, the selected
// character, the named characters or the world clock, or the state of an
// encounter, copied into a dialogue variable for the conditionals to test.
#include <array>
#include <cstring>

#include "conversation/DirectiveInterpreter.h"
#include "conversation/detail/ConversationShared.h"
#include "conversation/detail/GameDirectiveGroups.h"
#include "core/NamedCharacterRecord.h"
#include "core/ShortName.h"
#include "core/sGameFlag.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DirectiveList.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace {

// The directive codes 84 and 85 are the keys under which InstallQueryDirectives registers DoFetch
// and DoEncounterState, so they have to match the codes in the dialogue data.
constexpr uint8_t cctFETCH = 84;
constexpr uint8_t cctENCSTATE = 85;

// Operand 0 of a fetch directive is compared with these numbers as it stands, so renumbering an
// entry would make existing dialogue ask a different question. A number outside the list gets no
// answer, and the script's variable keeps its old value.
enum Query : uint16_t {
    IDENTIFY = 0,
    INVENTORY = 1,
    EQUIPPED = 2,
    SVWATERBELL = 3,
    SVUGLYNECK = 4,
    SVHEALTH = 5,
    SVNUMBERS = 6,
    SVSPELLS = 7,
    SVSEXSWORD = 8,
    SVNOWDEAD = 9,
    SVCURSITEM = 10,
    SVDEAD = 11,
    SVINPARTY = 12,
    SVSELECTED = 13,
    SVNUMLEVELSDRAINED = 14,
    SVEFFECTCOUNT = 15,
    SVFOCUSED = 16,
    SVHOUR = 17,
};

// Indexed by the script's argument, so the order matters: argument 0 asks for item 82, argument 14
// for item 94. New items belong at the end, as an insertion would shift the meaning of every later
// argument.
constexpr std::array<uint16_t, 35> SEARCHED_ITEMS = {82,  145, 83,  144, 9,   159, 163, 160, 109, 161, 162, 164,
                                                     165, 718, 94,  167, 168, 169, 170, 67,  171, 146, 113, 720,
                                                     118, 500, 653, 668, 442, 441, 650, 309, 215, 694, 8};
// The SVWATERBELL case tests these three by index, so a fourth entry would be ignored until that
// test is extended.
constexpr std::array<uint16_t, 3> BELL_ITEMS = {94, 167, 168};
constexpr uint16_t SWORD_ITEM = 172;
constexpr std::array<const char*, 17> PARTY_NAMES = {
    "kellan", "jarial", "athan",   "emmeric",   "bronwyn",  "faeril", "tudo", "rozuvi",  "pujik",
    "malgi hi", "nathlilik", "harldain", "nottle", "geb",    "retha",  "samaj", "beriand"};
// The characters a character number names (0 to 7); every other thing is 10.
constexpr std::array<const char*, 8> NUMBERED_CHARACTERS = {"rozuvi", "faeril", "jarial", "kellan",
                                                             "bronwyn", "athan", "emmeric", "tudo"};
// Lies outside 0 to 7, so a script can tell an unnumbered thing from a numbered character.
constexpr uint16_t OTHER_CHARACTER = 10;
// A limit on Standing, inclusive: at -10 or lower a member drops out of the health share and is
// counted by SVNUMBERS argument 1.
constexpr int32_t DOWN_AND_OUT = -10;
constexpr int32_t DRAIN_EFFECT = 76;
constexpr int32_t COUNTED_EFFECT = 11;
constexpr std::array<int32_t, 2> CASTER_KINDS = {4, 3};
// The same figure as for a party that has cast nothing. Returning it for a party without daily
// spells also keeps Spells from dividing by zero.
constexpr uint16_t NO_SPELLS_USED = 100;
// SVNUMBERS: the race a standing member must have, by the argument 3 to 8,
// and the class for the arguments 9 and 10.
constexpr std::array<int32_t, 6> RACE_BY_ARGUMENT = {3, 0, 2, 1, 4, 5};
constexpr std::array<int32_t, 2> CLASS_BY_ARGUMENT = {5, 2};
constexpr uint8_t ENCOUNTER_FLAG_KIND = 2;

// Every life check here uses this sum, so temporary hit points can keep a member up: -4 hit points
// with 6 temporary ones give 2, which counts as standing. The result may be negative.
int32_t Standing(const CBrelActor& actor) { return actor.hitPoints + actor.tempHitPoints; }

// An entry without an item or a record yields NO_ITEM_PROPERTY instead of a real id. A match
// against one of the listed ids therefore also proves that entry.item is not null, and the callers
// rely on this when they read it after the match.
uint16_t ItemIdOf(const sInventory& entry) {
    const sItemRecord* record = entry.item != nullptr ? entry.item->GetRecord() : nullptr;
    return record != nullptr ? record->itemId : NO_ITEM_PROPERTY;
}

// Visits the entries in party order, then in inventory order, and cannot be stopped early.
// Visitors must therefore combine what they see. ItemQuery, which ends at the first match, has its
// own loops for that reason.
template <typename Visit>
void ForEachEntry(const std::vector<CBrelActor*>& members, Visit visit) {
    for (CBrelActor* member : members) {
        for (const sInventory* entry = member->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            visit(*member, *entry);
        }
    }
}

// The first matching entry in party order decides alone: if the first holder's copy is
// unidentified, IDENTIFY answers 0 even when a later member carries an identified one. Only an
// argument past the table returns false, which leaves the script's variable untouched.
bool ItemQuery(uint16_t query, uint16_t argument, uint16_t& answer) {
    if (argument >= SEARCHED_ITEMS.size()) {
        ShowScriptError("ERROR: (cctFETCH) : [IDENTIFY,INVENTORY,EQUIPPED] requesting an invalid item.");
        return false;
    }
    for (CBrelActor* member : PartyWalk()) {
        for (const sInventory* entry = member->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (ItemIdOf(*entry) != SEARCHED_ITEMS[argument]) continue;
            if (query == IDENTIFY) answer = entry->item->identified != 0 ? 1 : 0;
            if (query == INVENTORY) answer = 1;
            if (query == EQUIPPED) answer = entry->equipped != 0 ? 1 : 0;
            return true;
        }
    }
    // Nobody carries the item. For IDENTIFY and EQUIPPED this is the same 0 as for an item carried
    // but unidentified or not worn, so a script that must tell them apart has to ask INVENTORY
    // too.
    answer = 0;
    return true;
}

// The party's health as one percentage of summed points, not an average of each member's
// percentage: 30 of 40 and 10 of 80 give 4000 / 120, which is 33. Members who are down and out are
// left out of both sums, while one at -5 still counts and lowers the share.
uint16_t Health() {
    int64_t standing = 0;
    int64_t maximum = 0;
    for (CBrelActor* member : PartyWalk()) {
        if (Standing(*member) <= DOWN_AND_OUT) continue;
        standing += Standing(*member);
        maximum += member->GetMaxHitPoints(true);
    }
    // Nobody counted (or no hit points to count): no health to speak of.
    if (maximum <= 0) return 0;
    const int64_t share = standing * 100 / maximum;
    // Members between -9 and -1 can pull the sum below zero. Without this check the narrowing cast
    // would turn a small negative share into a huge positive one.
    if (share < 0) return 0;
    return static_cast<uint16_t>(share > 65535 ? 65535 : share);
}

// Arguments 3 to 10 are shifted to index the two tables: argument 4 reads RACE_BY_ARGUMENT[1],
// race 0, and argument 10 reads CLASS_BY_ARGUMENT[1], class 2. A member from -9 to 0 is neither
// standing nor down and out, so only argument 0 counts them. An unknown argument matches nobody,
// which makes the SVNUMBERS answer 0.
bool MeetsCriterion(const CBrelActor& member, uint16_t argument) {
    const bool standing = Standing(member) >= 1;
    if (argument == 0) return true;
    if (argument == 1) return Standing(member) <= DOWN_AND_OUT;
    if (argument == 2) return standing;
    if (argument >= 3 && argument <= 8) return standing && member.GetRace() == RACE_BY_ARGUMENT[argument - 3u];
    if (argument == 9 || argument == 10) return standing && member.HasClass(CLASS_BY_ARGUMENT[argument - 9u]);
    return false;
}

// The percentage of the party's daily spells still unspent, over all spell levels and both caster
// kinds. With 3 cast out of 12 it is (1 - 0.25) * 100 = 75. Fractions are dropped, so 1 cast out
// of 3 gives 66. Members with fewer than 1 standing point add neither cast nor daily spells.
uint16_t Spells() {
    int64_t used = 0;
    int64_t perDay = 0;
    for (CBrelActor* member : PartyWalk()) {
        if (Standing(*member) < 1) continue;
        for (int level = 0; level < CBrelActor::SPELL_LEVELS; ++level) {
            used += member->arcaneSpellsCast[static_cast<size_t>(level)] +
                    member->divineSpellsCast[static_cast<size_t>(level)];
            for (int32_t kind : CASTER_KINDS) perDay += member->GetSpellsPerDay(kind, level);
        }
    }
    if (perDay == 0) return NO_SPELLS_USED;
    const double left = (1.0 - static_cast<double>(used) / static_cast<double>(perDay)) * 100.0;
    // Keeps the conversion to int32_t within its range, since converting a double that does not
    // fit is undefined behaviour.
    if (left <= -65536.0 || left >= 65536.0) return 0;
    return static_cast<uint16_t>(static_cast<int32_t>(left));
}

// The character number of a thing: 0 to 7 for the numbered characters, 10
// for every other thing; false when there is no thing.
bool CharacterNumber(const cRenderedThing* thing, uint16_t& answer) {
    if (thing == nullptr) return false;
    answer = OTHER_CHARACTER;
    for (size_t number = 0; number < NUMBERED_CHARACTERS.size(); ++number) {
        if (SameShortName(thing->GetUniqueTag(), NUMBERED_CHARACTERS[number])) answer = static_cast<uint16_t>(number);
    }
    return true;
}

// Adds a weight for each matching effect on any party member, fallen ones included: three drain
// effects at weight 2 give 6. Empty slots in the effect list are skipped.
uint16_t CountEffects(int32_t type, uint16_t each) {
    uint32_t count = 0;
    for (CBrelActor* member : PartyWalk()) {
        for (const std::unique_ptr<CGameEffect>& effect : member->gameEffects) {
            if (effect != nullptr && effect->type == type) count += each;
        }
    }
    return static_cast<uint16_t>(count);
}

// The answer of a query; false when the query gives no answer.
bool Answer(uint16_t query, uint16_t argument, CWorld& world, uint16_t& answer) {
    cActorList& registry = world.GetActorList();
    switch (query) {
        case IDENTIFY:
        case INVENTORY:
        case EQUIPPED:
            return ItemQuery(query, argument, answer);
        case SVWATERBELL: {
            answer = 0;
            ForEachEntry(PartyWalk(), [&answer](const CBrelActor&, const sInventory& entry) {
                const uint16_t id = ItemIdOf(entry);
                if (id != BELL_ITEMS[0] && id != BELL_ITEMS[1] && id != BELL_ITEMS[2]) return;
                // An identified bell settles the answer at 2. The check for 0 in the other branch
                // keeps an unidentified one found later from lowering it to 1.
                if (entry.item->identified != 0) {
                    answer = 2;
                } else if (answer == 0) {
                    answer = 1;
                }
            });
            return true;
        }
        case SVUGLYNECK: {
            uint32_t count = 0;
            ForEachEntry(PartyWalk(), [&count](const CBrelActor&, const sInventory& entry) {
                // Reads the record directly because an entry without one must not count, and
                // ItemIdOf would not give access to the property list. What counts is an item
                // whose first property slot is empty.
                const sItemRecord* record = entry.item != nullptr ? entry.item->GetRecord() : nullptr;
                if (record != nullptr && record->propertyIds[0] == NO_ITEM_PROPERTY) ++count;
            });
            answer = static_cast<uint16_t>(count);
            return true;
        }
        case SVHEALTH:
            answer = Health();
            return true;
        case SVNUMBERS: {
            uint16_t count = 0;
            for (CBrelActor* member : PartyWalk()) count = static_cast<uint16_t>(count + (MeetsCriterion(*member, argument) ? 1 : 0));
            answer = count;
            return true;
        }
        case SVSPELLS:
            answer = Spells();
            return true;
        case SVSEXSWORD: {
            // The cast gives null when nothing is selected or the selected thing is not a player
            // character. Both cases answer 1, so 0 strictly means a selected player character
            // whose sex is 1.
            const auto* character = dynamic_cast<const CPlayerCharacter*>(registry.GetSelected());
            answer = character != nullptr && character->sex == 1 ? 0 : 1;
            return true;
        }
        case SVNOWDEAD: {
            bool found = false;
            ForEachEntry(PartyWalk(), [&](const CBrelActor& holder, const sInventory& entry) {
                // The answer is about the holder, not the item: 1 when the holder has fewer than 1
                // standing point. If several members hold one, the last in party order decides.
                // With no holder the query fails and the variable keeps its value.
                if (ItemIdOf(entry) != SWORD_ITEM) return;
                found = true;
                answer = Standing(holder) < 1 ? 1 : 0;
            });
            if (!found) ShowScriptError("ERROR: (cctFETCH) : SVNOWDEAD : Sword is not in anybody's inventory.");
            return found;
        }
        case SVCURSITEM:
            ShowScriptError("WARNING: (cctFETCH) : SVCURSITEM : Should not be called.");
            answer = 65535;
            return true;
        case SVDEAD: {
            const NamedCharacterRecord* table = GetNamedCharacters();
            if (table == nullptr) {
                LogMissingService("SVDEAD");
                return false;
            }
            if (argument >= NAMED_CHARACTER_COUNT) return false;
            answer = table[argument].deadFlag != 0 ? 0 : 1;
            return true;
        }
        case SVINPARTY: {
            answer = 0;
            // An argument past the name list is answered with 0, unlike in ItemQuery and SVDEAD,
            // where it leaves the variable unchanged.
            if (argument >= PARTY_NAMES.size()) return true;
            for (CBrelActor* member : PartyWalk()) {
                if (SameShortName(member->GetUniqueTag(), PARTY_NAMES[argument])) answer = 1;
            }
            return true;
        }
        case SVSELECTED:
            return CharacterNumber(registry.GetSelected(), answer);
        case SVNUMLEVELSDRAINED:
            answer = CountEffects(DRAIN_EFFECT, 2);
            return true;
        case SVEFFECTCOUNT:
            answer = CountEffects(COUNTED_EFFECT, 1);
            return true;
        case SVFOCUSED:
            return CharacterNumber(registry.FindById(static_cast<ThingId>(registry.GetFocusThingId())), answer);
        case SVHOUR:
            // Drops the fraction, so 13.75 becomes 13. The range test comes before the cast
            // because converting a float that does not fit is undefined, and a NaN fails it as
            // well and gives 0.
            answer = world.clock >= 0.0f && world.clock < 65536.0f ? static_cast<uint16_t>(world.clock) : 0;
            return true;
        default:
            return false;
    }
}

// Operand 0 is the query, operand 1 the variable to fill and operand 2 the argument. The answer is
// built in a local and copied only on success, so a failed query never leaves a half-made value
// behind. The conversation continues in either case.
DirectiveResult DoFetch(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr || ConversationGameMaster() == nullptr || world->GetMarkerManager() == nullptr) {
        LogMissingService("cctFETCH");
        return DIRECTIVE_CONTINUE;
    }
    // Runs before the operands are looked at, so the active list is reset even when the variable
    // is missing or the query gives no answer.
    world->GetMarkerManager()->ResetActiveList();
    uint16_t* variable = OperandVariable(directive, 1);
    uint16_t answer = 0;
    if (variable != nullptr && Answer(Get_Operand16(directive, 0), Get_Operand16(directive, 2), *world, answer)) {
        *variable = answer;
    }
    return DIRECTIVE_CONTINUE;
}

// Translates the flag's stored value into the script's own numbering: 1 becomes 2, 2 becomes 1, 4
// becomes 3 and 7 becomes 4. Unlike a fetch, it writes 0 when the encounter has no name or no
// matching flag. The variable stays untouched only if there is no game state.
DirectiveResult DoEncounterState(sConversation&, const sDirective& directive) {
    const sGameState* state = GetGameState();
    uint16_t* variable = OperandVariable(directive, 1);
    if (state == nullptr || variable == nullptr) return DIRECTIVE_CONTINUE;
    const char* name = GetDialogueName(ENCOUNTER_NAMES, Get_Operand16(directive, 0));
    uint16_t answer = 0;
    // The walk does not stop at a match, so the last matching flag with a translated value wins:
    // values 1 and then 4 give 3. A later match with another value, such as 5, leaves the earlier
    // answer in place.
    for (const sGameFlag* flag = state->gameFlags.get(); flag != nullptr && name != nullptr; flag = flag->next.get()) {
        if (flag->kind != ENCOUNTER_FLAG_KIND || !SameShortName(flag->identifier, name)) continue;
        switch (flag->value) {
            case 1:
                answer = 2;
                break;
            case 2:
                answer = 1;
                break;
            case 4:
                answer = 3;
                break;
            case 7:
                answer = 4;
                break;
            default:
                break;
        }
    }
    *variable = answer;
    return DIRECTIVE_CONTINUE;
}

}  // namespace

// Until this has run, neither directive code is bound to its handler here, so it has to come
// before any conversation that uses them.
void InstallQueryDirectives() {
    SetGameDirective(cctFETCH, DoFetch);
    SetGameDirective(cctENCSTATE, DoEncounterState);
}

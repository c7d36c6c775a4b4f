/*
 * Carries out the steps that follow a level change: making the automap pictures and putting a
 * ready-made party into the world. Both jobs move the loading bar through the window service, at
 * fixed fractions. A party member is filled in from its template, spawned, handed to the registry
 * and then completed through a plain pointer, because the registry owns it from then on. Items go
 * the same way: the registry owns them and the inventory refers to them.
 */
#include "game/LevelArrival.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>

#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/cWindowService.h"
#include "core/math/ColorValue.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/NewCharacterSetUp.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// The overland map, whose automap picture is made beside every level's.
constexpr int32_t OVERLAND_LEVEL = 4;
constexpr float OVERLAND_MAP_PROGRESS = 0.48f;
constexpr float LEVEL_MAP_PROGRESS = 0.5f;

// A ready-made party member.
struct PartyTemplate {
    // An id in the string table, not the name itself.
    int32_t nameText;
    uint8_t race;
    uint8_t bodyType;
    uint8_t alignment;
    uint8_t characterClass;
    int32_t hitPoints;
    uint8_t abilities[6];
    int32_t figureTypeId;
    uint32_t skinVariant;
};
// The first row reads: name string 962, race 0, body type 0, alignment 8, class 6, 12 hit points,
// abilities from 18 to the last 14, figure type 40, skin variant 4. Rows are in formation order,
// and the first four make the small party.
constexpr PartyTemplate PARTY_TEMPLATES[CWorld::FORMATION_SLOTS] = {
    {962, 0, 0, 8, 6, 12, {18, 10, 14, 7, 14, 14}, 40, 4}, {960, 1, 0, 3, 0, 14, {17, 11, 18, 7, 8, 12}, 42, 1},
    {963, 0, 1, 4, 5, 6, {12, 17, 11, 14, 11, 8}, 41, 2},  {961, 5, 1, 6, 3, 5, {8, 13, 13, 13, 9, 17}, 55, 2},
    {965, 3, 0, 5, 7, 9, {13, 16, 12, 11, 13, 8}, 62, 1},  {966, 5, 1, 4, 4, 8, {15, 9, 10, 9, 15, 15}, 54, 2}};
// What each ready-made member carries, by item-table id (0 ends a list);
// an id the item table lacks gives nothing.
constexpr uint16_t TEMPLATE_ITEMS[CWorld::FORMATION_SLOTS][4] = {
    {301, 307, 0, 0}, {302, 303, 304, 0}, {306, 307, 0, 0}, {305, 307, 0, 0}, {307, 0, 0, 0}, {305, 0, 0, 0}};
// The ready-made party's spell ids added to the fourth template.
constexpr int32_t TEMPLATE_4_IDS[] = {0, 1, 2, 3, 4, 10, 15};
// Counted from 0, so this is the fourth template.
constexpr int TEMPLATE_WITH_IDS = 3;
constexpr int ALWAYS_MADE = 4;
// One step for each of the first five members; a sixth moves the bar no further.
constexpr float TEMPLATE_PROGRESS[] = {0.93f, 0.94f, 0.95f, 0.96f, 0.97f};
// The ready-made party's selection ring, packed ARGB.
constexpr uint32_t TEMPLATE_RING = 0xff0000b7u;
constexpr int NAME_SIZE = 1024;

void Progress(float fraction) { GetWindowService().AdvanceLoadingProgress(fraction); }

// Hands a ready-made member the items of its list, each a new item object
// in the registry.
void GiveTemplateItems(CWorld& world, CPlayerCharacter& character, const uint16_t (&items)[4]) {
    for (uint16_t itemId : items) {
        // An empty place and an id the table lacks both end up as row -1 and are skipped.
        const int32_t row = itemId != 0 ? FindItemIndexById(itemId) : -1;
        if (row < 0) continue;
        auto item = std::unique_ptr<CEquipment>(new (std::nothrow) CEquipment);
        if (!item) return;
        item->SetItem(row, &world);
        // Taken before the move below, which leaves the unique_ptr empty.
        CEquipment* raw = item.get();
        if (!world.GetActorList().Add(std::move(item))) continue;
        // The owner is written only once the inventory has taken the item, so an item it turns
        // down is not marked as this character's.
        if (character.AddToInventory(raw)) raw->SetOwnerId(static_cast<int32_t>(character.id));
    }
}

}  // namespace

bool LoadLevelWithMaps(CWorld& world, CMappingModeInterface* automap, int32_t id, int32_t startMarker) {
    // Nothing else happens when the world refuses the level: no picture is made and the bar stays
    // where it was.
    if (!world.LoadLevel(id, startMarker)) return false;
    if (automap == nullptr || !automap->CreateMap(OVERLAND_LEVEL)) {
        DebugLog("CWorld::LoadLevel : Unable to load world map\n");
    }
    Progress(OVERLAND_MAP_PROGRESS);
    // Made after the overland map so that the new level is the one left current.
    if (automap == nullptr || !automap->CreateMap(id)) {
        DebugLog("CWorld::LoadLevel : Unable to load current level map\n");
    }
    Progress(LEVEL_MAP_PROGRESS);
    return true;
}

bool PlacePartyAtStart(CWorld& world, int32_t startMarker, float x, float y, float z, uint8_t /*value*/,
                       bool sixMembers) {
    Vector3 p(x, y, z);
    float degrees = 0.0f;
    // A startMarker of -2 or less, or a world without a marker manager, skips the search: p stays
    // at the given point and the heading at 0.
    if (startMarker > -2 && world.GetMarkerManager() != nullptr && !world.FindStartPoint(startMarker, p, degrees)) {
        DebugLog("Could not find actor starting point.\n");
        // Any starting point will do; the party then faces 0.
        float ignored = 0.0f;
        if (!world.FindStartPoint(-1, p, ignored)) {
            DebugLog("Level does not contain any actor starting points.\n");
        }
    }
    cActorList& registry = world.GetActorList();
    // The formation offsets take radians while the figure below takes degrees, so both are kept:
    // 90 degrees is about 1.57 here.
    const float heading = degrees * CWorld::DEGREES_TO_RADIANS;
    const int count = sixMembers ? CWorld::FORMATION_SLOTS : ALWAYS_MADE;
    for (int k = 0; k < count; ++k) {
        const PartyTemplate& t = PARTY_TEMPLATES[k];
        auto character = std::unique_ptr<CPlayerCharacter>(new (std::nothrow) CPlayerCharacter);
        if (!character) return false;
        character->race = t.race;
        character->creationChoice = t.bodyType;
        character->alignment = t.alignment;
        character->classCount = 1;
        character->classOrder[0] = t.characterClass;
        // classOrder holds the class number and classLevel is indexed by it: class 6 gives
        // classOrder[0] = 6 and classLevel[6] = 1.
        character->classLevel[t.characterClass] = 1;
        // The loop runs to the size of abilityScore, which must not exceed the template's six
        // scores.
        for (size_t a = 0; a < character->abilityScore.size(); ++a) character->abilityScore[a] = t.abilities[a];
        character->experience = 0;
        character->rosterBacked = 1;
        character->lobbyFlag = 1;
        character->isTemplate = 1;
        if (k == TEMPLATE_WITH_IDS) {
            for (int32_t spell : TEMPLATE_4_IDS) character->AddUniqueId(spell);
        }
        character->SetHitPoints(t.hitPoints);
        character->SetMaxHitPoints(t.hitPoints);
        char name[NAME_SIZE] = {};
        GetString(t.nameText, name, NAME_SIZE);
        // On failure the unique_ptr frees this character alone; those already added stay with the
        // registry.
        if (!character->Spawn(name, THING_TYPE_PLAYER_CHARACTER, t.figureTypeId, &world,
                              p + CWorld::FormationOffset(k, heading))) {
            DebugLog("CWorld::PlacePartyAtStart : (ERROR) : can't make party member %d of figure type %d.\n", k + 1,
                     static_cast<int>(t.figureTypeId));
            return false;
        }
        character->textureVariant = t.skinVariant;
        if (character->figure) {
            character->figure->SetTextureVariant(0, static_cast<int>(t.skinVariant));
            if (NmFigureSkin* figure = character->figure->GetFigure()) {
                // The heading and the current heading get the same value, so the figure has no
                // turn left to make when it first appears.
                figure->SetHeading(degrees);
                figure->SetCurrentHeading(degrees);
            }
            character->figure->AdvanceTime(CWorld::PLACEMENT_UPDATE_MS);
            character->figure->Update();
        }
        ColorFromARGB(character->ringColour, TEMPLATE_RING);
        // The registry takes ownership on the next line, and character is null afterwards; the
        // remaining steps use this pointer.
        CPlayerCharacter* added = character.get();
        if (!registry.Add(std::move(character))) return false;
        // Completed for play as every new character: feats, class features,
        // skill ranks and the starting equipment of its class and race.
        SetUpNewCharacter(added);
        // Comes after SetUpNewCharacter, so these items are added to the starting equipment.
        GiveTemplateItems(world, *added, TEMPLATE_ITEMS[k]);
        // Selection goes by id through the registry, so the member must have been added first.
        if (k == 0) registry.SelectById(static_cast<int32_t>(added->id));
        if (k < static_cast<int>(std::size(TEMPLATE_PROGRESS))) Progress(TEMPLATE_PROGRESS[k]);
    }
    return true;
}

// The character of a finished creation: the choices made into a first-level
// player character in the world's registry, completed as every new
// character is.
#include <memory>
#include <new>

#include "core/DebugLog.h"
#include "core/math/Vector3.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/NewCharacterSetUp.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t CONSTITUTION = 2;
constexpr int32_t LEVEL_ZERO_SPELLS = 5;
constexpr float TURN_AT_ONCE = 10000.0f;

}  // namespace

// The result is left in newCharacter_, which is cleared first and set last, so null afterwards
// means that some step failed. Until the registry takes the character, the unique_ptr owns it and
// frees it on an early return.
void CCharacterCreationInterface::BuildCharacter() {
    newCharacter_ = nullptr;
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    const sClassRecord* record = GetClassRecord(choices_.characterClass);
    // Checked before the narrowing casts below, where a race of -1 would turn into 255.
    if (world == nullptr || record == nullptr || choices_.race < 0 || choices_.race > 5) {
        DebugLog("CCharacterCreationInterface::BuildCharacter : (ERROR) : the choices make no character.\n");
        return;
    }
    auto character = std::unique_ptr<CPlayerCharacter>(new (std::nothrow) CPlayerCharacter);
    if (!character) return;
    const auto characterClass = static_cast<uint8_t>(choices_.characterClass);
    character->alignment = static_cast<uint8_t>(choices_.alignment);
    character->race = static_cast<uint8_t>(choices_.race);
    character->creationChoice = static_cast<uint8_t>(choices_.bodyType);
    character->classCount = 1;
    character->classOrder[0] = characterClass;
    character->classLevel[characterClass] = 1;
    for (int32_t n = 0; n < sCreationChoices::ABILITIES; ++n) {
        const int32_t score = choices_.abilities[static_cast<size_t>(n)] + RacialAdjustment(choices_.race, n);
        // Held at 0 before narrowing, since a sum of -1 would be stored as 255.
        character->abilityScore[static_cast<size_t>(n)] = static_cast<uint8_t>(score < 0 ? 0 : score);
    }
    // Needs the ability scores set above. A hit die of 4 with a modifier of -4 would give 0, which
    // the next line raises to 1 so that the character starts alive.
    int32_t hitPoints = record->hitDie + character->GetAbilityModifier(CONSTITUTION);
    if (hitPoints < 1) hitPoints = 1;
    character->SetHitPoints(hitPoints);
    character->SetMaxHitPoints(hitPoints);
    if (characterClass == CCharacterCreationInterface::SPELL_CLASS) {
        // Spells 0 to 4 are given regardless of the choices; the chosen ones follow, and negative
        // slots are skipped.
        for (int32_t spell = 0; spell < LEVEL_ZERO_SPELLS; ++spell) character->AddUniqueId(spell);
        for (int32_t spell : choices_.spells) {
            if (spell >= 0) character->AddUniqueId(spell);
        }
    }
    // Everything up to here is plain data; the figure is used only after this call succeeds. On
    // failure the registry has not yet seen the character.
    if (!character->Spawn(choices_.name.c_str(), THING_TYPE_PLAYER_CHARACTER, choices_.model, world,
                          Vector3(0.0f, 0.0f, 0.0f))) {
        DebugLog("CCharacterCreationInterface::BuildCharacter : (ERROR) : can't make a figure of type %d.\n",
                 static_cast<int>(choices_.model));
        return;
    }
    character->textureVariant = static_cast<uint32_t>(choices_.textureVariant);
    if (character->figure) character->figure->SetTextureVariant(0, choices_.textureVariant);
    // Taken before the move, which leaves the unique_ptr empty; from then on the registry owns the
    // character and this pointer only borrows it.
    CPlayerCharacter* made = character.get();
    cActorList& registry = world->GetActorList();
    if (!registry.Add(std::move(character))) return;
    registry.SelectById(static_cast<int32_t>(made->id));
    if (made->figure) {
        made->figure->SetRootMotion(false);
        if (NmFigureSkin* figure = made->figure->GetFigure()) figure->SetTurnRate(TURN_AT_ONCE);
    }
    SetUpNewCharacter(made);
    // Published only once set-up has run, so readers do not find a half-prepared character.
    newCharacter_ = made;
}

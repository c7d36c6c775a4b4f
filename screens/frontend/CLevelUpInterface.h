#pragma once

#include <cstdint>
#include <memory>

#include "screens/frontend/cScreenCapture.h"

class CAbilityPopInterface;
class CClassPopInterface;
class CNewSpellsInterface;
class CPlayerCharacter;
class cSoundPackage;

// The level-up screen at (21, -1): over a still picture of play, with the
// game stopped and the party frozen, it leads the player through the class
// of the new level, the ability raised at every fourth character level and
// the new arcane spells of a class-3 level, each on a pop-up of its own;
// then it hands the choices to the character as GAMEMESSAGE_LEVEL_UP_CLASS
// and GAMEMESSAGE_LEVEL_UP_CHOICES and closes. Combat closes it without a
// word (the character offers it again later). In a network game it tells the
// other machines which characters are busy, and a joiner reports the
// character's experience on close. The game object creates one and updates
// it once a frame; characters open it. Game thread only.
class CLevelUpInterface {
public:
    static constexpr int32_t ADDRESS_ID = -1;

    CLevelUpInterface();
    // Hands the sound package back, then deactivates.
    ~CLevelUpInterface();
    CLevelUpInterface(const CLevelUpInterface&) = delete;
    CLevelUpInterface& operator=(const CLevelUpInterface&) = delete;

    // Opens the screen for the character's new level: false (nothing
    // changes) while it is open or while a network game shows its pause.
    bool Activate(CPlayerCharacter* character);
    // The character the open screen serves, null when it serves none.
    const CPlayerCharacter* GetCharacter() const { return active != 0 ? character : nullptr; }
    void Deactivate();
    void Update();

    bool IsActive() const { return active != 0; }
    // The window is open in front of play.
    bool IsOpen() const { return active != 0; }
    CClassPopInterface* GetClassPopup() const { return classPopup.get(); }
    CAbilityPopInterface* GetAbilityPopup() const { return abilityPopup.get(); }
    CNewSpellsInterface* GetNewSpells() const { return newSpells.get(); }

    uint8_t active = 0;
    int32_t chosenClass = -1;
    int32_t chosenAbility = -1;
    cScreenCapture capture;
    CPlayerCharacter* character = nullptr;
    std::unique_ptr<CClassPopInterface> classPopup;
    std::unique_ptr<CAbilityPopInterface> abilityPopup;
    std::unique_ptr<CNewSpellsInterface> newSpells;
    cSoundPackage* soundPackage = nullptr;
    int32_t fanfares[2] = {-1, -1};

private:
    void FreezeParty(bool frozen);
    void GoOnToSpells();
    void PostChoices(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6);
};

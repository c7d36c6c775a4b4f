#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CPlayerCharacter;
class CSpellsPopInterface;

// The level-up's spell step at (21, 3): for each spell level whose arcane
// spells known grew at the new class level, in turn, the spell list pop-up;
// then every chosen spell goes to the level-up screen (21, -1) in one
// message. Game thread only.
class CNewSpellsInterface {
public:
    static constexpr int32_t ADDRESS_ID = 3;
    static constexpr int32_t CHOSEN = 6;

    CNewSpellsInterface();
    ~CNewSpellsInterface();
    CNewSpellsInterface(const CNewSpellsInterface&) = delete;
    CNewSpellsInterface& operator=(const CNewSpellsInterface&) = delete;

    // True when the step runs (it already did, or a pop-up opened); false
    // when there is nothing to choose.
    bool Start(CPlayerCharacter* character, int32_t newClassLevel);
    void Update();
    void HandleMessages();
    void Deactivate();

    bool IsActive() const { return active != 0; }
    CSpellsPopInterface* GetPopup() const { return popup.get(); }

    // The next spell level from the first one whose spells known grow at
    // the class level and which has a spell the character does not know;
    // -1 when none.
    static int32_t FindNextSpellLevel(const CPlayerCharacter& character, int32_t newClassLevel, int32_t first);

    uint8_t active = 0;
    CPlayerCharacter* character = nullptr;
    int32_t currentLevel = -1;
    int32_t newClassLevel = 0;
    std::array<int32_t, CHOSEN> chosen{-1, -1, -1, -1, -1, -1};
    int32_t chosenCount = 0;
    std::unique_ptr<CSpellsPopInterface> popup;
};

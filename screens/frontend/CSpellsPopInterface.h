#pragma once

#include <array>
#include <cstdint>

class CPlayerCharacter;

// The level-up's spell list at (21, 2): the spells of one spell level that
// the character does not know yet, sorted by name, of which the player
// selects as many as the level's spells known grew (or every candidate when
// fewer remain). OK, enabled exactly while that many are selected, reports
// them to the new-spells step (21, 3). Game thread only.
class CSpellsPopInterface {
public:
    static constexpr int32_t ADDRESS_ID = 2;
    static constexpr int32_t LINES = 12;

    struct sSpellLine {
        int32_t button = -1;
        int32_t spell = -1;
        bool selected = false;
    };

    CSpellsPopInterface() = default;
    ~CSpellsPopInterface();
    CSpellsPopInterface(const CSpellsPopInterface&) = delete;
    CSpellsPopInterface& operator=(const CSpellsPopInterface&) = delete;

    void Activate(CPlayerCharacter* character, int32_t spellLevel, int32_t required);
    void Update();
    void Deactivate();
    void SetupButton(int32_t line, int32_t spell);

    bool IsActive() const { return active != 0; }

    int32_t selectedCount = 0;
    int32_t requiredCount = 0;
    std::array<sSpellLine, LINES> lines{};
    std::array<int32_t, LINES> results{};
    uint8_t active = 0;
    int32_t background = -1;
    int32_t okButton = -1;
    int32_t description = -1;
    int32_t title = -1;
    int32_t name = -1;
    CPlayerCharacter* character = nullptr;
    int32_t spellLevel = -1;
    int32_t lineCount = 0;
};

#pragma once

#include <array>
#include <cstdint>

class CPlayerCharacter;

// The level-up's ability choice at (21, 1), every fourth character level: a
// button per ability with its stored score beside it, the pressed one shown
// one higher with its description. OK, enabled once an ability is pressed,
// reports the ability to the level-up screen (21, -1). The level-up screen
// stores the character before Activate. Game thread only.
class CAbilityPopInterface {
public:
    static constexpr int32_t ADDRESS_ID = 1;
    static constexpr int32_t ABILITIES = 6;

    struct sEntry {
        int32_t scoreText = -1;
        int32_t button = -1;
    };

    CAbilityPopInterface() = default;
    ~CAbilityPopInterface();
    CAbilityPopInterface(const CAbilityPopInterface&) = delete;
    CAbilityPopInterface& operator=(const CAbilityPopInterface&) = delete;

    void Activate();
    void Update();
    void Deactivate();
    void AddAbilityButton(int32_t ability, int32_t y, const char* stem);
    void RefreshScores();
    // The ability of the pressed button becomes the choice.
    void Choose(int32_t button);

    bool IsActive() const { return active != 0; }

    std::array<sEntry, ABILITIES> entries{};
    int32_t chosenAbility = -1;
    CPlayerCharacter* character = nullptr;
    uint8_t active = 0;
    int32_t okButton = -1;
    int32_t title = -1;
    int32_t background = -1;
    int32_t description = -1;
    int32_t name = -1;
};

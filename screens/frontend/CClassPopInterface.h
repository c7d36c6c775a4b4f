#pragma once

#include <array>
#include <cstdint>

class CPlayerCharacter;

// One choice of the class pop-up.
struct sClassPopEntry {
    int32_t button = -1;
    int32_t classNumber = -1;
    uint8_t disabled = 0;
    int32_t descriptionText = -1;
    int32_t levelText = -1;
};

// The level-up's class choice at (21, 0): a button per class (disabled
// where the alignment forbids the class or its 16 levels are reached), the
// character's level in each class beside them with the pressed class one
// higher, the pressed class's description and a warning when the choice
// breaks the multiclass balance. OK, enabled once a class is pressed,
// reports the class to the level-up screen (21, -1). Game thread only.
class CClassPopInterface {
public:
    static constexpr int32_t ADDRESS_ID = 0;
    static constexpr int32_t CLASSES = 8;

    CClassPopInterface() = default;
    ~CClassPopInterface();
    CClassPopInterface(const CClassPopInterface&) = delete;
    CClassPopInterface& operator=(const CClassPopInterface&) = delete;

    void Activate(CPlayerCharacter* character);
    void Update();
    void Deactivate();
    void AddClassButton(int32_t classNumber, int32_t x, int32_t y, int32_t width, int32_t height, const char* stem);
    void RefreshLevels();

    bool IsActive() const { return active != 0; }

    std::array<sClassPopEntry, CLASSES> entries{};
    int32_t entryCount = 0;
    int32_t chosenClass = -1;
    CPlayerCharacter* character = nullptr;
    uint8_t active = 0;
    int32_t background = -1;
    int32_t okButton = -1;
    int32_t description = -1;
    int32_t title = -1;
    int32_t name = -1;
    int32_t levelHeading = -1;
    int32_t warning = -1;

private:
    void CheckMulticlass();
    // The class of the pressed button becomes the choice.
    void Choose(int32_t button);
};

// Whether taking a level in the class breaks the multiclass balance of the
// character: some class other than the favoured one would stand more than
// one level apart from the new level.
bool BreaksMulticlassBalance(const CPlayerCharacter& character, int32_t classNumber);

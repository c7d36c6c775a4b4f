#pragma once

#include <array>
#include <cstdint>
#include <string>

// The character being made, as character creation passes it from page to
// page. Every page works on its own copy; the name is held by value, so
// copies never share it.
struct sCreationChoices {
    static constexpr int32_t ABILITIES = 6;
    static constexpr int32_t START_SCORE = 8;
    static constexpr int32_t START_POINTS = 25;
    // The longest name kept.
    static constexpr size_t NAME_LENGTH = 79;

    int32_t bodyType = -1;
    int32_t race = -1;
    int32_t alignment = -1;
    int32_t characterClass = -1;
    std::array<int32_t, ABILITIES> abilities{START_SCORE, START_SCORE, START_SCORE,
                                             START_SCORE, START_SCORE, START_SCORE};
    int32_t abilityPoints = START_POINTS;
    int32_t textureVariant = -1;
    int32_t model = -1;
    std::string name;
    std::array<int32_t, 2> spells{-1, -1};

    // Everything chosen after the class: body type, alignment, figure,
    // name, spells, and the scores back to 8 with 25 points.
    void ClearAfterClass();
};

// The racial adjustment of an ability 0-5 for a race (0 for none).
int32_t RacialAdjustment(int32_t race, int32_t ability);

// One page of character creation at (17, page number). The creation screen
// copies its record into the page, activates it, updates it once a frame;
// the page's Next writes its choice into its copy and posts
// GAMEMESSAGE_ACCEPT to the screen at (17, -1), which then copies it back.
// Leaving a page another way copies nothing. Game thread only.
class CBasicSheet {
public:
    static constexpr int32_t ADDRESS_TYPE = 17;
    static constexpr int32_t SCREEN_ID = -1;

    explicit CBasicSheet(int32_t page) : pageNumber(page) {}
    virtual ~CBasicSheet() = default;
    CBasicSheet(const CBasicSheet&) = delete;
    CBasicSheet& operator=(const CBasicSheet&) = delete;

    // When active, HandleMessages.
    virtual void Update();
    virtual void HandleMessages() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

    bool IsActive() const { return active; }
    int32_t GetNextButton() const { return nextButton; }

    int32_t pageNumber;
    int32_t addressType = ADDRESS_TYPE;
    bool active = false;
    sCreationChoices choices;
    int32_t nextButton = -1;

protected:
    // The Next button (disabled), label text 372.
    void AddNextButton();
    // The page's picture at x 197, y 140, 441 wide.
    int32_t AddBackground(const char* file, int32_t height);
    // The title at x 200, y 100, 400 x 18, font 0, centred.
    int32_t AddTitle(const std::string& text);
    // Tells the screen the page is done.
    void PostAccept() const;
};

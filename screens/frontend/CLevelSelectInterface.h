#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The developer's level-name dialog at (9, 0): the player types a level
// name, optionally followed by up to five numbers, and the game loads that
// level, or generates a random dungeon of the given size for "rand". It is
// reached only with the developer-screens debug flag: from the main menu's
// tutorial button and, in play, by Shift+Ctrl+2. Its constructor activates
// it. While active the input manager collects typed text, and Enter acts as
// the accept button. Game thread only.
class CLevelSelectInterface {
public:
    static constexpr int32_t ADDRESS_ID = 0;
    static constexpr int32_t DIALOG_X = 161;
    static constexpr int32_t DIALOG_Y = 203;
    // The level table's record of the random dungeon.
    static constexpr int32_t RANDOM_LEVEL = 3;

    // What a typed line holds: the name, up to five numbers (6, 6, 6, 1, 1
    // when not given) and how many fields were read, the name included.
    struct sTypedLine {
        std::array<char, 256> name{};
        std::array<int32_t, 5> numbers{6, 6, 6, 1, 1};
        int32_t count = 0;
    };
    // Reads the line as the name and the numbers after it, separated by
    // blanks; reading stops at the first field that is not a whole number
    // of 32 bits. A name longer than the buffer is cut.
    static sTypedLine ReadTypedLine(std::string_view line);

    CLevelSelectInterface();
    ~CLevelSelectInterface();
    CLevelSelectInterface(const CLevelSelectInterface&) = delete;
    CLevelSelectInterface& operator=(const CLevelSelectInterface&) = delete;

    // The address of the screen that opened it (not used by the dialog).
    void SetOwner(int32_t type, int32_t id) {
        ownerType_ = type;
        ownerId_ = id;
    }
    void Activate();
    void Deactivate();
    // The messages, then the typed text into the edit box; Enter posts the
    // accept. Nothing while inactive.
    void Update();
    void HandleMessages();
    // The edit box's text; null when it is empty.
    const char* GetEnteredText() const;

    bool IsActive() const { return active_ != 0; }
    int32_t GetEditBoxId() const { return editBoxId_; }
    int32_t GetFieldId() const { return fieldId_; }
    int32_t GetAcceptButtonId() const { return acceptId_; }
    int32_t GetCancelButtonId() const { return cancelId_; }
    int32_t GetOwnerType() const { return ownerType_; }

private:
    void Accept();
    void PostClose() const;

    int32_t ownerId_ = 0;
    int32_t ownerType_ = 0;
    int32_t active_ = 0;
    int32_t savedRoutingMode_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t backgroundId_ = -1;
    int32_t promptId_ = -1;
    int32_t fieldId_ = -1;
    int32_t editBoxId_ = -1;
    int32_t acceptId_ = -1;
    int32_t cancelId_ = -1;
    // Text entry was on at the last update, so that Enter is seen once.
    int32_t entryWasOn_ = 0;
};

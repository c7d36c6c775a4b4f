#pragma once

#include <cstdint>
#include <memory>

// A question with an accept and a cancel button, lent to the screens that
// must ask before they act (loading, saving, leaving a session). The owner
// constructs it once, writes its own address, the reply code and the
// question, activates it and updates it once a frame until an answer comes:
// the accept reaches the owner as the reply code from (31, 0); the cancel
// button's own click, code 43 from the button, goes to the owner directly.
// The box never closes itself: the owner deactivates or deletes it.
class CConfirmationInterface {
public:
    static constexpr int32_t QUESTION_SIZE = 256;

    CConfirmationInterface();
    ~CConfirmationInterface();
    CConfirmationInterface(const CConfirmationInterface&) = delete;
    CConfirmationInterface& operator=(const CConfirmationInterface&) = delete;

    // The owner's one call: makes the box on first use, points it at the
    // owner's address with the reply code, writes the question and
    // activates it. The box.
    static CConfirmationInterface& Ask(std::unique_ptr<CConfirmationInterface>& box, int32_t ownerType,
                                       int32_t ownerId, int32_t replyCode, const char* question);

    // Makes the picture, the question and the two buttons; nothing while
    // active.
    void Activate();
    // Removes them; nothing while inactive.
    void Deactivate();
    // Answers each accept waiting at the box's address with the reply code;
    // nothing while inactive (the messages stay queued).
    void Update();
    // Copies at most QUESTION_SIZE - 1 characters of the text.
    void SetQuestion(const char* text);
    const char* GetQuestion() const { return question; }
    bool IsActive() const { return active != 0; }

    int32_t ownId = 0;
    int32_t ownType = 31;
    int32_t ownerId = -1;
    int32_t ownerType = 0;
    uint8_t active = 0;
    int32_t replyCode = 0;
    char question[QUESTION_SIZE] = {};
    int32_t pictureId = -1;
    int32_t textId = -1;
    int32_t acceptId = -1;
    int32_t cancelId = -1;
};

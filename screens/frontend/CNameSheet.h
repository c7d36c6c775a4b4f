#pragma once

#include <cstdint>

#include "screens/frontend/CBasicSheet.h"

// Creation page 6 at (17, 6): the name, typed into an edit box through the
// input manager's text entry. Next, or Enter with a name, stores at most 79
// characters of it.
class CNameSheet final : public CBasicSheet {
public:
    static constexpr int32_t PAGE = 6;

    CNameSheet() : CBasicSheet(PAGE) {}
    ~CNameSheet() override { Deactivate(); }

    void Update() override;
    void HandleMessages() override;
    void Activate() override;
    void Deactivate() override;

    int32_t GetEditBox() const { return editBox_; }

private:
    int32_t savedInputMode_ = 0;
    int32_t backgroundId_ = -1;
    int32_t editBox_ = -1;
    int32_t titleId_ = -1;
};

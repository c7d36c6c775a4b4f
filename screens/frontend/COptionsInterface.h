#pragma once

#include <array>
#include <cstdint>

#include "core/OptionsRecord.h"

struct sGameMessage;

// The settings screen at (30, 1): figure detail, shadow detail, voice on or
// off, sound and music volume, mouse speed and combat speed. Each
// activation reads the settings file again (or shows the values in force
// when it cannot); accept writes the file and applies the record, cancel
// (which reaches the owner directly) forgets the edits. On a network
// client the combat speed follows the host's and cannot be changed. Opened
// from the game-options menu and from the pop-up menu over play, which
// write their address as the owner first. Game thread only.
class COptionsInterface {
public:
    static constexpr int32_t ADDRESS_ID = 1;
    static constexpr int32_t VOLUME_STEPS = 10;
    static constexpr int32_t SPEED_STEPS = 9;
    // The file as the data-file layer finds it, and the path it is written
    // to.
    static constexpr const char* FILE_NAME = "options.prf";
    static constexpr const char* WRITE_PATH = "./data/options.prf";

    COptionsInterface();
    ~COptionsInterface();
    COptionsInterface(const COptionsInterface&) = delete;
    COptionsInterface& operator=(const COptionsInterface&) = delete;

    void SetOwner(int32_t type, int32_t id) {
        ownerType_ = type;
        ownerId_ = id;
    }
    void Activate();
    // Restores the saved routing mode and removes every widget.
    void Deactivate();
    // The messages; on a network client the combat slider follows the
    // host's speed. Nothing while inactive.
    void Update();
    void HandleMessages();
    // Reads the record from the settings file; false (logged, the record
    // untouched) when it cannot be opened or is short.
    bool LoadFile();
    // Writes the whole record; false when the file cannot be written.
    bool SaveFile() const;

    bool IsActive() const { return active_ != 0; }
    const OptionsRecord& GetRecord() const { return record_; }
    int32_t GetAcceptButtonId() const { return acceptId_; }
    int32_t GetCancelButtonId() const { return cancelId_; }
    int32_t GetFigureButtonId(int32_t detail) const { return Pick(figureIds_, detail); }
    int32_t GetShadowButtonId(int32_t detail) const { return Pick(shadowIds_, detail); }
    int32_t GetVoiceButtonId() const { return voiceId_; }
    int32_t GetSoundStepId(int32_t step) const { return Pick(soundIds_, step); }
    int32_t GetMusicStepId(int32_t step) const { return Pick(musicIds_, step); }
    int32_t GetMouseStepId(int32_t step) const { return Pick(mouseIds_, step); }
    int32_t GetCombatStepId(int32_t step) const { return Pick(combatIds_, step); }

private:
    template <size_t N>
    static int32_t Pick(const std::array<int32_t, N>& ids, int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(N) ? ids[static_cast<size_t>(index)] : -1;
    }
    void FillFromValuesInForce();
    void CreateWidgets();
    int32_t AddLabel(int32_t text, int32_t x, int32_t y, int32_t tooltip);
    int32_t AddOption(const char* highlight, const char* normal, bool disabledPicture, int32_t x, int32_t y,
                      int32_t width, int32_t height, int32_t code, int32_t kind, const char* tooltip);
    void AddSlider(int32_t* ids, int32_t steps, const char* name, bool fromOne, bool offPicture, bool disabledPicture,
                   int32_t x, int32_t y, int32_t code, int32_t tooltip, int32_t zeroTooltip);
    // Lights the chosen one of ids and shows the others normal.
    template <size_t N>
    static void Light(const std::array<int32_t, N>& ids, int32_t chosen);
    template <size_t N>
    static int32_t IndexOf(const std::array<int32_t, N>& ids, int32_t id);
    void ShowCombatSpeed(float speed, bool onlyThatStep);
    void Accept();

    int32_t ownerId_ = -1;
    int32_t ownerType_ = 30;
    int32_t active_ = 0;
    int32_t savedRoutingMode_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    int32_t acceptId_ = -1;
    int32_t cancelId_ = -1;
    int32_t figureLabelId_ = -1;
    std::array<int32_t, 3> figureIds_{-1, -1, -1};
    int32_t shadowLabelId_ = -1;
    std::array<int32_t, 3> shadowIds_{-1, -1, -1};
    int32_t voiceLabelId_ = -1;
    int32_t voiceId_ = -1;
    int32_t soundLabelId_ = -1;
    std::array<int32_t, VOLUME_STEPS> soundIds_{};
    int32_t musicLabelId_ = -1;
    std::array<int32_t, VOLUME_STEPS> musicIds_{};
    int32_t mouseLabelId_ = -1;
    std::array<int32_t, VOLUME_STEPS> mouseIds_{};
    int32_t combatLabelId_ = -1;
    std::array<int32_t, VOLUME_STEPS> combatIds_{};
    OptionsRecord record_;
    float shownCombatSpeed_ = 0.0f;
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The loading screen with its progress bar. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CLoadingInterface {
public:
    CLoadingInterface();
    virtual ~CLoadingInterface();
    CLoadingInterface(const CLoadingInterface&) = delete;
    CLoadingInterface& operator=(const CLoadingInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }
    void Draw() {}
    // The picture shown behind the progress bar.
    void SetPictureName(std::string_view name) { pictureName_ = std::string(name); }
    const std::string& GetPictureName() const { return pictureName_; }
    // Raises the bar to the fraction when that is larger, at most 1.0.
    virtual void AdvanceProgress(float fraction);
    float GetProgress() const { return progress_; }

private:
    bool active_ = false;
    bool shown_ = false;
    float progress_ = 0.0f;
    std::string pictureName_;
};

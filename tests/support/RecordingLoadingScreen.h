#pragma once

#include <vector>

#include "screens/ingame/CLoadingInterface.h"

namespace testsupport {

// A loading screen that records each raise of its bar.
class RecordingLoadingScreen : public CLoadingInterface {
public:
    void AdvanceProgress(float fraction) override {
        steps.push_back(fraction);
        CLoadingInterface::AdvanceProgress(fraction);
    }

    std::vector<float> steps;
};

}  // namespace testsupport

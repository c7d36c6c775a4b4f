#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "screens/ingame/SaveListBox.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "ui/cInterfaceScrollingBox.h"

namespace screentest {

// One of the lobby's list windows over the front-end fixture Base: opened,
// updated once a frame, its rows chosen and its buttons pressed as the
// player does, and the answers the lobby receives counted.
template <typename Window, typename Base>
class NetSelectFixture : public Base {
protected:
    void TearDown() override {
        window.reset();
        Base::TearDown();
    }
    void Open() {
        if (!window) window = std::make_unique<Window>();
        window->Activate();
        Frames(1);
    }
    void Frames(int count) {
        for (int n = 0; n < count; ++n) {
            window->Update();
            this->Frame();
        }
    }
    cInterfaceScrollingBox* List() { return SaveListBoxOf(window->GetWindow().listId); }
    void Choose(int32_t row) {
        cInterfaceScrollingBox* list = List();
        ASSERT_NE(list, nullptr);
        list->SetSelection(row);
        Frames(1);
    }
    void PressAccept() {
        this->ClickWidget(window->GetWindow().acceptId);
        Frames(1);
    }
    void PressCancel() {
        this->ClickWidget(window->GetWindow().cancelId);
        Frames(1);
    }
    // The answers the lobby received since the last look.
    int32_t Closes() {
        return static_cast<int32_t>(this->Take(CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID).size());
    }

    std::unique_ptr<Window> window;
};

}  // namespace screentest

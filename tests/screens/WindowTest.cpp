#include "tests/screens/WindowTest.h"

#include <string_view>

#include "core/GameMessageCode.h"

namespace windowtest {

void WindowTest::SetUp() {
    uitest::InterfaceTest::SetUp();
    windowServices_ = std::make_unique<WindowServices>(*services_);
    SetSystemServices(windowServices_.get());
}

void WindowTest::TearDown() {
    // The base fixture's own services go back in first, so its teardown does not run through the
    // wrapper.
    SetSystemServices(services_.get());
    uitest::InterfaceTest::TearDown();
}

void WindowTest::Click(int32_t x, int32_t y) {
    LeftPress(x, y);
    Frame();
    LeftRelease(x, y);
    Frame();
}

void WindowTest::StartNetworkGame(bool host) {
    windowServices_->server = host;
    windowServices_->client = !host;
    windowServices_->session = std::make_unique<TestSession>();
    windowServices_->session->server = host;
    windowServices_->session->SetPlayerName(std::string_view("Ilsa"));
    state_.state.networkGame = 1;
    state_.state.networkActive = 1;
}

}  // namespace windowtest

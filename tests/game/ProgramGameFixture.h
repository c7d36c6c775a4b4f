#pragma once

#include "game/CGame.h"
#include "tests/game/PlayLevelFixture.h"

namespace testsupport {

// The fixture level played by the game object installed as the program's,
// as the shell does, for the screens that reach the game through it.
class ProgramGameFixture : public PlayLevelFixture {
protected:
    void SetUp() override {
        PlayLevelFixture::SetUp();
        SetGame(&game);
    }
    void TearDown() override {
        SetGame(nullptr);
        PlayLevelFixture::TearDown();
    }
};

}  // namespace testsupport

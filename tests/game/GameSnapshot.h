#pragma once

#include <gtest/gtest.h>

#include "core/sGameState.h"
#include "game/CGame.h"
#include "tests/support/SnapshotImage.h"

namespace testsupport {

// The frame the game drew last, saved by the game's own screenshot writer
// (which answers only with the cheat keys on) and read back.
inline SnapshotImage TakeGameSnapshot(CGame& game) {
    GetGameState()->cheatKeys = 1;
    EXPECT_TRUE(game.TakeSnapshot());
    GetGameState()->cheatKeys = 0;
    SnapshotImage image;
    EXPECT_TRUE(image.Read(game.GetLastSnapshotName()));
    return image;
}

}  // namespace testsupport

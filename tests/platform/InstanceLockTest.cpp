#include "platform/instance/InstanceLock.h"

#include <gtest/gtest.h>

#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

TEST(InstanceLockTest, SecondHolderFindsTheLockHeldUntilItIsReleased) {
    testsupport::TempDir dir(true);
    platform::InstanceLock first;
    platform::InstanceLock second;
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(platform::PathExists(platform::INSTANCE_LOCK_FILE));
    EXPECT_TRUE(first.Acquire());  // holding it already is not a conflict
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    ASSERT_TRUE(second.Acquire());
    EXPECT_FALSE(first.Acquire());
}

TEST(InstanceLockTest, EndingTheHolderFreesTheLockAndALeftoverFileDoesNotBlock) {
    testsupport::TempDir dir(true);
    {
        platform::InstanceLock holder;
        ASSERT_TRUE(holder.Acquire());
    }
    // The file is still there, but nobody holds it.
    EXPECT_TRUE(platform::PathExists(platform::INSTANCE_LOCK_FILE));
    platform::InstanceLock next;
    EXPECT_TRUE(next.Acquire());
}

TEST(InstanceLockTest, UnopenableLockFileFails) {
    testsupport::TempDir dir(true);
    platform::InstanceLock lock;
    EXPECT_FALSE(lock.Acquire("missing-folder/zarn2.lock"));
    EXPECT_FALSE(lock.IsHeld());
}

}  // namespace

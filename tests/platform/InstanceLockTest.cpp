#include "platform/instance/InstanceLock.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

using platform::LockResult;

TEST(InstanceLockTest, SecondHolderFindsTheLockHeldUntilItIsReleased) {
    testsupport::TempDir dir(true);
    platform::InstanceLock first;
    platform::InstanceLock second;
    ASSERT_EQ(first.Acquire(), LockResult::ACQUIRED);
    EXPECT_TRUE(platform::PathExists(platform::INSTANCE_LOCK_FILE));
    EXPECT_EQ(first.Acquire(), LockResult::ACQUIRED);  // holding it already is not a conflict
    EXPECT_EQ(second.Acquire(), LockResult::HELD);
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    // The holder takes its file away with it.
    EXPECT_FALSE(platform::PathExists(platform::INSTANCE_LOCK_FILE));
    ASSERT_EQ(second.Acquire(), LockResult::ACQUIRED);
    EXPECT_EQ(first.Acquire(), LockResult::HELD);
}

TEST(InstanceLockTest, ALeftoverFileOfAHolderThatEndedDoesNotBlock) {
    testsupport::TempDir dir(true);
    // A game that crashed leaves its file, but nobody holds it.
    ASSERT_TRUE(forge::WriteTextFile(platform::INSTANCE_LOCK_FILE, ""));
    platform::InstanceLock next;
    EXPECT_EQ(next.Acquire(), LockResult::ACQUIRED);
}

TEST(InstanceLockTest, ALockFileThatCannotBeMadeIsUnavailable) {
    testsupport::TempDir dir(true);
    platform::InstanceLock lock;
    EXPECT_EQ(lock.Acquire("missing-folder/zarn2.lock"), LockResult::UNAVAILABLE);
    EXPECT_FALSE(lock.IsHeld());
}

// A data folder the game may not write to (here one whose lock file cannot
// be made: its name is taken by a folder) takes its lock in the folder the
// game writes to, named after the data folder; another data folder has a
// lock of its own.
TEST(InstanceLockTest, AnUnwritableDataFolderTakesItsLockWhereTheGameMayWrite) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("installed"));
    ASSERT_TRUE(platform::MakeDirectory("installed/zarn2.lock"));
    ASSERT_TRUE(platform::MakeDirectory("other"));
    ASSERT_TRUE(platform::MakeDirectory("other/zarn2.lock"));
    const std::string installed = dir.File("installed");
    const std::string other = dir.File("other");
    const std::string writable = dir.File("cache/zarn2");

    platform::InstanceLock first;
    ASSERT_EQ(platform::AcquireDataFolderLock(first, installed, writable), LockResult::ACQUIRED);
    EXPECT_EQ(first.GetPath(), platform::FallbackLockPath(installed, writable));
    EXPECT_EQ(first.GetPath().rfind(writable + "/zarn2-", 0), 0u);
    EXPECT_TRUE(platform::PathExists(first.GetPath()));
    platform::InstanceLock second;
    EXPECT_EQ(platform::AcquireDataFolderLock(second, installed, writable), LockResult::HELD);
    platform::InstanceLock elsewhere;
    ASSERT_EQ(platform::AcquireDataFolderLock(elsewhere, other, writable), LockResult::ACQUIRED);
    EXPECT_NE(elsewhere.GetPath(), first.GetPath());
    // Without a folder to write to there is no lock at all.
    platform::InstanceLock none;
    EXPECT_EQ(platform::AcquireDataFolderLock(none, installed, ""), LockResult::UNAVAILABLE);

    // A writable data folder keeps the lock in itself.
    ASSERT_TRUE(platform::MakeDirectory("plain"));
    platform::InstanceLock plain;
    ASSERT_EQ(platform::AcquireDataFolderLock(plain, dir.File("plain"), writable), LockResult::ACQUIRED);
    EXPECT_EQ(plain.GetPath(), dir.File("plain") + "/zarn2.lock");
}

}  // namespace

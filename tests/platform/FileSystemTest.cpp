/*
 * Exercises renaming, whole-file reading and permission copying on real files. Each test first
 * makes a temporary directory and then uses bare file names, so the TempDir object must live as
 * long as the files are needed. A false result stands for a refused or failed operation, and the
 * tests also check what such a call left unchanged.
 */
#include "platform/fs/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/File.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FileSystemTest, RenameWithoutReplaceKeepsAnExistingTarget) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::WriteWholeFile("old.sta", "old"));
    ASSERT_TRUE(platform::WriteWholeFile("taken.sta", "taken"));

    // The target is spelled in other case than the file on disk and still counts as taken, so
    // names are matched without regard to case here.
    EXPECT_FALSE(platform::RenameFileNoReplace("old.sta", "TAKEN.sta"));
    std::string contents;
    ASSERT_TRUE(platform::ReadWholeFile("taken.sta", contents));
    EXPECT_EQ(contents, "taken");
    EXPECT_TRUE(platform::PathExists("old.sta"));

    EXPECT_TRUE(platform::RenameFileNoReplace("old.sta", "new.sta"));
    EXPECT_FALSE(platform::PathExists("old.sta"));
    ASSERT_TRUE(platform::ReadWholeFile("new.sta", contents));
    EXPECT_EQ(contents, "old");
}

TEST(FileSystemTest, ReadWholeFileGivesEveryByteWhateverTheSize) {
    testsupport::TempDir dir(true);
    // Empty, shorter than a read chunk, one chunk exactly, several chunks
    // and a tail, as text and as bytes; both held something before.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{200001}}) {
        std::string written(size, '\0');
        // As 131 is odd, 256 bytes in a row take on all 256 values, zero and line ends among them,
        // so a read that stops at or converts one of them is noticed.
        for (size_t i = 0; i < size; ++i) written[i] = static_cast<char>((i * 131 + size) & 0xFF);
        ASSERT_TRUE(platform::WriteWholeFile("whole.bin", written));
        // Old contents must be replaced and not added to; with size 0 the string has to end up
        // empty.
        std::string contents = "left over";
        ASSERT_TRUE(platform::ReadWholeFile("whole.bin", contents)) << size;
        EXPECT_EQ(contents, written) << size;
        std::vector<uint8_t> bytes = {1, 2, 3};
        ASSERT_TRUE(platform::ReadWholeFile("whole.bin", bytes)) << size;
        EXPECT_EQ(bytes, std::vector<uint8_t>(written.begin(), written.end())) << size;
    }
    // A failed read leaves the caller's string and vector as they were.
    std::string contents = "kept";
    EXPECT_FALSE(platform::ReadWholeFile("missing.bin", contents));
    EXPECT_EQ(contents, "kept");
    std::vector<uint8_t> bytes = {7};
    EXPECT_FALSE(platform::ReadWholeFile("missing.bin", bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{7});
}

TEST(FileSystemTest, RenameReplacesAnExistingTarget) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::WriteWholeFile("a.txt", "a"));
    ASSERT_TRUE(platform::WriteWholeFile("b.txt", "b"));
    EXPECT_TRUE(platform::RenameFile("a.txt", "b.txt"));
    std::string contents;
    ASSERT_TRUE(platform::ReadWholeFile("b.txt", contents));
    EXPECT_EQ(contents, "a");
}

TEST(FileSystemTest, CopyPermissionsTakesReadWriteAndExecuteBitsOnly) {
    using std::filesystem::perms;
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::WriteWholeFile("to", "t"));
    ASSERT_TRUE(platform::WriteWholeFile("from", "f"));
    const perms cases[] = {
        perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
        perms::owner_read | perms::group_read,
        perms::owner_read | perms::owner_write | perms::set_uid | perms::set_gid,
    };
    for (const perms from : cases) {
        std::filesystem::permissions("from", from);
        // The target still has the bits of the case before, so bits must be taken away as well as
        // added: after 0755 the second case leaves 0400.
        EXPECT_TRUE(platform::CopyPermissions("from", "to"));
        // perms::all covers 0777 only, so the third case, 0600 with set-uid and set-gid, is
        // expected as plain 0600.
        EXPECT_EQ(std::filesystem::status("to").permissions(), from & perms::all) << static_cast<int>(from);
    }
    EXPECT_FALSE(platform::CopyPermissions("missing", "to"));
    EXPECT_FALSE(platform::CopyPermissions("from", "missing"));
}

}  // namespace

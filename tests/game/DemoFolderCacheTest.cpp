/*
 * Checks a cache that has a content builder write a folder once and hands out copies of it. The
 * small tests run a DemoFolderCache on a scratch root with a writer that counts its calls, so the
 * count tells whether a copy came from the store or from a new writing. Folders are compared as
 * maps from relative path to bytes, which also shows missing, added and empty entries. Two further
 * tests take the ready-made CopyDemoData and CopyDemoFolder and hold them against the real
 * builder, into a fresh folder and over an older one.
 */
#include "tests/support/DemoFolderCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoData.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// Every file and folder under the root by its relative path: a file's bytes,
// or "/" for a folder.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    // Folders get entries too, so an empty one that a copy drops shows up as a difference.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree[relative] = "/";
        } else {
            // Binary mode keeps line ends as they are stored, so the comparison is byte for byte.
            std::ifstream file(entry.path(), std::ios::binary);
            tree[relative] = std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return tree;
}

// The paths whose file or folder differs between the two trees, or is in
// one only.
std::vector<std::string> Differences(const std::map<std::string, std::string>& one,
                                     const std::map<std::string, std::string>& other) {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : one) {
        const auto found = other.find(path);
        if (found == other.end() || found->second != bytes) paths.push_back(path);
    }
    // The first pass has already taken the changed paths, so this one adds only those missing from
    // the first tree and no path is listed twice: {a:1, b:2} against {a:1, b:3, c:4} gives b, then
    // c.
    for (const auto& [path, bytes] : other) {
        if (one.find(path) == one.end()) paths.push_back(path);
    }
    return paths;
}

// A file that can't be opened reads as an empty string, so comparing with a non-empty text fails
// for a missing file as well.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Atomic because the writer may be called from several copier threads; SetUp sets it back to zero,
// since it outlives a single test.
std::atomic<int> smallWrites{0};

// A small content with a file in a sub-folder and an empty folder, counting
// how often it is written.
bool WriteSmallContent(std::string_view folder) {
    // Counted before anything is written, so an attempt that fails later still counts.
    ++smallWrites;
    const std::string base(folder);
    fs::create_directories(base + "/savegames");
    return forge::WriteTextFile(base + "/zarn2.ini", "[Install]\nkey=1\n") &&
           forge::WriteTextFile(base + "/data/road.txt", "10 press ESCAPE\n");
}

// Fails without touching the folder or the counter.
bool WriteNothing(std::string_view) { return false; }

class DemoFolderCacheTest : public ::testing::Test {
protected:
    void SetUp() override { smallWrites = 0; }
    // Must stay declared before the cache, whose initialiser asks it for a path; members are built
    // in the order of their declaration.
    TempDir root;
    DemoFolderCache cache{root.File("cache"), "7-1"};
};

// Two fresh writings differ only where the builder writes what changes from
// one writing to the next (the names of its scratch files in the levels'
// collision files): there a copy has the size of a writing, and everywhere
// else its bytes.
TEST_F(DemoFolderCacheTest, TheCopiesAreWhatTheBuilderWritesIntoAFreshFolder) {
    struct Case {
        const char* what;
        bool (*copy)(const std::string&);
        bool (*write)(std::string_view);
    };
    const Case cases[] = {
        {"demo data", CopyDemoData, forge::WriteDemoData},
        {"demo folder", CopyDemoFolder, forge::WriteDemoFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A TempDir made with true becomes the current folder, so each "." below means the newest
        // of the three.
        TempDir written(true);
        ASSERT_TRUE(c.write("."));
        const std::map<std::string, std::string> expected = Tree(".");
        TempDir writtenAgain(true);
        ASSERT_TRUE(c.write("."));
        const std::map<std::string, std::string> again = Tree(".");
        TempDir copied(true);
        ASSERT_TRUE(c.copy("."));
        const std::map<std::string, std::string> copy = Tree(".");

        std::vector<std::string> paths;
        std::vector<std::string> copiedPaths;
        for (const auto& entry : expected) paths.push_back(entry.first);
        for (const auto& entry : copy) copiedPaths.push_back(entry.first);
        // Both lists come out of sorted maps, so equal sets of paths compare equal. This has to
        // hold before the loop below, where copy.at would throw on a path the copy lacks.
        ASSERT_EQ(copiedPaths, paths);
        const std::vector<std::string> changing = Differences(again, expected);
        // Fewer than a tenth of the paths may change between writings: of 100, 9 pass and 10 do
        // not. Without this bound the test could shrink to comparing sizes.
        EXPECT_LT(changing.size() * 10, expected.size());
        for (const auto& [path, bytes] : expected) {
            SCOPED_TRACE(path);
            if (std::find(changing.begin(), changing.end(), path) != changing.end()) {
                EXPECT_EQ(copy.at(path).size(), bytes.size());
            } else {
                // Compared inside EXPECT_TRUE so that a failure does not print the whole contents
                // of both files.
                EXPECT_TRUE(copy.at(path) == bytes);
            }
        }
    }
}

TEST_F(DemoFolderCacheTest, ATestsChangesToItsCopyReachNoLaterCopy) {
    TempDir first;
    ASSERT_TRUE(cache.CopyTo("small", WriteSmallContent, first.Path()));
    const std::map<std::string, std::string> pristine = Tree(first.Path());
    // The four entries are data, data/road.txt, savegames and zarn2.ini.
    ASSERT_EQ(pristine.size(), 4u);
    // One file is changed, one added and one removed, so a copy that shared its files or folders
    // with the store would show it in one of the three ways.
    ASSERT_TRUE(forge::WriteTextFile(first.File("zarn2.ini"), "changed"));
    ASSERT_TRUE(forge::WriteTextFile(first.File("savegames/save1.sav"), "a saved game"));
    fs::remove(first.File("data/road.txt"));

    TempDir second;
    ASSERT_TRUE(cache.CopyTo("small", WriteSmallContent, second.Path()));
    EXPECT_TRUE(Tree(second.Path()) == pristine);
    // The stored content is compared too, not just the next copy made from it.
    EXPECT_TRUE(Tree(cache.ContentPath("small")) == pristine);
    EXPECT_EQ(smallWrites, 1);
}

TEST_F(DemoFolderCacheTest, ProgramsCopyingAtOnceWriteTheContentOnce) {
    constexpr int COPIERS = 8;
    // The folders are all made before the first thread starts, so the vector no longer grows while
    // the threads index it.
    std::vector<std::unique_ptr<TempDir>> folders;
    for (int n = 0; n < COPIERS; ++n) folders.push_back(std::make_unique<TempDir>());
    std::atomic<int> copied{0};
    std::vector<std::thread> copiers;
    for (int n = 0; n < COPIERS; ++n) {
        // The number is captured by value because the loop goes on changing it while the thread
        // runs; the rest is shared by reference and outlives the joins below.
        copiers.emplace_back([&, n] {
            // Each copier opens the lock file anew, as another program does.
            const DemoFolderCache own(root.File("cache"), "7-1");
            if (own.CopyTo("small", WriteSmallContent, folders[static_cast<size_t>(n)]->Path())) ++copied;
        });
    }
    for (std::thread& copier : copiers) copier.join();
    EXPECT_EQ(copied, COPIERS);
    // Eight successful copies and a single writing: the other seven waited for the content or
    // found it ready.
    EXPECT_EQ(smallWrites, 1);
    for (const auto& folder : folders) {
        EXPECT_EQ(ReadText(folder->File("data/road.txt")), "10 press ESCAPE\n");
        EXPECT_TRUE(fs::is_directory(folder->File("savegames")));
    }
}

TEST_F(DemoFolderCacheTest, AnotherIdentityOrAnUnfinishedWritingIsWrittenAgain) {
    TempDir folder;
    ASSERT_TRUE(cache.CopyTo("small", WriteSmallContent, folder.Path()));
    // Remembered before the identity changes, to check afterwards that this path is gone.
    const std::string older = cache.ContentPath("small");

    // A rebuilt program: its content is written again and the older one goes.
    const DemoFolderCache rebuilt(root.File("cache"), "7-2");
    TempDir again;
    ASSERT_TRUE(rebuilt.CopyTo("small", WriteSmallContent, again.Path()));
    EXPECT_EQ(smallWrites, 2);
    EXPECT_FALSE(fs::exists(older));
    EXPECT_EQ(ReadText(again.File("zarn2.ini")), "[Install]\nkey=1\n");

    // A program that crashed while writing left its half-written folder.
    const DemoFolderCache next(root.File("cache"), "7-3");
    // Content is built under this suffix beside its final path, so a leftover there must be
    // cleared and not taken for finished content or mixed into the new writing.
    const std::string unfinished = next.ContentPath("small") + ".writing";
    ASSERT_TRUE(forge::WriteTextFile(unfinished + "/half.txt", "half"));
    TempDir third;
    ASSERT_TRUE(next.CopyTo("small", WriteSmallContent, third.Path()));
    EXPECT_EQ(smallWrites, 3);
    EXPECT_FALSE(fs::exists(unfinished));
    EXPECT_FALSE(fs::exists(third.File("half.txt")));
    // Equal trees rule out any other remains of the unfinished writing, not just half.txt.
    EXPECT_TRUE(Tree(third.Path()) == Tree(again.Path()));
}

TEST_F(DemoFolderCacheTest, AFailedWritingLeavesNoContentAndTheNextWriterTriesAgain) {
    TempDir folder;
    EXPECT_FALSE(cache.CopyTo("small", WriteNothing, folder.Path()));
    EXPECT_FALSE(fs::exists(cache.ContentPath("small")));
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    // The same cache object is used again, so a failure must not be remembered.
    ASSERT_TRUE(cache.CopyTo("small", WriteSmallContent, folder.Path()));
    EXPECT_EQ(ReadText(folder.File("data/road.txt")), "10 press ESCAPE\n");
}

TEST_F(DemoFolderCacheTest, AFileThereAlreadyIsNotReplaced) {
    TempDir folder;
    ASSERT_TRUE(forge::WriteTextFile(folder.File("zarn2.ini"), "the player's own"));
    // One clashing file is enough for the copy to report failure, and the file keeps its bytes.
    EXPECT_FALSE(cache.CopyTo("small", WriteSmallContent, folder.Path()));
    EXPECT_EQ(ReadText(folder.File("zarn2.ini")), "the player's own");
}

// Over an older folder the builder keeps the player's own settings and saves.
TEST_F(DemoFolderCacheTest, OverAFolderWithFilesTheBuilderWritesItselfAndKeepsWhatItKeeps) {
    TempDir folder(true);
    ASSERT_TRUE(forge::WriteTextFile("zarn2.ini", "[Player]\nname=Ilse\n"));
    ASSERT_TRUE(forge::WriteTextFile("savegames/mine.sav", "a saved game"));
    // Unlike CopyTo above, this succeeds on a folder that holds files: the player's section stays,
    // the install key is added to the same file, and the rest of the demo is written around them.
    ASSERT_TRUE(CopyDemoFolder("."));
    const std::string settings = ReadText("zarn2.ini");
    EXPECT_NE(settings.find("[Player]\nname=Ilse\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("InstallDir=./\n"), std::string::npos) << settings;
    EXPECT_EQ(ReadText("savegames/mine.sav"), "a saved game");
    EXPECT_TRUE(fs::exists("data/cheats.txt"));
}

TEST_F(DemoFolderCacheTest, NamesThatCouldLeaveTheCacheAreRefused) {
    const struct {
        const char* name;
        const char* identity;
    } cases[] = {{"../small", "7-1"}, {"small", "../7"}, {"", "7-1"}, {"small", ""}, {"sm/all", "7-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.identity);
        const DemoFolderCache named(root.File("cache"), c.identity);
        TempDir folder;
        EXPECT_FALSE(named.CopyTo(c.name, WriteSmallContent, folder.Path()));
    }
    // Refusal comes before the writer is called, so nothing is written for a bad name.
    EXPECT_EQ(smallWrites, 0);
}

}  // namespace
}  // namespace testsupport

// Runs the installer program as a process of its own in command-line mode,
// and kills it part way to show that running it again always ends with the
// game either fully patched or exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "installer/QUPTexts.h"
#include "installer/TQUPMain.h"
#include "platform/config/Config.h"
#include "tests/installer/StartedInstaller.h"
#include "tests/support/PatchFolder.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::PatchFolder;

const PatchFolder::Files& ORIGINAL = testsupport::SampleGame();
const std::vector<forge::CatalogueEntry>& PATCH = testsupport::SamplePatch();
const PatchFolder::Files& PATCHED = testsupport::SamplePatchedGame();
// Changes a full run makes: two per backup, three per entry written, then
// one per backup deleted once the installation has completed.
constexpr int STEPS_UNTIL_COMPLETED = 3 * 2 + 3 * 3;
constexpr int FULL_RUN_STEPS = STEPS_UNTIL_COMPLETED + 3;

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int RunInstaller(const std::string& directory, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}) {
    std::vector<std::string> command = {QUP_INSTALLER_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testsupport::RunProcess(command, directory, environment, directory + "/output.txt");
}

TEST(QUP_InstallerTest, ConsoleModeInstallsAndPrintsTheSuccessPage) {
    PatchFolder folder;
    ASSERT_TRUE(folder.Install(ORIGINAL));
    ASSERT_TRUE(folder.WritePatch(PATCH));
    EXPECT_EQ(RunInstaller(folder.Path(), {"--console"}), 0);
    EXPECT_EQ(folder.Snapshot(), PATCHED);
    EXPECT_EQ(ReadText(folder.File("output.txt")),
              std::string(GetQUPText(quptexts::SUCCEED)) + "\n" + GetQUPText(quptexts::SUCCEED_NOTE) + "\n");
}

TEST(QUP_InstallerTest, ConsoleModeReportsAFailureWithItsPageNumber) {
    PatchFolder folder;
    ASSERT_TRUE(folder.Install(ORIGINAL));
    EXPECT_EQ(RunInstaller(folder.Path(), {"--console"}), TQUPMain::STATE_BAD_PATCH_DATA);
    EXPECT_EQ(ReadText(folder.File("output.txt")), std::string(GetQUPText(quptexts::BAD_PATCH_DATA)) + "\n");
    EXPECT_EQ(folder.Snapshot(), ORIGINAL);
}

TEST(QUP_InstallerTest, WrongArgumentsAndNoDisplayEndWithAMessage) {
    PatchFolder folder;
    ASSERT_TRUE(folder.Install(ORIGINAL));
    ASSERT_TRUE(folder.WritePatch(PATCH));
    EXPECT_EQ(RunInstaller(folder.Path(), {"--unknown"}), 1);
    EXPECT_EQ(ReadText(folder.File("output.txt")), "usage: QUP_Installer [--console]\n");
    EXPECT_EQ(RunInstaller(folder.Path(), {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "GDK_BACKEND=x11"}), 1);
    EXPECT_NE(ReadText(folder.File("output.txt")).find("QUP_Installer: no display found"), std::string::npos);
    EXPECT_EQ(folder.Snapshot(), ORIGINAL);
}

// Runs the installer in the folder until it has checked the bodies and made
// its backups, then cancels, as a user would on the progress page.
void CancelInFolder(const std::string& directory) {
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(directory);
    platform::Config settings;
    settings.Load("zarn2.ini");
    {
        testsupport::StartedInstaller started(settings);
        started.form.RunIdle(static_cast<int>(PATCH.size()) + 1);
        started.form.Click(started.main.QUPProgressCancel);
    }
    std::filesystem::current_path(previous);
}

TEST(QUP_InstallerTest, KilledAtAnyStepThenRunAgainEndsPatchedOrAsBefore) {
    for (int step = 1; step <= FULL_RUN_STEPS; ++step) {
        PatchFolder folder;
        ASSERT_TRUE(folder.Install(ORIGINAL));
        ASSERT_TRUE(folder.WritePatch(PATCH));
        const std::string stop = "ZARN2_INSTALLER_STOP_AFTER=" + std::to_string(step);
        ASSERT_EQ(RunInstaller(folder.Path(), {"--console"}, {stop}), TQUPMain::STOPPED_EXIT_STATUS) << step;

        // Run to the end again: fully patched, no backup left.
        testsupport::TempDir copy;
        ASSERT_TRUE(testsupport::CopyFolder(folder.Path(), copy.File("again")));
        EXPECT_EQ(RunInstaller(copy.File("again"), {"--console"}), 0) << step;
        EXPECT_EQ(PatchFolder::SnapshotOf(copy.File("again")), PATCHED) << step;

        // Running again and cancelling gives back one whole game: the
        // original until the installation has completed, the patched one
        // once it had (also when stopped while deleting its backups).
        CancelInFolder(folder.Path());
        EXPECT_EQ(folder.Snapshot(), step <= STEPS_UNTIL_COMPLETED ? ORIGINAL : PATCHED) << step;
    }
    // One step more than a full run takes lets it finish.
    PatchFolder folder;
    ASSERT_TRUE(folder.Install(ORIGINAL));
    ASSERT_TRUE(folder.WritePatch(PATCH));
    const std::string stop = "ZARN2_INSTALLER_STOP_AFTER=" + std::to_string(FULL_RUN_STEPS + 1);
    EXPECT_EQ(RunInstaller(folder.Path(), {"--console"}, {stop}), 0);
    EXPECT_EQ(folder.Snapshot(), PATCHED);
}

}  // namespace

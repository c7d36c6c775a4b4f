/*
 * Drives TQUPMain on a headless form through counted idle calls and button clicks, then compares
 * the game folder with the original or the patched sample. The fixture lays out a game and a
 * patch, and Start creates and shows the installer and normally presses Next. RunIdle then
 * advances the work one step per call, so a test can stop between two entries to cancel, damage a
 * file or carry on. A run checks every body, makes all backups in one call, writes one entry per
 * call and ends on a result page. After the closing click the backups are either gone or back in
 * place as the originals.
 */
#include "installer/TQUPMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/CatalogueLayout.h"
#include "installer/QUPTexts.h"
#include "platform/config/Config.h"
#include "platform/form/HeadlessForm.h"
#include "tests/installer/StartedInstaller.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PatchFolder.h"
#include "tools/forge/ForgeFile.h"

namespace {

using testsupport::PatchFolder;
using testsupport::StartedInstaller;

const PatchFolder::Files& ORIGINAL = testsupport::SampleGame();
const std::vector<forge::CatalogueEntry>& PATCH = testsupport::SamplePatch();
const PatchFolder::Files& PATCHED = testsupport::SamplePatchedGame();
// The idle counts in the tests derive from this. With the three sample entries, calls 1 to 3 check
// the bodies, call 4 makes the backups, and call 5 writes the first entry, zrn2main.exe.
const int ENTRIES = static_cast<int>(testsupport::SamplePatch().size());
// Idle calls that check every body and make the backups.
const int CHECK_AND_BACKUP_CALLS = ENTRIES + 1;

class TQUPMainTest : public testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs on a half-made
    // folder. The installer is not started yet, which leaves a test free to replace the patch
    // before it calls Start.
    void SetUp() override {
        ASSERT_TRUE(folder.Install(ORIGINAL));
        ASSERT_TRUE(folder.WritePatch(PATCH));
        settings.Parse(PatchFolder::SettingsText());
    }

    // The run pointer is null until this is called, so it has to come before ShownPanel or any use
    // of the form. With pressNext false the installer stays on its info page.
    void Start(bool pressNext = true) { run = std::make_unique<StartedInstaller>(settings, pressNext); }

    // The one panel shown, -1 when none or several are.
    int ShownPanel() const {
        const TQUPMain& main = run->main;
        int shown = -1;
        for (const int panel : {main.QUPInfoPanel, main.QUPProgressPanel, main.QUPSucceedPanel, main.QUPFailFilePanel,
                                main.QUPFailRegistryPanel, main.QUPBadPatchDataPanel}) {
            if (!run->form.IsVisible(panel)) continue;
            // A second visible panel turns the answer into -1, so comparing the result with one
            // panel also proves that the other five are hidden.
            if (shown >= 0) return -1;
            shown = panel;
        }
        return shown;
    }

    // The settings lead to the relative folder game/, so the installer finds this game only while
    // the patch folder is the working folder. Members are destroyed in reverse order: the
    // installer goes first, before the settings it was given and the folder it works in.
    PatchFolder folder{true};
    platform::Config settings;
    std::unique_ptr<StartedInstaller> run;
};

// The expected positions come from a form of 800 by 600 and panels of 473 by 265. Whole-number
// division puts each panel at left 327 / 2 = 163 and top 335 / 2 = 167. Texts have a margin of 20
// on both sides, which leaves 473 - 40 = 433 for a wrapped one.
TEST_F(TQUPMainTest, ShowingCentresPanelsAndFillsEveryText) {
    Start(false);
    const TQUPMain& main = run->main;
    platform::HeadlessForm& form = run->form;
    EXPECT_EQ(ShownPanel(), main.QUPInfoPanel);
    for (const int panel : {main.QUPInfoPanel, main.QUPProgressPanel, main.QUPSucceedPanel, main.QUPFailFilePanel,
                            main.QUPFailRegistryPanel, main.QUPBadPatchDataPanel}) {
        const platform::FormBounds bounds = form.GetBounds(panel);
        EXPECT_EQ(bounds.left, (800 - 473) / 2);
        EXPECT_EQ(bounds.top, (600 - 265) / 2);
    }
    // A title narrower than the panel less its margins is centred; a text
    // as wide or wider wraps inside the margins.
    const platform::FormBounds title = form.GetBounds(main.QUPInfoTitle);
    EXPECT_EQ(form.GetText(main.QUPInfoTitle), GetQUPText(quptexts::INFO_TITLE));
    EXPECT_LT(title.width, 473 - 40);
    EXPECT_EQ(title.left, (473 - title.width) / 2);
    EXPECT_FALSE(form.IsWordWrap(main.QUPInfoTitle));
    const platform::FormBounds badData = form.GetBounds(main.QUPBadPatchDataLabel2);
    EXPECT_EQ(form.GetText(main.QUPBadPatchDataLabel2), GetQUPText(quptexts::BAD_PATCH_DATA));
    EXPECT_TRUE(form.IsWordWrap(main.QUPBadPatchDataLabel2));
    EXPECT_EQ(badData.left, 20);
    EXPECT_EQ(badData.width, 473 - 40);

    const std::vector<std::pair<int, int>> texts = {
        {main.QUPInfoSubTitle, quptexts::INFO_SUBTITLE},  {main.QUPProgressTitle, quptexts::PROGRESS_TITLE},
        {main.QPUFailFileText, quptexts::FAIL_FILE},      {main.QUPFailRegistryText, quptexts::FAIL_REGISTRY},
        {main.QUPSucceedText, quptexts::SUCCEED},         {main.QUPSucceedText2, quptexts::SUCCEED_NOTE},
        {main.QUPInfoBtnCancel, quptexts::CANCEL_BUTTON}, {main.QUPProgressCancel, quptexts::CANCEL_BUTTON},
        {main.QUPInfoBtnOK, quptexts::NEXT_BUTTON},       {main.QUPSucceedBtn, quptexts::OK_BUTTON},
        {main.QUPFailFileBtn, quptexts::OK_BUTTON},       {main.QUPFailRegistryBtn, quptexts::OK_BUTTON},
        {main.QUPBadPatchDataBtn, quptexts::OK_BUTTON},
    };
    for (const auto& [component, text] : texts) EXPECT_EQ(form.GetText(component), GetQUPText(text)) << text;
    // The info text is a run of consecutive text numbers, one per line with both ends included, so
    // a text added to the middle of that run is expected on the page as well.
    std::vector<std::string> infoLines;
    for (int text = quptexts::INFO_FIRST_LINE; text <= quptexts::INFO_LAST_LINE; ++text) {
        infoLines.push_back(GetQUPText(text));
    }
    EXPECT_EQ(form.GetLines(main.QUPTextInfo), infoLines);
    EXPECT_EQ(form.GetCaption(), "Zarnholt II Patch 1.4");
    EXPECT_EQ(form.GetApplicationTitle(), "Zarnholt 2 Patch 1.2 Install");
    EXPECT_EQ(form.GetDefault(), main.QUPInfoBtnOK);
    // Nothing is copied before Next.
    EXPECT_EQ(form.RunIdle(10), 1);
    EXPECT_EQ(folder.Snapshot(), ORIGINAL);
}

// RunIdle counts the call that finds nothing left to do, so a full run of three entries takes 4 +
// 3 + 2 = 9 calls: four to check and back up, three to write, one for the success page and one
// that reports waiting. The limit of 100 is only a ceiling that is not reached.
TEST_F(TQUPMainTest, SuccessWritesEveryEntryReadOnlyAndDeletesTheBackupsAtTheEnd) {
    Start();
    const TQUPMain& main = run->main;
    EXPECT_EQ(main.GetState(), TQUPMain::STATE_COPYING);
    EXPECT_EQ(ShownPanel(), main.QUPProgressPanel);
    EXPECT_EQ(main.GetInstallDir(), "game/");
    // One idle call checks each body, one makes the backups, one writes each
    // entry, one shows the success page; then the form waits.
    EXPECT_EQ(run->form.RunIdle(100), CHECK_AND_BACKUP_CALLS + ENTRIES + 2);
    EXPECT_EQ(main.GetState(), TQUPMain::STATE_SUCCEED);
    EXPECT_EQ(ShownPanel(), main.QUPSucceedPanel);
    EXPECT_EQ(run->form.GetFocus(), main.QUPSucceedBtn);
    EXPECT_EQ(run->form.GetPosition(main.QUPProgressBar), 100);
    // The backups outlast the last write and are still there on the success page. They must be
    // gone only after OK, which the comparison with PATCHED below checks.
    EXPECT_TRUE(std::filesystem::exists(folder.GameFile("zrn2main.exe.qup")));

    EXPECT_TRUE(run->form.Click(main.QUPSucceedBtn));
    EXPECT_TRUE(run->form.IsTerminated());
    run->main.FormDestroy();
    // The files keep their names as installed, whatever case the catalogue
    // writes them in.
    EXPECT_EQ(folder.Snapshot(), PATCHED);
    for (const char* name : {"zrn2main.exe", "data/levels/l1.lcm", "data/sounds.dat"}) {
        EXPECT_TRUE(testsupport::IsReadOnly(folder.GameFile(name))) << name;
    }
    // The patch has no entry for this file, so its permissions must stay as they were; read-only
    // applies to the files the installer handled.
    EXPECT_FALSE(testsupport::IsReadOnly(folder.GameFile("readme.txt")));
}

// Each file must lose its write bits and keep all others, whether it ends up patched or restored.
// In octal, 755 becomes 555, 640 becomes 440, and 400, which has no write bit to lose, stays 400.
// The last case also shows that a game file that is read-only from the start can still be
// replaced.
TEST_F(TQUPMainTest, PatchedAndRestoredFilesKeepTheOriginalsPermissionsReadOnly) {
    using std::filesystem::perms;
    struct ModeCase {
        const char* name;
        perms original;
        perms patched;
    };
    const perms program = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                          perms::others_exec;
    const perms readable = perms::owner_read | perms::owner_write | perms::group_read;
    const std::vector<ModeCase> cases = {
        {"zrn2main.exe", program, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                      perms::others_read | perms::others_exec},
        {"data/levels/l1.lcm", readable, perms::owner_read | perms::group_read},
        {"data/sounds.dat", perms::owner_read, perms::owner_read},
    };
    // The cancelled round stops after 4 + 3 = 7 idle calls, when all three entries are written but
    // the success page has not been shown. That is the latest moment at which Cancel still has to
    // bring back the whole original game.
    for (const bool cancel : {false, true}) {
        PatchFolder patch(true);
        ASSERT_TRUE(patch.Install(ORIGINAL));
        ASSERT_TRUE(patch.WritePatch(PATCH));
        for (const ModeCase& mode : cases) std::filesystem::permissions(patch.GameFile(mode.name), mode.original);
        StartedInstaller started(settings);
        started.form.RunIdle(cancel ? CHECK_AND_BACKUP_CALLS + ENTRIES : 100);
        started.form.Click(cancel ? started.main.QUPProgressCancel : started.main.QUPSucceedBtn);
        started.main.FormDestroy();
        EXPECT_EQ(patch.Snapshot(), cancel ? ORIGINAL : PATCHED) << cancel;
        for (const ModeCase& mode : cases) {
            EXPECT_EQ(std::filesystem::status(patch.GameFile(mode.name)).permissions(), mode.patched)
                << mode.name << " " << cancel;
        }
    }
}

// A slash is added only where the value ends in neither kind, so a trailing backslash stays as it
// is. Writing one entry and cancelling proves that each spelling really leads to the game files.
// The three rounds share one folder, so each depends on the previous one having restored it, and
// the last check shows that the Cancel click does this without FormDestroy.
TEST_F(TQUPMainTest, InstallFolderGetsOneTrailingSlash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"game", "game/"}, {"game/", "game/"}, {"game\\", "game\\"}};
    for (const auto& [value, expected] : cases) {
        platform::Config config;
        config.Parse("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\nInstallDir=" + value);
        StartedInstaller started(config);
        EXPECT_EQ(started.main.GetInstallDir(), expected) << value;
        started.form.RunIdle(CHECK_AND_BACKUP_CALLS + 1);
        EXPECT_EQ(folder.Snapshot().at("zrn2main.exe"), "new program, somewhat longer") << value;
        started.form.Click(started.main.QUPProgressCancel);
        EXPECT_EQ(folder.Snapshot(), ORIGINAL) << value;
    }
}

// The position is read after every idle call until the state leaves copying, so each list holds
// one value per entry checked, one for the backups, one per entry written and one for the result
// page. Three entries give 50 / 3 = 16, then 33 and 50, 50 again for the backups, then 66, 83, 100
// and a final 100. With no entries only the backup call and the result page remain, hence 0 and
// 100.
TEST_F(TQUPMainTest, ProgressBarReachesTheEndForAnyNumberOfEntries) {
    struct ProgressCase {
        size_t entries;
        std::vector<int> positions;
    };
    // The first half of the bar checks the bodies, the second writes them.
    std::vector<int> many;
    // Multiplying before dividing matters here. A fixed step of 50 / 150 would round to 0 and the
    // bar would not move, while entry * 50 / 150 gives 0, 0, 1 for the first three entries and
    // exactly 50 for the last.
    for (int entry = 1; entry <= 150; ++entry) many.push_back(entry * 50 / 150);
    many.push_back(50);
    for (int entry = 1; entry <= 150; ++entry) many.push_back(50 + entry * 50 / 150);
    many.push_back(100);
    const std::vector<ProgressCase> cases = {
        {0, {0, 100}},
        {3, {16, 33, 50, 50, 66, 83, 100, 100}},
        {4, {12, 25, 37, 50, 50, 62, 75, 87, 100, 100}},
        {150, many},
    };
    for (const ProgressCase& progress : cases) {
        PatchFolder::Files files;
        std::vector<forge::CatalogueEntry> entries;
        for (size_t entry = 0; entry < progress.entries; ++entry) {
            files["f" + std::to_string(entry)] = "old";
            entries.push_back(PatchFolder::Entry("f" + std::to_string(entry), "new"));
        }
        PatchFolder patch(true);
        ASSERT_TRUE(patch.Install(files));
        ASSERT_TRUE(patch.WritePatch(entries));
        StartedInstaller started(settings);
        std::vector<int> positions;
        while (started.main.GetState() == TQUPMain::STATE_COPYING) {
            started.form.RunIdle(1);
            positions.push_back(started.form.GetPosition(started.main.QUPProgressBar));
        }
        EXPECT_EQ(positions, progress.positions) << progress.entries;
        EXPECT_EQ(started.main.GetState(), TQUPMain::STATE_SUCCEED) << progress.entries;
    }
}

// One way to spoil a run before its first write. The prepare function gets the patch folder and
// the settings by reference and runs before the installer starts, so it can damage files or
// replace the settings altogether. The state picks the page and button to expect, and text is the
// number of the single message on that page.
struct EarlyFailure {
    const char* what;
    std::function<void(PatchFolder&, platform::Config&)> prepare;
    TQUPMain::eState state;
    int text;
};

// Faults sit in the last entry where possible, because an installer that checked each entry just
// before writing it would already have changed the earlier files. Cutting the catalogue to 40
// bytes leaves less than one whole record.
TEST_F(TQUPMainTest, FailuresBeforeWritingShowTheirPageAndLeaveTheGameAsItWas) {
    const std::vector<EarlyFailure> cases = {
        {"missing catalogue",
         [](PatchFolder& f, platform::Config&) { std::filesystem::remove(f.File("data/data.cat")); },
         TQUPMain::STATE_BAD_PATCH_DATA, quptexts::BAD_PATCH_DATA},
        {"short catalogue",
         [](PatchFolder& f, platform::Config&) { std::filesystem::resize_file(f.File("data/data.cat"), 40); },
         TQUPMain::STATE_BAD_PATCH_DATA, quptexts::BAD_PATCH_DATA},
        {"last body damaged",
         [](PatchFolder& f, platform::Config&) {
             std::vector<forge::CatalogueEntry> patch = PATCH;
             patch.back().body = {'n', 'e', 'w'};
             std::vector<uint8_t> bytes = forge::BuildCatalogue(patch);
             // Flipping one bit turns the final w of the body into W. The table stays valid, so
             // only the checksum of that body can reveal the damage.
             bytes.back() ^= 0x20;
             forge::WriteFile(f.File("data/data.cat"), bytes);
         },
         TQUPMain::STATE_BAD_PATCH_DATA, quptexts::BAD_PATCH_DATA},
        {"name outside the install folder",
         [](PatchFolder& f, platform::Config&) {
             forge::WriteTextFile(f.File("outside.txt"), "outside");
             f.WritePatch({PatchFolder::Entry("zrn2main.exe", "new"), PatchFolder::Entry("..\\outside.txt", "x")});
         },
         TQUPMain::STATE_BAD_PATCH_DATA, quptexts::BAD_PATCH_DATA},
        {"an entry naming another entry's backup",
         [](PatchFolder& f, platform::Config&) {
             // The game owns a file with this name here. If the catalogue were accepted, that file
             // would be taken for a backup of zrn2main.exe left by an earlier run.
             forge::WriteTextFile(f.GameFile("zrn2main.exe.qup"), "a file of the game");
             f.WritePatch({PatchFolder::Entry("zrn2main.exe", "new"), PatchFolder::Entry("zrn2main.exe.qup", "x")});
         },
         TQUPMain::STATE_BAD_PATCH_DATA, quptexts::BAD_PATCH_DATA},
        {"one game file named twice",
         [](PatchFolder& f, platform::Config&) {
             // The two names differ only in case and in the kind of slash, and both lead to
             // data/sounds.dat.
             f.WritePatch({PatchFolder::Entry("Data\\Sounds.dat", "new"), PatchFolder::Entry("data/sounds.DAT", "x")});
         },
         TQUPMain::STATE_BAD_PATCH_DATA, quptexts::BAD_PATCH_DATA},
        {"no install key", [](PatchFolder&, platform::Config& c) { c = platform::Config(); },
         TQUPMain::STATE_FAIL_REGISTRY, quptexts::FAIL_REGISTRY},
        {"empty install folder",
         [](PatchFolder&, platform::Config& c) {
             c = platform::Config();
             c.Parse("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\nInstallDir=\n");
         },
         TQUPMain::STATE_FAIL_REGISTRY, quptexts::FAIL_REGISTRY},
        {"last game file and its backup missing",
         [](PatchFolder& f, platform::Config&) { std::filesystem::remove(f.GameFile("data/sounds.dat")); },
         TQUPMain::STATE_FAIL_FILE, quptexts::FAIL_FILE},
        {"backup of the last file cannot be made",
         [](PatchFolder& f, platform::Config&) {
             // A folder that is not empty now holds the backup's name, so the game file cannot be
             // renamed to it. The two earlier entries can be moved aside, which gives OK something
             // to put back.
             forge::WriteTextFile(f.GameFile("data/sounds.dat.qup/in the way"), "a folder where the backup goes");
         },
         TQUPMain::STATE_FAIL_FILE, quptexts::FAIL_FILE},
    };
    for (const EarlyFailure& failure : cases) {
        PatchFolder patch(true);
        ASSERT_TRUE(patch.Install(ORIGINAL));
        ASSERT_TRUE(patch.WritePatch(PATCH));
        platform::Config config;
        config.Parse(PatchFolder::SettingsText());
        failure.prepare(patch, config);
        // Taken after prepare, so the game must return to the state the fault left it in, with the
        // missing file still missing, and not to the untouched sample.
        const PatchFolder::Files before = patch.Snapshot();
        StartedInstaller started(config);
        const TQUPMain& main = started.main;
        started.form.RunIdle(100);
        EXPECT_EQ(main.GetState(), failure.state) << failure.what;
        // The catalogue, every body and the install folder are checked before
        // the first change to the game folder; a missing game file stops the
        // backups.
        if (failure.state != TQUPMain::STATE_FAIL_FILE) {
            EXPECT_EQ(patch.Snapshot(), before) << failure.what;
        }
        const int panel = failure.state == TQUPMain::STATE_BAD_PATCH_DATA ? main.QUPBadPatchDataPanel
                          : failure.state == TQUPMain::STATE_FAIL_FILE    ? main.QUPFailFilePanel
                                                                          : main.QUPFailRegistryPanel;
        EXPECT_TRUE(started.form.IsVisible(panel)) << failure.what;
        EXPECT_FALSE(started.form.IsVisible(main.QUPProgressPanel)) << failure.what;
        EXPECT_EQ(started.form.GetPanelTexts(panel), std::vector<std::string>{GetQUPText(failure.text)})
            << failure.what;
        // OK puts back whatever was moved aside and ends.
        const int ok = failure.state == TQUPMain::STATE_BAD_PATCH_DATA ? main.QUPBadPatchDataBtn
                       : failure.state == TQUPMain::STATE_FAIL_FILE    ? main.QUPFailFileBtn
                                                                       : main.QUPFailRegistryBtn;
        EXPECT_TRUE(started.form.Click(ok)) << failure.what;
        EXPECT_TRUE(started.form.IsTerminated()) << failure.what;
        started.main.FormDestroy();
        EXPECT_EQ(patch.Snapshot(), before) << failure.what;
        // The snapshot covers the game folder alone, so the file above it needs a check of its
        // own. Its text, "outside", is 7 bytes long, while the entry aimed at it would have left
        // 1.
        if (std::filesystem::exists(patch.File("outside.txt"))) {
            EXPECT_EQ(std::filesystem::file_size(patch.File("outside.txt")), 7u) << failure.what;
        }
    }
}

// Every body passes the first check, so this shows that a body is checked again when its turn to
// be written comes. By then the first entry is already written and the other two are only moved
// aside, and OK has to undo both conditions.
TEST_F(TQUPMainTest, BodyChangedWhileWritingShowsBadDataAndRestoresEverything) {
    // Bodies larger than a read buffer, so the damaged one is read again
    // from the disk.
    std::vector<forge::CatalogueEntry> large = PATCH;
    for (forge::CatalogueEntry& entry : large) entry.body.assign(20000, 'n');
    ASSERT_TRUE(folder.WritePatch(large));
    Start();
    ASSERT_EQ(run->form.RunIdle(CHECK_AND_BACKUP_CALLS + 1), CHECK_AND_BACKUP_CALLS + 1);
    EXPECT_EQ(folder.Snapshot().at("zrn2main.exe"), std::string(20000, 'n'));
    // The second body is damaged on disk after it was checked.
    std::vector<uint8_t> bytes = forge::BuildCatalogue(large);
    // The bodies follow the table in order, 20000 bytes each. Skipping the first body and 10000
    // bytes more lands in the middle of the second.
    bytes[catalogue::TableEnd(3) + 20000 + 10000] ^= 0x01;
    ASSERT_TRUE(forge::WriteFile(folder.File("data/data.cat"), bytes));
    testsupport::LogCapture log;
    run->form.RunIdle(100);
    EXPECT_EQ(run->main.GetState(), TQUPMain::STATE_BAD_PATCH_DATA);
    EXPECT_TRUE(log.Contains("'Data\\Levels\\L1.lcm' fails its checksum"));
    // The damaged entry's file was never opened: it is still only a backup.
    EXPECT_FALSE(std::filesystem::exists(folder.GameFile("data/levels/l1.lcm")));
    EXPECT_TRUE(run->form.Click(run->main.QUPBadPatchDataBtn));
    run->main.FormDestroy();
    EXPECT_EQ(folder.Snapshot(), ORIGINAL);
}

// Five idle calls leave the first file replaced and the other two present only as backups, so
// Cancel has to overwrite one file and bring back two missing ones.
TEST_F(TQUPMainTest, CancelWhileWritingRestoresEveryEntry) {
    Start();
    ASSERT_EQ(run->form.RunIdle(CHECK_AND_BACKUP_CALLS + 1), CHECK_AND_BACKUP_CALLS + 1);
    EXPECT_EQ(folder.Snapshot().at("zrn2main.exe"), "new program, somewhat longer");
    EXPECT_TRUE(run->form.Click(run->main.QUPProgressCancel));
    EXPECT_TRUE(run->form.IsTerminated());
    run->main.FormDestroy();
    EXPECT_EQ(folder.Snapshot(), ORIGINAL);
    // Restored files are read-only, as the installer leaves every file it
    // has handled.
    EXPECT_TRUE(testsupport::IsReadOnly(folder.GameFile("zrn2main.exe")));
}

TEST_F(TQUPMainTest, GameFileThatCannotBeOpenedForWritingShowsFileFailureAndRestores) {
    Start();
    ASSERT_EQ(run->form.RunIdle(CHECK_AND_BACKUP_CALLS + 1), CHECK_AND_BACKUP_CALLS + 1);
    // Something takes the place of the second game file after its backup.
    std::filesystem::create_directories(folder.GameFile("data/levels/l1.lcm"));
    run->form.RunIdle(100);
    EXPECT_EQ(run->main.GetState(), TQUPMain::STATE_FAIL_FILE);
    // The folder has to go before OK is clicked, because the backup returns under this very name.
    std::filesystem::remove(folder.GameFile("data/levels/l1.lcm"));
    EXPECT_TRUE(run->form.Click(run->main.QUPFailFileBtn));
    run->main.FormDestroy();
    EXPECT_EQ(folder.Snapshot(), ORIGINAL);
}

// A restore run without any entry would build its backup name from an empty one and arrive at
// plain .qup, so that file would be the one to disappear.
TEST_F(TQUPMainTest, CancelBeforeNextTouchesNothing) {
    // A stray backup of an empty name in the working folder stays as it is.
    ASSERT_TRUE(forge::WriteTextFile(folder.File(".qup"), "stray"));
    Start(false);
    EXPECT_TRUE(run->form.Click(run->main.QUPInfoBtnCancel));
    EXPECT_TRUE(run->form.IsTerminated());
    run->main.FormDestroy();
    EXPECT_EQ(folder.Snapshot(), ORIGINAL);
    EXPECT_TRUE(std::filesystem::exists(folder.File(".qup")));
}

// An existing backup holds the true original, whatever now stands under the game file's own name.
// Moving the file aside again would replace that original with a partly written one, and a later
// Cancel would then restore the wrong bytes.
TEST_F(TQUPMainTest, BackupsLeftByAnInterruptedRunAreKeptAsTheOriginals) {
    struct Interruption {
        const char* what;
        std::function<void(PatchFolder&)> leave;
    };
    const std::vector<Interruption> cases = {
        {"moved aside",
         [](PatchFolder& f) {
             std::filesystem::rename(f.GameFile("data/sounds.dat"), f.GameFile("data/sounds.dat.qup"));
         }},
        {"moved aside and partly written",
         [](PatchFolder& f) {
             std::filesystem::rename(f.GameFile("zrn2main.exe"), f.GameFile("zrn2main.exe.qup"));
             // These are the first 8 bytes of the new program, as a write cut short would leave
             // them. Read-only permissions are added so that the second run has to get past them
             // too.
             forge::WriteTextFile(f.GameFile("zrn2main.exe"), "new prog");
             std::filesystem::permissions(f.GameFile("zrn2main.exe"), std::filesystem::perms::owner_read);
         }},
    };
    for (const Interruption& interruption : cases) {
        for (const bool cancel : {false, true}) {
            PatchFolder patch(true);
            ASSERT_TRUE(patch.Install(ORIGINAL));
            ASSERT_TRUE(patch.WritePatch(PATCH));
            interruption.leave(patch);
            // The capture starts before the installer does, so no message of the run can be
            // missed.
            testsupport::LogCapture log;
            StartedInstaller started(settings);
            started.form.RunIdle(cancel ? CHECK_AND_BACKUP_CALLS + 1 : 100);
            EXPECT_TRUE(log.Contains("keeping the earlier backup")) << interruption.what;
            started.form.Click(cancel ? started.main.QUPProgressCancel : started.main.QUPSucceedBtn);
            started.main.FormDestroy();
            EXPECT_EQ(patch.Snapshot(), cancel ? ORIGINAL : PATCHED) << interruption.what << " " << cancel;
        }
    }
}

}  // namespace

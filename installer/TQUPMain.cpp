/*
 * Drives the installation as a small state machine on top of a form that knows components only by
 * integer id. Next moves it from waiting to copying, and from then on the form's idle calls
 * advance it through three phases: checking bodies, making backups and writing files. files_ runs
 * parallel to the catalogue's entries, and its backedUp flags decide what is restored on Cancel or
 * deleted after success. FormCreate must run before FormShow, since the latter uses the component
 * ids, and FormDestroy comes last because it settles the backups.
 */
#include "installer/TQUPMain.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "installer/CatalogueLayout.h"
#include "installer/InstallerLog.h"
#include "installer/QUPTexts.h"
#include "installer/cCheckSum.h"
#include "platform/config/Config.h"
#include "platform/debug/DebugOutput.h"
#include "platform/form/Form.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"

namespace {

// The form is the size of its background picture; the six panels share one
// size and lie centred on it.
constexpr int FORM_WIDTH = 800;
constexpr int FORM_HEIGHT = 600;
constexpr int PANEL_WIDTH = 473;
constexpr int PANEL_HEIGHT = 265;
constexpr int LABEL_MARGIN = 20;

constexpr const char* TITLE_FONT_FAMILY = "Palatino Linotype,Palatino,serif";
const platform::FormFont INFO_TITLE_FONT{TITLE_FONT_FAMILY, 21, true};
const platform::FormFont RESULT_FONT{TITLE_FONT_FAMILY, 19, true};
const platform::FormFont FORM_FONT{};

constexpr platform::FormBounds PANEL_BOUNDS{0, 0, PANEL_WIDTH, PANEL_HEIGHT};
constexpr platform::FormBounds INFO_MEMO_BOUNDS{28, 78, 417, 137};
constexpr platform::FormBounds INFO_CANCEL_BOUNDS{290, 226, 80, 27};
constexpr platform::FormBounds INFO_NEXT_BOUNDS{378, 226, 80, 27};
constexpr platform::FormBounds PROGRESS_BAR_BOUNDS{40, 126, 393, 13};
constexpr platform::FormBounds PROGRESS_CANCEL_BOUNDS{196, 196, 80, 27};
constexpr platform::FormBounds RESULT_BUTTON_BOUNDS{196, 226, 80, 27};
constexpr int INFO_TITLE_TOP = 16;
constexpr int INFO_SUBTITLE_TOP = 46;
constexpr int PROGRESS_TITLE_TOP = 70;
constexpr int RESULT_TEXT_TOP = 50;
constexpr int SUCCEED_NOTE_TOP = 140;

// The install record, a section of the settings file named after the
// registry key the game's installer writes, and its value naming the folder
// the game is installed in.
constexpr const char* INSTALL_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2";
constexpr const char* INSTALL_DIR_VALUE = "InstallDir";

constexpr int PROGRESS_MAX = 100;
// Checking fills positions up to 50, writing those from there to 100.
constexpr int PROGRESS_HALF = PROGRESS_MAX / 2;
constexpr const char* STOP_SETTING = "installer_stop_after";

// A folder that happens to bear the name of a game file or backup does not count as one.
bool IsFile(const std::string& path) { return platform::PathExists(path) && !platform::IsDirectory(path); }

}  // namespace

TQUPMain::TQUPMain(platform::Form& form, const platform::Config& settings) : form_(form), settings_(settings) {
    const std::string stop = settings_.GetPlatformSetting(STOP_SETTING, "0");
    // Text that is not a number leaves stopAfterStep_ at 0, which turns the stop off.
    std::from_chars(stop.data(), stop.data() + stop.size(), stopAfterStep_);
}

TQUPMain::~TQUPMain() {
    // Covers an owner that never called FormDestroy itself; the flag keeps the backups from being
    // handled twice.
    if (!destroyed_) FormDestroy();
}

void TQUPMain::FormCreate() {
    form_.SetApplicationTitle(quptexts::APPLICATION_TITLE);
    // Shared by both Cancel buttons and the OK buttons of the three failure pages, so
    // acknowledging a failure also puts the backups back.
    const auto cancel = [this] { QUPCancelExecute(); };

    QUPInfoPanel = form_.AddPanel(PANEL_BOUNDS);
    QUPInfoTitle = form_.AddLabel(QUPInfoPanel, 0, INFO_TITLE_TOP, INFO_TITLE_FONT);
    QUPInfoSubTitle = form_.AddLabel(QUPInfoPanel, 0, INFO_SUBTITLE_TOP, INFO_TITLE_FONT);
    QUPTextInfo = form_.AddMemo(QUPInfoPanel, INFO_MEMO_BOUNDS);
    QUPInfoBtnCancel = form_.AddButton(QUPInfoPanel, INFO_CANCEL_BOUNDS, cancel);
    QUPInfoBtnOK = form_.AddButton(QUPInfoPanel, INFO_NEXT_BOUNDS, [this] { QUPAccept1Execute(); });

    QUPProgressPanel = form_.AddPanel(PANEL_BOUNDS);
    QUPProgressTitle = form_.AddLabel(QUPProgressPanel, 0, PROGRESS_TITLE_TOP, RESULT_FONT);
    QUPProgressBar = form_.AddProgressBar(QUPProgressPanel, PROGRESS_BAR_BOUNDS, 0, PROGRESS_MAX);
    QUPProgressCancel = form_.AddButton(QUPProgressPanel, PROGRESS_CANCEL_BOUNDS, cancel);

    QUPSucceedPanel = form_.AddPanel(PANEL_BOUNDS);
    QUPSucceedText = form_.AddLabel(QUPSucceedPanel, 0, RESULT_TEXT_TOP, RESULT_FONT);
    QUPSucceedText2 = form_.AddLabel(QUPSucceedPanel, 0, SUCCEED_NOTE_TOP, FORM_FONT);
    QUPSucceedBtn = form_.AddButton(QUPSucceedPanel, RESULT_BUTTON_BOUNDS, [this] { QUPAcceptEndExecute(); });

    QUPFailFilePanel = form_.AddPanel(PANEL_BOUNDS);
    QPUFailFileText = form_.AddLabel(QUPFailFilePanel, 0, RESULT_TEXT_TOP, RESULT_FONT);
    QUPFailFileBtn = form_.AddButton(QUPFailFilePanel, RESULT_BUTTON_BOUNDS, cancel);

    QUPFailRegistryPanel = form_.AddPanel(PANEL_BOUNDS);
    QUPFailRegistryText = form_.AddLabel(QUPFailRegistryPanel, 0, RESULT_TEXT_TOP, RESULT_FONT);
    QUPFailRegistryBtn = form_.AddButton(QUPFailRegistryPanel, RESULT_BUTTON_BOUNDS, cancel);

    QUPBadPatchDataPanel = form_.AddPanel(PANEL_BOUNDS);
    QUPBadPatchDataLabel2 = form_.AddLabel(QUPBadPatchDataPanel, 0, RESULT_TEXT_TOP, RESULT_FONT);
    QUPBadPatchDataBtn = form_.AddButton(QUPBadPatchDataPanel, RESULT_BUTTON_BOUNDS, cancel);

    // Only the information panel stays visible; the others lie at the same place and are shown one
    // at a time.
    for (const int panel : {QUPProgressPanel, QUPSucceedPanel, QUPFailFilePanel, QUPFailRegistryPanel,
                            QUPBadPatchDataPanel}) {
        form_.SetVisible(panel, false);
    }
    form_.SetDefault(QUPInfoBtnOK);
    // The handler captures this, as the button handlers do, so the form must not call them once
    // this object is gone.
    form_.SetIdleHandler([this] { return ApplicationIdle(); });
}

void TQUPMain::FormShow() {
    const platform::FormBounds info = form_.GetBounds(QUPInfoPanel);
    // With the panel 473 by 265 on a form of 800 by 600, left is 163 and top 167. The panels share
    // one size, so measuring one is enough.
    const int left = (FORM_WIDTH - info.width) / 2;
    const int top = (FORM_HEIGHT - info.height) / 2;
    for (const int panel : {QUPInfoPanel, QUPBadPatchDataPanel, QUPFailFilePanel, QUPFailRegistryPanel,
                            QUPProgressPanel, QUPSucceedPanel}) {
        form_.SetLeft(panel, left);
        form_.SetTop(panel, top);
    }
    SetTexts();
}

void TQUPMain::SetTexts() {
    CentreLabel(QUPInfoTitle, quptexts::INFO_TITLE);
    CentreLabel(QUPInfoSubTitle, quptexts::INFO_SUBTITLE);
    CentreLabel(QUPProgressTitle, quptexts::PROGRESS_TITLE);
    CentreLabel(QPUFailFileText, quptexts::FAIL_FILE);
    CentreLabel(QUPFailRegistryText, quptexts::FAIL_REGISTRY);
    CentreLabel(QUPBadPatchDataLabel2, quptexts::BAD_PATCH_DATA);
    CentreLabel(QUPSucceedText2, quptexts::SUCCEED_NOTE);
    CentreLabel(QUPSucceedText, quptexts::SUCCEED);
    for (const int button : {QUPInfoBtnCancel, QUPProgressCancel}) {
        form_.SetText(button, GetQUPText(quptexts::CANCEL_BUTTON));
    }
    form_.SetText(QUPInfoBtnOK, GetQUPText(quptexts::NEXT_BUTTON));
    for (const int button : {QUPSucceedBtn, QUPFailFileBtn, QUPFailRegistryBtn, QUPBadPatchDataBtn}) {
        form_.SetText(button, GetQUPText(quptexts::OK_BUTTON));
    }
    form_.SetCaption(GetQUPText(quptexts::CAPTION));
    FillInfoText();
}

// Centres a text that fits on one line and wraps a longer one between the margins. The limit is
// 473 - 2 * 20 = 433: a label 200 wide goes to left 136, one of 433 or more gets that width at
// left 20.
void TQUPMain::CentreLabel(int label, int text) {
    // Wrapping goes off first so that the width read below is that of the text on a single line.
    form_.SetWordWrap(label, false);
    form_.SetText(label, GetQUPText(text));
    const int width = form_.GetBounds(label).width;
    if (width < PANEL_WIDTH - 2 * LABEL_MARGIN) {
        form_.SetLeft(label, (PANEL_WIDTH - width) / 2);
        return;
    }
    form_.SetWidth(label, PANEL_WIDTH - 2 * LABEL_MARGIN);
    form_.SetLeft(label, LABEL_MARGIN);
    form_.SetWordWrap(label, true);
}

void TQUPMain::FillInfoText() {
    for (int text = quptexts::INFO_FIRST_LINE; text <= quptexts::INFO_LAST_LINE; ++text) {
        form_.AddLine(QUPTextInfo, GetQUPText(text));
    }
}

void TQUPMain::QUPAccept1Execute() {
    // Ignores a second press, which would otherwise reset the counters in the middle of a run.
    if (state_ != STATE_WAITING) return;
    state_ = STATE_COPYING;
    checkedEntries_ = 0;
    backupsMade_ = false;
    currentEntry_ = 0;
    form_.SetVisible(QUPInfoPanel, false);
    form_.SetVisible(QUPProgressPanel, true);
    // Both reads happen before any game file is touched, so a failure here leaves nothing to
    // restore. ShowResult moves the state away from copying, and the idle handler then has no
    // work.
    if (ReadCatalogue() != RESULT_OK) {
        ShowResult(STATE_BAD_PATCH_DATA, QUPBadPatchDataPanel);
        return;
    }
    if (ReadInstallDir() != RESULT_OK) ShowResult(STATE_FAIL_REGISTRY, QUPFailRegistryPanel);
}

int TQUPMain::ReadCatalogue() {
    const int result = catalogue_.Open(catalogue::FILE_PATH);
    // One fresh record per entry, so an index valid in the catalogue is valid in files_ too.
    files_.assign(catalogue_.GetCount(), sEntryFiles{});
    return result;
}

int TQUPMain::ReadInstallDir() {
    std::string folder;
    // An empty folder counts as no install; the test also has to precede back(), which needs at
    // least one character.
    if (!settings_.GetValue(INSTALL_KEY, INSTALL_DIR_VALUE, folder) || folder.empty()) {
        InstallerLog("TQUPMain::ReadInstallDir : (ERROR) : no %s in %s\n", INSTALL_DIR_VALUE, INSTALL_KEY);
        return RESULT_NO_INSTALL;
    }
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    installDir_ = folder;
    return RESULT_OK;
}

std::string TQUPMain::MakeEntryPath(uint32_t index) const {
    std::string path = installDir_ + catalogue_.GetEntry(index).name;
    // The replacement covers the install folder as well as the name: "C:\Games/" joined with
    // "data\a.bin" becomes "C:/Games/data/a.bin".
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void TQUPMain::LocateFiles() {
    for (uint32_t index = 0; index < catalogue_.GetCount(); ++index) {
        sEntryFiles& files = files_[index];
        files.path = platform::ResolvePath(MakeEntryPath(index));
        files.backup = platform::ResolvePath(files.path + std::string(cPatchCatalogue::BACKUP_SUFFIX));
        // Left by an interrupted run: the game file may be missing beside it.
        if (!IsFile(files.path) && IsFile(files.backup)) {
            // Takes the game file's path from the backup that was found by cutting off the suffix,
            // so a restore renames it to the name it was moved from.
            files.path = files.backup.substr(0, files.backup.size() - cPatchCatalogue::BACKUP_SUFFIX.size());
        }
    }
}

bool TQUPMain::HoldsNewBody(uint32_t index) const {
    const sCatalogueEntry& entry = catalogue_.GetEntry(index);
    // Comparing sizes first avoids reading and summing a file that cannot match. The length is
    // widened to the signed type FileSize is compared in.
    if (platform::FileSize(files_[index].path) != int64_t{entry.length}) return false;
    std::string contents;
    if (!platform::ReadWholeFile(files_[index].path, contents) || contents.size() != entry.length) return false;
    return cCheckSum::Compute(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()) == entry.crc;
}

// Recognises a run stopped partway through DeleteBackups. With three entries, one backup gone, two
// left and three matching game files give true. If every backup is still there the answer is
// false, because the originals are then complete and Cancel can still go back to them.
bool TQUPMain::EarlierRunCompleted() const {
    // Until an installation has completed every entry keeps its backup; its
    // deleting is what leaves some entries without one. So some backups
    // gone, the others left, and every game file holding its new body can
    // only be a completed run stopped while deleting its backups.
    bool someLeft = false;
    bool someGone = false;
    // The conditional picks which of the two flags is set, so one pass tells whether backups are
    // present, absent or mixed. An empty catalogue sets neither and gives false.
    for (const sEntryFiles& files : files_) (IsFile(files.backup) ? someLeft : someGone) = true;
    if (!someLeft || !someGone) return false;
    for (uint32_t index = 0; index < catalogue_.GetCount(); ++index) {
        if (!HoldsNewBody(index)) return false;
    }
    return true;
}

// Leaves backedUp false, so BackupGameFiles goes on to move the already patched files aside as
// this run's backups, and Cancel returns to that patched state.
void TQUPMain::FinishEarlierRun() {
    for (const sEntryFiles& files : files_) {
        if (!IsFile(files.backup)) continue;
        InstallerLog("TQUPMain::BackupGameFiles : the earlier installation had completed; deleting its backup %s\n",
                     files.backup.c_str());
        if (platform::RemoveFile(files.backup)) StepDone();
    }
}

// Gives each entry a backup or stops at the first one that cannot have it. Entries handled before
// the failure keep their backedUp flag, which lets OK on the failure page put them back.
int TQUPMain::BackupGameFiles() {
    LocateFiles();
    if (EarlierRunCompleted()) FinishEarlierRun();
    for (uint32_t index = 0; index < catalogue_.GetCount(); ++index) {
        sEntryFiles& files = files_[index];
        // Read before the rename below; it matters only when no backup exists, since an entry with
        // just a backup can still be installed.
        const bool gameFileExists = IsFile(files.path);
        if (IsFile(files.backup)) {
            // Left by an interrupted run: it holds the original, and the game
            // file beside it (if any) is a partly patched one.
            files.backedUp = true;
            InstallerLog("TQUPMain::BackupGameFiles : keeping the earlier backup %s\n", files.backup.c_str());
            continue;
        }
        if (!gameFileExists) {
            InstallerLog("TQUPMain::BackupGameFiles : (ERROR) : %s and its backup are missing\n", files.path.c_str());
            return RESULT_FILE_MISSING;
        }
        if (!platform::RenameFile(files.path, files.backup)) {
            InstallerLog("TQUPMain::BackupGameFiles : (ERROR) : cannot rename %s to its backup\n",
                         files.path.c_str());
            return RESULT_RENAME_FAILED;
        }
        // Set only after the rename succeeded, so RestoreBackups never acts on an entry whose
        // original was not moved.
        files.backedUp = true;
        StepDone();
        platform::MakeWritable(files.backup);
        StepDone();
    }
    return RESULT_OK;
}

bool TQUPMain::ApplicationIdle() {
    // Returning true tells the form there is no more idle work. The call that shows a result page
    // still returns false, and the next one ends up here.
    if (state_ != STATE_COPYING) return true;
    const uint32_t count = catalogue_.GetCount();
    // One body per call keeps the window responsive. With four entries the bar goes to 12, 25, 37
    // and 50; the 64-bit product cannot overflow, and count is above zero inside this branch.
    if (checkedEntries_ < count) {
        // Every body is checked before the first game file is touched.
        form_.SetPosition(QUPProgressBar, static_cast<int>((uint64_t{checkedEntries_} + 1) * PROGRESS_HALF / count));
        std::vector<uint8_t> body;
        if (catalogue_.ReadEntry(checkedEntries_, body) != RESULT_OK) {
            ShowResult(STATE_BAD_PATCH_DATA, QUPBadPatchDataPanel);
        }
        ++checkedEntries_;
    } else if (!backupsMade_) {
        // A backup that cannot be made stops the installation before anything
        // is written: writing over a file without its backup would lose it.
        backupsMade_ = true;
        if (BackupGameFiles() != RESULT_OK) ShowResult(STATE_FAIL_FILE, QUPFailFilePanel);
    } else if (currentEntry_ < count) {
        // Continues from the half: four entries give 62, 75, 87 and 100.
        form_.SetPosition(QUPProgressBar,
                          PROGRESS_HALF + static_cast<int>((uint64_t{currentEntry_} + 1) * PROGRESS_HALF / count));
        const int result = ExtractEntry(currentEntry_);
        if (result == RESULT_FILE_MISSING || result == RESULT_WRITE_FAILED) {
            ShowResult(STATE_FAIL_FILE, QUPFailFilePanel);
        } else if (result == cPatchCatalogue::RESULT_BAD_DATA) {
            ShowResult(STATE_BAD_PATCH_DATA, QUPBadPatchDataPanel);
        }
        // Also advances after a failure, which does no harm because the state has already left
        // copying.
        ++currentEntry_;
    } else {
        form_.SetPosition(QUPProgressBar, PROGRESS_MAX);
        ShowResult(STATE_SUCCEED, QUPSucceedPanel);
    }
    return false;
}

int TQUPMain::ExtractEntry(uint32_t index) {
    // The body is read and checked before the game file is opened, so a bad
    // body leaves the file as it is.
    std::vector<uint8_t> body;
    const int result = catalogue_.ReadEntry(index, body);
    if (result != RESULT_OK) return result;
    return WriteGameFile(files_[index], body);
}

// Needs the entry's backup in place, since opening with "wb" empties the file and the permissions
// are taken from that backup.
int TQUPMain::WriteGameFile(const sEntryFiles& files, const std::vector<uint8_t>& body) {
    const std::string& path = files.path;
    // A partly written file left by an interrupted run is read-only.
    if (IsFile(path)) platform::MakeWritable(path);
    platform::File file;
    if (!file.Open(path, "wb")) {
        InstallerLog("TQUPMain::ExtractEntry : (ERROR) : cannot open %s for writing\n", path.c_str());
        return RESULT_FILE_MISSING;
    }
    StepDone();
    // The flush is part of the test so that a write error held back by buffering is noticed here
    // and not lost at Close.
    const bool written = file.Write(body.data(), 1, body.size()) == body.size() && file.Flush();
    file.Close();
    if (!written) {
        InstallerLog("TQUPMain::ExtractEntry : (ERROR) : writing %s failed\n", path.c_str());
        return RESULT_WRITE_FAILED;
    }
    StepDone();
    // The new file takes the original's permissions, so a program stays
    // runnable, and is then made read-only.
    platform::CopyPermissions(files.backup, path);
    // Has to follow the copying of permissions, which would otherwise replace the read-only
    // setting.
    platform::MakeReadOnly(path);
    StepDone();
    return RESULT_OK;
}

void TQUPMain::ShowResult(eState state, int panel) {
    // Leaving STATE_COPYING is what stops the installation; the panel change only shows it.
    state_ = state;
    form_.SetVisible(QUPProgressPanel, false);
    form_.SetVisible(panel, true);
    if (state == STATE_SUCCEED) {
        form_.SetDefault(QUPSucceedBtn);
        form_.SetFocus(QUPSucceedBtn);
    }
}

void TQUPMain::QUPCancelExecute() {
    // Restores before ending the form. On the information page files_ is still empty, so nothing
    // happens to the game folder.
    RestoreBackups();
    form_.Terminate();
}

// The backups are not deleted here but in FormDestroy, once the form has stopped running.
void TQUPMain::QUPAcceptEndExecute() { form_.Terminate(); }

void TQUPMain::RestoreBackups() {
    for (sEntryFiles& files : files_) {
        if (!files.backedUp) continue;
        // Cleared before the attempt, so a second call does not handle the entry again.
        files.backedUp = false;
        if (!IsFile(files.backup)) continue;
        // The rename replaces the game file in one step, so the original is
        // never missing from both names.
        if (platform::RenameFile(files.backup, files.path)) {
            StepDone();
        } else {
            InstallerLog("TQUPMain::RestoreBackups : (ERROR) : cannot put %s back\n", files.backup.c_str());
        }
        platform::MakeReadOnly(files.path);
        StepDone();
    }
}

void TQUPMain::DeleteBackups() {
    for (sEntryFiles& files : files_) {
        if (!files.backedUp) continue;
        files.backedUp = false;
        if (IsFile(files.backup) && platform::RemoveFile(files.backup)) StepDone();
    }
}

void TQUPMain::FormDestroy() {
    destroyed_ = true;
    // Any other state leaves remaining backups on disk, where a later run finds them in
    // LocateFiles.
    if (state_ == STATE_SUCCEED) DeleteBackups();
    CloseCatalogue();
}

void TQUPMain::CloseCatalogue() { catalogue_.Close(); }

// Called after the change it counts, so the process ends with that change made. A fresh install of
// two entries takes steps 1 to 4 for the backups, 5 to 10 for the writing and 11 and 12 for
// deleting backups; a setting of 11 therefore leaves one backup behind, the case
// EarlierRunCompleted detects.
void TQUPMain::StepDone() {
    ++stepsDone_;
    if (stopAfterStep_ > 0 && stepsDone_ >= stopAfterStep_) {
        platform::ExitWithMessage("QUP_Installer: stopped after step " + std::to_string(stepsDone_) + "\n",
                                  STOPPED_EXIT_STATUS);
    }
}

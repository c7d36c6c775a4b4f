#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/cPatchCatalogue.h"

namespace platform {
class Config;
class Form;
}  // namespace platform

// The patch installer's main form and everything it does. It shows an
// information page; on Next it reads the catalogue's table and finds the
// install folder in the settings. Then, one step per idle call, it checks
// every body against its CRC-32 before touching the game, moves every game
// file the patch replaces aside to a backup (its name with ".qup" appended)
// and writes the new bodies over the game files, checking each again. Any
// failure, or Cancel, puts the backups back; success leaves the new files
// read-only and deletes the backups when the form goes away. The progress
// bar covers the checking in its first half and the writing in its second.
//
// A backup found from an interrupted earlier run holds the real original,
// so it is kept as the entry's backup and never replaced; only when the game
// files show that the earlier run had completed the installation and was
// stopped while deleting its backups are the backups it left deleted first,
// so that Cancel always goes back to one whole state. New files take the
// permissions of the files they replace before being made read-only. Every change to
// the game folder is counted as a step; the setting "installer_stop_after"
// ([platform] section or ZARN2_INSTALLER_STOP_AFTER) ends the process at once
// after that many steps, as a kill would, for the crash-safety test.
class TQUPMain {
public:
    // What the form shows.
    enum eState {
        STATE_WAITING = 0,         // information page
        STATE_COPYING = 1,         // progress page
        STATE_BAD_PATCH_DATA = 2,  // the catalogue is unusable
        STATE_FAIL_FILE = 3,       // a game file is missing or cannot be replaced
        STATE_FAIL_REGISTRY = 4,   // no install found
        STATE_SUCCEED = 5,         // installation completed
    };

    // Results of the steps.
    static constexpr int RESULT_OK = 0;
    static constexpr int RESULT_FILE_MISSING = 1;  // a game file and its backup are missing, or it cannot be written
    static constexpr int RESULT_RENAME_FAILED = 2;
    static constexpr int RESULT_WRITE_FAILED = 4;
    static constexpr int RESULT_NO_INSTALL = 6;

    // The exit status of a process stopped by "installer_stop_after".
    static constexpr int STOPPED_EXIT_STATUS = 99;

    TQUPMain(platform::Form& form, const platform::Config& settings);
    // Runs FormDestroy when it has not run yet.
    ~TQUPMain();
    TQUPMain(const TQUPMain&) = delete;
    TQUPMain& operator=(const TQUPMain&) = delete;

    // Builds the window's components and installs the idle handler.
    void FormCreate();
    // Centres the panels on the background and fills in the texts.
    void FormShow();
    // After a completed installation deletes the backups; closes the
    // catalogue.
    void FormDestroy();

    // Next: reads the catalogue's table and the install folder; the idle
    // handler does the rest.
    void QUPAccept1Execute();
    // Cancel, and OK on a failure page: puts the backups back and ends.
    void QUPCancelExecute();
    // OK on the success page: ends.
    void QUPAcceptEndExecute();
    // One step in state 1 (checking one body, making the backups, writing
    // one entry, or the success page after the last); true ("done") in
    // every other state.
    bool ApplicationIdle();

    eState GetState() const { return state_; }
    // The install folder, ending in a slash; empty until read.
    const std::string& GetInstallDir() const { return installDir_; }

    // Components, named as on the form; -1 before FormCreate.
    int QUPInfoPanel = -1;
    int QUPInfoTitle = -1;
    int QUPInfoSubTitle = -1;
    int QUPTextInfo = -1;
    int QUPInfoBtnCancel = -1;
    int QUPInfoBtnOK = -1;
    int QUPProgressPanel = -1;
    int QUPProgressTitle = -1;
    int QUPProgressBar = -1;
    int QUPProgressCancel = -1;
    int QUPSucceedPanel = -1;
    int QUPSucceedText = -1;
    int QUPSucceedText2 = -1;
    int QUPSucceedBtn = -1;
    int QUPFailFilePanel = -1;
    int QPUFailFileText = -1;
    int QUPFailFileBtn = -1;
    int QUPFailRegistryPanel = -1;
    int QUPFailRegistryText = -1;
    int QUPFailRegistryBtn = -1;
    int QUPBadPatchDataPanel = -1;
    int QUPBadPatchDataLabel2 = -1;
    int QUPBadPatchDataBtn = -1;

private:
    // Where an entry's game file and backup lie, and whether this run holds
    // a backup for it (made now or kept from an earlier run).
    struct sEntryFiles {
        std::string path;
        std::string backup;
        bool backedUp = false;
    };

    void SetTexts();
    void CentreLabel(int label, int text);
    void FillInfoText();

    int ReadCatalogue();
    int ReadInstallDir();
    // Where each entry's game file and backup lie.
    void LocateFiles();
    // True when the game files show an earlier run that completed the
    // installation and was stopped while deleting its backups.
    bool EarlierRunCompleted() const;
    // True when the entry's game file holds exactly its new body.
    bool HoldsNewBody(uint32_t index) const;
    // Deletes the backups such a run left, as it would have.
    void FinishEarlierRun();
    int BackupGameFiles();
    int ExtractEntry(uint32_t index);
    int WriteGameFile(const sEntryFiles& files, const std::vector<uint8_t>& body);
    void RestoreBackups();
    void DeleteBackups();
    void CloseCatalogue();
    // The install folder joined with the entry's name, slashes turned round.
    std::string MakeEntryPath(uint32_t index) const;
    // Shows a result page in place of the progress page.
    void ShowResult(eState state, int panel);
    // Counts one change to the game folder (see the class comment).
    void StepDone();

    platform::Form& form_;
    const platform::Config& settings_;
    cPatchCatalogue catalogue_;
    std::vector<sEntryFiles> files_;
    std::string installDir_;
    eState state_ = STATE_WAITING;
    uint32_t checkedEntries_ = 0;
    bool backupsMade_ = false;
    uint32_t currentEntry_ = 0;
    int64_t stopAfterStep_ = 0;
    int64_t stepsDone_ = 0;
    bool destroyed_ = false;
};

// The patch installer. Without arguments it opens its window. With
// "--console" it runs the same installation without a display: it presses
// Next, lets the copying run, prints the texts of the page it ends on and
// presses that page's button, so a failure restores the backups. The exit
// status is 0 after a completed installation, the number of the failure page
// (2 bad patch data, 3 game files, 4 no install found), or 1 after Cancel or
// wrong arguments.
#include <memory>
#include <string>
#include <string_view>

#include "installer/TQUPMain.h"
#include "platform/config/Config.h"
#include "platform/debug/DebugOutput.h"
#include "platform/form/Form.h"
#include "platform/form/HeadlessForm.h"

namespace {

constexpr int CANCELLED_EXIT_STATUS = 1;
constexpr int USAGE_EXIT_STATUS = 1;

int ExitStatus(TQUPMain::eState state) {
    switch (state) {
        case TQUPMain::STATE_SUCCEED:
            return 0;
        case TQUPMain::STATE_WAITING:
        case TQUPMain::STATE_COPYING:
            return CANCELLED_EXIT_STATUS;
        default:
            return static_cast<int>(state);
    }
}

int RunConsole(const platform::Config& settings) {
    platform::HeadlessForm form;
    TQUPMain main(form, settings);
    main.FormCreate();
    main.FormShow();
    form.Click(main.QUPInfoBtnOK);
    form.Run();
    int panel = main.QUPSucceedPanel;
    int button = main.QUPSucceedBtn;
    switch (main.GetState()) {
        case TQUPMain::STATE_BAD_PATCH_DATA:
            panel = main.QUPBadPatchDataPanel;
            button = main.QUPBadPatchDataBtn;
            break;
        case TQUPMain::STATE_FAIL_FILE:
            panel = main.QUPFailFilePanel;
            button = main.QUPFailFileBtn;
            break;
        case TQUPMain::STATE_FAIL_REGISTRY:
            panel = main.QUPFailRegistryPanel;
            button = main.QUPFailRegistryBtn;
            break;
        default:
            break;
    }
    for (const std::string& text : form.GetPanelTexts(panel)) platform::WriteStandardOutput(text + "\n");
    form.Click(button);
    main.FormDestroy();
    return ExitStatus(main.GetState());
}

int RunWindow(const platform::Config& settings) {
    std::unique_ptr<platform::Form> form = platform::CreateWindowForm();
    if (!form) {
        platform::ExitWithMessage("QUP_Installer: no display found; \"QUP_Installer --console\" installs without a "
                                  "window\n",
                                  USAGE_EXIT_STATUS);
    }
    TQUPMain main(*form, settings);
    main.FormCreate();
    main.FormShow();
    form->Run();
    main.FormDestroy();
    return ExitStatus(main.GetState());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc > 2 || (!mode.empty() && mode != "--console")) {
        platform::ExitWithMessage("usage: QUP_Installer [--console]\n", USAGE_EXIT_STATUS);
    }
    const platform::Config& settings = platform::GetConfig();
    return mode == "--console" ? RunConsole(settings) : RunWindow(settings);
}

#pragma once

#include "installer/TQUPMain.h"
#include "platform/config/Config.h"
#include "platform/form/HeadlessForm.h"

namespace testsupport {

// The installer on a headless form of its own, created, shown and, unless
// told otherwise, with Next pressed.
struct StartedInstaller {
    explicit StartedInstaller(const platform::Config& settings, bool pressNext = true) : main(form, settings) {
        main.FormCreate();
        main.FormShow();
        if (pressNext) form.Click(main.QUPInfoBtnOK);
    }

    platform::HeadlessForm form;
    TQUPMain main;
};

}  // namespace testsupport

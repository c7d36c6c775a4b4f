/*
 * Keeps the installer's texts in one table whose positions are the numbers declared in quptexts,
 * and hands them out by number. Adding, dropping or moving an entry shifts the texts after it, so
 * the constants and COUNT must change with the table. Adjacent literals without a comma between
 * them form one entry, as in texts 5 and 16.
 */
#include "installer/QUPTexts.h"

namespace {

// The product is "Zarnholt II" with the subtitle "Tales of the Hollow Vale";
// texts 7 and 8 split the subtitle after its first word.
constexpr const char* TEXTS[quptexts::COUNT] = {
    "Zarnholt II: Tales of the Hollow Vale",
    "Patch 1.4",
    "The Zarnholt 1.4 Patch fixes many game play bugs reported from our Tech Support ",
    "The 1.4 Patch is compatible ",
    "with Zarnholt 1.0, 1.1, 1.2, and 1.3.  However, the 1.4 patch does not include ",
    "the 1.1 installer/uninstaller patch. We recommend you use the 1.1 installer/uninstaller patch to uninstall "
    "1.1, 1.2 and 1.3 versions of Zarnholt.",
    "",
    "To ensure proper installation of the patch, make sure Zarnholt II: Tales",
    "of the Hollow Vale is not running.",
    "",
    "Click Next to Proceed.",
    "Files Loading",
    "Install Error -- Patch Data is corrupted.  Please redownload Patch 1.4",
    "Install Error -- Unable to find previous install of Zarnholt II. Install Failed",
    "Install Error -- Unable to find Zarnholt II files. Install failed.",
    "Installation of Zarnholt II: Tales of the Hollow Vale Patch v1.4 is completed.",
    "NOTE: The Zarnholt 1.4 Patch does not include the uninstaller in the Zarnholt 1.1 patch.  We recommend you use "
    "the Zarnholt 1.1 patch to uninstall Zarnholt.",
    "OK",
    "Next",
    "Cancel",
    "Zarnholt II Patch 1.4",
};

}  // namespace

// The range check comes before the table access: 17 gives "OK", while -1 and 21 give an empty
// string, never null.
const char* GetQUPText(int number) { return number >= 0 && number < quptexts::COUNT ? TEXTS[number] : ""; }

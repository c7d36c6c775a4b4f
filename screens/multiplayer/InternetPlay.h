#pragma once

#include <string>

// Internet play goes through an outside matchmaking program. Its install
// folder and the page from which it is installed come from the settings
// file, as the other registry values do:
//   [HKEY_CURRENT_USER\Software\MatchHall\MatchHall]  InstDir=<folder>
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Quellbrook Studios\Zarnholt 2]
//                                                     MHInstallURL=<address>
// With the folder set, the hand-over starts the program "matchhall" in it
// with the arguments "+svc zrn2"; otherwise it opens the install page in the
// desktop's browser, when the page is a web address. The game ends only
// once the program or the page was opened.
struct sInternetPlay {
    // The matchmaking program's folder was found.
    bool installed = false;
    std::string folder;
    // The install page, empty unless it is a web address.
    std::string installPage;

    // Whether the hand-over has anything to open.
    bool IsAvailable() const { return installed || !installPage.empty(); }
};

// What the settings said when they were last read (at start-up).
const sInternetPlay& GetInternetPlay();
// Reads the settings anew.
void ReadInternetPlay();

// Starts the matchmaking program or opens its install page: true when it
// was opened (the game then ends), false when nothing could be opened.
bool HandOverToInternetPlay(const sInternetPlay& settings);

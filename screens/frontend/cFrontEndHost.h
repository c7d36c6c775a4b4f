#pragma once

#include <cstdint>

class CWorld;

// What the front-end screens ask of the game object that owns them: its
// game clock, the frame clock of the menus, the end of the program, the
// movie-status words and the saving of the running game. The game object implements it and installs it while
// it is initialised, so the screens never name it. While none is installed
// every call does nothing (answers 0 or false) and says so once in the
// debug log.
class cFrontEndHost {
public:
    virtual ~cFrontEndHost() = default;
    // Stops the game clock (nothing when it is stopped already).
    virtual void Pause() = 0;
    // Restarts the game clock and returns to play unless a window still
    // needs the pause.
    virtual void Resume() = 0;
    // The time spent opening a screen over play is not counted as a frame:
    // the next frame restarts the frame clock.
    virtual void RestartFrameClock() = 0;
    // Ends the program after this frame.
    virtual void RequestQuit() = 0;
    // The movie-status word of a movie-table record (0-14): non-zero when
    // the movie may be listed; 0 outside the table.
    virtual int32_t GetMovieStatus(int32_t index) const = 0;
    // Saves the running game under the save name, replacing an older save
    // of that name only once the new one is complete; true when it is. A
    // failed save leaves no file behind and the saves before it as they
    // were.
    virtual bool SaveGame(const char* name) = 0;
    // Loads the save of the number from the folder of the running mode into
    // the running world (the lobby hosting a saved network game). True when
    // it is loaded; otherwise the reason is in the debug log, the failure is
    // shown, and the game goes back to the main menu in the next frame with
    // nothing of the save kept (the default does nothing and answers false).
    virtual bool LoadSavedGame(uint32_t number);
    // Makes the six ready-made characters of a new game in the world's
    // registry, as the party's placement at a level's start makes them;
    // false when they could not be made. A host that has none makes none.
    virtual bool PlaceReadyMadeCharacters(CWorld& world);
    // The notice that a network game stands paused is shown.
    virtual bool IsPauseNoticeShown() const { return false; }
};

// The installed host, or one that does nothing while none is.
cFrontEndHost& GetFrontEndHost();
// Installs a host (not owned); null removes it.
void SetFrontEndHost(cFrontEndHost* host);

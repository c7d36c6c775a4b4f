#pragma once

#include <cstdint>

// What the conversation engine needs of the application while a
// conversation or the quest log holds the game: the frames that keep the
// world, the interface and the sounds alive in place of the game object's
// own update, the movies and the party's new members.
// The application implements it and installs it at start-up; while none is
// installed, no conversation plays and the debug log says so once.
class cConversationHost {
public:
    virtual ~cConversationHost() = default;

    // One frame of the game without the game object's own update, frameMs
    // after the previous one: the window's input, the world advanced (its
    // things, the party group, the markers, the sounds, the camera), the
    // frame drawn, a movie started by a directive played to its end (then
    // the sounds resume) or else the interface and the open windows updated
    // and drawn with the cursor, the frame presented and the system's tick.
    // False once the player has asked the program to end: every wait of a
    // conversation then ends as if the player had left it.
    virtual bool PumpFrame(uint32_t frameMs) = 0;
    // The quest log's frame: the input, the markers, the sounds, the
    // interface over its background and the cursor, presented; the world is
    // neither advanced nor drawn. False as for PumpFrame.
    virtual bool PumpInterfaceFrame(uint32_t frameMs) = 0;
    // After a conversation: the game object takes up play again.
    virtual void Resume() = 0;

    // Opens and starts the movie file; the sounds pause until the frames
    // have played it. False when it cannot be opened.
    virtual bool StartMovie(const char* file) = 0;
    virtual bool IsMoviePending() const = 0;

    // A character joins the party by its name.
    virtual void AddCharacter(const char* name) = 0;
    // Marks a movie of the game's movie table as seen by its file name; the
    // index in the table, -1 when the table has no such movie.
    virtual int32_t MarkMovieSeen(const char* file) = 0;

    // The quest log hides and shows the play screen's windows (the talk
    // window, the party panel and the game bar) around its page.
    virtual void ShowPlayWindows(bool show) = 0;
};

// The installed host, null while none is.
cConversationHost* GetConversationHost();
// Installs a host (not owned); null removes it.
void SetConversationHost(cConversationHost* host);

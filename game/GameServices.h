#pragma once

#include <functional>

// The services that the top of the game lends the levels below it, installed
// by the game object's initialisation and removed by its exit: the window
// service that the screens answer, the conversation engine's starter and
// host, its directives, the game master's turn time for the cursor's bar.
void InstallGameServices();
// Removes what InstallGameServices installed; a service that someone else
// installed since stays.
void RemoveGameServices();

// What brings the window's input in during the frames that a modal loop (a
// conversation, the quest log) runs inside one frame of the shell: the
// shell's frame loop installs one that plays its input script and hands the
// window's waiting messages on; tests install their own. Without one
// nobody can answer a modal loop: its frames report that the player left
// (false), so that it ends at once.
using ModalInputPump = std::function<void()>;
void SetModalInputPump(ModalInputPump pump);
bool PumpModalInput();

#pragma once

// The services that the top of the game lends the levels below it, installed
// by the game object's initialisation and removed by its exit: the window
// service that the screens answer, the conversation engine's starter, the
// game master's turn time for the cursor's bar.
void InstallGameServices();
// Removes what InstallGameServices installed; a service that someone else
// installed since stays.
void RemoveGameServices();

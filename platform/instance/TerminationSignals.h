#pragma once

namespace platform {

// Ctrl+C (SIGINT) and SIGTERM ask the program to end instead of ending it:
// the handler only notes the request, and the frame loop, which asks once a
// frame, ends through the game's own exit (the game saved nothing it would
// lose, the lock file and the log are closed). A second signal of the same
// kind while the first is not yet taken up ends the program at once, as the
// signal would have.
void InstallTerminationSignals();
// Puts the signals' default handling back.
void RemoveTerminationSignals();
// Whether a signal asked the program to end since the handlers were
// installed; the signal's number, 0 for none.
int TerminationRequest();

}  // namespace platform

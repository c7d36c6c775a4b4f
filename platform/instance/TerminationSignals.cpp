/*
 * Turns the first SIGINT or SIGTERM into a number that the program polls; the handler does little
 * more than store it, as a signal handler must.
 */
#include "platform/instance/TerminationSignals.h"

#include <signal.h>

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void NoteTermination(int signal) {
    if (requested == signal) {
        // The program did not end after the first: the signal ends it.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    requested = signal;
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallTerminationSignals() {
    // Cleared before the handlers go in, so a signal that arrives right after is kept.
    requested = 0;
    Handle(SIGINT, NoteTermination);
    Handle(SIGTERM, NoteTermination);
}

void RemoveTerminationSignals() {
    Handle(SIGINT, SIG_DFL);
    Handle(SIGTERM, SIG_DFL);
    requested = 0;
}

int TerminationRequest() { return requested; }

}  // namespace platform

#pragma once

// The services that the higher levels install at start-up (the windows, the
// conversation engine, what the simulation lends the interface and the
// sounds) may be missing: in tests and headless tools nothing installs them.
// A call that reaches a missing service does nothing and says so once, in
// one log line naming the service and the call.

// Logs "<service>::<call> : (WARNING) : nothing is installed; the call does
// nothing." the first time the pair is reported since the service was last
// installed or removed.
void ReportMissingService(const char* service, const char* call);
// Forgets what was reported of the service, so that a later gap is reported
// again; installing or removing the service calls it.
void ForgetMissingService(const char* service);

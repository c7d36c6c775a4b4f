#pragma once

struct sGameMessage;

// Sees every message posted to the game message queue, as it is queued, with
// its network flag: a record of the traffic for debugging and for comparing
// whole play situations. Installed with cMessageManager::SetObserver.
class cMessageObserver {
public:
    virtual ~cMessageObserver() = default;

    // Called inside PostMessage with the message just queued (owner word as
    // the queue stamped it); it must not post.
    virtual void OnMessagePosted(const sGameMessage& message, bool network) = 0;
};

#pragma once

#include <cstdint>

struct sGameMessage;

// What the message queue needs of a multiplayer session. The session's
// network object installs itself with cMessageManager::SetForwarder while it
// exists; without one, messages posted with the network flag stay local.
class cMessageForwarder {
public:
    virtual ~cMessageForwarder() = default;

    // True on the machine that hosts the session, false on a joiner.
    virtual bool IsServer() const = 0;
    // The network player id of this machine (used on a joiner).
    virtual int32_t GetLocalPlayerId() const = 0;
    // Called inside PostMessage with the message just queued. The session
    // decides by code whether the other machines get it; it reads the record
    // during the call and keeps nothing of it.
    virtual void ForwardMessage(const sGameMessage& message) = 0;
};

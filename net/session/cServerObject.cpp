#include "net/session/cServerObject.h"

cServerObject::cServerObject(int32_t port, bool flag) : port_(port) {
    static_cast<void>(flag);
    SetSessionState(SESSION_STATE_FAILED);
}

cServerObject::~cServerObject() = default;

void cServerObject::Tick() {}

void cServerObject::Shutdown() {}

void cServerObject::ForwardMessage(const sGameMessage& message) { static_cast<void>(message); }

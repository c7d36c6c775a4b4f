#include "net/session/cClientObject.h"

cClientObject::cClientObject() { SetSessionState(SESSION_STATE_READY_TO_CONNECT); }

cClientObject::~cClientObject() = default;

bool cClientObject::Connect(const char* host, int32_t port, bool flag) {
    static_cast<void>(host);
    static_cast<void>(port);
    static_cast<void>(flag);
    return false;
}

void cClientObject::Tick() {}

void cClientObject::Shutdown() {}

void cClientObject::ForwardMessage(const sGameMessage& message) { static_cast<void>(message); }

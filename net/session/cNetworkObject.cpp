#include "net/session/cNetworkObject.h"

#include "core/sGameMessage.h"

namespace {

std::string Bounded(std::string_view text) {
    return std::string(text.substr(0, cNetworkObject::MAX_NAME_LENGTH));
}

}  // namespace

cNetworkObject::cNetworkObject() = default;

cNetworkObject::~cNetworkObject() = default;

void cNetworkObject::SetPlayerName(std::string_view name) { playerName_ = Bounded(name); }

void cNetworkObject::SetSessionName(std::string_view name) { sessionName_ = Bounded(name); }

void cNetworkObject::SetSessionPassword(std::string_view password) { sessionPassword_ = Bounded(password); }

bool cNetworkObject::IsFromServer(const sGameMessage& message) { return message.owner == HOST_MESSAGE_OWNER; }

#include "screens/multiplayer/CNetSelectItem2Interface.h"

#include <algorithm>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "net/session/cNetworkObject.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/SessionWork.h"

namespace {

constexpr int32_t TEXT_TITLE = 500;
constexpr int32_t TEXT_ACCEPT = 501;

}  // namespace

CNetSelectItem2Interface::CNetSelectItem2Interface() = default;

CNetSelectItem2Interface::~CNetSelectItem2Interface() { Deactivate(); }

void CNetSelectItem2Interface::Activate() {
    if (active_ != 0) return;
    cInputManager& input = GetInputManager();
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    active_ = 1;
    window_ = AddNetSelectWindow(TEXT_TITLE, TEXT_ACCEPT, OWN_TYPE, OWN_ID);
    builtRowCount_ = -1;
    BuildNames();
    AddNetSelectList(window_, names_, OWN_TYPE, OWN_ID);
}

std::vector<std::string> CNetSelectItem2Interface::CollectNames() {
    std::vector<std::string> names;
    const cNetworkObject* session = CurrentSession();
    if (session == nullptr) return names;
    names.push_back(session->GetPlayerName());
    for (int32_t index = 0; index < session->GetPlayerCount(); ++index) {
        if (const sNetPlayer* player = session->GetPlayer(index)) names.emplace_back(player->name);
    }
    return names;
}

void CNetSelectItem2Interface::BuildNames() {
    std::vector<std::string> names = CollectNames();
    const auto count = static_cast<int32_t>(names.size());
    if (count == builtRowCount_) return;
    builtRowCount_ = count;
    names_ = std::move(names);
}

void CNetSelectItem2Interface::FollowSession() {
    std::vector<std::string> names = CollectNames();
    if (names == names_) return;
    const int32_t row = SelectedNetRow(window_, names_.size());
    int32_t kept = -1;
    if (row >= 0) {
        const auto found = std::find(names.begin(), names.end(), names_[static_cast<size_t>(row)]);
        if (found != names.end()) kept = static_cast<int32_t>(found - names.begin());
    }
    names_ = std::move(names);
    builtRowCount_ = static_cast<int32_t>(names_.size());
    SetNetSelectRows(window_, names_, kept);
}

void CNetSelectItem2Interface::Update() {
    if (active_ == 0) return;
    FollowSession();
    HandleMessages();
    if (active_ == 0) return;
    SetButtonDisabled(window_.acceptId, SelectedNetRow(window_, names_.size()) < 0);
}

void CNetSelectItem2Interface::HandleMessages() {
    sGameMessage message;
    while (TakeWindowMessage(message, OWN_TYPE, OWN_ID) != 0) {
        if (message.code != GAMEMESSAGE_ACCEPT || message.senderType != ADDRESS_INTERFACE) continue;
        if (message.senderId == window_.acceptId && window_.acceptId != -1) {
            Answer(SelectedNetRow(window_, names_.size()));
        } else if (message.senderId == window_.cancelId && window_.cancelId != -1) {
            Answer(-1);
        }
    }
}

void CNetSelectItem2Interface::Answer(int32_t answer) {
    answer_ = answer;
    PostScreenMessage(OWN_TYPE, OWN_ID, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID,
                      GAMEMESSAGE_CLOSE);
}

void CNetSelectItem2Interface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    GetInputManager().SetInputMode(savedInputMode_);
    RemoveNetSelectWindow(window_);
    names_.clear();
    builtRowCount_ = -1;
}

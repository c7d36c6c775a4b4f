/*
 * Keeps the rows of an open pop-up in step with the session's players and answers with the number
 * of the chosen row. Activate builds the rows once; each Update then compares a freshly collected
 * list with names_ before it reads the button messages, so an accepted row counts in the current
 * list. names_ and the rows on screen have to change together, because SelectedRow is given the
 * size of names_.
 */
#include "screens/multiplayer/CNetSelectItem2Interface.h"

#include <algorithm>

#include "core/sGameMessage.h"
#include "net/session/cNetworkObject.h"
#include "screens/multiplayer/SessionWork.h"

namespace {

constexpr int32_t TEXT_TITLE = 500;
constexpr int32_t TEXT_ACCEPT = 501;

}  // namespace

CNetSelectItem2Interface::CNetSelectItem2Interface() : cNetSelectPopup(OWN_TYPE, OWN_ID) {}

CNetSelectItem2Interface::~CNetSelectItem2Interface() { Deactivate(); }

void CNetSelectItem2Interface::Activate() {
    if (IsActive()) return;
    // No list has -1 rows, so this makes BuildNames take the new list even when it is empty.
    builtRowCount_ = -1;
    BuildNames();
    Open(TEXT_TITLE, TEXT_ACCEPT, names_);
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

// Carries the choice over by name, as its row number may shift: with rows A, B, C and C chosen at
// row 2, B leaving gives A, C and kept becomes 1. If the chosen player left, kept stays -1.
void CNetSelectItem2Interface::FollowSession() {
    std::vector<std::string> names = CollectNames();
    if (names == names_) return;
    const int32_t row = SelectedRow(names_.size());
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
    if (!IsActive()) return;
    FollowSession();
    HandleMessages();
    if (!IsActive()) return;
    EnableAcceptForChoice(names_.size());
}

void CNetSelectItem2Interface::HandleMessages() {
    sGameMessage message;
    while (TakeMessage(message)) {
        const eNetSelectButton button = PressedButton(message);
        if (button == eNetSelectButton::ACCEPT) {
            Answer(SelectedRow(names_.size()));
        } else if (button == eNetSelectButton::CANCEL) {
            Answer(-1);
        }
    }
}

void CNetSelectItem2Interface::Deactivate() {
    if (!Close()) return;
    names_.clear();
    builtRowCount_ = -1;
}

/*
 * Connects the services that lower layers look up through global setters to the game object. The
 * host and the session windows hold no game pointer; they find the game through the game state on
 * each call and do nothing, or answer false or -1, when there is none. InstallGameServices
 * registers the objects below by address, and RemoveGameServices compares those addresses before
 * it clears a service. The modal input pump is set separately and is not cleared with the
 * services.
 */
#include "game/GameServices.h"

#include <memory>

#include "conversation/GameDirectives.h"
#include "conversation/cConversationHost.h"
#include "conversation/cEngineConversationStarter.h"
#include "core/MissingService.h"
#include "core/cWindowService.h"
#include "core/sGameState.h"
#include "dialogue/cConversationStarter.h"
#include "game/CGame.h"
#include "gamemaster/CCombatSession.h"
#include "net/session/cSessionWindows.h"
#include "screens/cScreenWindowService.h"
#include "screens/ingame/cMessageNotice.h"
#include "ui/CCursorInterface.h"

namespace {

// The conversation engine's host: the game object of the game state.
class cGameConversationHost final : public cConversationHost {
public:
    bool PumpFrame(uint32_t frameMs) override {
        CGame* game = Game();
        // Without a game the answer is false, the same answer that ends a modal loop.
        return game != nullptr && game->ConversationFrame(frameMs);
    }
    bool PumpInterfaceFrame(uint32_t frameMs) override {
        CGame* game = Game();
        return game != nullptr && game->QuestLogFrame(frameMs);
    }
    void Resume() override {
        if (CGame* game = Game()) game->Resume();
    }
    bool StartMovie(const char* file) override {
        CGame* game = Game();
        return game != nullptr && game->StartConversationMovie(file);
    }
    bool IsMoviePending() const override {
        const CGame* game = Game();
        return game != nullptr && game->IsConversationMoviePending();
    }
    void AddCharacter(const char* name) override {
        if (CGame* game = Game()) game->AddCharacter(name);
    }
    int32_t MarkMovieSeen(const char* file) override {
        CGame* game = Game();
        return game != nullptr ? game->MarkMovieSeen(file) : -1;
    }
    void ShowPlayWindows(bool show) override {
        if (CGame* game = Game()) game->ShowPlayWindows(show);
    }

private:
    // Looked up afresh each time because the game object can come and go while the host stays
    // installed; both the state and its game may be null.
    static CGame* Game() {
        const sGameState* state = GetGameState();
        return state != nullptr ? state->game : nullptr;
    }
};

// What the session asks of the windows: the play screen's message box for
// its notices, and the game object's closing of the windows over play.
class cGameSessionWindows final : public cSessionWindows {
public:
    // The caller owns the notice, and each call makes a new one.
    std::unique_ptr<cSessionNotice> MakeNotice() override { return std::make_unique<cMessageNotice>(); }
    void CloseInterfaces() override {
        const sGameState* state = GetGameState();
        if (state != nullptr && state->game != nullptr) state->game->CloseInterfaces();
    }
};

// Kept for the whole run of the program, since the setters are given their addresses.
cScreenWindowService windows;
cGameSessionWindows sessionWindows;
cEngineConversationStarter conversations;
cGameConversationHost conversationHost;
// Empty until SetModalInputPump is called; PumpModalInput tests for that.
ModalInputPump modalInput;

}  // namespace

void InstallGameServices() {
    SetWindowService(&windows);
    SetSessionWindows(&sessionWindows);
    SetConversationStarter(&conversations);
    SetConversationHost(&conversationHost);
    InstallGameDirectives();
    SetTurnTimeSource(GetSelectedTurnTimeUsed);
}

void RemoveGameServices() {
    if (&GetWindowService() == &windows) SetWindowService(nullptr);
    if (GetSessionWindows() == &sessionWindows) SetSessionWindows(nullptr);
    if (&GetConversationStarter() == &conversations) SetConversationStarter(nullptr);
    if (GetConversationHost() == &conversationHost) SetConversationHost(nullptr);
    if (GetTurnTimeSource() == GetSelectedTurnTimeUsed) SetTurnTimeSource(nullptr);
}

void SetModalInputPump(ModalInputPump pump) {
    // An empty function is accepted and takes the pump away again. The service name below must
    // match the one PumpModalInput reports.
    modalInput = std::move(pump);
    ForgetMissingService("ModalInputPump");
}

bool PumpModalInput() {
    // Calling an empty std::function would throw, so its absence is reported and answered with
    // false. True means just that the pump ran, not that any input came in.
    if (!modalInput) {
        ReportMissingService("ModalInputPump", "PumpModalInput");
        return false;
    }
    modalInput();
    return true;
}

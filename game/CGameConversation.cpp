// The game object's part of conversations and the quest log: the frames
// they run while they hold the game, their movies and the party's new
// members, offered to the conversation engine through its host.
#include <strings.h>

#include <algorithm>

#include "audio/cSoundSystem.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/GameServices.h"
#include "game/Zarn2.h"
#include "ui/cMovie.h"
#include "screens/frontend/CMoviesInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

// Runs one whole frame while a conversation holds the game: input, world, sound and picture, then
// either a waiting movie or the interfaces. StartConversationMovie opens and starts a movie and
// leaves it in conversationMovie_; the next ConversationFrame finds it there and
// PlayConversationMovie plays it to its end within that frame. QuestLogFrame is the lighter frame
// for the quest log. Both frame methods return false when the input pump fails or a quit is
// requested, which tells the caller to stop.
bool CGame::ConversationFrame(uint32_t frameMs) {
    if (!PumpModalInput()) return false;
    const sGameState* state = GetGameState();
    if (state != nullptr && state->frameRateDisplay != 0) AddFrameTime(frameMs);
    GetInputManager().Poll();
    CSystem* system = GetSystem();
    const float dt = static_cast<float>(std::min(frameMs, MOST_FRAME_MS));
    if (world_) world_->Update(dt);
    cSoundSystem* sound = system != nullptr ? system->soundSystem.get() : nullptr;
    UpdateSoundListener(sound);
    if (sound != nullptr) sound->UpdateAll();
    if (system != nullptr && system->renderer) system->renderer->RenderFrame(world_.get(), GetWorldCamera());
    if (conversationMovie_) {
        PlayConversationMovie();
    } else {
        cInterfaceManager* interface = system != nullptr ? system->interfaceManager.get() : nullptr;
        if (interface != nullptr) {
            interface->Update(dt);
            interface->Draw();
        }
        UpdateInterfaces();
        if (interface != nullptr) interface->DrawCursor();
    }
    PresentFrame();
    if (system != nullptr) system->Tick();
    return !IsQuitRequested() && (system == nullptr || !system->IsQuitRequested());
}

// Updates the markers, the sound and the interface, but neither updates nor renders the world, so
// play stands still behind the quest log.
bool CGame::QuestLogFrame(uint32_t frameMs) {
    if (!PumpModalInput()) return false;
    const sGameState* state = GetGameState();
    if (state != nullptr && state->frameRateDisplay != 0) AddFrameTime(frameMs);
    GetInputManager().Poll();
    CSystem* system = GetSystem();
    CMarkerManager* markers = world_ ? world_->GetMarkerManager() : nullptr;
    const float dt = static_cast<float>(std::min(frameMs, MOST_FRAME_MS));
    if (markers != nullptr) markers->Update(dt, false);
    if (system != nullptr && system->soundSystem) system->soundSystem->UpdateAll();
    cInterfaceManager* interface = system != nullptr ? system->interfaceManager.get() : nullptr;
    if (interface != nullptr) {
        interface->Update(dt);
        interface->Draw();
        interface->DrawCursor();
    }
    PresentFrame();
    if (system != nullptr) system->Tick();
    return !IsQuitRequested() && (system == nullptr || !system->IsQuitRequested());
}

// Needs conversationMovie_ to be set, which ConversationFrame checks. However the loop ends, by
// the movie's end, a quit or a failed pump, the sound is resumed and the movie released.
void CGame::PlayConversationMovie() {
    CSystem* system = GetSystem();
    while (conversationMovie_->IsPlaying() && !IsQuitRequested()) {
        if (!PumpModalInput()) break;
        conversationMovie_->Update();
        PresentFrame();
    }
    if (system != nullptr && system->soundSystem) system->soundSystem->ResumeAll();
    conversationMovie_->Close();
    conversationMovie_.reset();
}

bool CGame::StartConversationMovie(const char* file) {
    if (file == nullptr) return false;
    conversationMovie_ = std::make_unique<cMovie>();
    conversationMovie_->Open(file, true, nullptr, true, false, false);
    // A movie that fails to open is released at once, or ConversationFrame would try to play it.
    // The sound is paused after this point, so a failure leaves no pause without its ResumeAll.
    if (!conversationMovie_->IsOpen()) {
        conversationMovie_.reset();
        return false;
    }
    conversationMovie_->Play();
    CSystem* system = GetSystem();
    if (system != nullptr && system->soundSystem) system->soundSystem->PauseAll();
    return true;
}

// Compares names without regard to case and returns the movie's own index from the table, even if
// there is no status array to mark. A null or unknown name gives -1.
int32_t CGame::MarkMovieSeen(const char* file) {
    if (file == nullptr) return -1;
    for (const MovieInfo& movie : CMoviesInterface::MOVIE_TABLE) {
        if (strcasecmp(movie.file, file) != 0) continue;
        if (movieStatus_) (*movieStatus_)[static_cast<size_t>(movie.index)] = 1;
        return movie.index;
    }
    return -1;
}

void CGame::ShowPlayWindows(bool show) {
    if (talkWindow_) talkWindow_->Show(show);
    if (partyPanel_) partyPanel_->Show(show);
    if (gameBar_) gameBar_->Show(show);
}

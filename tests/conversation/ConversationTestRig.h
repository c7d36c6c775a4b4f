#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/cSoundSystem.h"
#include "conversation/cConversationHost.h"
#include "gamemaster/CGameMaster.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "tests/support/DialogueScope.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "tools/forge/dialogue/DialogueWriter.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace conversationtest {

// A host whose frames only advance the system time and let the test act as
// the player (by the frame's number, from 1). It ends the program (false)
// after frameLimit frames, so a test that waits for nothing cannot hang.
class ScriptedHost final : public cConversationHost {
public:
    bool PumpFrame(uint32_t frameMs) override;
    bool PumpInterfaceFrame(uint32_t frameMs) override { return PumpFrame(frameMs); }
    void Resume() override { ++resumed; }
    bool StartMovie(const char* file) override {
        movies.emplace_back(file);
        return true;
    }
    bool IsMoviePending() const override { return false; }
    void AddCharacter(const char* name) override { added.emplace_back(name); }
    int32_t MarkMovieSeen(const char*) override { return -1; }
    void ShowPlayWindows(bool show) override { windowsShown = show; }

    std::function<void(int frame)> onFrame;
    int frames = 0;
    int frameLimit = 5000;
    int resumed = 0;
    bool windowsShown = true;
    std::vector<std::string> added;
    std::vector<std::string> movies;
};

// What the player saw of a text box.
struct SeenBox {
    std::string text;
    int32_t reply = -1;
    int32_t x = 0;
    int32_t y = 0;
    uint16_t colour = 0;
};

// The conversation engine over a world without things, a game master, an
// interface manager, a message queue, a sound system on the recording
// device, and a dialogue project the test writes. The player answers from a
// script: each entry is "continue" or "choose <reply>", played as soon as
// the boxes it needs stand; every box standing then is recorded.
class ConversationRig : public testing::Test {
public:
    static forge::ProjectConversation Conversation(const std::string& name, uint16_t speaker);

protected:
    ConversationRig();
    ~ConversationRig() override;

    // Writes and loads the project (symbols "TheDM", "Guard", "nmargate",
    // "dm").
    void Load(std::vector<forge::ProjectConversation> conversations, std::vector<forge::NameDesc> variables = {},
              std::array<std::vector<forge::NameDesc>, 7> otherNames = {});
    void Answer(std::vector<std::string> script) {
        script_ = std::move(script);
        next_ = 0;
    }
    uint16_t& Var(int number);
    // The boxes standing now.
    std::vector<SeenBox> Boxes() const;
    // Writes a short sound file under Data/Sound.
    void WriteSound(const std::string& name);

    testsupport::TempDir dir{true};
    testsupport::SteppingClock clock{10, 100000};
    testsupport::MessageQueueScope messages;
    testsupport::DialogueScope dialogues;
    testsupport::GameStateScope game;
    platform::audio::RecordingAudioDevice device;
    std::unique_ptr<cSoundSystem> sound;
    testsupport::RecordingServices services;
    cInterfaceManager interface;
    CWorld world;
    CGameMaster master;
    ScriptedHost host;
    // What the player saw at each answer, in order.
    std::vector<std::vector<SeenBox>> seen;
    // Whether the voice now playing still played at each answer, and how
    // many sounds of the voice package played then.
    std::vector<bool> voicePlaying;
    std::vector<int> soundsPlaying;

private:
    void Play(int frame);
    std::vector<std::string> script_;
    size_t next_ = 0;
};

// Directive helpers.
inline forge::DirectiveDesc Put(uint16_t value, uint16_t variable) {
    return {128, {forge::Constant(value), forge::Variable(variable)}};
}
inline forge::DirectiveDesc Say(uint16_t speaker, uint16_t text) {
    return {149, {forge::Constant(speaker), forge::Constant(0), forge::Constant(text)}};
}

}  // namespace conversationtest

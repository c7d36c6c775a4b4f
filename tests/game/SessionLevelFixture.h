#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/sGameMessage.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"
#include "net/session/eNetState.h"
#include "platform/window/Window.h"
#include "tests/game/ProgramGameFixture.h"
#include "tests/net/session/WiredSession.h"
#include "tools/forge/demo/DemoWindows.h"
#include "ui/cInterfaceScrollingDM.h"

namespace testsupport {

// The game object on the first multiplayer map (which plays on the map of
// level 37) in a running network session, through the game's own frames.
// The session object is the real host or joiner with its engine left out:
// each frame runs the session's own work (arrived messages, packets, the
// sending queue), the pieces it hands to the engine are kept, and the
// pieces other machines send are given to it as the engine would.
template <class Side>
class Engineless : public nettest::Wired<Side> {
public:
    template <class... Arguments>
    explicit Engineless(int32_t playerId, Arguments... arguments) : nettest::Wired<Side>(playerId, arguments...) {
        this->SetSessionState(NETSTATE_RUNNING);
    }
    int32_t Tick() override {
        if (sGameState* state = GetGameState()) state->networkActive = 1;
        this->PollNotice();
        this->DeliverArrivedMessages();
        if (cMessageManager* queue = GetMessageManager()) {
            sGameMessage message;
            while (queue->GetMessage(message, ADDRESS_NETWORK, 0) != 0) this->HandleLocalMessage(message);
        }
        this->HandlePackets();
        this->SendFrame();
        return 0;
    }
    // The pieces of the kind handed over, with their recipients.
    std::vector<nettest::HandedPiece> PiecesOfKind(int32_t kind) const {
        std::vector<nettest::HandedPiece> pieces;
        for (const nettest::HandedPiece& piece : this->handed) {
            if (piece.bytes.size() >= NET_HEADER_SIZE && piece.Header().kind == kind) pieces.push_back(piece);
        }
        return pieces;
    }
    // The game messages handed over, decoded, in their order.
    std::vector<sGameMessage> GameMessages() const {
        std::vector<sGameMessage> messages;
        for (const nettest::HandedPiece& piece : this->handed) {
            sGameMessage message;
            if (DecodeGameMessage(piece.bytes, message)) messages.push_back(message);
        }
        return messages;
    }
    // The texts of the pieces of the kind handed over, in their order.
    std::vector<std::string> TextsOfKind(int32_t kind) const {
        std::vector<std::string> texts;
        for (const nettest::HandedPiece& piece : PiecesOfKind(kind)) {
            const auto* text = reinterpret_cast<const char*>(piece.bytes.data() + NET_HEADER_SIZE);
            const size_t length = std::min(static_cast<size_t>(std::max(piece.Header().byteCount, 0)),
                                           piece.bytes.size() - NET_HEADER_SIZE);
            texts.emplace_back(text, length);
        }
        return texts;
    }
};

// Two joiners' player objects and their player ids.
inline constexpr uint32_t FIRST_JOINER_OBJECT = 40;
inline constexpr int32_t FIRST_JOINER = 2;
inline constexpr uint32_t SECOND_JOINER_OBJECT = 41;
inline constexpr int32_t SECOND_JOINER = 3;
// The data object a joiner's pieces come from, and the host's.
inline constexpr uint32_t JOINER_DATA_OBJECT = 50;
inline constexpr uint32_t HOST_DATA_OBJECT = 2;
inline constexpr uint32_t HOST_PLAYER_OBJECT = 10;

class EnginelessHost final : public Engineless<cServerObject> {
public:
    EnginelessHost() : Engineless<cServerObject>(HOST_PLAYER_ID, GAME_PORT, true) {}
    // The chat lines handed over, with their recipients.
    std::vector<std::pair<std::string, std::vector<uint32_t>>> ChatLines() const {
        std::vector<std::pair<std::string, std::vector<uint32_t>>> lines;
        for (const nettest::HandedPiece& piece : PiecesOfKind(NETPACKET_CHAT)) {
            const sNetPacketHeader header = piece.Header();
            const auto* text = reinterpret_cast<const char*>(piece.bytes.data() + NET_HEADER_SIZE);
            lines.emplace_back(std::string(text, static_cast<size_t>(header.byteCount)), piece.recipients);
        }
        return lines;
    }

protected:
    // Both joiners passed the admission before the level loaded.
    bool IsBroadcastRecipient(int32_t playerId) const override {
        return playerId == FIRST_JOINER || playerId == SECOND_JOINER;
    }
};

class EnginelessJoiner final : public Engineless<cClientObject> {
public:
    EnginelessJoiner() : Engineless<cClientObject>(FIRST_JOINER) {
        AddConnection(HOST_PLAYER_OBJECT, HOST_PLAYER_ID);
    }
    // A packet of the host as its pieces arrive here, one piece or a
    // transfer.
    void HearFromHost(int32_t kind, const std::vector<uint8_t>& data) {
        for (const std::vector<uint8_t>& piece : nettest::Pieces(kind, HOST_PLAYER_ID, data, 4321)) {
            ReceiveUpdate(HOST_DATA_OBJECT, piece);
        }
    }
};

// The fixture level in a network game of the side, as the multiplayer
// screens leave it when the level loads.
template <class Side>
class SessionLevelFixture : public ProgramGameFixture {
protected:
    int32_t Level() const override { return 42; }
    void WriteMoreContent() override {
        ASSERT_TRUE(WriteFixtureLevelFiles({37}));
        ASSERT_TRUE(forge::WriteDemoWindows("."));
    }
    void SetUp() override {
        UseShellWindowProcedure();
        ProgramGameFixture::SetUp();
    }
    void TearDown() override {
        queue.SetForwarder(nullptr);
        ProgramGameFixture::TearDown();
    }
    void InstallSession(std::unique_ptr<Side> made, bool server) {
        session = made.get();
        system.serverFlag = server ? 1 : 0;
        system.clientFlag = server ? 0 : 1;
        system.networkObject = std::move(made);
        queue.SetForwarder(session);
        GetGameState()->networkGame = 1;
    }

    // A frame as the shell runs it: the window's messages, then the system's
    // and the game's frame.
    void Step() { Frame(); }
    void Type(const std::string& text) {
        for (char c : text) window.InjectEvent(platform::InputEvent::Text(static_cast<uint8_t>(c)));
        Step();
    }
    // Enter typed into the focused field, as a player ends a line.
    void PressEnter() { Type(std::string(1, '\r')); }
    void ClickWidget(int32_t id) {
        const cInterfaceObject* widget = system.interfaceManager->GetObject(id);
        ASSERT_NE(widget, nullptr) << "widget " << id;
        MoveTo(widget->GetX() + widget->GetWidth() / 2, widget->GetY() + widget->GetHeight() / 2);
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Step();
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Step();
        Step();
    }

    // The lines of the message panel on which the session's texts show.
    std::vector<std::string> PanelLines() {
        std::vector<std::string> lines;
        const auto* panel = dynamic_cast<const cInterfaceScrollingDM*>(
            system.interfaceManager->GetObject(system.interfaceManager->GetMessagePanelId()));
        if (panel == nullptr) return lines;
        for (int32_t n = 0; n < panel->GetLineCount(); ++n) lines.push_back(panel->GetLine(n));
        return lines;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    Side* session = nullptr;
};

// This machine hosts the session, with two joiners admitted.
class HostedLevelFixture : public SessionLevelFixture<EnginelessHost> {
protected:
    void BeforeLevelLoad() override {
        auto made = std::make_unique<EnginelessHost>();
        host = made.get();
        host->SetPlayerName(std::string_view("Ilsa"));
        host->AddConnection(FIRST_JOINER_OBJECT, FIRST_JOINER);
        host->AddConnection(SECOND_JOINER_OBJECT, SECOND_JOINER);
        InstallSession(std::move(made), true);
    }

    EnginelessHost* host = nullptr;
};

// This machine joined the session as the first joiner.
class JoinedLevelFixture : public SessionLevelFixture<EnginelessJoiner> {
protected:
    void BeforeLevelLoad() override {
        auto made = std::make_unique<EnginelessJoiner>();
        joiner = made.get();
        InstallSession(std::move(made), false);
    }
    // The host starts the session, and it runs here within a few frames.
    void StartSessionFromHost() {
        joiner->HearFromHost(NETPACKET_SESSION_START, {});
        for (int frame = 0; frame < 3; ++frame) Step();
        ASSERT_EQ(joiner->GetSessionState(), NETSTATE_RUNNING);
    }

    EnginelessJoiner* joiner = nullptr;
};

}  // namespace testsupport

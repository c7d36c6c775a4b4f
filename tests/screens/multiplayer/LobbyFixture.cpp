/*
 * Builds and takes down the surroundings that the lobby tests share, and reads back what the lobby
 * did. A test opens the lobby with OpenAsHost or OpenAsJoiner, which replace the session, fill it
 * and activate the lobby in that order, then adds players, steps Frames and inspects packets, chat
 * and slots. The world, the session and the lobby are shared by all helpers; those that use
 * Session() or the chat need an opened lobby first.
 */
#include "tests/screens/multiplayer/LobbyFixture.h"

#include <cstdio>

#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoFrontEnd.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/cInterfaceScrollingDM.h"

namespace screentest {

// The base sets up first; the world then goes into the game state before a test can open a lobby,
// which looks there for its characters.
void LobbyFixture::SetUp() {
    MultiplayerTest::SetUp();
    state_.state.world = &world_;
    WriteCharacterFigures();
    SetFrontEndHost(&readyMade_);
}

// Takes things down in the reverse order of use: the lobby goes while its world and session still
// exist, the actors while the game state still points to their world, and the base last.
void LobbyFixture::TearDown() {
    lobby.reset();
    world_.GetActorList().Clear();
    state_.state.world = nullptr;
    MultiplayerTest::TearDown();
}

testsupport::RecordingNetwork& LobbyFixture::OpenAsHost() {
    // EXPECT and not ASSERT, because a fatal gtest check needs a function that returns void.
    EXPECT_TRUE(multiplayer_->StartServer(""));
    // Names, address and state must be set before Activate, which copies them into the slots and
    // the first chat line.
    Session().SetPlayerName(std::string_view("Ann"));
    Session().SetSessionName("Deep Halls");
    Session().SetLocalIpText(HOST_ADDRESS);
    Session().SetSessionState(NETSTATE_ACCEPTING);
    state_.state.networkActive = 1;
    lobby = std::make_unique<CArbitrateInterface>();
    lobby->Activate();
    return Session();
}

testsupport::RecordingNetwork& LobbyFixture::OpenAsJoiner(int32_t playerId) {
    // Puts in a recording session directly instead of calling StartClient, since Session() insists
    // on a RecordingNetwork.
    multiplayer_->session = std::make_unique<testsupport::RecordingNetwork>(false);
    multiplayer_->client = true;
    Session().SetPlayerName(std::string_view("Bob"));
    Session().SetSessionName("Deep Halls");
    Session().SetLocalIpText("10.0.0." + std::to_string(playerId));
    Session().SetLocalPlayerId(playerId);
    Session().SetSessionState(NETSTATE_JOINED);
    state_.state.networkActive = 1;
    lobby = std::make_unique<CArbitrateInterface>();
    lobby->Activate();
    return Session();
}

// The order of the calls matters: the first player added becomes record 0, the next record 1, and
// the lobby's player list follows that order.
void LobbyFixture::AddPlayer(int32_t playerId, const std::string& name) {
    sNetPlayer record;
    // snprintf cuts an overlong text to the field and still terminates it.
    std::snprintf(record.ip, sizeof record.ip, "10.0.0.%d", static_cast<int>(playerId));
    std::snprintf(record.name, sizeof record.name, "%s", name.c_str());
    record.playerId = static_cast<uint32_t>(playerId);
    ASSERT_TRUE(Session().AddPlayer(record));
}

void LobbyFixture::RemovePlayer(int32_t playerId) { ASSERT_TRUE(Session().RemovePlayer(static_cast<uint32_t>(playerId))); }

void LobbyFixture::WriteRosterFile(const std::string& path, const std::string& name, int32_t level) {
    CPlayerCharacter character;
    character.classCount = 1;
    character.classOrder[0] = 0;
    // The level is stored in one byte, so it must stay within 0 to 255.
    character.classLevel[0] = static_cast<uint8_t>(level);
    ASSERT_TRUE(character.Spawn(name.c_str(), THING_TYPE_PLAYER_CHARACTER, READY_MADE_FIGURE, &world_, Vector3()));
    // The parent has to exist before the folder inside it can be made.
    platform::MakeDirectory("roster");
    platform::MakeDirectory("roster/mp");
    cFileHandle file;
    // Open reports success as 0.
    ASSERT_EQ(file.Open(("./" + path).c_str(), "wb"), 0);
    ASSERT_TRUE(character.SaveFile(&file));
}

CPlayerCharacter* LobbyFixture::AddOwnCharacter(const std::string& name, int32_t level) {
    auto character = std::make_unique<CPlayerCharacter>();
    character->classCount = 1;
    character->classOrder[0] = 0;
    character->classLevel[0] = static_cast<uint8_t>(level);
    // Kept before the move, because the actor list owns the character from then on. The pointer
    // holds until TearDown clears that list.
    CPlayerCharacter* added = character.get();
    EXPECT_TRUE(added->Spawn(name.c_str(), THING_TYPE_PLAYER_CHARACTER, READY_MADE_FIGURE, &world_, Vector3()));
    EXPECT_TRUE(world_.GetActorList().Add(std::move(character)));
    return added;
}

void LobbyFixture::Frames(int count) {
    for (int n = 0; n < count; ++n) {
        Frame();
        // Lets a test run frames before it has opened a lobby.
        if (lobby) lobby->Update();
    }
}

std::vector<std::string> LobbyFixture::Sent(int32_t kind) {
    std::vector<std::string> texts;
    // Counts from the start of the session or from the last time the test cleared the list, in
    // sending order.
    for (const auto& packet : Session().sent) {
        if (packet.kind == kind) texts.push_back(packet.data);
    }
    return texts;
}

std::string LobbyFixture::ChatText() {
    std::string text;
    if (cInterfaceScrollingDM* panel = lobby->GetChatPanel()) {
        // Lines are joined without a separator, so a wrapped line reads on as one.
        for (int32_t i = 0; i < panel->GetLineCount(); ++i) text += panel->GetLine(i);
    }
    return text;
}

int32_t LobbyFixture::ChatCount(const std::string& line) {
    std::string text = ChatText();
    std::string needle = line;
    std::erase(text, ' ');
    std::erase(needle, ' ');
    int32_t found = 0;
    // A needle without any characters counts as 0 instead of matching at each position. The search
    // also finds the needle inside a longer line, so the start of a line is enough to look for.
    for (size_t at = text.find(needle); !needle.empty() && at != std::string::npos; at = text.find(needle, at + 1)) {
        ++found;
    }
    return found;
}

// Null also when the id belongs to an actor that is not a player character.
CPlayerCharacter* LobbyFixture::Character(uint32_t id) {
    return dynamic_cast<CPlayerCharacter*>(world_.GetActorList().FindById(id));
}

testsupport::RecordingNetwork& LobbyFixture::Session() {
    // The cast to a reference throws std::bad_cast when the session is of another kind, which ends
    // the test at once.
    return dynamic_cast<testsupport::RecordingNetwork&>(*multiplayer_->session);
}

}  // namespace screentest
